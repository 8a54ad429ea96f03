#pragma once
// Values the task store answers with or takes in, beside the task records of the API replies.

#include "api/TaskRecords.h"
#include "app/CommonTypes.h" // ETaskListType, the five task lists

#include <QDateTime>
#include <QList>
#include <QString>

// The sixteen list orders; any other value falls back to the list's default order.
enum class TaskSortType : int {
    UpdateTimeInc = 0,
    UpdateTimeDesc,
    PriorityInc,
    PriorityDesc,
    ScheduleInc,
    ScheduleDesc,
    PlandateInc,
    PlandateDesc,
    CreaterInc,
    CreaterDesc,
    ManagerInc,
    ManagerDesc,
    StartDateInc,
    StartDateDesc,
    ShowIdInc,
    ShowIdDesc,
};

struct TaskSimpleInfo {
    QString id;
    QString showId;
    QString name;
    int groupType = 0;
};

// A page of a task's comments, newest first; total is the task's comment count on the server.
struct CommentPage {
    int total = 0;
    int start = 0;
    QList<TaskCmmtInfo> comments;
};

// One element of a deleted-task page.
struct DeletedTaskRecord {
    QString taskId;
    // A stored task is removed only when its version is not greater than this.
    int optVersion = 0;
    int version = 0;
};

struct TaskListPage {
    int total = 0;
    QList<ActTaskListItem> list;
};

struct TaskSearchRecord {
    QString id;
    QString showId;
    QString name;
    QString detail;
    QString creatorName;
    QString managerName;
    QDateTime planEndDate;
    int groupType = 0;
    QString status;
    int progressPercent = 0;
    QString projectId;
    QString kpiId;
    QString crmId;
    bool liked = false;
    int likedNum = 0;
};

struct TaskSearchPage {
    int total = 0;
    QList<TaskSearchRecord> list;
};

// One task of the diagram tree; a value record whose copies carry their whole subtree.
struct TaskTreeNode {
    QString uuid;
    QString pid;
    QString showId;
    QString creatorId;
    QString creatorName;
    QString mgrId;
    QString mgrName;
    QString title;
    QString statusText;
    qint32 type = 0;
    qint32 progress = 0;
    QDateTime createDate;
    QDateTime planEndDate;
    bool isMovable = false;
    qint32 status = 0;
    QList<TaskTreeNode> children;
};
