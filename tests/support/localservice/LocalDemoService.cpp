/*
 * Runs a small company as a local service: an HTTP server for the API and pages, and a message
 * server for chat. The constructor seeds people and departments and collects the endpoints of the
 * feature classes; start() then opens both servers, gives the message server its accounts and
 * groups, and writes a settings file with their addresses. Each HTTP request comes in through
 * onRequest(), which answers a few paths itself, then tries public endpoints, then demands a token
 * and tries the signed-in ones. All parts share the one list of people, and tokens are derived
 * from it, not stored at sign-in.
 */
#include "tests/support/localservice/LocalDemoService.h"

#include "tests/support/localservice/DemoAuthorityApi.h"
#include "tests/support/localservice/DemoChatApi.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QSettings>

#include <set>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoAttachFiles.h"
#include "tests/support/localservice/DemoChatFiles.h"
#include "tests/support/localservice/DemoDocumentCentre.h"
#include "tests/support/localservice/DemoFileApi.h"
#include "tests/support/localservice/DemoFileTransfer.h"
#include "tests/support/localservice/DemoMailApi.h"
#include "tests/support/localservice/DemoOrgApi.h"
#include "tests/support/localservice/DemoPersonalApi.h"
#include "tests/support/localservice/DemoPostApi.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/DemoTaskApi.h"
#include "tests/support/localservice/DemoUpgradeApi.h"
#include "tests/support/localservice/DemoWebPages.h"
#include "tests/support/localservice/DemoWorkPages.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"

namespace {
// Compared with the whole path in onRequest(), before any registered endpoint is asked, so no
// endpoint can take these over.
const char* const kLoginPath = "/qtask/proxy/user/login.json";
const char* const kCodePath = "/qtask/proxy/verify_code/code.json";
// The prefixes keep their final slash because what follows, up to the first dot, is taken as the
// id: "/qtask/proxy/user/detail/u-0002.json" gives "u-0002". An id with a dot in it would be cut
// short.
const char* const kDetailPrefix = "/qtask/proxy/user/detail/";
const char* const kManagersPrefix = "/qtask/proxy/user_rel/list_manager_by_user/";
const char* const kHeadPrefix = "/heads/";

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The common shape of a refusal: a result other than 0 and a text for the user.
QByteArray failure(int result, const QString& msg) {
    return json(QJsonObject{{QStringLiteral("result"), result}, {QStringLiteral("msg"), msg}});
}
} // namespace

QString LocalDemoService::companyName() { return QStringLiteral("星河协同科技有限公司"); }
QString LocalDemoService::companyId() { return QStringLiteral("c0a80001-demo-comp"); }

