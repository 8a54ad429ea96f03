#include "mail/storage/DBMailDraft.h"

#include "mail/storage/MailStoreSupport.h"

#include "app/FileLogger.h"
#include "app/Pinyin.h"
#include "storage/DBManager.h"
#include "storage/SqlBatchStatement.h"
#include "storage/StoreConnection.h"

#include <QSqlQuery>

namespace {

const char* const kBaseColumns[] = {"ID VARCHAR PRIMARY KEY", "TITLE NVARCHAR",    "CONTENT NVARCHAR",
                                    "TITLE_PINYIN VARCHAR",   "SAVE_DATE INTEGER", "TYPE INTEGER",
                                    "ISTOEVERYONE INTEGER"};
const char* const kUserColumns[] = {"UUID VARCHAR", "CONTACT NVARCHAR", "TYPE INTEGER", "DRAFTID VARCHAR"};
const char* const kFileColumns[] = {"ID VARCHAR",          "PATH NVARCHAR",      "NAME NVARCHAR",
                                    "SIZE INTEGER",        "URL VARCHAR",        "DRAFTID VARCHAR",
                                    "EXPIRE_TIME INTEGER", "IS_BIG_FILE INTEGER"};

template <size_t N> QString createSql(const char* table, const char* const (&columns)[N]) {
    QStringList defs;
    for (const char* c : columns)
        defs << QLatin1String(c);
    return QStringLiteral("CREATE TABLE ") + QLatin1String(table) + QLatin1Char('(') +
           defs.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool runDraft(SqlBatchStatement& s) { return runBatchStatement(s, "DBMailDraft"); }

const QString kDraftColumns = QStringLiteral("ID,TITLE,CONTENT,SAVE_DATE,TYPE,ISTOEVERYONE");

} // namespace

DBMailDraft::DBMailDraft(const QString& dbPath, const QString& password)
    : MailRebuiltStore(QStringLiteral("_mail_draft_db_"), dbPath, password, kSchemaVersion, createTableSqls(),
                       dropTableSqls()),
      m_lock(QReadWriteLock::NonRecursive) {}

DBMailDraft::~DBMailDraft() = default;

QStringList DBMailDraft::createTableSqls() {
    return {createSql("TBL_DRAFT_BASE", kBaseColumns), createSql("TBL_DRAFT_USERS", kUserColumns),
            createSql("TBL_DRAFT_FILES", kFileColumns),
            // Each draft's addresses and files, read per draft of a page.
            QStringLiteral("CREATE INDEX IF NOT EXISTS draft_users_draft ON TBL_DRAFT_USERS(DRAFTID)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS draft_files_draft ON TBL_DRAFT_FILES(DRAFTID)")};
}

QStringList DBMailDraft::dropTableSqls() {
    return {QStringLiteral("DROP TABLE IF EXISTS TBL_DRAFT_BASE"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_DRAFT_USERS"),
            QStringLiteral("DROP TABLE IF EXISTS TBL_DRAFT_FILES")};
}

int DBMailDraft::getDraftCount() {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return 0;
    return GetOneObj(conn.name(), QStringLiteral("SELECT COUNT(*) FROM ") + TBL_DRAFT_BASE).toInt();
}

bool DBMailDraft::getDraftPage(QList<MailDraft>& drafts, int sort, int limit, int offset) {
    const QString sql = QStringLiteral("SELECT ") + kDraftColumns + QStringLiteral(" FROM ") +
                        TBL_DRAFT_BASE + pageClause("SAVE_DATE", sort, limit, offset);
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    QList<MailDraft> page;
    if (!QueryRows(conn.name(), sql, {}, [&page](const QSqlQuery& q) {
            MailDraft d;
            d.id = q.value(0).toString();
            d.title = q.value(1).toString();
            d.content = q.value(2).toString();
            d.saveTime = QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong());
            d.type = q.value(4).toInt();
            d.isToEveryone = q.value(5).toInt();
            page << d;
        }))
        return false;
    for (MailDraft& d : page) {
        loadDraftFiles(conn.name(), d.id, d.files, d.bigFiles);
        loadDraftUsers(conn.name(), d.id, d.users);
    }
    drafts += page;
    return true;
}

bool DBMailDraft::getDraftById(MailDraft& draft, const QString& id) {
    QReadLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.ok())
        return false;
    bool found = false;
    MailDraft row = draft;
    if (!conn.firstRow(
            QStringLiteral("SELECT ") + kDraftColumns + QStringLiteral(" FROM ") + TBL_DRAFT_BASE +
                QStringLiteral(" WHERE ID=?"),
            {storedText(id)},
            [&row](const QSqlQuery& q) {
                row.id = q.value(0).toString();
                row.title = q.value(1).toString();
                row.content = q.value(2).toString();
                row.type = q.value(4).toInt();
                row.isToEveryone = q.value(5).toInt();
            },
            found))
        return false;
    if (found) {
        loadDraftFiles(conn.name(), row.id, row.files, row.bigFiles);
        loadDraftUsers(conn.name(), row.id, row.users);
        draft = row;
    }
    return true;
}

