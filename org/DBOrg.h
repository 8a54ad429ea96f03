#pragma once
// The per-user organisation store "en_org.db": companies, departments, persons, memberships,
// manager relations, the IM chat group tables, the application list, the server-side self-built
// groups and the versions from which each synchronisation continues.
//
// Every operation takes m_lock (read to read, write to change) for its whole run, opens the
// calling thread's connection and closes it at the end; changes run in one transaction whose
// commit is the result. Values from callers, rows and servers are always bound. Any thread.
//
// The versioned writes (applyOrgSync, saveGroupList, saveMyGroups) store rows and versions
// together or not at all: a failed statement rolls the batch back, since a version moved past a
// row that was not written would never bring that row again. The other writes keep going past a
// failed statement and commit the rest.

#include <QHash>
#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "org/GroupRecords.h"
#include "org/MyGroupRecords.h"
#include "org/OrgRecords.h"
#include "storage/SqliteHelperV2.h"

class DBOrg : public SqliteHelperV2 {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 15;

    // The store of the file at `path`, under `password`; the signed-in session opens its user's.
    DBOrg(const QString& path, const QString& password);
    DBOrg(const QString& prefix, const QString& path, const QString& password, int version = kSchemaVersion);
    ~DBOrg() override;

    void createTables(QSqlDatabase& db) override;
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;
    // This store is a copy of server data: it starts over at any other version, a newer one too.
    bool upgradesNewerFiles() const override { return true; }
    QStringList createTableStatements() const;
    QStringList dropTableStatements() const;

    // Runs on a caller's connection, inside its transaction and under its write lock.
    bool saveTableVersion(const QString& connName, const QString& table, int version);
    // Sets the entries of the names found in ORG_VERSION; other entries stay.
    void getTableVersions(QMap<QString, int>& versions);

    // Organisation records.
    bool applyOrgSync(const OrgSyncData& batch);
    bool saveCompany(const CompanyInfo& company);
    bool getCompany(CompanyInfo& company);
    bool updatePerson(const PersonInfo& person);
    bool saveDeptOpenStates(const QHash<QString, bool>& states);

    // Organisation queries.
    // False only when the store cannot be opened.
    bool loadOrgTree(QList<DeptInfo>& depts, QList<PersonInfo>& persons, DeptMemHash& deptMems);
    bool getPerson(const QString& id, PersonInfo& person);
    bool getDeptsOfUser(const QString& userId, QList<DeptInfo>& depts);
    bool getMainDeptOfUser(const QString& userId, QList<DeptInfo>& depts);
    // True when managerId is the user's manager or a manager above; ends on cyclic data.
    bool isUnderManager(const QString& userId, const QString& managerId);
    // Direct subordinates first, then theirs, level by level; each id once.
    void getSubordinateIds(const QString& managerId, QList<QString>& ids);
    bool getDeptOpenStates(QHash<QString, bool>& states);

    // IM chat group tables.
    bool saveGroupList(const QList<GroupListItem>& list, quint64 version);
    bool saveGroupDetail(const GroupDetailInfo& detail);
    bool saveGroupWithMembers(const GroupDetailInfo& detail, const QList<GroupMemberInfo>& members);
    bool saveGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members);
    bool addGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members);
    bool deleteGroupMembers(const QString& groupId, const QList<GroupMemberInfo>& members);
    bool deleteGroup(const QString& groupId);
    quint64 getGroupVersion();
    bool getGroupDetail(const QString& groupId, GroupDetailInfo& detail);
    bool getGroupWithMembers(const QString& groupId, GroupDetailInfo& detail,
                             QList<GroupMemberInfo>& members);
    bool getGroupMembers(const QString& groupId, QList<GroupMemberInfo>& members);
    bool getGroupList(QList<GroupListItem>& list);
    bool getDeletedGroups(QList<GroupListItem>& list);
    bool isGroupManager(const QString& userId, const QString& groupId);
    bool getGroupIdsWithoutDetail(QList<QString>& ids);

    // Application list and server-side self-built groups.
    bool saveAppInfoList(const ActGetAppInfoListRsp& rsp);
    bool getAppInfoList(ActGetAppInfoListRsp& rsp);
    bool getMyGroups(QList<MyGroupInfo>& groups);
    bool getMyGroupMembers(const QString& groupId, QList<MyGroupMemberInfo>& members);
    bool saveMyGroups(const QList<MyGroupInfo>& groups);
    bool saveMyGroupMembers(const QString& groupId, const QList<MyGroupMemberInfo>& members);

    const QString m_tCompany;
    const QString m_tDept;
    const QString m_tPerson;
    const QString m_tDeptMem;
    const QString m_tDeptOpen;
    const QString m_tGroupVer;
    const QString m_tGroupList;
    const QString m_tGroupDetail;
    const QString m_tGroupMem;
    const QString m_tUserRel;
    const QString m_tOrgVersion;
    const QString m_tAppInfoList;
    const QString m_tMyGroupList;
    const QString m_tMyGroupMembers;

    // Counts the writes made through this store (kept or not); a reader holding a copy of rows
    // compares it to know the copy is still what the file holds.
    quint64 writeGeneration() const { return m_writes.load(std::memory_order_acquire); }

private:
    // Runs work on the calling thread's connection under the read lock; false when the store
    // cannot be opened, else what work answers.
    bool reading(const std::function<bool(const QString& conn)>& work);
    // Runs work under the write lock in one transaction, committed when work answers true; the
    // result is whether the change was kept.
    bool writing(const std::function<bool(const QString& conn)>& work);
    // Sets the entries of the names found in ORG_VERSION; false when the read failed.
    bool readTableVersions(const QString& conn, QMap<QString, int>& versions);
    bool readDetailRow(const QString& conn, const QString& groupId, GroupDetailInfo& detail);
    bool readMemberRows(const QString& conn, const QString& groupId, QList<GroupMemberInfo>& members);
    // Reads ID, NAME, VERSION rows; false when there are none.
    bool readGroupItems(const QString& sql, QList<GroupListItem>& list);
    void insertDetailRow(const QString& conn, const GroupDetailInfo& detail);
    void insertGroupMembers(const QString& conn, const QString& groupId,
                            const QList<GroupMemberInfo>& members);
    bool readPersonRow(const QString& conn, const QString& id, PersonInfo& person);
    void readOpenStates(const QString& conn, QHash<QString, bool>& states);
    QString readManagerOf(const QString& conn, const QString& id);
    // Statement that must succeed in a versioned write; logs a failure as the base does.
    bool exec(QSqlQuery& q, const char* function);

    QReadWriteLock m_lock;
    // Each store starts at a count of its own, so a store made where a former one was is never
    // taken for it.
    static quint64 firstGeneration();
    std::atomic<quint64> m_writes{firstGeneration()};
};
