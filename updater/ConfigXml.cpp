#include "updater/ConfigXml.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace upd {

namespace {

QString& configOverride() {
    static QString path;
    return path;
}

bool readConfigElement(const QString& tag, QString& text) {
    QDomDocument doc;
    if (!loadXmlDocument(configXmlPath(), doc))
        return false;
    return readXmlElementText(tag, doc.documentElement().firstChild(), text);
}

} // namespace

QString configXmlPath() {
    if (!configOverride().isEmpty())
        return configOverride();
    // The client honours the same variable: both must read the same build number.
    const QByteArray env = qgetenv("QV_CONFIG_XML");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Config.xml");
}

void setConfigXmlPath(const QString& path) { configOverride() = path; }

QString readLocalBuildId() {
    QString text;
    if (!readConfigElement(QStringLiteral("buildId"), text))
        return QStringLiteral("0");
    return QString::number(text.toInt());
}

bool writeLocalBuildId(int build) {
    const QString path = configXmlPath();
    QDomDocument doc;
    if (!loadXmlDocument(path, doc) || doc.documentElement().isNull())
        return false;
    QDomElement root = doc.documentElement();
    QDomElement element;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (!e.isNull() && e.tagName() == QLatin1String("buildId") && e.firstChild().isText()) {
            element = e;
            break;
        }
    }
    if (element.isNull()) {
        element = doc.createElement(QStringLiteral("buildId"));
        root.appendChild(element);
    }
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(doc.createTextNode(QString::number(build)));
    // Written beside and renamed over: a reader never sees half a file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(doc.toByteArray(4));
    return out.commit();
}

QString readLocalAppVersion() {
    QString text;
    return readConfigElement(QStringLiteral("appVer"), text) ? text : QString();
}

bool loadXmlDocument(const QString& path, QDomDocument& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Open xml for read fail";
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    const bool ok = doc.setContent(&file, &message, &line, &column);
    file.close();
    if (!ok) {
        qDebug() << "Load xml failed!!!"
                 << "ErrorMsg: " << message << "line: " << line << "column: " << column;
        return false;
    }
    return true;
}

bool readXmlElementText(const QString& tagName, const QDomNode& start, QString& text) {
    for (QDomNode n = start; !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (e.isNull() || e.tagName() != tagName)
            continue;
        const QDomNode first = e.firstChild();
        if (first.isText()) {
            text = first.toText().data();
            return true;
        }
    }
    return false;
}

bool findXmlElementByAttribute(const QString& value, const QString& attribute, QDomNode& node) {
    for (; !node.isNull(); node = node.nextSibling()) {
        const QDomElement e = node.toElement();
        if (!e.isNull() && e.attribute(attribute) == value)
            return true;
    }
    qDebug() << "groupId not found";
    return false;
}

bool saveXml(const QString& path, const QDomNode& node) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "Open xml for write fail";
        return false;
    }
    QTextStream out(&file);
    node.save(out, 4, QDomNode::EncodingFromDocument);
    return true;
}

QString readTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace upd
