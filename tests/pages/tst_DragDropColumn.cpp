// The collapsed column of module buttons: its order from the stored text, drops through
// synthetic drag events, clicks and the highlight, and the name prompt 500 ms after entering a
// button, driven by firing the prompt timer by hand.
#include <QDragMoveEvent>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/DragDropWidget.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PushButtonItem.h"

namespace {
// Plain numbers let QCOMPARE print readable lists and keep the data tables short.
QList<int> typesOf(const DragDropWidget& w) {
    QList<int> out;
    for (CheckType t : w.order())
        out << int(t);
    return out;
}

// Builds a column from a known stored order. A null text means that nothing is stored, while an
// empty or blank one is written to the file; the two cases lead to different orders.
std::unique_ptr<DragDropWidget> column(const QString& stored, bool show = true) {
    QFile::remove(userFilePath(1));
    // The temporary QSettings is destroyed at the end of the statement and writes its file then,
    // so the text is on disk before initItems() runs.
    if (!stored.isNull())
        QSettings(userFilePath(1), QSettings::IniFormat)
            .setValue(QStringLiteral("OperatePanelItemOrder"), stored);
    auto w = std::make_unique<DragDropWidget>();
    w->initItems();
    // The drag tests aim at button positions, so the size is fixed.
    w->resize(50, 420);
    if (show) {
        w->show();
        // A window that is not exposed in time gives just a warning, and the test goes on.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("column not exposed");
    }
    return w;
}

// The colour a button paints in its corner, away from its icon: its background.
QColor backgroundOf(PushButtonItem* button) { return button->grab().toImage().pixelColor(1, 1); }

// Press on the button of `from`, drag over the button of `to` and drop there.
bool dragOnto(DragDropWidget& w, CheckType from, CheckType to,
              const QString& format = QStringLiteral("image/x-puzzle-piece")) {
    // The mime data sent below is empty, so the column can learn which button is dragged from this
    // press alone. The release follows without a move, which keeps a real drag from starting.
    QTest::mousePress(w.button(from), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(w.button(from), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMimeData mime;
    mime.setData(format, QByteArray());
    // geometry() is in the coordinates of the parent, which is what the events sent to the column
    // need.
    const QPoint at = w.button(to)->geometry().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    // Qt delivers a drop only where the last move was accepted, so a refused move ends the attempt
    // here as it would for a user.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}
} // namespace

class tst_DragDropColumn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // QSignalSpy stores the arguments of a signal as QVariant, so CheckType has to be a
        // registered type before a spy watches sigItemPositionChange.
        qRegisterMetaType<CheckType>("CheckType");
        setApiUserId(QStringLiteral("u-column"));
        setUserId(QStringLiteral("u-column"));
    }
    void storedOrder_data();
    void storedOrder();
    void drops_data();
    void drops();
    void hiddenButtonsAreNoTargets();
    void clicksAndHighlight();
    void promptAfterDelay();
    void menusOfButtons();
};

void tst_DragDropColumn::storedOrder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("order");
    // With nothing stored the column uses an order of its own, which differs from the one that
    // fills up a stored text.
    QTest::newRow("none stored: own default")
        << QString() << QList<int>{1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13};
    // Button 1 comes first, then the named 9 and 2. The rest follows in the fill-up order 5, 2, 6,
    // 8, 4, 3, 7, 9, 10, 11, 12, 13, with 9 and 2 left out.
    QTest::newRow("mail box and tasks named")
        << "9 2 " << QList<int>{1, 9, 2, 5, 6, 8, 4, 3, 7, 10, 11, 12, 13};
    // "a" is no number, 99 no known button, 1 already leads and the second 13 is a repeat, so 13
    // and 6 remain. The others are then filled up behind them.
    QTest::newRow("junk, repeats, 1 and unknown skipped")
        << "a 13 1 13 99 6 " << QList<int>{1, 13, 6, 5, 2, 8, 4, 3, 7, 9, 10, 11, 12};
    // Blanks count as stored, so this row gives the bare fill-up order and not the default.
    QTest::newRow("blanks only") << "  " << QList<int>{1, 5, 2, 6, 8, 4, 3, 7, 9, 10, 11, 12, 13};
}

