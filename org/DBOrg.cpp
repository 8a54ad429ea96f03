#include "org/DBOrg.h"

#include <QAtomicPointer>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "login/UserRecords.h"
#include "org/OrgSql.h"
#include "storage/DBManager.h"
#include "storage/StoreConnection.h"

using namespace OrgSql;

namespace {

const char* const kPersonColumns =
    "ID,SIMPLE_ID,NAME,FIRST_NAME,LAST_NAME,SEX,BIRTHDAY,HOME_ADDR,EMAIL,WEIXIN,QQ,AREA_ID,TELEPHONE,"
    "CELLPHONE,JOB,SUMMARY,SIGNATURE,USER_ICON,STATUS,CREATE_DATE,UPDATE_DATE,IS_INSTALL_MOBILE,IS_DELETE,"
    "F_EMAIL,JOB_NUM,VERSION";
const char* const kDeptColumns =
    "ID,PARENT_ID,NAME,ICO,ADDRESS,TELEPHONE,FAX,WEBSITE,SUMMARY,CREATE_DATE,UPDATE_DATE,IS_DELETE,VERSION";

// Reads a row selected with kPersonColumns.
void readPerson(const QSqlQuery& q, PersonInfo& p) {
    p.id = q.value(0).toString();
    p.simpleId = q.value(1).toString();
    p.name = q.value(2).toString();
    p.firstName = q.value(3).toString();
    p.lastName = q.value(4).toString();
    p.sex = q.value(5).toInt();
    p.birthday = dateOf(q.value(6));
    p.homeAddr = q.value(7).toString();
    p.email = q.value(8).toString();
    p.weixin = q.value(9).toString();
    p.qq = q.value(10).toString();
    p.areaId = q.value(11).toString();
    p.telephone = q.value(12).toString();
    p.cellphone = q.value(13).toString();
    p.job = q.value(14).toString();
    p.summary = q.value(15).toString();
    p.signature = q.value(16).toString();
    p.userIcon = q.value(17).toString();
    p.status = q.value(18).toInt();
    p.createDate = dateOf(q.value(19));
    p.updateDate = dateOf(q.value(20));
    p.isInstallMobile = q.value(21).toInt() != 0;
    p.isDelete = q.value(22).toInt() != 0;
    p.fEmail = q.value(23).toString();
    p.jobNum = q.value(24).toString();
    p.version = q.value(25).toInt();
}

// Reads a row selected with kDeptColumns.
DeptInfo readDept(const QSqlQuery& q) {
    DeptInfo d;
    d.id = q.value(0).toString();
    d.parentId = q.value(1).toString();
    d.name = q.value(2).toString();
    d.ico = q.value(3).toString();
    d.address = q.value(4).toString();
    d.telephone = q.value(5).toString();
    d.fax = q.value(6).toString();
    d.website = q.value(7).toString();
    d.summary = q.value(8).toString();
    d.createDate = dateOf(q.value(9));
    d.updateDate = dateOf(q.value(10));
    d.isDelete = q.value(11).toInt() != 0;
    d.version = q.value(12).toInt();
    return d;
}

QString defaultHeadFor(int sex) { return sex == 1 ? defaultWomanHead() : defaultManHead(); }

} // namespace

DBOrg::DBOrg(const QString& path, const QString& password)
    : DBOrg(QStringLiteral("_org_db_"), path, password, kSchemaVersion) {}

DBOrg::DBOrg(const QString& prefix, const QString& path, const QString& password, int version)
    : SqliteHelperV2(prefix, path, password, version), m_tCompany(QStringLiteral("COMPANY")),
      m_tDept(QStringLiteral("DEPT")), m_tPerson(QStringLiteral("PERSON")),
      m_tDeptMem(QStringLiteral("DEPT_MEM")), m_tDeptOpen(QStringLiteral("DEPT_OPEN")),
      m_tGroupVer(QStringLiteral("GROUP_VER")), m_tGroupList(QStringLiteral("GROUP_LIST")),
      m_tGroupDetail(QStringLiteral("GROUP_DETAIL")), m_tGroupMem(QStringLiteral("GROUP_MEM")),
      m_tUserRel(QStringLiteral("USER_REL")), m_tOrgVersion(QStringLiteral("ORG_VERSION")),
      m_tAppInfoList(QStringLiteral("APP_INFO_LIST")), m_tMyGroupList(QStringLiteral("MY_GROUP_LIST")),
      m_tMyGroupMembers(QStringLiteral("MY_GROUP_MEMBERS_LIST")), m_lock(QReadWriteLock::NonRecursive) {}

