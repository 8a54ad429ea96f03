#pragma once
// A directory made of maps for tests, given to what reads names, head pictures and departments.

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

    bool getUser(const QString& id, DirectoryItem* out) override { return find(users, id, out); }
    bool findGroup(const QString& id, DirectoryItem* out) override { return find(groups, id, out); }
    bool findDept(const QString& id, DirectoryItem* out) override { return find(depts, id, out); }
    bool findApp(const QString& id, DirectoryItem* out) override { return find(apps, id, out); }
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
    static bool find(const QMap<QString, DirectoryItem>& map, const QString& id, DirectoryItem* out) {
        if (!map.contains(id))
            return false;
        if (out)
            *out = map.value(id);
        return true;
    }
};
