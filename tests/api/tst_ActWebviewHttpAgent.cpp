// The web-page agent against the loopback server: the URL rule, POST and GET forms, headers,
// reply records, refusals and what reaches the log.
#include <QDirIterator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "api/ActWebviewHttpAgent.h"
#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
struct Calls {
    QList<ActWebviewHttpAgentRsp> rsps;
};
// The agent's callback is a plain function with a user pointer, so the list to fill comes in
// through user. The record is copied here, so it stays readable after the callback returns.
void collect(ActWebviewHttpAgentRsp* rsp, void* user) { static_cast<Calls*>(user)->rsps.append(*rsp); }
} // namespace

class tst_ActWebviewHttpAgent : public QObject {
    Q_OBJECT
private:
    HttpTestServer* m_server = nullptr;
    HttpTestServer* m_otherPort = nullptr; // another port of the service's host
    QTemporaryDir m_dir;

    QString root() const { return apiUrls().taskServiceRoot; }

    static ActWebviewHttpAgentReq request(const QString& type, const QString& url, const QString& param) {
        ActWebviewHttpAgentReq r;
        r.reqType = type;
        r.url = url;
        r.param = param;
        r.taskId = "t1";
        r.pageType = "list";
        r.action = "getList";
        r.pId = "p1";
        return r;
    }

    // Runs one request to its callback.
    ActWebviewHttpAgentRsp run(const ActWebviewHttpAgentReq& req) {
        // The list is declared before the agent. Locals are destroyed in reverse order, so the
        // agent that holds a pointer to the list goes first.
        Calls calls;
        ActWebviewHttpAgent agent;
        agent.setCallback(&collect, &calls);
        // A refused start makes no callback, so waiting for one would run into the timeout.
        if (!agent.startAsync(req))
            return ActWebviewHttpAgentRsp();
        // The Qt Test macros leave the enclosing function with a bare return, which does not
        // compile in a function that returns a value; the lambda gives them a void one. After a
        // failure run() therefore goes on, and value(0) yields a default record if the list is
        // empty.
        [&] { QTRY_COMPARE(calls.rsps.size(), 1); }();
        // Keeps the event loop running a little longer, so that a second callback for the same
        // request would arrive and be counted.
        QTest::qWait(20);
        [&] { QCOMPARE(calls.rsps.size(), 1); }();
        return calls.rsps.value(0);
    }

private slots:
    void initTestCase() {
        *mainThreadHolder() = QThread::currentThread();
        // The server has to listen before the settings are written, because the host and port it
        // got go into the ini file and from there into the URL table.
        m_server = new HttpTestServer(this);
        QVERIFY(m_server->start());
        m_otherPort = new HttpTestServer(this);
        QVERIFY(m_otherPort->start());
        QVERIFY(m_dir.isValid());
        const QString ini = m_dir.filePath("QuorVane.ini");
        {
            // The inner block destroys QSettings at its end, which writes the file out before
            // InstallSettings is pointed at it.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("server/apiHost", m_server->hostAndPort());
        }
        InstallSettings::setFilePath(ini);
        // The scheme goes into the table when initApiUrls() builds it, so it has to be set before
        // that call.
        setUseHttpsScheme(false);
        initApiUrls();
        setApiUserId("u-agent");
        setApiBuild("42");
    }
    void init() {
        m_server->clear();
        m_otherPort->clear();
    }
    void cleanup() {
        // A request to a path without a script is recorded as a mismatch, so each test and data
        // row also fails when the agent asks for something unexpected.
        QVERIFY2(m_server->mismatches().isEmpty(), qPrintable(m_server->mismatches().join('\n')));
    }

