// The registry of standalone windows: one window per key, raised on a second request, forgotten
// and made anew once it ends, whichever way it ends.
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "ui/frame/StandaloneWindow.h"
#include "ui/frame/StandaloneWindowRegistry.h"

namespace {
// The two static counters outlive the windows, so a test can still prove a deletion when its
// pointers dangle, while raised belongs to one window and tells a window raised again from a new
// one.
class CountingWindow : public QWidget, public StandaloneWindow {
public:
    CountingWindow() { ++made; }
    ~CountingWindow() override { ++gone; }
    // Counts and then runs the base version, because the test of the minimised window looks at
    // what the base does to the real widget, not just at the count.
    void raiseWindow() override {
        ++raised;
        StandaloneWindow::raiseWindow();
    }
    int raised = 0;
    static int made;
    static int gone;
};
int CountingWindow::made = 0;
int CountingWindow::gone = 0;

// A controller that opens no widget of its own.
class CountingController : public QObject, public StandaloneWindow {
public:
    // Does not call the base version, so the count is the only effect of a raise.
    void raiseWindow() override { ++raised; }
    int raised = 0;
};

StandaloneWindowRequest requestOf(StandaloneWindowKind kind, const QString& id = QString()) {
    StandaloneWindowRequest r;
    r.key = StandaloneWindowKey(kind, id);
    return r;
}

// Objects given to deleteLater() go only when their DeferredDelete event is delivered, and a plain
// processEvents() outside a running event loop does not promise that. The null receiver asks for
// those events of all objects in this thread.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The maker ignores the request and sets no key on the window, so a test that finds the right
// windowKey() has seen the registry's work.
StandaloneWindowRegistry::Maker countingMaker() {
    return [](const StandaloneWindowRequest&) -> StandaloneWindow* { return new CountingWindow; };
}
} // namespace