// Both servers are children of this object and are deleted with it. They do not listen until
// start().
LocalDemoService::LocalDemoService(QObject* parent)
    : QObject(parent), m_http(new HttpTestServer(this)), m_msg(new ZulTestServer(this)) {
    m_depts = {
        {QStringLiteral("d-0001"), QStringLiteral("总经办"), QString()},
        {QStringLiteral("d-0002"), QStringLiteral("研发部"), QString()},
        {QStringLiteral("d-0003"), QStringLiteral("市场部"), QString()},
    };
    m_people = {
        {QStringLiteral("u-0001"), 1001, QStringLiteral("zhangwei"), QStringLiteral("Demo@2026"),
         QStringLiteral("张伟"), QStringLiteral("zhangwei@demo.local"), QStringLiteral("13800000001"), 2,
         QStringLiteral("d-0001"), QString(), QStringLiteral("总经理"), QStringLiteral("#3b7ddd"), QString()},
        {QStringLiteral("u-0002"), 1002, QStringLiteral("lina"), QStringLiteral("Demo@2026"),
         QStringLiteral("李娜"), QStringLiteral("lina@demo.local"), QStringLiteral("13800000002"), 1,
         QStringLiteral("d-0002"), QStringLiteral("u-0001"), QStringLiteral("研发经理"),
         QStringLiteral("#d9534f"), QString()},
        {QStringLiteral("u-0003"), 1003, QStringLiteral("wangfang"), QStringLiteral("Demo@2026"),
         QStringLiteral("王芳"), QStringLiteral("wangfang@demo.local"), QStringLiteral("13800000003"), 1,
         QStringLiteral("d-0002"), QStringLiteral("u-0002"), QStringLiteral("工程师"),
         QStringLiteral("#5cb85c"), QString()},
        {QStringLiteral("u-0004"), 1004, QStringLiteral("liuyang"), QStringLiteral("Demo@2026"),
         QStringLiteral("刘洋"), QStringLiteral("liuyang@demo.local"), QStringLiteral("13800000004"), 2,
         QStringLiteral("d-0003"), QStringLiteral("u-0001"), QStringLiteral("市场专员"),
         QStringLiteral("#f0ad4e"), QString()},
    };
    // Tokens are made per run so that one run's token is worthless in the next.
    m_tokenSalt = QString::number(QRandomGenerator::system()->generate64(), 16);
    // The direct connection runs onRequest() inside the server's own signal, so the reply has been
    // scripted by the time the emit returns.
    connect(m_http, &HttpTestServer::requestReceived, this, &LocalDemoService::onRequest,
            Qt::DirectConnection);
    // The order of these registrations is the order in which endpoints are asked, and the first to
    // accept a request wins. The people, departments and token salt are set before this point, so
    // an installer may already use them.
    new DemoOrgApi(this);
    new DemoWebPages(this);
    new DemoWorkPages(this);
    new DemoPostApi(this);
    addPublicEndpoints(DemoUpgradeApi::install(this));
    addEndpoints(DemoChatApi::install(this));
    new DemoTaskApi(this);
    addEndpoints(DemoFileApi::install(this));
    addEndpoints(DemoAttachFiles::install());
    addEndpoints(DemoChatFiles::install());
    addEndpoints(DemoAuthorityApi::install());
    DemoMailApi::install(this);
    DemoDocumentCentre::install(this);
    DemoFileTransfer::install(this);
    addEndpoints(DemoPersonalApi::install(this));
    m_peer = new DemoScriptedPeer(this);
}

LocalDemoService::~LocalDemoService() = default;

// Endpoints are asked in the order they were added. Do not add one from inside a running endpoint:
// onRequest() is iterating this vector, and growing it may move its elements.
void LocalDemoService::addEndpoints(DemoEndpoint endpoint) { m_endpoints.push_back(std::move(endpoint)); }

// These are asked before the token check and receive a blank person, so only what a signed-out
// user may see belongs here.
void LocalDemoService::addPublicEndpoints(DemoEndpoint endpoint) {
    m_publicEndpoints.push_back(std::move(endpoint));
}

// May be called while the service runs: the person can then sign in over HTTP and on the message
// server without a restart. Adding to the list can move its elements, so pointers from findById()
// or findByAccount() should not be kept across this call.
void LocalDemoService::addPerson(const DemoPerson& person) {
    m_people.append(person);
    // The index maps tokens to list positions and is rebuilt only when empty. Without clearing it,
    // the new person's token would be unknown.
    m_tokenIndex.clear();
    // One message account for each way of naming the person, all with the same uuid. A registered
    // person has neither mail nor mobile, so the empty ones are left out.
    for (const QString& ident : {person.loginName, person.email, person.mobile})
        if (!ident.isEmpty())
            m_msg->addAccount(ident, person.password, person.uuid, person.nickName);
}

// Falls back to the generated picture, for example "<base>/heads/u-0002.png", which onRequest()
// draws on demand. An empty stored address counts as none.
QString LocalDemoService::headUrl(const QString& uuid) const {
    const QString chosen = m_headUrls.value(uuid);
    return chosen.isEmpty() ? m_http->baseUrl() + QLatin1String(kHeadPrefix) + uuid + QStringLiteral(".png")
                            : chosen;
}

