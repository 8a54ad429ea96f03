// A task store found damaged is set aside and a new one takes its place: the next session's sync
// fills the new store in full, from the start, with the pages a first sign-in gets (no task
// fetched one by one, the comments by their pages too), whether the damage showed at the open or
// only in a later statement. Found in the middle of a session while no sync runs, the session's
// sync fills it at once.

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "storage/SqliteHelperV2.h"
#include "storage/StoreDamage.h"
#include "sync/SyncManager.h"
#include "sync/SyncStartup.h"
#include "sync/SyncTaskCheckManager.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeStoreDamageNotice.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

const QString kRefillTasks = QStringLiteral("/qtask/api/task/sync.json");
const QString kRefillDeleted = QStringLiteral("/qtask/api/task/sync_deleted.json");
const QString kRefillComments = QStringLiteral("/qtask/api/comment/sync.json");
const QString kRefillUnread = QStringLiteral("/qtask/api/task/my_un_read.json");
const QString kRefillCheck = QStringLiteral("/qtask/api/task/sync_check.json");
const QString kRefillDetail = QStringLiteral("/qtask/api/task/detail/");

// The server's tasks: "r1" … "rN", task i at version i.
constexpr int kServerTasks = 1800;

// The server's comments, when it has some: "k1" … "kN", comment k at version k, on task
// r((k - 1) % tasks + 1), each task counting its own.
QByteArray refillTask(int i, int serverComments) {
    const int comments = serverComments / kServerTasks + (i <= serverComments % kServerTasks ? 1 : 0);
    return QStringLiteral("{\"uuid\":\"r%1\",\"name\":\"任务%1\",\"comp_id\":\"c1\",\"version\":%1,"
                          "\"status\":\"RUNNING\",\"comment_times\":\"%2\"}")
        .arg(i)
        .arg(comments)
        .toUtf8();
}

int queryNumber(const HttpTestRequest& req, const char* name, int fallback) {
    bool ok = false;
    const int n = req.queryValue(QLatin1String(name)).toInt(&ok);
    return ok ? n : fallback;
}

QByteArray refillComment(int k) {
    return QStringLiteral("{\"uuid\":\"k%1\",\"subject_id\":\"r%2\",\"content\":\"评论%1\",\"version\":%1}")
        .arg(k)
        .arg((k - 1) % kServerTasks + 1)
        .toUtf8();
}

// A page of the records under `key` above the asked version, oldest first, as the service pages
// them: `record(i)` is the one at version i of 1 … `total`.
HttpTestReply versionedPage(const HttpTestRequest& req, const char* key, int total,
                            const std::function<QByteArray(int)>& record) {
    const int from = qMax(0, queryNumber(req, "client_version", -1));
    const int limit = qBound(1, queryNumber(req, "limit", 500), 500);
    const int last = qMin(total, from + limit);
    QByteArray list;
    for (int i = from + 1; i <= last; ++i)
        list += (list.isEmpty() ? "" : ",") + record(i);
    QByteArray body = "{\"result\":0,\"" + QByteArray(key) + "\":[" + list + "]";
    if (last < total)
        body += ",\"continue\":\"true\"";
    return HttpTestReply::json(body + "}");
}

HttpTestReply taskPage(const HttpTestRequest& req, int serverComments) {
    return versionedPage(req, "task", kServerTasks,
                         [serverComments](int i) { return refillTask(i, serverComments); });
}

HttpTestReply commentPage(const HttpTestRequest& req, int serverComments) {
    return versionedPage(req, "comment", serverComments, &refillComment);
}

HttpTestReply checkPage(const HttpTestRequest& req) {
    const int start = qMax(0, queryNumber(req, "start", 0));
    const int limit = qMax(0, queryNumber(req, "limit", 0));
    QByteArray list;
    for (int i = start + 1; i <= qMin(kServerTasks, start + limit); ++i)
        list += (list.isEmpty() ? "" : ",") + ("{\"uuid\":\"r" + QByteArray::number(i) + "\"}");
    return HttpTestReply::json("{\"result\":0,\"total\":" + QByteArray::number(kServerTasks) + ",\"task\":[" +
                               list + "]}");
}

