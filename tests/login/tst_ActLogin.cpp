// The login action against the HTTP test server: the status of every reply, silent retries and
// time-outs, the token kept for the session and the remembered account written only on success, cancel and
// the attempt tag, and no secret in any log.

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/ActLogin.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
const QString kPath = QStringLiteral("/qtask/proxy/user/login.json");

struct Calls {
    QList<ActLoginRsp> replies;
};
void collect(ActLoginRsp* rsp, void* data) { static_cast<Calls*>(data)->replies.append(*rsp); }

QByteArray okReply(const QString& token = QStringLiteral("tok-1")) {
    return QStringLiteral(R"({"result":0,"msg":"ok","token":"%1","version":3,
        "user":{"uuid":"u-77","nick_name":"赵六","email":"z@x","mobile":"139","sex":1},
        "comp":{"uuid":"c-5","full_name":"测试公司"}})")
        .arg(token)
        .toUtf8();
}

QString allLogs() {
    QString text;
    QDirIterator it(usersDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.fileName().endsWith(QLatin1String(".log")) && f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}
} // namespace

class tst_ActLogin : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    LoginInfo input(const QString& password = QStringLiteral("S3cret!pw")) {
        LoginInfo info;
        info.identify = QStringLiteral("zhaoliu");
        info.password = password;
        info.loginState = 4;
        info.isSavePassword = true;
        info.attempt = 7;
        return info;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
    }
    void init() {
        m_server.clear();
        clearSession();
        DBManager::instance()->userDb()->deleteAllUsers();
    }

    void statusOfEveryReply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("msg");
        QTest::newRow("resigned") << QByteArray(R"({"result":-20005,"msg":"离职"})") << 1 << "离职";
        QTest::newRow("refused") << QByteArray(R"({"result":-20002,"msg":"密码错误"})") << 2 << "密码错误";
        QTest::newRow("needs code") << QByteArray(R"({"result":-20001,"msg":"m"})") << 3 << "m";
        QTest::newRow("wrong code") << QByteArray(R"({"result":-20009,"msg":"m"})") << 4 << "m";
        QTest::newRow("update, no msg") << QByteArray(R"({"result":-10100})") << 5 << "登录失败！！！";
        QTest::newRow("token expired code") << QByteArray(R"({"result":-10001,"msg":"e"})") << 6 << "e";
        QTest::newRow("result as text") << QByteArray(R"({"result":"0","msg":"x"})") << 6 << "x";
        QTest::newRow("no result") << QByteArray(R"({"msg":"x"})") << 6 << "x";
        QTest::newRow("not json") << QByteArray("<html>") << 6 << "登录失败！！！";
        QTest::newRow("msg not text") << QByteArray(R"({"result":-20002,"msg":5})") << 2 << "登录失败！！！";
        // A success that names no token or no user signs no one in.
        const QString incomplete = ActLogin::incompleteReplyText();
        QTest::newRow("success without a token")
            << QByteArray(R"({"result":0,"msg":"ok","user":{"uuid":"u-77"},"comp":{"uuid":"c-5"}})") << 6
            << incomplete;
        QTest::newRow("success with an empty token")
            << QByteArray(R"({"result":0,"token":"","user":{"uuid":"u-77"},"comp":{"uuid":"c-5"}})") << 6
            << incomplete;
        QTest::newRow("success with a token of another type")
            << QByteArray(R"({"result":0,"token":{},"user":{"uuid":"u-77"},"comp":{"uuid":"c-5"}})") << 6
            << incomplete;
        QTest::newRow("success without a user")
            << QByteArray(R"({"result":0,"token":"tok-1","user":null,"comp":{"uuid":"c-5"}})") << 6
            << incomplete;
        QTest::newRow("success with a user without an id")
            << QByteArray(R"({"result":0,"token":"tok-1","user":{"nick_name":"赵六"},"comp":{"uuid":"c-5"}})")
            << 6 << incomplete;
    }
    void statusOfEveryReply() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, msg);
        setApiToken(QStringLiteral("old-token"));
        m_server.script(kPath, HttpTestReply::json(body));
        ActLogin act(nullptr);
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        QCOMPARE(calls.replies[0].status, status);
        QCOMPARE(calls.replies[0].msg, msg);
        QCOMPARE(calls.replies[0].attempt, 7);
        // A refusal leaves the session alone and remembers nothing.
        QCOMPARE(apiToken(), QStringLiteral("old-token"));
        QVERIFY(apiUserId().isEmpty());
        QList<DBUserInfo> users;
        DBManager::instance()->userDb()->listUsers(users);
        QVERIFY(users.isEmpty());
    }

    void requestCarriesFieldsInOrder() {
        m_server.script(kPath, HttpTestReply::json(okReply()));
        ActLogin act(nullptr);
        Calls calls;
        LoginInfo info = input();
        act.setLoginInfo(info, collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        const HttpTestRequest req = m_server.requestsTo(kPath).value(0);
        QCOMPARE(req.method, QByteArray("POST"));
        QVERIFY(req.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        const QStringList names = req.formNames();
        QCOMPARE(names.first(), QStringLiteral("app_key"));
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("identify"))),
                 QStringList({"identify", "password", "code", "plat_version"}));
        QCOMPARE(req.formValue(QStringLiteral("code")), QString()); // sent although empty
        QVERIFY(!names.contains(QStringLiteral("token")));
    }

    void successHandsTokenOnAndRemembers() {
        m_server.script(kPath, HttpTestReply::json(okReply()));
        ActLogin act(nullptr);
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        const ActLoginRsp& r = calls.replies[0];
        QCOMPARE(r.status, 0);
        QCOMPARE(r.token, QStringLiteral("tok-1"));
        QCOMPARE(r.user.nick_name, QStringLiteral("赵六"));
        QCOMPARE(r.comp.version, 3);
        // The token and ids are kept for the session the sign-in starts, not made the values of
        // whatever session (or none) is current.
        QCOMPARE(act.accepted().token, QStringLiteral("tok-1"));
        QCOMPARE(act.accepted().userId, QStringLiteral("u-77"));
        QCOMPARE(act.accepted().companyId, QStringLiteral("c-5"));
        QVERIFY(apiToken().isEmpty());
        QVERIFY(apiUserId().isEmpty());
        QVERIFY(apiCompanyId().isEmpty());
        DBUserInfo saved;
        QVERIFY(DBManager::instance()->userDb()->getUserById(QStringLiteral("u-77"), saved));
        QCOMPARE(saved.loginId, QStringLiteral("zhaoliu"));
        QCOMPARE(saved.name, QStringLiteral("赵六"));
        QCOMPARE(saved.company, QStringLiteral("测试公司"));
        QCOMPARE(saved.password, QStringLiteral("S3cret!pw"));
        QCOMPARE(saved.loginState, 4);
        QCOMPARE(saved.userIcon, QStringLiteral(":/defaultHeadImg/Woman.png"));

        // Without "remember password" the row is still written, with no password.
        m_server.script(kPath, HttpTestReply::json(okReply(QStringLiteral("tok-2"))));
        LoginInfo info = input();
        info.isSavePassword = false;
        act.setLoginInfo(info, collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 2);
        QVERIFY(DBManager::instance()->userDb()->getUserById(QStringLiteral("u-77"), saved));
        QVERIFY(saved.password.isEmpty());
        QCOMPARE(act.accepted().token, QStringLiteral("tok-2"));
        QVERIFY(apiToken().isEmpty());
    }

    void threeFailuresThenSuccess() {
        // A server error status; a dropped connection would be retried by the network layer itself.
        const HttpTestReply down = HttpTestReply::json("{}", 503);
        m_server.scriptSequence(kPath, {down, down, down, HttpTestReply::json(okReply())});
        ActLogin act(nullptr);
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        QCOMPARE(calls.replies[0].status, 0);
        QCOMPARE(m_server.requestsTo(kPath).size(), 4);
        QCOMPARE(act.retryBudget(), ActLogin::kRetryBudget);
        const QString log = allLogs();
        for (int i = 1; i <= 3; ++i)
            QVERIFY(log.contains(QStringLiteral("[Action] ActLogin RetryTime = %1").arg(i)));
    }

    void fourTimeoutsGiveOneFailure() {
        HttpTestReply stall;
        stall.delayMs = 5000;
        m_server.script(kPath, stall);
        ActLogin act(nullptr);
        act.setTimeout(150); // the shipped 15 s, shortened
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QTRY_COMPARE_WITH_TIMEOUT(calls.replies.size(), 1, 5000);
        QCOMPARE(m_server.requestsTo(kPath).size(), 4);
        QCOMPARE(calls.replies[0].status, 6);
        QVERIFY(calls.replies[0].msg.endsWith(QStringLiteral("(errCode:4)")));
        QVERIFY(calls.replies[0].msg.startsWith(QStringLiteral("哎呀，好像出错了！")));
        // The next click has the whole budget again.
        m_server.script(kPath, HttpTestReply::json(okReply()));
        act.start();
        QTRY_COMPARE(calls.replies.size(), 2);
        QCOMPARE(calls.replies[1].status, 0);
    }

    void cancelStopsRunningAttemptAndPendingRetry() {
        HttpTestReply stall;
        stall.delayMs = 3000;
        m_server.script(kPath, stall);
        ActLogin act(nullptr);
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QVERIFY(m_server.waitForRequests(1));
        act.cancelLogin();
        QTest::qWait(100);
        QVERIFY(calls.replies.isEmpty());

        // A failure with a retry scheduled, cancelled before the retry runs: no new request.
        m_server.clear();
        m_server.script(kPath, HttpTestReply::json("{}", 503));
        act.setRetryDelayForTest(300);
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        QVERIFY(m_server.waitForRequests(1));
        QTRY_VERIFY(act.isRetryPending());
        act.cancelLogin();
        QTest::qWait(500);
        QCOMPARE(m_server.requestsTo(kPath).size(), 1);
        QVERIFY(calls.replies.isEmpty());
        QCOMPARE(act.retryBudget(), ActLogin::kRetryBudget);
    }

    void secondStartWhileRunningIsIgnored() {
        HttpTestReply slow = HttpTestReply::json(okReply());
        slow.delayMs = 200;
        m_server.script(kPath, slow);
        ActLogin act(nullptr);
        Calls calls;
        act.setLoginInfo(input(), collect, &calls);
        act.start();
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        QTest::qWait(100);
        QCOMPARE(m_server.requestsTo(kPath).size(), 1);
    }

    void secretsNeverLogged() {
        m_server.script(kPath, HttpTestReply::json(okReply(QStringLiteral("TOKEN-abcdef123"))));
        ActLogin act(nullptr);
        Calls calls;
        LoginInfo info = input(QStringLiteral("PW-zz-98765"));
        info.code = QStringLiteral("CODE-4711");
        act.setLoginInfo(info, collect, &calls);
        act.start();
        QTRY_COMPARE(calls.replies.size(), 1);
        LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::LoginInfo), logBeforeLoginDir(), 4,
                                              false);
        const QString log = allLogs();
        QVERIFY(log.contains(QStringLiteral("[Action] ActLogin Login_Succeed")));
        QVERIFY(!log.contains(QStringLiteral("PW-zz-98765")));
        QVERIFY(!log.contains(QStringLiteral("TOKEN-abcdef123")));
        QVERIFY(!log.contains(QStringLiteral("CODE-4711")));
        QVERIFY(!log.contains(QStringLiteral("zhaoliu")));
    }
};

QTEST_GUILESS_MAIN(tst_ActLogin)
#include "tst_ActLogin.moc"