DBOrg::~DBOrg() = default;

QStringList DBOrg::createTableStatements() const {
    const auto table = [](const QString& name, const char* columns) {
        return QStringLiteral("CREATE TABLE ") + name + QLatin1Char('(') + QLatin1String(columns) +
               QLatin1Char(')');
    };
    return {
        table(
            m_tCompany,
            "ID VARCHAR PRIMARY KEY,FULL_NAME NVARCHAR,SHORT_NAME NVARCHAR,ENG_NAME VARCHAR,WEBSITE VARCHAR,"
            "SUMMARY NVARCHAR,PROPERTY NVARCHAR,BIG_IND INTEGER,BIT_IND INTEGER,SLOGAN NVARCHAR,PROVINCE "
            "NVARCHAR,"
            "CITY NVARCHAR,ZIP NVARCHAR,OFFICE_ADDR NVARCHAR,POSTCODE VARCHAR,CONTECT NVARCHAR,TELEPHONE "
            "VARCHAR,"
            "FAX VARCHAR,EMAIL VARCHAR,REG_CAPITAL VARCHAR,MEMBER_NUM INTEGER,COMPUTER_NUM INTEGER,"
            "LOGO_PATH NVARCHAR,CREATOR INTEGER,CREATE_DATE INTEGER,UPDATE_DATE INTEGER,IS_DELETE INTEGER,"
            "VERSION INTEGER"),
        table(m_tDept, "ID VARCHAR PRIMARY KEY,PARENT_ID VARCHAR,NAME NVARCHAR,ICO NVARCHAR,ADDRESS NVARCHAR,"
                       "TELEPHONE VARCHAR,FAX VARCHAR,WEBSITE VARCHAR,SUMMARY NVARCHAR,CREATE_DATE INTEGER,"
                       "UPDATE_DATE INTEGER,IS_DELETE INTEGER,VERSION INTEGER"),
        table(m_tPerson,
              "ID VARCHAR PRIMARY KEY,SIMPLE_ID VARCHAR,NAME NVARCHAR,FIRST_NAME NVARCHAR,LAST_NAME NVARCHAR,"
              "SEX INTEGER,BIRTHDAY INTEGER,HOME_ADDR VARCHAR,EMAIL VARCHAR,WEIXIN VARCHAR,QQ VARCHAR,"
              "AREA_ID VARCHAR,TELEPHONE VARCHAR,CELLPHONE VARCHAR,JOB NVARCHAR,SUMMARY NVARCHAR,"
              "SIGNATURE NVARCHAR,USER_ICON NVARCHAR,STATUS INTEGER,CREATE_DATE INTEGER,UPDATE_DATE INTEGER,"
              "IS_INSTALL_MOBILE INTEGER,IS_DELETE INTEGER,F_EMAIL VARCHAR,JOB_NUM VARCHAR,"
              "TERMINATION_DATE INTEGER,HIRE_DATE INTEGER,VERSION INTEGER"),
        table(m_tDeptMem, "DEPT_ID VARCHAR,USER_ID VARCHAR,IS_MAIN INTEGER,IS_DELETE INTEGER"),
        // A synchronisation replaces memberships one by one by user and department; without this
        // each replacement reads the whole table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS DEPT_MEM_USER ON ") + m_tDeptMem +
            QStringLiteral("(USER_ID,DEPT_ID)"),
        table(m_tDeptOpen, "DEPT_ID VARCHAR,IS_OPEN INTEGER"),
        table(m_tGroupVer, "VERSION INTEGER"),
        table(m_tGroupList, "ID VARCHAR PRIMARY KEY,NAME NVARCHAR,VERSION INTEGER"),
        table(m_tGroupDetail, "ID VARCHAR PRIMARY KEY,NAME NVARCHAR,ICO NVARCHAR,TYPE INTEGER,SUMMARY "
                              "NVARCHAR,CREATOR_ID VARCHAR,"
                              "CREATE_DATE INTEGER,UPDATE_DATE INTEGER,IS_DELETE INTEGER,VERSION INTEGER"),
        table(m_tGroupMem, "GROUP_ID VARCHAR,USER_ID VARCHAR,ROLE INTEGER"),
        table(m_tUserRel, "ID VARCHAR PRIMARY KEY,MANAGER_ID VARCHAR,IS_DELETE INTEGER"),
        table(m_tOrgVersion, "TABLENAME VARCHAR PRIMARY KEY,VERSION INTEGER"),
        table(m_tAppInfoList, "APP_ID VARCHAR PRIMARY KEY,NAME NVARCHAR,ICO NVARCHAR"),
        table(m_tMyGroupList,
              "ID VARCHAR PRIMARY KEY,COMP_ID VARCHAR,LAST_UPDATE INTEGER,CREATE_DATE INTEGER,NAME NVARCHAR,"
              "IS_DELETE INTEGER,CREATE_ID VARCHAR,VERSION INTEGER"),
        table(m_tMyGroupMembers,
              "ID VARCHAR,NICK_NAME NVARCHAR,ICO NVARCHAR,STATUS INTEGER,GROUP_ID VARCHAR"),
    };
}

