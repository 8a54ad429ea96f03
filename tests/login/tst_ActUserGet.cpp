// One user's profile by mode: the organisation store, the server, both; the stored person
// refreshed by a server answer; the login name only for the signed-in user.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "app/SessionValues.h"
#include "login/ActUserGet.h"
#include "tests/support/FakeIconDownloads.h"
#include "tests/support/FakePersonStore.h"
#include "tests/support/http/HttpTestServer.h"

class tst_ActUserGet : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    FakePersonStore m_store;

    void store(const QString& id, const QString& name, const QString& manager) {
        UserInfo u;
        u.uuid = id;
        u.nick_name = name;
        u.manager_id = manager;
        u.filled = 1;
        m_store.people.insert(id, u);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<ActUserGetRsp>();
    }
    void init() {
        m_server.clear();
        m_store.people.clear();
        setUserId(QStringLiteral("me"));
        setLoginName(QStringLiteral("my-login"));
    }

    void localFirstAnswersAtOnce() {
        store(QStringLiteral("me"), QStringLiteral("我"), QString());
        store(QStringLiteral("other"), QStringLiteral("他"), QStringLiteral("me"));
        ActUserGet act(QStringLiteral("other"), m_store, nullptr);
        QSignalSpy spy(&act, &ActUserGet::sigGetHttpResult);
        act.start(2);
        QCOMPARE(spy.count(), 1); // before start returned
        auto rsp = spy.at(0).at(0).value<ActUserGetRsp>();
        QVERIFY(rsp.isSucced);
        QCOMPARE(rsp.user.nick_name, QStringLiteral("他"));
        QVERIFY(rsp.user.login_name.isEmpty()); // not someone else's
        act.setUserId(QStringLiteral("me"));
        act.start(0);
        QCOMPARE(spy.at(1).at(0).value<ActUserGetRsp>().user.login_name, QStringLiteral("my-login"));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void unknownLocally_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("requests");
        QTest::newRow("local only") << 0 << false << 0;
        QTest::newRow("then server") << 2 << true << 1;
        QTest::newRow("server") << 1 << true << 1;
        QTest::newRow("other mode is server") << 7 << true << 1;
    }
    void unknownLocally() {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(int, requests);
        m_server.script(QStringLiteral("/qtask/proxy/user/detail/new.json"),
                        HttpTestReply::json(R"({"result":0,"user":{"uuid":"new","nick_name":"新人"}})"));
        ActUserGet act(QStringLiteral("new"), m_store, nullptr);
        QSignalSpy spy(&act, &ActUserGet::sigGetHttpResult);
        act.start(mode);
        if (requests)
            QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        const auto rsp = spy.at(0).at(0).value<ActUserGetRsp>();
        QCOMPARE(rsp.isSucced, ok);
        QCOMPARE(m_server.requestCount(), requests);
        if (ok) {
            QCOMPARE(rsp.user.nick_name, QStringLiteral("新人"));
            QVERIFY(rsp.user.manager_id.isEmpty());
            QCOMPARE(rsp.user.filled, 1);
        }
        QVERIFY(!m_store.people.contains(QStringLiteral("new"))); // never added
    }

    void serverAnswerRefreshesStoreKeepingManager() {
        store(QStringLiteral("p"), QStringLiteral("旧"), QStringLiteral("boss"));
        m_server.script(QStringLiteral("/qtask/proxy/user/detail/p.json"),
                        HttpTestReply::json(R"({"result":0,"user":{"uuid":"p","nick_name":"新"}})"));
        ActUserGet act(QStringLiteral("p"), m_store, nullptr);
        act.setPushId(QStringLiteral("push-1"));
        QSignalSpy spy(&act, &ActUserGet::sigGetHttpResult);
        act.start(1);
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActUserGetRsp>();
        QCOMPARE(rsp.user.manager_id, QStringLiteral("boss"));
        QCOMPARE(m_store.people.value(QStringLiteral("p")).nick_name, QStringLiteral("新"));
        QCOMPARE(m_server.requests().value(0).query.last(),
                 qMakePair(QStringLiteral("push_id"), QStringLiteral("push-1")));
    }

    void serverFailureFallsBackInMode3() {
        store(QStringLiteral("p"), QStringLiteral("本地"), QString());
        m_server.script(QStringLiteral("/qtask/proxy/user/detail/p.json"), HttpTestReply::json("{}", 500));
        ActUserGet act(QStringLiteral("p"), m_store, nullptr);
        QSignalSpy spy(&act, &ActUserGet::sigGetHttpResult);
        act.start(3);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).value<ActUserGetRsp>().isSucced);
        QCOMPARE(spy.at(0).at(0).value<ActUserGetRsp>().user.nick_name, QStringLiteral("本地"));

        m_server.script(QStringLiteral("/qtask/proxy/user/detail/p.json"),
                        HttpTestReply::json(R"({"result":-4})"));
        act.start(1);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(1).at(0).value<ActUserGetRsp>().msg, QStringLiteral("获取用户详情失败！！！"));
    }
    // An uncached head icon, stored or answered, is queued in the downloads the action is given.
    void uncachedHeadIconsQueueInTheGivenDownloads() {
        const QString stored = QStringLiteral("http://img.local/h/p.png");
        const QString answered = QStringLiteral("http://img.local/h/p2.png");
        setApiUserId(QStringLiteral("me")); // the cache folder is the signed-in user's
        QVERIFY(!UserRecords::iconCachePath(stored).isEmpty());
        UserInfo u;
        u.uuid = QStringLiteral("p");
        u.ico = stored;
        m_store.people.insert(u.uuid, u);
        m_server.script(
            QStringLiteral("/qtask/proxy/user/detail/p.json"),
            HttpTestReply::json(R"({"result":0,"user":{"uuid":"p","ico":")" + answered.toUtf8() + R"("}})"));
        FakeIconDownloads icons;
        ActUserGet act(QStringLiteral("p"), m_store, &icons);
        QSignalSpy spy(&act, &ActUserGet::sigGetHttpResult);
        act.start(0);
        act.start(1);
        QVERIFY(spy.wait(5000));
        QCOMPARE(icons.lines,
                 (QStringList{
                     QStringLiteral("head p %1 %2").arg(stored, UserRecords::iconCachePath(stored)),
                     QStringLiteral("head p %1 %2").arg(answered, UserRecords::iconCachePath(answered))}));
    }
};

QTEST_GUILESS_MAIN(tst_ActUserGet)
#include "tst_ActUserGet.moc"
