/*
 * Answers the task requests below /qtask/api/ from tasks, comments and histories held in memory.
 * handle() fills the store through build() at the first request, and route() picks the method
 * whose JSON becomes the reply. Tasks, comments and deletions are numbered by separate rising
 * counters, and the sync methods return what lies above the number the client sends, so a changed
 * task needs touch() to be sent again. view() and commentView() shape a stored object for one
 * reader. An edit runs from takeLock() to modify() or giveUpLock() with the key; changeField()
 * asks for a role in the task instead.
 */
#include "tests/support/localservice/DemoTaskApi.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoAttachFiles.h"
#include "tests/support/localservice/DemoFileApi.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {
const QString kApi = QStringLiteral("/qtask/api/");
constexpr qint64 kDay = 86400000;
constexpr qint64 kBase = 1796083200000; // 2026-12-01 00:00 UTC
// Both the default and the upper bound of a sync page.
constexpr int kMaxPage = 500;

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
QJsonObject ok() { return {{"result", 0}, {"msg", QStringLiteral("操作成功")}}; }
// A refusal is an ordinary reply with result -1 and a message to show; it still counts as handled,
// unlike a path that route() does not know.
QJsonObject failure(const QString& msg) { return {{"result", -1}, {"msg", msg}}; }

// The form wins over the query. An empty form value falls through to the query as well, so an
// empty result does not tell a missing field from a blank one; hasField() does.
QString field(const HttpTestRequest& req, const QString& name) {
    const QString v = req.formValue(name);
    return v.isEmpty() ? req.queryValue(name) : v;
}

// The values of a name that may be repeated, such as member_uuid or subject_id: those of the form
// first, then those of the query, duplicates kept.
QStringList fields(const HttpTestRequest& req, const QString& name) {
    QStringList out;
    for (const auto& kv : req.form)
        if (kv.first == name)
            out << kv.second;
    for (const auto& kv : req.query)
        if (kv.first == name)
            out << kv.second;
    return out;
}

// True for a field sent with an empty value too: "parent_uuid=" is present, though field() returns
// an empty string for it.
bool hasField(const HttpTestRequest& req, const QString& name) {
    for (const auto& kv : req.form)
        if (kv.first == name)
            return true;
    for (const auto& kv : req.query)
        if (kv.first == name)
            return true;
    return false;
}

// The fallback stands in for a missing field and also for text that is no int, such as "abc" or
// "99999999999", so callers need no error path of their own.
int number(const HttpTestRequest& req, const QString& name, int fallback) {
    bool good = false;
    const int n = field(req, name).toInt(&good);
    return good ? n : fallback;
}

// "a/b/<id>.json" → "<id>" for a path below `prefix`; empty when the path is not one.
QString idAfter(const QString& path, const QString& prefix) {
    if (!path.startsWith(prefix) || !path.endsWith(QLatin1String(".json")))
        return QString();
    // The 5 is the length of ".json": "task/detail/t-0001.json" has 23 characters, less 12 for the
    // prefix and 5 for the ending leaves the 6 of "t-0001".
    const QString id = path.mid(prefix.size(), path.size() - prefix.size() - 5);
    // An id with a slash is refused, so the short prefix "task/" does not take
    // "task/detail/t-0001.json" for a task called "detail/t-0001".
    return id.contains(QLatin1Char('/')) ? QString() : id;
}

// What differs by hand between the demo tasks; build() works out people, dates, files and tags
// from the row's position. The name is UTF-8 and has to be read with fromUtf8().
struct Seed {
    const char* name;
    const char* status;
    int groupType;
    int priority;
    int progress;
};

// The order of the rows matters: row 0 becomes t-0001 with the number T101, row 39 t-0040 with
// T140. A row put in the middle shifts the ids, people, dates and parents of those after it. The
// comment loop in build() counts to 40 by itself, so a change in the number of rows concerns it
// too.
const Seed kSeeds[] = {
    {"年度预算编制", "RUNNING", 3, 3, 40},       {"官网改版上线", "RUNNING", 0, 2, 65},
    {"客户满意度回访", "WAITING", 0, 1, 0},      {"春季招聘计划", "WAITING_AGREE", 0, 2, 0},
    {"周例会纪要整理", "RUNNING", 1, 1, 20},     {"服务器迁移演练", "POST_PONE", 0, 3, 30},
    {"产品路线图评审", "FINISH", 0, 2, 100},     {"合同模板更新", "FINISH_DELAY", 0, 1, 100},
    {"展会物料准备", "CANCEL", 0, 1, 10},        {"季度目标拆解", "RUNNING", 3, 3, 50},
    {"移动端性能优化", "RUNNING", 0, 3, 35},     {"数据看板设计", "RUNNING", 4, 2, 55},
    {"用户手册翻译", "WAITING", 4, 1, 0},        {"安全漏洞修复", "RUNNING", 0, 3, 80},
    {"月度财务对账", "RUNNING", 1, 2, 60},       {"新人入职培训", "FINISH", 0, 1, 100},
    {"渠道伙伴大会", "WAITING_AGREE", 3, 2, 0},  {"接口文档补全", "RUNNING", 0, 1, 45},
    {"发布流程梳理", "POST_PONE", 0, 2, 15},     {"竞品分析报告", "FINISH", 0, 2, 100},
    {"办公网络升级", "RUNNING", 0, 2, 70},       {"客服知识库整理", "WAITING", 0, 1, 0},
    {"市场活动复盘", "FINISH_DELAY", 0, 1, 100}, {"供应商评估", "RUNNING", 5, 2, 25},
    {"测试用例评审", "RUNNING", 0, 2, 50},       {"品牌视觉规范", "CANCEL", 0, 1, 5},
    {"年会节目排练", "WAITING", 0, 1, 0},        {"报销系统对接", "RUNNING", 0, 3, 40},
    {"每日站会", "RUNNING", 1, 1, 10},           {"销售培训课件", "RUNNING", 0, 2, 30},
    {"用户访谈计划", "WAITING_AGREE", 0, 2, 0},  {"日志平台搭建", "RUNNING", 0, 3, 60},
    {"季度述职材料", "FINISH", 0, 1, 100},       {"客户案例撰写", "RUNNING", 4, 1, 20},
    {"会议室改造", "POST_PONE", 0, 1, 0},        {"代码规范宣讲", "FINISH", 0, 1, 100},
    {"合作协议谈判", "RUNNING", 5, 3, 45},       {"版本回归测试", "RUNNING", 0, 2, 75},
    {"员工满意度调查", "WAITING", 0, 1, 0},      {"年终总结", "RUNNING", 0, 2, 10},
};
} // namespace