QStringList DBOrg::dropTableStatements() const {
    // "IF EXISTS": the store base undoes a rebuild in which any statement failed, and an old
    // file need not hold every table.
    QStringList out;
    for (const QString& t :
         {m_tCompany, m_tDept, m_tPerson, m_tDeptMem, m_tDeptOpen, m_tGroupVer, m_tGroupList, m_tGroupDetail,
          m_tGroupMem, m_tUserRel, m_tOrgVersion, m_tAppInfoList, m_tMyGroupList, m_tMyGroupMembers})
        out << QStringLiteral("DROP TABLE IF EXISTS ") + t;
    return out;
}

void DBOrg::createTables(QSqlDatabase& db) {
    QSqlQuery q(db);
    for (const QString& s : createTableStatements())
        q.exec(s);
}

void DBOrg::upgradeTables(QSqlDatabase& db, int, int) {
    QSqlQuery q(db);
    for (const QString& s : dropTableStatements())
        q.exec(s);
    for (const QString& s : createTableStatements())
        q.exec(s);
}

bool DBOrg::reading(const std::function<bool(const QString& conn)>& work) {
    QReadLocker lock(&m_lock);
    const StoreConnection conn(this);
    return conn.ok() && work(conn.name());
}

quint64 DBOrg::firstGeneration() {
    static std::atomic<quint64> stores{0};
    return (stores.fetch_add(1) + 1) << 32;
}

bool DBOrg::writing(const std::function<bool(const QString& conn)>& work) {
    QWriteLocker lock(&m_lock);
    // Counted before the work, so no reader can take rows written under a generation it saw.
    m_writes.fetch_add(1, std::memory_order_acq_rel);
    const StoreConnection conn(this);
    if (!conn.begin())
        return false;
    return conn.finish(work(conn.name()));
}

bool DBOrg::exec(QSqlQuery& q, const char* function) {
    if (q.exec())
        return true;
    qvLog(LogName::Sql)
        ->print(1, "[sqlite] SqliteHelperV2 %s error:dbName=%s,msg=%s sql:%s", function,
                dbName().toUtf8().constData(), q.lastError().text().toUtf8().constData(),
                q.lastQuery().toUtf8().constData());
    return false;
}

// ---- Versions -------------------------------------------------------------------------------

bool DBOrg::saveTableVersion(const QString& connName, const QString& table, int version) {
    const QString where = QStringLiteral("TABLENAME=%1");
    QMap<QString, QString> value{{QStringLiteral("VERSION"), QString::number(version)}};
    if (IsExist(connName,
                QStringLiteral("SELECT * FROM ") + m_tOrgVersion + QStringLiteral(" WHERE TABLENAME=?"),
                {table}))
        return UpdateData(connName, m_tOrgVersion, value, where, {table});
    value.insert(QStringLiteral("TABLENAME"), table);
    return InsertData(connName, m_tOrgVersion, value);
}

