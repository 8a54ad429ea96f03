/*
 * Runs the task sync actions against a local scripted HTTP server and checks both the queries they
 * send and what they hand back. The page and check actions report through a plain function plus a
 * void pointer, which Pages and Checks use to record results, while the unread list reports by
 * signal. initTestCase() starts the server and sets the user id and token that the later tests
 * share. Tests that use the server clear it first, script a reply, start an action and then wait
 * in the event loop for its report.
 */
#include "api/JsonReply.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "task/actions/ActTaskSync.h"
#include "task/actions/ActTaskSyncCheck.h"
#include "task/actions/ActTaskSyncCmmt.h"
#include "task/actions/ActTaskSyncDel.h"
#include "task/actions/ActTaskSyncUnRead.h"
#include "task/actions/TaskQueryAction.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Keeps a copy of each delivered body, so the test does not depend on how long `data` stays valid.
// The object passed as `me` must outlive any report the action can still make.
struct Pages {
    QList<QByteArray> bodies;
    static void take(QByteArray* data, void* me) { static_cast<Pages*>(me)->bodies << *data; }
};

struct Checks {
    QList<ActTaskSyncCheckRsp> seen;
    // Null means replies are just recorded. When set, the first reply asks for one more page; the
    // second reply makes seen.size() 2, so the chain ends there.
    ActTaskSyncCheck* again = nullptr;
    static void take(ActTaskSyncCheckRsp* rsp, void* me) {
        auto* self = static_cast<Checks*>(me);
        // Appended before the size test below, because the first reply must already count as 1 for
        // the follow-up page to be requested.
        self->seen << *rsp;
        // The owner walks the pages from inside its callback.
        if (self->again && self->seen.size() == 1)
            QVERIFY(self->again->requestPage(7, 500, 500));
    }
};
} // namespace

