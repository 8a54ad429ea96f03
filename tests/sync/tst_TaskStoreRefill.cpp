// A task store found damaged is set aside and a new one takes its place: the next session's sync
// fills the new store in full, from the start, with the pages a first sign-in gets (no task
// fetched one by one), whether the damage showed at the open or only in a later statement. Found
// in the middle of a session while no sync runs, the session's sync fills it at once.

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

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

QByteArray refillTask(int i) {
    return QStringLiteral("{\"uuid\":\"r%1\",\"name\":\"任务%1\",\"comp_id\":\"c1\",\"version\":%1,"
                          "\"status\":\"RUNNING\"}")
        .arg(i)
        .toUtf8();
}

int queryNumber(const HttpTestRequest& req, const char* name, int fallback) {
    bool ok = false;
    const int n = req.queryValue(QLatin1String(name)).toInt(&ok);
    return ok ? n : fallback;
}

// A page of the tasks above the asked version, oldest first, as the service pages them.
HttpTestReply taskPage(const HttpTestRequest& req) {
    const int from = qMax(0, queryNumber(req, "client_version", -1));
    const int limit = qBound(1, queryNumber(req, "limit", 500), 500);
    const int last = qMin(kServerTasks, from + limit);
    QByteArray list;
    for (int i = from + 1; i <= last; ++i)
        list += (list.isEmpty() ? "" : ",") + refillTask(i);
    QByteArray body = "{\"result\":0,\"task\":[" + list + "]";
    if (last < kServerTasks)
        body += ",\"continue\":\"true\"";
    return HttpTestReply::json(body + "}");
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

    // One sign-in's task sync, as the main window starts it: the first-sync flag read from the
    // store, the whole sync of the login, and the task list read at start meanwhile. Returns
    // when both chains and the total check are done, or after `ms`.
    bool runSession(int ms) {
        SyncManager session(m_stores);
        QSignalSpy checked(session.checkManager(), &SyncTaskCheckManager::sig_syncCheckFinish);
        session.initFirstSyncFlag();
        session.startSync(true, true);
        if (DBTask* store = DBManager::instance()->taskDb())
            store->getTaskTotalNum();
        return waitSyncDone(session, checked, ms);
    }

    static bool waitSyncDone(const SyncManager& session, const QSignalSpy& checked, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms &&
               !(checked.size() > 0 && session.isTaskSyncIdle() && session.isCommentSyncIdle()))
            QTest::qWait(20);
        return checked.size() > 0 && session.isTaskSyncIdle() && session.isCommentSyncIdle();
    }

    int storedTasks() {
        DBTask* store = DBManager::instance()->taskDb();
        return store ? store->getTaskTotalNum() : -1;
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
        m_server.respond(kRefillTasks, &taskPage);
        m_server.respond(kRefillCheck, &checkPage);
        m_server.script(kRefillDeleted, HttpTestReply::json("{\"result\":0,\"task\":[]}"));
        m_server.script(kRefillComments, HttpTestReply::json("{\"result\":0,\"comment\":[]}"));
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
        serve();
        m_damage.setAside.clear();
    }
    void cleanup() { closeStores(); }

    void damagedStoreIsRefilledInOneSession_data() {
        QTest::addColumn<double>("damageFrom");
        // Nothing of it can be read: the open finds it.
        QTest::newRow("the whole file") << 0.0;
        // Its first pages are whole: the open and the versions still read, the tasks do not.
        QTest::newRow("its second half") << 0.5;
    }
    void damagedStoreIsRefilledInOneSession() {
        QFETCH(double, damageFrom);
        QVERIFY(runSession(20000));
        QCOMPARE(storedTasks(), kServerTasks);
        const QString path = DBManager::perUserDbPath(DBFile::Task);
        closeStores();
        QVERIFY(damageFile(path, damageFrom));
        serve();

        QVERIFY(runSession(20000));
        QCOMPARE(m_damage.setAside.size(), 1);
        QCOMPARE(storedTasks(), kServerTasks);
        // The pages brought everything, from the start; nothing was left to fetch one by one.
        QCOMPARE(detailRequests(), 0);
        const QList<HttpTestRequest> pages = m_server.requestsTo(kRefillTasks);
        QVERIFY(std::any_of(pages.begin(), pages.end(), [](const HttpTestRequest& r) {
            return r.queryValue(QStringLiteral("client_version")) == QLatin1String("-1");
        }));
    }

    void storeMadeNewMidSessionIsRefilledAtOnce() {
        SyncManager session(m_stores);
        SyncStartup::refillOnDamage(&session);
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
        SyncStartup::refillOnDamage(nullptr);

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