bool DBOrg::readTableVersions(const QString& conn, QMap<QString, int>& versions) {
    return QueryRows(conn, QStringLiteral("SELECT TABLENAME,VERSION FROM ") + m_tOrgVersion, {},
                     [&](const QSqlQuery& q) { versions.insert(q.value(0).toString(), q.value(1).toInt()); });
}

void DBOrg::getTableVersions(QMap<QString, int>& versions) {
    reading([&](const QString& conn) { return readTableVersions(conn, versions); });
}

// ---- Organisation records -------------------------------------------------------------------

bool DBOrg::applyOrgSync(const OrgSyncData& batch) {
    return writing([&](const QString& conn) {
        QSqlDatabase db = QSqlDatabase::database(conn, false);

        // A version never goes back below the stored one: rows between the two would be skipped by
        // every later synchronisation.
        QMap<QString, int> stored;
        if (!readTableVersions(conn, stored))
            return false;
        const auto version = [&stored](const QString& table, int batchVersion) {
            const auto it = stored.constFind(table);
            return it == stored.constEnd() ? batchVersion : qMax(*it, batchVersion);
        };

        bool ok = true;
        {
            // Each statement is prepared once for the whole batch.
            QSqlQuery del(db);
            QSqlQuery ins(db);
            ok = del.prepare(QStringLiteral("DELETE FROM ") + m_tDept + QStringLiteral(" WHERE ID=?")) &&
                 ins.prepare(QStringLiteral("INSERT INTO ") + m_tDept +
                             QStringLiteral(" (ID,PARENT_ID,NAME,IS_DELETE,VERSION) VALUES (?,?,?,?,?)"));
            for (auto it = batch.depts.cbegin(); ok && it != batch.depts.cend(); ++it) {
                del.bindValue(0, it->id);
                ins.bindValue(0, it->id);
                ins.bindValue(1, it->parentId);
                ins.bindValue(2, it->name);
                ins.bindValue(3, flagOf(it->isDelete));
                ins.bindValue(4, it->version);
                ok = exec(del, "applyOrgSync") && exec(ins, "applyOrgSync");
            }
        }
        ok = ok && saveTableVersion(conn, m_tDept, version(m_tDept, batch.deptVersion));
        if (ok) {
            QSqlQuery del(db);
            QSqlQuery ins(db);
            ok = del.prepare(QStringLiteral("DELETE FROM ") + m_tDeptMem +
                             QStringLiteral(" WHERE DEPT_ID=? AND USER_ID=?")) &&
                 ins.prepare(QStringLiteral("INSERT INTO ") + m_tDeptMem +
                             QStringLiteral(" (DEPT_ID,USER_ID,IS_MAIN,IS_DELETE) VALUES (?,?,?,?)"));
            // A multi-hash hands out a user's entries newest first; they are written oldest first, so
            // that of two records of one membership (a later page's change) the later one stays.
            const QList<QString> users = batch.deptMems.uniqueKeys();
            for (auto u = users.cbegin(); ok && u != users.cend(); ++u) {
                const QList<DeptMemInfo> mems = batch.deptMems.values(*u);
                for (int i = mems.size() - 1; ok && i >= 0; --i) {
                    const DeptMemInfo& m = mems.at(i);
                    del.bindValue(0, m.deptId);
                    del.bindValue(1, m.userId);
                    ins.bindValue(0, m.deptId);
                    ins.bindValue(1, m.userId);
                    ins.bindValue(2, flagOf(m.isMain));
                    ins.bindValue(3, flagOf(m.isDelete));
                    ok = exec(del, "applyOrgSync") && exec(ins, "applyOrgSync");
                }
            }
        }
        ok = ok && saveTableVersion(conn, m_tDeptMem, version(m_tDeptMem, batch.deptMemVersion));
        if (ok) {
            QSqlQuery del(db);
            QSqlQuery ins(db);
            ok = del.prepare(QStringLiteral("DELETE FROM ") + m_tPerson + QStringLiteral(" WHERE ID=?")) &&
                 ins.prepare(QStringLiteral("INSERT INTO ") + m_tPerson +
                             QStringLiteral(
                                 " (ID,SIMPLE_ID,NAME,SEX,BIRTHDAY,EMAIL,F_EMAIL,JOB_NUM,HIRE_DATE,TELEPHONE,"
                                 "CELLPHONE,JOB,SUMMARY,SIGNATURE,USER_ICON,STATUS,VERSION,IS_INSTALL_MOBILE,"
                                 "IS_DELETE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            for (auto it = batch.persons.cbegin(); ok && it != batch.persons.cend(); ++it) {
                const PersonInfo& p = *it;
                del.bindValue(0, p.id);
                const QVariant values[] = {p.id,
                                           p.simpleId,
                                           p.name,
                                           p.sex,
                                           msOf(p.birthday),
                                           p.email,
                                           p.fEmail,
                                           p.jobNum,
                                           msOf(p.hireDate),
                                           p.telephone,
                                           p.cellphone,
                                           p.job,
                                           p.summary,
                                           p.signature,
                                           p.userIcon,
                                           p.status,
                                           p.version,
                                           flagOf(p.isInstallMobile),
                                           flagOf(p.isDelete)};
                for (int i = 0; i < int(sizeof values / sizeof values[0]); ++i)
                    ins.bindValue(i, values[i]);
                ok = exec(del, "applyOrgSync") && exec(ins, "applyOrgSync");
            }
        }
        ok = ok && saveTableVersion(conn, m_tPerson, version(m_tPerson, batch.personVersion));
        if (ok) {
            QSqlQuery del(db);
            QSqlQuery ins(db);
            ok = del.prepare(QStringLiteral("DELETE FROM ") + m_tUserRel + QStringLiteral(" WHERE ID=?")) &&
                 ins.prepare(QStringLiteral("INSERT INTO ") + m_tUserRel +
                             QStringLiteral(" (ID,MANAGER_ID,IS_DELETE) VALUES (?,?,?)"));
            for (auto it = batch.userRels.cbegin(); ok && it != batch.userRels.cend(); ++it) {
                del.bindValue(0, it->id);
                ins.bindValue(0, it->id);
                ins.bindValue(1, it->managerId);
                ins.bindValue(2, flagOf(it->isDelete));
                ok = exec(del, "applyOrgSync") && exec(ins, "applyOrgSync");
            }
        }
        ok = ok && saveTableVersion(conn, m_tUserRel, version(m_tUserRel, batch.userRelVersion));
        return ok;
    });
}

bool DBOrg::saveCompany(const CompanyInfo& c) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tCompany);
        Update(conn,
               QStringLiteral("INSERT INTO ") + m_tCompany + QStringLiteral(" VALUES(") + placeholders(28) +
                   QLatin1Char(')'),
               {c.uuid,
                c.full_name,
                c.name,
                c.en_name,
                c.website,
                c.summary,
                c.property,
                c.big_ind,
                c.bit_ind,
                c.slogan,
                c.province,
                c.city,
                c.zip,
                c.address,
                c.postcode,
                c.contact,
                c.tel,
                c.fax,
                c.email,
                c.capital,
                c.member_num,
                c.computer_num,
                c.ico,
                c.creator,
                msOf(c.create_date),
                msOf(c.last_up_date),
                flagOf(c.is_delete),
                c.version});
        return true;
    });
}

