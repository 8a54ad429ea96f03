// The task sync manager against scripted task pages: "continue" decides the next page only as
// the exact string "true" and only when the page raised the stored version; requests during a
// chain collapse into one more chain; the busy state ends only with both chains idle.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "sync/SyncManager.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

const QString kTasks = QStringLiteral("/qtask/api/task/sync.json");
const QString kDeleted = QStringLiteral("/qtask/api/task/sync_deleted.json");
const QString kComments = QStringLiteral("/qtask/api/comment/sync.json");
const QString kUnread = QStringLiteral("/qtask/api/task/my_un_read.json");

// The finish callback is a plain function pointer and cannot carry the test object, so its reports
// land in this global list. The lock lets the callback append from whichever thread it runs on
// while a test reads.
QMutex g_reportsMutex;
QStringList g_reports; // "kind:id,id"

// Two ids of type 0, both "d1", become the entry "0:d1,d1": repeated ids stay visible, and the
// number before the colon is the enum value.
void recordReport(ESyncType type, QStringList& ids) {
    QMutexLocker l(&g_reportsMutex);
    g_reports << QStringLiteral("%1:%2").arg(int(type)).arg(ids.join(','));
}

QStringList reports() {
    QMutexLocker l(&g_reportsMutex);
    return g_reports;
}

// The arg() calls fill the lowest remaining placeholder, so the order is id, version, company,
// although company stands before version in the text. The version goes out as a JSON number, the
// status as a string.
QByteArray task(const QString& id, int version, const QString& company = QStringLiteral("c1")) {
    return QStringLiteral(
               "{\"uuid\":\"%1\",\"name\":\"任务%1\",\"comp_id\":\"%3\",\"version\":%2,\"status\":\"1\"}")
        .arg(id)
        .arg(version)
        .arg(company)
        .toUtf8();
}

// cont is pasted in as raw JSON, so the caller supplies the quotes: "\"true\"" gives a string,
// "true" a boolean, and an empty value leaves the "continue" key out.
QByteArray page(const QList<QByteArray>& tasks, const QByteArray& cont = QByteArray(),
                const char* key = "task") {
    QByteArray list;
    for (const QByteArray& t : tasks)
        list += (list.isEmpty() ? "" : ",") + t;
    QByteArray body = "{\"result\":0,\"" + QByteArray(key) + "\":[" + list + "]";
    if (!cont.isEmpty())
        body += ",\"continue\":" + cont;
    return body + "}";
}

} // namespace

