// The comment fetch queue against a server that builds each page from the request: tasks are
// fetched one after another in pages of 50, every page is stored, a failed or empty page ends
// a task, and a newer list replaces the tasks still waiting.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/SessionValues.h"
#include "sync/HandShakeWorker.h"
#include "sync/SyncHandShake.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"

#include <memory>

namespace {

const QString kHandShakeComments = QStringLiteral("/qtask/api/comment/list.json");

QByteArray commentPage(const QString& taskId, int total, int from, int n) {
    QByteArray list;
    for (int i = from; i < from + n; ++i)
        list += QByteArray(list.isEmpty() ? "" : ",") + "{\"uuid\":\"" + taskId.toUtf8() + "-c" +
                QByteArray::number(i) + "\",\"subject_id\":\"" + taskId.toUtf8() +
                "\",\"content\":\"c\",\"version\":" + QByteArray::number(i + 1) + "}";
    return "{\"result\":0,\"total\":" + QByteArray::number(total) + ",\"comment\":[" + list + "]}";
}

} // namespace

class tst_SyncHandShake : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<DBTask> m_store;
    int m_fileNo = 0;

    std::function<DBTask*()> store() {
        return [this] { return m_store.get(); };
    }
    int stored(const QString& taskId) {
        // Counted in the table: the page readers want the task itself stored too.
        const QString conn = m_store->open();
        return m_store
            ->GetOneObj(conn, QStringLiteral("SELECT COUNT(*) FROM TBL_TASK_COMMENT WHERE TASK_ID=?"),
                        {taskId})
            .toInt();
    }
    QStringList requestsOf(const QString& taskId) {
        QStringList out;
        for (const HttpTestRequest& r : m_server.requestsTo(kHandShakeComments)) {
            if (r.queryValue("subject_id") == taskId)
                out << r.queryValue("start") + "/" + r.queryValue("limit");
        }
        return out;
    }
    // Lets any request that would still follow arrive.
    void settle() { QTest::qWait(300); }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiCompanyId("c1");
        setUserId("u-comments");
        setApiUserId("u-comments");
    }
    void init() {
        m_server.clear();
        SqliteHelperV2::closeThreadConnections();
        m_store = std::make_unique<DBTask>(m_dir.filePath(QStringLiteral("t%1.db").arg(++m_fileNo)), "k");
    }
    void cleanup() {
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
    }

    // served: comments per answered request in order; -1 answers with a failed result.
    void pagesOfOneTask_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("served");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("kept");
        QTest::newRow("120 in three pages")
            << 120 << QList<int>{50, 50, 20} << QStringList{"0/50", "50/50", "100/50"} << 120;
        QTest::newRow("short pages move the offset by what came")
            << 10 << QList<int>{4, 6} << QStringList{"0/50", "4/50"} << 10;
        QTest::newRow("an empty page ends the task")
            << 60 << QList<int>{50, 0} << QStringList{"0/50", "50/50"} << 50;
        QTest::newRow("a total of 0 ends after the first page")
            << 0 << QList<int>{3} << QStringList{"0/50"} << 3;
        QTest::newRow("a failure keeps the pages stored before it")
            << 120 << QList<int>{50, -1} << QStringList{"0/50", "50/50"} << 50;
    }
    void pagesOfOneTask() {
        QFETCH(int, total);
        QFETCH(QList<int>, served);
        QFETCH(QStringList, requests);
        QFETCH(int, kept);
        int answered = 0;
        m_server.respond(kHandShakeComments, [&](const HttpTestRequest& r) {
            const int n = answered < served.size() ? served.at(answered) : 0;
            ++answered;
            if (n < 0)
                return HttpTestReply::json("{\"result\":1,\"msg\":\"busy\"}");
            return HttpTestReply::json(commentPage("t1", total, r.queryValue("start").toInt(), n));
        });
        SyncHandShake queue(store());
        queue.getCmmtsByIds({"t1"});
        QTRY_COMPARE(requestsOf("t1").size(), requests.size());
        QTRY_COMPARE(stored("t1"), kept);
        settle();
        QCOMPARE(requestsOf("t1"), requests);
        QCOMPARE(stored("t1"), kept);
    }

    void nextTaskStartsWhenARequestEndsNotWhenItsTaskEnds() {
        int requestsOfABeforeB = -1;
        int seenA = 0;
        m_server.respond(kHandShakeComments, [&](const HttpTestRequest& r) {
            const QString task = r.queryValue("subject_id");
            const int start = r.queryValue("start").toInt();
            if (task == "a") {
                ++seenA;
                HttpTestReply reply =
                    HttpTestReply::json(commentPage("a", 120, start, qMin(50, 120 - start)));
                // The second page of a is slow: b must not wait for it.
                if (start == 50)
                    reply.delayMs = 600;
                return reply;
            }
            if (requestsOfABeforeB < 0)
                requestsOfABeforeB = seenA;
            return HttpTestReply::json(commentPage(task, 1, 0, 1));
        });
        SyncHandShake queue(store());
        queue.getCmmtsByIds({"a", "b", "c"});
        QTRY_COMPARE(stored("a"), 120);
        QTRY_COMPARE(stored("c"), 1);
        QCOMPARE(stored("b"), 1);
        QVERIFY2(requestsOfABeforeB >= 1 && requestsOfABeforeB < 3,
                 qPrintable(QString::number(requestsOfABeforeB)));
        QCOMPARE(requestsOf("a"), (QStringList{"0/50", "50/50", "100/50"}));
    }

    void aNewerListReplacesTheWaitingTasks() {
        m_server.respond(kHandShakeComments, [&](const HttpTestRequest& r) {
            HttpTestReply reply = HttpTestReply::json(commentPage(r.queryValue("subject_id"), 2, 0, 2));
            reply.delayMs = 100;
            return reply;
        });
        SyncHandShake queue(store());
        queue.getCmmtsByIds({"a", "b", "c"});
        queue.getCmmtsByIds({"d"});
        QTRY_COMPARE(stored("d"), 2);
        QTRY_COMPARE(stored("a"), 2);
        settle();
        QCOMPARE(requestsOf("b"), QStringList());
        QCOMPARE(requestsOf("c"), QStringList());
        QCOMPARE(m_server.requestsTo(kHandShakeComments).size(), 2);
    }

    // The task is asked for again while a page of its first fetch is being stored: the newer
    // fetch takes over and runs to the end; the page that was under way must not end it.
    void aTaskAskedForAgainMidPageKeepsItsNewerFetch() {
        m_server.respond(kHandShakeComments, [&](const HttpTestRequest& r) {
            const int start = r.queryValue("start").toInt();
            return HttpTestReply::json(commentPage("t1", 120, start, qMin(50, 120 - start)));
        });
        std::unique_ptr<HandShakeWorker> worker;
        bool askedAgain = false;
        worker = std::make_unique<HandShakeWorker>([&]() -> DBTask* {
            if (!askedAgain) {
                askedAgain = true;
                QMetaObject::invokeMethod(
                    this, [&] { worker->fetchComments({"t1"}); }, Qt::BlockingQueuedConnection);
            }
            return m_store.get();
        });
        worker->fetchComments({"t1"});
        QTRY_COMPARE(stored("t1"), 120);
        settle();
        QCOMPARE(requestsOf("t1"), (QStringList{"0/50", "0/50", "50/50", "100/50"}));
        worker.reset();
    }

    void listsFromAnotherThreadArrive() {
        m_server.respond(kHandShakeComments, [&](const HttpTestRequest& r) {
            return HttpTestReply::json(commentPage(r.queryValue("subject_id"), 1, 0, 1));
        });
        SyncHandShake queue(store());
        std::unique_ptr<QThread> other(QThread::create([&queue] { queue.getCmmtsByIds({"x"}); }));
        other->start();
        other->wait();
        QTRY_COMPARE(stored("x"), 1);
    }

    void anEmptyListAsksForNothing() {
        SyncHandShake queue(store());
        queue.getCmmtsByIds({});
        settle();
        QCOMPARE(m_server.requestCount(), 0);
    }

    void replyParsing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("comments");
        QTest::newRow("page") << commentPage("t", 7, 0, 2) << true << 7 << 2;
        QTest::newRow("no total") << QByteArray("{\"result\":0,\"comment\":[{\"uuid\":\"u\"}]}") << true << 0
                                  << 1;
        QTest::newRow("empty objects are skipped")
            << QByteArray("{\"result\":0,\"total\":2,\"comment\":[{},{\"uuid\":\"u\"}]}") << true << 2 << 1;
        QTest::newRow("failed result") << QByteArray("{\"result\":3,\"total\":2}") << false << 0 << 0;
        QTest::newRow("no JSON") << QByteArray("{result:-2;msg:timeout}") << false << 0 << 0;
    }
    void replyParsing() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(int, total);
        QFETCH(int, comments);
        const CmmtPageResult page = HandShakeWorker::parseCommentPage({"t", body});
        QCOMPARE(page.ok, ok);
        QCOMPARE(page.total, total);
        QCOMPARE(page.comments.size(), comments);
        QCOMPARE(page.taskId, QString("t"));
    }
};

QTEST_MAIN(tst_SyncHandShake)
#include "tst_SyncHandShake.moc"
