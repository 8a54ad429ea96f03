/*
 * Keeps one SQLite row per conversation and merges local changes and two kinds of sync into its
 * time, version and unread count. A database method takes m_lock, opens a StoreConnection for its
 * own duration and runs its SQL by that connection's name. Reads share the lock, while a read that
 * leads to a write stays under one write lock, so no other call on this object can change the
 * count in between. The merging and sync writes bracket their statements with begin and finish,
 * and finish decides their result.
 */
#include "im/store/DBChatContact.h"

#include "im/store/SchemaSteps.h"
#include "storage/StoreConnection.h"

#include "app/FileLogger.h"
#include "storage/DBManager.h"

#include <QAtomicPointer>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QSqlQuery>

namespace {

const QString kMaxVersionRow = QStringLiteral("MAXVERSION");
const QString kSelectRow = QStringLiteral("SELECT * FROM TBL_CHAT_CONTACT WHERE ID=? AND GROUP_TYPE=?");
const QString kDeleteRow = QStringLiteral("DELETE FROM TBL_CHAT_CONTACT WHERE ID=? AND GROUP_TYPE=?");
const QString kInsertRow = QStringLiteral("INSERT INTO TBL_CHAT_CONTACT VALUES(?,?,?,?,?)");

// A null QString would be bound as NULL, and ID=? matches no row against NULL. Turning it into an
// empty text lets such an id be stored and found again.
QVariant txt(const QString& s) { return QVariant(s.isNull() ? QString(QLatin1String("")) : s); }

// The order has to follow the columns of CREATE TABLE, because kInsertRow names none.
QVariantList rowValues(const QString& id, qint64 time, int msgNum, qint64 version, int groupType) {
    return {txt(id), time, msgNum, version, groupType};
}

// Builds text such as 'a','b' for the log line; it does not go into a statement, where ids are
// bound instead.
void appendQuoted(QString& text, const QString& id) {
    if (!text.isEmpty())
        text += QLatin1Char(',');
    text += QLatin1Char('\'') + id + QLatin1Char('\'');
}

void logInfo(const char* format, const QString& text) {
    // The format needs exactly one %s. The temporary UTF-8 bytes live until the whole call
    // expression ends, which is long enough for print.
    qvLog(LogName::Info)->print(3, format, text.toUtf8().constData());
}

} // namespace

// The lock is not recursive, so a method holding it must not call another public method that takes
// it: the thread would wait for itself.
DBChatContact::DBChatContact(const QString& prefix, const QString& dbPath, const QString& password,
                             int version)
    : SqliteHelperV2(prefix, dbPath, password, version, nullptr), m_lock(QReadWriteLock::NonRecursive),
      m_contactTable(QStringLiteral("TBL_CHAT_CONTACT")), m_versionTable(QStringLiteral("TBL_MAX_VERSION")) {}

DBChatContact::DBChatContact(const QString& dbPath, const QString& password)
    : DBChatContact(QStringLiteral("_chat_contact_db_"), dbPath, password, kSchemaVersion) {}

QStringList DBChatContact::createTableSqls() const {
    return {
        QStringLiteral("CREATE TABLE TBL_CHAT_CONTACT(ID VARCHAR,TIME INTEGER,MSG_NUM INTEGER,VERSION "
                       "INTEGER,GROUP_TYPE INTEGER,PRIMARY KEY(ID,GROUP_TYPE))"),
        QStringLiteral("CREATE TABLE TBL_MAX_VERSION(TBL_NAME VARCHAR PRIMARY KEY, MAX_VERSION INTEGER)")};
}

QStringList DBChatContact::dropTableSqls() const {
    return {QStringLiteral("DROP TABLE TBL_CHAT_CONTACT"), QStringLiteral("DROP TABLE TBL_MAX_VERSION")};
}

void DBChatContact::createTables(QSqlDatabase& db) {
    SchemaSteps::runSkippingExisting(db, createTableSqls());
}

// The version numbers are ignored. After the rebuild getMaxVersion gives 0 again until a list sync
// stores a new value.
void DBChatContact::upgradeTables(QSqlDatabase& db, int, int) {
    SchemaSteps::runSkippingExisting(db, dropTableSqls() + createTableSqls());
}

// Reads by position, which works because SELECT * returns the columns in CREATE TABLE order.
// Moving a column there means changing this method and rowValues too.
ActContactInfo DBChatContact::contactFromQuery(const QSqlQuery& q) {
    ActContactInfo c;
    c.id = q.value(0).toString();
    c.time = q.value(1).toLongLong();
    c.msgNum = q.value(2).toInt();
    c.version = q.value(3).toLongLong();
    c.groupType = q.value(4).toInt();
    return c;
}

