#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetDetailByShowId.h"
#include "task/actions/ActTaskGetSimple.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDetailPath = QStringLiteral("/qtask/api/task/detail/t1.json");

template <class Rsp> struct Seen {
    int calls = 0;
    Rsp last;
    static void take(Rsp* rsp, void* me) {
        auto* self = static_cast<Seen*>(me);
        ++self->calls;
        self->last = *rsp;
    }
};

QByteArray taskReply(const QString& comp, const QString& name = QStringLiteral("from server")) {
    const QJsonObject task{
        {"uuid", "t1"}, {"show_id", "T1"}, {"comp_id", comp}, {"name", name}, {"version", 3}};
    return QJsonDocument(QJsonObject{{"result", 0}, {"task", task}}).toJson(QJsonDocument::Compact);
}

HttpTestReply serverAnswer(const QString& kind) {
    if (kind == "ok")
        return HttpTestReply::json(taskReply("c1"));
    if (kind == "fail")
        return HttpTestReply::json(R"({"result":-1,"msg":"服务器说不"})");
    if (kind == "otherCompany")
        return HttpTestReply::json(taskReply("c2"));
    if (kind == "noTask")
        return HttpTestReply::json(R"({"result":0})");
    HttpTestReply r;
    if (kind == "down") // an HTTP error; a dropped connection would be retried once by Qt
        r.status = 502;
    else // stalled: the head and nothing more
        r.stallAfter = 0;
    return r;
}

} // namespace

class tst_TaskDetailQueries : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setUserId(QStringLiteral("u-me"));
        setApiUserId(QStringLiteral("u-me"));
        setCompanyId(QStringLiteral("c1"));
        setApiCompanyId(QStringLiteral("c1"));
        setApiToken(QStringLiteral("tok"));
        TaskQueryAction::setTimeoutForTests(400);
        DBTask* store = DBManager::instance()->taskDb();
        QVERIFY(store);
        TaskDetailInfo t;
        t.uuid = "t1";
        t.showId = "T1";
        t.name = "from store";
        t.groupType = 5;
        t.version = 1;
        QVERIFY(store->addOrUpdateTask(t));
    }

    void sourceModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("msg");
        const QString net = networkFailureText();
        const QString fail = QStringLiteral("获取任务详情失败！！！");
        QTest::newRow("0 hit") << 0 << "t1"
                               << "ok" << 0 << true << "from store"
                               << "";
        QTest::newRow("0 miss") << 0 << "t9"
                                << "ok" << 0 << false << ""
                                << "";
        // The envelope leaves its default text in msg when the reply has none.
        QTest::newRow("1 ok") << 1 << "t1"
                              << "ok" << 1 << true << "from server" << fail;
        QTest::newRow("1 down") << 1 << "t1"
                                << "down" << 1 << false << "" << net;
        QTest::newRow("1 stalled") << 1 << "t1"
                                   << "stalled" << 1 << false << "" << net;
        QTest::newRow("1 other company") << 1 << "t1"
                                         << "otherCompany" << 1 << false << "" << fail;
        QTest::newRow("1 no task") << 1 << "t1"
                                   << "noTask" << 1 << false << "" << fail;
        QTest::newRow("2 hit") << 2 << "t1"
                               << "ok" << 0 << true << "from store"
                               << "";
        QTest::newRow("2 miss, server fails") << 2 << "t9"
                                              << "fail" << 1 << false << ""
                                              << "服务器说不";
        QTest::newRow("3 down, stored") << 3 << "t1"
                                        << "down" << 1 << true << "from store"
                                        << "";
        QTest::newRow("3 down, not stored") << 3 << "t9"
                                            << "down" << 1 << false << ""
                                            << "";
        QTest::newRow("5 down: no fallback") << 5 << "t1"
                                             << "down" << 1 << false << "" << net;
    }
    void sourceModes() {
        QFETCH(int, mode);
        QFETCH(QString, taskId);
        QFETCH(QString, server);
        QFETCH(int, requests);
        QFETCH(bool, succeeded);
        QFETCH(QString, name);
        QFETCH(QString, msg);
        m_server.clear();
        m_server.script("/qtask/api/task/detail/" + taskId + ".json", serverAnswer(server));
        const int before = m_server.requestCount();
        Seen<ActTaskGetDetailRsp> seen;
        ActTaskGetDetail action(m_stores);
        action.startAsync(taskId, mode, &Seen<ActTaskGetDetailRsp>::take, &seen);
        if (requests == 0)
            QCOMPARE(seen.calls, 1); // the store answers before startAsync returns
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(m_server.requestCount() - before, requests);
        QCOMPARE(seen.last.isSucced, succeeded);
        QCOMPARE(seen.last.taskId, taskId);
        QCOMPARE(seen.last.msg, msg);
        if (succeeded)
            QCOMPARE(seen.last.detail.name, name);
    }

    void cancelledQueryStaysSilent() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(taskReply("c1"));
        slow.delayMs = 300;
        m_server.script(kDetailPath, slow);
        Seen<ActTaskGetDetailRsp> seen;
        ActTaskGetDetail action(m_stores);
        action.startAsync("t1", 1, &Seen<ActTaskGetDetailRsp>::take, &seen);
        QVERIFY(m_server.waitForRequests(m_server.requestCount(), 2000));
        action.cancel();
        QTest::qWait(500);
        QCOMPARE(seen.calls, 0);
        action.startAsync("t1", 1, &Seen<ActTaskGetDetailRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
    }

    void showIdIsOnePathSegment() {
        m_server.clear();
        const int before = m_server.requestCount();
        Seen<ActTaskGetDetailByShowIdRsp> seen;
        ActTaskGetDetailByShowId action(m_stores);
        action.startAsync("T 1/../x", 2, &Seen<ActTaskGetDetailByShowIdRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        QCOMPARE(seen.last.detail.showId, QStringLiteral("T 1/../x"));
        QCOMPARE(m_server.requestCount() - before, 1);
        const HttpTestRequest req = m_server.requests().last();
        QVERIFY2(req.rawTarget.startsWith("/qtask/api/task/detail/T%201%2F..%2Fx.json?"),
                 req.rawTarget.constData());
        QCOMPARE(req.queryValue("method"), QStringLiteral("find_by_show_id"));
        QCOMPARE(req.queryValue("token"), QStringLiteral("tok"));
    }

    void simpleFromStoreAndServer() {
        Seen<ActTaskGetSimpleRsp> seen;
        ActTaskGetSimple local(m_stores);
        local.startAsync("t1", 0, &Seen<ActTaskGetSimpleRsp>::take, &seen);
        QCOMPARE(seen.calls, 1);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.groupType, 5);
        QCOMPARE(seen.last.id, QStringLiteral("t1"));

        m_server.clear();
        m_server.script(kDetailPath, HttpTestReply::json(R"({"task":{"show_id":"T1"}})"));
        ActTaskGetSimple remote(m_stores);
        remote.startAsync("t1", 1, &Seen<ActTaskGetSimpleRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 2, 5000);
        QVERIFY(!seen.last.isSucced); // no "result": a failure
        QVERIFY(seen.last.msg.isEmpty());
        QCOMPARE(m_server.requests().last().queryValue("type"), QStringLiteral("simple"));
    }
};

QTEST_MAIN(tst_TaskDetailQueries)
#include "tst_TaskDetailQueries.moc"
