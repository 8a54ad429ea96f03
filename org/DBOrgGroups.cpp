// The organisation store's chat group tables, application list and server-side self-built
// groups.
#include "org/DBOrg.h"

#include <QSet>
#include <QSqlQuery>

#include "org/OrgSql.h"

using namespace OrgSql;

namespace {

const char* const kDetailColumns =
    "ID,NAME,IS_DELETE,ICO,TYPE,SUMMARY,CREATOR_ID,CREATE_DATE,UPDATE_DATE,VERSION";

// The fields after the deleted mark are read only for a live group; the others keep the
// caller's values.
void readDetail(const QSqlQuery& q, GroupDetailInfo& d) {
    d.id = q.value(0).toString();
    d.name = q.value(1).toString();
    d.isDelete = q.value(2).toInt() != 0;
    if (d.isDelete)
        return;
    d.ico = q.value(3).toString();
    d.type = q.value(4).toInt();
    d.summary = q.value(5).toString();
    d.creatorId = q.value(6).toString();
    if (!q.value(7).isNull())
        d.createDate = dateOf(q.value(7));
    if (!q.value(8).isNull())
        d.updateDate = dateOf(q.value(8));
    d.version = q.value(9).toInt();
}

GroupMemberInfo readMember(const QSqlQuery& q) {
    GroupMemberInfo m;
    m.groupId = q.value(0).toString();
    m.userId = q.value(1).toString();
    m.role = q.value(2).toInt();
    return m;
}

QVariantList userIdsOf(const QList<GroupMemberInfo>& members) {
    QVariantList ids;
    for (const GroupMemberInfo& m : members)
        ids << m.userId;
    return ids;
}

} // namespace

void DBOrg::insertDetailRow(const QString& conn, const GroupDetailInfo& d) {
    Update(conn,
           QStringLiteral("INSERT INTO ") + m_tGroupDetail + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?)"),
           {d.id, d.name, d.ico, d.type, d.summary, d.creatorId, msOf(d.createDate), msOf(d.updateDate),
            flagOf(d.isDelete), d.version});
}

void DBOrg::insertGroupMembers(const QString& conn, const QString& groupId,
                               const QList<GroupMemberInfo>& members) {
    const QString ins = QStringLiteral("INSERT INTO ") + m_tGroupMem + QStringLiteral(" VALUES(?,?,?)");
    for (const GroupMemberInfo& m : members)
        Update(conn, ins, {groupId, m.userId, m.role});
}

// ---- Chat groups ----------------------------------------------------------------------------

bool DBOrg::saveGroupList(const QList<GroupListItem>& list, quint64 version) {
    const quint64 stored = getGroupVersion();
    return writing([&](const QString& conn) {
        if (version == stored)
            return true;

        QSqlDatabase db = QSqlDatabase::database(conn, false);
        QMap<QString, int> live;
        QMap<QString, int> deleted;
        bool ok = QueryRows(
            conn, QStringLiteral("SELECT ID,VERSION,IS_DELETE FROM ") + m_tGroupDetail, {},
            [&](const QSqlQuery& q) {
                (q.value(2).toInt() == 0 ? live : deleted).insert(q.value(0).toString(), q.value(1).toInt());
            });
        ok = ok && Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupList);
        if (ok) {
            QSqlQuery ins(db);
            QSqlQuery delDetail(db);
            QSqlQuery delMembers(db);
            ok = ins.prepare(QStringLiteral("INSERT INTO ") + m_tGroupList +
                             QStringLiteral(" VALUES(?,?,?)")) &&
                 delDetail.prepare(QStringLiteral("DELETE FROM ") + m_tGroupDetail +
                                   QStringLiteral(" WHERE ID=?")) &&
                 delMembers.prepare(QStringLiteral("DELETE FROM ") + m_tGroupMem +
                                    QStringLiteral(" WHERE GROUP_ID=?"));
            const auto forget = [&](const QString& id) {
                delDetail.bindValue(0, id);
                delMembers.bindValue(0, id);
                return exec(delDetail, "saveGroupList") && exec(delMembers, "saveGroupList");
            };
            // A list naming a group twice keeps its first item, as a plain insert of the second would.
            QSet<QString> listed;
            for (auto it = list.cbegin(); ok && it != list.cend(); ++it) {
                if (listed.contains(it->id))
                    continue;
                listed.insert(it->id);
                ins.bindValue(0, it->id);
                ins.bindValue(1, it->name);
                ins.bindValue(2, it->version);
                ok = exec(ins, "saveGroupList");
                const auto l = live.find(it->id);
                if (ok && l != live.end()) {
                    if (*l != it->version)
                        ok = forget(it->id);
                    live.erase(l);
                }
                // A group the user has joined again loses the detail marked deleted.
                const auto d = deleted.find(it->id);
                if (ok && d != deleted.end()) {
                    ok = forget(it->id);
                    deleted.erase(d);
                }
            }
        }
        if (ok && !live.isEmpty()) {
            QVariantList gone;
            for (auto it = live.cbegin(); it != live.cend(); ++it)
                gone << it.key();
            const QString marker = QLatin1String(kIdListMarker);
            ok = UpdateByIdList(conn,
                                QStringLiteral("DELETE FROM ") + m_tGroupDetail +
                                    QStringLiteral(" WHERE ID IN (") + marker + QLatin1Char(')'),
                                gone) &&
                 UpdateByIdList(conn,
                                QStringLiteral("DELETE FROM ") + m_tGroupMem +
                                    QStringLiteral(" WHERE GROUP_ID IN (") + marker + QLatin1Char(')'),
                                gone);
        }
        ok = ok && Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupVer) &&
             Update(conn, QStringLiteral("INSERT INTO ") + m_tGroupVer + QStringLiteral(" VALUES (?)"),
                    {version});
        return ok;
    });
}