QString DemoTaskApi::otherCompanyId() { return QStringLiteral("c0a80002-other-comp"); }

// The service is the QObject parent and so deletes this object. The registered function keeps a
// plain `this`, and the store is not filled here but at the first request, when the service's
// people are needed.
DemoTaskApi::DemoTaskApi(LocalDemoService* service) : QObject(service), m_service(service) {
    service->addEndpoints([this](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return handle(req, me, out);
    });
}

// An unknown id gives an empty object here, where person() would make up an entry with the id as
// its name; that lets the form code tell an unknown user from a known one.
DemoTaskForms::PersonOf DemoTaskApi::knownPerson() const {
    return [this](const QString& userId) {
        return m_service->findById(userId) ? person(userId) : QJsonObject();
    };
}

DemoTaskForms::FileOf DemoTaskApi::uploadedFile() const {
    // Looked up among the service's children at each call rather than kept from the constructor,
    // so the file part may be created after this one. Without it each file id gives an empty
    // object.
    const DemoFileApi* files = m_service->findChild<DemoFileApi*>();
    return [files](const QString& fileId) { return files ? files->attachmentOf(fileId) : QJsonObject(); };
}

// An unknown user is shown under the bare id instead of failing, so an entry has a nick_name in
// either case.
QJsonObject DemoTaskApi::person(const QString& userId) const {
    const DemoPerson* p = m_service->findById(userId);
    return {{"uuid", userId}, {"nick_name", p ? p->nickName : userId}};
}

// Stores a task whose uuid, show_id and rel are already set, and starts its history with a
// creation entry in the name of the first creator. The version is written over any the object
// brought along, so tasks added later sync later.
void DemoTaskApi::addTask(QJsonObject obj) {
    Task t;
    obj.insert("version", ++m_taskVersion);
    t.obj = obj;
    m_tasks.append(t);
    const QString id = obj.value("uuid").toString();
    const QString creator =
        obj.value("rel").toObject().value("creator").toArray().at(0).toObject().value("uuid").toString();
    m_logs[id].append(QJsonObject{{"uuid", "log-" + QString::number(++m_serial)},
                                  {"subject_id", id},
                                  {"creator_id", creator},
                                  {"content", QStringLiteral("创建了任务")},
                                  {"create_date", obj.value("create_date")},
                                  {"last_up_date", obj.value("create_date")},
                                  {"delete", 0},
                                  {"version", 1}});
}

// Stores the comment even when the task is unknown; then only the count on the task is left out.
// Appending matters to postComment(), which takes the last element as the one just added.
void DemoTaskApi::addComment(const QString& taskId, const QString& authorId, const QString& text, qint64 when,
                             const QStringList& likedBy) {
    Comment c;
    c.taskId = taskId;
    // Comments count their versions apart from tasks. The number is kept beside the object, for
    // comparing and sorting, and in it, for the client.
    c.version = ++m_commentVersion;
    QJsonArray liked;
    for (const QString& u : likedBy) {
        const DemoPerson* p = m_service->findById(u);
        liked.append(QJsonObject{
            {"uuid", u}, {"ico", ""}, {"sex", p ? p->sex : 0}, {"nick_name", p ? p->nickName : u}});
    }
    c.obj = QJsonObject{{"uuid", "cm-" + QString::number(++m_serial)},
                        {"subject_id", taskId},
                        {"name", ""},
                        {"content", text},
                        {"summary", text.left(20)},
                        {"create_date", double(when)},
                        {"last_up_date", double(when)},
                        {"delete", 0},
                        {"version", c.version},
                        {"liked_num", liked.size()},
                        {"liked_user", liked},
                        {"rel", QJsonObject{{"creator", QJsonArray{person(authorId)}}}}};
    m_comments.append(c);
    const int i = find(taskId);
    if (i >= 0) {
        QJsonObject& o = m_tasks[i].obj;
        // The count is held as a string, so it is read, raised and written back as one: "2"
        // becomes "3", and a missing value counts as 0.
        o.insert("comment_times", QString::number(o.value("comment_times").toString().toInt() + 1));
    }
}

