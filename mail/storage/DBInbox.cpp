/*
 * Stores synced mails in SQLite: a base row per mail, its files and contacts in two tables tied to
 * it by INBOXID, and one row with the highest version seen. syncInBox() replaces whole mails and
 * raises that version in one transaction, and getMaxVersion() reads it back. A box is no column
 * but a condition on TYPE and IS_DELETE, so moving a mail means changing its delete state. Public
 * methods take m_lock before they open a connection; the lock is not recursive, so none may call
 * another while holding it.
 */
#include "mail/storage/DBInbox.h"

#include "mail/storage/MailStoreSupport.h"

#include "app/FileLogger.h"
#include "app/Pinyin.h"
#include "mail/storage/InboxSyncResult.h"
#include "storage/DBManager.h"
#include "storage/QuotedIds.h"
#include "storage/SqlBatchStatement.h"
#include "storage/StoreConnection.h"

#include <QSqlQuery>

#include <memory>

namespace {

// mailOfRow() reads these columns by position, so a change of order must be made in both. CONTENT
// needs a comma on each side, because getMailPage() finds it as ",CONTENT,".
const QString kMailColumns =
    QStringLiteral("ID,TITLE,CONTENT,RECEIVEDATE,VERSION,ISTOEVERYONE,TYPE,IS_DELETE,IS_READ");

// A row of kMailColumns; the read flag and the delete state only when asked.
InboxMailInfo mailOfRow(const QSqlQuery& q, bool withRead, bool withDeleteState) {
    // Fields that are not asked for keep the defaults of InboxMailInfo, whatever the row holds.
    InboxMailInfo m;
    m.id = q.value(0).toString();
    m.title = q.value(1).toString();
    m.content = q.value(2).toString();
    // Milliseconds since 1970: a stored 86400000 is one day after the epoch. Text that is no
    // number reads as 0, the epoch itself.
    m.receiveDate = QDateTime::fromMSecsSinceEpoch(q.value(3).toString().toLongLong());
    m.version = q.value(4).toInt();
    m.isToEveryone = q.value(5).toInt();
    // TYPE is 0 for a sent mail and 1 for a received one, the reverse of the flag. A NULL also
    // reads as 0, so as sent.
    m.isSent = q.value(6).toInt() == 0;
    if (withDeleteState)
        m.deleteState = q.value(7).toInt();
    if (withRead)
        m.isRead = q.value(8).toInt() != 0;
    return m;
}

bool runInbox(SqlBatchStatement& s) { return runBatchStatement(s, "DBInbox"); }

} // namespace

// The row with -1 must be there before the first sync, since syncInBox() raises the version with
// an UPDATE, which changes nothing in an empty table.
DBInbox::DBInbox(const QString& dbPath, const QString& password)
    : MailRebuiltStore(QStringLiteral("_inbox_db_"), dbPath, password, kSchemaVersion, createTableSqls(),
                       dropTableSqls(), {QStringLiteral("INSERT INTO TBL_SYNC_VERSION VALUES(-1)")}),
      m_lock(QReadWriteLock::NonRecursive) {}

DBInbox::~DBInbox() = default;

// The column order of the three mail tables is a contract with syncInBox(), whose INSERTs name no
// columns. IF NOT EXISTS leaves an existing table as it is, so a changed column list does not
// reach it through these statements alone.
QStringList DBInbox::createTableSqls() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS TBL_SYNC_VERSION(INBOX_MAX_VERSION INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TBL_INBOX_BASE(ID VARCHAR PRIMARY KEY,TITLE NVARCHAR,"
                       "CONTENT NVARCHAR,TITLE_PINYIN VARCHAR,RECEIVEDATE INTEGER,VERSION INTEGER,"
                       "ISTOEVERYONE INTEGER,TYPE INTEGER,IS_DELETE INTEGER,IS_READ INTEGER)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS TBL_INBOX_CANTACTS(UUID VARCHAR,CONTACT NVARCHAR,TYPE VARCHAR,"
            "INBOXID VARCHAR)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TBL_INBOX_FILES(ID VARCHAR,URL NVARCHAR,NAME NVARCHAR,"
                       "SIZE INTEGER,INBOXID VARCHAR)"),
        // A box's pages, newest or oldest first, read from the index without sorting the box.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS inbox_box_date ON TBL_INBOX_BASE(TYPE,IS_DELETE,RECEIVEDATE)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS inbox_state_date ON TBL_INBOX_BASE(IS_DELETE,RECEIVEDATE)"),
        // The unread count of every page, from this small index alone: read from the rows, the
        // read flag sits behind each body's overflow pages.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS inbox_unread ON TBL_INBOX_BASE(TYPE,IS_DELETE,IS_READ) WHERE "
            "IS_READ=0"),
        // Each mail's addresses and files, read per mail of a page and replaced per synced mail.
        QStringLiteral("CREATE INDEX IF NOT EXISTS inbox_contacts_mail ON TBL_INBOX_CANTACTS(INBOXID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS inbox_files_mail ON TBL_INBOX_FILES(INBOXID)"),
    };
}