bool DBOrg::saveGroupDetail(const GroupDetailInfo& d) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupDetail + QStringLiteral(" WHERE ID=?"), {d.id});
        insertDetailRow(conn, d);
        return true;
    });
}

bool DBOrg::saveGroupWithMembers(const GroupDetailInfo& d, const QList<GroupMemberInfo>& members) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupDetail + QStringLiteral(" WHERE ID=?"), {d.id});
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupMem + QStringLiteral(" WHERE GROUP_ID=?"),
               {d.id});
        insertDetailRow(conn, d);
        insertGroupMembers(conn, d.id, members);
        return true;
    });
}

bool DBOrg::saveGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members) {
    if (groupId.isEmpty())
        return false;
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupMem + QStringLiteral(" WHERE GROUP_ID=?"),
               {groupId});
        insertGroupMembers(conn, groupId, members);
        return true;
    });
}

bool DBOrg::addGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members) {
    if (groupId.isEmpty() || members.isEmpty())
        return false;
    return writing([&](const QString& conn) {
        UpdateByIdList(conn,
                       QStringLiteral("DELETE FROM ") + m_tGroupMem +
                           QStringLiteral(" WHERE GROUP_ID=? AND USER_ID IN (") +
                           QLatin1String(kIdListMarker) + QLatin1Char(')'),
                       userIdsOf(members), {groupId});
        insertGroupMembers(conn, groupId, members);
        return true;
    });
}

bool DBOrg::deleteGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members) {
    if (groupId.isEmpty() || members.isEmpty())
        return false;
    return writing([&](const QString& conn) {
        return UpdateByIdList(conn,
                              QStringLiteral("DELETE FROM ") + m_tGroupMem +
                                  QStringLiteral(" WHERE GROUP_ID=? AND USER_ID IN (") +
                                  QLatin1String(kIdListMarker) + QLatin1Char(')'),
                              userIdsOf(members), {groupId});
    });
}

bool DBOrg::deleteGroup(const QString& groupId) {
    if (groupId.isEmpty())
        return false;
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupDetail + QStringLiteral(" WHERE ID=?"),
               {groupId});
        Update(conn, QStringLiteral("DELETE FROM ") + m_tGroupMem + QStringLiteral(" WHERE GROUP_ID=?"),
               {groupId});
        return true;
    });
}

quint64 DBOrg::getGroupVersion() {
    quint64 version = 0;
    reading([&](const QString& conn) {
        version = GetOneObj(conn, QStringLiteral("SELECT VERSION FROM ") + m_tGroupVer).toULongLong();
        return true;
    });
    return version;
}

bool DBOrg::getGroupDetail(const QString& groupId, GroupDetailInfo& detail) {
    if (groupId.isEmpty())
        return false;
    return reading([&](const QString& conn) { return readDetailRow(conn, groupId, detail); });
}