bool DBOrg::getCompany(CompanyInfo& c) {
    bool found = false;
    reading([&](const QString& conn) {
        return QueryRows(
            conn,
            QStringLiteral("SELECT ID,FULL_NAME,SHORT_NAME,ENG_NAME,WEBSITE,SUMMARY,PROPERTY,BIG_IND,BIT_IND,"
                           "SLOGAN,PROVINCE,CITY,ZIP,OFFICE_ADDR,POSTCODE,CONTECT,TELEPHONE,FAX,EMAIL,"
                           "REG_CAPITAL,MEMBER_NUM,COMPUTER_NUM,LOGO_PATH,CREATOR,CREATE_DATE,UPDATE_DATE,"
                           "IS_DELETE,VERSION FROM ") +
                m_tCompany,
            {}, [&](const QSqlQuery& q) {
                if (found)
                    return;
                found = true;
                c.uuid = q.value(0).toString();
                c.full_name = q.value(1).toString();
                c.name = q.value(2).toString();
                c.en_name = q.value(3).toString();
                c.website = q.value(4).toString();
                c.summary = q.value(5).toString();
                c.property = q.value(6).toString();
                c.big_ind = q.value(7).toInt();
                c.bit_ind = q.value(8).toInt();
                c.slogan = q.value(9).toString();
                c.province = q.value(10).toString();
                c.city = q.value(11).toString();
                c.zip = q.value(12).toString();
                c.address = q.value(13).toString();
                c.postcode = q.value(14).toString();
                c.contact = q.value(15).toString();
                c.tel = q.value(16).toString();
                c.fax = q.value(17).toString();
                c.email = q.value(18).toString();
                c.capital = q.value(19).toString();
                c.member_num = q.value(20).toInt();
                c.computer_num = q.value(21).toInt();
                c.ico = q.value(22).toString();
                c.creator = q.value(23).toString();
                c.create_date = dateOf(q.value(24));
                c.last_up_date = dateOf(q.value(25));
                c.is_delete = q.value(26).toInt() != 0;
                c.version = q.value(27).toInt();
            });
    });
    return found;
}

