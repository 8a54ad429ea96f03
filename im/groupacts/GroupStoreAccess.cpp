#include "im/groupacts/GroupStoreAccess.h"

#include "im/sync/SyncHooks.h"
#include "im/sync/ZulGroupStore.h"

namespace {

ZulGroupStore* store()
{
    const auto& provider = SyncHooks::instance().groupStore;
    return provider ? provider() : nullptr;
}

GroupDetailInfo toInfo(const ZulGroupStore::Detail& d)
{
    GroupDetailInfo g;
    g.id = d.id;
    g.name = d.name;
    g.ico = d.ico;
    g.type = d.type;
    g.summary = d.summary;
    g.creatorId = d.creatorId;
    g.createDate = d.createDate;
    g.updateDate = d.updateDate;
    g.version = d.version;
    g.isDelete = d.isDelete;
    return g;
}

} // namespace

namespace GroupStoreAccess {

bool groupDetail(const QString& groupId, GroupDetailInfo* out)
{
    ZulGroupStore* s = store();
    ZulGroupStore::Detail d;
    if (!s || !s->getGroupDetail(groupId, &d))
        return false;
    *out = toInfo(d);
    return true;
}

bool groupWithMembers(const QString& groupId, GroupDetailInfo* detail, QList<GroupMemberInfo>* members)
{
    ZulGroupStore* s = store();
    ZulGroupStore::Detail d;
    QList<ZulGroupStore::Member> rows;
    if (!s || !s->getGroupWithMembers(groupId, &d, &rows))
        return false;
    *detail = toInfo(d);
    members->clear();
    for (const ZulGroupStore::Member& m : rows)
        members->append(GroupMemberInfo{m.groupId, m.userId, m.role});
    return true;
}

bool groupList(QList<GroupListItem>* out)
{
    ZulGroupStore* s = store();
    QList<ZulGroupStore::ListItem> rows;
    if (!s || !s->getGroupList(&rows) || rows.isEmpty())
        return false;
    out->clear();
    for (const ZulGroupStore::ListItem& i : rows)
        out->append(GroupListItem{i.id, i.name, i.version});
    return true;
}

} // namespace GroupStoreAccess
