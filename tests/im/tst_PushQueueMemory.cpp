/*
 * Pushes and group responses are made to pile up in a logged-in engine talking to a local test
 * server, to show that its queues stay bounded while nobody consumes them. Setup starts the
 * server, writes its address into an ini file and logs the engine in; both tests then share that
 * one session. inject() sends pushes through the socket and waits on a signal counter, after which
 * the tests compare queue sizes, resident memory and log text read back from disk.
 */
#include <QtTest>

#include <QDirIterator>
#include <QTemporaryDir>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>

#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/sync/pushMsgManager.h"
#include "tests/support/FakePushOps.h"
#include "tests/support/TestStores.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"
#include "zul/ZulMsgManager.h"

namespace {

// The second field of statm is the resident size in pages, so 5000 pages of 4096 bytes give
// 20480000. An unreadable file gives -1 and a missing field 0; the test's check for a positive
// start catches both.
qint64 residentBytes() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Searches every file below the users folder, whatever its name, and adds up the matches. A file
// that cannot be opened adds nothing.
int countInLogs(const QByteArray& needle) {
    // Each line is written at once: the files can be read while the logger stays open.
    int n = 0;
    QDirIterator it(usersDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            n += f.readAll().count(needle);
    }
    return n;
}

} // namespace

class tst_PushQueueMemory : public QObject {
    Q_OBJECT
    TestStores m_stores;

private:
    QTemporaryDir dir;
    Qv_PublicSignal hub;
    ZulTestServer server;
    std::unique_ptr<ZulMsgManager> engine;
    // Atomic because the counting slot is connected directly and so runs in whichever thread emits
    // the signal.
    std::atomic<int> signalled{0};
    // Never reset, so the numbers run on across inject() calls and the oldest surviving push can
    // be computed from it.
    int nextPush = 0;

