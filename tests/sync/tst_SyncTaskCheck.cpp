// The task total check against scripted replies: equal totals end it at once, ids come in
// pages of 500, a count that does not add up changes nothing, stored tasks the server no longer
// lists are removed and missing ones fetched one after another, and a stop is final.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "sync/SyncTaskCheckManager.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

const QString kCheck = QStringLiteral("/qtask/api/task/sync_check.json");

// The total and the list are set apart from each other, so a reply can report a count its ids
// don't match. idPage(3, {}) gives total 3 with an empty task array.
QByteArray idPage(int total, const QStringList& ids) {
    QByteArray list;
    for (const QString& id : ids)
        list += (list.isEmpty() ? "" : ",") + ("{\"uuid\":\"" + id.toUtf8() + "\"}");
    return "{\"result\":0,\"total\":" + QByteArray::number(total) + ",\"task\":[" + list + "]}";
}

QByteArray detailReply(const QString& id) {
    return "{\"result\":0,\"task\":{\"uuid\":\"" + id.toUtf8() +
           "\",\"name\":\"n\",\"comp_id\":\"c1\",\"version\":1}}";
}

// Numbers run from `from` to from + n - 1: ids("s", 500, 500) gives s500 to s999.
QStringList ids(const QString& prefix, int from, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1%2").arg(prefix).arg(from + i);
    return out;
}

} // namespace