bool DBOrg::updatePerson(const PersonInfo& p) {
    return writing([&](const QString& conn) {
        Update(
            conn,
            QStringLiteral("UPDATE ") + m_tPerson +
                QStringLiteral(
                    " SET SIMPLE_ID=?,NAME=?,FIRST_NAME=?,LAST_NAME=?,SEX=?,BIRTHDAY=?,HOME_ADDR=?,EMAIL=?,"
                    "WEIXIN=?,QQ=?,AREA_ID=?,TELEPHONE=?,CELLPHONE=?,JOB=?,SUMMARY=?,SIGNATURE=?,USER_ICON=?,"
                    "STATUS=?,CREATE_DATE=?,UPDATE_DATE=?,IS_INSTALL_MOBILE=?,IS_DELETE=?,F_EMAIL=?,"
                    "JOB_NUM=?,VERSION=? WHERE ID=?"),
            {p.simpleId,
             p.name,
             p.firstName,
             p.lastName,
             p.sex,
             msOf(p.birthday),
             p.homeAddr,
             p.email,
             p.weixin,
             p.qq,
             p.areaId,
             p.telephone,
             p.cellphone,
             p.job,
             p.summary,
             p.signature,
             p.userIcon,
             p.status,
             msOf(p.createDate),
             msOf(p.updateDate),
             flagOf(p.isInstallMobile),
             flagOf(p.isDelete),
             p.fEmail,
             p.jobNum,
             p.version,
             p.id});
        Update(conn, QStringLiteral("UPDATE ") + m_tUserRel + QStringLiteral(" SET MANAGER_ID=? WHERE ID=?"),
               {p.managerId, p.id});
        return true;
    });
}

bool DBOrg::saveDeptOpenStates(const QHash<QString, bool>& states) {
    return writing([&](const QString& conn) {
        Update(conn, QStringLiteral("DELETE FROM ") + m_tDeptOpen);
        const QString ins =
            QStringLiteral("INSERT INTO ") + m_tDeptOpen + QStringLiteral(" (DEPT_ID,IS_OPEN) VALUES (?,?)");
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            Update(conn, ins, {it.key(), flagOf(it.value())});
        return true;
    });
}

// ---- Organisation queries -------------------------------------------------------------------