class TestStandaloneWindowRegistry : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Without the
    // reset the static counts would add up: every row of the ended window test makes two windows
    // and compares made with exactly 2.
    void init() {
        CountingWindow::made = 0;
        CountingWindow::gone = 0;
    }

    void windowOpenedTwiceIsOneWindowRaisedOnTheSecondRequest() {
        StandaloneWindowRegistry registry;
        registry.setMaker(StandaloneWindowKind::TaskModify, countingMaker());
        bool made = false;
        StandaloneWindow* first = registry.open(requestOf(StandaloneWindowKind::TaskModify, "t1"), &made);
        QVERIFY(first);
        QVERIFY(made);
        // A new window is handed back without a call to raiseWindow(). The cast must be
        // static_cast: StandaloneWindow is the second base of CountingWindow, so the pointer has
        // to be adjusted.
        QCOMPARE(static_cast<CountingWindow*>(first)->raised, 0);
        QCOMPARE(first->windowKey(), StandaloneWindowKey(StandaloneWindowKind::TaskModify, "t1"));
        // made is still true from the first call, so the check below proves that open() writes
        // false when it finds an existing window.
        StandaloneWindow* second = registry.open(requestOf(StandaloneWindowKind::TaskModify, "t1"), &made);
        QCOMPARE(second, first);
        QVERIFY(!made);
        QCOMPARE(static_cast<CountingWindow*>(first)->raised, 1);
        QCOMPARE(CountingWindow::made, 1);
        QCOMPARE(registry.count(StandaloneWindowKind::TaskModify), 1);
    }

    void minimisedWindowComesBackOnTheSecondRequest() {
        StandaloneWindowRegistry registry;
        registry.setMaker(StandaloneWindowKind::Advice, countingMaker());
        QWidget* w = registry.open(requestOf(StandaloneWindowKind::Advice))->windowWidget();
        w->showMinimized();
        QVERIFY(w->isMinimized());
        registry.open(requestOf(StandaloneWindowKind::Advice));
        QVERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        QCOMPARE(CountingWindow::made, 1);
    }

    void endedWindowIsForgottenAndMadeAnew_data() {
        QTest::addColumn<int>("end"); // 0 its closed(), 1 deleted on close, 2 deleted by someone else
        QTest::newRow("reports closed") << 0;
        QTest::newRow("deleted on close") << 1;
        QTest::newRow("deleted") << 2;
    }
    void endedWindowIsForgottenAndMadeAnew() {
        QFETCH(int, end);
        StandaloneWindowRegistry registry;
        registry.setMaker(StandaloneWindowKind::PersonCard, countingMaker());
        const StandaloneWindowKey key(StandaloneWindowKind::PersonCard, "u1");
        StandaloneWindow* w = registry.open(requestOf(StandaloneWindowKind::PersonCard, "u1"));
        QWidget* widget = w->windowWidget();
        if (end == 0) {
            // The window still exists when it reports its end, so the registry must both forget
            // the key and delete the window for gone to reach 1.
            emit w->windowNotifier()->closed();
        } else if (end == 1) {
            // With this attribute an accepted close() ends in a deferred delete, so the window is
            // still there until flushDeletes() runs.
            widget->setAttribute(Qt::WA_DeleteOnClose);
            widget->show();
            widget->close();
        } else {
            // Deletes at once, with no closed() sent by the test; the registry has to notice the
            // destruction by itself.
            delete widget;
        }
        // From here on w and widget dangle whichever way the window ended, so the checks go by key
        // and by the static counts.
        flushDeletes();
        QCOMPARE(registry.find(key), static_cast<StandaloneWindow*>(nullptr));
        QCOMPARE(registry.count(StandaloneWindowKind::PersonCard), 0);
        QCOMPARE(CountingWindow::gone, 1); // a window that reported its end is deleted too
        StandaloneWindow* again = registry.open(requestOf(StandaloneWindowKind::PersonCard, "u1"));
        QVERIFY(again);
        // The count is what proves a new window. Comparing again with w would not, since the
        // allocator may reuse the same address.
        QCOMPARE(CountingWindow::made, 2);
        QCOMPARE(static_cast<CountingWindow*>(again)->raised, 0);
    }

    void keysOfKindAndId_data() {
        QTest::addColumn<int>("kindA");
        QTest::addColumn<QString>("idA");
        QTest::addColumn<int>("kindB");
        QTest::addColumn<QString>("idB");
        QTest::addColumn<bool>("same");
        // Kinds travel through the table as int, which QFETCH can read without the enum being
        // registered as a metatype, and are cast back in the test.
        const int modify = int(StandaloneWindowKind::TaskModify);
        const int transfer = int(StandaloneWindowKind::TaskTransfer);
        const int card = int(StandaloneWindowKind::PersonCard);
        const int history = int(StandaloneWindowKind::ChatHistory);
        QTest::newRow("same kind, same id") << modify << "7" << modify << "7" << true;
        QTest::newRow("same kind, other id") << modify << "7" << modify << "8" << false;
        QTest::newRow("same id, other task kind") << modify << "7" << transfer << "7" << false;
        QTest::newRow("same id, a user's card") << modify << "7" << card << "7" << false;
        QTest::newRow("one window kind, no id") << history << "" << history << "" << true;
        QTest::newRow("no id against an id") << card << "" << card << "0" << false;
        QTest::newRow("ids differ in case") << card << "u1" << card << "U1" << false;
    }
    void keysOfKindAndId() {
        QFETCH(int, kindA);
        QFETCH(QString, idA);
        QFETCH(int, kindB);
        QFETCH(QString, idB);
        QFETCH(bool, same);
        const StandaloneWindowKey a(StandaloneWindowKind(kindA), idA);
        const StandaloneWindowKey b(StandaloneWindowKind(kindB), idB);
        QCOMPARE(a == b, same);
        QCOMPARE(a != b, !same);
        // Checked in one direction only: equal keys must hash alike, but different keys are free
        // to collide.
        if (same)
            QCOMPARE(qHash(a), qHash(b));

        StandaloneWindowRegistry registry;
        registry.setMaker(StandaloneWindowKind(kindA), countingMaker());
        // In rows with one kind this sets a maker for the same kind again, which changes nothing
        // because both makers do the same.
        registry.setMaker(StandaloneWindowKind(kindB), countingMaker());
        StandaloneWindowRequest ra;
        ra.key = a;
        StandaloneWindowRequest rb;
        rb.key = b;
        StandaloneWindow* wa = registry.open(ra);
        StandaloneWindow* wb = registry.open(rb);
        QCOMPARE(wa == wb, same);
        // The keys' equality must decide how many windows are made: modify "7" twice gives one
        // window, modify "7" and transfer "7" give two.
        QCOMPARE(CountingWindow::made, same ? 1 : 2);
        QCOMPARE(registry.find(a), wa);
        QCOMPARE(registry.find(b), wb);
    }

    void makerSeesTheWholeRequest() {
        StandaloneWindowRegistry registry;
        StandaloneWindowRequest seen;
        // Copies the request out, so that it can be compared after open() has returned.
        registry.setMaker(StandaloneWindowKind::ChangePlanEndDate, [&seen](const StandaloneWindowRequest& r) {
            seen = r;
            return new CountingController;
        });
        StandaloneWindowRequest r = requestOf(StandaloneWindowKind::ChangePlanEndDate, "t9");
        r.secondId = QStringLiteral("p");
        r.number = 3;
        // Too large for a 32-bit integer, so a narrowing on the way to the maker would show in the
        // comparison.
        r.dateTime = 1.5e12;
        StandaloneWindow* w = registry.open(r);
        QVERIFY(w && !w->windowWidget());
        QCOMPARE(seen.key, r.key);
        QCOMPARE(seen.secondId, r.secondId);
        QCOMPARE(seen.number, 3);
        QCOMPARE(seen.dateTime, 1.5e12);
        // A controller is raised by its own means.
        registry.open(r);
        QCOMPARE(static_cast<CountingController*>(w)->raised, 1);
    }

    void kindWithoutMakerOrWindowOpensNothing() {
        StandaloneWindowRegistry registry;
        // Starts as true so that the check proves open() writes false when it makes nothing.
        bool made = true;
        QCOMPARE(registry.open(requestOf(StandaloneWindowKind::Advice), &made),
                 static_cast<StandaloneWindow*>(nullptr));
        QVERIFY(!made);
        // A maker may return null; open() then passes the null on and the kind's count stays at 0.
        registry.setMaker(StandaloneWindowKind::Advice,
                          [](const StandaloneWindowRequest&) { return nullptr; });
        QCOMPARE(registry.open(requestOf(StandaloneWindowKind::Advice)),
                 static_cast<StandaloneWindow*>(nullptr));
        QCOMPARE(registry.count(StandaloneWindowKind::Advice), 0);
    }

    void openAnotherMakesOneForEachRequest() {
        StandaloneWindowRegistry registry;
        registry.setMaker(StandaloneWindowKind::NewTask, countingMaker());
        // Both requests carry the same key, yet the second call makes a window where open() would
        // have raised the first.
        StandaloneWindow* a = registry.openAnother(requestOf(StandaloneWindowKind::NewTask));
        StandaloneWindow* b = registry.openAnother(requestOf(StandaloneWindowKind::NewTask));
        QVERIFY(a != b);
        QCOMPARE(registry.count(StandaloneWindowKind::NewTask), 2);
        // No events are processed before the next check, so a has to leave the list during the
        // emit itself, whenever its deletion follows.
        emit a->windowNotifier()->closed();
        QCOMPARE(registry.windows(StandaloneWindowKind::NewTask), QList<StandaloneWindow*>{b});
    }

    void adoptedWindowKeepsTheOpenOne() {
        StandaloneWindowRegistry registry;
        const StandaloneWindowKey key(StandaloneWindowKind::TaskDiscussionGroup, "t");
        auto* first = new CountingController;
        QCOMPARE(registry.adopt(key, first), static_cast<StandaloneWindow*>(first));
        // QPointer turns null when its object is destroyed, so the deletion can be checked without
        // touching freed memory.
        QPointer<CountingController> second = new CountingController;
        // The key is taken, so adopt() returns the holder and the newcomer is deleted. A caller
        // must go on with the returned pointer, not the one it passed in.
        QCOMPARE(registry.adopt(key, second), static_cast<StandaloneWindow*>(first));
        flushDeletes();
        QVERIFY(second.isNull());
        QCOMPARE(registry.count(StandaloneWindowKind::TaskDiscussionGroup), 1);
    }

    void registryGoingDeletesWhatItHolds() {
        {
            // The inner scope destroys the registry before the count is checked. It holds one
            // window from open() and one from openAnother(), hence the expected 2.
            StandaloneWindowRegistry registry;
            registry.setMaker(StandaloneWindowKind::Advice, countingMaker());
            registry.setMaker(StandaloneWindowKind::NewPost, countingMaker());
            registry.open(requestOf(StandaloneWindowKind::Advice));
            registry.openAnother(requestOf(StandaloneWindowKind::NewPost));
        }
        // Lets deletions that were only posted take place before the count.
        flushDeletes();
        QCOMPARE(CountingWindow::gone, 2);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestStandaloneWindowRegistry)
#include "tst_StandaloneWindowRegistry.moc"