// Fills the store once, from handle() or deleteTask(), whichever comes first. Nothing in the seed
// is random, so the same list of people gives the same tasks, comments and versions in each run,
// and tests can name them.
void DemoTaskApi::build() {
    if (m_built)
        return;
    m_built = true;
    QStringList people;
    for (const DemoPerson& p : m_service->people())
        people << p.uuid;
    // Without people the picks below would divide by zero. The flag is already set at this point,
    // so the service must know its people before the first request; a later call does not fill the
    // store.
    if (people.isEmpty())
        return;
    const QJsonArray tags{
        QJsonObject{{"uuid", "tag-1"}, {"name", QStringLiteral("重要")}, {"type", "task"}, {"version", 1}},
        QJsonObject{{"uuid", "tag-2"}, {"name", QStringLiteral("客户")}, {"type", "task"}, {"version", 1}},
        QJsonObject{
            {"uuid", "tag-3"}, {"name", QStringLiteral("季度目标")}, {"type", "task"}, {"version", 1}}};
    const int n = int(sizeof(kSeeds) / sizeof(kSeeds[0]));
    for (int i = 0; i < n; ++i) {
        const Seed& s = kSeeds[i];
        const QString id = QStringLiteral("t-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Roles rotate through the people. With four of them, row 0 has person 0 as creator, 1 as
        // manager, 2 and 3 as partners and 3 as follower; row 1 starts at person 1. With fewer
        // people the indexes wrap, and one person holds several roles.
        const QString creator = people.at(i % people.size());
        const QString manager = people.at((i + 1) % people.size());
        QJsonObject rel{{"creator", QJsonArray{person(creator)}}, {"manager", QJsonArray{person(manager)}}};
        QJsonArray partners;
        partners.append(person(people.at((i + 2) % people.size())));
        if (i % 3 == 0)
            partners.append(person(people.at((i + 3) % people.size())));
        rel.insert("partner", partners);
        if (i % 2 == 0)
            rel.insert("follower", QJsonArray{person(people.at((i + 3) % people.size()))});
        int files = 0;
        // Rows 1, 6, 11 and so on up to 36 have a document; of these, rows 6, 16, 26 and 36 get
        // the PDF as well.
        if (i % 5 == 1) {
            // The size is measured on the document made for the same name, so a renamed file gets
            // its matching size. mid(2) cuts the "f-" off the id: "f-t-0002" gives "md5-t-0002".
            auto file = [&](const QString& fileId, const QString& fileName, const char* type) {
                return QJsonObject{
                    {"uuid", fileId},
                    {"name", fileName},
                    {"expand", type},
                    {"size", DemoAttachFiles::document(fileName).size()},
                    {"url", DemoAttachFiles::url(m_service->http()->baseUrl(), fileId, fileName)},
                    {"check_num", "md5-" + fileId.mid(2)},
                    {"version", 1}};
            };
            QJsonArray attached{file("f-" + id, QString::fromUtf8(s.name) + ".docx", "docx")};
            // Every other one also has its plan as a PDF.
            if (i % 10 == 6)
                attached.append(file("f-" + id + "-pdf", QString::fromUtf8(s.name) + "计划.pdf", "pdf"));
            files = attached.size();
            rel.insert("attach_file", attached);
        }
        // Creation runs from 60 days before the base date for row 0 to 21 days before it for row
        // 39. Planned ends run from 20 days before the base to 19 days after, with row 20 right on
        // it, so the lists hold tasks on both sides of that date.
        const qint64 created = kBase - (60 - i) * kDay;
        // file_num, member_size, comment_times and child_num are strings, and the code that raises
        // them later reads them as strings; a JSON number there would read as 0. member_size
        // counts creator, manager and partners, not followers: two partners give "4".
        QJsonObject t{
            {"uuid", id},
            // Three digits at least, as the chats link task numbers.
            {"show_id", QStringLiteral("T%1").arg(i + 101)},
            {"name", QString::fromUtf8(s.name)},
            {"detail",
             QStringLiteral("<p>%1：请按计划推进，有问题在评论里说。</p>").arg(QString::fromUtf8(s.name))},
            {"summary", QString::fromUtf8(s.name)},
            {"group_type", s.groupType},
            {"comp_id", LocalDemoService::companyId()},
            {"rel", rel},
            {"priority", s.priority},
            {"plan_start_date", double(created + kDay)},
            {"plan_end_date", double(kBase + (i - 20) * kDay)},
            {"status", QString::fromLatin1(s.status)},
            {"progress_percent", s.progress},
            {"create_date", double(created)},
            {"last_up_date", double(created + 2 * kDay)},
            {"last_opt_date", double(created + 3 * kDay)},
            {"delete", 0},
            {"lock_status", 0},
            {"file_num", QString::number(files)},
            {"member_size", QString::number(2 + partners.size())},
            {"comment_times", "0"},
            {"child_num", "0"},
            {"liked", 0},
            {"liked_num", i % 4}};
        // Only group types 1 and 5 repeat, which is rows 4, 14, 23, 28 and 36 of the seeds.
        if (s.groupType == 1 || s.groupType == 5) {
            // Working days from 9:00, each occurrence nine hours long.
            t.insert("cron_expression", "0 0 9 ? * 2-6");
            t.insert("lifecycle", 9 * 3600000);
        }
        // The prefix takes in FINISH_DELAY too. The real end lies two days before the planned one:
        // row 6 was planned for 14 days before the base date and ended 16 days before it.
        if (QByteArray(s.status).startsWith("FINISH"))
            t.insert("real_end_date", double(kBase + (i - 22) * kDay));
        // Each fourth row has one tag, and i % 3 varies it: row 0 gets the first, row 4 the
        // second, row 8 the third, row 12 the first again.
        if (i % 4 == 0)
            t.insert("tags", QJsonArray{tags.at(i % 3)});
        // Children under the first plans and goals.
        if (i >= 10 && i < 16)
            t.insert("parent_uuid", i < 13 ? QStringLiteral("t-0001") : QStringLiteral("t-0010"));
        addTask(t);
    }
    // Counts the children once the seeds are stored and before the two special tasks below are
    // added, so neither of them is counted. Rows 10 to 12 give t-0001 a child_num of "3", rows 13
    // to 15 do the same for t-0010. A task without a parent looks up an empty id, which finds
    // nothing.
    for (int i = 0; i < m_tasks.size(); ++i) {
        const QString parent = m_tasks[i].obj.value("parent_uuid").toString();
        const int p = find(parent);
        if (p >= 0)
            m_tasks[p].obj.insert("child_num",
                                  QString::number(m_tasks[p].obj.value("child_num").toString().toInt() + 1));
    }
    // T102 waits for the approval of a modified copy; the copy itself is nobody's to list.
    if (m_tasks.size() > 1) {
        // Taken before modify_to is set on the original, so the copy points back through
        // modify_from and has no modify_to itself. Its id is "t-0002-modified" and its number
        // "T102-M", so looking up either task by id or number stays unambiguous.
        QJsonObject copy = m_tasks[1].obj;
        const QString original = copy.value("uuid").toString();
        copy.insert("uuid", original + "-modified");
        copy.insert("show_id", copy.value("show_id").toString() + "-M");
        copy.insert("name", copy.value("name").toString() + QStringLiteral("（第二期）"));
        copy.insert("plan_end_date", copy.value("plan_end_date").toDouble() + 7 * kDay);
        copy.insert("modify_from", original);
        // The copy keeps creator and manager only; partners, followers and files of the original
        // are dropped.
        copy.insert("rel", QJsonObject{{"creator", copy.value("rel").toObject().value("creator")},
                                       {"manager", copy.value("rel").toObject().value("manager")}});
        // Appended directly instead of through addTask(), so the copy gets a version but no
        // creation entry in a history. pendingCopy hides it from the lists and syncs, while
        // detail() still returns it by its id.
        Task t;
        t.obj = copy;
        t.obj.insert("version", ++m_taskVersion);
        t.pendingCopy = true;
        m_tasks.append(t);
        // The original is indexed anew, as the append above may have moved the elements. Its
        // version stays as it was, which does no harm before the first sync.
        m_tasks[1].obj.insert("modify_to", original + "-modified");
    }
    // A task of another company that the client must never show.
    QJsonObject other{{"uuid", "t-other-0001"},
                      {"show_id", "T9001"},
                      {"name", QStringLiteral("外部公司任务")},
                      {"comp_id", otherCompanyId()},
                      {"status", "RUNNING"},
                      {"parent_uuid", "t-0001"},
                      {"rel", QJsonObject{{"creator", QJsonArray{person(people.first())}},
                                          {"manager", QJsonArray{person(people.at(1 % people.size()))}}}},
                      {"create_date", double(kBase - 5 * kDay)},
                      {"last_up_date", double(kBase - 5 * kDay)},
                      {"comment_times", "0"},
                      {"delete", 0}};
    // The first two people have roles in this task, so the syncs do send it to them, and comp_id
    // is what sets it apart. It also names t-0001 as parent: tree() lists it there, though
    // child_num, counted earlier, leaves it out.
    addTask(other);
    static const char* const remarks[] = {"收到，我今天先过一遍。", "初稿已上传，请大家看看。",
                                          "这里的时间点需要再确认一下。", "已和客户沟通，没问题。",
                                          "辛苦了！"};
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("t-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // A row has i % 4 comments: none for row 0, three for row 3, 60 in all. Row 3 starts with
        // person 3 writing, liked by persons 4 and 5, each index wrapped to the number of people.
        // The size checks keep an author from liking their own comment.
        for (int k = 0; k < i % 4; ++k) {
            const QString author = people.at((i + k) % people.size());
            QStringList likedBy;
            if (k == 0 && people.size() > 1)
                likedBy << people.at((i + k + 1) % people.size());
            if (i % 3 == 0 && people.size() > 2)
                likedBy << people.at((i + k + 2) % people.size());
            addComment(id, author, QString::fromUtf8(remarks[(i + k) % 5]),
                       kBase - (40 - i) * kDay + k * 3600000, likedBy);
        }
    }
    // T101, the task the demo opens first, is discussed too. Added last, so that the other
    // comments keep their versions.
    for (int k = 0; k < 3 && !m_tasks.isEmpty(); ++k)
        addComment(QStringLiteral("t-0001"), people.at((k + 2) % people.size()),
                   QString::fromUtf8(remarks[k]), kBase - 40 * kDay + (k + 1) * 3600000,
                   k == 0 ? QStringList{people.first()} : QStringList{});
}

// The position in m_tasks, or -1. Deleted tasks are found too, as they stay in the store, so
// callers that must not touch them check `deleted` themselves. Take the index again after an
// append rather than holding a reference.
int DemoTaskApi::find(const QString& id) const {
    for (int i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].obj.value("uuid").toString() == id)
            return i;
    return -1;
}

