/*
 * Tests taking, reading and giving up the edit lock of a task, and the combined query for a task,
 * its lock holder and its comments. Both are chains: the lock action stores the task that comes
 * with the lock and then reads the detail, from the store if it can, while the combined query asks
 * for the holder only when the task is locked. The tests script a path for each step, run the
 * action and count the requests per path, which shows where a chain went on, stopped or gave the
 * lock back. Stored tasks outlive a test, since init clears only the server, so the tests use
 * different task ids.
 */
#include "task/actions/ActTaskGetDetailCmmt.h"
#include "task/actions/ActTaskGetLock.h"
#include "task/actions/ActTaskGetLockDetail.h"
#include "task/actions/ActTaskGetLockInfo.h"
#include "task/actions/ActTaskReleaseLock.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString lockPath(const QString& id) { return "/qtask/api/task/get_modify_lock/" + id + ".json"; }
QString releasePath(const QString& id) { return "/qtask/api/task/give_up_modify_lock/" + id + ".json"; }
QString detailPath(const QString& id) { return "/qtask/api/task/detail/" + id + ".json"; }
QString lockInfoPath(const QString& id) { return "/qtask/api/task/get_lock_info_by_res/" + id + ".json"; }
// Unlike the paths above this one holds no task id; the task is named by the subject_id query
// value.
const QString kCommentPath = QStringLiteral("/qtask/api/comment/list.json");

// A successful take for the given id, which also shapes the name and the key: g1 gives the name
// "locked g1" and the key "K-g1". Passing c2 as comp turns it into a lock on another company's
// task.
QByteArray granted(const QString& id, const QString& comp = QStringLiteral("c1")) {
    return taskJson({{"result", 0},
                     {"task", serverTask(id, comp, {{"lock_status", 1}, {"name", "locked " + id}})},
                     {"lock", QJsonObject{{"key", "K-" + id}}}});
}

QByteArray okReply() { return R"({"result":0})"; }

// Lock-detail: reports, and how many requests went where.
struct LockRun {
    explicit LockRun(UserStoreSource& stores) : action(stores) {}
    // Declared before action, so it is destroyed after it: the action holds this address for its
    // callback.
    TaskSeen<ActTaskGetLockDetailRsp> seen;
    ActTaskGetLockDetail action;
};
} // namespace

