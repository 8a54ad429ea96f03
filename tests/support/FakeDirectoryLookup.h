#pragma once
// A directory made of maps for tests, given to what reads names, head pictures and departments.
// It reads its own maps, or those of another directory under test, so both hold the same people.

#include "app/DirectoryLookup.h"

#include <QMap>
#include <QPair>

class FakeDirectoryLookup : public DirectoryLookup {
public:
    QMap<QString, DirectoryItem> users, groups, depts, apps;
    QMap<QString, QStringList> deptUsers;
    QMap<QString, QString> persons;
    QMap<QString, QPair<QString, QString>> mailUsers; // mail -> short id, name
    QString companyRoot;

    FakeDirectoryLookup() = default;
    // Reads the given maps instead of its own.
    FakeDirectoryLookup(const QMap<QString, DirectoryItem>& readUsers,
                        const QMap<QString, DirectoryItem>& readGroups,
                        const QMap<QString, DirectoryItem>& readDepts,
                        const QMap<QString, DirectoryItem>& readApps)
        : m_users(&readUsers), m_groups(&readGroups), m_depts(&readDepts), m_apps(&readApps) {}
    FakeDirectoryLookup(const FakeDirectoryLookup&) = delete;
    FakeDirectoryLookup& operator=(const FakeDirectoryLookup&) = delete;

    bool getUser(const QString& id, DirectoryItem* out) override { return find(*m_users, id, out); }
    bool findGroup(const QString& id, DirectoryItem* out) override { return find(*m_groups, id, out); }
    bool findDept(const QString& id, DirectoryItem* out) override { return find(*m_depts, id, out); }
    bool findApp(const QString& id, DirectoryItem* out) override { return find(*m_apps, id, out); }
    QString companyRootId() override { return companyRoot; }
    QStringList deptUserIds(const QString& deptId) override { return deptUsers.value(deptId); }
    bool personName(const QString& userId, QString* name) override {
        if (!persons.contains(userId))
            return false;
        if (name)
            *name = persons.value(userId);
        return true;
    }

    bool findUserByMail(const QString& mail, QString* simpleId, QString* name) override {
        if (!mailUsers.contains(mail))
            return false;
        if (simpleId)
            *simpleId = mailUsers.value(mail).first;
        if (name)
            *name = mailUsers.value(mail).second;
        return true;
    }

    void addUser(const QString& id, const QString& name, const QString& head = QString()) {
        users.insert(id, DirectoryItem{id, name, head});
    }
    void addDept(const QString& id, const QString& name) {
        depts.insert(id, DirectoryItem{id, name, QString()});
    }

private:
    const QMap<QString, DirectoryItem>* m_users = &users;
    const QMap<QString, DirectoryItem>* m_groups = &groups;
    const QMap<QString, DirectoryItem>* m_depts = &depts;
    const QMap<QString, DirectoryItem>* m_apps = &apps;

    static bool find(const QMap<QString, DirectoryItem>& map, const QString& id, DirectoryItem* out) {
        if (!map.contains(id))
            return false;
        if (out)
            *out = map.value(id);
        return true;
    }
};
