/*
 * Keeps chat messages in three SQLite tables chosen by kind, with side tables for unread counts,
 * the readers of a message and the highest version per table. Reads take m_lock shared and writes
 * take it alone, each with its own StoreConnection; helpers that receive a connection name run
 * under the caller's lock. RECORD_IS_SERIAL ties the parts together: it says that the record just
 * before this one is stored too. Sync and acknowledgement writes set it, and
 * getRecordsBeforeVersion stops paging where it is 0.
 */
#include "im/store/DBChatRecord.h"

#include "im/store/SchemaSteps.h"
#include "storage/QuotedIds.h"
#include "storage/SqlBatchStatement.h"
#include "storage/StoreConnection.h"

#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"

#include <QAtomicPointer>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The order is a contract. INSERT names no columns, so the 13 placeholders below, insertRecord and
// BatchWriter::write all bind by this position. Reading goes by column name and does not depend on
// it.
const char* const kRecordColumns[] = {
    "ID VARCHAR PRIMARY KEY",   "TEMP_ID VARCHAR",          "CHAT_OBJECT_ID VARCHAR",
    "RECORD_TYPE INTEGER",      "SENDER_ID VARCHAR",        "RECORD_BODY NVARCHAR",
    "RECORD_TIME INTEGER",      "RECORD_DEVTP INTEGER",     "RECORD_SEND_SUCC INTEGER",
    "RECORD_IS_SERIAL INTEGER", "RECORD_IS_READED INTEGER", "VERSION INTEGER",
    "SESSION_TYPE INTEGER"};

const QString kInsertRecord = QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");

// Empty texts go in as '' and never as NULL.
QVariant txt(const QString& s) { return QVariant(s.isNull() ? QString(QLatin1String("")) : s); }

QVariant flag(bool b) { return QVariant(b ? 1 : 0); }

QVariantList idList(const QStringList& ids) {
    QVariantList out;
    out.reserve(ids.size());
    for (const QString& id : ids)
        out << txt(id);
    return out;
}

void logInfo(const char* format, const QString& text) {
    qvLog(LogName::Info)->print(3, format, text.toUtf8().constData());
}

// Reads the conversation's rows with their unread counts.
QString joinedSelect(const QString& table) {
    // A left join keeps records that have no unread row; their UNREAD_NUM comes back as NULL,
    // which recordFromQuery skips.
    return QStringLiteral("SELECT R.*,U.UNREAD_NUM FROM ") + table +
           QStringLiteral(" R LEFT JOIN TBL_UNREAD_NUM U ON R.ID=U.MSG_ID");
}

// Version decides and time only breaks ties between equal versions.
const QString kNewestFirst = QStringLiteral(" ORDER BY R.VERSION DESC,R.RECORD_TIME DESC");
const QString kOldestFirst = QStringLiteral(" ORDER BY R.VERSION ASC,R.RECORD_TIME ASC");
// History pages from either end: the row id settles ties of version and time the same way in
// both directions (it is the order the version-and-time index already keeps), so a page read
// from the newest end holds exactly the rows of the same page read from the oldest end.
const QString kPageOldestFirst = QStringLiteral(" ORDER BY R.VERSION ASC,R.RECORD_TIME ASC,R.ROWID ASC");
const QString kPageNewestFirst = QStringLiteral(" ORDER BY R.VERSION DESC,R.RECORD_TIME DESC,R.ROWID DESC");

void logFailedStatement(const SqlBatchStatement& q) {
    qvLog(LogName::Sql)
        ->print(1, "[sqlite] DBChatRecord error:%s sql:%s", q.errorText().toUtf8().constData(),
                q.sql().toUtf8().constData());
}

// The statements of one batch, prepared once and run for every record.
class BatchWriter {
public:
    // The user id is fixed for the whole batch, and an empty one turns the unread rows off. Both
    // statements belong to one connection, so a writer must not outlive it.
    BatchWriter(const QString& conn, const QString& table, const QString& userId)
        : m_row(conn, QStringLiteral("INSERT INTO ") + table + kInsertRecord),
          m_unread(conn, QStringLiteral("INSERT INTO TBL_UNREAD_NUM VALUES(?,?,?,?,?)")), m_userId(userId) {}

    // Writes the record, and for a message the user sent also its unread count, since the count is
    // kept for own messages here. A failed insert is logged and the batch goes on. Both inserts
    // are plain, so callers delete rows with the same ids first.
    void write(const ActRecordInfo& r) {
        m_row.bindText(0, r.id);
        m_row.bindText(1, r.tempId);
        m_row.bindText(2, r.chatObjectId);
        m_row.bindInt(3, r.recordType);
        m_row.bindText(4, r.senderId);
        m_row.bindText(5, r.body);
        m_row.bindInt(6, r.recordTime);
        m_row.bindInt(7, r.devType);
        m_row.bindInt(8, r.isSendSucc ? 1 : 0);
        m_row.bindInt(9, r.isSerial ? 1 : 0);
        m_row.bindInt(10, r.isReaded ? 1 : 0);
        m_row.bindInt(11, r.version);
        m_row.bindInt(12, r.sessionType);
        if (!m_row.exec())
            logFailedStatement(m_row);
        if (!m_userId.isEmpty() && r.senderId == m_userId) {
            m_unread.bindText(0, r.id);
            m_unread.bindInt(1, r.version);
            m_unread.bindText(2, r.chatObjectId);
            m_unread.bindInt(3, r.sessionType);
            m_unread.bindInt(4, r.unreadNum);
            if (!m_unread.exec())
                logFailedStatement(m_unread);
        }
    }

private:
    SqlBatchStatement m_row;
    SqlBatchStatement m_unread;
    QString m_userId;
};

