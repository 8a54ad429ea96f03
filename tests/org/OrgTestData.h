#pragma once
// Small builders of organisation records and a flat text dump of what the store gives back, so
// a test compares one list of lines.

#include <QMap>
#include <QStringList>

#include "org/DBOrg.h"

namespace OrgTestData {

inline DeptInfo dept(const QString& id, const QString& parent, const QString& name, int version = 1,
                     bool del = false) {
    DeptInfo d;
    d.id = id;
    d.parentId = parent;
    d.name = name;
    d.version = version;
    d.isDelete = del;
    return d;
}

inline PersonInfo person(const QString& id, const QString& name, int version = 1, bool del = false) {
    PersonInfo p;
    p.id = id;
    p.simpleId = QString::number(id.size() * 7);
    p.name = name;
    p.version = version;
    p.isDelete = del;
    return p;
}

inline DeptMemInfo mem(const QString& user, const QString& deptId, bool primary = true, bool del = false) {
    DeptMemInfo m;
    m.userId = user;
    m.deptId = deptId;
    m.isMain = primary;
    m.isDelete = del;
    return m;
}

inline UserRelInfo rel(const QString& id, const QString& manager, bool del = false) {
    UserRelInfo r;
    r.id = id;
    r.managerId = manager;
    r.isDelete = del;
    return r;
}

inline OrgSyncData batch(const QList<DeptInfo>& depts, const QList<PersonInfo>& persons,
                         const QList<DeptMemInfo>& mems = {}, const QList<UserRelInfo>& rels = {},
                         int version = 1) {
    OrgSyncData b;
    b.depts = depts;
    b.persons = persons;
    for (const DeptMemInfo& m : mems)
        b.deptMems.insert(m.userId, m);
    b.userRels = rels;
    b.deptVersion = b.personVersion = b.deptMemVersion = b.userRelVersion = version;
    return b;
}

// Departments in store order, persons (in the order returned), memberships sorted, versions.
inline QStringList treeDump(DBOrg& db) {
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    QStringList out;
    if (!db.loadOrgTree(depts, persons, mems))
        out << QStringLiteral("load failed");
    for (const DeptInfo& d : depts)
        out << QStringLiteral("D ") + d.id + '<' + d.parentId + ' ' + d.name + " v" +
                   QString::number(d.version) + (d.isOpen ? " open" : "");
    for (const PersonInfo& p : persons)
        out << QStringLiteral("P ") + p.id + ' ' + p.name + " first=" + p.firstName + " mgr=" + p.managerId +
                   " v" + QString::number(p.version) + (p.isDelete ? " deleted" : "");
    QStringList memLines;
    for (auto it = mems.cbegin(); it != mems.cend(); ++it)
        memLines << QStringLiteral("M ") + it->userId + '@' + it->deptId + (it->isMain ? " main" : "");
    memLines.sort();
    out << memLines;
    QMap<QString, int> versions;
    db.getTableVersions(versions);
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        out << QStringLiteral("V %1=%2").arg(it.key()).arg(it.value());
    return out;
}

} // namespace OrgTestData
