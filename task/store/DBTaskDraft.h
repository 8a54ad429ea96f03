#pragma once
// Unsubmitted task comments ("en_taskdraft.db"): at most one draft per task, with the attachments
// already uploaded for it, so a comment survives leaving or closing the page. One store per
// process; any thread may call it.

#include "app/AttachItemInfo.h"
#include "storage/SqliteHelperV2.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

struct TaskCommentDraft {
    QString taskId;
    QString comment;
    QList<AttachItemInfo> files;
};

class DBTaskDraft : public SqliteHelperV2 {
    Q_OBJECT
public:
    // 11: attachments are keyed by draft and id, so one file may belong to two drafts.
    static constexpr int kSchemaVersion = 11;

    DBTaskDraft(const QString& dbPath, const QString& password);

    void createTables(QSqlDatabase& db) override;
    // 10 is migrated keeping its drafts; any other version is rebuilt empty.
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;
    bool upgradesNewerFiles() const override { return true; }

    static QStringList createTableSqls();
    static QStringList dropTableSqls();

    // Replaces the task's draft whole; false (nothing changed) when any statement fails.
    bool saveDraft(const TaskCommentDraft& draft);
    // Fills `draft` (files appended) when the task has one; otherwise leaves it untouched.
    bool loadDraft(const QString& taskId, TaskCommentDraft& draft);
    bool deleteDraft(const QString& taskId);
    bool hasDraft(const QString& taskId);

private:
    QReadWriteLock m_lock;
    const QString m_baseTable = QStringLiteral("DB_TASK_DRAFT_BASE");
    const QString m_fileTable = QStringLiteral("DB_TASK_DRAFT_FILE");
};