QStringList batchIds(const QList<ActRecordInfo>& records) {
    QStringList ids;
    ids.reserve(records.size());
    for (const ActRecordInfo& r : records)
        ids << r.id;
    return ids;
}

} // namespace

// The lock is not recursive: code that holds it may call the helpers taking a connection name, but
// not readVersion, queryRecords, writeOne or writing, which lock again and would wait for their
// own thread.
DBChatRecord::DBChatRecord(const QString& prefix, const QString& dbPath, const QString& password, int version)
    : SqliteHelperV2(prefix, dbPath, password, version, nullptr), m_lock(QReadWriteLock::NonRecursive),
      m_tblPri(QStringLiteral("TBL_RECORD_PRI")), m_tblGrp(QStringLiteral("TBL_RECORD_GRP")),
      m_tblOa(QStringLiteral("TBL_RECORD_OA")), m_tblUnreadNum(QStringLiteral("TBL_UNREAD_NUM")),
      m_tblUnreadUser(QStringLiteral("TBL_UNREAD_USER")), m_tblMaxVersion(QStringLiteral("TBL_MAX_VERSION")),
      m_path(dbPath) {}

DBChatRecord::~DBChatRecord() = default;

DBChatRecord::DBChatRecord(const QString& dbPath, const QString& password)
    : DBChatRecord(QStringLiteral("_chat_record_db_"), dbPath, password, kSchemaVersion) {}

// An empty name is the sign for an unknown kind, and callers test it before SQL reaches the store.
// Kind 2 gives TBL_RECORD_GRP, kind 4 gives an empty string. Table names cannot be bound as
// values, so they are joined into the SQL text and come from these fixed literals.
QString DBChatRecord::tableName(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("TBL_RECORD_PRI");
    case 2:
        return QStringLiteral("TBL_RECORD_GRP");
    case 3:
        return QStringLiteral("TBL_RECORD_OA");
    default:
        return QString();
    }
}

QStringList DBChatRecord::createTableSqls() const {
    QStringList defs;
    for (const char* d : kRecordColumns)
        defs << QString::fromLatin1(d);
    const QString columns = defs.join(QLatin1Char(','));
    QStringList out;
    const struct {
        const QString* table;
        const char* prefix;
    } kinds[] = {{&m_tblPri, "pri"}, {&m_tblGrp, "grp"}, {&m_tblOa, "oa"}};
    // Index names are unique within a whole SQLite database, not within a table, hence the prefix
    // for each kind. The index texts must keep starting with CREATE INDEX, because upgradeTables
    // picks them out by that start.
    for (const auto& k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        out << QStringLiteral("CREATE TABLE ") + *k.table + QLatin1Char('(') + columns + QLatin1Char(')');
        out << QStringLiteral("CREATE INDEX ") + p + QStringLiteral("_index_temp_id ON ") + *k.table +
                   QStringLiteral(" (TEMP_ID)");
        out << QStringLiteral("CREATE INDEX ") + p + QStringLiteral("_index_chat_obj_id ON ") + *k.table +
                   QStringLiteral(" (CHAT_OBJECT_ID)");
    }
    out << QStringLiteral("CREATE TABLE ") + m_tblUnreadNum +
               QStringLiteral("( MSG_ID VARCHAR PRIMARY KEY,MSG_VERSION INTEGER,CHAT_ID VARCHAR,CHAT_TYPE "
                              "INTEGER,UNREAD_NUM INTEGER)");
    out << QStringLiteral("CREATE TABLE ") + m_tblUnreadUser +
               QStringLiteral(
                   "( MSG_ID VARCHAR,CHAT_ID VARCHAR,CHAT_TYPE INTEGER,USER_ID VARCHAR,IS_READED INTEGER)");
    out << QStringLiteral("CREATE TABLE ") + m_tblMaxVersion +
               QStringLiteral("(TBL_NAME VARCHAR PRIMARY KEY,MAX_VERSION INTEGER)");
    return out;
}

// Dropping a table drops its indexes as well, so they need no statements of their own.
QStringList DBChatRecord::dropTableSqls() const {
    QStringList out;
    for (const QString* t :
         {&m_tblPri, &m_tblGrp, &m_tblOa, &m_tblUnreadNum, &m_tblUnreadUser, &m_tblMaxVersion})
        out << QStringLiteral("DROP TABLE ") + *t;
    return out;
}

namespace {
// Pages of a conversation are read newest first by version and time: this index serves them
// without sorting a large conversation in memory.
QStringList pageIndexSqls() {
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS pri_index_chat_ver_time ON TBL_RECORD_PRI "
                           "(CHAT_OBJECT_ID,VERSION,RECORD_TIME)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS grp_index_chat_ver_time ON TBL_RECORD_GRP "
                           "(CHAT_OBJECT_ID,VERSION,RECORD_TIME)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS oa_index_chat_ver_time ON TBL_RECORD_OA "
                           "(CHAT_OBJECT_ID,VERSION,RECORD_TIME)")};
}

// Results are ignored: a missing page index makes reading slower but not wrong.
void runPlain(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& sql : statements)
        q.exec(sql);
}
} // namespace

void DBChatRecord::createTables(QSqlDatabase& db) {
    SchemaSteps::runSkippingExisting(db, createTableSqls());
    runPlain(db, pageIndexSqls());
}