// For requests that know a task by its number, such as "T101", instead of its uuid; deleted tasks
// are found here as well.
int DemoTaskApi::findByShowId(const QString& showId) const {
    for (int i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].obj.value("show_id").toString() == showId)
            return i;
    return -1;
}

// A role missing from rel reads as an empty array, so the answer is then false.
bool DemoTaskApi::hasRole(const QJsonObject& task, const char* role, const QString& userId) const {
    for (const QJsonValue& v : task.value("rel").toObject().value(QLatin1String(role)).toArray())
        if (v.toObject().value("uuid").toString() == userId)
            return true;
    return false;
}

// One of the four roles is enough. Deletion is left out on purpose of the answer: syncDeleted()
// must still reach those who had the task, so the other callers test `deleted` on their own.
bool DemoTaskApi::visibleTo(const Task& t, const QString& userId) const {
    if (t.pendingCopy)
        return false;
    for (const char* role : {"creator", "manager", "partner", "follower"})
        if (hasRole(t.obj, role, userId))
            return true;
    return false;
}

// Ends a change to a stored task: the new version puts it above what clients have seen, so their
// next sync fetches it. Call it after the change and before writing the history, which takes its
// time from last_up_date.
void DemoTaskApi::touch(Task& t) {
    t.obj.insert("version", ++m_taskVersion);
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    t.obj.insert("last_up_date", now);
    t.obj.insert("last_opt_date", now);
}

// Works on a copy, so what depends on the reader or on the moment, such as the lock, deletion and
// new_comment, does not end up in the store.
QJsonObject DemoTaskApi::view(const Task& t, const QString& userId) const {
    QJsonObject o = t.obj;
    o.insert("lock_status", t.lockHolder.isEmpty() ? 0 : 1);
    if (t.deleted)
        o.insert("delete", 1);
    // What the reader has not seen: comments of others after the task's creation.
    bool fresh = false;
    // No record is kept of what a user has read. A comment by someone else counts as new when its
    // version divides by three: version 6 marks its task for everybody but its author, version 7
    // for nobody. The answer thus stays the same from call to call, also after task/read.
    for (const Comment& c : m_comments)
        if (c.taskId == t.obj.value("uuid").toString() &&
            c.obj.value("rel")
                    .toObject()
                    .value("creator")
                    .toArray()
                    .at(0)
                    .toObject()
                    .value("uuid")
                    .toString() != userId &&
            c.version % 3 == 0)
            fresh = true;
    o.insert("new_comment", fresh ? 1 : 0);
    return o;
}

// `liked` is worked out for the reader from liked_user, so one stored comment serves all;
// liked_num was fixed when the comment was added.
QJsonObject DemoTaskApi::commentView(const Comment& c, const QString& userId) const {
    QJsonObject o = c.obj;
    bool liked = false;
    for (const QJsonValue& v : o.value("liked_user").toArray())
        liked = liked || v.toObject().value("uuid").toString() == userId;
    o.insert("liked", liked ? 1 : 0);
    return o;
}

// Newest first, which lastComments() relies on when it takes the first element. An unknown task
// gives an empty list. The pointers lead into m_comments, so nothing may be added to it while they
// are in use.
QJsonArray DemoTaskApi::commentsOf(const QString& taskId, const QString& userId) const {
    QVector<const Comment*> list;
    for (const Comment& c : m_comments)
        if (c.taskId == taskId)
            list << &c;
    std::sort(list.begin(), list.end(), [](const Comment* a, const Comment* b) {
        return a->obj.value("create_date").toDouble() > b->obj.value("create_date").toDouble();
    });
    QJsonArray out;
    for (const Comment* c : list)
        out.append(commentView(*c, userId));
    return out;
}

// False means the request is not answered here and `out` is left untouched: either the path lies
// outside the prefix or route() has no entry for it.
bool DemoTaskApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    if (!req.path.startsWith(kApi))
        return false;
    build();
    bool handled = true;
    const QJsonObject reply = route(req, me, handled);
    if (!handled)
        return false;
    out = HttpTestReply::json(json(reply));
    return true;
}