void tst_DragDropColumn::storedOrder() {
    QFETCH(QString, stored);
    QFETCH(QList<int>, order);
    auto w = column(stored, false);
    QCOMPARE(typesOf(*w), order);
    QCOMPARE(w->button(CheckNewTask)->name(), QStringLiteral("新建任务"));
    QCOMPARE(w->button(CheckEmailBox)->name(), QStringLiteral("简邮 [Beta]"));
}

// A dropped button lands directly behind its target, whether it moves up or down, and a refused
// drop leaves both the order and the signal untouched.
void tst_DragDropColumn::drops_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("signalled");
    // Start: 1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13.
    QTest::newRow("down below the target")
        << 2 << 6 << QList<int>{1, 10, 9, 6, 2, 8, 3, 4, 11, 7, 5, 12, 13} << true;
    // Coming from below, 5 also lands behind the target: after 10 and before 9.
    QTest::newRow("up below the target")
        << 5 << 10 << QList<int>{1, 2, 10, 5, 9, 6, 8, 3, 4, 11, 7, 12, 13} << true;
    QTest::newRow("onto the new-task button moves nothing")
        << 9 << 1 << QList<int>{1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13} << false;
    QTest::newRow("onto itself moves nothing")
        << 9 << 9 << QList<int>{1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13} << false;
    QTest::newRow("contacts refuse drops")
        << 9 << 13 << QList<int>{1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13} << false;
    QTest::newRow("contacts are not dragged")
        << 13 << 2 << QList<int>{1, 2, 10, 9, 6, 8, 3, 4, 11, 7, 5, 12, 13} << false;
}

void tst_DragDropColumn::drops() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);
    QFETCH(bool, signalled);
    auto w = column(QString());
    QSignalSpy moved(w.get(), &DragDropWidget::sigItemPositionChange);
    // The result is not used here; the order and the signal tell whether the drop had an effect.
    dragOnto(*w, CheckType(from), CheckType(to));
    QCOMPARE(typesOf(*w), order);
    QCOMPARE(moved.count(), signalled ? 1 : 0);
    if (signalled) {
        // The signal carries the codes of the two buttons, not positions, so another column can
        // repeat the move by itself.
        QCOMPARE(moved.at(0).at(0).value<CheckType>(), CheckType(from));
        QCOMPARE(moved.at(0).at(1).value<CheckType>(), CheckType(to));
        // Replaying the announcement on a second column gives the same order.
        auto other = column(QString(), false);
        // column() removed the stored file first, so this column starts from the default order as
        // the first one did.
        other->moveItem(CheckType(from), CheckType(to));
        QCOMPARE(typesOf(*other), order);
    }
    // Project accepts drops of the right format, so it is the foreign format that gets this drag
    // refused.
    QVERIFY(!dragOnto(*w, CheckTask, CheckProject, QStringLiteral("text/plain")));
}

// A button that was hidden leaves a stale rectangle behind. A search by geometry alone would find
// it first, so visibility has to count when the target is chosen.
void tst_DragDropColumn::hiddenButtonsAreNoTargets() {
    auto w = column(QString());
    w->setItemVisible(CheckProject, false);
    w->setItemVisible(CheckNone, false); // no such button: nothing happens
    // Lets the layout close the gap; until then the mail box would still have its old place.
    QCoreApplication::processEvents();
    // The hidden button keeps its geometry, but the mail box now stands there: it is the target.
    const QPoint where = w->button(CheckEmailBox)->geometry().center();
    // Makes sure that the two rectangles really overlap at this point. Otherwise the test would
    // pass without meeting the case.
    QVERIFY(w->button(CheckProject)->geometry().contains(where));
    QSignalSpy moved(w.get(), &DragDropWidget::sigItemPositionChange);
    QMimeData mime;
    mime.setData(QStringLiteral("image/x-puzzle-piece"), QByteArray());
    // Pressed on the column itself at the place of the button, whereas dragOnto() presses on the
    // button.
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, w->button(CheckCRM)->geometry().center());
    QDragEnterEvent enter(where, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    QDragMoveEvent move(where, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &move);
    QDropEvent drop(where, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(1).value<CheckType>(), CheckEmailBox);
    // 12 stands behind 9, the visible target, and not behind 10. The hidden 10 keeps its place in
    // the order.
    QCOMPARE(typesOf(*w), (QList<int>{1, 2, 10, 9, 12, 6, 8, 3, 4, 11, 7, 5, 13}));
}

