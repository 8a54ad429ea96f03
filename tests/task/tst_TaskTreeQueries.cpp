/*
 * Checks three task queries: the tree around a task, its direct children, and the paged list of
 * possible parents. The tree comes from the scripted server, direct children come from the local
 * store or the server depending on a mode, and the parent list is expected back before its start
 * call returns. initTestCase() fills the store once, and the row and page counts in later tests
 * are worked out from that content, so adding a stored task changes them. Results arrive through
 * static callbacks that record the last response and the number of calls.
 */
#include "task/actions/ActTaskGetChild.h"
#include "task/actions/ActTaskGetChildDirect.h"
#include "task/actions/ActTaskGetParentList.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The task id is part of the path, so this script answers only a tree request for "p1".
const QString kTreePath = QStringLiteral("/qtask/api/task/get_parent_and_child/p1.json");

// Three rows that separate company from follow state: p1 is followed by another user, k1 by the
// signed-in user, and x1 is followed by the signed-in user but belongs to c2. Being followed must
// not save x1 from the company filter.
QByteArray treeReply() {
    const QJsonObject followedByMe{
        {"follower", QJsonArray{QJsonObject{{"uuid", "u-me"}, {"nick_name", "我"}}}}};
    const QJsonObject followedByOther{
        {"follower", QJsonArray{QJsonObject{{"uuid", "u-2"}, {"nick_name", "他"}}}}};
    const QJsonArray list{serverTask("p1", "c1", {{"rel", followedByOther}}),
                          serverTask("k1", "c1", {{"rel", followedByMe}, {"parent_uuid", "p1"}}),
                          serverTask("x1", "c2", {{"rel", followedByMe}, {"parent_uuid", "p1"}})};
    return taskJson({{"result", 0}, {"list", list}});
}

// The tree around `id` as the server answers it: its parent and the task itself first, then its
// children (one of them followed by the user) and a grandchild.
QByteArray treeAround(const QString& id) {
    const QJsonObject followedByMe{
        {"follower", QJsonArray{QJsonObject{{"uuid", "u-me"}, {"nick_name", "我"}}}}};
    // Of these six rows just k1 and k2 qualify as direct children: "up" is the parent, `id` is the
    // task itself, g1 hangs under k1, and x1 names `id` as parent but belongs to c2. The tests
    // read k1 and k2 by position, so their order matters.
    const QJsonArray list{serverTask("up", "c1"),
                          serverTask(id, "c1", {{"parent_uuid", "up"}}),
                          serverTask("k1", "c1", {{"parent_uuid", id}}),
                          serverTask("k2", "c1", {{"rel", followedByMe}, {"parent_uuid", id}}),
                          serverTask("g1", "c1", {{"parent_uuid", "k1"}}),
                          serverTask("x1", "c2", {{"parent_uuid", id}})};
    return taskJson({{"result", 0}, {"list", list}});
}

// Recorder that tries to start the same action again from inside its callback. `action` must be
// set before the first start, because the callback uses it without a null check.
struct ParentSeen : TaskSeen<ActTaskGetParentListRsp> {
    ActTaskGetParentList* action = nullptr;
    static void takeAndRestart(ActTaskGetParentListRsp* rsp, void* me) {
        auto* self = static_cast<ParentSeen*>(me);
        take(rsp, me);
        // This start has to be refused. The parent list reports before startAsync() returns, so an
        // accepted start would call back into this function again and again without end.
        self->action->startAsync(QString(), 0, QString(), 10, 0, &ParentSeen::takeAndRestart, me);
    }
};

// Builds a row that counts as an open task of company c1 unless `deleted` is set. Display id and
// name are derived from the uuid, so "root" gets "T-root" and "stored root".
TaskDetailInfo storedTask(const QString& id, const QString& parent, bool deleted = false) {
    TaskDetailInfo t;
    t.uuid = id;
    t.showId = "T-" + id;
    t.name = "stored " + id;
    t.parentUuid = parent;
    t.status = QStringLiteral("RUNNING");
    t.creatorId = QStringLiteral("u-me");
    t.compId = QStringLiteral("c1");
    t.deleted = deleted;
    t.version = 1;
    return t;
}
} // namespace