// Overwrites the file from `fromShare` of its length to its end with random bytes.
bool damageFile(const QString& path, double fromShare) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    const qint64 from = qint64(double(size) * fromShare);
    QByteArray garbage(int(size - from), 0);
    QRandomGenerator gen(7);
    for (char& c : garbage)
        c = char(gen.bounded(256));
    return size > 0 && f.seek(from) && f.write(garbage) == garbage.size();
}

} // namespace

class tst_TaskStoreRefill : public QObject {
    Q_OBJECT
    FakeStoreDamageNotice m_damage; // outlives the stores' manager
    TestStores m_stores{&m_damage};
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;
    int m_round = 0;
    int m_comments = 0; // the server's

    // One sign-in's task sync, as the main window starts it: the first-sync flag read from the
    // store, the whole sync of the login, and the task list read at start meanwhile. Returns
    // when both chains and the total check are done, or after `ms`.
    bool runSession(int ms) {
        SyncManager session;
        QSignalSpy checked(session.checkManager(), &SyncTaskCheckManager::sig_syncCheckFinish);
        session.initFirstSyncFlag();
        session.startSync(true, true);
        if (DBTask* store = DBManager::instance()->taskDb())
            store->getTaskTotalNum();
        return waitSyncDone(session, checked, ms);
    }