// The step from 13 to 14 keeps the stored messages and adds indexes. Any other pair, 12 to 14 for
// example, drops all six tables and creates them empty, so a new schema version that should keep
// local history needs a branch of its own.
void DBChatRecord::upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) {
    if (oldVersion == 13 && newVersion == 14) {
        QStringList indexes;
        for (const QString& sql : createTableSqls())
            if (sql.startsWith(QLatin1String("CREATE INDEX")))
                indexes << sql;
        SchemaSteps::runSkippingExisting(db, indexes);
    } else {
        SchemaSteps::runSkippingExisting(db, dropTableSqls());
        SchemaSteps::runSkippingExisting(db, createTableSqls());
    }
    // Runs after either branch, since the tables have to exist first. IF NOT EXISTS lets it repeat
    // on a store that already has these indexes.
    runPlain(db, pageIndexSqls());
}

// Looks columns up by name, so it serves any select that returns R.*, whatever else is joined to
// it.
MsgSendInfo DBChatRecord::recordFromQuery(const QSqlQuery& q) {
    MsgSendInfo r;
    const QSqlRecord rec = q.record();
    auto v = [&](const char* name) { return q.value(rec.indexOf(QLatin1String(name))); };
    r.id = v("ID").toString();
    r.tempId = v("TEMP_ID").toString();
    r.chatObjectId = v("CHAT_OBJECT_ID").toString();
    r.senderId = v("SENDER_ID").toString();
    r.body = v("RECORD_BODY").toString();
    r.recordType = v("RECORD_TYPE").toInt();
    r.devType = v("RECORD_DEVTP").toInt();
    r.sessionType = v("SESSION_TYPE").toInt();
    r.recordTime = v("RECORD_TIME").toLongLong();
    r.version = v("VERSION").toLongLong();
    r.isSendSucc = v("RECORD_SEND_SUCC").toInt() != 0;
    r.isSerial = v("RECORD_IS_SERIAL").toInt() != 0;
    r.isReaded = v("RECORD_IS_READED").toInt() != 0;
    // Both a select without this column and a record without an unread row leave unreadNum at its
    // default instead of forcing it to 0.
    const int unread = rec.indexOf(QLatin1String("UNREAD_NUM"));
    if (unread >= 0 && !q.value(unread).isNull())
        r.unreadNum = q.value(unread).toInt();
    return r;
}

// ---- single records --------------------------------------------------------------------------

