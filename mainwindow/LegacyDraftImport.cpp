/*
 * Carries drafts from the old plain database files into the current stores, which take a password.
 * Each import reads the old tables whole into memory, attaches the child rows to their draft by
 * id, saves the drafts and leaves the old file to finish(). That file is deleted only when every
 * save succeeded; otherwise it is moved into a "legacy" subfolder, so unsaved drafts are not
 * thrown away.
 */
#include "mainwindow/LegacyDraftImport.h"

#include "mail/storage/DBMailDraft.h"
#include "storage/SqliteHelper.h"
#include "task/store/DBTaskDraft.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

// Every row of one statement on the plain file; false when the file or the table cannot be read.
bool readRows(const QString& file, const QString& sql, QList<QVariantList>& rows) {
    // The connection name is fixed, so reads must follow one another, each closing the connection
    // before the next opens it.
    const QString conn = QStringLiteral("legacy_draft_db");
    std::unique_ptr<QSqlQuery> q(SqliteHelper::query(conn, file, sql));
    // A statement that failed, for instance on a missing table, gives an inactive query: the loop
    // is skipped and the result is false. An empty table is still a success.
    const bool ok = q != nullptr && q->isActive();
    while (ok && q->next()) {
        QVariantList row;
        for (int i = 0; i < q->record().count(); ++i)
            row << q->value(i);
        rows << row;
    }
    // The query has to go before its connection: Qt expects no query to be using a connection that
    // is being removed.
    q.reset();
    SqliteHelper::CloseAndRemoveConnect(conn);
    return ok;
}

// SetAside does not always mean that drafts were lost: it is also the outcome when all were stored
// but the old file could not be deleted.
LegacyDraftImport::Outcome finish(const QString& oldFile, bool stored) {
    if (stored && QFile::remove(oldFile))
        return LegacyDraftImport::Imported;
    LegacyDraftImport::setAside(oldFile);
    return LegacyDraftImport::SetAside;
}

} // namespace

QString LegacyDraftImport::setAside(const QString& file) {
    const QFileInfo info(file);
    QDir folder = info.dir();
    // mkpath() also succeeds when the folder is already there.
    if (!folder.mkpath(QStringLiteral("legacy")))
        return QString();
    QString target = folder.filePath(QStringLiteral("legacy/") + info.fileName());
    // Earlier files set aside are not overwritten: if legacy/taskdraft.db exists the next name is
    // legacy/taskdraft.db.1, then legacy/taskdraft.db.2.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = folder.filePath(QStringLiteral("legacy/%1.%2").arg(info.fileName()).arg(n));
    return QFile::rename(file, target) ? target : QString();
}

LegacyDraftImport::Outcome LegacyDraftImport::importTaskDrafts(const QString& folder,
                                                               const QString& password) {
    const QString oldFile = QDir(folder).filePath(QStringLiteral("taskdraft.db"));
    QList<QVariantList> bases;
    QList<QVariantList> files;
    // Both tables must be readable, or nothing is imported; this is settled before the current
    // store is opened.
    if (!readRows(oldFile, QStringLiteral("SELECT ID,COMMENT FROM DB_TASK_DRAFT_BASE"), bases) ||
        !readRows(oldFile, QStringLiteral("SELECT ID,DRAFT_ID,NAME,SIZE,PATH,URL FROM DB_TASK_DRAFT_FILE"),
                  files))
        return finish(oldFile, false);
    QMap<QString, TaskCommentDraft> drafts;
    // Keyed by id so that the files can find their draft. Of two rows with the same id the later
    // one stays.
    for (const QVariantList& b : qAsConst(bases))
        drafts.insert(b.at(0).toString(), TaskCommentDraft{b.at(0).toString(), b.at(1).toString(), {}});
    for (const QVariantList& f : qAsConst(files)) {
        auto it = drafts.find(f.at(1).toString());
        // A file whose draft row is gone is dropped and does not count as a failure.
        if (it == drafts.end())
            continue;
        AttachItemInfo a;
        a.id = f.at(0).toString();
        a.name = f.at(2).toString();
        a.fileSize = f.at(3).toLongLong();
        // The names cross over here: the old PATH becomes localPath, while path receives the old
        // URL.
        a.localPath = f.at(4).toString();
        a.path = f.at(5).toString();
        it->files << a;
    }
    bool stored = true;
    if (!drafts.isEmpty()) {
        DBTaskDraft store(QDir(folder).filePath(QStringLiteral("en_taskdraft.db")), password);
        // saveDraft() stands to the left of the &&, so one failure does not keep the remaining
        // drafts from being tried, yet stored stays false from then on. A skipped draft leaves
        // stored as it is.
        for (const TaskCommentDraft& d : qAsConst(drafts))
            // A draft the current store already holds is the newer one.
            if (!store.hasDraft(d.taskId))
                stored = store.saveDraft(d) && stored;
    }
    return finish(oldFile, stored);
}

