// Profile, password and login-name changes against the HTTP test server, and the local person
// row that follows a profile change.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "login/ActUserAccount.h"
#include "tests/support/FakePersonStore.h"
#include "tests/support/http/HttpTestServer.h"

class tst_ActUserAccount : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal* m_hub = nullptr;
    FakePersonStore m_store;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        m_hub = new Qv_PublicSignal(this);
        qRegisterMetaType<ActUserUpdateRsp>();
        qRegisterMetaType<ActUserSetPswdRsp>();
    }
    void init() {
        m_server.clear();
        m_store.people.clear();
        setApiUserId(QStringLiteral("me"));
    }

    void profileSendsEveryField_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("sent");
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        QTest::newRow("not a number") << "杭州"
                                      << "0";
        QTest::newRow("empty") << ""
                               << "0";
    }
    void profileSendsEveryField() {
        QFETCH(QString, area);
        QFETCH(QString, sent);
        m_server.script(QStringLiteral("/qtask/proxy/user/my.json"), HttpTestReply::json(R"({"result":0})"));
        ActUserUpdateInfo info;
        info.nickName = QStringLiteral("新名");
        info.birthday = QDateTime::fromMSecsSinceEpoch(86400000, Qt::UTC);
        info.sex = 1;
        info.areaId = area;
        ActUserUpdate act(info, m_store);
        QSignalSpy spy(&act, &ActUserUpdate::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        const HttpTestRequest req = m_server.requests().value(0);
        const QStringList names = req.formNames();
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("nick_name"))),
                 QStringList({"nick_name", "birthday", "sex", "area_id", "home_address", "signature",
                              "summary", "phone"}));
        QCOMPARE(req.formValue(QStringLiteral("area_id")), sent);
        QCOMPARE(req.formValue(QStringLiteral("birthday")), QStringLiteral("86400000"));
        QCOMPARE(req.formValue(QStringLiteral("signature")), QString());
    }

    void profileWritesStoredPersonOnlyOnSuccess() {
        UserInfo me;
        me.uuid = QStringLiteral("me");
        me.nick_name = QStringLiteral("旧名");
        me.email = QStringLiteral("keep@x");
        m_store.people.insert(me.uuid, me);
        ActUserUpdateInfo info;
        info.nickName = QStringLiteral("新名");
        info.signature = QStringLiteral("签名");

        m_server.script(QStringLiteral("/qtask/proxy/user/my.json"), HttpTestReply::json(R"({"result":-3})"));
        ActUserUpdate failing(info, m_store);
        QSignalSpy s1(&failing, &ActUserUpdate::sigGetHttpResult);
        failing.start();
        QVERIFY(s1.wait(5000));
        QCOMPARE(s1.at(0).at(0).value<ActUserUpdateRsp>().msg, QStringLiteral("修改个人信息失败！！！"));
        QCOMPARE(m_store.people.value(QStringLiteral("me")).nick_name, QStringLiteral("旧名"));

        m_server.script(QStringLiteral("/qtask/proxy/user/my.json"),
                        HttpTestReply::json(R"({"result":0,"msg":"ok"})"));
        ActUserUpdate act(info, m_store);
        QSignalSpy s2(&act, &ActUserUpdate::sigGetHttpResult);
        act.start();
        QVERIFY(s2.wait(5000));
        QVERIFY(s2.at(0).at(0).value<ActUserUpdateRsp>().isSucced);
        QCOMPARE(m_store.people.value(QStringLiteral("me")).nick_name, QStringLiteral("新名"));
        QCOMPARE(m_store.people.value(QStringLiteral("me")).signature, QStringLiteral("签名"));
        QCOMPARE(m_store.people.value(QStringLiteral("me")).email, QStringLiteral("keep@x"));
    }

    void passwordChange() {
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_password.json"),
                        HttpTestReply::json(R"({"result":-7,"msg":"旧密码不对"})"));
        ActUserSetPswd act(QStringLiteral("old-pw"), QStringLiteral("new-pw"));
        QSignalSpy spy(&act, &ActUserSetPswd::sigGetHttpResult);
        act.start();
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).value<ActUserSetPswdRsp>().msg, QStringLiteral("旧密码不对"));
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.formValue(QStringLiteral("old_password")), QStringLiteral("old-pw"));
        QCOMPARE(req.formValue(QStringLiteral("new_password")), QStringLiteral("new-pw"));
    }

    void cancelledPasswordChangeStillReportsFailure() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0})");
        slow.delayMs = 2000;
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_password.json"), slow);
        ActUserSetPswd act(QStringLiteral("a"), QStringLiteral("b"));
        QSignalSpy spy(&act, &ActUserSetPswd::sigGetHttpResult);
        act.start();
        QVERIFY(m_server.waitForRequests(1));
        act.cancel();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!spy.at(0).at(0).value<ActUserSetPswdRsp>().isSucced);
        QCOMPARE(spy.at(0).at(0).value<ActUserSetPswdRsp>().msg, QStringLiteral("密码修改失败！！！"));
    }

    void loginNameChange() {
        ActModifyLoginName refused;
        QVERIFY(!refused.start(QString(), QStringLiteral("n")));
        QVERIFY(!refused.start(QStringLiteral("p"), QString()));

        setLoginName(QStringLiteral("old"));
        QSignalSpy expired(m_hub, &Qv_PublicSignal::sigTokenExpired);
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_login_name.json"),
                        HttpTestReply::json(R"({"result":-10001,"msg":"过期"})"));
        ActModifyLoginName act;
        QSignalSpy spy(&act, &ActModifyLoginName::sigGetHttpResult);
        QVERIFY(act.start(QStringLiteral("pw"), QStringLiteral("newname")));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("过期"));
        QCOMPARE(expired.count(), 0);
        QCOMPARE(getLoginName(), QStringLiteral("old"));

        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_login_name.json"),
                        HttpTestReply::json(R"({"result":0})"));
        QVERIFY(act.start(QStringLiteral("pw"), QStringLiteral("newname")));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QCOMPARE(getLoginName(), QStringLiteral("newname"));
        const QStringList names = m_server.requests().last().formNames();
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("login_name"))),
                 QStringList({"login_name", "password"}));
    }
};

QTEST_GUILESS_MAIN(tst_ActUserAccount)
#include "tst_ActUserAccount.moc"