bool DBOrg::readDetailRow(const QString& conn, const QString& groupId, GroupDetailInfo& detail) {
    bool found = false;
    QueryRows(conn,
              QStringLiteral("SELECT ") + QLatin1String(kDetailColumns) + QStringLiteral(" FROM ") +
                  m_tGroupDetail + QStringLiteral(" WHERE ID=?"),
              {groupId}, [&](const QSqlQuery& q) {
                  readDetail(q, detail);
                  found = true;
              });
    return found;
}

bool DBOrg::readMemberRows(const QString& conn, const QString& groupId, QList<GroupMemberInfo>& members) {
    bool any = false;
    QueryRows(conn,
              QStringLiteral("SELECT GROUP_ID,USER_ID,ROLE FROM ") + m_tGroupMem +
                  QStringLiteral(" WHERE GROUP_ID=?"),
              {groupId}, [&](const QSqlQuery& q) {
                  members.append(readMember(q));
                  any = true;
              });
    return any;
}

bool DBOrg::readGroupItems(const QString& sql, QList<GroupListItem>& list) {
    return reading([&](const QString& conn) {
        bool any = false;
        QueryRows(conn, sql, {}, [&](const QSqlQuery& q) {
            list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
            any = true;
        });
        return any;
    });
}

bool DBOrg::getGroupWithMembers(const QString& groupId, GroupDetailInfo& detail,
                                QList<GroupMemberInfo>& members) {
    if (groupId.isEmpty())
        return false;
    return reading([&](const QString& conn) {
        if (!readDetailRow(conn, groupId, detail))
            return false;
        readMemberRows(conn, groupId, members);
        return true;
    });
}

bool DBOrg::getGroupMembers(const QString& groupId, QList<GroupMemberInfo>& members) {
    if (groupId.isEmpty())
        return false;
    return reading([&](const QString& conn) { return readMemberRows(conn, groupId, members); });
}

bool DBOrg::getGroupList(QList<GroupListItem>& list) {
    return readGroupItems(QStringLiteral("SELECT ID,NAME,VERSION FROM ") + m_tGroupList, list);
}

bool DBOrg::getDeletedGroups(QList<GroupListItem>& list) {
    return readGroupItems(QStringLiteral("SELECT ID,NAME,VERSION FROM ") + m_tGroupDetail +
                              QStringLiteral(" WHERE IS_DELETE=1"),
                          list);
}

bool DBOrg::isGroupManager(const QString& userId, const QString& groupId) {
    return reading([&](const QString& conn) {
        return IsExist(conn,
                       QStringLiteral("SELECT * FROM ") + m_tGroupMem +
                           QStringLiteral(" WHERE GROUP_ID=? AND USER_ID=? AND (ROLE=0 OR ROLE=1)"),
                       {groupId, userId});
    });
}

bool DBOrg::getGroupIdsWithoutDetail(QList<QString>& ids) {
    return reading([&](const QString& conn) {
        return QueryRows(conn,
                         QStringLiteral("SELECT ") + m_tGroupList + QStringLiteral(".ID AS ID,") +
                             m_tGroupDetail + QStringLiteral(".ID AS EXIST_ID FROM ") + m_tGroupList +
                             QStringLiteral(" LEFT JOIN ") + m_tGroupDetail + QStringLiteral(" ON ") +
                             m_tGroupList + QStringLiteral(".ID=") + m_tGroupDetail + QStringLiteral(".ID"),
                         {}, [&](const QSqlQuery& q) {
                             const QString id = q.value(0).toString();
                             if (!id.isEmpty() && q.value(1).toString().isEmpty())
                                 ids.append(id);
                         });
    });
}

// ---- Application list -----------------------------------------------------------------------

bool DBOrg::saveAppInfoList(const ActGetAppInfoListRsp& rsp) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tAppInfoList);
        const QString ins = QStringLiteral("INSERT INTO ") + m_tAppInfoList +
                            QStringLiteral(" (APP_ID,NAME,ICO) VALUES (?,?,?)");
        for (const AppInfo& a : rsp.list)
            Update(conn, ins, {a.appId, a.name, a.ico});
        return true;
    });
}

bool DBOrg::getAppInfoList(ActGetAppInfoListRsp& rsp) {
    return reading([&](const QString& conn) {
        return QueryRows(conn, QStringLiteral("SELECT APP_ID,NAME,ICO FROM ") + m_tAppInfoList, {},
                         [&](const QSqlQuery& q) {
                             AppInfo a;
                             a.appId = q.value(0).toString();
                             a.name = q.value(1).toString();
                             a.ico = q.value(2).toString();
                             rsp.list.append(a);
                         });
    });
}