bool DBChatRecord::writeOne(int kind, const QString& sql, const QVariantList& values) {
    if (tableName(kind).isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return Update(conn.name(), sql, values);
}

// Stores the record row alone. Neither an unread row nor MAX_VERSION is written, and isSerial is
// taken as given. A second insert with the same ID fails on the primary key.
bool DBChatRecord::insertRecord(int kind, const MsgSendInfo& r) {
    const QString table = tableName(kind);
    return writeOne(kind, QStringLiteral("INSERT INTO ") + table + kInsertRecord,
                    {txt(r.id), txt(r.tempId), txt(r.chatObjectId), r.recordType, txt(r.senderId),
                     txt(r.body), r.recordTime, r.devType, flag(r.isSendSucc), flag(r.isSerial),
                     flag(r.isReaded), r.version, r.sessionType});
}

// Finds the row by ID and leaves TEMP_ID, CHAT_OBJECT_ID and RECORD_DEVTP as they were. A change
// of the ID itself goes through updateRecordForRsp, which searches by TEMP_ID.
bool DBChatRecord::updateRecord(int kind, const MsgSendInfo& r) {
    const QString table = tableName(kind);
    return writeOne(
        kind,
        QStringLiteral("UPDATE ") + table +
            QStringLiteral(" SET RECORD_TYPE=?,SENDER_ID=?,RECORD_BODY=?,RECORD_TIME=?,RECORD_SEND_SUCC=?,"
                           "RECORD_IS_SERIAL=?,RECORD_IS_READED=?,VERSION=?,SESSION_TYPE=? WHERE ID=?"),
        {r.recordType, txt(r.senderId), txt(r.body), r.recordTime, flag(r.isSendSucc), flag(r.isSerial),
         flag(r.isReaded), r.version, r.sessionType, txt(r.id)});
}

// The id may be the final or the temporary one. Refusing an empty id matters: records without a
// temporary id hold an empty text in TEMP_ID, and an empty argument would match them all.
bool DBChatRecord::deleteRecord(int kind, const QString& id) {
    const QString table = tableName(kind);
    if (table.isEmpty() || id.isEmpty())
        return false;
    return writing([&](const QString& c) {
        Update(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID=? OR TEMP_ID=?"),
               {id, id});
        Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE MSG_ID=?"), {id});
        Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_USER WHERE MSG_ID=?"), {id});
        return true;
    });
}

// Removes a conversation's messages and their unread data in one transaction. The table's
// MAX_VERSION stays, so emptying a conversation does not set the sync position back.
bool DBChatRecord::deleteChatRecords(int kind, const QString& chatObjectId) {
    const QString table = tableName(kind);
    if (table.isEmpty() || chatObjectId.isEmpty())
        return false;
    return writing([&](const QString& c) {
        Update(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CHAT_OBJECT_ID=?"),
               {chatObjectId});
        Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE CHAT_ID=?"), {chatObjectId});
        Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_USER WHERE CHAT_ID=?"), {chatObjectId});
        return true;
    });
}

// COUNT gives one row even for an unknown conversation, so that case returns true with 0. On false
// the caller's count is unchanged.
bool DBChatRecord::getRecordCount(int kind, const QString& chatObjectId, int& count) {
    const QString table = tableName(kind);
    if (table.isEmpty() || chatObjectId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q =
        Query(conn.name(),
              QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE CHAT_OBJECT_ID=?"),
              QVariantList{chatObjectId}, true);
    if (!q)
        return false;
    if (q->next())
        count = q->value(0).toInt();
    delete q;
    return true;
}

// True says that the query ran, not that it found a version. With no row, or with the NULL that
// MAX gives over no rows, version keeps the caller's value, so callers preset it to whatever
// should mean none.
bool DBChatRecord::readVersion(int kind, const QString& sql, const QVariantList& values, qint64& version) {
    if (tableName(kind).isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(conn.name(), sql, values, true);
    if (!q)
        return false;
    if (q->next() && !q->value(0).isNull())
        version = q->value(0).toLongLong();
    delete q;
    return true;
}

// True needs a query that ran and three empty tables; a store that cannot be read answers false,
// like one with records. EXISTS stops at the first row, so the cost does not grow with the
// history.
bool DBChatRecord::holdsNoRecords() {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QStringList tests;
    for (int kind = 1; kind <= 3; ++kind)
        tests << QStringLiteral("EXISTS(SELECT 1 FROM ") + tableName(kind) + QLatin1Char(')');
    QSqlQuery* q = Query(conn.name(), QStringLiteral("SELECT ") + tests.join(QStringLiteral(" OR ")), true);
    if (!q)
        return false;
    const bool none = q->next() && q->value(0).toInt() == 0;
    delete q;
    return none;
}

bool DBChatRecord::getMaxVersion(int kind, qint64& version) {
    return readVersion(kind, QStringLiteral("SELECT MAX_VERSION FROM TBL_MAX_VERSION WHERE TBL_NAME=?"),
                       {tableName(kind)}, version);
}

// Sets the value as given, even below the stored one; the sync methods take the maximum themselves
// before they write.
bool DBChatRecord::setMaxVersion(int kind, qint64 version) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    return writing([&](const QString& c) {
        replaceMaxVersion(c, table, version);
        return true;
    });
}

bool DBChatRecord::getNewestVersion(int kind, const QString& chatObjectId, qint64& version) {
    return readVersion(kind,
                       QStringLiteral("SELECT MAX(VERSION) FROM ") + tableName(kind) +
                           QStringLiteral(" WHERE CHAT_OBJECT_ID=?"),
                       {chatObjectId}, version);
}

// The bound is exclusive: with versions 10, 20 and 30 and a bound of 30, the result is 20.
bool DBChatRecord::getNewestVersionBelow(int kind, const QString& chatObjectId, qint64 bound,
                                         qint64& version) {
    return readVersion(kind,
                       QStringLiteral("SELECT MAX(VERSION) FROM ") + tableName(kind) +
                           QStringLiteral(" WHERE CHAT_OBJECT_ID=? AND VERSION<?"),
                       {chatObjectId, bound}, version);
}

// Finds the nearest sent record strictly below the bound whose predecessor is stored. With 10
// serial, 20 not serial and a bound of 30, it skips 20 and gives 10.
bool DBChatRecord::getLastSerialVersion(int kind, const QString& chatObjectId, qint64 bound,
                                        qint64& version) {
    return readVersion(
        kind,
        QStringLiteral("SELECT VERSION FROM ") + tableName(kind) +
            QStringLiteral(" WHERE CHAT_OBJECT_ID=? AND RECORD_SEND_SUCC=1 AND RECORD_IS_SERIAL=1 AND "
                           "VERSION<? ORDER BY VERSION DESC LIMIT 1"),
        {chatObjectId, bound}, version);
}

// The counterpart for gaps, but with an inclusive bound: if the record at the bound is itself not
// serial, its own version is the answer. With 10 serial and 20 not, a bound of 20 gives 20.
bool DBChatRecord::getLastGapVersion(int kind, const QString& chatObjectId, qint64 bound, qint64& version) {
    return readVersion(
        kind,
        QStringLiteral("SELECT VERSION FROM ") + tableName(kind) +
            QStringLiteral(" WHERE CHAT_OBJECT_ID=? AND RECORD_SEND_SUCC=1 AND RECORD_IS_SERIAL=0 AND "
                           "VERSION<=? ORDER BY VERSION DESC LIMIT 1"),
        {chatObjectId, bound}, version);
}

bool DBChatRecord::hasSentRecordWithVersion(int kind, qint64 version) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return predecessorStored(conn.name(), table, version);
}

// The condition has to carry its own LIMIT 1, as only the first row is used. False covers both a
// failed query and no match, and record is then unchanged. The lock is taken inside queryRecords,
// so callers must not hold it.
bool DBChatRecord::readOneRecord(int kind, const QString& where, const QVariantList& values,
                                 MsgSendInfo& record) {
    QList<MsgSendInfo> rows;
    if (!queryRecords(joinedSelect(tableName(kind)) + where, values, rows) || rows.isEmpty())
        return false;
    record = rows.first();
    return true;
}

bool DBChatRecord::getRecordById(int kind, const QString& id, MsgSendInfo& record) {
    if (tableName(kind).isEmpty() || id.isEmpty())
        return false;
    return readOneRecord(kind, QStringLiteral(" WHERE R.ID=? OR R.TEMP_ID=? LIMIT 1"), {id, id}, record);
}

// Searches both columns, since a caller may know a message by either id, and puts the matches of
// both into one set. Separate queries let each use the index of its own column. If the second one
// fails, out may already hold matches of the first.
bool DBChatRecord::getStoredIds(int kind, const QStringList& ids, QSet<QString>& out) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    QStringList wanted;
    // Empty ids are left out because they would match the empty TEMP_ID of unrelated records.
    for (const QString& id : ids)
        if (!id.isEmpty())
            wanted << id;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    const QVariantList values = idList(wanted);
    const auto take = [&out](const QSqlQuery& q) { out.insert(q.value(0).toString()); };
    return QueryByIdList(conn.name(),
                         QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ID IN (%IDS)"),
                         values, take) &&
           QueryByIdList(conn.name(),
                         QStringLiteral("SELECT TEMP_ID FROM ") + table +
                             QStringLiteral(" WHERE TEMP_ID IN (%IDS)"),
                         values, take);
}

