#pragma once
// A contacts hub, organisation store and chat store made of maps, installed into the hooks for
// the life of the object; the previous hooks come back afterwards.

#include "api/MsgRecords.h"
#include "app/ChatStoreHooks.h"
#include "app/ContactsHooks.h"
#include "app/OrgHooks.h"

#include <QList>
#include <QMap>
#include <QPair>

struct FakeDirectory {
    QMap<QString, DirectoryItem> users, groups, depts, apps;
    QMap<QString, QStringList> deptUsers;
    QMap<QString, QString> persons;
    QString companyRoot;
    QList<QPair<int, MsgSendInfo>> stored;
    qint64 maxVersion = 0;

    FakeDirectory()
        : m_contacts(ContactsHooks::instance()), m_org(OrgHooks::instance()),
          m_store(ChatStoreHooks::instance()) {
        ContactsHooks& c = ContactsHooks::instance();
        c.getUserItem = finder(&users);
        c.findGroupItem = finder(&groups);
        c.findDeptItem = finder(&depts);
        c.findAppItem = finder(&apps);
        c.companyRootId = [this] { return companyRoot; };
        c.collectDeptUserIds = [this](const QString& id) { return deptUsers.value(id); };
        OrgHooks::instance().personName = [this](const QString& id, QString* name) {
            if (!persons.contains(id))
                return false;
            *name = persons.value(id);
            return true;
        };
        ChatStoreHooks& s = ChatStoreHooks::instance();
        s.getRecordCount = [this](int kind, const QString& id, int* count) {
            *count = 0;
            for (const auto& r : stored)
                *count += r.first == kind && r.second.chatObjectId == id;
            return true;
        };
        s.getMaxVersion = [this](int, qint64* v) {
            *v = maxVersion;
            return true;
        };
        s.insertRecord = [this](int kind, const MsgSendInfo& r) {
            stored.append(qMakePair(kind, r));
            return true;
        };
    }
    ~FakeDirectory() {
        ContactsHooks::instance() = m_contacts;
        OrgHooks::instance() = m_org;
        ChatStoreHooks::instance() = m_store;
    }
    FakeDirectory(const FakeDirectory&) = delete;
    FakeDirectory& operator=(const FakeDirectory&) = delete;

    void addUser(const QString& id, const QString& name, const QString& head = QString()) {
        users.insert(id, DirectoryItem{id, name, head});
    }
    void addDept(const QString& id, const QString& name) {
        depts.insert(id, DirectoryItem{id, name, QString()});
    }

private:
    static ContactsHooks::Find finder(QMap<QString, DirectoryItem>* map) {
        return [map](const QString& id, DirectoryItem* out) {
            if (!map->contains(id))
                return false;
            *out = map->value(id);
            return true;
        };
    }
    ContactsHooks m_contacts;
    OrgHooks m_org;
    ChatStoreHooks m_store;
};