class tst_TaskSyncPages : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        // Comes after start(), since the client is given the host and port the server is listening
        // on.
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setUserId(QStringLiteral("u-me"));
        setApiUserId(QStringLiteral("u-me"));
        setApiToken(QStringLiteral("tok"));
    }

    void versionPagesAskFromTheStoredVersion_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("tasks") << "task"
                               << "/qtask/api/task/sync.json";
        QTest::newRow("comments") << "comment"
                                  << "/qtask/api/comment/sync.json";
        QTest::newRow("deleted") << "deleted"
                                 << "/qtask/api/task/sync_deleted.json";
    }
    void versionPagesAskFromTheStoredVersion() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        m_server.clear();
        // The 200 ms delay keeps the first request in flight while start() is called again. With
        // an instant reply the second call could count as a new run.
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"list":[]})");
        slow.delayMs = 200;
        m_server.script(path, slow);
        std::unique_ptr<TaskSyncPage> page;
        if (kind == "task")
            page = std::make_unique<ActTaskSync>(m_stores);
        else if (kind == "comment")
            page = std::make_unique<ActTaskSyncCmmt>(m_stores);
        else
            page = std::make_unique<ActTaskSyncDel>(m_stores);
        Pages pages;
        page->setCallback(&Pages::take, &pages);
        // Requests are counted as a difference, so the check holds whatever was logged for this
        // path earlier.
        const int before = m_server.requestsTo(path).size();
        QVERIFY(page->start());
        QVERIFY(page->start()); // still running: no second request
        QTRY_COMPARE_WITH_TIMEOUT(pages.bodies.size(), 1, 5000);
        // Leaves time for a wrongly sent second request to arrive before the count is taken.
        QTest::qWait(100);
        const QList<HttpTestRequest> reqs = m_server.requestsTo(path);
        QCOMPARE(reqs.size() - before, 1);
        // No test here puts a sync version into the stores, and the query is then expected to
        // start from -1.
        QCOMPARE(reqs.last().queryValue("client_version"), QStringLiteral("-1"));
        QCOMPARE(reqs.last().queryValue("limit"), QStringLiteral("500"));
        QCOMPARE(pages.bodies.first(), QByteArray(R"({"result":0,"list":[]})"));
    }

    void failedAndCancelledPages() {
        m_server.clear();
        HttpTestReply down;
        down.status = 503;
        m_server.script("/qtask/api/task/sync.json", down);
        ActTaskSync page(m_stores);
        Pages pages;
        page.setCallback(&Pages::take, &pages);
        page.start();
        QTRY_COMPARE_WITH_TIMEOUT(pages.bodies.size(), 1, 5000);
        // fromJson() gives a null document for text that does not parse, which tells a failure
        // from a page. A failed page still calls back once.
        QVERIFY(QJsonDocument::fromJson(pages.bodies.first()).isNull()); // the error text, not a page

        // The same action is used again after its failure, this time to be cancelled in
        // mid-request.
        HttpTestReply slow = HttpTestReply::json("{}");
        slow.delayMs = 300;
        m_server.script("/qtask/api/task/sync.json", slow);
        const int before = m_server.requestCount();
        page.start();
        // Cancelling only after the request has arrived makes sure there is a running reply to
        // suppress.
        QVERIFY(m_server.waitForRequests(before + 1, 3000));
        page.cancel();
        // 500 ms outlasts the 300 ms reply, so a late callback would raise the count from 1 to 2.
        QTest::qWait(500);
        QCOMPARE(pages.bodies.size(), 1);
    }

    void unreadListIsSignalled() {
        m_server.clear();
        m_server.script("/qtask/api/task/my_un_read.json",
                        HttpTestReply::json(R"({"result":0,"list":["a"]})"));
        ActTaskSyncUnRead unread;
        QSignalSpy spy(&unread, &ActTaskSyncUnRead::sigGetHttpResult);
        unread.start();
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.first().first().toByteArray(), QByteArray(R"({"result":0,"list":["a"]})"));
    }

    void checkReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("msg");
        // The msg column holds the failure text even for successful rows: parseReply() leaves that
        // default in place, so callers must decide by isSucced and not by msg.
        QTest::newRow("page") << QByteArray(R"({"result":0,"total":3,"task":[{"uuid":"a"},{"uuid":"b"}]})")
                              << true << 3 << QStringList{"a", "b"} << "任务对账失败！！！";
        QTest::newRow("no task, no total")
            << QByteArray(R"({"result":0})") << true << 0 << QStringList() << "任务对账失败！！！";
        // A refused reply takes over the server's msg but drops its data: total 9 and task "a"
        // come back as 0 and an empty list.
        QTest::newRow("server failure")
            << QByteArray(R"({"result":5,"msg":"不行","total":9,"task":[{"uuid":"a"}]})") << false << 0
            << QStringList() << "不行";
        QTest::newRow("not json") << QByteArray("<html>") << false << 0 << QStringList()
                                  << "任务对账失败！！！";
    }
    void checkReplies() {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        QFETCH(int, total);
        QFETCH(QStringList, ids);
        QFETCH(QString, msg);
        ActTaskSyncCheckRsp rsp;
        ActTaskSyncCheck::parseReply(body, rsp);
        QCOMPARE(rsp.isSucced, succeeded);
        QCOMPARE(rsp.total, total);
        QCOMPARE(rsp.taskIds, ids);
        QCOMPARE(rsp.msg, msg);
    }

    // A stalled server ends each with a failure, and the action takes the next start.
    void stalledSyncCheckAndUnreadListGiveUp() {
        m_server.clear();
        HttpTestReply stalled;
        stalled.stallAfter = 0;
        m_server.script("/qtask/api/task/sync_check.json", stalled);
        m_server.script("/qtask/api/task/my_un_read.json", stalled);
        // The 300 ms limit is in force only while the two actions are constructed, so the test
        // relies on them picking it up there. The default is put back at once to keep later
        // actions unaffected.
        TaskQueryAction::setTimeoutForTests(300);
        ActTaskSyncCheck check;
        ActTaskSyncUnRead unread;
        TaskQueryAction::setTimeoutForTests(TaskQueryAction::kDefaultTimeoutMs);
        Checks checks;
        check.setCallback(&Checks::take, &checks);
        QSignalSpy lists(&unread, &ActTaskSyncUnRead::sigGetHttpResult);
        QVERIFY(check.requestPage(1, 0, 500));
        // Both actions run side by side, so their time-outs overlap instead of adding up.
        unread.start();
        QTRY_COMPARE_WITH_TIMEOUT(checks.seen.size(), 1, 3000);
        QVERIFY(!checks.seen.first().isSucced);
        QCOMPARE(checks.seen.first().msg, networkFailureText());
        QTRY_COMPARE_WITH_TIMEOUT(lists.count(), 1, 3000);
        QVERIFY(!unread.isBusy());
        // The action must be free again after a time-out. A second request reaching the server
        // proves that the start was really carried out.
        QVERIFY(check.requestPage(1, 0, 500));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo("/qtask/api/task/sync_check.json").size(), 2, 3000);
    }

    void checkPagesChainFromTheCallback() {
        m_server.clear();
        m_server.script("/qtask/api/task/sync_check.json", HttpTestReply::json(R"({"result":0,"total":1})"));
        ActTaskSyncCheck check;
        Checks checks;
        checks.again = &check;
        check.setCallback(&Checks::take, &checks);
        const int before = m_server.requestsTo("/qtask/api/task/sync_check.json").size();
        // Arguments are version, start and limit. This asks for start 0 and limit 0, and the
        // callback then asks for start 500 with the same version 7.
        QVERIFY(check.requestPage(7, 0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(checks.seen.size(), 2, 5000);
        const QList<HttpTestRequest> reqs = m_server.requestsTo("/qtask/api/task/sync_check.json");
        QCOMPARE(reqs.size() - before, 2);
        QCOMPARE(reqs.at(before).queryValue("start"), QStringLiteral("0"));
        QCOMPARE(reqs.at(before).queryValue("limit"), QStringLiteral("0"));
        QCOMPARE(reqs.at(before + 1).queryValue("start"), QStringLiteral("500"));
        QCOMPARE(reqs.at(before + 1).queryValue("client_version"), QStringLiteral("7"));
    }
};

// QTEST_MAIN supplies the application object that the network replies and QTRY_ waits depend on.
// The .moc include is needed because a Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_TaskSyncPages)
#include "tst_TaskSyncPages.moc"