    // ... and the comment chain, which starts once the tasks are in, has brought the last comment.
    bool waitSyncDone(const SyncManager& session, const QSignalSpy& checked, int ms) {
        const auto done = [&] {
            DBTask* store = DBManager::instance()->taskDb();
            return checked.size() > 0 && session.isTaskSyncIdle() && session.isCommentSyncIdle() &&
                   (m_comments == 0 || (store && store->getCommentVersion() == m_comments));
        };
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !done())
            QTest::qWait(20);
        return done();
    }

    int storedTasks() {
        DBTask* store = DBManager::instance()->taskDb();
        return store ? store->getTaskTotalNum() : -1;
    }

    // The comments stored of every task, as its thread reads them: none where the task's count
    // and the stored ones differ.
    int storedComments() {
        DBTask* store = DBManager::instance()->taskDb();
        int n = 0;
        for (int i = 1; store && i <= kServerTasks; ++i) {
            CommentPage page;
            if (store->getCmmtByTaskId(QStringLiteral("r%1").arg(i), 0, 1, page))
                n += page.total;
        }
        return n;
    }

    int detailRequests() const {
        int n = 0;
        for (const HttpTestRequest& r : m_server.requests())
            n += r.path.startsWith(kRefillDetail) ? 1 : 0;
        return n;
    }

    void closeStores() {
        DBManager::instance()->closeUserStores();
        SqliteHelperV2::closeThreadConnections();
    }

    void serve() {
        m_server.clear();
        const int comments = m_comments;
        m_server.respond(kRefillTasks,
                         [comments](const HttpTestRequest& r) { return taskPage(r, comments); });
        m_server.respond(kRefillCheck, &checkPage);
        m_server.script(kRefillDeleted, HttpTestReply::json("{\"result\":0,\"task\":[]}"));
        m_server.respond(kRefillComments,
                         [comments](const HttpTestRequest& r) { return commentPage(r, comments); });
        m_server.script(kRefillUnread, HttpTestReply::json("{\"result\":0,\"list\":[]}"));
    }

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiCompanyId("c1");
        setCompanyId("c1");
        // A sign-in's steps, before this test's sessions exist: they set the damage listener.
        SyncStartup::afterLogin(nullptr, nullptr);
    }
    void cleanupTestCase() { StoreDamage::setListener(nullptr); }

    void init() {
        ++m_round;
        // A user of their own for each case: a store of its own.
        const QString user = QStringLiteral("u-refill-%1").arg(m_round);
        setUserId(user);
        setApiUserId(user);
        m_comments = 0;
        serve();
        m_damage.setAside.clear();
    }
    void cleanup() { closeStores(); }

    void damagedStoreIsRefilledInOneSession_data() {
        QTest::addColumn<double>("damageFrom");
        QTest::addColumn<int>("comments"); // the server's
        // Nothing of it can be read: the open finds it.
        QTest::newRow("the whole file") << 0.0 << 0;
        // Its first pages are whole: the open and the versions still read, the tasks do not.
        QTest::newRow("its second half") << 0.5 << 0;
        // ... and its comments come back with their pages as the tasks do.
        QTest::newRow("the whole file, 10 000 comments") << 0.0 << 10000;
    }
    void damagedStoreIsRefilledInOneSession() {
        QFETCH(double, damageFrom);
        QFETCH(int, comments);
        m_comments = comments;
        serve();
        QVERIFY(runSession(20000));
        QCOMPARE(storedTasks(), kServerTasks);
        QCOMPARE(storedComments(), comments);
        const QString path = DBManager::perUserDbPath(DBFile::Task);
        closeStores();
        QVERIFY(damageFile(path, damageFrom));
        serve();

        QElapsedTimer refill;
        refill.start();
        QVERIFY(runSession(20000));
        qInfo("%d tasks and %d comments back in %lld ms", kServerTasks, comments,
              static_cast<long long>(refill.elapsed()));
        QCOMPARE(m_damage.setAside.size(), 1);
        QCOMPARE(storedTasks(), kServerTasks);
        QCOMPARE(storedComments(), comments);
        // The pages brought everything, from the start; nothing was left to fetch one by one.
        QCOMPARE(detailRequests(), 0);
        const QList<HttpTestRequest> pages = m_server.requestsTo(kRefillTasks);
        QVERIFY(std::any_of(pages.begin(), pages.end(), [](const HttpTestRequest& r) {
            return r.queryValue(QStringLiteral("client_version")) == QLatin1String("-1");
        }));
    }

    void storeMadeNewMidSessionIsRefilledAtOnce() {
        SyncManager session;
        SyncManager* const before = SyncManager::install(&session);
        QSignalSpy checked(session.checkManager(), &SyncTaskCheckManager::sig_syncCheckFinish);
        session.initFirstSyncFlag();
        session.startSync(true, true);
        const bool synced = waitSyncDone(session, checked, 20000);
        const int filled = storedTasks();

        // A statement finds the store damaged while the session is idle; the next use of the
        // store sets it aside, and nothing but that tells the sync.
        const QString path = DBManager::perUserDbPath(DBFile::Task);
        struct stat st;
        const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        if (found)
            StoreDamage::mark(path, quint64(st.st_dev), quint64(st.st_ino));
        serve();
        checked.clear();
        const int afterAside = storedTasks();
        const bool refilled = waitSyncDone(session, checked, 20000);
        const int refilledTasks = storedTasks();
        SyncManager::install(before);

        QVERIFY(synced);
        QCOMPARE(filled, kServerTasks);
        QVERIFY(found);
        QCOMPARE(m_damage.setAside.size(), 1);
        QCOMPARE(afterAside, 0);
        QVERIFY(refilled);
        QCOMPARE(refilledTasks, kServerTasks);
        QCOMPARE(detailRequests(), 0);
        const QList<HttpTestRequest> pages = m_server.requestsTo(kRefillTasks);
        QVERIFY(std::any_of(pages.begin(), pages.end(), [](const HttpTestRequest& r) {
            return r.queryValue(QStringLiteral("client_version")) == QLatin1String("-1");
        }));
    }
};

QTEST_GUILESS_MAIN(tst_TaskStoreRefill)
#include "tst_TaskStoreRefill.moc"
