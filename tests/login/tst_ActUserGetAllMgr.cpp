// The chain of superiors from the local contacts, the server, or both, by mode.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "login/ActUserGetAllMgr.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/http/HttpTestServer.h"

using Managers = QMap<QString, QString>;
// The alias has no comma, so it can pass through macros such as Q_DECLARE_METATYPE and QFETCH,
// which would split QMap<QString, QString> into two arguments.
Q_DECLARE_METATYPE(Managers)

class tst_ActUserGetAllMgr : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    FakeContactPersons m_contacts;

    void add(const QString& id, const QString& name, const QString& manager) {
        m_contacts.add(id, name, manager);
    }

private slots:
    // Contacts and scripted replies are set up once and stay for the whole run; no step between
    // tests clears them or the server's request count.
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<ActUserGetAllMgrRsp>();
        // c -> b -> a; r1 <-> r2 form a ring; x's manager is unknown.
        add(QStringLiteral("c"), QStringLiteral("丙"), QStringLiteral("b"));
        add(QStringLiteral("b"), QStringLiteral("乙"), QStringLiteral("a"));
        add(QStringLiteral("a"), QStringLiteral("甲"), QString());
        add(QStringLiteral("r1"), QStringLiteral("环一"), QStringLiteral("r2"));
        add(QStringLiteral("r2"), QStringLiteral("环二"), QStringLiteral("r1"));
        add(QStringLiteral("x"), QStringLiteral("某"), QStringLiteral("gone"));
        // Both entries carry the uuid "m1". The result is a map keyed by uuid, so the second name
        // replaces the first and the rows below expect the single pair m1 -> "二".
        m_server.script(
            QStringLiteral("/qtask/proxy/user_rel/list_manager_by_user/u.json"),
            HttpTestReply::json(
                R"({"result":0,"list":[{"uuid":"m1","nick_name":"一"},{"uuid":"m1","nick_name":"二"}]})"));
        m_server.script(QStringLiteral("/qtask/proxy/user_rel/list_manager_by_user/c.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"no"})"));
    }

    void modes_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<Managers>("managers");
        QTest::addColumn<int>("requests");
        QTest::newRow("local chain") << "c" << 0 << true << Managers{{"a", "甲"}, {"b", "乙"}} << 0;
        QTest::newRow("top has no manager") << "a" << 0 << true << Managers{} << 0;
        // The walk from r1 adds r2, whose manager is r1 again, and must stop there. The starting
        // user is not listed as a superior of itself.
        QTest::newRow("ring ends") << "r1" << 0 << true << Managers{{"r2", "环二"}} << 0;
        // A known user with an unknown manager succeeds with an empty map, while the next row
        // fails because the user itself is unknown.
        QTest::newRow("manager unknown") << "x" << 0 << true << Managers{} << 0;
        QTest::newRow("unknown, local only") << "u" << 0 << false << Managers{} << 0;
        QTest::newRow("unknown, then server") << "u" << 2 << true << Managers{{"m1", "二"}} << 1;
        QTest::newRow("server only") << "u" << 1 << true << Managers{{"m1", "二"}} << 1;
        // Mode 3 tries the server first: the scripted -1 for "c" costs one request, then the local
        // chain supplies b and a.
        QTest::newRow("server fails, local") << "c" << 3 << true << Managers{{"a", "甲"}, {"b", "乙"}} << 1;
    }
    void modes() {
        QFETCH(QString, user);
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(Managers, managers);
        QFETCH(int, requests);
        // The server's count grows from row to row, so each row compares the difference.
        const int before = m_server.requestCount();
        ActUserGetAllMgr act(m_contacts);
        QSignalSpy spy(&act, &ActUserGetAllMgr::sigGetHttpResult);
        act.start(user, mode);
        // Without a request the signal is already emitted inside start(). Waiting then would time
        // out, as QSignalSpy::wait() needs a new emission.
        if (requests > 0)
            QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        const auto rsp = spy.at(0).at(0).value<ActUserGetAllMgrRsp>();
        QCOMPARE(rsp.isSucced, ok);
        QCOMPARE(rsp.managers, managers);
        // A short pause lets a surplus request or a second result show up before both counts are
        // checked.
        QTest::qWait(20);
        QCOMPARE(m_server.requestCount() - before, requests);
        QCOMPARE(spy.count(), 1);
    }

    void serverQueryRepeatsCompany() {
        setApiCompanyId(QStringLiteral("co"));
        ActUserGetAllMgr act(m_contacts);
        QSignalSpy spy(&act, &ActUserGetAllMgr::sigGetHttpResult);
        act.start(QStringLiteral("u"), 1);
        QVERIFY(spy.wait(5000));
        const HttpTestRequest req = m_server.requests().last();
        int compIds = 0;
        // The pairs are counted one by one because the query has to carry comp_id twice, with
        // status=0 as its last pair.
        for (const auto& p : req.query)
            compIds += p.first == QLatin1String("comp_id");
        QCOMPARE(compIds, 2);
        QCOMPARE(req.query.last(), qMakePair(QStringLiteral("status"), QStringLiteral("0")));
        setApiCompanyId(QString());
    }
};

QTEST_GUILESS_MAIN(tst_ActUserGetAllMgr)
#include "tst_ActUserGetAllMgr.moc"