class tst_SyncManager : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;
    // Declared after the server and the hub, so it is destroyed before them; init() gives each
    // test and each data row a new one.
    std::unique_ptr<SyncManager> m_mgr;
    // Raised by init() before every test and data row, which gives each its own block of a
    // thousand: in round 3, v(5) is 3005, above anything round 2 wrote as long as x stays below
    // 1000.
    int m_round = 0;
    // The store lives for the whole program: every test writes versions above the earlier ones.
    int v(int x) const { return m_round * 1000 + x; }

    // A manager that has not begun its chain may look idle too, so callers first wait for the
    // expected requests. The extra 100 ms keeps the event loop running, so that a surplus request
    // or late signal shows up before the counts are compared.
    void waitIdle() {
        QTRY_VERIFY_WITH_TIMEOUT(m_mgr->isTaskSyncIdle() && m_mgr->isCommentSyncIdle(), 5000);
        QTest::qWait(100);
    }

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiCompanyId("c1");
    }

    void init() {
        ++m_round;
        setUserId("u-me");
        setApiUserId("u-me");
        m_server.clear();
        // Empty answers for the requests that accompany a task page; each test scripts the task
        // page itself.
        m_server.script(kDeleted, HttpTestReply::json(page({})));
        m_server.script(kComments, HttpTestReply::json(page({}, QByteArray(), "comment")));
        m_server.script(kUnread, HttpTestReply::json("{\"result\":0,\"list\":[]}"));
        {
            QMutexLocker l(&g_reportsMutex);
            g_reports.clear();
        }
        m_mgr.reset(new SyncManager(m_stores));
        m_mgr->setSyncFinishCallback(&recordReport);
    }
    void cleanup() { m_mgr.reset(); }

    // The quit path deletes the hub after the manager: the manager's worker must be done by then,
    // whatever page is on its way.
    void releaseWaitsForTheWorkerAndReportsNothingAfter() {
        // Drops the fixture's manager, so that the statuses counted below come from the local one
        // alone.
        m_mgr.reset();
        HttpTestReply slow = HttpTestReply::json(page({task("r1", v(5))}));
        slow.delayMs = 300;
        m_server.script(kTasks, slow);
        int statuses = 0;
        // The direct connection counts inside the emitting call. A queued one would deliver later
        // and blur what was emitted before the delete returned.
        const QMetaObject::Connection counting = connect(
            &m_hub, &Qv_PublicSignal::sigSyncStatusChange, this, [&statuses] { ++statuses; },
            Qt::DirectConnection);
        auto* session = new SyncManager(m_stores);
        session->startSync(false, false);
        // The request has reached the server but its answer is held for 300 ms, so the delete
        // falls in the middle of a page.
        QVERIFY(m_server.waitForRequests(1));
        delete session;
        const int atRelease = statuses;
        QTest::qWait(500); // the late page arrives at nobody
        QCOMPARE(statuses, atRelease);
        disconnect(counting);
        m_mgr.reset(new SyncManager(m_stores));
        m_mgr->setSyncFinishCallback(&recordReport);
    }

    void continueIsTheStringTrueOnly_data() {
        QTest::addColumn<QByteArray>("cont");
        QTest::addColumn<int>("taskPages");
        QTest::newRow("string true") << QByteArray("\"true\"") << 2;
        QTest::newRow("boolean true") << QByteArray("true") << 1;
        QTest::newRow("other case") << QByteArray("\"TRUE\"") << 1;
        QTest::newRow("missing") << QByteArray() << 1;
    }
    void continueIsTheStringTrueOnly() {
        QFETCH(QByteArray, cont);
        QFETCH(int, taskPages);
        m_server.scriptSequence(kTasks, {HttpTestReply::json(page({task("t1", v(5))}, cont)),
                                         HttpTestReply::json(page({task("t2", v(6))}))});
        m_mgr->startSync(false, false);
        // The task pages plus the one request for deleted tasks: three for the "string true" row,
        // two for the others.
        QVERIFY(m_server.waitForRequests(1 + taskPages));
        waitIdle();
        QCOMPARE(m_server.requestsTo(kTasks).size(), taskPages);
        QCOMPARE(m_server.requestsTo(kDeleted).size(), 1);
        // The second page is asked from the version the first one stored, for example 2005 in
        // round 2.
        if (taskPages == 2)
            QCOMPARE(m_server.requestsTo(kTasks).at(1).queryValue("client_version"), QString::number(v(5)));
    }

    void aContinuingPageMustRaiseTheVersion_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("taskPages");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("empty page") << "empty" << 1 << QStringList();
        QTest::newRow("only another company's tasks") << "other" << 1 << QStringList();
        QTest::newRow("the same task twice: written once, reported twice")
            << "twice" << 2 << QStringList{"0:d1,d1"};
    }
    void aContinuingPageMustRaiseTheVersion() {
        QFETCH(QString, kind);
        QFETCH(int, taskPages);
        QFETCH(QStringList, reported);
        // All three pages carry the string "true", so only their content can decide whether a
        // second page follows.
        const QByteArray first = kind == "empty"   ? page({}, "\"true\"")
                                 : kind == "other" ? page({task("x1", v(9), "c2")}, "\"true\"")
                                                   : page({task("d1", v(3)), task("d1", v(4))}, "\"true\"");
        DBTask* store = DBManager::instance()->taskDb();
        QVERIFY(store);
        // Tasks of earlier tests are still in the store, so only the difference counts.
        const int before = store->getTaskTotalNum();
        m_server.scriptSequence(kTasks, {HttpTestReply::json(first), HttpTestReply::json(page({}))});
        m_mgr->startSync(false, false);
        QVERIFY(m_server.waitForRequests(taskPages + 1));
        waitIdle();
        QCOMPARE(m_server.requestsTo(kTasks).size(), taskPages);
        QCOMPARE(reports(), reported);
        if (taskPages == 2) {
            // Both entries for d1 end up in one row, and the stored version is that of the higher
            // one, v(4).
            QCOMPARE(store->getTaskTotalNum(), before + 1);
            QCOMPARE(store->getTaskVersion(), v(4));
        }
    }

    // The three calls made while the first page is held give one further chain. It keeps the
    // comment flag of the middle call although the last call passed false, hence one comment
    // request; no call set the second flag, so the unread list is not asked for.
    void requestsDuringAChainCollapseIntoOne() {
        HttpTestReply slow = HttpTestReply::json(page({task("t1", v(5))}));
        slow.delayMs = 300;
        m_server.script(kTasks, slow);
        m_mgr->startSync(false, false);
        QVERIFY(m_server.waitForRequests(1));
        m_mgr->startSync(false, false);
        m_mgr->startSync(true, false);
        m_mgr->startSync(false, false);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kTasks).size(), 2, 5000);
        waitIdle();
        QCOMPARE(m_server.requestsTo(kTasks).size(), 2);
        QCOMPARE(m_server.requestsTo(kComments).size(), 1);
        QCOMPARE(m_server.requestsTo(kUnread).size(), 0);
    }

    void busyStateEndsOnlyWithBothChainsIdle() {
        QSignalSpy status(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigSyncStatusChange);
        HttpTestReply slow = HttpTestReply::json(page({}));
        slow.delayMs = 400;
        m_server.script(kTasks, slow);
        m_mgr->startSync(false, false);
        m_mgr->on_startSyncComment(); // ends while the task chain still runs
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kComments).size(), 1, 3000);
        // Long enough for the quick comment reply to be handled, yet well inside the 400 ms for
        // which the task page is held.
        QTest::qWait(150);
        QVERIFY(!m_mgr->isTaskSyncIdle());
        QVERIFY(m_mgr->isCommentSyncIdle());
        // The comment chain has ended by now, but no end status may have been sent for it.
        for (const QList<QVariant>& s : status)
            QCOMPARE(s.first().value<SyncStatus>(), SYNC_TASK_START);
        waitIdle();
        QCOMPARE(status.last().first().value<SyncStatus>(), SYNC_TASK_END);
    }

    void loginRunsTheWholeSyncOnceAndAnnouncesItOnce() {
        m_server.script(kTasks, HttpTestReply::json(page({task("t1", v(5))})));
        QSignalSpy afterLogin(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigSyncTaskAfterLoginFinished);
        // A non-zero first argument must start nothing; the 100 ms give a wrong request time to
        // reach the server.
        m_mgr->on_userLogin(1, ONLINE, QString());
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
        m_mgr->on_userLogin(0, ONLINE, QString());
        QVERIFY(m_server.waitForRequests(4)); // tasks, deleted, comments, unread
        waitIdle();
        // A second login repeats all four requests, eight in total, but the after-login signal
        // stays at one.
        m_mgr->on_userLogin(0, ONLINE, QString());
        QVERIFY(m_server.waitForRequests(8));
        waitIdle();
        QCOMPARE(afterLogin.size(), 1);
        QCOMPARE(m_server.requestsTo(kComments).size(), 2);
        QCOMPARE(m_server.requestsTo(kUnread).size(), 2);
    }

    void failedUnreadListChangesNothing() {
        m_server.script(kTasks, HttpTestReply::json(page({task("t1", v(5)), task("t2", v(6))})));
        // The list names a task that the sync has just stored, so only the non-zero result keeps
        // it from being applied.
        m_server.script(kUnread, HttpTestReply::json("{\"result\":3,\"list\":[\"t1\"]}"));
        m_mgr->startSync(false, true);
        QVERIFY(m_server.waitForRequests(3));
        waitIdle();
        QTest::qWait(200);
        // Reports of other types are allowed here. The colon belongs to the prefix so that one
        // type number cannot match a longer one, as 1 would match 10.
        for (const QString& r : reports())
            QVERIFY2(!r.startsWith(QStringLiteral("%1:").arg(int(ESyncType_TaskUnRead))), qPrintable(r));
    }
};

QTEST_GUILESS_MAIN(tst_SyncManager)
#include "tst_SyncManager.moc"