// Stores the address first, then tells the process through the signal and the other people through
// the message server. p is still read after headChanged, so a slot on that signal must not change
// the list of people.
void LocalDemoService::setHeadUrl(const QString& uuid, const QString& url) {
    const DemoPerson* p = findById(uuid);
    // Compares with the address in effect, so setting the generated default on somebody without a
    // chosen picture is also no change and pushes nothing.
    if (!p || headUrl(uuid) == url)
        return;
    m_headUrls.insert(uuid, url);
    emit headChanged(uuid);
    const qulonglong now = qulonglong(QDateTime::currentMSecsSinceEpoch());
    // The push carries the whole person, not just the picture. Elements of a braced list are
    // evaluated left to right, so the counter raised for id is the one used in push_id: 5 goes
    // with "user-push-5".
    const ZulRecord push(QStringLiteral("UserPushNotify"),
                         {{QStringLiteral("id"), ++m_userPushId},
                          {QStringLiteral("user_birthday"), qulonglong(0)},
                          {QStringLiteral("user_create_time"), qulonglong(0)},
                          {QStringLiteral("user_delete"), 0},
                          {QStringLiteral("user_email"), p->email},
                          {QStringLiteral("user_ico"), url},
                          {QStringLiteral("user_id"), QString::number(p->id)},
                          {QStringLiteral("user_last_up_date"), now},
                          {QStringLiteral("user_login_name"), p->loginName},
                          {QStringLiteral("user_mobile"), p->mobile},
                          {QStringLiteral("user_nick_name"), p->nickName},
                          {QStringLiteral("user_sex"), p->sex},
                          {QStringLiteral("user_summary"), QString()},
                          {QStringLiteral("user_uuid"), uuid},
                          {QStringLiteral("user_version"), now},
                          {QStringLiteral("user_status"), 0},
                          {QStringLiteral("push_id"), QStringLiteral("user-push-%1").arg(m_userPushId)},
                          {QStringLiteral("descrip"), QStringLiteral("更换了头像")},
                          {QStringLiteral("operation"), QStringLiteral("UPDATE")},
                          {QStringLiteral("operator_id"), uuid},
                          {QStringLiteral("operator_name"), p->nickName}});
    // The person who made the change is left out; only the others are notified.
    for (const DemoPerson& other : qAsConst(m_people))
        if (other.uuid != uuid)
            m_msg->sendTo(other.uuid, ZulCmd::EUserPushNotify, push);
}

// An unknown uuid changes nothing. The token index stays valid, since a token depends on the uuid
// and not on login name or password; a signed-in person therefore remains signed in.
void LocalDemoService::updateAccount(const QString& uuid, const QString& loginName, const QString& password) {
    for (DemoPerson& p : m_people) {
        if (p.uuid != uuid)
            continue;
        p.loginName = loginName;
        p.password = password;
        for (const QString& ident : {p.loginName, p.email, p.mobile})
            if (!ident.isEmpty())
                m_msg->addAccount(ident, p.password, p.uuid, p.nickName);
    }
}

// Replaces the directory for the HTTP side only. Accounts and groups reach the message server in
// start(), so call this before it.
void LocalDemoService::setDirectory(const QList<DemoPerson>& people,
                                    const QList<DemoDepartment>& departments) {
    m_people = people;
    // The stored positions refer to the replaced list and could name the wrong person.
    m_tokenIndex.clear();
    m_depts = departments;
}

quint16 LocalDemoService::httpPort() const { return m_http->port(); }
quint16 LocalDemoService::msgPort() const { return m_msg->port(); }