    void urlRule_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suffix"); // after the root
        QTest::newRow("leading slash") << "/api/a.json"
                                       << "/api/a.json";
        // The rule adds no separator: a root ending in qtask followed by api/a.json gives
        // qtaskapi/a.json.
        QTest::newRow("no slash runs together") << "api/a.json"
                                                << "api/a.json";
        // ROOT stands for the service root, which holds a port known at run time, and urlRule()
        // replaces it. An address that already begins with the root does not get it a second time.
        QTest::newRow("full url of the root") << "ROOT/api/b.json"
                                              << "/api/b.json";
        QTest::newRow("other host gets the root") << "http://evil.test/x"
                                                  << "http://evil.test/x";
        // An @ marks user info only before the first slash of the path. Here it comes after the
        // root's own path, so the host stays that of the root.
        QTest::newRow("userinfo trick stays a path") << "@evil.test/x"
                                                     << "@evil.test/x";
    }
    void urlRule() {
        QFETCH(QString, url);
        QFETCH(QString, suffix);
        url.replace("ROOT", root());
        QCOMPARE(ActWebviewHttpAgent::fullUrlFor(url), root() + suffix);
    }

    void otherHostsAreNeverAsked() {
        // The foreign address is glued on behind the root, so the script is registered under that
        // odd path and the request lands on the loopback server.
        m_server->script("/qtaskhttp://evil.test/x", HttpTestReply::json(R"({"result":0})"));
        const auto rsp = run(request("GET", "http://evil.test/x", "a=1"));
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->requests().first().path, QStringLiteral("/qtaskhttp://evil.test/x"));
        QVERIFY(rsp.isSucced);
    }

    void postSendsParamsInBodyAndCommonQuery() {
        setApiToken("tk");
        m_server->script("/qtask/api/x.json", HttpTestReply::json(R"({"result":0,"msg":"m","data":[1]})"),
                         "POST");
        const auto rsp = run(request("POST", "/api/x.json", "a=1&b=%E4%BB%BB"));
        // The token is global state. It is cleared before the checks because a failing QCOMPARE
        // returns at once and would leave it set for the next tests.
        setApiToken(QString());
        const HttpTestRequest req = m_server->requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        // The body starts with & even though nothing precedes it, and the page's percent escapes
        // pass through as they are, not encoded a second time.
        QCOMPARE(req.body, QByteArray("&a=1&b=%E4%BB%BB"));
        QCOMPARE(req.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        // The common parameters travel in the query even for a POST. No company id is set here, so
        // comp_id is absent.
        QCOMPARE(req.rawQuery,
                 ("app_key=" + InstallSettings::appKey() + "&token=tk&plat=Windows&build=42").toUtf8());
        QVERIFY(rsp.isSucced);
        // On success msg carries the whole reply text, not the reply's own msg field; in a failure
        // it carries the message to show.
        QCOMPARE(rsp.msg, QStringLiteral(R"({"result":0,"msg":"m","data":[1]})"));
        QVERIFY(rsp.replyDoc.isNull());
        QCOMPARE(rsp.url, root() + "/api/x.json");
        QCOMPARE(rsp.taskId, QStringLiteral("t1"));
        QCOMPARE(rsp.pageType, QStringLiteral("list"));
        QCOMPARE(rsp.action, QStringLiteral("getList"));
        QCOMPARE(rsp.pId, QStringLiteral("p1"));
        // A UUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(rsp.agentId.size(), 38);
        QVERIFY(rsp.agentId.startsWith('{') && rsp.agentId.endsWith('}'));
    }

    void pageHeadersAreSent() {
        m_server->script("/qtask/api/h.json", HttpTestReply::json(R"({"result":0})"));
        auto req = request("POST", "/api/h.json", "");
        // A content type given by the page replaces the default form type. The number 7 below is
        // sent as the text 7.
        req.httpHeader.insert("Content-Type", "application/json");
        req.httpHeader.insert("X-Page-No", 7);
        run(req);
        const HttpTestRequest got = m_server->requests().first();
        QCOMPARE(got.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(got.headers.value("x-page-no"), QByteArray("7"));
        // Empty parameters still leave the leading &.
        QCOMPARE(got.body, QByteArray("&"));
    }

    void getAppendsParamsAfterCommonQuery() {
        m_server->script("/qtask/api/g.json", HttpTestReply::json(R"({"result":0})"), "GET");
        run(request("GET", "/api/g.json", ""));
        run(request("GET", "/api/g.json", "k=v"));
        QCOMPARE(m_server->requestCount(), 2);
        const QByteArray common =
            ("app_key=" + InstallSettings::appKey() + "&plat=Windows&build=42").toUtf8();
        // The joining & is added even when there are no parameters, so the first query ends in &.
        // The token is missing from the common part because no token is set.
        QCOMPARE(m_server->requests().at(0).rawQuery, common + "&");
        QCOMPARE(m_server->requests().at(1).rawQuery, common + "&k=v");
        QVERIFY(!m_server->requests().at(1).headers.contains("content-type"));
    }

    void unknownTypesAreRefused_data() {
        QTest::addColumn<QString>("type");
        // The type is compared with exact case, so post and Get are refused just like a method the
        // agent does not know.
        QTest::newRow("lower post") << "post";
        QTest::newRow("mixed get") << "Get";
        QTest::newRow("put") << "PUT";
        QTest::newRow("empty") << "";
    }
    void unknownTypesAreRefused() {
        QFETCH(QString, type);
        Calls calls;
        ActWebviewHttpAgent agent;
        agent.setCallback(&collect, &calls);
        QVERIFY(!agent.startAsync(request(type, "/api/x.json", "")));
        // Gives a stray request or callback time to show up before both counts are checked for
        // zero.
        QTest::qWait(50);
        QCOMPARE(calls.rsps.size(), 0);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void failures_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("tokenSignals");
        // Two fallback texts: this one for transport and HTTP status failures, the next for
        // replies that arrived but cannot be read or bring no message of their own.
        const QString net = QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。");
        const QString dflt = QStringLiteral("数据获取失败！");
        QTest::newRow("not json") << HttpTestReply::json("<html>") << dflt << 0;
        QTest::newRow("empty body") << HttpTestReply::json("") << dflt << 0;
        QTest::newRow("server error")
            << HttpTestReply::json(R"({"result":-5,"msg":"没有权限"})") << "没有权限" << 0;
        // This code also raises the token signal, once. The reply has no msg, so the default text
        // is used.
        QTest::newRow("token expired") << HttpTestReply::json(R"({"result":-10001})") << dflt << 1;
        // The body reports success, but the HTTP status decides first.
        QTest::newRow("http error") << HttpTestReply::json(R"({"result":0})", 500) << net << 0;
        HttpTestReply closed;
        closed.closeWithoutReply = true;
        QTest::newRow("connection closed") << closed << net << 0;
        // Another port of the host is another service: the request, its body, goes no further.
        const QByteArray elsewhere = m_otherPort->baseUrl().toUtf8() + "/qtask/api/f.json";
        // A followed 307 repeats the POST with its body, while a followed 302 usually turns into a
        // GET. Both are tried, and failures() scripts the other port for either method.
        QTest::newRow("redirect to another port") << HttpTestReply::redirect(elsewhere, 307) << net << 0;
        QTest::newRow("redirect to another port, found")
            << HttpTestReply::redirect(elsewhere, 302) << net << 0;
    }
    void failures() {
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, msg);
        QFETCH(int, tokenSignals);
        // The agent is not handed this hub, yet the spy must see its signal, so the hub has to
        // exist before run().
        Qv_PublicSignal hub;
        QSignalSpy token(&hub, &Qv_PublicSignal::sigTokenExpired);
        m_server->script("/qtask/api/f.json", reply);
        // The other port would answer with success, so a followed redirect would show both in
        // isSucced and in the request count.
        m_otherPort->script("/qtask/api/f.json", HttpTestReply::json(R"({"result":0})"), "POST");
        m_otherPort->script("/qtask/api/f.json", HttpTestReply::json(R"({"result":0})"));
        const auto rsp = run(request("POST", "/api/f.json", "secret=1"));
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, msg);
        QCOMPARE(token.count(), tokenSignals);
        QCOMPARE(m_otherPort->requestCount(), 0);
    }

    void successTextEndsAtAZeroByte() {
        // The length is given because a plain C string would end at the zero byte: 12 characters
        // of JSON, the zero and 4 of tail make 17.
        m_server->script("/qtask/api/z.json", HttpTestReply::json(QByteArray("{\"result\":0}\0tail", 17)));
        const auto rsp = run(request("GET", "/api/z.json", ""));
        QVERIFY(rsp.isSucced);
        QCOMPARE(rsp.msg, QStringLiteral("{\"result\":0}"));
    }

    void twoAgentsReportIndependently() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"n":1})");
        // The first agent's reply is held back for 200 ms, so the second agent reports first
        // although it started later. The order of agent ids below relies on this delay.
        slow.delayMs = 200;
        m_server->script("/qtask/api/slow.json", slow);
        m_server->script("/qtask/api/fast.json", HttpTestReply::json(R"({"result":0,"n":2})"));
        Calls calls;
        ActWebviewHttpAgent a, b;
        a.setCallback(&collect, &calls);
        b.setCallback(&collect, &calls);
        QVERIFY(a.startAsync(request("GET", "/api/slow.json", "")));
        QVERIFY(b.startAsync(request("GET", "/api/fast.json", "")));
        QTRY_COMPARE(calls.rsps.size(), 2);
        QCOMPARE(calls.rsps[0].agentId, b.agentId());
        QCOMPARE(calls.rsps[1].agentId, a.agentId());
        QVERIFY(a.agentId() != b.agentId());
    }

    void tokenAndPasswordNeverReachTheLog() {
        const QString token = "TOKEN-7c1e-secret";
        const QString password = "pw-Ünïcode-42";
        setApiToken(token);
        setUserPassword(password);
        m_server->script("/qtask/api/s.json", HttpTestReply::json(R"({"result":-3,"msg":"bad"})"));
        m_server->script("/qtask/api/e.json", HttpTestReply::json("{}", 500));
        // The token goes out in the address and in the body, the password in the body. The second
        // request puts the password in the query and the token in the action name, and gets an
        // HTTP error, so both failure paths write to the log.
        run(request("POST", "/api/s.json?token=" + token, "token=" + token + "&pwd=" + password));
        auto bad = request("GET", "/api/e.json", "pwd=" + password);
        bad.action = "act-" + token;
        run(bad);
        // Shows that the token was really sent; its absence from the log is then not due to its
        // absence from the request.
        QCOMPARE(m_server->requests().first().formValue("token"), token);
        setApiToken(QString());
        setUserPassword(QString());

        QByteArray all;
        QDirIterator it(logDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            all += f.readAll();
        }
        // These two lines must be found first. With an empty or unwritten log the negative checks
        // below would pass without proving anything.
        QVERIFY(all.contains("[Action] ActWebviewHttpAgent startAsync action=getList"));
        QVERIFY(all.contains("isSucced=false msg=bad"));
        QVERIFY(!all.contains(token.toUtf8()));
        QVERIFY(!all.contains(password.toUtf8()));
    }
};

// The test class is defined in this .cpp, so the moc output must be included here, below the
// class.
QTEST_MAIN(tst_ActWebviewHttpAgent)
#include "tst_ActWebviewHttpAgent.moc"
