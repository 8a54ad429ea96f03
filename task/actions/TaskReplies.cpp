/*
 * Turns reply bytes into records in the same steps for each reader: parse the body to an object,
 * let checkResult judge it and set the message, then walk the payload and keep the entries that
 * parse. Entries that fail to parse or belong to another company are skipped silently and do not
 * fail the reply. Results go into the caller's containers, which are added to and not cleared, so
 * callers pass empty ones when they want just this reply.
 */
#include "task/actions/TaskReplies.h"

#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "app/SessionValues.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// A missing key or a value that is not an array gives an empty array, so a good envelope without
// its payload still counts as success with no entries.
QJsonArray arrayOf(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toArray(); }

bool ownCompany(const QString& compId) { return compId == getCompanyId(); }

// The list rows travel through queued signals under these names.
void registerTaskListTypes() {
    qRegisterMetaType<ActTaskListItem>("ActTaskListItem");
    qRegisterMetaType<QList<ActTaskListItem>>("QList<ActTaskListItem>");
}
// Runs registerTaskListTypes during static initialisation, so the types are known before main
// begins and no caller has to register them.
Q_CONSTRUCTOR_FUNCTION(registerTaskListTypes)
} // namespace

QJsonObject TaskReplies::object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

bool TaskReplies::envelope(const QByteArray& body, const QString& failText, QString& msg) {
    return JsonReply().checkResult(object(body), failText, msg);
}

// Assigns through the base reference, so just the TaskBaseInfo part is copied; whatever
// ActTaskListItem adds keeps its default value.
ActTaskListItem TaskReplies::listItem(const TaskBaseInfo& task) {
    ActTaskListItem item;
    static_cast<TaskBaseInfo&>(item) = task;
    return item;
}

bool TaskReplies::tree(const QByteArray& body, QList<TaskBaseInfo>& list, QHash<QString, bool>& followed,
                       QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("获取任务树失败！！！"), msg))
        return false;
    const QString me = getUserId();
    for (const QJsonValue& v : arrayOf(reply, "list")) {
        const QJsonObject o = v.toObject();
        TaskBaseInfo simple;
        // Each entry is parsed twice, once in list form and once in detail form, because the
        // follower ids come from the detail. The two results are independent: an entry can reach
        // one output without the other, so a lookup in `followed` by a task of `list` must allow
        // for a miss.
        if (JsonTask().parseTaskSimple(o, simple) && ownCompany(simple.compId))
            list.append(simple);
        TaskDetailInfo detail;
        if (JsonTask().parseTaskDetail(o, detail) && ownCompany(detail.compId))
            followed.insert(detail.uuid, detail.followers.contains(me));
    }
    return true;
}

bool TaskReplies::commentPage(const QByteArray& body, CommentPage& page, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("获取评论失败！！！"), msg))
        return false;
    // The total is the server's own figure and is not adjusted for comments skipped below, so it
    // can differ from the number appended.
    page.total = reply.value(QStringLiteral("total")).toInt();
    for (const QJsonValue& v : arrayOf(reply, "comment")) {
        TaskCmmtInfo c;
        if (JsonComment().parseComment(v.toObject(), c))
            page.comments.append(c);
    }
    return true;
}

bool TaskReplies::lastComments(const QByteArray& body, QHash<QString, TaskLastCmmtInfo>& last, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("获取最后一条评论失败！！！"), msg))
        return false;
    for (const QJsonValue& v : arrayOf(reply, "list")) {
        TaskLastCmmtInfo c;
        // Keyed by subject id: if a subject occurs twice in the reply, the later entry replaces
        // the earlier one.
        if (JsonComment().parseLastComment(v.toObject(), c))
            last.insert(c.subjectId, c);
    }
    return true;
}

bool TaskReplies::history(const QByteArray& body, QList<TaskHistoryInfo>& logs, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("获取任务变动历史失败！！！"), msg))
        return false;
    for (const QJsonValue& v : arrayOf(reply, "log")) {
        TaskHistoryInfo h;
        if (JsonTaskHistory().parseHistory(v.toObject(), h))
            logs.append(h);
    }
    return true;
}

bool TaskReplies::lock(const QByteArray& body, TaskDetailInfo& task, QString& key, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("申请修改失败！！！"), msg))
        return false;
    // Must stay ahead of the task checks, since the early return below would otherwise lose the
    // key. A reply without a lock object gives an empty key.
    key = reply.value(QStringLiteral("lock")).toObject().value(QStringLiteral("key")).toString();
    // Parsed into a local first, so the caller's task is left untouched when the reply's task is
    // refused.
    TaskDetailInfo parsed;
    if (!JsonTask().parseTaskDetail(reply.value(QStringLiteral("task")).toObject(), parsed) ||
        !ownCompany(parsed.compId))
        return false;
    task = parsed;
    return true;
}

bool TaskReplies::lockHolder(const QByteArray& body, QString& creatorId, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("获取锁信息失败！！！"), msg))
        return false;
    // If the lock or its creator is absent the result is an empty id, still with a true return.
    creatorId = reply.value(QStringLiteral("lock")).toObject().value(QStringLiteral("creator_id")).toString();
    return true;
}

bool TaskReplies::taskList(const QByteArray& body, int& count, QList<ActTaskListItem>& rows, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("查询任务失败！！！"), msg))
        return false;
    // Taken from the reply before the company filter: with a count of 10 and two rows of another
    // company, `rows` gains 8 while `count` stays 10.
    count = reply.value(QStringLiteral("count")).toInt();
    for (const QJsonValue& v : arrayOf(reply, "task")) {
        TaskBaseInfo t;
        if (JsonTask().parseTaskSimple(v.toObject(), t) && ownCompany(t.compId))
            rows.append(listItem(t));
    }
    return true;
}

bool TaskReplies::periodList(const QByteArray& body, QList<TaskPeriodRecord>& list, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("任务列表获取失败！！！"), msg))
        return false;
    for (const QJsonValue& v : arrayOf(reply, "list")) {
        TaskBaseInfo t;
        // The company test reads what the parser filled in, so it has to come second; the short
        // circuit keeps it from running after a failed parse.
        if (!JsonTask().parseTaskSimple(v.toObject(), t) || !ownCompany(t.compId))
            continue;
        TaskPeriodRecord r;
        r.id = t.uuid;
        r.showId = t.showId;
        r.creatorId = t.creatorId;
        r.creatorName = t.creatorName;
        r.managerId = t.managerId;
        r.managerName = t.managerName;
        r.name = t.name;
        r.status = t.status;
        r.groupType = t.groupType;
        r.progressPercent = t.progressPercent;
        list.append(r);
    }
    return true;
}

bool TaskReplies::readIds(const QByteArray& body, QStringList& ids, QString& msg) {
    const QJsonObject reply = object(body);
    if (!JsonReply().checkResult(reply, QStringLiteral("设置已读失败！！！"), msg))
        return false;
    // An element that is not a string is appended as an empty id, so the list keeps the length and
    // order of the array.
    for (const QJsonValue& v : arrayOf(reply, "res"))
        ids << v.toString();
    return true;
}