bool DBMailDraft::loadDraftFiles(const QString& connName, const QString& id, QList<MailDraftFile>& files,
                                 QList<MailDraftFile>& bigFiles) {
    return QueryRows(connName,
                     QStringLiteral("SELECT ID,NAME,PATH,URL,SIZE,EXPIRE_TIME,IS_BIG_FILE FROM ") +
                         TBL_DRAFT_FILES + QStringLiteral(" WHERE DRAFTID=? ORDER BY ROWID"),
                     {storedText(id)}, [&](const QSqlQuery& q) {
                         MailDraftFile f;
                         f.id = q.value(0).toString();
                         f.name = q.value(1).toString();
                         f.path = q.value(2).toString();
                         f.url = q.value(3).toString();
                         f.size = q.value(4).toLongLong();
                         if (q.value(6).toInt() != 0) {
                             f.expireTime = QDateTime::fromMSecsSinceEpoch(q.value(5).toLongLong());
                             bigFiles << f;
                         } else {
                             files << f;
                         }
                     });
}

bool DBMailDraft::loadDraftUsers(const QString& connName, const QString& id, QList<MailDraftUser>& users) {
    return QueryRows(connName,
                     QStringLiteral("SELECT UUID,CONTACT,TYPE FROM ") + TBL_DRAFT_USERS +
                         QStringLiteral(" WHERE DRAFTID=? ORDER BY ROWID"),
                     {storedText(id)}, [&users](const QSqlQuery& q) {
                         MailDraftUser u;
                         u.uuid = q.value(0).toString();
                         u.contact = q.value(1).toString();
                         u.type = q.value(2).toString().toInt();
                         users << u;
                     });
}

bool DBMailDraft::saveDraft(const MailDraft& draft) {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    const QString& c = conn.name();
    // The earlier draft is deleted only as part of this save: a failure anywhere keeps it.
    bool ok = conn.updateEach(draftRowDeletes(), {storedText(draft.id)});
    if (ok) {
        SqlBatchStatement base(c, QStringLiteral("INSERT INTO ") + TBL_DRAFT_BASE +
                                      QStringLiteral(" VALUES(?,?,?,?,?,?,?)"));
        base.bindText(0, draft.id);
        base.bindText(1, draft.title);
        base.bindText(2, draft.content);
        base.bindText(3, toPinyin(draft.title));
        base.bindInt(4, nowMs());
        base.bindInt(5, draft.type);
        base.bindInt(6, draft.isToEveryone);
        ok = runDraft(base);
    }
    if (ok) {
        SqlBatchStatement file(c,
                               QStringLiteral("INSERT INTO ") + TBL_DRAFT_FILES +
                                   QStringLiteral("(ID,PATH,NAME,SIZE,URL,DRAFTID,EXPIRE_TIME,IS_BIG_FILE) "
                                                  "VALUES(?,?,?,?,?,?,?,?)"));
        const auto write = [&](const MailDraftFile& f, bool big) {
            file.bindText(0, f.id);
            file.bindText(1, f.path);
            file.bindText(2, f.name);
            file.bindInt(3, f.size);
            file.bindText(4, f.url);
            file.bindText(5, draft.id);
            file.bindInt(6, big ? storedMsecs(f.expireTime) : 0);
            file.bindInt(7, big ? 1 : 0);
            return runDraft(file);
        };
        for (int i = 0; ok && i < draft.files.size(); ++i)
            ok = write(draft.files.at(i), false);
        for (int i = 0; ok && i < draft.bigFiles.size(); ++i)
            ok = write(draft.bigFiles.at(i), true);
    }
    if (ok) {
        SqlBatchStatement user(c, QStringLiteral("INSERT INTO ") + TBL_DRAFT_USERS +
                                      QStringLiteral(" VALUES(?,?,?,?)"));
        for (int i = 0; ok && i < draft.users.size(); ++i) {
            const MailDraftUser& u = draft.users.at(i);
            user.bindText(0, u.uuid);
            user.bindText(1, u.contact);
            user.bindInt(2, u.type);
            user.bindText(3, draft.id);
            ok = runDraft(user);
        }
    }
    return conn.finish(ok);
}

QStringList DBMailDraft::draftRowDeletes() const {
    return {QStringLiteral("DELETE FROM ") + TBL_DRAFT_BASE + QStringLiteral(" WHERE ID=?"),
            QStringLiteral("DELETE FROM ") + TBL_DRAFT_FILES + QStringLiteral(" WHERE DRAFTID=?"),
            QStringLiteral("DELETE FROM ") + TBL_DRAFT_USERS + QStringLiteral(" WHERE DRAFTID=?")};
}

bool DBMailDraft::deleteDraft(const QString& id) {
    if (id.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    return conn.finish(conn.updateEach(draftRowDeletes(), {id}));
}

bool DBMailDraft::markSendingDraftsFailed() {
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    return conn.ok() &&
           Update(conn.name(),
                  QStringLiteral("UPDATE ") + TBL_DRAFT_BASE + QStringLiteral(" SET TYPE=? WHERE TYPE=?"),
                  {int(MailDraftSendFailed), int(MailDraftSending)});
}

bool DBMailDraft::clearAllDrafts() {
    // Emptied in one transaction rather than dropped and made again: a crash between the two
    // would leave a file without tables under a current version, which no open repairs.
    QWriteLocker locker(&m_lock);
    StoreConnection conn(this);
    if (!conn.begin())
        return false;
    return conn.finish(conn.updateEach({QStringLiteral("DELETE FROM ") + TBL_DRAFT_BASE,
                                        QStringLiteral("DELETE FROM ") + TBL_DRAFT_FILES,
                                        QStringLiteral("DELETE FROM ") + TBL_DRAFT_USERS}));
}
