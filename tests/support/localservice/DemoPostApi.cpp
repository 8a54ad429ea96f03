/*
 * Answers requests for posts, votes, wishes, feedback, reminder flags, applications and projects,
 * mostly from lists held in memory. The constructor fills in the first posts and hands the service
 * two callbacks, one that works with the asking person and one that does not. Both return true
 * once they have filled in the reply and false for a path that is not theirs. Fields are read
 * through shared helpers, and JSON answers go out in one envelope of result and message. New posts
 * and new wishes draw their ids from the same counter.
 */
#include "tests/support/localservice/DemoPostApi.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QUrl>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoWebPages.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {
const QString kPostApi = QStringLiteral("/qtask/api/");
const QString kProjectPrefix = QStringLiteral("/qtask/api/project/detail/");
const QString kIconPrefix = QStringLiteral("/appicons/");
// postJson looks these ids up in the service to find an author's name; an id the service does not
// know would be shown in place of the name.
const QString kZhangwei = QStringLiteral("u-0001");
const QString kLina = QStringLiteral("u-0002");
const QString kWangfang = QStringLiteral("u-0003");
const QString kLiuyang = QStringLiteral("u-0004");

// The body is taken by value so that the envelope can be added to it. insert replaces a key that
// is already there, so a body must not use "result" or "msg" for data of its own.
HttpTestReply postReply(QJsonObject body, int result = 0, const QString& msg = QStringLiteral("操作成功")) {
    body.insert(QStringLiteral("result"), result);
    body.insert(QStringLiteral("msg"), msg);
    return HttpTestReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A refusal is a normal JSON reply with result -1 and a text to show; the HTTP status is not
// touched.
HttpTestReply postFailure(const QString& msg) { return postReply({}, -1, msg); }

// The form wins over the query. An empty form value counts as missing, so the query is still asked
// then.
QString postField(const HttpTestRequest& req, const QString& name) {
    const QString v = req.formValue(name);
    return v.isEmpty() ? req.queryValue(name) : v;
}

// Collects a repeated field in the order sent, which for vote options becomes their numbering.
// Unlike postField, the choice of source is made once for the whole request: as soon as the form
// holds any field, the query is not searched, even if the name appears only there.
QStringList postFields(const HttpTestRequest& req, const QString& name) {
    QStringList values;
    for (const auto& p : req.form.isEmpty() ? req.query : req.form)
        if (p.first == name)
            values << p.second;
    return values;
}

QJsonObject wish(const QString& uuid, const QString& content, const QString& speaker, const QString& job) {
    return {{QStringLiteral("uuid"), uuid},
            {QStringLiteral("content"), content},
            {QStringLiteral("speaker_name"), speaker},
            {QStringLiteral("job_name"), job}};
}

// user_id is what the project page compares with its reader; uuid only names the membership entry.
QJsonObject partner(const QString& id, const QString& userId, const QString& name) {
    return {{QStringLiteral("uuid"), id},        {QStringLiteral("user_id"), userId},
            {QStringLiteral("nick_name"), name}, {QStringLiteral("role"), "member"},
            {QStringLiteral("delete"), 0},       {QStringLiteral("clazz"), "project"}};
}
// A post the demo starts with; its body is the summary as one paragraph.
DemoPostApi::Post seedPost(const char* uuid, const char* kind, const QString& name, const QString& summary,
                           const QString& authorId, qint64 created) {
    // Fields not set here keep their defaults. openType stays 0, so seeded posts are visible to
    // everyone.
    DemoPostApi::Post p;
    p.uuid = QLatin1String(uuid);
    p.kind = QLatin1String(kind);
    p.name = name;
    p.summary = summary;
    p.content = QStringLiteral("<p>") + summary + QStringLiteral("</p>");
    p.authorId = authorId;
    p.created = created;
    return p;
}

// Every project gets the same creator, who may therefore open each of them on the project page
// without being listed as a partner.
QJsonObject projectJson(const char* uuid, const QString& name, const QString& summary,
                        const QJsonArray& partners) {
    return {{"uuid", QLatin1String(uuid)},
            {"name", name},
            {"summary", summary},
            {"creator_id", kZhangwei},
            {"liked", 0},
            {"delete", 0},
            {"is_delete", 0},
            {"partners", partners}};
}
} // namespace

