/*
 * Keeps conversation settings in one table, keyed by contact id and contact type, and the settings
 * version in a second table that update leaves with one row. Every query method takes the read
 * lock, opens a StoreConnection for the length of the call and frees its query before returning.
 * update takes the write lock and replaces the affected rows and the version between begin and
 * finish, so readers of this object wait until both are written. Rows become SettingContactInfo
 * values in settingFromQuery.
 */
#include "im/store/DbMsgSetting.h"

#include "im/store/SchemaSteps.h"
#include "storage/StoreConnection.h"

#include "app/FileLogger.h"
#include "storage/DBManager.h"

#include <QAtomicPointer>
#include <QMap>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Callers pass the values in this order: contact id, then the type as decimal text. Both are
// needed, because the same contact id may be stored once under each type.
const QString kOneConversation = QStringLiteral("CONTACT_ID=%1 AND CONTACT_TYPE=%2");
} // namespace

// The lock is not recursive, so a method that holds it must not call another method that takes it.
// The two table names must stay equal to those written out in createTableSqls and dropTableSqls.
DbMsgSetting::DbMsgSetting(const QString& prefix, const QString& dbPath, const QString& password, int version)
    : SqliteHelperV2(prefix, dbPath, password, version, nullptr), m_lock(QReadWriteLock::NonRecursive),
      m_versionTable(QStringLiteral("TBL_SESSION_SETTING_VERSION")),
      m_settingTable(QStringLiteral("TBL_SESSION_SETTING")) {}

DbMsgSetting::~DbMsgSetting() = default;

DbMsgSetting::DbMsgSetting(const QString& dbPath, const QString& password)
    : DbMsgSetting(QStringLiteral("_msg_setting_db_"), dbPath, password, kSchemaVersion) {}

// The version table has no key; it stays at one row only because update empties it before
// inserting.
QStringList DbMsgSetting::createTableSqls() const {
    return {
        QStringLiteral("CREATE TABLE TBL_SESSION_SETTING_VERSION(SESSION_SETTING_VERSION INTEGER)"),
        QStringLiteral("CREATE TABLE TBL_SESSION_SETTING(USER_ID VARCHAR,LAST_UP_TIME INTEGER,CREATE_TIME "
                       "INTEGER,VERSION INTEGER,CONTACT_TYPE INTEGER,CONTACT_ID VARCHAR,ISNODISTURD "
                       "INTEGER,COMMON VARCHAR,TOP_TIME INTEGER,PRIMARY KEY(CONTACT_ID,CONTACT_TYPE))")};
}

QStringList DbMsgSetting::dropTableSqls() const {
    return {QStringLiteral("DROP TABLE TBL_SESSION_SETTING"),
            QStringLiteral("DROP TABLE TBL_SESSION_SETTING_VERSION")};
}

void DbMsgSetting::createTables(QSqlDatabase& db) { SchemaSteps::runSkippingExisting(db, createTableSqls()); }

// Drops come before creates, and each statement is checked just before it runs, so a create finds
// its name free again. The version row goes too, and getSettingVersion answers -1 until the next
// update.
void DbMsgSetting::upgradeTables(QSqlDatabase& db, int, int) {
    SchemaSteps::runSkippingExisting(db, dropTableSqls() + createTableSqls());
}

SettingContactInfo DbMsgSetting::settingFromQuery(const QSqlQuery& q) {
    SettingContactInfo s;
    const QSqlRecord rec = q.record();
    // Looks columns up by name, so their order in the table does not matter.
    auto v = [&](const char* name) { return q.value(rec.indexOf(QLatin1String(name))); };
    s.contactId = v("CONTACT_ID").toString();
    s.common = v("COMMON").toString();
    s.contactType = v("CONTACT_TYPE").toInt();
    s.createTime = v("CREATE_TIME").toLongLong();
    s.lastUpTime = v("LAST_UP_TIME").toLongLong();
    s.isNoDisturb = v("ISNODISTURD").toInt() != 0;
    s.userId = v("USER_ID").toString();
    s.version = v("VERSION").toInt();
    return s;
}

// A failed query and an empty version table also give -1, which stays distinct from 0, a version
// that update can store.
int DbMsgSetting::getSettingVersion() {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return -1;
    QSqlQuery* q = QueryData(conn.name(), m_versionTable, {}, QString(), {});
    if (!q)
        return -1;
    const int version = q->next() ? q->value(0).toInt() : -1;
    // The query must be gone before conn closes the connection at the end of the scope; the lock,
    // declared first, is released last.
    delete q;
    return version;
}

bool DbMsgSetting::getSetting(const QString& contactId, int contactType, SettingContactInfo& setting) {
    if (contactId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = QueryData(conn.name(), m_settingTable, {}, kOneConversation,
                             {contactId, QString::number(contactType)});
    if (!q)
        return false;
    bool found = false;
    // The primary key allows one match at most. Without one, the caller's setting is left
    // untouched and the answer is false.
    while (q->next()) {
        setting = settingFromQuery(*q);
        found = true;
    }
    delete q;
    return found;
}

// Appends to the caller's list without emptying it; an empty table still answers true.
bool DbMsgSetting::getSettings(QList<SettingContactInfo>& settings) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = QueryData(conn.name(), m_settingTable, {}, QString(), {});
    if (!q)
        return false;
    while (q->next())
        settings.append(settingFromQuery(*q));
    delete q;
    return true;
}

bool DbMsgSetting::update(const QList<SettingContactInfo>& settings) {
    if (settings.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& n = conn.name();
    Update(n, QStringLiteral("DELETE FROM ") + m_versionTable);
    // Starting at 0 gives the lower bound: versions 5, 12 and 9 store 12, and a list holding only
    // negative versions stores 0.
    qint32 maxVersion = 0;
    QStringList ids;
    for (const SettingContactInfo& s : settings) {
        // A skipped entry does not count towards the stored version either.
        if (s.contactId.isEmpty())
            continue;
        // The old row must go first, or the insert would break the primary key. If the list names
        // a conversation twice, the later entry wins.
        DeleteData(n, m_settingTable, kOneConversation, {s.contactId, QString::number(s.contactType)});
        maxVersion = qMax(maxVersion, s.version);
        QMap<QString, QString> row;
        row.insert(QStringLiteral("USER_ID"), s.userId);
        row.insert(QStringLiteral("LAST_UP_TIME"), QString::number(s.lastUpTime));
        row.insert(QStringLiteral("CREATE_TIME"), QString::number(s.createTime));
        row.insert(QStringLiteral("VERSION"), QString::number(s.version));
        row.insert(QStringLiteral("CONTACT_TYPE"), QString::number(s.contactType));
        row.insert(QStringLiteral("CONTACT_ID"), s.contactId);
        row.insert(QStringLiteral("ISNODISTURD"), s.isNoDisturb ? QStringLiteral("1") : QStringLiteral("0"));
        row.insert(QStringLiteral("COMMON"), s.common);
        InsertData(n, m_settingTable, row);
        ids << s.contactId;
    }
    QMap<QString, QString> versionRow;
    versionRow.insert(QStringLiteral("SESSION_SETTING_VERSION"), QString::number(maxVersion));
    InsertData(n, m_versionTable, versionRow);
    if (!conn.finish())
        return false;
    qvLog(LogName::Info)
        ->print(3, "[DB] DbMsgSetting update %s", ids.join(QLatin1Char(',')).toUtf8().constData());
    return true;
}