// False means either a failed read or no such row, and msgNum keeps the caller's value in both
// cases.
bool DBChatContact::getMsgNum(const QString& id, int groupType, int& msgNum) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(conn.name(), kSelectRow, QVariantList{txt(id), groupType}, true);
    if (!q)
        return false;
    const bool found = q->next();
    if (found)
        msgNum = q->value(2).toInt();
    // Query hands over a heap object, so each path after the null test has to delete it.
    delete q;
    return found;
}

bool DBChatContact::getTotalMsgNum(int& total) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(conn.name(), QStringLiteral("SELECT MSG_NUM FROM TBL_CHAT_CONTACT"), true);
    if (!q)
        return false;
    // Reset only once the query has run, so a failed call leaves the caller's total alone. An
    // empty table gives 0 and true.
    total = 0;
    while (q->next())
        total += q->value(0).toInt();
    delete q;
    return true;
}

bool DBChatContact::setMsgNum(const QString& id, int groupType, int msgNum) {
    if (msgNum < 0 || id.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    // The empty id was refused above, so the id can be bound without txt. The count is
    // overwritten, not added to.
    return Update(conn.name(),
                  QStringLiteral("UPDATE TBL_CHAT_CONTACT SET MSG_NUM=? WHERE ID=? AND GROUP_TYPE=?"),
                  {msgNum, id, groupType});
}

bool DBChatContact::getMaxVersion(qint64& version) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q =
        Query(conn.name(), QStringLiteral("SELECT MAX_VERSION FROM TBL_MAX_VERSION WHERE TBL_NAME=?"),
              QVariantList{kMaxVersionRow}, true);
    if (!q)
        return false;
    // The row is looked up by the fixed key in kMaxVersionRow, not by a table's name.
    version = q->next() ? q->value(0).toLongLong() : 0;
    delete q;
    return true;
}

// Reads and writes under the same write lock, so two calls cannot both start from the same stored
// count. With 3 stored and a count of 5, qMax(0, 3 - 5) writes 0.
void DBChatContact::decreaseMsgNum(const QString& id, int groupType, int count) {
    if (count <= 0 || id.isEmpty())
        return;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return;
    QSqlQuery* q = Query(conn.name(), kSelectRow, QVariantList{id, groupType}, true);
    if (!q)
        return;
    const bool found = q->next();
    const int stored = found ? q->value(2).toInt() : 0;
    // The select is finished before the update starts on the same connection.
    delete q;
    if (found)
        Update(conn.name(),
               QStringLiteral("UPDATE TBL_CHAT_CONTACT SET MSG_NUM=? WHERE ID=? AND GROUP_TYPE=?"),
               {qMax(0, stored - count), id, groupType});
}

bool DBChatContact::isContactExist(const QString& id, int groupType) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return IsExist(conn.name(), kSelectRow, {txt(id), groupType});
}

// With time 100, count 3 and version 8 stored, an incoming time 90, count 2 and version 9 gives
// time 100, count 5 and version 9. The incoming count is therefore an increment, and passing a
// total would count messages twice.
bool DBChatContact::UpdateContact(ActContactInfo& c) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& n = conn.name();
    QSqlQuery* q = Query(n, kSelectRow, QVariantList{txt(c.id), c.groupType}, true);
    bool found = false;
    ActContactInfo stored;
    if (q) {
        found = q->next();
        if (found)
            stored = contactFromQuery(*q);
        delete q;
    }
    if (!found) {
        Update(n, kInsertRow, rowValues(c.id, c.time, c.msgNum, c.version, c.groupType));
    } else {
        // The caller's record takes the merged values before finish, so it stands for the stored
        // row only when the method returns true.
        c.version = qMax(stored.version, c.version);
        c.time = qMax(stored.time, c.time);
        c.msgNum += stored.msgNum;
        Update(n,
               QStringLiteral(
                   "UPDATE TBL_CHAT_CONTACT SET TIME=?,MSG_NUM=?,VERSION=? WHERE ID=? AND GROUP_TYPE=?"),
               {c.time, c.msgNum, c.version, txt(c.id), c.groupType});
    }
    if (!conn.finish())
        return false;
    logInfo("[DB] DBChatContact UpdateContact contactId: %s", c.id);
    return true;
}

