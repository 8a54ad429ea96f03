/*
 * Drives the idle detector with a fake clock and a fake desktop idle source, so that minutes pass
 * without waiting. A test sets a threshold, moves the clock on by one check interval and calls the
 * timer slot by hand; the detector then compares the source's idle time with the threshold and
 * emits sigEnterIdle. A mouse or key event inside the application ends the idle state with
 * sigExitIdle. The last cases cover the shared instance and the two idle sources that are not
 * fakes.
 */
#include "app/EventFliter.h"
#include "platform/Clock.h"
#include "platform/IdleTime.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

// Desktop idle time driven by a fake clock: input elsewhere is a call of otherInput().
class FakeDesktop : public IdleTimeSource {
public:
    // Starts with the current clock time as the last input, so the idle time begins at 0.
    explicit FakeDesktop(FakeClock* c) : clock(c), last(c->nowMs()) {}
    qint64 idleMillis() override { return clock->nowMs() - last; }
    void noteInput() override { last = clock->nowMs(); }
    // Has the same effect as noteInput(), but is called by the tests, to stand for input that the
    // application never sees as an event.
    void otherInput() { last = clock->nowMs(); }
    // Not owned: the clock must outlive this object, so the tests declare it first.
    FakeClock* clock;
    qint64 last;
};

class tst_EventFliter : public QObject {
    Q_OBJECT
    void moveMouse(QWidget* w) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once and runs the application's event filters, which is how the
        // detector sees the move although no test attaches it to the widget.
        QApplication::sendEvent(w, &move);
    }
    // One 60 s check: the clock moves on and the timer fires.
    void minutePasses(FakeClock& clock, EventFliter& filter) {
        // The clock has to move before the slot runs, because the slot reads the idle time. The
        // real timer plays no part in this.
        clock.advance(EventFliter::kCheckIntervalMs);
        filter.slotTimeout();
    }

private slots:
    void entersIdleAtThresholdAndRepeats() {
        FakeClock clock;
        FakeDesktop desktop(&clock);
        EventFliter filter;
        filter.setIdleSource(&desktop);
        QSignalSpy enter(&filter, &EventFliter::sigEnterIdle);
        filter.resetTimerInterval(5 * 60000);
        filter.restartCheck();
        QCOMPARE(filter.checkTimer().interval(), 60000);
        QVERIFY(filter.checkTimer().isSingleShot());
        // Four checks bring the idle time to 240000 ms, still below the threshold of 300000. The
        // fifth reaches it exactly, and that is already enough.
        for (int minute = 1; minute <= 4; ++minute)
            minutePasses(clock, filter);
        QCOMPARE(enter.count(), 0);
        QVERIFY(!filter.isIdle());
        minutePasses(clock, filter);
        QCOMPARE(enter.count(), 1);
        QVERIFY(filter.isIdle());
        // At 360000 ms the detector is idle already and still signals again: sigEnterIdle comes
        // with each check, not just on the change.
        minutePasses(clock, filter);
        QCOMPARE(enter.count(), 2);
        // The timer is single-shot, so the slot has to start it again or the checks would end
        // here.
        QVERIFY(filter.checkTimer().isActive());
    }

    void firstInputEndsIdleOnce() {
        FakeClock clock;
        FakeDesktop desktop(&clock);
        EventFliter filter;
        filter.setIdleSource(&desktop);
        filter.resetTimerInterval(60000);
        QSignalSpy exit(&filter, &EventFliter::sigExitIdle);
        minutePasses(clock, filter);
        QVERIFY(filter.isIdle());
        QWidget w;
        moveMouse(&w);
        QCOMPARE(exit.count(), 1);
        QVERIFY(!filter.isIdle());
        QVERIFY(filter.checkTimer().isActive());
        // The timer itself runs on real time, not on the fake clock, so nearly the whole 60000 ms
        // must be left.
        QCOMPARE(filter.checkTimer().remainingTime() > 59000, true);
        moveMouse(&w);
        QCOMPARE(exit.count(), 1);
    }

    void inputElsewhereKeepsActiveButDoesNotEndIdle() {
        FakeClock clock;
        FakeDesktop desktop(&clock);
        EventFliter filter;
        filter.setIdleSource(&desktop);
        filter.resetTimerInterval(120000);
        QSignalSpy enter(&filter, &EventFliter::sigEnterIdle);
        QSignalSpy exit(&filter, &EventFliter::sigExitIdle);
        minutePasses(clock, filter);
        minutePasses(clock, filter);
        QCOMPARE(enter.count(), 1);
        // Sets the last input to 120000 ms on the clock. The next check, at 180000, sees 60000 ms
        // of idle time, less than the threshold of 120000, so it does not signal again; the idle
        // state still holds, since no event reached the application.
        desktop.otherInput();
        minutePasses(clock, filter);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(exit.count(), 0);
        QVERIFY(filter.isIdle());
    }

    void nonInputEventsAreIgnoredAndNothingIsSwallowed() {
        FakeClock clock;
        FakeDesktop desktop(&clock);
        EventFliter filter;
        filter.setIdleSource(&desktop);
        // With a threshold of 0 the first check is enough to become idle.
        filter.resetTimerInterval(0);
        minutePasses(clock, filter);
        QSignalSpy exit(&filter, &EventFliter::sigExitIdle);
        QWidget w;
        QEvent paint(QEvent::Paint);
        // A result of false lets the event travel on to its receiver, and that must hold for input
        // events too.
        QVERIFY(!filter.eventFilter(&w, &paint));
        QCOMPARE(exit.count(), 0);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QVERIFY(!filter.eventFilter(&w, &key));
        QCOMPARE(exit.count(), 1);
    }

    void thresholdChangeRestartsRunningCheck() {
        EventFliter filter;
        filter.resetTimerInterval(300000);
        filter.restartCheck();
        // A minute-long coarse timer may have its deadline moved by up to half a
        // second, so wait longer than that before comparing deadlines.
        QTest::qWait(1200);
        const int before = filter.checkTimer().remainingTime();
        // About 58800 ms are left before this call. A restarted check has close to 60000 again,
        // which is the rise the comparison looks for.
        filter.resetTimerInterval(600000);
        QVERIFY2(filter.checkTimer().remainingTime() > before,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(filter.checkTimer().remainingTime())));
        QCOMPARE(filter.threshold(), qint64(600000));
    }

    // The accessor names the first detector alive and never makes one.
    void instanceIsTheFirstMadeAndClearedOnDelete() {
        // Holds only because the detectors of the earlier tests were local objects and are gone by
        // now.
        QVERIFY(!EventFliter::instance());
        auto* a = new EventFliter;
        EventFliter b;
        QCOMPARE(EventFliter::instance(), a);
        delete a;
        // The second detector is still alive but does not take over the place of the deleted one.
        QVERIFY(!EventFliter::instance());
    }

    void appInputFallbackCountsFromLastInput() {
        FakeClock clock;
        AppInputIdleSource source(&clock);
        // Before any input is noted, the time counts from the construction of the source.
        clock.advance(4000);
        QCOMPARE(source.idleMillis(), qint64(4000));
        source.noteInput();
        clock.advance(10);
        QCOMPARE(source.idleMillis(), qint64(10));
    }

    void desktopSourceWithoutXFallsBack() {
        // Offscreen platform: no X display is used even if DISPLAY is set.
        DesktopIdleSource source;
        QVERIFY(!source.usesX());
        source.noteInput();
        QVERIFY(source.idleMillis() < 1000);
    }
};

// The widgets need a full QApplication, so the variant without a GUI would not do here.
QTEST_MAIN(tst_EventFliter)
#include "tst_EventFliter.moc"