// Returns false if a server does not start or the settings cannot be written. The file comes last
// because it records the addresses of the running servers.
bool LocalDemoService::start(const QString& folder) {
    if (!m_http->start() || !m_msg->start())
        return false;
    for (const DemoPerson& p : qAsConst(m_people)) {
        // The engine logs in with whatever the user typed: login name, mail or mobile.
        for (const QString& ident : {p.loginName, p.email, p.mobile})
            m_msg->addAccount(ident, p.password, p.uuid, p.nickName);
    }
    for (const DemoDepartment& d : qAsConst(m_depts)) {
        // The same member list goes into the group and into its check value, so the two cannot
        // disagree.
        const QStringList members = departmentMembers(d.uuid);
        m_msg->addGroup(d.uuid, members, departmentMemberCheck(d.uuid, members));
        // A department's chat group goes by the department's name in the group list.
        m_msg->setGroupName(d.uuid, d.name);
    }

    QDir().mkpath(folder);
    m_settingsPath = QDir(folder).absoluteFilePath(QStringLiteral("QuorVane-local.ini"));
    // An earlier run's file would otherwise leave its keys behind, since QSettings merges into
    // what exists.
    QFile::remove(m_settingsPath);
    {
        // The inner scope closes this QSettings before started() is emitted, so a slot can open
        // the file itself.
        QSettings s(m_settingsPath, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), m_http->hostAndPort());
        s.setValue(QStringLiteral("server/msgApiHost"), m_http->hostAndPort());
        s.setValue(QStringLiteral("server/msgHost"), m_msg->host());
        s.setValue(QStringLiteral("server/msgPort"), int(m_msg->port()));
        s.setValue(QStringLiteral("server/mailDomain"), DemoMailApi::mailDomain());
        // Forces the write now, so that status() on the next line reports a failed write and not
        // just failed access.
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    // Emitted only after both servers run and the settings file is complete.
    emit started();
    return true;
}

QStringList LocalDemoService::departmentMembers(const QString& deptId) const {
    // The department and everything below it, as the client's organisation tree holds it: a
    // person counts in their main and their second department.
    QStringList depts{deptId};
    // The list grows while it is walked, so children of children are found too; an iterator would
    // not survive the appends. The contains() check ends the walk even if departments name each
    // other as parent.
    for (int i = 0; i < depts.size(); ++i)
        for (const DemoDepartment& d : qAsConst(m_depts))
            if (d.parentId == depts.at(i) && !depts.contains(d.uuid))
                depts << d.uuid;
    // Each person is tested once, so somebody whose main and second departments both lie in the
    // subtree is listed once, in directory order.
    QStringList members;
    for (const DemoPerson& p : qAsConst(m_people))
        if (depts.contains(p.deptId) || (!p.secondDeptId.isEmpty() && depts.contains(p.secondDeptId)))
            members << p.uuid;
    return members;
}

QString LocalDemoService::departmentMemberCheck(const QString& deptId, const QStringList& members) {
    // The department id, then every member id once in byte order, hashed: a sender whose member
    // list differs from ours sends another value.
    std::set<QByteArray> ids;
    // The set sorts and removes duplicates, which makes the order of members irrelevant.
    for (const QString& id : members)
        ids.insert(id.toUtf8());
    QCryptographicHash md5(QCryptographicHash::Md5);
    // The parts are joined without a separator: department "d-0002" with members u-0003, u-0002
    // and u-0002 hashes the text "d-0002u-0002u-0003".
    md5.addData(deptId.toUtf8());
    for (const QByteArray& id : ids)
        md5.addData(id);
    return QString::fromLatin1(md5.result().toHex());
}

// Compares exactly, including case, and returns the first match. The pointer refers into m_people
// and is good only until that list changes.
const DemoPerson* LocalDemoService::findByAccount(const QString& account) const {
    for (const DemoPerson& p : m_people)
        if (p.loginName == account || p.email == account || p.mobile == account)
            return &p;
    return nullptr;
}

const DemoPerson* LocalDemoService::findById(const QString& uuid) const {
    for (const DemoPerson& p : m_people)
        if (p.uuid == uuid)
            return &p;
    return nullptr;
}

