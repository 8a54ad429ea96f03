#pragma once
// The signed-in user's local copy of the task module ("en_task.db"): tasks with their detail,
// counters, role flags and unread marks, people, attachments, tags, comments with their likes,
// and the versions of the three synchronisation streams. One store per process; any thread may
// call it. Readers run together under the store's lock, a writer runs alone.
//
// Every writer runs in one transaction and rolls it back at the first failed statement, so a
// page is stored whole or not at all and the stream versions move only with committed rows.
// Long id lists go through a temporary table of the connection, never into the statement text.

#include "storage/SqliteHelperV2.h"
#include "task/store/TaskStoreRecords.h"

#include <QHash>
#include <QMap>
#include <QReadWriteLock>
#include <QSet>
#include <QStringList>

#include <optional>

class DBTask : public SqliteHelperV2 {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 22;

    DBTask(const QString& dbPath, const QString& password);
    ~DBTask() override;

    void createTables(QSqlDatabase& db) override;
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;
    // Every task can be synchronised again, so any other version is rebuilt empty.
    bool upgradesNewerFiles() const override { return true; }
    // The page lists and the search read most of the file on every call.
    int pageCacheKiB() const override { return 16384; }
    // A sync page rewrites the rows of its stored tasks: with the rollback journal each such
    // page was encrypted twice, once for the journal's copy.
    bool writeAheadLog() const override { return true; }

    static QStringList createTableStatements();
    static QStringList dropTableStatements();
    static QStringList indexStatements();
    // "T123" → "T" and 123; false for "", "123", "ABC".
    static bool splitShowId(const QString& showId, QString& prefix, int& number);
    static int taskStatusCode(const QString& status);
    // The fixed filter of a list kind over TBL_TASK_BASE and TBL_TASK_EXTRA; "" for other kinds.
    static QString listKindCondition(int kind);
    // The ORDER BY text of a page-list order.
    static QString listOrder(int sort);

    void logLeave(const char* name, qint64 start, qint64 afterLock, qint64 afterOpen);

    // Versions, counters and read marks.
    int getTaskVersion();
    int getCommentVersion();
    int getDelVersion();
    bool isNeedToDisplayNotice(const QString& taskId);
    bool getTaskNumOfCmmtNew(int kind, int& count);
    bool getTaskSimpleInfoByTaskId(const QString& taskId, TaskSimpleInfo& info);
    bool bTaskExistLocal(const QString& taskId);
    bool setAllTaskReaded(int kind);
    int getTaskTotalNum();
    // `query` is a whole SELECT whose first column is a task id; every outside value is bound.
    bool getTaskIdByCondition(const QString& query, const QVariantList& values, QStringList& ids);
    bool setTaskUnReaded(const QStringList& unreadIds, QStringList& changed);
    bool setTaskReaded(const QStringList& ids, QStringList& changed);
    // Not backed by anything yet: the list stays as it was.
    bool getTaskListInPeriod(const QDateTime& begin, const QDateTime& end, int number,
                             QList<TaskBaseInfo>& tasks);

    // Comments.
    bool getCmmtByTaskId(const QString& taskId, int start, int limit, CommentPage& page);
    bool getLastCmmtByTaskId(const QStringList& taskIds, QMap<QString, TaskLastCmmtInfo>& last);
    QList<CmmtLikedUser> getLikedUsersOfComment(const QString& connName, const QString& commentId);
    bool addTaskComments(const QList<TaskCmmtInfo>& comments);
    // `askedFrom`, when given, is the comment version the page was asked from: the page is
    // stored only while the store still holds that version (see syncTask).
    bool syncComment(const QHash<QString, TaskCmmtInfo>& comments,
                     std::optional<int> askedFrom = std::nullopt);

    // Tasks.
    bool addOrUpdateTask(const TaskDetailInfo& task);
    // `askedFrom`, when given, is the task version the page was asked from: the page is stored
    // only while the store still holds that version. A store made new since the request (a
    // damaged file set aside) gets nothing of a page that continues what the old file held.
    bool syncTask(const QHash<QString, TaskDetailInfo>& tasks, QStringList* newTaskIds, bool skipNewIds,
                  std::optional<int> askedFrom = std::nullopt);
    bool syncTaskDel(const QList<DeletedTaskRecord>& deletedTasks, QStringList* deletedIds);
    bool syncTaskCheck(const QStringList& serverTaskIds, int checkVersion, QStringList* idsToDelete,
                       QStringList* idsToFetch);
    bool getTaskDetailByTaskId(const QString& taskId, TaskDetailInfo& record);
    bool getTaskDetailByShowId(const QString& showId, TaskDetailInfo& record);
    bool getTaskChildList(const QString& taskId, QList<ActTaskListItem>& children);

    // The page lists.
    bool getTaskMainList(int kind, int count, int start, int sort, TaskListPage* page);
    bool getChargeByMeList(int count, int start, int sort, TaskListPage* page);
    bool getSubmitByMeList(int count, int start, int sort, TaskListPage* page);
    bool getCopyToMeList(int count, int start, int sort, TaskListPage* page);
    bool getFinishList(int count, int start, int sort, TaskListPage* page);
    bool getFollowByMeList(int count, int start, int sort, TaskListPage* page);

    // Parent candidates, search rows and period lists.
    bool getTaskParentList(const QString& taskId, int roleFilter, const QString& keyword, int pageSize,
                           int pageIndex, QList<TaskBaseInfo>* list, int* total);
    bool getSchTaskInfoByIds(const QSet<QString>& taskIds, int statusFilter, int sort, int count, int offset,
                             TaskSearchPage* page);
    // The same page for the tasks that `matchCondition` picks: a condition over the task row "B"
    // and its detail "D" (subqueries allowed), with every outside value bound in `values`.
    bool getSchTaskInfoByCondition(const QString& matchCondition, const QVariantList& values,
                                   int statusFilter, int sort, int count, int offset, TaskSearchPage* page);
    bool getTaskByTimAndStat(const QDateTime& from, const QDateTime& to, QList<TaskPeriodRecord>* list);
    // The tasks of the diagram: stored, not deleted, whose planned period (else, without one,
    // whose creation) meets [start, end]; sort 0 by creation time, 1 by subject (pinyin).
    // Appends to `records`; true when the store could be read.
    bool getTaskTreeList(const QDateTime& start, const QDateTime& end, int sortType,
                         QList<TaskTreeNode>& records);

    // The frame of one store operation (lock, connection, statements, timing line); internal.
    class Operation;

private:
    bool detailBy(const char* name, const char* keyColumn, const QString& key, TaskDetailInfo& record);
    bool writeComments(const char* name, const QList<TaskCmmtInfo>& comments, bool syncVersion,
                       std::optional<int> askedFrom = std::nullopt);

    QReadWriteLock m_lock;
};
