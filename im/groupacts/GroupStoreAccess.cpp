#include "im/groupacts/GroupStoreAccess.h"

#include "im/sync/ZulInterfaceLayer.h"

namespace {

// What the layer the actions send through keeps; none without a layer.
ZulGroupStore* store() {
    const ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    return layer ? layer->groupStore() : nullptr;
}

} // namespace

namespace GroupStoreAccess {

bool groupDetail(const QString& groupId, GroupDetailInfo* out) {
    ZulGroupStore* s = store();
    ZulGroupStore::Detail d;
    if (!s || !s->getGroupDetail(groupId, &d))
        return false;
    *out = detailInfo(d);
    return true;
}

bool groupWithMembers(const QString& groupId, GroupDetailInfo* detail, QList<GroupMemberInfo>* members) {
    ZulGroupStore* s = store();
    ZulGroupStore::Detail d;
    QList<ZulGroupStore::Member> rows;
    if (!s || !s->getGroupWithMembers(groupId, &d, &rows))
        return false;
    *detail = detailInfo(d);
    *members = memberInfos(rows);
    return true;
}

bool groupList(QList<GroupListItem>* out) {
    ZulGroupStore* s = store();
    QList<ZulGroupStore::ListItem> rows;
    if (!s || !s->getGroupList(&rows) || rows.isEmpty())
        return false;
    out->clear();
    for (const ZulGroupStore::ListItem& i : rows)
        out->append(GroupListItem{i.id, i.name, i.version});
    return true;
}

GroupDetailInfo detailInfo(const ZulGroupStore::Detail& d) {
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

ZulGroupStore::Detail storeDetail(const GroupDetailInfo& g) {
    ZulGroupStore::Detail d;
    d.id = g.id;
    d.name = g.name;
    d.ico = g.ico;
    d.type = g.type;
    d.summary = g.summary;
    d.creatorId = g.creatorId;
    d.createDate = g.createDate;
    d.updateDate = g.updateDate;
    d.version = g.version;
    d.isDelete = g.isDelete;
    return d;
}

QList<GroupMemberInfo> memberInfos(const QList<ZulGroupStore::Member>& members) {
    QList<GroupMemberInfo> out;
    for (const ZulGroupStore::Member& m : members)
        out.append(GroupMemberInfo{m.groupId, m.userId, m.role});
    return out;
}

} // namespace GroupStoreAccess