// Empties the conversation rows alone; the MAX_VERSION of the last list sync stays.
bool DBChatContact::clearContacts() {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return Update(conn.name(), QStringLiteral("DELETE FROM TBL_CHAT_CONTACT"));
}

bool DBChatContact::deleteContact(const QString& id, int groupType) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return Update(conn.name(), kDeleteRow, {txt(id), groupType});
}

bool DBChatContact::getContact(const QString& id, int groupType, ActContactInfo& contact) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(conn.name(), kSelectRow, QVariantList{txt(id), groupType}, true);
    if (!q)
        return false;
    const bool found = q->next();
    if (found)
        contact = contactFromQuery(*q);
    delete q;
    return found;
}

// Counts in this list are totals: they replace the stored ones and nothing is added. Rows of
// conversations not in the list stay as they are.
bool DBChatContact::UpdateContactListForSync(const QList<ActContactInfo>& contacts) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& n = conn.name();
    QString ids;
    for (const ActContactInfo& c : contacts) {
        appendQuoted(ids, c.id);
        // The old rows go first because the plain INSERT below would collide with their primary
        // key of id and kind.
        Update(n, kDeleteRow, {txt(c.id), c.groupType});
    }
    // The start value -1 marks a list without versions, so an empty list leaves the stored
    // MAX_VERSION alone. Versions 5, 9 and 7 store 9, even if a higher number was there before.
    qint64 maxVersion = -1;
    for (const ActContactInfo& c : contacts) {
        maxVersion = qMax(maxVersion, c.version);
        Update(n, kInsertRow, rowValues(c.id, c.time, c.msgNum, c.version, c.groupType));
    }
    if (maxVersion != -1) {
        Update(n, QStringLiteral("DELETE FROM TBL_MAX_VERSION"));
        Update(n, QStringLiteral("INSERT INTO TBL_MAX_VERSION VALUES(?,?)"), {kMaxVersionRow, maxVersion});
    }
    if (!conn.finish())
        return false;
    logInfo("[DB] DBChatContact UpdateContactForSync contactId: %s", ids);
    return true;
}

bool DBChatContact::getUnreadContacts(QList<ChatContactKey>& keys) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QSqlQuery* q = Query(
        conn.name(), QStringLiteral("SELECT ID,GROUP_TYPE FROM TBL_CHAT_CONTACT WHERE MSG_NUM != 0"), true);
    if (!q)
        return false;
    while (q->next()) {
        ChatContactKey k;
        k.id = q->value(0).toString();
        k.groupType = q->value(1).toInt();
        keys.append(k);
    }
    delete q;
    return true;
}

void DBChatContact::getContacts(QList<ActContactInfo>& contacts) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return;
    QSqlQuery* q =
        Query(conn.name(), QStringLiteral("SELECT * FROM TBL_CHAT_CONTACT ORDER BY TIME DESC"), true);
    if (!q)
        return;
    while (q->next())
        contacts.append(contactFromQuery(*q));
    delete q;
}

// Here the count is an increment, unlike in UpdateContactListForSync. A stored row with count 3
// and version 40 that meets a batch entry with count 2 and version 45 ends with count 5 and
// version 40. MAX_VERSION is not touched, since it belongs to the list sync.
bool DBChatContact::UpdateContactForSync(const QList<ActContactInfo>& contacts) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& n = conn.name();
    QString ids;
    // Keyed by id and kind: a one-to-one chat and a group may share an id.
    QHash<QPair<QString, int>, ActContactInfo> stored;
    for (const ActContactInfo& c : contacts) {
        appendQuoted(ids, c.id);
        // The old row has to be read before the delete below, or its count and version would be
        // lost.
        QSqlQuery* q = Query(n, kSelectRow, QVariantList{txt(c.id), c.groupType}, true);
        if (q) {
            if (q->next())
                stored.insert(qMakePair(c.id, c.groupType), contactFromQuery(*q));
            delete q;
        }
        Update(n, kDeleteRow, {txt(c.id), c.groupType});
    }
    for (const ActContactInfo& c : contacts) {
        // A conversation that had no row gets a default record here, so the batch's own count
        // stands.
        const ActContactInfo before = stored.value(qMakePair(c.id, c.groupType));
        Update(n, kInsertRow, rowValues(c.id, c.time, c.msgNum + before.msgNum, before.version, c.groupType));
    }
    if (!conn.finish())
        return false;
    logInfo("[DB] DBChatContact UpdateContactForSync contactId: %s", ids);
    return true;
}
