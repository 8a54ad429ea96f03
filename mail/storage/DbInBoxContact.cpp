/*
 * Keeps the external contacts in one SQLite table and the highest contact version in a second
 * table of one row. Writes pass through syncContacts(), which changes both tables in one
 * transaction under the write lock, so the version does not get ahead of the list it describes.
 * Reads take the read lock, open a StoreConnection for the length of the call and filter on
 * STATUS=0. The lock is not recursive: a method holding it must not call another that takes it,
 * which is why saveContact() and signedInNickName() only delegate and take no lock themselves.
 */
#include "mail/storage/DbInBoxContact.h"

#include "mail/storage/MailStoreSupport.h"

#include "app/FileLogger.h"
#include "app/Pinyin.h"
#include "storage/DBManager.h"
#include "storage/QuotedIds.h"
#include "storage/SqlBatchStatement.h"
#include "storage/StoreConnection.h"
#include "storage/UserStoreSource.h"

#include <QSqlQuery>

namespace {

// The order is a contract with contactOfRow(), which reads by position: a column put in the middle
// shifts every index after it.
const QString kContactColumns = QStringLiteral("UUID,ADDRESS,TEL,NICK_NAME,NICK_NAME_PINYIN");

// A row of kContactColumns; the numbers stay "not read".
InBoxContactInfo contactOfRow(const QSqlQuery& q) {
    InBoxContactInfo c;
    c.uuid = q.value(0).toString();
    c.address = q.value(1).toString();
    c.tel = q.value(2).toString();
    c.nickName = q.value(3).toString();
    c.nickNamePinyin = q.value(4).toString();
    return c;
}

} // namespace

// The table-name members are not constructed yet when the base receives its arguments, so the SQL
// comes from static functions that spell the names out. The seeded -1 row is needed later too:
// syncContacts() only updates the version table, and an UPDATE on an empty table would store
// nothing.
DbInBoxContact::DbInBoxContact(const QString& dbPath, const QString& password)
    : MailRebuiltStore(QStringLiteral("_inbox_contact_db_"), dbPath, password, kSchemaVersion,
                       createTableSqls(), dropTableSqls(),
                       {QStringLiteral("INSERT INTO TBL_INBOX_CONTACTVERSION VALUES(-1)")}),
      m_lock(QReadWriteLock::NonRecursive) {}

DbInBoxContact::~DbInBoxContact() = default;