// The service is the QObject parent, so this object lives as long as the service unless deleted
// earlier; the callbacks below capture this and depend on it.
DemoPostApi::DemoPostApi(LocalDemoService* service) : QObject(service), m_service(service) {
    // One day in milliseconds, 86,400,000, the same unit as the creation times.
    const qint64 day = 24 * 3600 * 1000LL;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const Post notice = seedPost("post-seed-1", "NOTICE", QStringLiteral("新版考勤制度下月一日起施行"),
                                 QStringLiteral("请大家在月底前查阅人事行政发布的新制度，有疑问可找人事部。"),
                                 kZhangwei, now - 3 * day);
    Post vote = seedPost("post-seed-2", "VOTE", QStringLiteral("季度团建去哪里？"),
                         QStringLiteral("三个地方任选其一，周五截止。"), kWangfang, now - 2 * day);
    vote.voteType = QStringLiteral("RADIO");
    // The counts start at 2, 1 and 0. These three people have thereby used their vote, while kLina
    // can still cast one.
    vote.options = {Option{QStringLiteral("西湖"), {kZhangwei, kLiuyang}},
                    Option{QStringLiteral("千岛湖"), {kWangfang}}, Option{QStringLiteral("莫干山"), {}}};
    Post activity = seedPost("post-seed-3", "ACTIVITY", QStringLiteral("周六羽毛球友谊赛"),
                             QStringLiteral("上午九点体育馆集合，限二十人。"), kLiuyang, now - day);
    activity.limited = true;
    activity.limitNum = 20;
    // The order is by age: three, two and one day old. listPosts relies on the position in the
    // list and does not sort by creation time.
    m_posts = {notice, vote, activity};

    service->addEndpoints([this](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return handle(req, me, out);
    });
    service->addPublicEndpoints([this](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        return handlePublic(req, out);
    });
}

// Both listing and voting ask this, so a post that is hidden from someone cannot be voted on by
// guessing its id. A limited post without any listed people is seen by its author alone.
bool DemoPostApi::maySee(const Post& p, const QString& userId) const {
    return p.openType == 0 || p.authorId == userId || p.userIds.contains(userId);
}

bool DemoPostApi::handlePublic(const HttpTestRequest& req, HttpTestReply& out) const {
    if (!req.path.startsWith(kIconPrefix))
        return false;
    // Takes the part up to the first dot: "/appicons/app-attend.png" gives "app-attend". The
    // extension itself is not checked.
    const QString id = req.path.mid(kIconPrefix.size()).section(QLatin1Char('.'), 0, 0);
    // Unknown ids have to be stopped here, because appIcon draws a picture for any id it is given.
    // Returning true with 404 means the path was ours but holds nothing.
    if (id != QLatin1String("app-attend") && id != QLatin1String("app-expense")) {
        out.status = 404;
        return true;
    }
    out.body = appIcon(id);
    out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    return true;
}

// Compares whole paths, except for project details, and does not look at the request method. For a
// foreign path it returns false with out unchanged.
bool DemoPostApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    const QString path = req.path;
    if (path == kPostApi + QLatin1String("v2/post.json")) {
        out = newPost(req, me);
    } else if (path == kPostApi + QLatin1String("post/list.json")) {
        out = listPosts(me);
    } else if (path == kPostApi + QLatin1String("post/vote.json")) {
        out = vote(req, me);
    } else if (path == kPostApi + QLatin1String("hope/list.json")) {
        out = hopeList();
    } else if (path == kPostApi + QLatin1String("hope.json")) {
        out = newHope(req);
    } else if (path == kPostApi + QLatin1String("advice.json")) {
        const QString text = postField(req, QStringLiteral("content"));
        // The full text is kept, even when empty; only the log line is cut to 200 characters.
        m_advices.append(text);
        qInfo("[demo] feedback from %s (%s %s): %s", qPrintable(me.nickName),
              qPrintable(postField(req, QStringLiteral("plat_os"))),
              qPrintable(postField(req, QStringLiteral("plat_ver"))), qPrintable(text.left(200)));
        out = postReply({}, 0, QStringLiteral("感谢您的反馈，我们会尽快处理。"));
    } else if (path == kPostApi + QLatin1String("reminder/list.json")) {
        const QString asked = postField(req, QStringLiteral("type"));
        QJsonArray list;
        // Without a type all seven flags are returned, with a known one just that flag. An unknown
        // type gives an empty list, still with result 0.
        for (const char* type : {"hr", "finance", "project", "kpi", "contact", "customer", "bbs"}) {
            const QString t = QString::fromLatin1(type);
            if (!asked.isEmpty() && asked != t)
                continue;
            const bool on = me.uuid == kLina && (t == QLatin1String("hr") || t == QLatin1String("bbs"));
            list.append(QJsonObject{{QStringLiteral("type"), t}, {QStringLiteral("show_reminder"), on}});
        }
        out = postReply({{QStringLiteral("reminder"), list}});
    } else if (path == kPostApi + QLatin1String("app/in_use_list.json")) {
        // The icon addresses are absolute and built from the server's base address on each
        // request. The ids below must stay among those handlePublic accepts, or the icons answer
        // 404.
        const QString base = m_service->http()->baseUrl() + kIconPrefix;
        const QJsonArray list{QJsonObject{{"uuid", "app-attend"},
                                          {"name", QStringLiteral("考勤打卡")},
                                          {"ico", base + "app-attend.png"}},
                              QJsonObject{{"uuid", "app-expense"},
                                          {"name", QStringLiteral("报销审批")},
                                          {"ico", base + "app-expense.png"}}};
        out = postReply({{QStringLiteral("list"), list}});
    } else if (path.startsWith(kProjectPrefix) && path.endsWith(QLatin1String(".json"))) {
        // Removes the prefix and the five characters of ".json", so ".../detail/P1.json" becomes
        // "P1". The two checks above guarantee that there are five characters to cut.
        out = projectDetail(path.mid(kProjectPrefix.size()).chopped(5));
    } else if (path == QLatin1String("/qtask/html/quorvaneQT/project/detail.html")) {
        out = DemoWebPages::htmlReply(projectPage());
    } else {
        return false;
    }
    return true;
}

