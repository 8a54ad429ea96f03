// The authority actions against the HTTP test server: endpoints and fields, the records read,
// the own id left out, the envelope codes and cancelled requests.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "login/ActAuthority.h"
#include "tests/support/http/HttpTestServer.h"

// A test scripts a JSON reply for a path, starts an action and inspects the record carried by its
// signal. The server and the hub are shared by all tests, while actions and spies are local to
// each.
class tst_ActAuthority : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    // Holds the settings file for as long as the test object lives and removes it afterwards.
    QTemporaryDir m_dir;
    Qv_PublicSignal* m_hub = nullptr;

private slots:
    // The server has to be running before its address is written to the settings.
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        m_hub = new Qv_PublicSignal(this);
        // QSignalSpy stores signal arguments as QVariant, so the record types must be known to the
        // meta-type system before a spy sees them.
        qRegisterMetaType<ActAuthUserAuthRsp>();
        qRegisterMetaType<ActAuthUserListRsp>();
        qRegisterMetaType<ActAuthGrantToMeRsp>();
        qRegisterMetaType<ActAuthDocManagerListRsp>();
        qRegisterMetaType<ActGetAllAuthorGroupRsp>();
    }
    // Tests read requests by index from 0 and wait for a total number of them, so nothing from an
    // earlier test may remain.
    void init() { m_server.clear(); }

    void userAuthorities() {
        m_server.script(
            QStringLiteral("/qtask/api/authority/list_by_user.json"),
            HttpTestReply::json(
                R"({"result":0,"authorities":[{"uuid":"a1","name":"审批","model":"M","code":3,"checked":1},{"uuid":"a2","checked":true}]})"));
        ActAuthUserAuth act;
        QSignalSpy spy(&act, &ActAuthUserAuth::sigGetHttpResult);
        // The space in the id checks that the value survives URL encoding and decoding.
        act.setUserId(QStringLiteral("u 1"));
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActAuthUserAuthRsp>();
        QCOMPARE(rsp.header.error, 0);
        QCOMPARE(rsp.list.size(), 2);
        QCOMPARE(rsp.list[0].name, QStringLiteral("审批"));
        QCOMPARE(rsp.list[0].code, 3);
        QVERIFY(rsp.list[0].checked);
        QVERIFY(!rsp.list[1].checked); // the literal true is no number
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.queryValue(QStringLiteral("user_id")), QStringLiteral("u 1"));
        QCOMPARE(req.query.first().first, QStringLiteral("app_key"));
    }

    // Result -10001 reaches two listeners: the hub signal fires once, and the action still reports
    // its own result, with the code turned into error 2.
    void tokenExpiredRaisesHub() {
        m_server.script(QStringLiteral("/qtask/api/authority/list_by_user.json"),
                        HttpTestReply::json(R"({"result":-10001,"msg":"过期"})"));
        QSignalSpy expired(m_hub, &Qv_PublicSignal::sigTokenExpired);
        ActAuthUserAuth act;
        QSignalSpy spy(&act, &ActAuthUserAuth::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        QCOMPARE(expired.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ActAuthUserAuthRsp>().header.error, 2);
    }

    void grantedToMeLeavesOwnIdOut() {
        setApiUserId(QStringLiteral("me"));
        // The own id sits in the middle of the reply, so the result b, a shows that only it is
        // dropped and that the server's order is kept, not sorted.
        m_server.script(
            QStringLiteral("/qtask/api/authority/get_authorized_me.json"),
            HttpTestReply::json(R"({"result":0,"list":[{"uuid":"b"},{"uuid":"me"},{"uuid":"a"}]})"));
        ActAuthGrantToMe act;
        QSignalSpy spy(&act, &ActAuthGrantToMe::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).value<ActAuthGrantToMeRsp>().list, QStringList({"b", "a"}));
        setApiUserId(QString());
    }

    void holdersAndDocManagers() {
        m_server.script(QStringLiteral("/qtask/api/authority/list_user.json"),
                        HttpTestReply::json(R"({"result":0,"users":[{"uuid":"x"},{"uuid":"y"}]})"));
        // The number 5 is not a string; it is read as an empty entry that keeps its place instead
        // of being skipped.
        m_server.script(QStringLiteral("/qtask/api/credit/file_manager/list.json"),
                        HttpTestReply::json(R"({"result":0,"list":["p",5,"q"]})"));
        ActAuthUserList holders;
        QSignalSpy s1(&holders, &ActAuthUserList::sigGetHttpRes);
        holders.setAuthorityName(QStringLiteral("MANAGER_LOGIN"));
        holders.start();
        ActAuthDocManagerList docs;
        QSignalSpy s2(&docs, &ActAuthDocManagerList::sigGetHttpResult);
        docs.start();
        // Both requests run at the same time and may finish in either order, so the wait is on the
        // sum of the two spies.
        QTRY_COMPARE(s1.count() + s2.count(), 2);
        QCOMPARE(s1.at(0).at(0).value<ActAuthUserListRsp>().list, QStringList({"x", "y"}));
        QCOMPARE(s2.at(0).at(0).value<ActAuthDocManagerListRsp>().list, QStringList({"p", "", "q"}));
        // Requests are picked by path, since their order of arrival is not fixed.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_user.json"))
                     .value(0)
                     .queryValue(QStringLiteral("authority_name")),
                 QStringLiteral("MANAGER_LOGIN"));
    }

    // The two actions treat cancel() differently: ActAuthUserAuth stays silent, while
    // ActAuthUserList reports a failure with its own codes and message.
    void cancelled() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0})");
        // The delay keeps both replies outstanding, so the cancel hits requests still in flight.
        slow.delayMs = 2000;
        m_server.script(QStringLiteral("/qtask/api/authority/list_by_user.json"), slow);
        m_server.script(QStringLiteral("/qtask/api/authority/list_user.json"), slow);
        ActAuthUserAuth quiet;
        QSignalSpy s1(&quiet, &ActAuthUserAuth::sigGetHttpResult);
        quiet.start();
        ActAuthUserList loud;
        QSignalSpy s2(&loud, &ActAuthUserList::sigGetHttpRes);
        loud.start();
        // Makes sure both requests have reached the server before they are cancelled.
        QVERIFY(m_server.waitForRequests(2));
        quiet.cancel();
        loud.cancel();
        // No event loop runs between cancel() and these checks, so the failure signal has to be
        // emitted within the cancel() call itself.
        QCOMPARE(s1.count(), 0);
        QCOMPARE(s2.count(), 1);
        const auto rsp = s2.at(0).at(0).value<ActAuthUserListRsp>();
        QCOMPARE(rsp.header.error, 999);
        QCOMPARE(rsp.header.errorNo, 1);
        QCOMPARE(rsp.header.msg, QStringLiteral("获取拥有权限的人员列表失败！！！"));
    }

    // Unlike ActAuthUserAuth, this action leaves the hub alone on -10001, and it still parses the
    // groups that came with the failure.
    void allGroupsEvenOnFailure() {
        m_server.script(
            QStringLiteral("/qtask/api/authority/list.json"),
            HttpTestReply::json(
                R"({"result":-10001,"msg":"m","list":[{"model":"M","model_name":"模块","list":[{"uuid":"i","checked":true,"code":2}]}]})"));
        QSignalSpy expired(m_hub, &Qv_PublicSignal::sigTokenExpired);
        ActGetAllAuthorGroup act;
        QSignalSpy spy(&act, &ActGetAllAuthorGroup::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActGetAllAuthorGroupRsp>();
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, QStringLiteral("m"));
        QCOMPARE(rsp.list.size(), 1);
        QCOMPARE(rsp.list[0].model_name, QStringLiteral("模块"));
        // Here checked is a number, and the literal true reads as 0. value(0) would also give a
        // default entry for an empty list, so it is the code 2 below that proves the entry was
        // parsed.
        QCOMPARE(rsp.list[0].list.value(0).checked, 0);
        QCOMPARE(rsp.list[0].list.value(0).code, 2);
        QCOMPARE(expired.count(), 0);
    }
};

// Network and signals need only a core application with an event loop, so no GUI is started.
QTEST_GUILESS_MAIN(tst_ActAuthority)
#include "tst_ActAuthority.moc"