// The primary key on UUID is what lets INSERT OR REPLACE find the row to replace. syncContacts()
// inserts without naming columns, so its bind positions 0 to 6 must follow this column order.
QStringList DbInBoxContact::createTableSqls() {
    return {QStringLiteral(
                "CREATE TABLE IF NOT EXISTS TBL_INBOX_CONTACTLIST(UUID VARCHAR PRIMARY KEY,ADDRESS NVARCHAR,"
                "TEL VARCHAR,NICK_NAME NVARCHAR,NICK_NAME_PINYIN VARCHAR,STATUS INTEGER,VERSION INTEGER)"),
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS TBL_INBOX_CONTACTVERSION(INBOX_CONTACT_MAXVERSION INTEGER)")};
}

QStringList DbInBoxContact::dropTableSqls() {
    return {QStringLiteral("DROP TABLE IF EXISTS TBL_INBOX_CONTACTLIST"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_INBOX_CONTACTVERSION")};
}

int DbInBoxContact::getMaxVersion() {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return -1;
    // No WHERE is needed, as the table holds the one seeded row. A value that cannot be read
    // converts to 0, which keeps it apart from the -1 above.
    return GetOneObj(conn.name(),
                     QStringLiteral("SELECT INBOX_CONTACT_MAXVERSION FROM ") + TBL_INBOX_CONTACTVERSION)
        .toInt();
}

bool DbInBoxContact::syncContacts(const QList<InBoxContactInfo>& contacts) {
    // An empty list would leave the highest version at -1 and so reset the stored one; it is
    // turned away before the lock is taken.
    if (contacts.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& c = conn.name();
    QStringList ids;
    // Starts at the seed value and takes the maximum of this list alone: versions 4, 9 and 7 give
    // 9, and 9 is stored even over an earlier 12.
    int highest = -1;
    for (const InBoxContactInfo& contact : contacts) {
        ids << contact.uuid;
        highest = qMax(highest, contact.version);
    }
    // The inner block ends the life of the prepared statement before finish() closes the
    // transaction.
    bool ok = true;
    {
        // A contact written again replaces its row; the later of two rows of one uuid in a list wins.
        SqlBatchStatement insert(c, QStringLiteral("INSERT OR REPLACE INTO ") + TBL_INBOX_CONTACTLIST +
                                        QStringLiteral(" VALUES(?,?,?,?,?,?,?)"));
        // The first failed row ends the loop, and ok then stays false through the version update
        // to finish().
        for (int i = 0; ok && i < contacts.size(); ++i) {
            const InBoxContactInfo& contact = contacts.at(i);
            insert.bindText(0, contact.uuid);
            insert.bindText(1, contact.address);
            insert.bindText(2, contact.tel);
            insert.bindText(3, contact.nickName);
            // The pinyin is always computed from the name here; whatever the caller put in
            // nickNamePinyin is ignored. The sorted reads depend on this column.
            insert.bindText(4, toPinyin(contact.nickName));
            insert.bindInt(5, contact.status);
            insert.bindInt(6, contact.version);
            ok = runBatchStatement(insert, "DbInBoxContact");
        }
    }
    // Skipped once a row has failed. There is no WHERE because the table's single row is meant.
    ok = ok && Update(c,
                      QStringLiteral("UPDATE ") + TBL_INBOX_CONTACTVERSION +
                          QStringLiteral(" SET INBOX_CONTACT_MAXVERSION=?"),
                      {highest});
    if (!conn.finish(ok))
        return false;
    // Reached only after finish() succeeded, so the log names just the ids that were really
    // stored.
    qvLog(LogName::Info)
        ->print(3, "[DB] DBContactInBox GetData InBoxUsersId: %s", quotedIds(ids).toUtf8().constData());
    return true;
}

bool DbInBoxContact::saveContact(const QString& uuid, const QString& address, const QString& tel,
                                 const QString& nickName, int version, int status) {
    InBoxContactInfo c;
    c.uuid = uuid;
    c.address = address;
    c.tel = tel;
    c.nickName = nickName;
    c.version = version;
    c.status = status;
    // As a list of one, this also sets the stored maximum to the version given: saving a contact
    // of version 12 over a stored 40 leaves 12. The pinyin is left unset because syncContacts()
    // derives it.
    return syncContacts({c});
}

bool DbInBoxContact::getContactById(InBoxContactInfo& contact, const QString& uuid) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    bool found = false;
    InBoxContactInfo row;
    // UUID is the primary key, so at most one row comes back. storedText() matters for a null id:
    // in SQL a comparison with NULL is never true.
    conn.firstRow(
        QStringLiteral("SELECT ") + kContactColumns + QStringLiteral(" FROM ") + TBL_INBOX_CONTACTLIST +
            QStringLiteral(" WHERE STATUS=0 AND UUID=? ORDER BY NICK_NAME_PINYIN"),
        {storedText(uuid)}, [&row](const QSqlQuery& q) { row = contactOfRow(q); }, found);
    if (!found)
        return false;
    // The query does not read these two columns, so the caller's own values are carried over.
    // Working on a separate row keeps the caller's contact as it was when nothing is found.
    row.version = contact.version;
    row.status = contact.status;
    contact = row;
    return true;
}

QString DbInBoxContact::signedInNickName(UserStoreSource& stores, const QString& address) {
    if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        return QString();
    DbInBoxContact* store = stores.inboxContactDb();
    // Both a null store and an address without a match end in an empty name, the latter through
    // the default record.
    return store ? store->getContactByAddress(address).nickName : QString();
}

InBoxContactInfo DbInBoxContact::getContactByAddress(const QString& address) {
    InBoxContactInfo found;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return found;
    // SQLite takes the other columns from the row holding the highest version; a group whose
    // highest version is 0 does not count.
    QueryRows(conn.name(),
              QStringLiteral("SELECT UUID,ADDRESS,NICK_NAME,NICK_NAME_PINYIN,MAX(VERSION) FROM ") +
                  TBL_INBOX_CONTACTLIST +
                  QStringLiteral(" WHERE STATUS=0 AND ADDRESS=? GROUP BY ADDRESS HAVING MAX(VERSION)"),
              {storedText(address)}, [&found](const QSqlQuery& q) {
                  // This query has no TEL, so the name sits at index 2 instead of 3 and
                  // contactOfRow() cannot be used. One address makes at most one group, hence this
                  // runs at most once.
                  found.uuid = q.value(0).toString();
                  found.address = q.value(1).toString();
                  found.nickName = q.value(2).toString();
                  found.nickNamePinyin = q.value(3).toString();
              });
    return found;
}

// The list is not cleared first, so a caller that reuses one gets the new rows after the old.
bool DbInBoxContact::getAllContacts(QList<InBoxContactInfo>& contacts) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return QueryRows(conn.name(),
                     QStringLiteral("SELECT ") + kContactColumns + QStringLiteral(" FROM ") +
                         TBL_INBOX_CONTACTLIST + QStringLiteral(" WHERE STATUS=0 ORDER BY NICK_NAME_PINYIN"),
                     {}, [&contacts](const QSqlQuery& q) { contacts << contactOfRow(q); });
}
