// The verification-code actions against the HTTP test server: request shapes and results.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "login/ActVerifyCode.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
// Gathers the replies of the callback-based actions. Its address is handed over as the untyped
// caller pointer, so it has to outlive every action that may still answer.
struct Got {
    QList<ActSentTomailRsp> replies;
};
// The cast is unchecked: the pointer passed to startAsync() along with this function has to be a
// Got.
void collect(const ActSentTomailRsp& rsp, void* caller) { static_cast<Got*>(caller)->replies.append(rsp); }
} // namespace

// Checks the actions that fetch a code image, verify a typed code and send a code by mail or to a
// mobile. A test scripts the server's reply, starts the action, waits for its result and then
// looks at the request that arrived. Fetching and checking report through signals, while the two
// sending actions take a plain function and a caller pointer. The server is cleared before each
// test.
class tst_ActVerifyCode : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<ActVerifyCodeGetRsp>();
        qRegisterMetaType<ActVerifyCodeCheckGetRsp>();
    }
    void init() { m_server.clear(); }

    void imageFetchSendsOnlyIdentify() {
        // The reply is not JSON: the bytes are expected back unchanged in data, with "success" as
        // the message.
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/code.json"),
                        HttpTestReply::json("PNGBYTES"));
        ActVerifyCodeGet act;
        QSignalSpy spy(&act, &ActVerifyCodeGet::sigGetHttpResult);
        // The space, the ampersand and the Chinese character need escaping. An unescaped "&" would
        // end the value early and add a third parameter, which the size check below would catch.
        act.setIdentify(QStringLiteral("张 三&x"));
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActVerifyCodeGetRsp>();
        QVERIFY(rsp.isSucced);
        QCOMPARE(rsp.msg, QStringLiteral("success"));
        QCOMPARE(rsp.data, QByteArray("PNGBYTES"));
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.queryValue(QStringLiteral("type")), QStringLiteral("image"));
        QCOMPARE(req.queryValue(QStringLiteral("identify")), QStringLiteral("张 三&x"));
        QCOMPARE(req.query.size(), 2); // no common parameters
    }

    void imageFetchFailure() {
        // The HTTP status alone makes this a failure, and the "{}" body must not end up in data.
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/code.json"), HttpTestReply::json("{}", 500));
        ActVerifyCodeGet act;
        QSignalSpy spy(&act, &ActVerifyCodeGet::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActVerifyCodeGetRsp>();
        QVERIFY(!rsp.isSucced);
        QVERIFY(rsp.data.isEmpty());
        QVERIFY(rsp.msg.startsWith(QStringLiteral("哎呀")));
    }

    void checkResult_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::newRow("ok") << QByteArray(R"({"result":0,"msg":"好"})") << true << "好";
        QTest::newRow("refused") << QByteArray(R"({"result":-5,"msg":"错"})") << false << "错";
        // Without a msg, or with a body that is not JSON, the action falls back to its own text,
        // so the user still gets a message.
        QTest::newRow("no msg") << QByteArray(R"({"result":-5})") << false << "获得验证码失败";
        QTest::newRow("not json") << QByteArray("oops") << false << "获得验证码失败";
    }
    void checkResult() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/check.json"), HttpTestReply::json(body));
        ActVerifyCodeCheck act;
        QSignalSpy spy(&act, &ActVerifyCodeCheck::sigGetHttpResult);
        // The code is left empty to show that its field is still sent, ahead of bind_data.
        act.setParams(QString(), QStringLiteral("a@b"));
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActVerifyCodeCheckGetRsp>();
        QCOMPARE(rsp.isSucced, ok);
        QCOMPARE(rsp.msg, msg);
        const HttpTestRequest req = m_server.requests().value(0);
        // The comparison starts at "code", which leaves out whatever fields precede it, and
        // requires that just these two follow in this order.
        QCOMPARE(req.formNames().mid(req.formNames().indexOf(QStringLiteral("code"))),
                 QStringList({"code", "bind_data"}));
        QCOMPARE(req.formValue(QStringLiteral("bind_data")), QStringLiteral("a@b"));
    }

    void sendToMailAndMobile() {
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/send_to_mail.json"),
                        HttpTestReply::json(R"({"result":0,"msg":"已发送"})"));
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/send_to_mobile.json"),
                        HttpTestReply::json(R"({"result":-1})"));
        // Declared before the actions, so it is destroyed after them and their callbacks never
        // write into a dead object.
        Got got;
        ActSentTomail mail;
        mail.startAsync(QStringLiteral("u1"), QStringLiteral("a@b"), collect, &got);
        // The mail reply is awaited before the mobile action starts. That fixes the order:
        // replies[0] is from mail and replies[1] from mobile.
        QTRY_COMPARE(got.replies.size(), 1);
        QVERIFY(got.replies[0].isSucced);
        QCOMPARE(got.replies[0].msg, QStringLiteral("已发送"));
        ActSentToMobile mobile;
        mobile.startAsync(QStringLiteral("u1"), QStringLiteral("139"), collect, &got);
        QTRY_COMPARE(got.replies.size(), 2);
        QVERIFY(!got.replies[1].isSucced);
        QCOMPARE(got.replies[1].msg, QStringLiteral("获得验证码失败"));
        const HttpTestRequest m =
            m_server.requestsTo(QStringLiteral("/qtask/proxy/verify_code/send_to_mobile.json")).value(0);
        QCOMPARE(m.formValue(QStringLiteral("user_id")), QStringLiteral("u1"));
        QCOMPARE(m.formValue(QStringLiteral("mobile")), QStringLiteral("139"));
        // Without a callback it completes and tells nobody.
        mail.startAsync(QStringLiteral("u1"), QStringLiteral("a@b"), nullptr, nullptr);
        // This is the third request after one mail and one mobile. The pause that follows leaves
        // time for its reply to be handled, and the list has to stay at two.
        QVERIFY(m_server.waitForRequests(3));
        QTest::qWait(50);
        QCOMPARE(got.replies.size(), 2);
    }
};

// Runs on a QCoreApplication without a GUI, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(tst_ActVerifyCode)
#include "tst_ActVerifyCode.moc"