class tst_SyncTaskCheck : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    void seed(const QStringList& taskIds, int version) {
        QHash<QString, TaskDetailInfo> tasks;
        for (const QString& id : taskIds) {
            TaskDetailInfo t;
            t.uuid = id;
            t.name = id;
            t.compId = "c1";
            t.version = version;
            tasks.insert(id, t);
        }
        QStringList fresh;
        QVERIFY(DBManager::instance()->taskDb()->syncTask(tasks, &fresh, false));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        // The server has to be started first, since its address is handed to the client here.
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiCompanyId("c1");
        setCompanyId("c1");
        // The task database is kept per user, so the id is set before taskDb() is first asked for
        // below.
        setUserId("u-check");
        setApiUserId("u-check");
        qRegisterMetaType<ESyncType>();
        QVERIFY(DBManager::instance()->taskDb());
    }
    // Runs before each case and resets only the server. Stored tasks carry over from case to case,
    // so cases read the local total afresh or expect leftovers.
    void init() { m_server.clear(); }

    void equalTotalsEndAtOnce() {
        seed({"a1", "a2"}, 10);
        // Read after seeding, so the reported total matches whatever the store holds.
        const int local = DBManager::instance()->taskDb()->getTaskTotalNum();
        m_server.script(kCheck, HttpTestReply::json(idPage(local, {})));
        SyncTaskCheckManager check(m_stores);
        // Attached before start() so the finish can't be missed. wait() counts only emissions that
        // come after it is called, so the finish has to arrive through the event loop.
        QSignalSpy done(&check, &SyncTaskCheckManager::sig_syncCheckFinish);
        check.start();
        QVERIFY(done.wait(5000));
        // One request is the question for the total alone, with limit 0. A second would mean the
        // ids were being paged.
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.requests().first().queryValue("limit"), QString("0"));
        QCOMPARE(m_server.requests().first().queryValue("client_version"),
                 QString::number(DBManager::instance()->taskDb()->getTaskVersion()));
    }

    void idsComeInPagesAndMustAddUp() {
        const int local = DBManager::instance()->taskDb()->getTaskTotalNum();
        // 1001 reported, 1000 listed: the check ends without touching the store.
        m_server.scriptSequence(kCheck, {HttpTestReply::json(idPage(1001, {})),
                                         HttpTestReply::json(idPage(1001, ids("s", 0, 500))),
                                         HttpTestReply::json(idPage(1001, ids("s", 500, 500))),
                                         HttpTestReply::json(idPage(1001, {}))});
        SyncTaskCheckManager check(m_stores);
        QSignalSpy done(&check, &SyncTaskCheckManager::sig_syncCheckFinish);
        int changed = 0;
        connect(&check, &SyncTaskCheckManager::sig_syncFinish, this,
                [&](ESyncType, QStringList&) { ++changed; });
        check.start();
        QVERIFY(done.wait(5000));
        QStringList starts;
        for (const HttpTestRequest& r : m_server.requestsTo(kCheck))
            starts << r.queryValue("start") + "/" + r.queryValue("limit");
        // The first entry asks for the total. After two full pages 1000 ids are in, still short of
        // 1001, so a page from 1000 is asked for, and its empty list ends the paging.
        QCOMPARE(starts, (QStringList{"0/0", "0/500", "500/500", "1000/500"}));
        QCOMPARE(changed, 0);
        QCOMPARE(DBManager::instance()->taskDb()->getTaskTotalNum(), local);
    }

    void extraTasksGoMissingOnesAreFetched() {
        // The store now holds 2 tasks if this case runs alone, or 4 with a1 and a2 left from
        // before. The server's 3 differs from both, so the check goes past the totals.
        seed({"b1", "b2"}, 20);
        QStringList server = ids("b", 1, 1); // b1 stays, b2 and the earlier ones go
        server << "m1"
               << "m2";
        m_server.scriptSequence(kCheck,
                                {HttpTestReply::json(idPage(3, {})), HttpTestReply::json(idPage(3, server))});
        m_server.script("/qtask/api/task/detail/m1.json", HttpTestReply::json(detailReply("m1")));
        m_server.script("/qtask/api/task/detail/m2.json", HttpTestReply::json(detailReply("m2")));
        SyncTaskCheckManager check(m_stores);
        QStringList handedForComments;
        check.setNewTaskReceiver([&](const QStringList& l) { handedForComments << l; });
        QSignalSpy done(&check, &SyncTaskCheckManager::sig_syncCheckFinish);
        QStringList reports;
        connect(&check, &SyncTaskCheckManager::sig_syncFinish, this,
                [&](ESyncType type, QStringList& taskIds) {
                    reports << QStringLiteral("%1:%2").arg(int(type)).arg(taskIds.join(','));
                });
        check.start();
        QVERIFY(done.wait(5000));
        QCOMPARE(handedForComments, (QStringList{"m1", "m2"}));
        // One report covers all the removals, then each fetched task brings its own.
        QCOMPARE(reports.size(), 3);
        QVERIFY(reports.first().startsWith(QStringLiteral("%1:").arg(int(ESyncType_TaskDel))));
        // Only b2 is looked for, because the removed ids also include a1 and a2 when the earlier
        // cases have run.
        QVERIFY(reports.first().contains("b2"));
        QCOMPARE(reports.mid(1), (QStringList{QStringLiteral("%1:m1").arg(int(ESyncType_Task)),
                                              QStringLiteral("%1:m2").arg(int(ESyncType_Task))}));
        // What remains is b1, m1 and m2.
        QCOMPARE(DBManager::instance()->taskDb()->getTaskTotalNum(), 3);
    }

    void stopIsFinal() {
        const int local = DBManager::instance()->taskDb()->getTaskTotalNum();
        // Two more than the store holds, so the totals differ whichever cases ran before. With 3
        // stored, the server lists z0 to z4, all of them missing locally.
        QStringList server = ids("z", 0, local + 2);
        m_server.scriptSequence(kCheck, {HttpTestReply::json(idPage(server.size(), {})),
                                         HttpTestReply::json(idPage(server.size(), server))});
        HttpTestReply slow = HttpTestReply::json(detailReply("z0"));
        // Holds the reply back long enough for stop() to fall between the request and its answer.
        slow.delayMs = 300;
        m_server.script("/qtask/api/task/detail/z0.json", slow);
        SyncTaskCheckManager check(m_stores);
        int changed = 0;
        connect(&check, &SyncTaskCheckManager::sig_syncFinish, this,
                [&](ESyncType, QStringList&) { ++changed; });
        check.start();
        // Once the server has seen the z0 request, the check is waiting for that reply.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requestsTo("/qtask/api/task/detail/z0.json").isEmpty(), 5000);
        // Removals are reported before the fetching starts, so they are already counted here and
        // only later reports would change the number.
        const int removedReports = changed;
        check.stop();
        // Twice the reply's delay, so the z0 answer has had time to arrive and to set off a z1
        // request if the check were still running.
        QTest::qWait(600);
        QCOMPARE(changed, removedReports); // the late detail reply wrote and reported nothing
        QCOMPARE(m_server.requestsTo("/qtask/api/task/detail/z1.json").size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SyncTaskCheck)
#include "tst_SyncTaskCheck.moc"