void tst_DragDropColumn::clicksAndHighlight() {
    auto w = column(QString());
    QTest::mouseClick(w->button(CheckEmailBox), Qt::LeftButton);
    QCOMPARE(w->selectedItem(), w->button(CheckEmailBox));
    QCOMPARE(backgroundOf(w->button(CheckEmailBox)), QColor(0xf3, 0xf7, 0xfa));
    // State 0 goes with the highlight and 1 with its absence, as the check after the next
    // selection shows.
    QCOMPARE(w->button(CheckEmailBox)->state(), 0);
    // Contacts keep the highlight where it was.
    QTest::mouseClick(w->button(CheckContacts), Qt::LeftButton);
    QCOMPARE(w->selectedItem(), w->button(CheckEmailBox));
    // The new-task button takes it like a module.
    QTest::mouseClick(w->button(CheckNewTask), Qt::LeftButton);
    QCOMPARE(w->selectedItem(), w->button(CheckNewTask));
    QCOMPARE(w->button(CheckEmailBox)->state(), 1);
    // Without the highlight the button paints no background at all: the corner pixel is fully
    // transparent.
    QCOMPARE(backgroundOf(w->button(CheckEmailBox)).alpha(), 0);
    QCOMPARE(backgroundOf(w->button(CheckNewTask)), QColor(0xf3, 0xf7, 0xfa));
    // Highlight by code, contacts included.
    w->setSelectItem(CheckContacts);
    // A click on the contacts leaves the highlight alone, but setting it by code reaches them too.
    QCOMPARE(w->selectedItem(), w->button(CheckContacts));
}

// Enter and leave events are sent by hand, so the test depends neither on the position of the real
// pointer nor on the 500 ms passing.
void tst_DragDropColumn::promptAfterDelay() {
    auto w = column(QString());
    QSignalSpy show(w.get(), &DragDropWidget::sigShowTooltipWidget);
    QSignalSpy hide(w.get(), &DragDropWidget::sigHideTooltipWidget);
    QTimer* timer = w->promptTimer();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w->button(CheckProject), &enter);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);
    QCOMPARE(show.count(), 0);
    // The hovered button is known at once; just the prompt waits for the timer.
    QCOMPARE(w->hoveredItem(), w->button(CheckProject));

    // Entering another button restarts the wait for that one.
    QCoreApplication::sendEvent(w->button(CheckCRM), &enter);
    QCOMPARE(w->hoveredItem(), w->button(CheckCRM));
    // Emits the timeout signal without the wait. This does not stop a QTimer by itself, so the
    // check for an inactive timer below shows that the column stops it.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(show.count(), 1);
    QVERIFY(!timer->isActive()); // once per entry

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->button(CheckCRM), &leave);
    // Leaving takes the prompt back once and clears the hovered button, so a later timeout would
    // have nothing to name.
    QCOMPARE(hide.count(), 1);
    QCOMPARE(w->hoveredItem(), nullptr);
    QVERIFY(!timer->isActive());
}

void tst_DragDropColumn::menusOfButtons() {
    auto w = column(QString());
    // The default policy sends no customContextMenuRequested, so the new-task button offers no
    // such menu, while the contacts and the tasks do.
    QCOMPARE(w->button(CheckNewTask)->contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(w->button(CheckContacts)->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(w->button(CheckTask)->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The tests create widgets, which need the application object that this macro sets up before it
// runs the slots.
QTEST_MAIN(tst_DragDropColumn)
#include "tst_DragDropColumn.moc"