class tst_TaskLockActions : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Set by signInForTaskTests and not deleted here. Tests use it to seed tasks that the actions
    // then read without a request, and to check what a lock has stored.
    DBTask* m_store = nullptr;

    // Requests that reached one path since the last clear, so a step that must not happen can be
    // checked as 0.
    int count(const QString& path) const { return m_server.requestsTo(path).size(); }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
    }
    void init() { m_server.clear(); }

    // Taking the lock writes the delivered task to the store first and reads the detail
    // afterwards, so one request is enough for both. The name "locked g1" in the report is the one
    // from the lock reply.
    void grantedLockStoresTheTaskAndReadsItLocally() {
        m_server.script(lockPath("g1"), HttpTestReply::json(granted("g1")));
        LockRun run(m_stores);
        QVERIFY(run.action.startAsync("g1", &TaskSeen<ActTaskGetLockDetailRsp>::take, &run.seen));
        QTRY_COMPARE_WITH_TIMEOUT(run.seen.calls, 1, 5000);
        // The chain has several steps that could each report. Waiting a little longer shows that
        // the caller hears from it once.
        QTest::qWait(50);
        QCOMPARE(run.seen.calls, 1);
        QVERIFY(run.seen.last.isSucced);
        QVERIFY(run.seen.last.msg.isEmpty());
        QCOMPARE(run.seen.last.lockKey, QStringLiteral("K-g1"));
        QCOMPARE(run.seen.last.task.name, QStringLiteral("locked g1"));
        QCOMPARE(run.seen.last.task.lockStatus, 1);
        // The lock reply names no holder, and the action does not fill one in from the signed-in
        // user.
        QVERIFY(run.seen.last.task.lockerId.isEmpty());
        QCOMPARE(m_server.requestCount(), 1); // the detail came from the store
        QVERIFY(m_store->bTaskExistLocal("g1"));
    }

    // The releases column separates two kinds of failure. With result -1 no lock was granted and
    // there is nothing to return; with result 0 the server now holds a lock for us, so an unusable
    // task must lead to one give-up request.
    void refusedLocks_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("releases");
        QTest::newRow("refused") << QByteArray(R"({"result":-1,"msg":"王芳正在编辑"})") << "王芳正在编辑"
                                 << 0;
        // Without a msg from the server the report falls back to the action's fixed text. The
        // granted but unusable replies below end with the same text.
        QTest::newRow("refused without msg") << QByteArray(R"({"result":-1})") << "申请修改失败！！！" << 0;
        // Granted, but the task is not ours to take: the lock goes back at once.
        QTest::newRow("other company") << granted("r1", "c2") << "申请修改失败！！！" << 1;
        QTest::newRow("no task") << QByteArray(R"({"result":0,"lock":{"key":"K-r1"}})")
                                 << "申请修改失败！！！" << 1;
        // A task without its id is no task.
        QTest::newRow("a task without its id")
            << taskJson(
                   {{"result", 0}, {"task", serverTask("", "c1")}, {"lock", QJsonObject{{"key", "K-r1"}}}})
            << "申请修改失败！！！" << 1;
    }
    void refusedLocks() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, msg);
        QFETCH(int, releases);
        m_server.script(lockPath("r1"), HttpTestReply::json(reply));
        // Scripted for the rows that expect no release as well, so that an unwanted one would be
        // answered and counted.
        m_server.script(releasePath("r1"), HttpTestReply::json(okReply()));
        LockRun run(m_stores);
        QVERIFY(run.action.startAsync("r1", &TaskSeen<ActTaskGetLockDetailRsp>::take, &run.seen));
        QTRY_COMPARE_WITH_TIMEOUT(run.seen.calls, 1, 5000);
        // Leaves time for a second report or a late give-up request before the counts are
        // compared.
        QTest::qWait(50);
        QCOMPARE(run.seen.calls, 1);
        QVERIFY(!run.seen.last.isSucced);
        QCOMPARE(run.seen.last.msg, msg);
        // The key K-r1 came with some of these replies, but a failed report must not hand it out:
        // that lock has already been given back.
        QVERIFY(run.seen.last.lockKey.isEmpty());
        QCOMPARE(count(detailPath("r1")), 0);
        QCOMPARE(count(releasePath("r1")), releases);
        // The key must be the one from the reply. Both granted("r1", "c2") and the replies written
        // out above carry K-r1.
        if (releases)
            QCOMPARE(m_server.requestsTo(releasePath("r1")).at(0).formValue("lock.key"),
                     QStringLiteral("K-r1"));
        // A refused task must not reach the store, where a later local read would find it.
        QVERIFY(!m_store->bTaskExistLocal("r1"));
    }

    void failedDetailGivesTheLockUp_data() {
        QTest::addColumn<QString>("release");
        QTest::newRow("give-up accepted") << "ok";
        QTest::newRow("give-up fails too") << "down";
    }
    // The lock is granted, but the local read of d1 misses and the detail request fails, so the
    // action returns the lock and reports a failure. Whether the give-up itself works makes no
    // difference to that report: both rows expect the same one.
    void failedDetailGivesTheLockUp() {
        QFETCH(QString, release);
        // The take writes the task, so a store that cannot keep it sends the detail read to the
        // server: a task kept under another id stands in for that here (one without its id is
        // refused before the store, see refusedLocks).
        m_server.script(lockPath("d1"),
                        HttpTestReply::json(taskJson({{"result", 0},
                                                      {"task", serverTask("kept-elsewhere", "c1")},
                                                      {"lock", QJsonObject{{"key", "K-d1"}}}})));
        m_server.script(detailPath("d1"), failingAnswer("down"));
        m_server.script(releasePath("d1"),
                        release == "ok" ? HttpTestReply::json(okReply()) : failingAnswer("down"));
        LockRun run(m_stores);
        QVERIFY(run.action.startAsync("d1", &TaskSeen<ActTaskGetLockDetailRsp>::take, &run.seen));
        QTRY_COMPARE_WITH_TIMEOUT(run.seen.calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(run.seen.calls, 1);
        QVERIFY(!run.seen.last.isSucced);
        // This is the text of the failed detail request; a successful give-up does not replace or
        // clear it.
        QCOMPARE(run.seen.last.msg, networkFailureText());
        QCOMPARE(count(detailPath("d1")), 1);
        // One attempt only: a failed give-up is not repeated.
        const QList<HttpTestRequest> gives = m_server.requestsTo(releasePath("d1"));
        QCOMPARE(gives.size(), 1);
        QCOMPARE(gives.at(0).method, QByteArray("POST"));
        // Checks the order of the form as well: lock.key comes after the other fields, such as
        // token.
        QCOMPARE(gives.at(0).formNames().last(), QStringLiteral("lock.key"));
        QCOMPARE(gives.at(0).formValue("lock.key"), QStringLiteral("K-d1"));
        QCOMPARE(gives.at(0).formValue("token"), QStringLiteral("tok"));
    }

    // Each action guards itself only. The lock and the release for b1 run side by side, while a
    // second start on either object is refused until its answer has come.
    void lockAndReleaseRefuseWhileBusy() {
        HttpTestReply slow = HttpTestReply::json(granted("b1"));
        // Holds the answer back so that the second startAsync finds the action still busy.
        slow.delayMs = 200;
        m_server.script(lockPath("b1"), slow);
        HttpTestReply slowRelease = HttpTestReply::json(R"({"result":-3})");
        slowRelease.delayMs = 200;
        m_server.script(releasePath("b1"), slowRelease);
        TaskSeen<ActTaskGetLockRsp> locks;
        ActTaskGetLock lock(m_stores);
        QVERIFY(lock.startAsync("b1", &TaskSeen<ActTaskGetLockRsp>::take, &locks));
        QVERIFY(!lock.startAsync("b1", &TaskSeen<ActTaskGetLockRsp>::take, &locks));
        TaskSeen<ActTaskReleaseLockRsp> releases;
        ActTaskReleaseLock give;
        QVERIFY(give.startAsync("b1", "K", &TaskSeen<ActTaskReleaseLockRsp>::take, &releases));
        QVERIFY(!give.startAsync("b1", "K", &TaskSeen<ActTaskReleaseLockRsp>::take, &releases));
        // The two answers may arrive in either order, so the wait is on the sum; the checks below
        // then tell the two reports apart.
        QTRY_COMPARE_WITH_TIMEOUT(locks.calls + releases.calls, 2, 5000);
        QCOMPARE(count(lockPath("b1")), 1);
        QCOMPARE(count(releasePath("b1")), 1);
        QVERIFY(locks.last.isSucced);
        QCOMPARE(locks.last.lockKey, QStringLiteral("K-b1"));
        QVERIFY(!releases.last.isSucced);
        // The reply has result -3 and no msg, so the fixed text is reported.
        QCOMPARE(releases.last.msg, QStringLiteral("释放编辑锁失败！！！"));
    }

    void lockHolder_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("msg");
        // On success msg still holds the action's default failure text. Callers have to go by
        // isSucced and not by whether msg is empty.
        QTest::newRow("held") << "ok" << true << "u-3"
                              << "获取锁信息失败！！！";
        QTest::newRow("refused") << "fail" << false << ""
                                 << "服务器说不";
        QTest::newRow("stalled") << "stalled" << false << "" << networkFailureText();
    }
    void lockHolder() {
        QFETCH(QString, server);
        QFETCH(bool, succeeded);
        QFETCH(QString, holder);
        QFETCH(QString, msg);
        m_server.script(lockInfoPath("h1"),
                        server == "ok" ? HttpTestReply::json(R"({"result":0,"lock":{"creator_id":"u-3"}})")
                                       : failingAnswer(server));
        TaskSeen<ActTaskGetLockInfoRsp> seen;
        ActTaskGetLockInfo action;
        action.startAsync("h1", &TaskSeen<ActTaskGetLockInfoRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(seen.last.isSucced, succeeded);
        QCOMPARE(seen.last.creatorId, holder);
        QCOMPARE(seen.last.msg, msg);
    }

    // Only a locked task costs a lock request, and only the task of group type 4 a comment
    // request. commentsOf works as a flag here: a text in it means that one comment request is
    // expected, and its subject is compared with parent-p.
    void detailWithComments_data() {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<int>("lockStatus");
        QTest::addColumn<int>("groupType");
        QTest::addColumn<QString>("lockInfo");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("commentsOf");
        QTest::addColumn<int>("lockRequests");
        QTest::newRow("unlocked, all stored") << "s1" << 0 << 0 << "" << true << "" << 0;
        QTest::newRow("locked: holder asked") << "s2" << 1 << 0 << "ok" << true << "" << 1;
        QTest::newRow("locked, holder unknown") << "s3" << 1 << 0 << "fail" << false << "" << 1;
        QTest::newRow("comments on the parent") << "s4" << 0 << 4 << "" << true << "s1" << 0;
    }
    void detailWithComments() {
        QFETCH(QString, taskId);
        QFETCH(int, lockStatus);
        QFETCH(int, groupType);
        QFETCH(QString, lockInfo);
        QFETCH(bool, succeeded);
        QFETCH(QString, commentsOf);
        QFETCH(int, lockRequests);
        TaskDetailInfo t;
        t.uuid = taskId;
        t.name = "stored " + taskId;
        t.lockStatus = lockStatus;
        t.groupType = groupType;
        // A task of group type 4 shows the comments of its parent, so the comment request must
        // carry this id and not the task's own.
        t.parentUuid = groupType == 4 ? QStringLiteral("parent-p") : QString();
        t.version = 1;
        QVERIFY(m_store->addOrUpdateTask(t));
        if (!lockInfo.isEmpty())
            m_server.script(lockInfoPath(taskId),
                            lockInfo == "ok"
                                ? HttpTestReply::json(R"({"result":0,"lock":{"creator_id":"u-3"}})")
                                : failingAnswer(lockInfo));
        // Scripted in all rows, so that a comment request where none is expected would be answered
        // and then counted below.
        m_server.script(kCommentPath, HttpTestReply::json(R"({"result":0,"total":0})"));
        TaskSeen<ActTaskGetDetailCmmtRsp> seen;
        ActTaskGetDetailCmmt action(m_stores);
        action.startAsync(taskId, SourceLocalFirst, &TaskSeen<ActTaskGetDetailCmmtRsp>::take, &seen);
        // With everything in the store the callback runs inside startAsync. Callers must therefore
        // have their state ready before they start the query.
        if (lockRequests == 0 && commentsOf.isEmpty())
            QCOMPARE(seen.calls, 1); // all from the store, before startAsync returned
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(seen.last.isSucced, succeeded);
        // Holds for the failing row too: when the holder cannot be found out, the report has
        // isSucced false but still carries the stored task.
        QCOMPARE(seen.last.task.name, "stored " + taskId);
        QCOMPARE(count(lockInfoPath(taskId)), lockRequests);
        if (lockInfo == "ok")
            QCOMPARE(seen.last.task.lockerId, QStringLiteral("u-3"));
        if (lockInfo == "fail")
            QCOMPARE(seen.last.msg, QStringLiteral("服务器说不"));
        const QList<HttpTestRequest> pages = m_server.requestsTo(kCommentPath);
        QCOMPARE(pages.size(), commentsOf.isEmpty() ? 0 : 1);
        if (!commentsOf.isEmpty())
            QCOMPARE(pages.at(0).queryValue("subject_id"), QStringLiteral("parent-p"));
    }

    // The task is not in the store, so the detail is asked from the server, which refuses. The
    // total of 1 request shows that neither the lock holder nor the comments were asked for
    // afterwards.
    void detailFailureStopsTheChain() {
        m_server.script(detailPath("none"), failingAnswer("fail"));
        TaskSeen<ActTaskGetDetailCmmtRsp> seen;
        ActTaskGetDetailCmmt action(m_stores);
        action.startAsync("none", SourceLocalFirst, &TaskSeen<ActTaskGetDetailCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        QCOMPARE(seen.last.msg, QStringLiteral("服务器说不"));
        QCOMPARE(m_server.requestCount(), 1);
    }

    void cancelledCombinedQueryIsSilent() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"lock":{"creator_id":"u-3"}})");
        slow.delayMs = 300;
        TaskDetailInfo t;
        t.uuid = "c9";
        // Makes the query depend on the server. An unlocked task could be reported from the store
        // before startAsync returns, which would leave nothing to cancel.
        t.lockStatus = 1;
        t.version = 1;
        QVERIFY(m_store->addOrUpdateTask(t));
        m_server.script(lockInfoPath("c9"), slow);
        TaskSeen<ActTaskGetDetailCmmtRsp> seen;
        ActTaskGetDetailCmmt action(m_stores);
        action.startAsync("c9", SourceLocalFirst, &TaskSeen<ActTaskGetDetailCmmtRsp>::take, &seen);
        // The request must be on its way before cancel(), otherwise the test would only show that
        // a query which never began stays silent.
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        // Longer than the 300 ms delay of the answer, so a report that slipped past the cancel
        // would have been counted by now.
        QTest::qWait(400);
        QCOMPARE(seen.calls, 0);
    }
};

QTEST_MAIN(tst_TaskLockActions)
#include "tst_TaskLockActions.moc"
