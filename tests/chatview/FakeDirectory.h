/*
 * Replaces the process-wide contacts and organisation hooks with lambdas that read this object's
 * own maps. The constructor copies the current hooks before overwriting them, and the destructor
 * writes the copies back. The lambdas look in the maps at call time, so a test may fill or change
 * them after construction.
 */
#pragma once
// A contacts hub and organisation store made of maps, installed into the hooks for the life of
// the object; the previous hooks come back afterwards.

#include "api/MsgRecords.h"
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

    FakeDirectory() : m_contacts(ContactsHooks::instance()), m_org(OrgHooks::instance()) {
        ContactsHooks& c = ContactsHooks::instance();
        c.getUserItem = finder(&users);
        c.findGroupItem = finder(&groups);
        c.findDeptItem = finder(&depts);
        c.findAppItem = finder(&apps);
        c.companyRootId = [this] { return companyRoot; };
        // An unknown department yields an empty list, not a failure.
        c.collectDeptUserIds = [this](const QString& id) { return deptUsers.value(id); };
        OrgHooks::instance().personName = [this](const QString& id, QString* name) {
            if (!persons.contains(id))
                return false;
            *name = persons.value(id);
            return true;
        };
    }
    ~FakeDirectory() {
        // Runs before the maps are destroyed, so the lambdas pointing into them are gone first.
        // Nested instances must end in reverse order.
        ContactsHooks::instance() = m_contacts;
        OrgHooks::instance() = m_org;
    }
    // The lambdas hold this object's address; a copy would restore the hooks twice.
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
            // On a miss, out keeps its old value.
            if (!map->contains(id))
                return false;
            *out = map->value(id);
            return true;
        };
    }
    ContactsHooks m_contacts;
    OrgHooks m_org;
};
