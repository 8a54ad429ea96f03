#include "org/SelfGroupFile.h"

#include <QDomDocument>
#include <QFile>
#include <QMutex>
#include <QUuid>

#include "org/DBOrg.h"
#include "org/XmlFile.h"
#include "storage/UserStoreSource.h"

namespace {

QMutex g_mutex;

const QString kRoot = QStringLiteral("GROUPS");
const QString kGroup = QStringLiteral("GROUP");
const QString kMember = QStringLiteral("MEM");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");

QDomElement findGroup(const QDomDocument& doc, const QString& groupId) {
    QDomNode node = doc.documentElement().firstChild();
    if (!findElementByAttribute(groupId, kId, node))
        return QDomElement();
    return node.toElement();
}

void appendMembers(QDomDocument& doc, QDomElement& group, const QStringList& ids) {
    for (const QString& id : ids) {
        QDomElement mem = doc.createElement(kMember);
        mem.appendChild(doc.createTextNode(id));
        group.appendChild(mem);
    }
}

// A change of one group: load, find, change, write back.
template <class Change> bool changeGroup(const QString& path, const QString& groupId, Change change) {
    QMutexLocker locker(&g_mutex);
    QDomDocument doc;
    if (!loadXmlDocument(path, doc))
        return false;
    QDomElement group = findGroup(doc, groupId);
    if (group.isNull())
        return false;
    change(doc, group);
    return saveXmlDocument(path, doc);
}

} // namespace

SelfGroupFile::SelfGroupFile(const QString& path, UserStoreSource& stores) : m_path(path), m_stores(stores) {
    if (m_path.isEmpty() || QFile::exists(m_path))
        return;
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(kRoot);
    root.appendChild(doc.createTextNode(QString()));
    doc.appendChild(root);
    saveXmlDocument(m_path, doc);
}

bool SelfGroupFile::addGroup(const QString& name, QString& id) { return addGroupWithMembers(name, {}, id); }

bool SelfGroupFile::renameGroup(const QString& groupId, const QString& name) {
    return changeGroup(m_path, groupId,
                       [&](QDomDocument&, QDomElement& group) { group.setAttribute(kName, name); });
}

bool SelfGroupFile::deleteGroup(const QString& groupId) {
    return changeGroup(m_path, groupId, [](QDomDocument& doc, QDomElement& group) {
        doc.documentElement().removeChild(group);
    });
}

bool SelfGroupFile::addMembers(const QString& groupId, const QStringList& memberIds) {
    return changeGroup(m_path, groupId,
                       [&](QDomDocument& doc, QDomElement& group) { appendMembers(doc, group, memberIds); });
}

bool SelfGroupFile::removeMembers(const QString& groupId, const QStringList& memberIds) {
    return changeGroup(m_path, groupId, [&](QDomDocument&, QDomElement& group) {
        for (const QString& id : memberIds) {
            for (QDomNode n = group.firstChild(); !n.isNull(); n = n.nextSibling()) {
                if (n.isElement() && n.firstChild().isText() && n.firstChild().toText().data() == id) {
                    group.removeChild(n);
                    break;
                }
            }
        }
    });
}

bool SelfGroupFile::setMembers(const QString& groupId, const QStringList& memberIds) {
    return changeGroup(m_path, groupId, [&](QDomDocument& doc, QDomElement& group) {
        while (group.hasChildNodes())
            group.removeChild(group.firstChild());
        appendMembers(doc, group, memberIds);
    });
}

bool SelfGroupFile::addGroupWithMembers(const QString& name, const QStringList& memberIds, QString& id) {
    id = QUuid::createUuid().toString();
    QMutexLocker locker(&g_mutex);
    QDomDocument doc;
    if (!loadXmlDocument(m_path, doc))
        return false;
    QDomElement group = doc.createElement(kGroup);
    group.setAttribute(kId, id);
    group.setAttribute(kName, name);
    appendMembers(doc, group, memberIds);
    doc.documentElement().appendChild(group);
    return saveXmlDocument(m_path, doc);
}

bool SelfGroupFile::updateGroup(const QString& groupId, const QString& name, const QStringList& memberIds) {
    return changeGroup(m_path, groupId, [&](QDomDocument& doc, QDomElement& group) {
        group.setAttribute(kName, name);
        while (group.hasChildNodes())
            group.removeChild(group.firstChild());
        appendMembers(doc, group, memberIds);
    });
}

bool SelfGroupFile::listGroups(QList<QPair<QString, QString>>& groups) {
    QMutexLocker locker(&g_mutex);
    QDomDocument doc;
    if (!loadXmlDocument(m_path, doc))
        return false;
    for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            groups.append(qMakePair(n.toElement().attribute(kId), n.toElement().attribute(kName)));
    }
    return true;
}

bool SelfGroupFile::groupMembers(const QString& groupId, QList<PersonInfo>& persons) {
    QMutexLocker locker(&g_mutex);
    QDomDocument doc;
    if (!loadXmlDocument(m_path, doc))
        return false;
    const QDomElement group = findGroup(doc, groupId);
    if (group.isNull())
        return false;
    QStringList ids;
    for (QDomNode n = group.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.firstChild().isText())
            ids << n.firstChild().toText().data();
    }
    DBOrg* db = m_stores.orgDb();
    for (const QString& id : ids) {
        PersonInfo person;
        if (db)
            db->getPerson(id, person);
        persons.append(person);
    }
    return true;
}