class tst_TaskTreeQueries : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Handed out by signInForTaskTests() and not deleted by this class.
    DBTask* m_store = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
        // 25 candidates under "root"; "gone" has only a deleted child.
        QVERIFY(m_store->addOrUpdateTask(storedTask("root", QString())));
        // Adds c0 to c23. With "root" and "gone" that makes 26 open tasks, so "root" has 25
        // possible parents: its 24 children and "gone".
        for (int i = 0; i < 24; ++i)
            QVERIFY(m_store->addOrUpdateTask(storedTask(QStringLiteral("c%1").arg(i), "root")));
        QVERIFY(m_store->addOrUpdateTask(storedTask("gone", QString())));
        QVERIFY(m_store->addOrUpdateTask(storedTask("gone-child", "gone", true)));
    }

    void treeKeepsOwnCompanyAndFollowFlags() {
        m_server.clear();
        m_server.script(kTreePath, HttpTestReply::json(treeReply()));
        TaskSeen<ActTaskGetChildRsp> seen;
        ActTaskGetChild action;
        // Reports later, through the event loop, which leaves room for the refused second start
        // below.
        QVERIFY(action.startAsync("p1", &TaskSeen<ActTaskGetChildRsp>::take, &seen));
        // A second start while the first runs is refused; the first still reports once.
        QVERIFY(!action.startAsync("other", &TaskSeen<ActTaskGetChildRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        // Gives a wrongly accepted second start time to show up as another call or request.
        QTest::qWait(50);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(seen.last.isSucced);
        // The report names the task of the accepted start, not "other".
        QCOMPARE(seen.last.taskId, QStringLiteral("p1"));
        // p1 and k1 remain; x1 is dropped because it belongs to another company.
        QCOMPARE(seen.last.list.size(), 2);
        QCOMPARE(seen.last.list.at(1).uuid, QStringLiteral("k1"));
        // There is an entry for each kept row, followed or not. p1 maps to false because its
        // follower is u-2.
        QCOMPARE(seen.last.followed.size(), 2);
        QCOMPARE(seen.last.followed.value("k1"), true);
        QCOMPARE(seen.last.followed.value("p1"), false);
        QVERIFY(!seen.last.followed.contains("x1"));
        QVERIFY(!action.isBusy());
    }

    void treeFailures_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("msg");
        // A reply without a list still counts as success with no rows. Its msg is the preset
        // failure text, so msg alone says nothing about the outcome.
        QTest::newRow("no list") << "nolist" << true << "获取任务树失败！！！";
        QTest::newRow("refused") << "fail" << false << "服务器说不";
        QTest::newRow("empty body") << "empty" << false << "获取任务树失败！！！";
        QTest::newRow("down") << "down" << false << networkFailureText();
        // Nothing in this test ends the stalled request; the action's own time-out has to do so
        // within the 5 s wait.
        QTest::newRow("stalled") << "stalled" << false << networkFailureText();
    }
    void treeFailures() {
        QFETCH(QString, server);
        QFETCH(bool, succeeded);
        QFETCH(QString, msg);
        m_server.clear();
        if (server == "nolist")
            m_server.script(kTreePath, HttpTestReply::json(R"({"result":0})"));
        else if (server == "empty")
            m_server.script(kTreePath, HttpTestReply::json(""));
        else
            m_server.script(kTreePath, failingAnswer(server));
        TaskSeen<ActTaskGetChildRsp> seen;
        ActTaskGetChild action;
        QVERIFY(action.startAsync("p1", &TaskSeen<ActTaskGetChildRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(seen.last.isSucced, succeeded);
        QCOMPARE(seen.last.msg, msg);
        QVERIFY(seen.last.list.isEmpty());
    }

    void cancelledTreeIsSilentAndFreesTheAction() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(treeReply());
        slow.delayMs = 300;
        m_server.script(kTreePath, slow);
        TaskSeen<ActTaskGetChildRsp> seen;
        ActTaskGetChild action;
        QVERIFY(action.startAsync("p1", &TaskSeen<ActTaskGetChildRsp>::take, &seen));
        // Without this wait cancel() could run before the request has left, and the late reply
        // would go untested.
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        // The action is free as soon as cancel() returns, not only once the reply has come in.
        QVERIFY(!action.isBusy());
        // The reply is due after 300 ms, so 400 ms is enough for a stray callback to be seen.
        QTest::qWait(400);
        QCOMPARE(seen.calls, 0);
        QVERIFY(action.startAsync("p1", &TaskSeen<ActTaskGetChildRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
    }

    void directChildren_data() {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("rows");
        // Mode 2 uses the store when it has live children: 24 rows and no request. For "gone",
        // whose one child is deleted, it goes on to the server. Mode 1 asks the server although 24
        // children are stored, and mode 0 stays with the store even when that finds nothing.
        QTest::newRow("stored children, mode 2") << "root" << 2 << 0 << 24;
        QTest::newRow("only deleted children: server") << "gone" << 2 << 1 << 2;
        QTest::newRow("mode 1 asks the server") << "root" << 1 << 1 << 2;
        QTest::newRow("mode 0 miss") << "gone" << 0 << 0 << 0;
    }
    void directChildren() {
        QFETCH(QString, taskId);
        QFETCH(int, mode);
        QFETCH(int, requests);
        QFETCH(int, rows);
        m_server.clear();
        m_server.script("/qtask/api/task/get_parent_and_child/" + taskId + ".json",
                        HttpTestReply::json(treeAround(taskId)));
        // Taken before the start, so that zero requests can be proven for the rows served from the
        // store.
        const int before = m_server.requestCount();
        TaskSeen<ActTaskGetChildDirectRsp> seen;
        ActTaskGetChildDirect action(m_stores);
        action.startAsync(taskId, "load", mode, &TaskSeen<ActTaskGetChildDirectRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(m_server.requestCount() - before, requests);
        // An empty result is reported as a failure: the "mode 0 miss" row has 0 rows and isSucced
        // false.
        QCOMPARE(seen.last.isSucced, rows > 0);
        QCOMPARE(seen.last.list.size(), rows);
        // The caller's load type and task id come back unchanged, so it can match a report to its
        // request.
        QCOMPARE(seen.last.loadType, QStringLiteral("load"));
        QCOMPARE(seen.last.taskId, taskId);
        if (requests) {
            // Neither the task itself, nor its parent, nor a grandchild is a child row.
            QCOMPARE(seen.last.list.at(0).uuid, QStringLiteral("k1"));
            QCOMPARE(seen.last.list.at(1).uuid, QStringLiteral("k2"));
            // k1 carries no follower data in the reply, which must read as not followed.
            QCOMPARE(seen.last.list.at(0).isFollower, false);
            QCOMPARE(seen.last.list.at(1).isFollower, true);
        }
    }

    void directChildrenServerFailure() {
        m_server.clear();
        m_server.script("/qtask/api/task/get_parent_and_child/gone.json", failingAnswer("down"));
        TaskSeen<ActTaskGetChildDirectRsp> seen;
        ActTaskGetChildDirect action(m_stores);
        // Mode 2 with "gone" misses the store and so reaches the server. With "root" the stored
        // children would answer and the failure would not be seen.
        action.startAsync("gone", "refresh", 2, &TaskSeen<ActTaskGetChildDirectRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        QCOMPARE(seen.last.msg, networkFailureText());
    }

    // Cancelled while the server still answers: nothing is reported, the answer comes after.
    void directChildrenCancelled() {
        m_server.clear();
        HttpTestReply late = HttpTestReply::json(treeReply());
        late.delayMs = 150;
        m_server.script("/qtask/api/task/get_parent_and_child/root.json", late);
        TaskSeen<ActTaskGetChildDirectRsp> seen;
        ActTaskGetChildDirect action(m_stores);
        // Mode 1 forces a request although "root" has stored children; mode 2 would have nothing
        // in flight to cancel.
        action.startAsync("root", "load", 1, &TaskSeen<ActTaskGetChildDirectRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server.requestsTo("/qtask/api/task/get_parent_and_child/root.json").size(), 1, 5000);
        action.cancel();
        // Longer than the 150 ms delay, so the answer has come in by the time the count is
        // checked.
        QTest::qWait(400);
        QCOMPARE(seen.calls, 0);
    }

    void parentPages_data() {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("rows");
        // 26 stored open tasks; a task is never its own candidate.
        QTest::newRow("25 by 10") << "root" << 10 << 0 << true << 3 << 10;
        QTest::newRow("last page") << "root" << 10 << 2 << true << 3 << 5;
        QTest::newRow("25 by 5") << "root" << 5 << 1 << true << 5 << 5;
        // A page size of 0 must be caught before the page count is divided out; it is reported as
        // nothing found.
        QTest::newRow("page size 0") << "root" << 0 << 0 << false << 0 << 0;
        QTest::newRow("negative page") << "root" << 10 << -1 << false << 0 << 0;
        // Index 9 lies beyond the 3 pages. The report then carries page count 0, not 3.
        QTest::newRow("past the end") << "root" << 10 << 9 << false << 0 << 0;
    }
    void parentPages() {
        QFETCH(QString, taskId);
        QFETCH(int, pageSize);
        QFETCH(int, pageIndex);
        QFETCH(bool, found);
        QFETCH(int, pageCount);
        QFETCH(int, rows);
        TaskSeen<ActTaskGetParentListRsp> seen;
        ActTaskGetParentList action(m_stores);
        // "gone-child" is deleted and does not count.
        action.startAsync(taskId, 0, QString(), pageSize, pageIndex, &TaskSeen<ActTaskGetParentListRsp>::take,
                          &seen);
        // Checked without waiting: the list must be reported before startAsync() returns.
        QCOMPARE(seen.calls, 1);
        QCOMPARE(seen.last.isSucced, found);
        QCOMPARE(seen.last.pageCount, pageCount);
        // A failed lookup reports page 0 and not the index asked for, for example 0 for both -1
        // and 9.
        QCOMPARE(seen.last.page, found ? pageIndex : 0);
        QCOMPARE(seen.last.list.size(), rows);
        QCOMPARE(seen.last.msg, found ? QString() : QStringLiteral("暂时没有可选择的项目。"));
        QVERIFY(!action.isBusy());
    }

    void parentListRefusesAStartFromItsCallback() {
        ParentSeen seen;
        ActTaskGetParentList action(m_stores);
        seen.action = &action;
        // The callback runs inside this call and tries a start of its own. One call in total, with
        // the action idle afterwards, shows that the inner start was refused and did not leave it
        // busy.
        action.startAsync("root", 0, QString(), 10, 0, &ParentSeen::takeAndRestart, &seen);
        QCOMPARE(seen.calls, 1);
        QVERIFY(!action.isBusy());
    }
};

QTEST_MAIN(tst_TaskTreeQueries)
#include "tst_TaskTreeQueries.moc"
