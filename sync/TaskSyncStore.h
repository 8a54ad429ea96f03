#pragma once
// The task store operations of the task sync, in a unit of their own: the task store's records
// and the application's shared enumerations cannot be included together yet (both define the
// task list kinds). Each call reports false, or -1 for a version, when there is no store.

#include <QHash>
#include <QList>
#include <QStringList>

#include "api/TaskRecords.h"

namespace TaskSyncStore {

struct DeletedItem {
    QString taskId;
    int optVersion = 0;
    int version = 0;
};

int taskVersion();
int commentVersion();
int delVersion();
// Tasks stored; -1 without a store.
int taskCount();
bool storeTasks(const QHash<QString, TaskDetailInfo>& tasks, QStringList* newTaskIds, bool firstSync);
bool storeDeleted(const QList<DeletedItem>& items, QStringList* removedIds);
bool storeComments(const QHash<QString, TaskCmmtInfo>& comments);
bool setUnread(const QStringList& unreadIds, QStringList* changed);
// The total check: false, changing nothing, when the store's task version moved on.
bool checkTasks(const QStringList& serverTaskIds, int checkVersion, QStringList* removedIds, QStringList* missingIds);
bool storeTask(const TaskDetailInfo& task);
// For the push notices: the user's own relation to a task, and a stored task.
bool isNeedToDisplayNotice(const QString& taskId);
bool taskDetail(const QString& taskId, TaskDetailInfo* out);

} // namespace TaskSyncStore
