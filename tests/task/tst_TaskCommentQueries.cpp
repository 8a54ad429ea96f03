#include "task/actions/ActTaskGetCmmt.h"
#include "task/actions/ActTaskGetCmmtForSyncTask.h"
#include "task/actions/ActTaskGetHistory.h"
#include "task/actions/ActTaskGetLastCmmt.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kListPath = QStringLiteral("/qtask/api/comment/list.json");
const QString kLastPath = QStringLiteral("/qtask/api/comment/get_last.json");
const QString kLogPath = QStringLiteral("/qtask/api/log/list_by_res.json");

QJsonObject comment(const QString& id, const QString& task, const QString& content) {
    return {
        {"uuid", id},
        {"subject_id", task},
        {"content", content},
        {"create_date", 1700000000000.0},
        {"rel", QJsonObject{{"creator", QJsonArray{QJsonObject{{"uuid", "u-2"}, {"nick_name", "王芳"}}}}}}};
}

QByteArray pageReply(const QString& task) {
    return taskJson({{"result", 0},
                     {"total", 2},
                     {"comment", QJsonArray{comment("m1-" + task, task, "from server"), QJsonObject(),
                                            comment("m2-" + task, task, "second")}}});
}

HttpTestReply answer(const QString& kind, const QString& task) {
    return kind == "ok" ? HttpTestReply::json(pageReply(task)) : failingAnswer(kind);
}

QList<HttpTestRequest> requestsOf(const HttpTestServer& s, const QString& path) { return s.requestsTo(path); }
} // namespace