bool DBChatRecord::getLastRecord(int kind, const QString& chatObjectId, MsgSendInfo& record) {
    if (tableName(kind).isEmpty() || chatObjectId.isEmpty())
        return false;
    return readOneRecord(
        kind, QStringLiteral(" WHERE R.CHAT_OBJECT_ID=?") + kNewestFirst + QStringLiteral(" LIMIT 1"),
        {chatObjectId}, record);
}

// The bound is exclusive: version 50 marks 49 and leaves 50 alone. Records of type 2 are passed
// over here, while setReadedByIds marks them when they are named. The test for 0 keeps rows that
// are already read from being rewritten.
bool DBChatRecord::setReadedBeforeVersion(int kind, const QString& chatObjectId, qint64 version) {
    if (version <= 0 || chatObjectId.isEmpty())
        return false;
    return writeOne(kind,
                    QStringLiteral("UPDATE ") + tableName(kind) +
                        QStringLiteral(" SET RECORD_IS_READED=1 WHERE CHAT_OBJECT_ID=? AND VERSION<? AND "
                                       "RECORD_TYPE<>2 AND RECORD_IS_READED=0"),
                    {chatObjectId, version});
}

bool DBChatRecord::setReadedByIds(int kind, const QStringList& ids) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    QStringList wanted;
    for (const QString& id : ids)
        if (!id.isEmpty())
            wanted << id;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    // An empty list counts as done, but only after the store has proved to open.
    if (wanted.isEmpty())
        return true;
    // One transaction for both updates, so a failure in the second also takes back the marks of
    // the first.
    if (!transaction(conn.name()))
        return false;
    const QVariantList values = idList(wanted);
    const QString set = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET RECORD_IS_READED=1 WHERE ");
    const bool ok = UpdateByIdList(conn.name(), set + QStringLiteral("ID IN (%IDS)"), values) &&
                    UpdateByIdList(conn.name(), set + QStringLiteral("TEMP_ID IN (%IDS)"), values);
    if (!ok || !commit(conn.name())) {
        rollback(conn.name());
        return false;
    }
    return true;
}

// Runs work under the write lock in one transaction: false from work rolls back, true leaves the
// result to finish. The work must use the connection name it is given. Calling a locking method of
// this class from inside it would block for good.
bool DBChatRecord::writing(const std::function<bool(const QString& conn)>& work) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    if (!work(conn.name())) {
        rollback(conn.name());
        return false;
    }
    return conn.finish();
}

// ---- shared steps of the writes --------------------------------------------------------------

qint64 DBChatRecord::readMaxVersion(const QString& conn, const QString& table) {
    // Runs on the caller's connection, so it also sees what the open transaction has written. No
    // row reads as 0, the value that any positive version exceeds.
    const QVariant v =
        GetOneObj(conn, QStringLiteral("SELECT MAX_VERSION FROM TBL_MAX_VERSION WHERE TBL_NAME=?"), {table});
    return v.isNull() ? 0 : v.toLongLong();
}

// Deleting and inserting covers both a first value and a later one. Between the two statements the
// row is missing, so the caller has to be in a transaction.
void DBChatRecord::replaceMaxVersion(const QString& conn, const QString& table, qint64 version) {
    Update(conn, QStringLiteral("DELETE FROM TBL_MAX_VERSION WHERE TBL_NAME=?"), {table});
    Update(conn, QStringLiteral("INSERT INTO TBL_MAX_VERSION VALUES(?,?)"), {table, version});
}

// Only records marked as sent count, so a message that failed or is still waiting cannot close a
// gap.
bool DBChatRecord::predecessorStored(const QString& conn, const QString& table, qint64 prevVersion) {
    return IsExist(conn,
                   QStringLiteral("SELECT 1 FROM ") + table +
                       QStringLiteral(" WHERE VERSION=? AND RECORD_SEND_SUCC=1 LIMIT 1"),
                   {prevVersion});
}

// ---- acknowledgement and conversation list ---------------------------------------------------

bool DBChatRecord::updateRecordForRsp(const MsgSendInfo& r, qint64 prevVersion, int kind) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok() || !transaction(conn.name()))
        return false;
    const QString& c = conn.name();
    const qint64 maxVersion = readMaxVersion(c, table);
    // Looked up before the update, so the row being acknowledged cannot yet be found under its new
    // version.
    const bool serial = predecessorStored(c, table, prevVersion);
    Update(
        c,
        QStringLiteral("UPDATE ") + table +
            QStringLiteral(" SET ID=?,CHAT_OBJECT_ID=?,RECORD_TYPE=?,SENDER_ID=?,RECORD_BODY=?,RECORD_TIME=?,"
                           "RECORD_DEVTP=?,RECORD_SEND_SUCC=?,RECORD_IS_READED=?,VERSION=?,SESSION_TYPE=?,"
                           "RECORD_IS_SERIAL=? WHERE TEMP_ID=?"),
        {txt(r.id), txt(r.chatObjectId), r.recordType, txt(r.senderId), txt(r.body), r.recordTime, r.devType,
         flag(r.isSendSucc), flag(r.isReaded), r.version, r.sessionType, flag(serial), txt(r.tempId)});
    // MSG_ID is the primary key, so an earlier count for this message has to go before the insert.
    Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE MSG_ID=?"), {txt(r.id)});
    Update(c, QStringLiteral("INSERT INTO TBL_UNREAD_NUM VALUES(?,?,?,?,?)"),
           {txt(r.id), r.version, txt(r.chatObjectId), r.sessionType, r.unreadNum});
    // A late reply must not lower the mark: with 35 stored, version 31 leaves 35 in place.
    if (r.version > maxVersion)
        replaceMaxVersion(c, table, r.version);
    if (!commit(c)) {
        rollback(c);
        return false;
    }
    logInfo("[DB] DBChatRecord updateRecordForRsp recordId: %s", r.id);
    return true;
}

