// Feeds arbitrary bytes through the task reply readers: detail, tree, comment pages, last
// comments, history, lock, lists, periods, read marks and the reconciliation page. Raw bytes
// seldom form JSON, so the bytes also drive a small generator that builds replies from the keys
// the readers use, with the session's company often enough to reach the accepting paths.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "FuzzJsonGen.h"
#include "app/SessionValues.h"
#include "task/actions/ActTaskSyncCheck.h"
#include "task/actions/TaskDetailReply.h"
#include "task/actions/TaskReplies.h"

namespace {
// Names the generator may use as keys. A key that a reader looks up but that is absent here is
// reached only by raw bytes.
const std::initializer_list<const char*> kKeys = {
    "result",      "msg",          "task",          "list",       "comment",   "log",        "lock",
    "key",         "creator_id",   "res",           "count",      "total",     "uuid",       "show_id",
    "name",        "detail",       "comp_id",       "rel",        "creator",   "manager",    "partner",
    "follower",    "attach_file",  "nick_name",     "tags",       "version",   "subject_id", "content",
    "create_date", "last_up_date", "plan_end_date", "liked_user", "liked_num", "file_num",   "comment_times",
    "delete",      "group_type",   "lifecycle",     "size"};
// One constant serves three places that must agree: the session's company, a value offered to the
// generator, and the company the checks expect. If they differed, built replies would hardly ever
// be accepted and the checks would see little.
const char* const kCompany = "c-fuzz";

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Every reader gets the same bytes with containers of its own; only msg is shared, and its text is
// never checked.
void readAll(const QByteArray& bytes) {
    const QString company = QString::fromLatin1(kCompany);
    QString msg;
    TaskDetailInfo detail;
    // The company is compared only for an accepted reply, as a refused one may leave detail
    // unfilled.
    if (parseTaskDetailReply(bytes, detail, msg))
        check(detail.compId == company);

    QList<TaskBaseInfo> tree;
    QHash<QString, bool> followed;
    // The return value is ignored on purpose of the check below: whatever tasks come out must
    // belong to the session's company, even if the reply as a whole was refused.
    TaskReplies::tree(bytes, tree, followed, msg);
    for (const TaskBaseInfo& t : tree)
        check(t.compId == company);

    CommentPage page;
    TaskReplies::commentPage(bytes, page, msg);
    // The number must follow the list that was read, not a count in the reply: two attachments
    // mean attachNum 2.
    for (const TaskCmmtInfo& c : page.comments)
        check(c.attachNum == c.attachments.size());

    QHash<QString, TaskLastCmmtInfo> last;
    TaskReplies::lastComments(bytes, last, msg);
    // Each comment is filed under its own subject, so key and record cannot disagree.
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        check(it.key() == it.value().subjectId);

    QList<TaskHistoryInfo> logs;
    TaskReplies::history(bytes, logs, msg);

    TaskDetailInfo locked;
    QString key;
    if (TaskReplies::lock(bytes, locked, key, msg))
        check(locked.compId == company);
    QString holder;
    TaskReplies::lockHolder(bytes, holder, msg);

    int count = 0;
    QList<ActTaskListItem> rows;
    TaskReplies::taskList(bytes, count, rows, msg);
    for (const ActTaskListItem& r : rows)
        check(r.compId == company && !r.isFollower && r.myCommentLikedNum == 0);

    QList<TaskPeriodRecord> period;
    TaskReplies::periodList(bytes, period, msg);
    for (const TaskPeriodRecord& p : period)
        check(p.projectId.isEmpty() && !p.liked);

    QStringList ids;
    TaskReplies::readIds(bytes, ids, msg);
    ActTaskSyncCheckRsp checkPage;
    ActTaskSyncCheck::parseReply(bytes, checkPage);
    // A failed page must hand on no ids, not even those read before the failure.
    if (!checkPage.isSucced)
        check(checkPage.taskIds.isEmpty());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static is set by the first input only, and before any reader runs, since acceptance is
    // checked against the session's company. Later inputs share these session values.
    static const bool once = [] {
        setCompanyId(QString::fromLatin1(kCompany));
        setUserId(QStringLiteral("u-fuzz"));
        return true;
    }();
    Q_UNUSED(once);
    readAll(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FuzzJsonGen gen(data, size, kKeys, {kCompany});
    readAll(QJsonDocument(gen.object(3)).toJson(QJsonDocument::Compact));
    return 0;
}
