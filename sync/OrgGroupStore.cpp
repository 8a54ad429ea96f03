#include "sync/OrgGroupStore.h"

#include "org/DBOrg.h"
#include "storage/DBManager.h"

namespace {

DBOrg* org() { return DBManager::instance()->orgDb(); }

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

ZulGroupStore::Detail fromInfo(const GroupDetailInfo& g)
{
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

QList<GroupMemberInfo> toInfo(const QList<ZulGroupStore::Member>& members)
{
    QList<GroupMemberInfo> out;
    for (const ZulGroupStore::Member& m : members)
        out.append(GroupMemberInfo{m.groupId, m.userId, m.role});
    return out;
}

} // namespace

OrgGroupStore* OrgGroupStore::instance()
{
    static OrgGroupStore store;
    return &store;
}

quint64 OrgGroupStore::getGroupVersion()
{
    DBOrg* s = org();
    return s ? s->getGroupVersion() : 0;
}

bool OrgGroupStore::getGroupDetail(const QString& groupId, Detail* out)
{
    DBOrg* s = org();
    GroupDetailInfo g;
    if (!s || !s->getGroupDetail(groupId, g))
        return false;
    *out = fromInfo(g);
    return true;
}

bool OrgGroupStore::saveGroupDetail(const Detail& detail)
{
    DBOrg* s = org();
    return s && s->saveGroupDetail(toInfo(detail));
}

bool OrgGroupStore::saveGroupWithMembers(const Detail& detail, const QList<Member>& members)
{
    DBOrg* s = org();
    return s && s->saveGroupWithMembers(toInfo(detail), toInfo(members));
}

bool OrgGroupStore::addGroupMembers(const QString& groupId, const QList<Member>& members)
{
    DBOrg* s = org();
    return s && s->addGroupMembers(groupId, toInfo(members));
}

bool OrgGroupStore::removeGroupMembers(const QString& groupId, const QList<Member>& members)
{
    DBOrg* s = org();
    return s && s->deleteGroupMembers(groupId, toInfo(members));
}

bool OrgGroupStore::saveGroupList(const QList<ListItem>& items, quint64 version)
{
    DBOrg* s = org();
    if (!s)
        return false;
    QList<GroupListItem> list;
    for (const ListItem& i : items)
        list.append(GroupListItem{i.id, i.name, i.version});
    return s->saveGroupList(list, version);
}

bool OrgGroupStore::getGroupList(QList<ListItem>* out)
{
    DBOrg* s = org();
    QList<GroupListItem> list;
    if (!s || !s->getGroupList(list))
        return false;
    out->clear();
    for (const GroupListItem& i : list)
        out->append(ListItem{i.id, i.name, i.version});
    return true;
}

bool OrgGroupStore::getGroupWithMembers(const QString& groupId, Detail* detail, QList<Member>* members)
{
    DBOrg* s = org();
    GroupDetailInfo g;
    QList<GroupMemberInfo> rows;
    if (!s || !s->getGroupWithMembers(groupId, g, rows))
        return false;
    *detail = fromInfo(g);
    members->clear();
    for (const GroupMemberInfo& m : rows)
        members->append(Member{m.groupId, m.userId, m.role});
    return true;
}