// Fixed paths are compared before those with an id, and have to be: a POST to "task/sync.json"
// would otherwise match "task/" further down and be taken for a change of a task called "sync".
QJsonObject DemoTaskApi::route(const HttpTestRequest& req, const DemoPerson& me, bool& handled) {
    const QString path = req.path.mid(kApi.size());
    auto under = [&](const char* prefix) { return idAfter(path, QLatin1String(prefix)); };
    QString taskId;
    if (path == QLatin1String("task/sync.json"))
        return syncTasks(req, me.uuid);
    if (path == QLatin1String("task/sync_deleted.json"))
        return syncDeleted(req, me.uuid);
    if (path == QLatin1String("task/sync_check.json"))
        return syncCheck(req, me.uuid);
    if (path == QLatin1String("comment/sync.json"))
        return syncComments(req, me.uuid);
    if (path == QLatin1String("task/my_un_read.json"))
        return QJsonObject{{"result", 0}, {"res", QJsonArray()}};
    // Only a POST is taken here; another method falls through to the end and stays unhandled.
    if (path == QLatin1String("comment.json") && req.method == "POST")
        return postComment(req, me.uuid);
    if (path == QLatin1String("comment/list.json"))
        return commentPage(req, me.uuid);
    if (path == QLatin1String("comment/get_last.json"))
        return lastComments(req, me.uuid);
    if (path == QLatin1String("log/list_by_res.json"))
        return history(req);
    if (path == QLatin1String("v2/task/list.json"))
        return userList(req);
    // Accepted without storing anything, as is task/read below, which merely echoes the id.
    if (path == QLatin1String("v2/task/read_batch.json"))
        return ok();
    if (path == QLatin1String("report/task.json"))
        return period(req);
    if (path == QLatin1String("task.json"))
        return create(req, me);
    if (!(taskId = under("task/detail/")).isEmpty())
        return detail(req, taskId, me.uuid);
    if (!(taskId = under("task/get_parent_and_child/")).isEmpty())
        return tree(taskId, me.uuid);
    if (!(taskId = under("task/get_modify_lock/")).isEmpty())
        return takeLock(taskId, me);
    if (!(taskId = under("task/get_lock_info_by_res/")).isEmpty())
        return lockInfo(taskId);
    if (!(taskId = under("task/give_up_modify_lock/")).isEmpty())
        return giveUpLock(req, taskId, me.uuid);
    if (!(taskId = under("task/read/")).isEmpty())
        return QJsonObject{{"result", 0}, {"res", QJsonArray{taskId}}};
    // These four share one path form and one method; the kind picks the branch in changeField(). A
    // name added here needs its own branch and history text there, since the last branch takes
    // whatever is left over.
    for (const char* kind : {"change_plan_end_date", "change_manager", "update_member", "change_parent"}) {
        taskId = idAfter(path, QStringLiteral("task/") + QLatin1String(kind) + QLatin1Char('/'));
        if (!taskId.isEmpty())
            return changeField(QLatin1String(kind), req, taskId, me.uuid);
    }
    if (!(taskId = under("task/")).isEmpty() && req.method == "POST")
        return modify(req, taskId, me.uuid);
    handled = false;
    return QJsonObject();
}

// The reader's tasks above client_version, at most `limit` of them. A client without a version
// sends nothing or -1 and gets all from the start. With 1200 tasks and full pages it receives 500,
// 500 and 200.
QJsonObject DemoTaskApi::syncTasks(const HttpTestRequest& req, const QString& me) const {
    const int from = number(req, "client_version", -1);
    // At least 1: a limit of 0 would give an empty page that still says "continue", and a client
    // following it would ask forever.
    const int limit = qBound(1, number(req, "limit", kMaxPage), kMaxPage);
    QVector<const Task*> changed;
    for (const Task& t : m_tasks)
        if (!t.deleted && visibleTo(t, me) && t.obj.value("version").toInt() > from)
            changed << &t;
    // touch() raises a version without moving the task in the store, so the store's order is not
    // that of the versions. Ascending order makes the last one sent the point to continue from.
    std::sort(changed.begin(), changed.end(), [](const Task* a, const Task* b) {
        return a->obj.value("version").toInt() < b->obj.value("version").toInt();
    });
    QJsonArray page;
    for (const Task* t : changed) {
        if (page.size() >= limit)
            break;
        page.append(view(*t, me));
    }
    // The client pages on while "continue" is the string "true": without it a store of more
    // than one page (a first sign-in, a store made new) stopped at its first 500 tasks, and the
    // total check fetched the rest one by one.
    return {{"result", 0}, {"task", page}, {"continue", changed.size() > page.size() ? "true" : "false"}};
}

// Only marks the task, because syncDeleted() still has to report it. A second call for the same
// task returns false and uses no deletion number. Calls build() first, so it also works before any
// request has come in.
bool DemoTaskApi::deleteTask(const QString& taskId) {
    build();
    const int i = find(taskId);
    if (i < 0 || m_tasks[i].deleted)
        return false;
    m_tasks[i].deleted = true;
    m_tasks[i].delVersion = ++m_delVersion;
    return true;
}

QJsonObject DemoTaskApi::syncDeleted(const HttpTestRequest& req, const QString& me) const {
    // The number sent here is that of the last deletion seen, not a task version. In the reply
    // `version` is the deletion's number and opt_version the version the task had.
    const int from = number(req, "client_version", -1);
    QJsonArray page;
    for (const Task& t : m_tasks)
        if (t.deleted && t.delVersion > from && visibleTo(t, me) && page.size() < kMaxPage)
            page.append(QJsonObject{{"res_id", t.obj.value("uuid")},
                                    {"opt_version", t.obj.value("version")},
                                    {"version", t.delVersion}});
    return {{"result", 0}, {"task", page}};
}

// Lets a client compare its store with the server's: `total` counts the reader's undeleted tasks,
// whatever the page holds. Unlike in the syncs, a limit of 0 is allowed and gives the total alone.
QJsonObject DemoTaskApi::syncCheck(const HttpTestRequest& req, const QString& me) const {
    const int start = qMax(0, number(req, "start", 0));
    const int limit = qBound(0, number(req, "limit", kMaxPage), kMaxPage);
    QJsonArray all;
    for (const Task& t : m_tasks)
        if (!t.deleted && visibleTo(t, me))
            all.append(QJsonObject{{"uuid", t.obj.value("uuid")}});
    QJsonArray page;
    for (int i = start; i < all.size() && page.size() < limit; ++i)
        page.append(all.at(i));
    return {{"result", 0}, {"total", all.size()}, {"task", page}};
}