// ---- Server-side self-built groups -----------------------------------------------------------

bool DBOrg::getMyGroups(QList<MyGroupInfo>& groups) {
    return reading([&](const QString& conn) {
        return QueryRows(
            conn,
            QStringLiteral(
                "SELECT ID,COMP_ID,LAST_UPDATE,CREATE_DATE,NAME,IS_DELETE,CREATE_ID,VERSION FROM ") +
                m_tMyGroupList + QStringLiteral(" WHERE IS_DELETE!=?"),
            {QStringLiteral("1")}, [&](const QSqlQuery& q) {
                MyGroupInfo g;
                g.id = q.value(0).toString();
                g.compId = q.value(1).toString();
                g.lastUpdate = q.value(2).toLongLong();
                g.createDate = q.value(3).toLongLong();
                g.name = q.value(4).toString();
                g.isDelete = q.value(5).toInt() != 0;
                g.createId = q.value(6).toString();
                g.version = q.value(7).toInt();
                groups.append(g);
            });
    });
}

bool DBOrg::getMyGroupMembers(const QString& groupId, QList<MyGroupMemberInfo>& members) {
    return reading([&](const QString& conn) {
        bool any = false;
        QueryRows(conn,
                  QStringLiteral("SELECT ID,NICK_NAME,ICO,STATUS FROM ") + m_tMyGroupMembers +
                      QStringLiteral(" WHERE GROUP_ID=?"),
                  {groupId}, [&](const QSqlQuery& q) {
                      MyGroupMemberInfo m;
                      m.id = q.value(0).toString();
                      m.nickName = q.value(1).toString();
                      m.ico = q.value(2).toString();
                      m.status = q.value(3).toInt();
                      members.append(m);
                      any = true;
                  });
        return any;
    });
}

bool DBOrg::saveMyGroups(const QList<MyGroupInfo>& groups) {
    return writing([&](const QString& conn) {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        int highest = 0;
        bool ok = true;
        {
            QSqlQuery delMembers(db);
            QSqlQuery delGroup(db);
            QSqlQuery ins(db);
            ok = delMembers.prepare(QStringLiteral("DELETE FROM ") + m_tMyGroupMembers +
                                    QStringLiteral(" WHERE GROUP_ID=?")) &&
                 delGroup.prepare(QStringLiteral("DELETE FROM ") + m_tMyGroupList +
                                  QStringLiteral(" WHERE ID=?")) &&
                 ins.prepare(
                     QStringLiteral("INSERT INTO ") + m_tMyGroupList +
                     QStringLiteral(" (ID,COMP_ID,LAST_UPDATE,CREATE_DATE,NAME,IS_DELETE,CREATE_ID,VERSION) "
                                    "VALUES (?,?,?,?,?,?,?,?)"));
            for (auto it = groups.cbegin(); ok && it != groups.cend(); ++it) {
                delMembers.bindValue(0, it->id);
                delGroup.bindValue(0, it->id);
                const QVariant values[] = {it->id,   it->compId,           it->lastUpdate, it->createDate,
                                           it->name, flagOf(it->isDelete), it->createId,   it->version};
                for (int i = 0; i < 8; ++i)
                    ins.bindValue(i, values[i]);
                ok = exec(delMembers, "saveMyGroups") && exec(delGroup, "saveMyGroups") &&
                     exec(ins, "saveMyGroups");
                highest = qMax(highest, it->version);
            }
        }
        if (ok && highest != 0)
            ok = saveTableVersion(conn, m_tMyGroupList, highest);
        return ok;
    });
}

bool DBOrg::saveMyGroupMembers(const QString& groupId, const QList<MyGroupMemberInfo>& members) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tMyGroupMembers + QStringLiteral(" WHERE GROUP_ID=?"),
               {groupId});
        const QString ins = QStringLiteral("INSERT INTO ") + m_tMyGroupMembers +
                            QStringLiteral(" (ID,NICK_NAME,ICO,STATUS,GROUP_ID) VALUES (?,?,?,?,?)");
        for (const MyGroupMemberInfo& m : members)
            Update(conn, ins, {m.id, m.nickName, m.ico, m.status, groupId});
        return true;
    });
}