// All checks come before the id is drawn and the post appended, so a refused request leaves no
// trace and uses up no number.
HttpTestReply DemoPostApi::newPost(const HttpTestRequest& req, const DemoPerson& me) {
    Post p;
    p.kind = postField(req, QStringLiteral("post_type"));
    if (!QStringList{"DEF", "NOTICE", "VOTE", "ACTIVITY"}.contains(p.kind))
        return postFailure(QStringLiteral("帖子类型不正确"));
    p.name = postField(req, QStringLiteral("name"));
    p.content = postField(req, QStringLiteral("content"));
    p.summary = postField(req, QStringLiteral("summary"));
    // Text of blanks alone counts as empty. A "DEF" post may go without a name; the other kinds
    // need one.
    if (p.content.trimmed().isEmpty() || (p.kind != QLatin1String("DEF") && p.name.trimmed().isEmpty()))
        return postFailure(QStringLiteral("帖子内容填写不完整"));
    const QStringList items = postFields(req, QStringLiteral("item.detail"));
    if (p.kind == QLatin1String("VOTE")) {
        // Only the number of options is checked. Two options with the same text are possible,
        // since votes refer to an option by position.
        if (items.size() < 2 || items.size() > 30)
            return postFailure(QStringLiteral("投票需要2到30个选项"));
        // Anything other than "CHECKBOX", a missing value included, becomes a single-choice vote.
        p.voteType = postField(req, QStringLiteral("vote_type")) == QLatin1String("CHECKBOX")
                         ? QStringLiteral("CHECKBOX")
                         : QStringLiteral("RADIO");
        for (const QString& text : items)
            p.options.append(Option{text, {}});
    }
    if (p.kind == QLatin1String("ACTIVITY")) {
        p.limited = postField(req, QStringLiteral("is_activity_limited")) == QLatin1String("1");
        // toInt gives 0 for a missing or non-numeric value. The number is stored even when the
        // limit is off, so limited decides whether it counts.
        p.limitNum = postField(req, QStringLiteral("activity_limit_num")).toInt();
    }
    // Reduces the value to 0 or 1, so anything except 1, such as missing or unreadable input,
    // makes the post open to everyone.
    p.openType = postField(req, QStringLiteral("open_type")).toInt() == 1 ? 1 : 0;
    p.userIds = postFields(req, QStringLiteral("user_id"));
    p.resIds = postFields(req, QStringLiteral("res_id"));
    p.sendPush = postField(req, QStringLiteral("send_push")) == QLatin1String("1");
    p.authorId = me.uuid;
    p.created = QDateTime::currentMSecsSinceEpoch();
    // The counter is shared with newHope, so numbers can skip within one kind: post-1, hope-2,
    // post-3. Seeded ids carry "seed" and cannot collide with these.
    p.uuid = QStringLiteral("post-%1").arg(m_nextId++);
    m_posts.append(p);
    return postReply({{QStringLiteral("post"), QJsonObject{{QStringLiteral("uuid"), p.uuid}}}}, 0,
                     QStringLiteral("发布成功"));
}