// SQLite drops a table's indexes with the table, so they need no statements here.
QStringList DBInbox::dropTableSqls() {
    return {QStringLiteral("DROP TABLE IF EXISTS TBL_SYNC_VERSION"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_INBOX_BASE"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_INBOX_CANTACTS"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_INBOX_FILES")};
}

// Received and sent mails are told apart only while IS_DELETE is 0; the dustbin (1) and the
// deleted box (2) hold both kinds. An unknown box gives an empty string, which callers must test
// before they build SQL with it.
QString DBInbox::boxCondition(int box) {
    switch (box) {
    case MailBoxReceive:
        return QStringLiteral("TYPE=1 AND IS_DELETE=0");
    case MailBoxSend:
        return QStringLiteral("TYPE=0 AND IS_DELETE=0");
    case MailBoxRubbish:
        return QStringLiteral("IS_DELETE=1");
    case MailBoxDelete:
        return QStringLiteral("IS_DELETE=2");
    default:
        return QString();
    }
}

int DBInbox::getMaxVersion() {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return -1;
    const QVariant v =
        GetOneObj(conn.name(), QStringLiteral("SELECT MAX(INBOX_MAX_VERSION) FROM ") + TBL_SYNC_VERSION);
    // MAX over an empty table gives one row with NULL, not no row, so both are tested. -1 means
    // that no version is known, the same value the table starts with.
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

// Appends to ids without clearing them. An unknown box returns false before the lock is taken.
bool DBInbox::getMailIds(QStringList& ids, int box) {
    const QString where = boxCondition(box);
    if (where.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    return QueryRows(conn.name(),
                     QStringLiteral("SELECT ID FROM ") + TBL_INBOX_BASE + QStringLiteral(" WHERE ") + where,
                     {}, [&ids](const QSqlQuery& q) { ids << q.value(0).toString(); });
}

// Leaves `mail` untouched unless the row is found. The row is read into a local first, and the
// caller's mail is replaced only at the end.
bool DBInbox::getMailById(const QString& id, InboxMailInfo& mail) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    bool found = false;
    InboxMailInfo m;
    conn.firstRow(
        QStringLiteral("SELECT ") + kMailColumns + QStringLiteral(" FROM ") + TBL_INBOX_BASE +
            QStringLiteral(" WHERE ID=?"),
        {storedText(id)}, [&m](const QSqlQuery& q) { m = mailOfRow(q, true, true); }, found);
    if (!found)
        return false;
    // The caller's lists are appended to, like every list this store fills.
    m.files = mail.files;
    // The lists are carried over before the reads append to them, since `mail` is overwritten
    // below: a caller's list with one file and two stored files ends up with three.
    m.contacts = mail.contacts;
    readMailFiles(conn.name(), m.id, m.files);
    readMailContacts(conn.name(), m.id, m.contacts);
    mail = m;
    return true;
}

// Takes no lock and uses the caller's connection, so the caller must hold m_lock. ROWID order
// gives the files back in the order syncInBox() inserted them.
bool DBInbox::readMailFiles(const QString& connName, const QString& id, QList<InboxFileInfo>& files) {
    return QueryRows(connName,
                     QStringLiteral("SELECT ID,URL,NAME,SIZE FROM ") + TBL_INBOX_FILES +
                         QStringLiteral(" WHERE INBOXID=? ORDER BY ROWID"),
                     {storedText(id)}, [&files](const QSqlQuery& q) {
                         InboxFileInfo f;
                         f.id = q.value(0).toString();
                         f.url = q.value(1).toString();
                         f.name = q.value(2).toString();
                         f.size = q.value(3).toLongLong();
                         files << f;
                     });
}

// Works like readMailFiles(), with the same need for the caller's lock and connection; one row is
// one address with its type.
bool DBInbox::readMailContacts(const QString& connName, const QString& id,
                               QList<InboxContactInfo>& contacts) {
    return QueryRows(connName,
                     QStringLiteral("SELECT UUID,CONTACT,TYPE FROM ") + TBL_INBOX_CANTACTS +
                         QStringLiteral(" WHERE INBOXID=? ORDER BY ROWID"),
                     {storedText(id)}, [&contacts](const QSqlQuery& q) {
                         InboxContactInfo c;
                         c.uuid = q.value(0).toString();
                         c.contact = q.value(1).toString();
                         c.type = q.value(2).toString();
                         contacts << c;
                     });
}

// Fills the page in three steps under one read lock: the rows, then each mail's files and
// contacts, then the unread count. The page is changed only after the rows were read, so a failure
// before that leaves it as it was.
bool DBInbox::getMailPage(InboxMailPage& page, int box, int order, int limit, int offset, bool withBodies) {
    const QString where = boxCondition(box);
    if (where.isEmpty())
        return false;
    static_assert(MailOldestFirst == 0 && MailNewestFirst == 1, "the orders of pageClause");
    // NULL takes the place of CONTENT so that the later columns keep their positions for
    // mailOfRow(); the body then reads as an empty string. The replacement works on a copy, as
    // replace() changes the string it is called on.
    const QString columns =
        withBodies ? kMailColumns
                   : QString(kMailColumns).replace(QLatin1String(",CONTENT,"), QLatin1String(",NULL,"));
    const QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + TBL_INBOX_BASE +
                        QStringLiteral(" WHERE ") + where + pageClause("RECEIVEDATE", order, limit, offset);

    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QList<InboxMailInfo> mails;
    // Only the received box reads the flag; in the other boxes isRead keeps its default.
    const bool withRead = box == MailBoxReceive;
    if (!QueryRows(conn.name(), sql, {}, [&](const QSqlQuery& q) { mails << mailOfRow(q, withRead, false); }))
        return false;
    for (InboxMailInfo& m : mails) {
        readMailFiles(conn.name(), m.id, m.files);
        readMailContacts(conn.name(), m.id, m.contacts);
    }
    // Counts the received box whichever box was asked for. The literal IS_READ=0 must stay in the
    // condition: SQLite uses the partial index inbox_unread only when the query implies it.
    const QVariant unread =
        GetOneObj(conn.name(), QStringLiteral("SELECT COUNT(*) FROM ") + TBL_INBOX_BASE +
                                   QStringLiteral(" WHERE IS_READ=0 AND IS_DELETE=0 AND TYPE=1"));
    // Appended, so a caller can collect several pages in one object; the unread count is replaced
    // each time.
    page.mails += mails;
    page.unreadCount = unread.toInt();
    return true;
}

// The result tells whether the mail exists, not whether it has text: a mail with an empty body
// gives true and an empty `body`. For an unknown id `body` is not changed.
bool DBInbox::getMailBody(const QString& id, QString& body) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    bool found = false;
    QString stored;
    conn.firstRow(
        QStringLiteral("SELECT CONTENT FROM ") + TBL_INBOX_BASE + QStringLiteral(" WHERE ID=?"),
        {storedText(id)}, [&stored](const QSqlQuery& q) { stored = q.value(0).toString(); }, found);
    if (found)
        body = stored;
    return found;
}

bool DBInbox::setAllRead() {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    // No condition: the flag is set on the rows of every box, which also empties the partial
    // unread index.
    return conn.ok() &&
           Update(conn.name(), QStringLiteral("UPDATE ") + TBL_INBOX_BASE + QStringLiteral(" SET IS_READ=1"));
}

bool DBInbox::setMailRead(const QString& id) {
    if (id.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    return conn.ok() &&
           Update(conn.name(),
                  QStringLiteral("UPDATE ") + TBL_INBOX_BASE + QStringLiteral(" SET IS_READ=1 WHERE ID=?"),
                  {id});
}

// Moves one mail between boxes: state 1 puts it in the dustbin, 2 in the deleted box, and 0 back
// in the received or sent box, which its unchanged TYPE decides.
bool DBInbox::setMailsDeleteState(const QString& id, int state) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    return conn.ok() &&
           Update(conn.name(),
                  QStringLiteral("UPDATE ") + TBL_INBOX_BASE + QStringLiteral(" SET IS_DELETE=? WHERE ID=?"),
                  {state, storedText(id)});
}

bool DBInbox::setBoxDeleteState(int state, int box) {
    // The received and sent boxes are what their pages show: a mail already in the dustbin or
    // the deleted box stays where it is (the server moves only the mails it is told of).
    QString where;
    // Only the four boxes with a condition get through, so the UPDATE below never runs with an
    // empty WHERE.
    switch (box) {
    case MailBoxReceive:
    case MailBoxSend:
    case MailBoxRubbish:
    case MailBoxDelete:
        where = boxCondition(box);
        break;
    default:
        return false;
    }
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    // The condition is tested on the old values: state 2 for the dustbin turns its rows from
    // IS_DELETE 1 to 2 and leaves all others alone.
    return conn.ok() && Update(conn.name(),
                               QStringLiteral("UPDATE ") + TBL_INBOX_BASE +
                                   QStringLiteral(" SET IS_DELETE=? WHERE ") + where,
                               {state});
}

// Replaces every mail of the reply with its files and contacts, in one transaction under the write
// lock, so that readers of this store see the old mails or the new ones. An empty reply returns
// false and leaves the stored version alone.
bool DBInbox::syncInBox(const InboxSyncResult& reply) {
    if (reply.mails.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& c = conn.name();

    // Two forms of the same ids: the plain ones for the log line at the end, the stored form for
    // the deletes. The deletes must come before the inserts: a base row left behind would break
    // the primary key, and old file and contact rows, which have no unique key, would be listed
    // beside the new ones.
    QStringList ids;
    QVariantList idValues;
    ids.reserve(reply.mails.size());
    idValues.reserve(reply.mails.size());
    for (auto it = reply.mails.cbegin(); it != reply.mails.cend(); ++it) {
        ids << it.value().id;
        idValues << storedText(it.value().id);
    }

    // Stops at the first failure: the rows deleted below come back only by the commit.
    bool ok = UpdateByIdList(
                  c, QStringLiteral("DELETE FROM ") + TBL_INBOX_BASE + QStringLiteral(" WHERE ID IN (%IDS)"),
                  idValues) &&
              UpdateByIdList(c,
                             QStringLiteral("DELETE FROM ") + TBL_INBOX_FILES +
                                 QStringLiteral(" WHERE INBOXID IN (%IDS)"),
                             idValues) &&
              UpdateByIdList(c,
                             QStringLiteral("DELETE FROM ") + TBL_INBOX_CANTACTS +
                                 QStringLiteral(" WHERE INBOXID IN (%IDS)"),
                             idValues);
    // Starts at 0, so a stored -1 becomes at least 0 after a reply with mails. With versions 12
    // and 35 in the reply it ends at 35; if 40 is stored already, 40 stays.
    qint64 highest = 0;
    if (ok) {
        // Made once and bound again for each row, so every bind index must be set on each pass.
        // The ten values follow the columns of TBL_INBOX_BASE, not those of kMailColumns, which
        // lacks TITLE_PINYIN.
        SqlBatchStatement base(c, QStringLiteral("INSERT INTO ") + TBL_INBOX_BASE +
                                      QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?)"));
        SqlBatchStatement file(c, QStringLiteral("INSERT INTO ") + TBL_INBOX_FILES +
                                      QStringLiteral(" VALUES(?,?,?,?,?)"));
        SqlBatchStatement contact(c, QStringLiteral("INSERT INTO ") + TBL_INBOX_CANTACTS +
                                         QStringLiteral(" VALUES(?,?,?,?)"));
        for (auto it = reply.mails.cbegin(); ok && it != reply.mails.cend(); ++it) {
            const InboxMailInfo& m = it.value();
            highest = qMax<qint64>(highest, m.version);
            base.bindText(0, m.id);
            base.bindText(1, m.title);
            base.bindText(2, m.content);
            base.bindText(3, toPinyin(m.title));
            base.bindInt(4, storedMsecs(m.receiveDate));
            base.bindInt(5, m.version);
            base.bindInt(6, m.isToEveryone);
            // The counterpart of mailOfRow(), which takes 0 for a sent mail.
            base.bindInt(7, m.isSent ? 0 : 1);
            base.bindInt(8, m.deleteState);
            base.bindInt(9, m.isRead ? 1 : 0);
            ok = runInbox(base);
            // Each loop tests ok before its next row, so a failed insert ends the whole run and
            // skips the version update too.
            for (int i = 0; ok && i < m.files.size(); ++i) {
                const InboxFileInfo& f = m.files.at(i);
                file.bindText(0, f.id);
                file.bindText(1, f.url);
                file.bindText(2, f.name);
                file.bindInt(3, f.size);
                // This id ties the file to its mail; the deletes and readMailFiles() find it by
                // this column.
                file.bindText(4, m.id);
                ok = runInbox(file);
            }
            for (int i = 0; ok && i < m.contacts.size(); ++i) {
                const InboxContactInfo& a = m.contacts.at(i);
                contact.bindText(0, a.uuid);
                contact.bindText(1, a.contact);
                contact.bindText(2, a.type);
                contact.bindText(3, m.id);
                ok = runInbox(contact);
            }
        }
    }
    // Only up: an older page coming late must not send the next request back to mail that is
    // stored already.
    ok = ok && Update(c,
                      QStringLiteral("UPDATE ") + TBL_SYNC_VERSION +
                          QStringLiteral(" SET INBOX_MAX_VERSION=MAX(IFNULL(INBOX_MAX_VERSION,-1),?)"),
                      {highest});
    // Reached on failure too, so that the transaction begun above is ended either way. The log
    // line is written only after it succeeded.
    if (!conn.finish(ok))
        return false;
    qvLog(LogName::Info)->print(3, "[DB] DBInBox syncInBox InBoxId: %s", quotedIds(ids).toUtf8().constData());
    return true;
}