// The first 32 of 64 hex digits of a hash over salt and uuid. The same person gets the same token
// at each sign-in to this object, so nothing needs to be recorded, and a second sign-in does not
// end the first.
QString LocalDemoService::tokenFor(const DemoPerson& p) const {
    return QString::fromLatin1(
        QCryptographicHash::hash((m_tokenSalt + p.uuid).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

const DemoPerson* LocalDemoService::personOfToken(const QString& token) const {
    if (token.isEmpty())
        return nullptr;
    // Built at the first lookup after a change, which saves hashing every person on each request.
    // It holds positions, so whatever replaces or reorders m_people must clear it.
    if (m_tokenIndex.isEmpty()) {
        // The first person of a token wins, as a search in order would find.
        for (int i = 0; i < m_people.size(); ++i) {
            const QString t = tokenFor(m_people.at(i));
            if (!m_tokenIndex.contains(t))
                m_tokenIndex.insert(t, i);
        }
    }
    const auto it = m_tokenIndex.constFind(token);
    return it == m_tokenIndex.constEnd() ? nullptr : &m_people.at(it.value());
}

// Draws a 96 by 96 picture from the person's colour alone, so the service needs no image files.
QByteArray LocalDemoService::headImage(const DemoPerson& p) const {
    QImage img(96, 96, QImage::Format_ARGB32);
    img.fill(QColor(p.color));
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(48, 36), 18, 18);
    // Reaches down to 110 in a picture 96 high, so the bottom is cut off and the ellipse looks
    // like shoulders.
    painter.drawEllipse(QRectF(18, 60, 60, 50));
    // Painting must be finished before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The token in the reply is what onRequest() later expects in the query or form of each signed-in
// call.
QByteArray LocalDemoService::loginReply(const HttpTestRequest& req) const {
    const QString identify = req.formValue(QStringLiteral("identify")).trimmed();
    const QString password = req.formValue(QStringLiteral("password"));
    const DemoPerson* p = findByAccount(identify);
    // An unknown account and a wrong password give the same answer, so the reply does not tell
    // which it was.
    if (!p || p->password != password)
        return failure(-20002, QStringLiteral("用户名或密码错误"));
    const QString base = m_http->baseUrl();
    const QJsonObject user{
        {QStringLiteral("uuid"), p->uuid},
        {QStringLiteral("id"), p->id},
        {QStringLiteral("login_name"), p->loginName},
        {QStringLiteral("nick_name"), p->nickName},
        {QStringLiteral("sex"), p->sex},
        {QStringLiteral("email"), p->email},
        {QStringLiteral("f_email"), p->email},
        {QStringLiteral("mobile"), p->mobile},
        {QStringLiteral("job_name"), p->jobName},
        {QStringLiteral("signature"), QStringLiteral("一起把事情做好")},
        {QStringLiteral("ico"), headUrl(p->uuid)},
        {QStringLiteral("status"), 0},
        {QStringLiteral("install_mobile"), 0},
        {QStringLiteral("delete"), 0},
        {QStringLiteral("version"), 1},
    };
    const QJsonObject comp{
        {QStringLiteral("uuid"), companyId()},
        {QStringLiteral("full_name"), companyName()},
        {QStringLiteral("name"), QStringLiteral("星河协同")},
        {QStringLiteral("city"), QStringLiteral("杭州")},
        {QStringLiteral("member_num"), m_people.size()},
        {QStringLiteral("delete"), 0},
    };
    return json(QJsonObject{{QStringLiteral("result"), 0},
                            {QStringLiteral("msg"), QStringLiteral("登录成功")},
                            {QStringLiteral("token"), tokenFor(*p)},
                            {QStringLiteral("version"), 1},
                            {QStringLiteral("user"), user},
                            {QStringLiteral("comp"), comp}});
}

// Stops at the first endpoint that returns true. The same reply object is handed from one to the
// next, so an endpoint that declines should leave it as it was.
bool LocalDemoService::answerPublic(const HttpTestRequest& req, HttpTestReply& reply) const {
    const DemoPerson nobody;
    for (const DemoEndpoint& endpoint : m_publicEndpoints)
        if (endpoint(req, nobody, reply))
            return true;
    return false;
}

// Works out one reply and hands it to the server. The built-in paths come first, then public
// endpoints, and last everything that needs a token; moving the token check up would lock out
// sign-in itself.
void LocalDemoService::onRequest(int index) {
    // The local list keeps the request alive for the whole function, as req and the endpoints
    // refer to it.
    const QList<HttpTestRequest> all = m_http->requests();
    if (index < 0 || index >= all.size())
        return;
    const HttpTestRequest& req = all.at(index);
    const QString path = req.path;
    HttpTestReply reply;
    if (path == QLatin1String(kLoginPath)) {
        reply = HttpTestReply::json(loginReply(req));
    } else if (path == QLatin1String(kCodePath)) {
        // The code picture is the ordinary head drawing in grey, with no code in it.
        DemoPerson stamp;
        stamp.color = QStringLiteral("#888888");
        reply.body = headImage(stamp);
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    } else if (path.startsWith(QLatin1String(kHeadPrefix))) {
        const QString id = path.mid(int(qstrlen(kHeadPrefix))).section(QLatin1Char('.'), 0, 0);
        const DemoPerson* p = findById(id);
        if (p) {
            reply.body = headImage(*p);
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        } else {
            reply.status = 404;
        }
    } else if (answerPublic(req, reply)) {
    } else {
        // Everything else is for signed-in users only.
        QString token = req.queryValue(QStringLiteral("token"));
        if (token.isEmpty())
            token = req.formValue(QStringLiteral("token"));
        // This points into m_people and is passed to the endpoints by reference. An endpoint that
        // changes the directory must not use its person afterwards.
        const DemoPerson* me = personOfToken(token);
        if (!me) {
            reply = HttpTestReply::json(failure(-10001, QStringLiteral("登录已过期，请重新登录")));
        } else if (path.startsWith(QLatin1String(kDetailPrefix))) {
            const DemoPerson* p =
                findById(path.mid(int(qstrlen(kDetailPrefix))).section(QLatin1Char('.'), 0, 0));
            if (!p) {
                reply = HttpTestReply::json(failure(-1, QStringLiteral("用户不存在")));
            } else {
                QJsonObject user{{QStringLiteral("uuid"), p->uuid},
                                 {QStringLiteral("id"), p->id},
                                 {QStringLiteral("nick_name"), p->nickName},
                                 {QStringLiteral("sex"), p->sex},
                                 {QStringLiteral("email"), p->email},
                                 {QStringLiteral("mobile"), p->mobile},
                                 {QStringLiteral("job_name"), p->jobName},
                                 {QStringLiteral("ico"), headUrl(p->uuid)},
                                 {QStringLiteral("status"), 0}};
                // A person's login name is theirs alone.
                if (p == me)
                    user.insert(QStringLiteral("login_name"), p->loginName);
                reply = HttpTestReply::json(
                    json(QJsonObject{{QStringLiteral("result"), 0}, {QStringLiteral("user"), user}}));
            }
        } else if (path.startsWith(QLatin1String(kManagersPrefix))) {
            // An unknown id is no error here: p is null, the loop does not run and the list is
            // empty with result 0.
            const DemoPerson* p =
                findById(path.mid(int(qstrlen(kManagersPrefix))).section(QLatin1Char('.'), 0, 0));
            QJsonArray list;
            QStringList seen;
            // Climbs from manager to manager, nearest first: if u-0003 reports to u-0002 and that
            // one to u-0001, the list is u-0002, u-0001. It ends at a person without a manager or
            // at an id nobody has. seen stops circles: with A and B managing each other, a request
            // for A yields B, A and then ends.
            while (p && !p->managerId.isEmpty() && !seen.contains(p->managerId)) {
                seen << p->managerId;
                p = findById(p->managerId);
                if (p)
                    list.append(QJsonObject{{QStringLiteral("uuid"), p->uuid},
                                            {QStringLiteral("nick_name"), p->nickName}});
            }
            reply = HttpTestReply::json(
                json(QJsonObject{{QStringLiteral("result"), 0}, {QStringLiteral("list"), list}}));
        } else {
            bool answered = false;
            for (const DemoEndpoint& endpoint : m_endpoints) {
                // The assignment inside the condition is meant: it keeps the result for the check
                // after the loop and ends the search at the first taker.
                if ((answered = endpoint(req, *me, reply)))
                    break;
            }
            if (!answered)
                reply = HttpTestReply::json(failure(-1, QStringLiteral("演示服务暂不支持此功能")));
        }
    }
    // Filed under the path alone, so replies that differ by query or person are right only because
    // this runs anew for each request.
    m_http->script(path, reply);
}