LegacyDraftImport::Outcome LegacyDraftImport::importMailDrafts(const QString& folder,
                                                               const QString& password) {
    const QString oldFile = QDir(folder).filePath(QStringLiteral("maildraft.db"));
    QList<QVariantList> bases;
    QList<QVariantList> users;
    QList<QVariantList> files;
    // The values are read by position below, so each column list and its at() indexes must change
    // together.
    if (!readRows(oldFile, QStringLiteral("SELECT ID,TITLE,CONTENT,TYPE,ISTOEVERYONE FROM TBL_DRAFT_BASE"),
                  bases) ||
        !readRows(oldFile, QStringLiteral("SELECT UUID,CONTACT,TYPE,DRAFTID FROM TBL_DRAFT_USERS"), users) ||
        !readRows(oldFile,
                  QStringLiteral(
                      "SELECT ID,PATH,NAME,SIZE,URL,DRAFTID,EXPIRE_TIME,IS_BIG_FILE FROM TBL_DRAFT_FILES"),
                  files))
        return finish(oldFile, false);
    QMap<QString, MailDraft> drafts;
    for (const QVariantList& b : qAsConst(bases)) {
        MailDraft d;
        d.id = b.at(0).toString();
        d.title = b.at(1).toString();
        d.content = b.at(2).toString();
        d.type = b.at(3).toInt();
        d.isToEveryone = b.at(4).toInt();
        drafts.insert(d.id, d);
    }
    for (const QVariantList& u : qAsConst(users)) {
        auto it = drafts.find(u.at(3).toString());
        // A recipient without a matching draft is left out, as are files further down.
        if (it != drafts.end())
            it->users << MailDraftUser{u.at(0).toString(), u.at(1).toString(), u.at(2).toInt()};
    }
    for (const QVariantList& f : qAsConst(files)) {
        auto it = drafts.find(f.at(5).toString());
        if (it == drafts.end())
            continue;
        MailDraftFile file;
        file.id = f.at(0).toString();
        file.path = f.at(1).toString();
        file.name = f.at(2).toString();
        file.size = f.at(3).toLongLong();
        file.url = f.at(4).toString();
        // The flag picks the list. Only a big file gets its expiry, read as milliseconds since the
        // epoch; for an ordinary file the column is ignored.
        if (f.at(7).toInt() != 0) {
            file.expireTime = QDateTime::fromMSecsSinceEpoch(f.at(6).toLongLong());
            it->bigFiles << file;
        } else {
            it->files << file;
        }
    }
    bool stored = true;
    // With no drafts the store is not opened, and the old file counts as fully imported.
    if (!drafts.isEmpty()) {
        DBMailDraft store(QDir(folder).filePath(QStringLiteral("en_maildraft.db")), password);
        for (const MailDraft& d : qAsConst(drafts))
            stored = store.saveDraft(d) && stored;
    }
    return finish(oldFile, stored);
}