    // Sends `count` pushes of about 4 KB, a batch at a time, each batch received before the next
    // goes out (so the server's send buffer stays small); `handled` tells when a batch is through.
    bool inject(int count, const std::function<int()>& handled = {}) {
        const QString body(4096, QLatin1Char('x'));
        const int batch = 250;
        // Whole batches are sent: a count of 300 would send 500, so callers pass multiples of 250.
        for (int sent = 0; sent < count; sent += batch) {
            // Both targets are fixed before the first send, so pushes that arrive while the batch
            // is still going out are counted too.
            const int target = signalled + batch;
            const int handledTarget = handled ? handled() + batch : 0;
            for (int i = 0; i < batch; ++i) {
                // The number is padded to six digits, so left(6) recovers it. The increment
                // happens here, which makes the id one higher than the number in the text: the
                // first push is "000000:" with id 1.
                const QString content = QStringLiteral("%1:").arg(nextPush++, 6, 10, QLatin1Char('0')) + body;
                if (!server.sendTo(
                        "u-me", ZulCmd::EHopeWordPushNotify,
                        {"HopeWordPushNotify", {{"id", uint(nextPush)}, {"hope_content", content}}}))
                    return false;
            }
            QElapsedTimer t;
            t.start();
            // Events are processed while waiting, so work queued to this thread can run. Each
            // batch has its own ten seconds.
            while (signalled < target || (handled && handled() < handledTarget)) {
                if (t.elapsed() > 10000)
                    return false;
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
        return true;
    }

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(server.start());
        server.addAccount("me@x.cn", "pw", "u-me");
        const QString ini = dir.filePath("install.ini");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("server/msgHost", server.host());
        s.setValue("server/msgPort", server.port());
        // Flushes the ini file to disk before its path is handed on and the engine is created.
        s.sync();
        InstallSettings::setFilePath(ini);
        setUserId("u-me");
        setApiUserId("u-me"); // names the log folder
        ZulTimings t;
        t.heartbeatIntervalMs = 600000;
        engine.reset(new ZulMsgManager("1.0.0", nullptr, t));
        connect(
            engine.get(), &ZulMsgManager::sigNewPushNotify, engine.get(), [this] { ++signalled; },
            Qt::DirectConnection);
        engine->startService();
        int logins = 0;
        // Declared after logins and so destroyed before it: the connection ends before the
        // captured reference becomes invalid.
        QObject ctx;
        connect(engine.get(), &ZulMsgManager::sigLogin, &ctx,
                [&logins](int st, UserStatus, QString) { logins += st == 0; });
        engine->login("me@x.cn", "pw", "u-me", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(logins, 1, 3000);
    }
    void cleanupTestCase() {
        engine->stop();
        engine.reset();
    }

    void floodsLeaveMemoryWhereItWas() {
        FakePushOps ops;
        ops.holdLoad = true;
        // A reference, so the later call runs whatever callback ops.loaded holds by then; a copy
        // would freeze its value from before the manager existed.
        std::function<void()>& contactsLoaded = ops.loaded;
        pushMsgManager manager(m_stores, nullptr, engine.get(), &ops);
        int handled = 0;
        QString firstHandled;
        connect(&manager, &pushMsgManager::sigUpdateHopewords, this, [&](QString s) {
            if (handled++ == 0)
                firstHandled = s.left(6);
        });
        // Warm the allocator and the socket path up before the starting point is taken.
        QVERIFY(inject(250));
        const qint64 start = residentBytes();
        QVERIFY(start > 0);

        // Nothing consumes yet: the queue keeps the newest pushes only, and says so once.
        QVERIFY(inject(20000));
        QCOMPARE(engine->pushQueueSize(), ZulMsgManager::kUnconsumedQueueLimit);
        const qint64 flooded = residentBytes();
        // Growth must stay below a tenth of the start. The 20000 texts of 4103 characters would
        // take over 82 MB even at one byte each, so keeping them all would show.
        QVERIFY2(flooded < start + start / 10, qPrintable(QString("%1 -> %2 bytes").arg(start).arg(flooded)));
        QCOMPARE(countInLogs("push queue has no consumer"), 1);

        // The contacts arrive: what is left is handled, oldest first.
        contactsLoaded();
        // Checked without running the event loop, so the whole backlog has to be handled inside
        // the call above.
        QCOMPARE(handled, ZulMsgManager::kUnconsumedQueueLimit);
        // nextPush is one past the last number sent. After 20250 pushes, a limit of 1000 would
        // make the oldest one kept 019250.
        QCOMPARE(firstHandled, QStringLiteral("%1").arg(nextPush - ZulMsgManager::kUnconsumedQueueLimit, 6,
                                                        10, QLatin1Char('0')));
        QCOMPARE(engine->pushQueueSize(), 0);

        // Consumed from now on: every push is handled and nothing is dropped.
        handled = 0;
        QVERIFY(inject(5000, [&handled] { return handled; }));
        QCOMPARE(handled, 5000);
        QCOMPARE(engine->pushQueueSize(), 0);
        const qint64 consumed = residentBytes();
        qInfo("resident bytes: %lld at the start, %lld after the flood, %lld after consuming", start, flooded,
              consumed);
        QVERIFY2(consumed < start + start / 10,
                 qPrintable(QString("%1 -> %2 bytes").arg(start).arg(consumed)));
        // Still the single line from the flood: consuming 5000 more pushes added no drop.
        QCOMPARE(countInLogs("push queue has no consumer"), 1);
    }

    void everyRunOfDropsIsLoggedOnce() {
        // No consumer: the group-response queue is bounded the same way.
        engine->setUnconsumedQueueLimit(3);
        // A baseline, so that lines already in the logs do not matter.
        const int before = countInLogs("group-response queue has no consumer");
        server.setSilent(true);
        auto postUnanswered = [this](int n) {
            for (int i = 0; i < n; ++i)
                engine->postRequest({"GroupExitReq", {{"group_uuid", "g"}}}, ZulCmd::EGroupExitReq,
                                    ZulMsgManager::nextSequence(), 50);
        };
        postUnanswered(5);
        QTRY_COMPARE_WITH_TIMEOUT(engine->groupQueueSize(), 3, 3000);
        // The size reaches 3 as soon as three responses are in; the pause gives the other two time
        // to arrive and be dropped before the log is counted.
        QTest::qWait(200);
        QCOMPARE(engine->groupQueueSize(), 3);
        QCOMPARE(countInLogs("group-response queue has no consumer"), before + 1);
        // Taking an item ends the run; the next overflow is a new one.
        delete engine->takeGroupResp();
        postUnanswered(3);
        QTest::qWait(300);
        QCOMPARE(engine->groupQueueSize(), 3);
        QCOMPARE(countInLogs("group-response queue has no consumer"), before + 2);
        // The engine and server are shared by the tests, so both settings are put back.
        server.setSilent(false);
        engine->setUnconsumedQueueLimit(ZulMsgManager::kUnconsumedQueueLimit);
    }
};

QTEST_GUILESS_MAIN(tst_PushQueueMemory)
#include "tst_PushQueueMemory.moc"