bool DBOrg::loadOrgTree(QList<DeptInfo>& depts, QList<PersonInfo>& persons, DeptMemHash& deptMems) {
    // An unreadable store is no empty organisation: the synchronisation falls back on it.
    return reading([&](const QString& conn) {
        QHash<QString, bool> open;
        readOpenStates(conn, open);
        QueryRows(conn,
                  QStringLiteral("SELECT ") + QLatin1String(kDeptColumns) + QStringLiteral(" FROM ") +
                      m_tDept + QStringLiteral(" WHERE IS_DELETE=0"),
                  {}, [&](const QSqlQuery& q) {
                      DeptInfo d = readDept(q);
                      d.isOpen = open.value(d.id, false);
                      depts.append(d);
                  });

        // One read of the live relations replaces a lookup per person: ID is the key of USER_REL,
        // so a person has at most one row either way.
        QHash<QString, QString> managers;
        QueryRows(
            conn,
            QStringLiteral("SELECT ID,MANAGER_ID FROM ") + m_tUserRel + QStringLiteral(" WHERE IS_DELETE=0"),
            {}, [&](const QSqlQuery& q) { managers.insert(q.value(0).toString(), q.value(1).toString()); });
        // The contacts hub keeps what it copies of these rows for the whole session, so a text
        // many people have alike (a job, a signature, the mail address given twice) is kept once,
        // and a manager's id is the manager's own id string.
        QSet<QString> texts;
        const auto shareText = [&texts](QString& text) {
            if (text.isEmpty())
                return;
            const auto it = texts.constFind(text);
            if (it != texts.constEnd())
                text = *it;
            else
                texts.insert(text);
        };
        QMap<QString, PersonInfo> byId;
        QueryRows(conn,
                  QStringLiteral("SELECT ") + QLatin1String(kPersonColumns) + QStringLiteral(" FROM ") +
                      m_tPerson,
                  {}, [&](const QSqlQuery& q) {
                      PersonInfo p;
                      readPerson(q, p);
                      const auto m = managers.constFind(p.id);
                      if (m != managers.constEnd())
                          p.managerId = *m;
                      shareText(p.job);
                      shareText(p.signature);
                      if (p.fEmail == p.email)
                          p.fEmail = p.email;
                      byId.insert(p.id, p);
                  });
        texts.clear();
        for (PersonInfo& p : byId) {
            const auto manager = byId.constFind(p.managerId);
            if (manager != byId.constEnd())
                p.managerId = manager.key();
        }
        persons = byId.values();

        QueryRows(conn,
                  QStringLiteral("SELECT USER_ID,DEPT_ID,IS_MAIN FROM ") + m_tDeptMem +
                      QStringLiteral(" WHERE IS_DELETE=0"),
                  {}, [&](const QSqlQuery& q) {
                      DeptMemInfo m;
                      m.userId = q.value(0).toString();
                      m.deptId = q.value(1).toString();
                      m.isMain = q.value(2).toInt() == 1;
                      deptMems.insert(m.userId, m);
                  });
        // The whole tree went through this connection's page cache, which would keep up to
        // 2 MB of it for the session; the caller keeps what it needs.
        QSqlQuery(QSqlDatabase::database(conn, false)).exec(QStringLiteral("PRAGMA shrink_memory"));
        return true;
    });
}

void DBOrg::readOpenStates(const QString& conn, QHash<QString, bool>& states) {
    QueryRows(conn, QStringLiteral("SELECT DEPT_ID,IS_OPEN FROM ") + m_tDeptOpen, {},
              [&](const QSqlQuery& q) { states.insert(q.value(0).toString(), q.value(1).toInt() != 0); });
}

bool DBOrg::readPersonRow(const QString& conn, const QString& id, PersonInfo& person) {
    bool found = false;
    QueryRows(conn,
              QStringLiteral("SELECT ") + QLatin1String(kPersonColumns) + QStringLiteral(" FROM ") +
                  m_tPerson + QStringLiteral(" WHERE ID=?"),
              {id}, [&](const QSqlQuery& q) {
                  readPerson(q, person);
                  found = true;
              });
    return found;
}

QString DBOrg::readManagerOf(const QString& conn, const QString& id) {
    return GetOneObj(conn,
                     QStringLiteral("SELECT MANAGER_ID FROM ") + m_tUserRel +
                         QStringLiteral(" WHERE ID=? AND IS_DELETE=0"),
                     {id})
        .toString();
}

bool DBOrg::getPerson(const QString& id, PersonInfo& person) {
    bool found = false;
    reading([&](const QString& conn) {
        if (!transaction(conn))
            return false;
        found = readPersonRow(conn, id, person);
        if (found) {
            const QString cached = UserRecords::iconCachePath(person.userIcon);
            person.headImagePath =
                !cached.isEmpty() && QFile::exists(cached) ? cached : defaultHeadFor(person.sex);
        }
        QueryRows(conn,
                  QStringLiteral("SELECT MANAGER_ID FROM ") + m_tUserRel +
                      QStringLiteral(" WHERE ID=? AND IS_DELETE=0"),
                  {id}, [&](const QSqlQuery& q) { person.managerId = q.value(0).toString(); });
        person.managerLoaded = 1;
        return finish(conn, true);
    });
    return found;
}