QJsonObject DemoTaskApi::syncComments(const HttpTestRequest& req, const QString& me) const {
    const int from = number(req, "client_version", -1);
    const int limit = qBound(1, number(req, "limit", kMaxPage), kMaxPage);
    // The tasks the reader sees, looked up once: a search of the tasks for every comment cost a
    // page of a user with 3 400 tasks and 10 000 comments seconds, a refill of a store minutes.
    QSet<QString> seen;
    for (const Task& t : m_tasks)
        if (visibleTo(t, me))
            seen.insert(t.obj.value("uuid").toString());
    QVector<const Comment*> changed;
    for (const Comment& c : m_comments)
        if (c.version > from && seen.contains(c.taskId))
            changed << &c;
    // Oldest first: the client asks next from the highest version of this page, so a page must
    // hold the lowest versions, and say whether more follow.
    std::sort(changed.begin(), changed.end(),
              [](const Comment* a, const Comment* b) { return a->version < b->version; });
    // With versions 4, 7 and 9 waiting and a limit of 2, this page holds 4 and 7 and says "true";
    // asked again from 7, it holds 9 and says "false".
    QJsonArray page;
    for (const Comment* c : changed) {
        if (page.size() >= limit)
            break;
        page.append(commentView(*c, me));
    }
    return {{"result", 0}, {"comment", page}, {"continue", changed.size() > page.size() ? "true" : "false"}};
}

QJsonObject DemoTaskApi::detail(const HttpTestRequest& req, const QString& id, const QString& me) const {
    // With method=find_by_show_id the last part of the path is a task number:
    // "task/detail/T101.json" then finds t-0001. Otherwise it is the uuid.
    const int i = field(req, "method") == QLatin1String("find_by_show_id") ? findByShowId(id) : find(id);
    if (i < 0 || m_tasks[i].deleted)
        return failure(QStringLiteral("任务不存在或已删除"));
    return {{"result", 0}, {"task", view(m_tasks[i], me)}};
}

QJsonObject DemoTaskApi::tree(const QString& id, const QString& me) const {
    int i = find(id);
    if (i < 0)
        return failure(QStringLiteral("任务不存在或已删除"));
    QJsonArray list;
    // Parents first, outermost first, then the task, then its children.
    QVector<int> chain;
    // A task without a parent ends the walk, as find() gives -1 for the empty id. The contains()
    // test ends it when parents form a ring, which change_parent allows over two or more tasks.
    // For t-0011 the chain is t-0001, t-0011.
    for (int p = i; p >= 0 && !chain.contains(p); p = find(m_tasks[p].obj.value("parent_uuid").toString()))
        chain.prepend(p);
    for (int p : chain)
        list.append(view(m_tasks[p], me));
    // Direct children only; grandchildren appear when their own parent is asked for.
    for (const Task& t : m_tasks)
        if (!t.deleted && t.obj.value("parent_uuid").toString() == id)
            list.append(view(t, me));
    return {{"result", 0}, {"list", list}};
}

// A start past the end gives an empty page with the total still right; a negative start or limit
// counts as 0.
QJsonObject DemoTaskApi::commentPage(const HttpTestRequest& req, const QString& me) const {
    const QJsonArray all = commentsOf(field(req, "subject_id"), me);
    const int start = qMax(0, number(req, "start", 0));
    const int limit = qMax(0, number(req, "limit", 50));
    QJsonArray page;
    for (int i = start; i < all.size() && page.size() < limit; ++i)
        page.append(all.at(i));
    return {{"result", 0}, {"total", all.size()}, {"comment", page}};
}

QJsonObject DemoTaskApi::lastComments(const HttpTestRequest& req, const QString& me) const {
    QJsonArray list;
    // One newest comment for each id asked, in the order of the request. Tasks without comments
    // are skipped, so the list can be shorter than the request and has to be matched by
    // subject_id, not by position.
    for (const QString& id : fields(req, "subject_id")) {
        const QJsonArray all = commentsOf(id, me);
        if (!all.isEmpty())
            list.append(all.first());
    }
    return {{"result", 0}, {"list", list}};
}

QJsonObject DemoTaskApi::history(const HttpTestRequest& req) const {
    const QJsonArray all = m_logs.value(field(req, "subject_id"));
    // Without `start` the whole history is returned. With it the reply is a page, and as the limit
    // then defaults to 0, a limit has to be sent along to get entries.
    if (!hasField(req, "start"))
        return {{"result", 0}, {"log", all}};
    QJsonArray page;
    const int start = qMax(0, number(req, "start", 0));
    for (int i = start; i < all.size() && page.size() < number(req, "limit", 0); ++i)
        page.append(all.at(i));
    return {{"result", 0}, {"log", page}};
}

// Opens an edit session; modify() or giveUpLock() closes it. The holder may ask again and gets a
// fresh key, after which the earlier key is no longer accepted; somebody else is refused with the
// holder's name.
QJsonObject DemoTaskApi::takeLock(const QString& id, const DemoPerson& me) {
    const int i = find(id);
    if (i < 0 || m_tasks[i].deleted)
        return failure(QStringLiteral("任务不存在或已删除"));
    Task& t = m_tasks[i];
    if (!t.lockHolder.isEmpty() && t.lockHolder != me.uuid) {
        const DemoPerson* holder = m_service->findById(t.lockHolder);
        return failure(
            QStringLiteral("%1正在编辑这个任务，请稍后再试").arg(holder ? holder->nickName : t.lockHolder));
    }
    t.lockHolder = me.uuid;
    t.lockKey = QString::number(QRandomGenerator::global()->generate64(), 16);
    // The lock is set before view() runs, so the task in the reply already shows lock_status 1.
    // This is the reply that hands out the key; lockInfo() names only the holder.
    return {{"result", 0},
            {"task", view(t, me.uuid)},
            {"lock", QJsonObject{{"key", t.lockKey}, {"creator_id", me.uuid}}}};
}

QJsonObject DemoTaskApi::lockInfo(const QString& id) const {
    const int i = find(id);
    if (i < 0)
        return failure(QStringLiteral("任务不存在或已删除"));
    // A reply without "lock" means that nobody is editing.
    if (m_tasks[i].lockHolder.isEmpty())
        return {{"result", 0}};
    return {{"result", 0}, {"lock", QJsonObject{{"creator_id", m_tasks[i].lockHolder}}}};
}

