#include "app/Win32Event.h"
#include "app/Win32Mutex.h"
#include "app/Win32Thread.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<int> g_loops{0};
Win32Event* g_event = nullptr;
Win32Thread* g_thread = nullptr;

uint32_t body(void*) {
    while (g_thread->isRunning()) {
        g_event->waitFor(50);
        ++g_loops;
    }
    return 0;
}
} // namespace

class tst_Win32Sync : public QObject {
    Q_OBJECT
private slots:
    void eventTimesOut();
    void eventSetBeforeWaitWakesOnce();
    void twoSignalsWakeOneWait();
    void threadProtocol();
    void destroyedThreadHasEndedItsBody();
};

void tst_Win32Sync::eventTimesOut() {
    Win32Mutex m;
    m.create();
    Win32Event e;
    e.create(&m);
    QElapsedTimer t;
    t.start();
    QVERIFY(e.waitFor(2));
    QVERIFY(t.elapsed() < 1000);
}

void tst_Win32Sync::eventSetBeforeWaitWakesOnce() {
    Win32Mutex m;
    m.create();
    Win32Event e;
    e.create(&m);
    e.signal();
    QVERIFY(!e.waitFor(2)); // woken by the event
    QVERIFY(e.waitFor(2));  // auto-reset: not signalled any more
}

void tst_Win32Sync::twoSignalsWakeOneWait() {
    Win32Mutex m;
    m.create();
    Win32Event e;
    e.create(&m);
    e.signal();
    e.signal();
    QVERIFY(!e.waitFor(2));
    QVERIFY(e.waitFor(2));
}

void tst_Win32Sync::threadProtocol() {
    Win32Mutex m;
    m.create();
    Win32Event e;
    e.create(&m);
    Win32Thread t;
    g_event = &e;
    g_thread = &t;
    t.init(&body, nullptr);
    QCOMPARE(t.start(), 0);
    QCOMPARE(t.start(), -2);
    QCOMPARE(t.join(), -1); // still marked running: no wait
    QTRY_VERIFY(g_loops.load() >= 1);
    t.markStopped();
    e.signal();
    QCOMPARE(t.join(), 0);
    QVERIFY(!t.isRunning());
}

namespace {
std::atomic<bool> g_bodyEnded{false};

uint32_t pollingBody(void* arg) {
    auto* self = static_cast<Win32Thread*>(arg);
    while (self->isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    g_bodyEnded = true;
    return 0;
}
} // namespace

// An owner that goes without stopping its thread: the body, which polls the thread object,
// has ended by the time the object is gone instead of reading freed memory.
void tst_Win32Sync::destroyedThreadHasEndedItsBody() {
    auto* t = new Win32Thread;
    t->init(&pollingBody, t);
    QCOMPARE(t->start(), 0);
    QTest::qWait(20);
    QVERIFY(!g_bodyEnded.load());
    delete t;
    QVERIFY(g_bodyEnded.load());
}

QTEST_GUILESS_MAIN(tst_Win32Sync)
#include "tst_Win32Sync.moc"
