/*
 * Runs the task list actions against a scripted HTTP server and a local task store, checking both
 * the request that goes out and the report that comes back. initTestCase starts the server, signs
 * in and stores one task, k1, which the period and keyword tests look for later. An asynchronous
 * test scripts a path, starts the action with TaskSeen::take and the address of a TaskSeen, then
 * spins the event loop until the call counter moves. The keyword search reports before it returns,
 * so its test does not wait.
 */
#include "task/actions/ActTaskGetByPeriod.h"
#include "task/actions/ActTaskRead.h"
#include "task/actions/ActTaskReadAll.h"
#include "task/actions/ActTaskSearch.h"
#include "task/actions/ActTaskSearchByKey.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kTaskListPath = QStringLiteral("/qtask/api/v2/task/list.json");
const QString kReadAllPath = QStringLiteral("/qtask/api/v2/task/read_batch.json");
const QString kPeriodPath = QStringLiteral("/qtask/api/report/task.json");

// Four entries, of which a search keeps two: a and c stay, b is dropped for its company c2 and the
// empty object for having no task in it. The count of 57 differs from both 4 and 2, so a test can
// tell the server's total from the number of rows kept.
QByteArray listReply() {
    return taskJson(
        {{"result", 0},
         {"count", 57},
         {"task", QJsonArray{serverTask("a"), serverTask("b", "c2"), QJsonObject(), serverTask("c")}}});
}
} // namespace

