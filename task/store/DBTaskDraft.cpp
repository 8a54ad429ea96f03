/*
 * Keeps a draft in two tables: a base row with the comment text, and one row per attachment that
 * names its task in DRAFT_ID. The four draft methods share one frame: refuse an empty task id,
 * take m_lock (shared to read, exclusive to write), open a connection, work, close it. Writers
 * wrap both tables in one transaction, so a comment is not stored without its files. New files and
 * upgrades use the same CREATE statements, and the inserts rely on their column order.
 */
#include "task/store/DBTaskDraft.h"

#include "storage/DBManager.h"

#include <QAtomicPointer>
#include <QMutex>
#include <QSqlQuery>

#include <memory>

namespace {

// Qt binds a null QString as SQL NULL, so it is stored as an empty string instead.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
} // namespace

// The lock is non-recursive: a method holding it must not call another draft method on the same
// thread, which could then wait for itself.
DBTaskDraft::DBTaskDraft(const QString& dbPath, const QString& password)
    : SqliteHelperV2(QStringLiteral("_db_task_draft_"), dbPath, password, kSchemaVersion, nullptr),
      m_lock(QReadWriteLock::NonRecursive) {}

// Order matters: upgradeTables takes the file table by index 1, and saveDraft inserts without
// naming columns.
QStringList DBTaskDraft::createTableSqls() {
    return {QStringLiteral("CREATE TABLE DB_TASK_DRAFT_BASE(ID VARCHAR PRIMARY KEY,COMMENT NVARCHAR)"),
            QStringLiteral(
                "CREATE TABLE DB_TASK_DRAFT_FILE(ID VARCHAR,DRAFT_ID VARCHAR,NAME NVARCHAR,SIZE INTERGER,"
                "PATH NVARCHAR,URL NVARCHAR,PRIMARY KEY(DRAFT_ID,ID))")};
}

QStringList DBTaskDraft::dropTableSqls() {
    return {QStringLiteral("DROP TABLE IF EXISTS DB_TASK_DRAFT_BASE"),
            QStringLiteral("DROP TABLE IF EXISTS DB_TASK_DRAFT_FILE")};
}

void DBTaskDraft::createTables(QSqlDatabase& db) {
    QSqlQuery q(db);
    for (const QString& s : createTableSqls())
        q.exec(s);
}

void DBTaskDraft::upgradeTables(QSqlDatabase& db, int oldVersion, int) {
    QSqlQuery q(db);
    if (oldVersion == 10) {
        // Same columns, a wider key: copy the rows into the new table.
        q.exec(QStringLiteral("ALTER TABLE DB_TASK_DRAFT_FILE RENAME TO DB_TASK_DRAFT_FILE_V10"));
        // The old table had to give up this name first. The copy then skips a row whose
        // (DRAFT_ID,ID) pair is already present instead of failing on it.
        q.exec(createTableSqls().at(1));
        q.exec(QStringLiteral(
            "INSERT OR IGNORE INTO DB_TASK_DRAFT_FILE SELECT ID,DRAFT_ID,NAME,SIZE,PATH,URL FROM "
            "DB_TASK_DRAFT_FILE_V10"));
        q.exec(QStringLiteral("DROP TABLE DB_TASK_DRAFT_FILE_V10"));
        return;
    }
    for (const QString& s : dropTableSqls())
        q.exec(s);
    for (const QString& s : createTableSqls())
        q.exec(s);
}

bool DBTaskDraft::saveDraft(const TaskCommentDraft& draft) {
    if (draft.taskId.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    bool ok = transaction(conn);
    if (ok) {
        // Deleting first frees the keys; otherwise a second save for the same task would hit the
        // primary key on ID.
        ok = Update(conn, QStringLiteral("DELETE FROM ") + m_baseTable + QStringLiteral(" WHERE ID=?"),
                    {draft.taskId}) &&
             Update(conn, QStringLiteral("DELETE FROM ") + m_fileTable + QStringLiteral(" WHERE DRAFT_ID=?"),
                    {draft.taskId}) &&
             Update(conn, QStringLiteral("INSERT INTO ") + m_baseTable + QStringLiteral(" VALUES(?,?)"),
                    {draft.taskId, txt(draft.comment)});
        for (int i = 0; ok && i < draft.files.size(); ++i) {
            const AttachItemInfo& f = draft.files.at(i);
            // localPath goes to PATH and path to URL, and loadDraft reads them back the same way.
            // Two files with one id in the same draft break the key, and the whole save is rolled
            // back.
            ok = Update(conn,
                        QStringLiteral("INSERT INTO ") + m_fileTable + QStringLiteral(" VALUES(?,?,?,?,?,?)"),
                        {txt(f.id), draft.taskId, txt(f.name), f.fileSize, txt(f.localPath), txt(f.path)});
        }
        // A draft is kept whole or not at all: the old one stays when the new one cannot be stored.
        if (ok)
            ok = commit(conn);
        if (!ok)
            rollback(conn);
    }
    close(conn);
    return ok;
}

bool DBTaskDraft::loadDraft(const QString& taskId, TaskCommentDraft& draft) {
    if (taskId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    bool found = false;
    {
        // The inner block destroys the query before close(conn), so no statement still uses the
        // connection by then.
        std::unique_ptr<QSqlQuery> q(Query(
            conn, QStringLiteral("SELECT ID,COMMENT FROM ") + m_baseTable + QStringLiteral(" WHERE ID=?"),
            {taskId}));
        if (q && q->next()) {
            draft.taskId = q->value(0).toString();
            draft.comment = q->value(1).toString();
            found = true;
        }
    }
    if (found) {
        std::unique_ptr<QSqlQuery> q(Query(conn,
                                           QStringLiteral("SELECT ID,NAME,SIZE,PATH,URL FROM ") +
                                               m_fileTable + QStringLiteral(" WHERE DRAFT_ID=?"),
                                           {taskId}));
        while (q && q->next()) {
            AttachItemInfo f;
            f.id = q->value(0).toString();
            f.name = q->value(1).toString();
            f.fileSize = q->value(2).toLongLong();
            f.localPath = q->value(3).toString();
            f.path = q->value(4).toString();
            draft.files << f;
        }
    }
    close(conn);
    return found;
}

bool DBTaskDraft::deleteDraft(const QString& taskId) {
    if (taskId.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    bool ok = transaction(conn);
    if (ok) {
        // loadDraft reaches file rows through the base row, so removing that row alone would leave
        // files that cannot be loaded.
        ok = Update(conn, QStringLiteral("DELETE FROM ") + m_baseTable + QStringLiteral(" WHERE ID=?"),
                    {taskId}) &&
             Update(conn, QStringLiteral("DELETE FROM ") + m_fileTable + QStringLiteral(" WHERE DRAFT_ID=?"),
                    {taskId});
        if (ok)
            ok = commit(conn);
        if (!ok)
            rollback(conn);
    }
    close(conn);
    return ok;
}

bool DBTaskDraft::hasDraft(const QString& taskId) {
    if (taskId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    // The base row alone decides: a draft with an empty comment and no files still counts.
    const bool found = IsExist(
        conn, QStringLiteral("SELECT ID FROM ") + m_baseTable + QStringLiteral(" WHERE ID=?"), {taskId});
    close(conn);
    return found;
}
