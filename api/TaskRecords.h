#pragma once
// Records of the task API replies: people and files of a task or comment, comments, change
// history, tags and tasks. Plain values, handed on by value and through queued signals.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

struct TaskAttachInfo {
    QString uuid;
    QString name;
    QString expand;
    qint64 size = 0;
    QString url;
    QString checkNum;
    QString otherName;
    QString summary;
    QString creatorId;
    bool deleted = false;
    QDateTime createDate;
    QDateTime lastUpDate;
    int version = 0;
};

struct TaskUserInfo {
    QString creatorId;
    QString creatorName;
    QString managerId;
    QString managerName;
    QHash<QString, QString> partners;
    QHash<QString, QString> followers;
    QList<TaskAttachInfo> attachments;
};

struct CmmtLikedUser {
    QString uuid;
    QString ico;
    int sex = 0;
    QString nickName;
};

struct TaskCmmtInfo {
    QString uuid;
    QString subjectId;
    QString creatorId;
    QString creatorName;
    QString name;
    QString content;
    QString summary;
    QDateTime createDate;
    QDateTime lastUpDate;
    QList<TaskAttachInfo> attachments;
    bool deleted = false;
    int version = 0;
    int attachNum = 0;
    bool liked = false;
    int likedNum = 0;
    QList<CmmtLikedUser> likedUsers;
};

struct TaskLastCmmtInfo {
    QString uuid;
    QString subjectId;
    QString creatorId;
    QString creatorName;
    QString name;
    QString content;
    QString summary;
    QDateTime createDate;
    QDateTime lastUpDate;
    bool deleted = false;
    int version = 0;
    int attachNum = 0;
    bool liked = false;
    int likedNum = 0;
    QList<CmmtLikedUser> likedUsers;
};

struct TaskHistoryInfo {
    QString uuid;
    QString subjectId;
    QString creatorId;
    QString content;
    QDateTime createDate;
    QDateTime lastUpDate;
    bool deleted = false;
    int version = 0;
};

struct TaskTagInfo {
    QString uuid;
    QString name;
    QString type;
    QString creatorId;
    QDateTime createDate;
    QDateTime lastUpDate;
    bool deleted = false;
    int version = 0;
};

// A task as the lists show it.
struct TaskBaseInfo {
    QString uuid;
    QString showId;
    QString name;
    QString summary;
    int groupType = 0;
    QString compId;
    QString creatorId;
    QString creatorName;
    QString managerId;
    QString managerName;
    int priority = 0;
    QString parentUuid;
    QDateTime planStartDate;
    QDateTime planEndDate;
    qint64 lifecycle = 0;
    QString cronExpression;
    QString modifyFrom;
    QString modifyTo;
    int lockStatus = 0;
    QString lockerId;
    QDateTime createDate;
    QDateTime lastUpDate;
    QDateTime lastOptDate;
    QDateTime realStartDate;
    QDateTime realEndDate;
    QString status;
    int progressPercent = 0;
    bool deleted = false;
    int version = 0;
    int fileNum = 0;
    int memberSize = 0;
    int commentTimes = 0;
    int childNum = 0;
    bool newStatus = false;
    bool newComment = false;
    QString projectId;
    QString kpiId;
    QString crmId;
    bool liked = false;
    int likedNum = 0;
};

// The whole task.
struct TaskDetailInfo {
    QString uuid;
    QString showId;
    QString name;
    QString detail;
    QString summary;
    int groupType = 0;
    QString compId;
    QString creatorId;
    QString creatorName;
    QString managerId;
    QString managerName;
    QHash<QString, QString> partners;
    QHash<QString, QString> followers;
    int priority = 0;
    QString parentUuid;
    QDateTime planStartDate;
    QDateTime planEndDate;
    qint64 lifecycle = 0;
    QString cronExpression;
    QList<TaskAttachInfo> attachments;
    QList<TaskTagInfo> tags;
    QString modifyFrom;
    QString modifyTo;
    int lockStatus = 0;
    QString lockerId;
    QDateTime createDate;
    QDateTime lastUpDate;
    QDateTime lastOptDate;
    QDateTime realStartDate;
    QDateTime realEndDate;
    QString status;
    int progressPercent = 0;
    bool deleted = false;
    int version = 0;
    QString projectId;
    QString kpiId;
    QString crmId;
    int fileNum = 0;
    int memberSize = 0;
    int commentTimes = 0;
    int childNum = 0;
    bool newStatus = false;
    bool newComment = false;
    bool liked = false;
    int likedNum = 0;
};

// One row of the task pages' lists: the list form of a task and what the list shows beside it.
struct ActTaskListItem : TaskBaseInfo {
    bool isFollower = false;
    TaskLastCmmtInfo lastComment;
    // Likes the signed-in user's own comments on the task received.
    int myCommentLikedNum = 0;
};

// One task of the tasks-by-period list.
struct TaskPeriodRecord {
    QString id;
    QString showId;
    QString creatorId;
    QString creatorName;
    QString managerId;
    QString managerName;
    QString name;
    QString status;
    int groupType = 0;
    int progressPercent = 0;
    QString projectId;
    QString kpiId;
    QString crmId;
    bool liked = false;
    int likedNum = 0;
};

Q_DECLARE_METATYPE(TaskAttachInfo)
Q_DECLARE_METATYPE(TaskUserInfo)
Q_DECLARE_METATYPE(TaskCmmtInfo)
Q_DECLARE_METATYPE(TaskLastCmmtInfo)
Q_DECLARE_METATYPE(TaskHistoryInfo)
Q_DECLARE_METATYPE(TaskTagInfo)
Q_DECLARE_METATYPE(TaskBaseInfo)
Q_DECLARE_METATYPE(TaskDetailInfo)
Q_DECLARE_METATYPE(ActTaskListItem)
Q_DECLARE_METATYPE(QList<ActTaskListItem>)
Q_DECLARE_METATYPE(TaskPeriodRecord)
