#pragma once
// The replies of the task queries, read into their records. Stateless; every reader checks the
// envelope first (raising the hub's token and update signals for their codes), reads the rest
// only after a good envelope, and takes tasks only of the signed-in company.

#include "api/TaskRecords.h"
#include "task/store/TaskStoreRecords.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class TaskReplies {
public:
    // The reply's JSON object; an empty one for a body that is not an object.
    static QJsonObject object(const QByteArray& body);
    static bool envelope(const QByteArray& body, const QString& failText, QString& msg);

    // The tree around a task: its tasks in reply order and, per task, whether the signed-in
    // user follows it.
    static bool tree(const QByteArray& body, QList<TaskBaseInfo>& list, QHash<QString, bool>& followed,
                     QString& msg);
    static bool commentPage(const QByteArray& body, CommentPage& page, QString& msg);
    static bool lastComments(const QByteArray& body, QHash<QString, TaskLastCmmtInfo>& last, QString& msg);
    static bool history(const QByteArray& body, QList<TaskHistoryInfo>& logs, QString& msg);
    // The granted lock: the task and its key. `key` is read whenever the envelope is good, so a
    // lock granted with a task that is then refused can still be given up.
    static bool lock(const QByteArray& body, TaskDetailInfo& task, QString& key, QString& msg);
    static bool lockHolder(const QByteArray& body, QString& creatorId, QString& msg);
    static bool taskList(const QByteArray& body, int& count, QList<ActTaskListItem>& rows, QString& msg);
    static bool periodList(const QByteArray& body, QList<TaskPeriodRecord>& list, QString& msg);
    static bool readIds(const QByteArray& body, QStringList& ids, QString& msg);

    // A list row made from the list form of a task.
    static ActTaskListItem listItem(const TaskBaseInfo& task);
};
