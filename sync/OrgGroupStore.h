#pragma once
// The organisation store's chat groups behind the interface the engine layer and the group
// actions use: the signed-in user's org store, asked for at each call. The workplace holds the
// program's one and gives it to its engine interface layer.

#include "im/sync/ZulGroupStore.h"

class DBOrg;
class UserStoreSource;

class OrgGroupStore : public ZulGroupStore {
public:
    // The groups are kept in the org store of `stores`, which outlives this.
    explicit OrgGroupStore(UserStoreSource& stores);
    ~OrgGroupStore() override;
    OrgGroupStore(const OrgGroupStore&) = delete;
    OrgGroupStore& operator=(const OrgGroupStore&) = delete;

    quint64 getGroupVersion() override;
    bool getGroupDetail(const QString& groupId, Detail* out) override;
    bool saveGroupDetail(const Detail& detail) override;
    bool saveGroupWithMembers(const Detail& detail, const QList<Member>& members) override;
    bool addGroupMembers(const QString& groupId, const QList<Member>& members) override;
    bool removeGroupMembers(const QString& groupId, const QList<Member>& members) override;
    bool saveGroupList(const QList<ListItem>& items, quint64 version) override;
    bool getGroupList(QList<ListItem>* out) override;
    bool getGroupWithMembers(const QString& groupId, Detail* detail, QList<Member>* members) override;

    // The first one made and still alive (the workplace's), or null. Main thread.
    static OrgGroupStore* instance();

private:
    DBOrg* org();

    UserStoreSource& m_stores;
};
