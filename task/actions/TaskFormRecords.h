#pragma once
// What the create and modify windows hand to the task write actions.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// One principal's own line of a task with several principals.
struct SubTaskRecord {
    QString title;
    QDateTime planStartDate;
    QDateTime planEndDate;
};

struct TaskCreateRecord {
    QString name;
    QString detail;
    QString summary;
    QString parentId;
    int parentTaskType = 0;
    QList<QString> managerIds;
    QHash<QString, SubTaskRecord> subTasks; // by principal's user id
    QList<QString> partnerIds;
    int priority = 0;
    QDateTime planStartDate;
    QDateTime planEndDate;
    qint64 lifecycle = 0;
    QString cronExpression;
    QList<QString> attachmentIds;
    QList<QString> tagNames;
    QMap<QString, QString> tagMap; // only the values (tag names) travel
};

struct TaskModifyRecord {
    QString taskId;
    QString showId;
    QString status;
    QString lockKey;
    QString name;
    QString detail;
    QString summary;
    int priority = 0;
    QString parentId;
    int groupType = 0;
    QDateTime planEndDate;
    QDateTime planStartDate;
    qint64 lifecycle = 0;
    QString cronExpression;
    QList<QString> managerIds;
    QList<QString> partnerIds;
    QList<QString> attachmentIds;
    QList<QString> tagNames;
    QMap<QString, QString> tagMap;
    QHash<QString, QString> followers; // only the user ids travel
};