QJsonObject DemoTaskApi::giveUpLock(const HttpTestRequest& req, const QString& id, const QString& me) {
    const int i = find(id);
    if (i < 0)
        return failure(QStringLiteral("任务不存在或已删除"));
    Task& t = m_tasks[i];
    // Holder and key must both match. After a successful modify() the lock is already gone, so
    // giving it up then ends here as well.
    if (t.lockHolder != me || t.lockKey.isEmpty() || field(req, "lock.key") != t.lockKey)
        return failure(QStringLiteral("编辑锁不存在或已失效"));
    t.lockHolder.clear();
    t.lockKey.clear();
    return ok();
}

QJsonObject DemoTaskApi::userList(const HttpTestRequest& req) const {
    const QString user = field(req, "user_id");
    const QString type = field(req, "type");
    const int start = qMax(0, number(req, "start", 0));
    // `end` is exclusive: start 20 and end 40 give entries 20 to 39. Missing, it lies 20 after the
    // start; below the start, it gives an empty page.
    const int end = qMax(start, number(req, "end", start + 20));
    QJsonArray all;
    for (const Task& t : m_tasks) {
        if (t.deleted || t.pendingCopy)
            continue;
        // FINISH and FINISH_DELAY count as closed. A cancelled task does not, so it stays in the
        // lists of open ones.
        const bool closed = t.obj.value("status").toString().startsWith(QLatin1String("FINISH"));
        bool in = false;
        if (type == QLatin1String("submitByMe"))
            in = hasRole(t.obj, "creator", user) && !closed;
        else if (type == QLatin1String("copyToMe"))
            in = hasRole(t.obj, "partner", user) && !closed;
        else if (type == QLatin1String("followByMe"))
            in = hasRole(t.obj, "follower", user) && !closed;
        else if (type == QLatin1String("finish"))
            in = visibleTo(t, user) && closed;
        else
            in = hasRole(t.obj, "manager", user) && !closed;
        if (in)
            all.append(view(t, user));
    }
    QJsonArray page;
    for (int i = start; i < end && i < all.size(); ++i)
        page.append(all.at(i));
    return {{"result", 0}, {"count", all.size()}, {"task", page}};
}

QJsonObject DemoTaskApi::period(const HttpTestRequest& req) const {
    const QString user = field(req, "obj_user_id");
    // The range applies only when both ends are sent; one alone is ignored and all tasks are
    // returned. Both ends are inclusive, and a task without a planned end counts as 0.
    const bool bounded = hasField(req, "start_date") && hasField(req, "end_date");
    const double from = field(req, "start_date").toDouble();
    const double to = field(req, "end_date").toDouble();
    QJsonArray list;
    for (const Task& t : m_tasks) {
        const double endAt = t.obj.value("plan_end_date").toDouble();
        if (!t.deleted && !t.pendingCopy &&
            (hasRole(t.obj, "creator", user) || hasRole(t.obj, "manager", user)) &&
            (!bounded || (endAt >= from && endAt <= to)))
            list.append(view(t, user));
    }
    return {{"result", 0}, {"list", list}};
}

QJsonObject DemoTaskApi::create(const HttpTestRequest& req, const DemoPerson& me) {
    const QString name = field(req, "name").trimmed();
    if (name.isEmpty())
        return failure(QStringLiteral("任务名称不能为空"));
    // The signed-in user is put in as creator before the form is read, as addTask() takes the
    // author of the first history entry from there.
    const QJsonObject rel = DemoTaskForms::relOf(req, QJsonObject{{"creator", QJsonArray{person(me.uuid)}}},
                                                 knownPerson(), uploadedFile());
    // The 1 is the creator: with one manager and two partners the task has 4 members. Followers
    // are not counted.
    const int members = 1 + rel.value("manager").toArray().size() + rel.value("partner").toArray().size();
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    // The serial is shared with the ids of comments and history entries, so new task ids are
    // unique but leave gaps; the T numbers have a counter of their own.
    const QString id = QStringLiteral("t-new-%1").arg(++m_serial);
    QJsonObject t{{"uuid", id},
                  {"show_id", QStringLiteral("T%1").arg(m_nextShowNumber++)},
                  {"name", name},
                  {"detail", field(req, "detail")},
                  {"summary", field(req, "summary")},
                  {"group_type", number(req, "group_type", 0)},
                  {"comp_id", LocalDemoService::companyId()},
                  {"rel", rel},
                  {"priority", number(req, "priority", 0)},
                  {"parent_uuid", field(req, "parent_uuid")},
                  {"status", "RUNNING"},
                  {"progress_percent", 0},
                  {"create_date", now},
                  {"last_up_date", now},
                  {"last_opt_date", now},
                  {"delete", 0},
                  {"comment_times", "0"},
                  {"child_num", "0"},
                  {"file_num", QString::number(rel.value("attach_file").toArray().size())},
                  {"member_size", QString::number(members)}};
    // Stored only when sent, because a missing date would convert to 0 and show as the start of
    // 1970.
    if (hasField(req, "plan_start_date"))
        t.insert("plan_start_date", field(req, "plan_start_date").toDouble());
    if (hasField(req, "plan_end_date"))
        t.insert("plan_end_date", field(req, "plan_end_date").toDouble());
    DemoTaskForms::applyRule(req, t);
    // Each principal's line of a task with several principals becomes a sub-task of it.
    const QList<QJsonObject> subTasks = DemoTaskForms::subTaskObjects(req, t, knownPerson());
    t.insert("child_num", QString::number(subTasks.size()));
    // The parent goes in before its sub-tasks and so has the lower version: a client that syncs
    // page by page has the parent first.
    addTask(t);
    for (QJsonObject sub : subTasks) {
        // Each sub-task needs its own uuid and number before addTask(), which files the history
        // under the uuid.
        sub.insert("uuid", QStringLiteral("t-new-%1").arg(++m_serial));
        sub.insert("show_id", QStringLiteral("T%1").arg(m_nextShowNumber++));
        addTask(sub);
    }
    // Looked up again by id, since the sub-tasks were appended after it.
    return {{"result", 0}, {"msg", QStringLiteral("创建成功")}, {"task", view(m_tasks[find(id)], me.uuid)}};
}

