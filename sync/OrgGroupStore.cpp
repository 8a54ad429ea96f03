#include "sync/OrgGroupStore.h"

#include "im/groupacts/GroupStoreAccess.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"

namespace {

using GroupStoreAccess::detailInfo;
using GroupStoreAccess::memberInfos;
using GroupStoreAccess::storeDetail;

OrgGroupStore* g_orgGroups = nullptr;

} // namespace

OrgGroupStore::OrgGroupStore(UserStoreSource& stores) : m_stores(stores) {
    if (!g_orgGroups)
        g_orgGroups = this;
}

OrgGroupStore::~OrgGroupStore() {
    if (g_orgGroups == this)
        g_orgGroups = nullptr;
}

OrgGroupStore* OrgGroupStore::instance() { return g_orgGroups; }

DBOrg* OrgGroupStore::org() { return m_stores.orgDb(); }

quint64 OrgGroupStore::getGroupVersion() {
    DBOrg* s = org();
    return s ? s->getGroupVersion() : 0;
}

bool OrgGroupStore::getGroupDetail(const QString& groupId, Detail* out) {
    DBOrg* s = org();
    GroupDetailInfo g;
    if (!s || !s->getGroupDetail(groupId, g))
        return false;
    *out = storeDetail(g);
    return true;
}

bool OrgGroupStore::saveGroupDetail(const Detail& detail) {
    DBOrg* s = org();
    return s && s->saveGroupDetail(detailInfo(detail));
}

bool OrgGroupStore::saveGroupWithMembers(const Detail& detail, const QList<Member>& members) {
    DBOrg* s = org();
    return s && s->saveGroupWithMembers(detailInfo(detail), memberInfos(members));
}

bool OrgGroupStore::addGroupMembers(const QString& groupId, const QList<Member>& members) {
    DBOrg* s = org();
    return s && s->addGroupMembers(groupId, memberInfos(members));
}

bool OrgGroupStore::removeGroupMembers(const QString& groupId, const QList<Member>& members) {
    DBOrg* s = org();
    return s && s->deleteGroupMembers(groupId, memberInfos(members));
}

bool OrgGroupStore::saveGroupList(const QList<ListItem>& items, quint64 version) {
    DBOrg* s = org();
    if (!s)
        return false;
    QList<GroupListItem> list;
    for (const ListItem& i : items)
        list.append(GroupListItem{i.id, i.name, i.version});
    return s->saveGroupList(list, version);
}

bool OrgGroupStore::getGroupList(QList<ListItem>* out) {
    DBOrg* s = org();
    QList<GroupListItem> list;
    if (!s || !s->getGroupList(list))
        return false;
    out->clear();
    for (const GroupListItem& i : list)
        out->append(ListItem{i.id, i.name, i.version});
    return true;
}

bool OrgGroupStore::getGroupWithMembers(const QString& groupId, Detail* detail, QList<Member>* members) {
    DBOrg* s = org();
    GroupDetailInfo g;
    QList<GroupMemberInfo> rows;
    if (!s || !s->getGroupWithMembers(groupId, g, rows))
        return false;
    *detail = storeDetail(g);
    members->clear();
    for (const GroupMemberInfo& m : rows)
        members->append(Member{m.groupId, m.userId, m.role});
    return true;
}
