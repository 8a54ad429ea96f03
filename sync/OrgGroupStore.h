#pragma once
// The organisation store's chat groups behind the interface the engine layer and the group
// actions use: the signed-in user's org store, asked for at each call.

#include "im/sync/ZulGroupStore.h"

class OrgGroupStore : public ZulGroupStore {
public:
    quint64 getGroupVersion() override;
    bool getGroupDetail(const QString& groupId, Detail* out) override;
    bool saveGroupDetail(const Detail& detail) override;
    bool saveGroupWithMembers(const Detail& detail, const QList<Member>& members) override;
    bool addGroupMembers(const QString& groupId, const QList<Member>& members) override;
    bool removeGroupMembers(const QString& groupId, const QList<Member>& members) override;
    bool saveGroupList(const QList<ListItem>& items, quint64 version) override;
    bool getGroupList(QList<ListItem>* out) override;
    bool getGroupWithMembers(const QString& groupId, Detail* detail, QList<Member>* members) override;

    // The process's adapter.
    static OrgGroupStore* instance();
};