// Builds the post as one reader gets it: "voted" depends on me. The content and the list of
// permitted people are not part of it.
QJsonObject DemoPostApi::postJson(const Post& p, const DemoPerson& me) const {
    const DemoPerson* author = m_service->findById(p.authorId);
    QJsonObject o{{QStringLiteral("uuid"), p.uuid},
                  {QStringLiteral("title"), p.name},
                  {QStringLiteral("summary"), p.summary},
                  {QStringLiteral("post_type"), p.kind},
                  {QStringLiteral("author_id"), p.authorId},
                  {QStringLiteral("author_name"), author ? author->nickName : p.authorId},
                  {QStringLiteral("create_time"), p.created},
                  {QStringLiteral("open_type"), p.openType},
                  {QStringLiteral("attach_count"), p.resIds.size()}};
    if (p.kind == QLatin1String("VOTE")) {
        QJsonArray items;
        bool voted = false;
        // order_num is the index into the options, the same number vote expects back as
        // item_order. Reordering options after publishing would shift the meaning of both.
        for (int i = 0; i < p.options.size(); ++i) {
            const Option& opt = p.options.at(i);
            voted = voted || opt.voters.contains(me.uuid);
            items.append(QJsonObject{{QStringLiteral("order_num"), i},
                                     {QStringLiteral("detail"), opt.detail},
                                     {QStringLiteral("count"), opt.voters.size()}});
        }
        o.insert(QStringLiteral("vote_type"), p.voteType);
        o.insert(QStringLiteral("items"), items);
        o.insert(QStringLiteral("voted"), voted);
    }
    if (p.kind == QLatin1String("ACTIVITY")) {
        o.insert(QStringLiteral("is_activity_limited"), p.limited);
        o.insert(QStringLiteral("activity_limit_num"), p.limitNum);
    }
    return o;
}

HttpTestReply DemoPostApi::listPosts(const DemoPerson& me) const {
    QJsonArray list;
    // Walks backwards because new posts are appended at the end.
    for (auto it = m_posts.crbegin(); it != m_posts.crend(); ++it)
        if (maySee(*it, me.uuid))
            list.append(postJson(*it, me));
    return postReply({{QStringLiteral("list"), list}});
}

// Checks everything first and writes last, so a refused vote changes no count.
HttpTestReply DemoPostApi::vote(const HttpTestRequest& req, const DemoPerson& me) {
    const QString id = postField(req, QStringLiteral("post_id"));
    for (Post& p : m_posts) {
        // A hidden post is passed over like a wrong id and ends in the same "does not exist"
        // answer, which does not reveal that it is there.
        if (p.uuid != id || !maySee(p, me.uuid))
            continue;
        if (p.kind != QLatin1String("VOTE"))
            return postFailure(QStringLiteral("这不是投票帖"));
        // One earlier vote on any option blocks another, for multiple choice too: all choices must
        // come in a single request. qAsConst keeps the loop from detaching the shared list.
        for (const Option& opt : qAsConst(p.options))
            if (opt.voters.contains(me.uuid))
                return postFailure(QStringLiteral("您已经投过票了"));
        QList<int> chosen;
        for (const QString& order : postFields(req, QStringLiteral("item_order"))) {
            bool ok = false;
            const int i = order.toInt(&ok);
            // Refuses non-numbers, positions out of range and repeats. With three options, "0" and
            // "2" pass, while "3" or a second "0" rejects the whole vote.
            if (!ok || i < 0 || i >= p.options.size() || chosen.contains(i))
                return postFailure(QStringLiteral("选项不存在"));
            chosen << i;
        }
        // A "RADIO" vote needs exactly one choice; "CHECKBOX" takes from one up to all options.
        if (chosen.isEmpty() || (p.voteType == QLatin1String("RADIO") && chosen.size() > 1))
            return postFailure(QStringLiteral("请选择一个选项"));
        for (int i : qAsConst(chosen))
            p.options[i].voters.insert(me.uuid);
        // The post is rendered after the insert, so the reply already has the new counts and voted
        // set to true. If kLina picks 1 on the untouched seeded vote, that option goes from 1 to
        // 2.
        return postReply({{QStringLiteral("post"), postJson(p, me)}}, 0, QStringLiteral("投票成功"));
    }
    return postFailure(QStringLiteral("帖子不存在"));
}