QJsonObject DemoTaskApi::modify(const HttpTestRequest& req, const QString& id, const QString& me) {
    const int i = find(id);
    if (i < 0 || m_tasks[i].deleted)
        return failure(QStringLiteral("任务不存在或已删除"));
    Task& t = m_tasks[i];
    // Holding the lock is not enough, the key must be that of the latest takeLock(); a window that
    // still has an older key is turned away.
    if (t.lockHolder != me || field(req, "lock.key") != t.lockKey)
        return failure(QStringLiteral("请先申请编辑"));
    // Blank values are ignored, so a form that sends all its fields does not wipe a name. A parent
    // can therefore not be removed this way; change_parent with an empty parent_uuid does that.
    for (const char* key : {"name", "detail", "summary", "parent_uuid", "status"})
        if (hasField(req, QLatin1String(key)) && !field(req, QLatin1String(key)).isEmpty())
            t.obj.insert(QLatin1String(key), field(req, QLatin1String(key)));
    // Here a field that is sent counts even when it is no number, and is then stored as 0; one not
    // sent keeps its value.
    for (const char* key : {"priority", "group_type"})
        if (hasField(req, QLatin1String(key)))
            t.obj.insert(QLatin1String(key), number(req, QLatin1String(key), 0));
    for (const char* key : {"plan_start_date", "plan_end_date"})
        if (hasField(req, QLatin1String(key)))
            t.obj.insert(QLatin1String(key), field(req, QLatin1String(key)).toDouble());
    t.obj.insert("rel",
                 DemoTaskForms::relOf(req, t.obj.value("rel").toObject(), knownPerson(), uploadedFile()));
    // Counted from the rel just stored, so it has to follow that line.
    t.obj.insert("file_num",
                 QString::number(t.obj.value("rel").toObject().value("attach_file").toArray().size()));
    DemoTaskForms::applyRule(req, t.obj);
    // A successful modification ends the edit session.
    t.lockHolder.clear();
    // Cleared before view() below, so the reply shows the task unlocked and the next edit needs a
    // new takeLock().
    t.lockKey.clear();
    // Comes before the history entry, which takes last_up_date as its time.
    touch(t);
    m_logs[id].append(QJsonObject{{"uuid", "log-" + QString::number(++m_serial)},
                                  {"subject_id", id},
                                  {"creator_id", me},
                                  {"content", QStringLiteral("修改了任务")},
                                  {"create_date", t.obj.value("last_up_date")},
                                  {"version", 1}});
    return {{"result", 0}, {"msg", QStringLiteral("修改成功")}, {"task", view(t, me)}};
}

// Changes one field without an edit lock, for which the user needs a role in the task. The
// refusals return before touch(), so a failed change leaves version and history alone.
QJsonObject DemoTaskApi::changeField(const QString& kind, const HttpTestRequest& req, const QString& id,
                                     const QString& me) {
    const int i = find(id);
    if (i < 0 || m_tasks[i].deleted)
        return failure(QStringLiteral("任务不存在或已删除"));
    Task& t = m_tasks[i];
    if (!visibleTo(t, me))
        return failure(QStringLiteral("没有权限修改这个任务"));
    QJsonObject rel = t.obj.value("rel").toObject();
    if (kind == QLatin1String("change_plan_end_date")) {
        t.obj.insert("plan_end_date", field(req, "plan_end_date").toDouble());
    } else if (kind == QLatin1String("change_manager")) {
        const QString manager = field(req, "manager_uuid");
        // An unknown manager refuses the whole change, while unknown partners below are just
        // skipped.
        if (!m_service->findById(manager))
            return failure(QStringLiteral("负责人不存在"));
        rel.insert("manager", QJsonArray{person(manager)});
    } else if (kind == QLatin1String("update_member")) {
        QJsonArray partners;
        // The ids sent replace the partners altogether; when none is sent or known, the task ends
        // up without partners.
        for (const QString& u : fields(req, "member_uuid"))
            if (m_service->findById(u))
                partners.append(person(u));
        rel.insert("partner", partners);
    } else {
        const QString parent = field(req, "parent_uuid");
        // An empty parent is allowed and makes this a top-level task. Only the task itself is
        // ruled out as its parent, not a longer ring, which tree() copes with.
        if (parent == id || (!parent.isEmpty() && find(parent) < 0))
            return failure(QStringLiteral("父任务不存在"));
        t.obj.insert("parent_uuid", parent);
    }
    // rel is a copy taken out of the task, so a changed manager or partner list takes effect only
    // through this line.
    t.obj.insert("rel", rel);
    touch(t);
    static const QHash<QString, QString> said{{"change_plan_end_date", QStringLiteral("修改了计划完成时间")},
                                              {"change_manager", QStringLiteral("移交了负责人")},
                                              {"update_member", QStringLiteral("修改了参与人")},
                                              {"change_parent", QStringLiteral("修改了父任务")}};
    logChange(id, me, said.value(kind));
    return ok();
}

// Call it after touch(), so that the entry bears the time of the change itself; the present time
// is used only when the task is unknown.
void DemoTaskApi::logChange(const QString& taskId, const QString& userId, const QString& content) {
    const int i = find(taskId);
    const QJsonValue when = i >= 0 ? m_tasks[i].obj.value("last_up_date")
                                   : QJsonValue(double(QDateTime::currentMSecsSinceEpoch()));
    // Newest first, as the server lists a history.
    m_logs[taskId].prepend(QJsonObject{{"uuid", "log-" + QString::number(++m_serial)},
                                       {"subject_id", taskId},
                                       {"creator_id", userId},
                                       {"content", content},
                                       {"create_date", when},
                                       {"last_up_date", when},
                                       {"delete", 0},
                                       {"version", 1}});
}

QJsonObject DemoTaskApi::postComment(const HttpTestRequest& req, const QString& me) {
    const QString taskId = field(req, "subject_id");
    // Trimmed first, so a comment of nothing but blanks is refused below like an empty one.
    const QString content = field(req, "content").trimmed();
    const int i = find(taskId);
    if (i < 0 || m_tasks[i].deleted)
        return failure(QStringLiteral("任务不存在或已删除"));
    if (!visibleTo(m_tasks[i], me))
        return failure(QStringLiteral("没有权限评论这个任务"));
    if (content.isEmpty())
        return failure(QStringLiteral("评论内容不能为空"));
    // The comment gets its own version, by which syncComments() passes it on to the others who
    // have a role in the task. It is added last, so m_comments.last() in the reply is this one.
    addComment(taskId, me, content, QDateTime::currentMSecsSinceEpoch(), {});
    return {
        {"result", 0}, {"msg", QStringLiteral("评论成功")}, {"comment", commentView(m_comments.last(), me)}};
}