// Stores the newest record of each listed conversation and works out for each whether it joins on
// to what is already held. A record whose predecessor is missing is written as not serial, which
// later marks the place where older messages have to be fetched.
bool DBChatRecord::updateLastRecordForSync(const QList<ActLastRecordInfo>& records, int kind) {
    const QString table = tableName(kind);
    if (table.isEmpty() || records.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok() || !transaction(conn.name()))
        return false;
    const QString& c = conn.name();
    QStringList ids;
    for (const ActLastRecordInfo& r : records)
        ids << r.id;
    const QVariantList idValues = idList(ids);
    // The old copies go before the loop, for two reasons: the inserts need their keys free, and a
    // stale copy must not count as a predecessor.
    UpdateByIdList(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID IN (%IDS)"),
                   idValues);
    UpdateByIdList(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE MSG_ID IN (%IDS)"), idValues);
    qint64 maxVersion = readMaxVersion(c, table);
    BatchWriter writer(c, table, getUserId());
    for (const ActLastRecordInfo& last : records) {
        if (last.version > maxVersion)
            maxVersion = last.version;
        // A negative prevVersion, or one equal to the record's own version, means that there is
        // nothing before it to wait for. The check runs just before each write, so order counts:
        // given 10 and then 20 with prevVersion 10, the second is serial; the other way round, 10
        // would not be stored yet when 20 is checked.
        ActRecordInfo r = last;
        // Earlier records of the same list count as stored.
        r.isSerial = last.prevVersion == last.version || last.prevVersion < 0 ||
                     predecessorStored(c, table, last.prevVersion);
        writer.write(r);
    }
    replaceMaxVersion(c, table, maxVersion);
    if (!commit(c)) {
        rollback(c);
        return false;
    }
    logInfo("[DB] DBChatRecord updateLastRecordForSync recordId: %s", quotedIds(ids));
    return true;
}

// ---- batches -----------------------------------------------------------------------------------

bool DBChatRecord::updateRecordForSync(const QList<ActRecordInfo>& records, int kind,
                                       QList<ActRecordInfo>& newRecords) {
    const QString table = tableName(kind);
    if (table.isEmpty() || records.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok() || !transaction(conn.name()))
        return false;
    const QString& c = conn.name();
    const QStringList ids = batchIds(records);

    // Which keys are stored already, and the old unread rows gone, by one prepared statement of
    // each kind run for every record: statements of hundreds of placeholders cost more to
    // compile, chunk after chunk, than the lookups themselves. All of it before the first write.
    QSet<QString> foundIds;
    QSet<QString> foundOldIds;
    {
        // Both tests in one select return one row whatever is stored, so column 0 answers for ID
        // and column 1 for TEMP_ID.
        SqlBatchStatement stored(c, QStringLiteral("SELECT EXISTS(SELECT 1 FROM ") + table +
                                        QStringLiteral(" WHERE ID=?),EXISTS(SELECT 1 FROM ") + table +
                                        QStringLiteral(" WHERE TEMP_ID=?)"));
        SqlBatchStatement unread(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE MSG_ID=?"));
        const bool prepared = stored.isValid() && unread.isValid();
        if (!prepared)
            logFailedStatement(stored.isValid() ? unread : stored);
        for (int i = 0; prepared && i < records.size(); ++i) {
            const ActRecordInfo& r = records.at(i);
            stored.bindText(0, r.id);
            stored.bindText(1, r.tempId);
            if (!stored.exec()) {
                logFailedStatement(stored);
            } else if (stored.hasRow()) {
                if (stored.intValue(0))
                    foundIds.insert(r.id);
                if (!r.tempId.isEmpty() && stored.intValue(1))
                    foundOldIds.insert(r.tempId);
            }
            unread.bindText(0, r.id);
            if (!unread.exec())
                logFailedStatement(unread);
        }
    }

    // Nothing to delete by a key no stored row has (the usual case of newly received messages).
    if (!foundIds.isEmpty())
        UpdateByIdList(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID IN (%IDS)"),
                       idList(ids));
    // A message sent from here may be stored under its temporary id while the sync brings it with
    // the final one. Removing the row by TEMP_ID keeps it from appearing twice. Empty temporary
    // ids are left out, as they would delete every record that has none.
    if (!foundOldIds.isEmpty()) {
        QStringList oldIds;
        for (const ActRecordInfo& r : records)
            if (!r.tempId.isEmpty())
                oldIds << r.tempId;
        UpdateByIdList(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE TEMP_ID IN (%IDS)"),
                       idList(oldIds));
    }

    qint64 maxVersion = readMaxVersion(c, table);
    // The caller's list is replaced, not appended to, and emptied again if the commit fails. Its
    // content counts only when the method returns true.
    newRecords.clear();
    BatchWriter writer(c, table, getUserId());
    for (const ActRecordInfo& r : records) {
        // With id m1 and temporary id t1, finding either one stored is enough to keep the record
        // out of newRecords; it is still written again below.
        if (!foundIds.contains(r.id) && (r.tempId.isEmpty() || !foundOldIds.contains(r.tempId)))
            newRecords.append(r);
        if (r.version > maxVersion)
            maxVersion = r.version;
        writer.write(r);
    }
    replaceMaxVersion(c, table, maxVersion);
    if (!commit(c)) {
        rollback(c);
        newRecords.clear();
        return false;
    }
    logInfo("[DB] DBChatRecord updateRecordForSync recordId: %s", quotedIds(ids));
    return true;
}

// The list is taken by value because storeGapPage changes the flag of its lowest record.
bool DBChatRecord::updateEarlyRecord(QList<ActRecordInfo> records, qint64 nextVersion, qint64 closingVersion,
                                     int kind) {
    return storeGapPage(records, nextVersion, closingVersion, kind, BatchMode::Early);
}

// The closing version 0 is a filler, since this mode does not mark a record above the page.
bool DBChatRecord::updateUnreadRecordForSync(QList<ActRecordInfo> records, qint64 nextVersion, int kind) {
    return storeGapPage(records, nextVersion, 0, kind, BatchMode::Unread);
}

// Stores a page of older messages into a gap. For versions 20, 21 and 22 with nextVersion 15,
// record 20 is serial only if 15 is stored, while 21 and 22 keep the flags they came with. In
// Early mode with closingVersion 23, record 23 then becomes serial, because its predecessor has
// just been filled in. MAX_VERSION is not touched.
bool DBChatRecord::storeGapPage(QList<ActRecordInfo>& records, qint64 nextVersion, qint64 closingVersion,
                                int kind, BatchMode mode) {
    const QString table = tableName(kind);
    if (table.isEmpty() || records.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok() || !transaction(conn.name()))
        return false;
    const QString& c = conn.name();
    const QStringList ids = batchIds(records);
    const QVariantList idValues = idList(ids);
    UpdateByIdList(c, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID IN (%IDS)"),
                   idValues);
    UpdateByIdList(c, QStringLiteral("DELETE FROM TBL_UNREAD_NUM WHERE MSG_ID IN (%IDS)"), idValues);

    // Finds the lowest version by comparison, so the page may come in either order.
    int lowest = 0;
    for (int i = 1; i < records.size(); ++i)
        if (records.at(i).version < records.at(lowest).version)
            lowest = i;
    // A negative nextVersion says that nothing older exists, so the start of the conversation
    // counts as joined.
    records[lowest].isSerial = nextVersion < 0 || predecessorStored(c, table, nextVersion);

    BatchWriter writer(c, table, getUserId());
    for (const ActRecordInfo& r : records)
        writer.write(r);
    // Has to follow the inserts within the same transaction, so the gap is never marked closed
    // without its records.
    if (mode == BatchMode::Early)
        Update(c,
               QStringLiteral("UPDATE ") + table + QStringLiteral(" SET RECORD_IS_SERIAL=1 WHERE VERSION=?"),
               {closingVersion});
    if (!commit(c)) {
        rollback(c);
        return false;
    }
    logInfo(mode == BatchMode::Early ? "[DB] DBChatRecord updateEarlyRecord recordId: %s"
                                     : "[DB] DBChatRecord updateUnreadRecordForSync recordId: %s",
            quotedIds(ids));
    return true;
}

// ---- conversation queries ------------------------------------------------------------------

bool DBChatRecord::queryRecords(const QString& sql, const QVariantList& values, QList<MsgSendInfo>& rows) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(conn.name(), sql, values, true);
    if (!q)
        return false;
    while (q->next())
        rows.append(recordFromQuery(*q));
    delete q;
    return true;
}

bool DBChatRecord::getRecordsOfChat(int kind, const QString& chatObjectId, QList<MsgSendInfo>& out) {
    const QString table = tableName(kind);
    if (table.isEmpty() || chatObjectId.isEmpty())
        return false;
    return queryRecords(joinedSelect(table) + QStringLiteral(" WHERE R.CHAT_OBJECT_ID=?") + kNewestFirst,
                        {chatObjectId}, out);
}

// Returns up to count records older than the anchor, newest first, and stops at the first gap.
// With 50, 40, 30 and 20 stored, anchor 50 and count 2, it reads 50, 40 and 30, skips the anchor
// and gives 40 and 30. If 40 is not serial, it gives 40 alone.
bool DBChatRecord::getRecordsBeforeVersion(int kind, const QString& chatObjectId, const QString& anchorId,
                                           qint64 version, int count, QList<MsgSendInfo>& out) {
    const QString table = tableName(kind);
    if (table.isEmpty() || count <= 0 || chatObjectId.isEmpty())
        return false;
    QList<MsgSendInfo> rows;
    bool ran = false;
    if (anchorId.isEmpty()) {
        ran = queryRecords(joinedSelect(table) + QStringLiteral(" WHERE R.CHAT_OBJECT_ID=?") + kNewestFirst +
                               QStringLiteral(" LIMIT ?"),
                           {chatObjectId, count}, rows);
    } else {
        // The bound is inclusive and the limit one higher because the anchor is read too: its flag
        // tells whether the rows after it follow on without a gap.
        ran =
            queryRecords(joinedSelect(table) + QStringLiteral(" WHERE R.CHAT_OBJECT_ID=? AND R.VERSION<=?") +
                             kNewestFirst + QStringLiteral(" LIMIT ?"),
                         {chatObjectId, version, count + 1}, rows);
    }
    if (!ran)
        return false;
    int i = 0;
    if (!anchorId.isEmpty()) {
        while (i < rows.size() && rows.at(i).id != anchorId && rows.at(i).tempId != anchorId)
            ++i;
        // An anchor that was not found, or has a gap right below it, gives true with nothing
        // appended. Callers must not take an empty page for the start of the conversation.
        if (i == rows.size() || !rows.at(i).isSerial)
            return true;
        ++i;
    }
    // The record with the gap is still delivered, as the missing part lies behind it and not
    // before it.
    for (; i < rows.size(); ++i) {
        out.append(rows.at(i));
        if (!rows.at(i).isSerial)
            break;
    }
    return true;
}

bool DBChatRecord::getRecordsAscending(int kind, const QString& chatObjectId, int offset, int limit,
                                       QList<MsgSendInfo>& out) {
    const QString table = tableName(kind);
    if (limit <= 0 || table.isEmpty() || chatObjectId.isEmpty() || offset < 0)
        return false;
    return queryRecords(joinedSelect(table) + QStringLiteral(" WHERE R.CHAT_OBJECT_ID=?") + kPageOldestFirst +
                            QStringLiteral(" LIMIT ? OFFSET ?"),
                        {chatObjectId, limit, offset}, out);
}

// Mirrors getRecordsAscending from the other end. With five records, skip 0 and limit 2 give the
// fifth and the fourth, the same two that offset 3 and limit 2 give in ascending order. Gaps are
// ignored here: serial flags do not stop the page.
bool DBChatRecord::getRecordsNewestFirst(int kind, const QString& chatObjectId, int skip, int limit,
                                         QList<MsgSendInfo>& out) {
    const QString table = tableName(kind);
    if (limit <= 0 || table.isEmpty() || chatObjectId.isEmpty() || skip < 0)
        return false;
    return queryRecords(joinedSelect(table) + QStringLiteral(" WHERE R.CHAT_OBJECT_ID=?") + kPageNewestFirst +
                            QStringLiteral(" LIMIT ? OFFSET ?"),
                        {chatObjectId, limit, skip}, out);
}

bool DBChatRecord::getLastRecordPerChat(int kind, QMap<QString, MsgSendInfo>& out) {
    const QString table = tableName(kind);
    if (table.isEmpty())
        return false;
    // One aggregate only: the other columns of a group come from the row holding its maximum.
    QList<MsgSendInfo> rows;
    // SQLite fills the plain columns of a group from the row that holds the single MAX. HAVING
    // treats 0 as false, so a conversation whose highest version is 0 is left out.
    if (!queryRecords(
            QStringLiteral("SELECT R.*,U.UNREAD_NUM,MAX(R.VERSION) AS MAX_OF_CHAT FROM ") + table +
                QStringLiteral(" R LEFT JOIN TBL_UNREAD_NUM U ON R.ID=U.MSG_ID GROUP BY R.CHAT_OBJECT_ID "
                               "HAVING MAX_OF_CHAT"),
            {}, rows))
        return false;
    for (const MsgSendInfo& r : rows)
        out.insert(r.chatObjectId, r);
    // False also stands for a table with no matching conversation, not just for a failed query.
    return !rows.isEmpty();
}

// ---- unread bookkeeping ----------------------------------------------------------------------

bool DBChatRecord::getUnreadNums(const QStringList& ids, QMap<QString, int>& out) {
    if (ids.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    // Collected aside first, so a lookup that fails part way leaves out unchanged. Ids without an
    // unread row are missing from the result rather than given as 0.
    QMap<QString, int> found;
    if (!QueryByIdList(conn.name(),
                       QStringLiteral("SELECT MSG_ID,UNREAD_NUM FROM TBL_UNREAD_NUM WHERE MSG_ID IN (%IDS)"),
                       idList(ids),
                       [&](const QSqlQuery& q) { found.insert(q.value(0).toString(), q.value(1).toInt()); }))
        return false;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        out.insert(it.key(), it.value());
    return true;
}

// In a range, from is the upper end and to the lower, both inclusive: from 50, to 40 and num 3
// sets the rows of versions 40 to 50. Where ranges overlap, the later one in the list wins. Rows
// are updated and never created.
bool DBChatRecord::updateUnreadNums(const QString& chatObjectId, const QList<IMUnreadNumInfo>& ranges) {
    if (chatObjectId.isEmpty())
        return false;
    return writing([&](const QString& c) {
        for (const IMUnreadNumInfo& r : ranges)
            Update(c,
                   QStringLiteral("UPDATE TBL_UNREAD_NUM SET UNREAD_NUM=? WHERE CHAT_ID=? AND MSG_VERSION<=? "
                                  "AND MSG_VERSION>=?"),
                   {r.num, chatObjectId, r.from, r.to});
        return true;
    });
}

bool DBChatRecord::getUnreadUsers(const QString& msgId, QStringList& unreadUsers, QStringList& readUsers) {
    if (msgId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q =
        Query(conn.name(), QStringLiteral("SELECT USER_ID,IS_READED FROM TBL_UNREAD_USER WHERE MSG_ID=?"),
              QVariantList{msgId}, true);
    if (!q)
        return false;
    // Any flag other than 0 counts as read. Names are added to the lists without clearing them
    // first.
    while (q->next())
        (q->value(1).toInt() != 0 ? readUsers : unreadUsers) << q->value(0).toString();
    delete q;
    return true;
}

bool DBChatRecord::setUnreadUsers(const QString& msgId, const QString& chatObjectId, int chatType,
                                  const QStringList& unreadUsers, const QStringList& readUsers) {
    if (msgId.isEmpty() || chatObjectId.isEmpty())
        return false;
    return writing([&](const QString& c) {
        // The table has no primary key, so this delete is what prevents a user from being listed
        // twice after a second call. Two empty lists simply clear the message's readers.
        Update(c, QStringLiteral("DELETE FROM TBL_UNREAD_USER WHERE MSG_ID=?"), {msgId});
        const QString insert = QStringLiteral("INSERT INTO TBL_UNREAD_USER VALUES(?,?,?,?,?)");
        for (const QString& u : unreadUsers)
            Update(c, insert, {msgId, chatObjectId, chatType, txt(u), 0});
        for (const QString& u : readUsers)
            Update(c, insert, {msgId, chatObjectId, chatType, txt(u), 1});
        return true;
    });
}
