#pragma once
// The directory the chat text helpers read (app/DirectoryLookup.h), answered by the running
// contacts hub (asked at each call, so it may be made before the hub exists) and the
// signed-in user's organisation store. Main thread.

#include "app/DirectoryLookup.h"

class UserStoreSource;

class HubDirectoryLookup : public DirectoryLookup {
public:
    // The names are read from the org store of `stores`, which outlives this.
    explicit HubDirectoryLookup(UserStoreSource& stores) : m_stores(stores) {}

    bool getUser(const QString& id, DirectoryItem* out) override;
    bool findGroup(const QString& id, DirectoryItem* out) override;
    bool findDept(const QString& id, DirectoryItem* out) override;
    bool findApp(const QString& id, DirectoryItem* out) override;
    QString companyRootId() override;
    QStringList deptUserIds(const QString& deptId) override;
    bool personName(const QString& userId, QString* name) override;
    bool findUserByMail(const QString& mail, QString* simpleId, QString* name) override;

private:
    UserStoreSource& m_stores;
};