bool DBOrg::getDeptsOfUser(const QString& userId, QList<DeptInfo>& depts) {
    reading([&](const QString& conn) {
        QVariantList deptIds;
        QueryRows(conn,
                  QStringLiteral("SELECT DEPT_ID FROM ") + m_tDeptMem +
                      QStringLiteral(" WHERE USER_ID=? AND IS_DELETE=0"),
                  {userId}, [&](const QSqlQuery& q) { deptIds << q.value(0).toString(); });
        return deptIds.isEmpty() ||
               QueryByIdList(conn,
                             QStringLiteral("SELECT ") + QLatin1String(kDeptColumns) +
                                 QStringLiteral(" FROM ") + m_tDept + QStringLiteral(" WHERE ID IN (") +
                                 QLatin1String(kIdListMarker) + QLatin1Char(')'),
                             deptIds, [&depts](const QSqlQuery& q) { depts.append(readDept(q)); });
    });
    return true;
}

bool DBOrg::getMainDeptOfUser(const QString& userId, QList<DeptInfo>& depts) {
    reading([&](const QString& conn) {
        const QString sql = QStringLiteral("SELECT DEPT_ID FROM ") + m_tDeptMem +
                            QStringLiteral(" WHERE USER_ID=? AND IS_DELETE=0");
        // The last main membership, else the first membership of any kind.
        QString deptId;
        bool found = false;
        QueryRows(conn, sql + QStringLiteral(" AND IS_MAIN=1"), {userId}, [&](const QSqlQuery& q) {
            deptId = q.value(0).toString();
            found = true;
        });
        if (!found)
            QueryRows(conn, sql, {userId}, [&](const QSqlQuery& q) {
                if (!found)
                    deptId = q.value(0).toString();
                found = true;
            });
        if (!found)
            return true;
        bool first = true;
        QueryRows(conn,
                  QStringLiteral("SELECT ") + QLatin1String(kDeptColumns) + QStringLiteral(" FROM ") +
                      m_tDept + QStringLiteral(" WHERE ID=?"),
                  {deptId}, [&](const QSqlQuery& q) {
                      if (first)
                          depts.append(readDept(q));
                      first = false;
                  });
        return true;
    });
    return true;
}

bool DBOrg::isUnderManager(const QString& userId, const QString& managerId) {
    if (userId.isEmpty() || managerId.isEmpty() || userId == managerId)
        return false;
    bool result = false;
    reading([&](const QString& conn) {
        if (!transaction(conn))
            return false;
        // Each id once: a cycle of managers that does not hold managerId ends the walk.
        QSet<QString> seen{userId};
        QString current = userId;
        for (;;) {
            const QString manager = readManagerOf(conn, current);
            if (manager == managerId) {
                result = true;
                break;
            }
            if (manager.isEmpty() || seen.contains(manager))
                break;
            seen.insert(manager);
            current = manager;
        }
        return finish(conn, true);
    });
    return result;
}

void DBOrg::getSubordinateIds(const QString& managerId, QList<QString>& ids) {
    if (managerId.isEmpty())
        return;
    reading([&](const QString& conn) {
        if (!transaction(conn))
            return false;
        QSet<QString> seen{managerId};
        QVariantList level{managerId};
        const QString sql = QStringLiteral("SELECT ID FROM ") + m_tUserRel +
                            QStringLiteral(" WHERE IS_DELETE=0 AND MANAGER_ID IN (") +
                            QLatin1String(kIdListMarker) + QLatin1Char(')');
        while (!level.isEmpty()) {
            QVariantList next;
            const bool ok = QueryByIdList(conn, sql, level, [&](const QSqlQuery& q) {
                const QString id = q.value(0).toString();
                if (seen.contains(id))
                    return;
                seen.insert(id);
                ids.append(id);
                next << id;
            });
            if (!ok)
                break;
            level = next;
        }
        return finish(conn, true);
    });
}

bool DBOrg::getDeptOpenStates(QHash<QString, bool>& states) {
    reading([&](const QString& conn) {
        readOpenStates(conn, states);
        return true;
    });
    return true;
}