class tst_TaskListActions : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Set by signInForTaskTests and not deleted here. Tasks written through it are found by the
    // actions that are given m_stores.
    DBTask* m_store = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
        TaskDetailInfo t;
        t.uuid = "k1";
        t.showId = "T-77";
        // The percent sign and the quotes are characters that SQL treats specially; the keyword
        // rows search for them as plain text.
        t.name = QStringLiteral("年度预算 50% 'final'");
        t.status = QStringLiteral("RUNNING");
        t.creatorId = QStringLiteral("u-me");
        t.managerId = QStringLiteral("u-me");
        // The period rows depend on this value: it lies inside 1690000000000 to 1710000000000, but
        // before a period that starts at 1705000000000.
        t.planEndDate = QDateTime::fromMSecsSinceEpoch(1700000000000);
        t.version = 1;
        QVERIFY(m_store->addOrUpdateTask(t));
    }
    // QtTest calls this before each test function and each data row, so requestCount() and
    // requests().at(0) speak of the current row alone.
    void init() { m_server.clear(); }

    void searchRefusals_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("limit");
        QTest::newRow("no user") << "" << 0 << 20;
        QTest::newRow("negative start") << "u-2" << -1 << 20;
        QTest::newRow("limit 0") << "u-2" << 0 << 0;
    }
    // A refused start returns false and nothing more: no report and no request. The caller has to
    // act on the return value, since the callback will not tell it.
    void searchRefusals() {
        QFETCH(QString, user);
        QFETCH(int, start);
        QFETCH(int, limit);
        TaskSeen<ActTaskSearchRsp> seen;
        ActTaskSearch action;
        QVERIFY(!action.startAsync(user, 0, 1, start, limit, &TaskSeen<ActTaskSearchRsp>::take, &seen));
        // Spins the event loop, so that a report or request queued by mistake would show up before
        // the counters are compared.
        QTest::qWait(50);
        QCOMPARE(seen.calls, 0);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void searchPageKeepsOwnCompany() {
        m_server.script(kTaskListPath, HttpTestReply::json(listReply()));
        TaskSeen<ActTaskSearchRsp> seen;
        ActTaskSearch action;
        QVERIFY(action.startAsync("u-2", 4, 7, 40, 20, &TaskSeen<ActTaskSearchRsp>::take, &seen));
        // The first search is still waiting for its answer, so the same action refuses a second
        // one. The single report and the request count of 1 below confirm that the refused call
        // left no trace.
        QVERIFY(!action.startAsync("u-2", 4, 7, 40, 20, &TaskSeen<ActTaskSearchRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(m_server.requestCount(), 1);
        const HttpTestRequest req = m_server.requests().at(0);
        QCOMPARE(req.queryValue("user_id"), QStringLiteral("u-2"));
        QCOMPARE(req.queryValue("type"), QStringLiteral("followByMe"));
        QCOMPARE(req.queryValue("start"), QStringLiteral("40"));
        // The server is asked for a range, not for a page size: start 40 with limit 20 becomes end
        // 60.
        QCOMPARE(req.queryValue("end"), QStringLiteral("60"));
        QCOMPARE(req.queryValue("sorters"),
                 QStringLiteral(R"({"column":"plan_end_date","direction":"desc"})"));
        QVERIFY(seen.last.isSucced);
        // The total is passed on as the server gave it, although rows were dropped from this page.
        // It must not be used as the size of taskList.
        QCOMPARE(seen.last.count, 57);
        QCOMPARE(seen.last.taskList.size(), 2);
        QCOMPARE(seen.last.taskList.at(1).uuid, QStringLiteral("c"));
    }

    void searchFailure_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("msg");
        QTest::newRow("refused") << "fail"
                                 << "服务器说不";
        QTest::newRow("not json") << "garbage"
                                  << "查询任务失败！！！";
        QTest::newRow("stalled") << "stalled" << networkFailureText();
    }
    // Three failures with three sources of text: a refusal shows the server's own msg, an
    // unreadable body the action's fixed text, and a stalled request the network failure text.
    void searchFailure() {
        QFETCH(QString, server);
        QFETCH(QString, msg);
        m_server.script(kTaskListPath,
                        server == "garbage" ? HttpTestReply::json("<html>") : failingAnswer(server));
        TaskSeen<ActTaskSearchRsp> seen;
        ActTaskSearch action;
        QVERIFY(action.startAsync("u-2", 0, 1, 0, 20, &TaskSeen<ActTaskSearchRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        QCOMPARE(seen.last.msg, msg);
        // A failed search must also end the busy state, or the action would refuse its next start.
        QVERIFY(!action.isBusy());
    }

    // In the rows that have a column, an even number sorts ascending and an odd one descending: 14
    // gives asc, 11 gives desc. Numbers without a column give an empty JSON object instead of an
    // error.
    void sorters_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << R"({"column":"last_opt_date","direction":"asc"})";
        QTest::newRow("3") << 3 << R"({"column":"priority","direction":"desc"})";
        QTest::newRow("11") << 11 << R"({"column":"manager_name","direction":"desc"})";
        QTest::newRow("12 has no column") << 12 << "{}";
        QTest::newRow("14") << 14 << R"({"column":"show_id","direction":"asc"})";
        QTest::newRow("negative") << -1 << "{}";
        QTest::newRow("16") << 16 << "{}";
    }
    void sorters() {
        QFETCH(int, sort);
        QFETCH(QString, text);
        QCOMPARE(ActTaskSearch::sorterText(sort), text);
    }

    void readAllKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::newRow("charge") << 0 << "charge_by_me";
        QTest::newRow("follow") << 4 << "follow_by_me";
        // An unknown kind is still sent and can succeed; the request then has no type parameter at
        // all.
        QTest::newRow("unknown kind") << 7 << "";
    }
    void readAllKinds() {
        QFETCH(int, kind);
        QFETCH(QString, type);
        m_server.script(kReadAllPath, HttpTestReply::json(R"({"result":0})"));
        TaskSeen<ActTaskReadAllRsp> seen;
        ActTaskReadAll action;
        QVERIFY(action.startAsync(kind, &TaskSeen<ActTaskReadAllRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.listKind, kind);
        const HttpTestRequest req = m_server.requests().last();
        // queryValue() compares equal to an empty string when the parameter is absent, so it
        // cannot tell "absent" from "present but empty". Walking the raw pairs can.
        bool hasType = false;
        for (const auto& kv : req.query)
            hasType = hasType || kv.first == "type";
        QCOMPARE(hasType, !type.isEmpty());
        QCOMPARE(req.queryValue("type"), type);
    }

    void readOneTask() {
        // The slash inside the id t/1 must travel as %2F, or it would read as one more path
        // segment. The reply is scripted under the decoded path, while rawTarget below shows the
        // encoded form that was really sent.
        const QString path = QStringLiteral("/qtask/api/task/read/t%2F1.json");
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"res":["t/1","t2"]})");
        // Keeps the first request open long enough for the second startAsync to meet a busy
        // action.
        slow.delayMs = 100;
        m_server.script("/qtask/api/task/read/t/1.json", slow);
        TaskSeen<ActTaskReadRsp> seen;
        ActTaskRead action;
        action.setRequestKey("key-1");
        QVERIFY(action.startAsync("t/1", &TaskSeen<ActTaskReadRsp>::take, &seen));
        QVERIFY(!action.startAsync("t/1", &TaskSeen<ActTaskReadRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(m_server.requestCount(), 1);
        const HttpTestRequest req = m_server.requests().at(0);
        QVERIFY2(req.rawTarget.startsWith(path.toUtf8()), req.rawTarget.constData());
        QCOMPARE(req.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.requestKey, QStringLiteral("key-1"));
        QCOMPARE(seen.last.taskId, QStringLiteral("t/1"));
        QCOMPARE(seen.last.readIds, QStringList({"t/1", "t2"}));

        // Only the server is cleared. The action and seen are reused, which is why the next wait
        // expects 2 calls, and why an id left over from the first answer would be noticed.
        m_server.clear();
        m_server.script("/qtask/api/task/read/t/1.json", HttpTestReply::json(R"({"result":0})"));
        QVERIFY(action.startAsync("t/1", &TaskSeen<ActTaskReadRsp>::take, &seen));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 2, 5000);
        QVERIFY(seen.last.isSucced);
        // An answer without "res" is still a success, with an empty list.
        QVERIFY(seen.last.readIds.isEmpty());
    }

    // Mode 0 asks the store only, mode 1 goes to the server even though k1 would match, and mode 2
    // tries the store first and the server after a miss. k1 ends at 1700000000000, so a start of
    // 1690000000000 finds it and 1705000000000 does not.
    void period_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("fromMs"); // -1: not set
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("store hit") << 0 << qint64(1690000000000) << 0 << true << "k1";
        QTest::newRow("store miss, mode 0") << 0 << qint64(1705000000000) << 0 << false << "";
        QTest::newRow("store miss, mode 2") << 2 << qint64(1705000000000) << 1 << true << "a";
        QTest::newRow("server") << 1 << qint64(1690000000000) << 1 << true << "a";
        QTest::newRow("server, no start") << 1 << qint64(-1) << 1 << true << "a";
    }
    void period() {
        QFETCH(int, mode);
        QFETCH(qint64, fromMs);
        const bool validTimes = fromMs >= 0;
        QFETCH(int, requests);
        QFETCH(bool, succeeded);
        QFETCH(QString, firstId);
        // Scripted for the store rows too, so that an unwanted request would be answered and
        // counted. Task z belongs to c2 and is dropped, which leaves one task in the server rows.
        m_server.script(kPeriodPath,
                        HttpTestReply::json(taskJson(
                            {{"result", 0}, {"list", QJsonArray{serverTask("a"), serverTask("z", "c2")}}})));
        const QDateTime from = validTimes ? QDateTime::fromMSecsSinceEpoch(fromMs) : QDateTime();
        const QDateTime to = QDateTime::fromMSecsSinceEpoch(1710000000000);
        TaskSeen<ActTaskGetByPeriodRsp> seen;
        ActTaskGetByPeriod action(m_stores);
        action.startAsync(from, to, mode, &TaskSeen<ActTaskGetByPeriodRsp>::take, &seen);
        // A store miss in mode 0 also arrives here, as a report with isSucced false and without a
        // request.
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(m_server.requestCount(), requests);
        QCOMPARE(seen.last.isSucced, succeeded);
        if (succeeded) {
            QCOMPARE(seen.last.taskList.size(), 1);
            QCOMPARE(seen.last.taskList.at(0).id, firstId);
        }
        if (requests) {
            const HttpTestRequest req = m_server.requests().at(0);
            QCOMPARE(req.queryValue("obj_user_id"), QStringLiteral("u-me"));
            // Both dates depend on the start: without a valid one end_date is empty as well,
            // although "to" is valid in all rows.
            QCOMPARE(req.queryValue("start_date").isEmpty(), !validTimes);
            QCOMPARE(req.queryValue("end_date").isEmpty(), !validTimes);
        }
    }

    // Qt can queue a signal argument to another thread only if its type is registered. Looking the
    // types up by name shows that this has been done for the row and for the list of rows.
    void listRowsCrossThreads() {
        TaskSeen<ActTaskSearchRsp> seen; // the actions library is loaded
        Q_UNUSED(seen);
        QVERIFY(QMetaType::type("ActTaskListItem") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QList<ActTaskListItem>") != QMetaType::UnknownType);
    }

    // rules selects the fields to search: 1 finds the name and 4 the show id, while 2 and 0 do not
    // find the same task. 39 is 32+4+2+1 and so includes the name, which means the last two rows
    // come up empty because of the keyword and the page size.
    void keywordSearch_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("found");
        QTest::newRow("name") << 1 << "预算" << 20 << 1;
        QTest::newRow("show id") << 4 << "T-77" << 20 << 1;
        QTest::newRow("percent is text") << 1 << "50%" << 20 << 1;
        QTest::newRow("quote is text") << 1 << "'final'" << 20 << 1;
        QTest::newRow("other field") << 2 << "预算" << 20 << 0;
        QTest::newRow("rules 0") << 0 << "预算" << 20 << 0;
        QTest::newRow("empty keyword") << 39 << "" << 20 << 0;
        QTest::newRow("page size 0") << 39 << "预算" << 0 << 0;
    }
    void keywordSearch() {
        QFETCH(int, rules);
        QFETCH(QString, keyword);
        QFETCH(int, pageSize);
        QFETCH(int, found);
        TaskSeen<ActTaskSearchByKeyRsp> seen;
        ActTaskSearchByKey action(m_stores);
        action.search(rules, 0, keyword, pageSize, 0, &TaskSeen<ActTaskSearchByKeyRsp>::take, &seen, 1);
        // There is no wait before this line: the search has to report before it returns.
        QCOMPARE(seen.calls, 1);
        // Finding nothing is reported as not succeeded, yet msg stays empty. A caller can tell an
        // empty result from a failure with a text only by looking at both.
        QCOMPARE(seen.last.isSucced, found > 0);
        QCOMPARE(seen.last.page.list.size(), found);
        QCOMPARE(seen.last.pageIndex, 0);
        QVERIFY(seen.last.msg.isEmpty());
    }
};

// Supplies main() with the application object that the waits above need for their event loop. The
// .moc include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_TaskListActions)
#include "tst_TaskListActions.moc"
