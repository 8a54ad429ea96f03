#pragma once
// The organisation store's chat groups as the group actions read them back after an answer
// (the interface layer has written them by then), in the organisation store's records. They are
// read from the store the interface layer of the moment keeps.

#include <QList>
#include <QString>

#include "im/sync/ZulGroupStore.h"
#include "org/GroupRecords.h"

namespace GroupStoreAccess {
// False when there is no store or the group is not stored.
bool groupDetail(const QString& groupId, GroupDetailInfo* out);
bool groupWithMembers(const QString& groupId, GroupDetailInfo* detail, QList<GroupMemberInfo>* members);
// False when there is no store or the list has no row.
bool groupList(QList<GroupListItem>* out);

// The group store interface's records in the organisation store's, and back.
GroupDetailInfo detailInfo(const ZulGroupStore::Detail& d);
ZulGroupStore::Detail storeDetail(const GroupDetailInfo& g);
QList<GroupMemberInfo> memberInfos(const QList<ZulGroupStore::Member>& members);
} // namespace GroupStoreAccess