HttpTestReply DemoPostApi::hopeList() const {
    QJsonArray list;
    for (const QJsonObject& h : m_hopes)
        list.append(h);
    // The seeded wish is added to each reply and is not stored in m_hopes, so it stays last
    // however many wishes are published.
    list.append(wish(QStringLiteral("hope-seed"), QStringLiteral("客户第一，团队合作，每天进步一点点。"),
                     QStringLiteral("张伟"), QStringLiteral("总经理")));
    return postReply({{QStringLiteral("list"), list}});
}

HttpTestReply DemoPostApi::newHope(const HttpTestRequest& req) {
    const QString content = postField(req, QStringLiteral("content"));
    if (content.trimmed().isEmpty())
        return postFailure(QStringLiteral("寄语内容不能为空"));
    // Only the content is required; speaker and job are stored as sent, possibly empty.
    const QJsonObject h =
        wish(QStringLiteral("hope-%1").arg(m_nextId++), content,
             postField(req, QStringLiteral("speaker_name")), postField(req, QStringLiteral("job_name")));
    // Prepending keeps the newest wish at the front, so hopeList can copy the list as it stands.
    m_hopes.prepend(h);
    return postReply({{QStringLiteral("hope"), h}}, 0, QStringLiteral("发布成功"));
}

// The projects are fixed and built anew for each request. Ids are matched exactly, so "p1" is not
// found.
HttpTestReply DemoPostApi::projectDetail(const QString& id) const {
    QJsonObject project;
    if (id == QLatin1String("P1")) {
        project = projectJson("P1", QStringLiteral("官网改版"),
                              QStringLiteral("新版官网年底上线：首页、产品页和招聘页。"),
                              {partner("pp-1", kLina, QStringLiteral("李娜")),
                               partner("pp-2", kWangfang, QStringLiteral("王芳"))});
    } else if (id == QLatin1String("P2")) {
        project = projectJson("P2", QStringLiteral("年度预算"), QStringLiteral("各部门明年的预算汇总。"),
                              {partner("pp-3", kLiuyang, QStringLiteral("刘洋"))});
    } else {
        return postFailure(QStringLiteral("项目不存在"));
    }
    return postReply({{QStringLiteral("project"), project}});
}

// On load the script requests the project with ask, and getResult receives the encoded answer,
// whose replydata is the JSON envelope from postReply. ask, enc and b64 are not defined in this
// script, so the surrounding page has to supply them. The reader is taken from the userID query
// argument. Values are set through textContent, so markup in them shows as plain text.
QByteArray DemoPostApi::projectPage() {
    // The page shows a project to its creator and its people, as the client's own check does
    // for a project opened from a work page; anyone else reads that they may not see it.
    return DemoWebPages::pageWith(
        "项目详情",
        "<h2 id=\"name\">项目详情</h2><div class=\"post\"><div id=\"summary\"></div><div "
        "id=\"people\"></div></div>"
        "<div id=\"msg\"></div>"
        "<script>"
        "function getClientData(s){}"
        "function arg(k){return decodeURIComponent((location.search.match(new "
        "RegExp('[?&]'+k+'=([^&]*)'))||[])[1]||'');}"
        "var id=arg('project_id');var me=arg('userID');"
        "function getResult(s){var a=JSON.parse(b64(s));var r=a.replydata||{};var p=r.project||{};"
        "if(r.result!=0){document.getElementById('msg').textContent=r.msg||'项目不存在';return;}"
        "var n=[];var mine=p.creator_id==me;"
        "(p.partners||[]).forEach(function(x){n.push(x.nick_name||'');if(x.user_id==me)mine=true;});"
        "document.getElementById('name').textContent=p.name||'';"
        "if(!mine){document.querySelector('.post').style.display='none';"
        "document.getElementById('msg').textContent='您没有权限查看此项目';return;}"
        "document.getElementById('summary').textContent=p.summary||'';"
        "document.getElementById('people').textContent='参与人：'+n.join('、');}"
        "window.onload=function(){ask('client_http_agent',{url:'/api/project/detail/"
        "'+enc(id)+'.json',type:'get',"
        "action:'detail',page:'project',param:''});};"
        "</script>");
}

QByteArray DemoPostApi::appIcon(const QString& appId) {
    QImage img(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the area outside the rounded corners
    // would show garbage.
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Green for "app-attend" and orange for any other id.
    painter.setBrush(QColor(appId == QLatin1String("app-attend") ? "#5cb85c" : "#f0ad4e"));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QRectF(18, 18, 28, 28));
    // Painting has to be finished before the image is saved.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which then holds the finished PNG.
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
