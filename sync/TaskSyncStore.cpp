#include "sync/TaskSyncStore.h"

#include "storage/DBManager.h"
#include "task/store/DBTask.h"

namespace {
DBTask* store() { return DBManager::instance()->taskDb(); }
} // namespace

namespace TaskSyncStore {

int taskVersion()
{
    DBTask* s = store();
    return s ? s->getTaskVersion() : -1;
}

int commentVersion()
{
    DBTask* s = store();
    return s ? s->getCommentVersion() : -1;
}

int delVersion()
{
    DBTask* s = store();
    return s ? s->getDelVersion() : -1;
}

int taskCount()
{
    DBTask* s = store();
    return s ? s->getTaskTotalNum() : -1;
}

bool storeTasks(const QHash<QString, TaskDetailInfo>& tasks, QStringList* newTaskIds, bool firstSync)
{
    DBTask* s = store();
    return s && s->syncTask(tasks, newTaskIds, firstSync);
}

bool storeDeleted(const QList<DeletedItem>& items, QStringList* removedIds)
{
    DBTask* s = store();
    if (!s)
        return false;
    QList<DeletedTaskRecord> rows;
    for (const DeletedItem& i : items)
        rows.append(DeletedTaskRecord{i.taskId, i.optVersion, i.version});
    return s->syncTaskDel(rows, removedIds);
}

bool storeComments(const QHash<QString, TaskCmmtInfo>& comments)
{
    DBTask* s = store();
    return s && s->syncComment(comments);
}

bool setUnread(const QStringList& unreadIds, QStringList* changed)
{
    DBTask* s = store();
    return s && s->setTaskUnReaded(unreadIds, *changed);
}

bool checkTasks(const QStringList& serverTaskIds, int checkVersion, QStringList* removedIds, QStringList* missingIds)
{
    DBTask* s = store();
    return s && s->syncTaskCheck(serverTaskIds, checkVersion, removedIds, missingIds);
}

bool storeTask(const TaskDetailInfo& task)
{
    DBTask* s = store();
    return s && s->addOrUpdateTask(task);
}

bool isNeedToDisplayNotice(const QString& taskId)
{
    DBTask* s = store();
    return s && s->isNeedToDisplayNotice(taskId);
}

bool taskDetail(const QString& taskId, TaskDetailInfo* out)
{
    DBTask* s = store();
    return s && s->getTaskDetailByTaskId(taskId, *out);
}

} // namespace TaskSyncStore