class tst_TaskCommentQueries : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    DBTask* m_store = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
        // "full" holds its one comment; "part" says it has two and holds none.
        TaskDetailInfo full;
        full.uuid = "full";
        full.commentTimes = 1;
        full.version = 1;
        QVERIFY(m_store->addOrUpdateTask(full));
        TaskCmmtInfo c;
        c.uuid = "stored-1";
        c.subjectId = "full";
        c.content = "from store";
        c.createDate = QDateTime::fromMSecsSinceEpoch(1600000000000);
        QVERIFY(m_store->addTaskComments({c}));
        TaskDetailInfo part;
        part.uuid = "part";
        part.commentTimes = 2;
        part.version = 1;
        QVERIFY(m_store->addOrUpdateTask(part));
    }

    void sourceModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("firstContent");
        QTest::addColumn<QString>("msg");
        const QString net = networkFailureText();
        const QString fail = QStringLiteral("获取评论失败！！！");
        QTest::newRow("0 complete") << 0 << "full"
                                    << "ok" << 0 << true << "from store"
                                    << "";
        QTest::newRow("0 incomplete") << 0 << "part"
                                      << "ok" << 0 << false << ""
                                      << "";
        QTest::newRow("1 ok") << 1 << "nowhere"
                              << "ok" << 1 << true << "from server" << fail;
        QTest::newRow("1 refused") << 1 << "nowhere"
                                   << "fail" << 1 << false << ""
                                   << "服务器说不";
        QTest::newRow("1 down") << 1 << "nowhere"
                                << "down" << 1 << false << "" << net;
        QTest::newRow("1 stalled") << 1 << "nowhere"
                                   << "stalled" << 1 << false << "" << net;
        QTest::newRow("2 complete") << 2 << "full"
                                    << "ok" << 0 << true << "from store"
                                    << "";
        QTest::newRow("2 incomplete, server ok") << 2 << "nowhere"
                                                 << "ok" << 1 << true << "from server" << fail;
        QTest::newRow("2 incomplete, down") << 2 << "nowhere"
                                            << "down" << 1 << false << "" << net;
        QTest::newRow("3 down, stored") << 3 << "full"
                                        << "down" << 1 << true << "from store"
                                        << "";
        QTest::newRow("3 stalled, not stored") << 3 << "nowhere"
                                               << "stalled" << 1 << false << ""
                                               << "";
        QTest::newRow("5 down: no fallback") << 5 << "full"
                                             << "down" << 1 << false << "" << net;
    }
    void sourceModes() {
        QFETCH(int, mode);
        QFETCH(QString, taskId);
        QFETCH(QString, server);
        QFETCH(int, requests);
        QFETCH(bool, succeeded);
        QFETCH(QString, firstContent);
        QFETCH(QString, msg);
        m_server.clear();
        m_server.script(kListPath, answer(server, taskId));
        const int before = m_server.requestCount();
        TaskSeen<ActTaskGetCmmtRsp> seen;
        ActTaskGetCmmt action(m_stores);
        action.setQueryFlag(7);
        action.startAsync(taskId, 0, 50, mode, &TaskSeen<ActTaskGetCmmtRsp>::take, &seen);
        if (requests == 0)
            QCOMPARE(seen.calls, 1);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(m_server.requestCount() - before, requests);
        QCOMPARE(seen.last.isSucced, succeeded);
        QCOMPARE(seen.last.msg, msg);
        QCOMPARE(seen.last.taskId, taskId);
        QCOMPARE(seen.last.queryFlag, 7);
        if (succeeded)
            QCOMPARE(seen.last.page.comments.value(0).content, firstContent);
        if (requests) {
            const HttpTestRequest req = m_server.requests().last();
            QCOMPARE(req.queryValue("subject_id"), taskId);
            QCOMPARE(req.queryValue("start"), QStringLiteral("0"));
            QCOMPARE(req.queryValue("limit"), QStringLiteral("50"));
        }
    }

    void serverPageIsStoredOnlyForAStoredTask() {
        m_server.clear();
        m_server.script(kListPath, HttpTestReply::json(pageReply("part")));
        TaskSeen<ActTaskGetCmmtRsp> seen;
        ActTaskGetCmmt action(m_stores);
        action.startAsync("part", 0, 50, SourceLocalFirst, &TaskSeen<ActTaskGetCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.page.total, 2);
        QCOMPARE(seen.last.page.comments.size(), 2); // the empty element is skipped
        // The store now holds both and answers by itself.
        CommentPage page;
        QVERIFY(m_store->getCmmtByTaskId("part", 0, 50, page));
        QCOMPARE(page.comments.size(), 2);

        m_server.clear();
        m_server.script(kListPath, HttpTestReply::json(pageReply("unknown")));
        ActTaskGetCmmt other(m_stores);
        other.startAsync("unknown", 0, 50, SourceServer, &TaskSeen<ActTaskGetCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 2, 5000);
        QVERIFY(seen.last.isSucced);
        QVERIFY(!m_store->bTaskExistLocal("unknown"));
        CommentPage none;
        QVERIFY(!m_store->getCmmtByTaskId("unknown", 0, 50, none));
    }

    void pageWithoutComments() {
        m_server.clear();
        m_server.script(kListPath, HttpTestReply::json(R"({"result":0})"));
        TaskSeen<ActTaskGetCmmtRsp> seen;
        ActTaskGetCmmt action(m_stores);
        action.startAsync("x", 20, 50, SourceServer, &TaskSeen<ActTaskGetCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.page.total, 0);
        QCOMPARE(seen.last.page.start, 20);
        QVERIFY(seen.last.page.comments.isEmpty());
    }

    void cancelledPageIsSilent() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(pageReply("full"));
        slow.delayMs = 300;
        m_server.script(kListPath, slow);
        TaskSeen<ActTaskGetCmmtRsp> seen;
        ActTaskGetCmmt action(m_stores);
        action.startAsync("full", 0, 50, SourceServer, &TaskSeen<ActTaskGetCmmtRsp>::take, &seen);
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        QTest::qWait(400);
        QCOMPARE(seen.calls, 0);
    }

    void lastCommentsRepeatIdsAndKeepTheLater() {
        m_server.clear();
        const QJsonArray list{comment("a", "t1", "older"), comment("b", "t2", "only"),
                              comment("c", "t1", "newer")};
        m_server.script(kLastPath, HttpTestReply::json(taskJson({{"result", 0}, {"list", list}})));
        TaskSeen<ActTaskGetLastCmmtRsp> seen;
        ActTaskGetLastCmmt action(m_stores);
        action.startAsync({"t1", "t2", "t3"}, SourceServer, &TaskSeen<ActTaskGetLastCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.lastComments.size(), 2);
        QCOMPARE(seen.last.lastComments.value("t1").content, QStringLiteral("newer"));
        QStringList sent;
        for (const auto& kv : m_server.requests().last().query)
            if (kv.first == "subject_id")
                sent << kv.second;
        QCOMPARE(sent, QStringList({"t1", "t2", "t3"}));
    }

    void lastCommentsFromStoreAndFallback() {
        m_server.clear();
        m_server.script(kLastPath, failingAnswer("down"));
        TaskSeen<ActTaskGetLastCmmtRsp> seen;
        ActTaskGetLastCmmt action(m_stores);
        action.startAsync({"full"}, SourceServerFirst, &TaskSeen<ActTaskGetLastCmmtRsp>::take, &seen);
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.lastComments.value("full").content, QStringLiteral("from store"));
        QVERIFY(seen.last.msg.isEmpty());
    }

    void historyParameters_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("whole history") << -1 << 0 << QStringList{"subject_id"};
        QTest::newRow("newest entry") << 0 << 1 << QStringList{"subject_id", "start", "limit"};
    }
    void historyParameters() {
        QFETCH(int, start);
        QFETCH(int, limit);
        QFETCH(QStringList, names);
        m_server.clear();
        const QJsonArray log{QJsonObject{{"uuid", "l1"}, {"subject_id", "t1"}, {"content", "改了名字"}},
                             QJsonObject()};
        m_server.script(kLogPath, HttpTestReply::json(taskJson({{"result", 0}, {"log", log}})));
        TaskSeen<ActTaskGetHistoryRsp> seen;
        ActTaskGetHistory action;
        QVERIFY(action.startAsync("t1", &TaskSeen<ActTaskGetHistoryRsp>::take, &seen, start, limit));
        QVERIFY(!action.startAsync("t1", &TaskSeen<ActTaskGetHistoryRsp>::take, &seen, start, limit));
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QCOMPARE(requestsOf(m_server, kLogPath).size(), 1);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.logs.size(), 1);
        QCOMPARE(seen.last.logs.at(0).content, QStringLiteral("改了名字"));
        QStringList own;
        for (const auto& kv : m_server.requests().last().query)
            if (names.contains(kv.first) || kv.first == "start" || kv.first == "limit")
                own << kv.first;
        QCOMPARE(own, names);
    }

    void syncPagesOfComments() {
        m_server.clear();
        m_server.script(kListPath, HttpTestReply::json(pageReply("full")));
        QList<ActTaskGetCmmtForSyncTaskRsp> got;
        ActTaskGetCmmtForSyncTask action;
        action.setCallback([&](const ActTaskGetCmmtForSyncTaskRsp& r) { got << r; });
        action.setTaskId("full");
        action.setLimit(0);
        // Nothing to ask for: an empty report at once, and the action can run again.
        action.restart();
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 2000);
        QVERIFY(got.at(0).data.isEmpty());
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(!action.isBusy());
        action.setLimit(50);
        action.advanceStart(10);
        action.restart();
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 2, 5000);
        QCOMPARE(got.at(1).taskId, QStringLiteral("full"));
        QCOMPARE(got.at(1).data, pageReply("full"));
        QCOMPARE(m_server.requests().last().queryValue("start"), QStringLiteral("10"));
    }

    void cancelledSyncPageIsSilent() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(pageReply("full"));
        slow.delayMs = 300;
        m_server.script(kListPath, slow);
        int calls = 0;
        ActTaskGetCmmtForSyncTask action;
        action.setCallback([&](const ActTaskGetCmmtForSyncTaskRsp&) { ++calls; });
        action.setTaskId("full");
        action.setLimit(50);
        action.restart();
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        QTest::qWait(400);
        QCOMPARE(calls, 0);
    }

    void stalledSyncPageEndsWithTheErrorText() {
        m_server.clear();
        m_server.script(kListPath, failingAnswer("stalled"));
        QList<ActTaskGetCmmtForSyncTaskRsp> got;
        ActTaskGetCmmtForSyncTask action;
        action.setCallback([&](const ActTaskGetCmmtForSyncTaskRsp& r) { got << r; });
        action.setTaskId("full");
        action.setLimit(50);
        action.restart();
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 5000);
        QVERIFY(!got.at(0).data.isEmpty());
        QVERIFY(TaskQueryAction::timeoutMs() > 0);
    }
};

QTEST_MAIN(tst_TaskCommentQueries)
#include "tst_TaskCommentQueries.moc"
