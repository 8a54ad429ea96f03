// Behaviour of the frameless window, dialog and main-window frames on a fake screen: maximising
// and restoring, border resizing, title double clicks, the resize lock, title buttons acting on
// the press, title shortening, Escape in dialogs, and the main window's tabs and menu.

#include "FrameTestUtil.h"

#include "platform/ScreenGeometry.h"
#include "ui/frame/ComWinDialog.h"
#include "ui/frame/ComWinTitleBar.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/WinMainWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Most tests send mouse events straight to a widget, with the local and global points given
// separately, so many windows are never shown. Hovering over a border comes first in the resize
// tests, because that move sets the edge code which the later press and drag use.
class tst_ComWinWidget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void maximiseTogglesToWorkAreaAndBack();
    void showNormalKeepsFlaggedMaximised();
    void firstShowNormalKeepsDerivedGeometry();
    void doubleClickOnTitleToggles_data();
    void doubleClickOnTitleToggles();
    void resizeLockSwitchesOffBorderWork();
    void rightEdgeDragResizesWindow();
    void leftEdgeStopsAtMinimumWidth();
    void maximisedWindowDraggedByTitleRestoresUnderCursor();
    void enteringCentralAreaDropsBorderEdge();
    void titleButtonsActOnPressOfAnyButton();
    void titleIsShortenedToRoomLeft();
    void titleButtonIndexOutsideRangeOnlyReshortens();
    void titleDragStopsAtWorkAreaEdge();
    void comWidgetReportsClose();
    void frameExtentsAndClamp();

    void dialogShowsOnlyCloseButton();
    void dialogIgnoresEscapeFromInputField();
    void dialogMinButtonDoesNothing();
    void dialogFixedSizeFromForm();
    void dialogHasNoBorderWork();
    void systemFrameBasesKeepFrameAndIgnoreEscape();

    void mainFrameDefaultGeometry_data();
    void mainFrameDefaultGeometry();
    void mainFrameShowMaximizedKeepsStoredNormal();
    void mainFrameShowNormalRemembersWhereItIs();
    void mainFrameRestoresOnlyNearTop_data();
    void mainFrameRestoresOnlyNearTop();
    void mainFrameTabs();
    void mainFrameDropdownMenuPoint();
    void mainFrameLeaveRestoresArrowOnlyWhenUp();

private:
    // Made anew for each test, so a test may change the work area or read the cursor position
    // without affecting the next one.
    FakeScreenGeometry* m_screen = nullptr;
    ScopedScreenGeometry* m_scope = nullptr;
};

void tst_ComWinWidget::init() {
    // Work area that the maximised geometries below are compared with, unless a test replaces it.
    m_screen = new FakeScreenGeometry(QRect(0, 0, 1366, 728));
    m_scope = new ScopedScreenGeometry(m_screen);
}

void tst_ComWinWidget::cleanup() {
    // Deleted in reverse order of creation, so the scope does not outlive the fake screen it was
    // given.
    delete m_scope;
    delete m_screen;
}

void tst_ComWinWidget::maximiseTogglesToWorkAreaAndBack() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.setToWindowMaxWin();
    QVERIFY(w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
    // The old geometry is stored on maximising; the second toggle below restores from it.
    QCOMPARE(w.normalGeometry(), QRect(100, 100, 800, 600));
    // The button's style sheet names its picture, so the text shows which of the two states the
    // button offers.
    QVERIFY(w.titleBar()->button(ComWinTitleBar::MaxButton)->styleSheet().contains("windowreduce"));
    w.setToWindowMaxWin();
    QVERIFY(!w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(100, 100, 800, 600));
    QVERIFY(w.titleBar()->button(ComWinTitleBar::MaxButton)->styleSheet().contains("windowmax.png"));
}

void tst_ComWinWidget::showNormalKeepsFlaggedMaximised() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.showMaximized();
    QCOMPARE(w.normalGeometry(), QRect(100, 100, 800, 600));
    // showNormal() does not undo maximising: the frame stays flagged and keeps the work area.
    // Going back takes setToWindowMaxWin().
    w.showNormal();
    QVERIFY(w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
    QVERIFY(w.titleBar()->button(ComWinTitleBar::MaxButton)->styleSheet().contains("windowreduce"));
}

void tst_ComWinWidget::firstShowNormalKeepsDerivedGeometry() {
    ComWinWidget w;
    w.setGeometry(120, 130, 500, 400);
    w.showNormal();
    QVERIFY(!w.isFrameMaximized());
    QCOMPARE(w.geometry().size(), QSize(500, 400));
}

void tst_ComWinWidget::doubleClickOnTitleToggles_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("maximised");
    // The title's lower limit is inclusive: 25 still toggles and 26 does not.
    QTest::newRow("on title bottom line") << 25 << 0 << true;
    QTest::newRow("below title") << 26 << 0 << false;
    // Height 10 is well inside the title, so the lock alone stops the toggle.
    QTest::newRow("locked") << 10 << 1 << false;
}

void tst_ComWinWidget::doubleClickOnTitleToggles() {
    QFETCH(int, y);
    QFETCH(int, lock);
    QFETCH(bool, maximised);
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.setResizeLocked(lock);
    // The global point is the local one plus the window's origin: (300, y) becomes (400, 100 + y).
    sendMouse(&w, QEvent::MouseButtonDblClick, QPoint(300, y), QPoint(400, 100 + y));
    QCOMPARE(w.isFrameMaximized(), maximised);
}

void tst_ComWinWidget::resizeLockSwitchesOffBorderWork() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.setResizeLocked(1);
    // Two pixels from the left border. The same hover on an unlocked window gives edge code 8, as
    // enteringCentralAreaDropsBorderEdge() shows.
    sendMove(&w, QPoint(2, 300), QPoint(102, 400), false);
    QCOMPARE(w.edgeCode(), 0);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

    // A maximised window is not restored by a title drag while locked.
    w.setResizeLocked(0);
    // Maximised while unlocked and locked afterwards, so the lock is in force for the drag alone.
    w.setToWindowMaxWin();
    w.setResizeLocked(1);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(600, 10), QPoint(600, 10));
    sendMove(&w, QPoint(610, 12), QPoint(610, 12));
    QVERIFY(w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
}

void tst_ComWinWidget::rightEdgeDragResizesWindow() {
    ComWinWidget w;
    w.setMinimumSize(200, 150);
    w.setGeometry(100, 100, 800, 600);
    // No button is held: this hover picks the edge. At x 797 in a window 800 wide it is the right
    // one, code 2.
    sendMove(&w, QPoint(797, 300), QPoint(897, 400), false);
    QCOMPARE(w.edgeCode(), 2);
    QCOMPARE(w.cursor().shape(), Qt::SizeHorCursor);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(797, 300), QPoint(897, 400));
    sendMove(&w, QPoint(797, 300), QPoint(947, 400));
    // Grabbed 3 pixels inside the border: the border keeps that distance to the cursor.
    QCOMPARE(w.geometry(), QRect(QPoint(100, 100), QPoint(950, 699)));
    // The release ends the resize and also clears the edge, so a new hover is needed before the
    // next one.
    sendMouse(&w, QEvent::MouseButtonRelease, QPoint(847, 300), QPoint(947, 400));
    QCOMPARE(w.edgeCode(), 0);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void tst_ComWinWidget::leftEdgeStopsAtMinimumWidth() {
    ComWinWidget w;
    w.setMinimumSize(300, 150);
    w.setGeometry(100, 100, 800, 600);
    sendMove(&w, QPoint(0, 300), QPoint(100, 400), false);
    QCOMPARE(w.edgeCode(), 8);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(0, 300), QPoint(100, 400));
    sendMove(&w, QPoint(0, 300), QPoint(300, 400));
    // The right side stays at 899 while the left follows the cursor to 300, which leaves a width
    // of 600.
    QCOMPARE(w.geometry(), QRect(QPoint(300, 100), QPoint(899, 699)));
    // A left side at 700 would leave a width of 200, under the minimum of 300. The move is ignored
    // as a whole: the left side stays at 300 and is not pulled to 600, where the minimum would be
    // reached.
    sendMove(&w, QPoint(0, 300), QPoint(700, 400));
    QCOMPARE(w.geometry(), QRect(QPoint(300, 100), QPoint(899, 699)));
}

void tst_ComWinWidget::maximisedWindowDraggedByTitleRestoresUnderCursor() {
    // Set before the window is maximised, so that it fills this larger area.
    m_screen->m_available = QRect(0, 0, 1920, 1040);
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.setToWindowMaxWin();
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(960, 10), QPoint(960, 10));
    sendMove(&w, QPoint(960, 12), QPoint(960, 12));
    QVERIFY(!w.isFrameMaximized());
    // The normal size of 800 x 600 comes back centred on the cursor: 960 - 800 / 2 = 560. The top
    // goes to the work area's top, not to the stored 100.
    QCOMPARE(w.geometry(), QRect(560, 0, 800, 600));
    QVERIFY(w.titleBar()->button(ComWinTitleBar::MaxButton)->styleSheet().contains("windowmax.png"));
}

void tst_ComWinWidget::enteringCentralAreaDropsBorderEdge() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    sendMove(&w, QPoint(2, 300), QPoint(102, 400), false);
    QCOMPARE(w.edgeCode(), 8);
    // Sent by hand, since no real cursor moves here. Over the central area the frame gets no hover
    // of its own to clear the edge, so this event has to do it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.centralWidget(), &enter);
    QCOMPARE(w.edgeCode(), 0);
    // A press and move inside the central area must not resize from the stale edge.
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(50, 300), QPoint(150, 400));
    // The global point moves 100 pixels to the right, which would shift the left border if edge 8
    // were still set.
    sendMove(&w, QPoint(60, 300), QPoint(250, 400));
    QCOMPARE(w.geometry(), QRect(100, 100, 800, 600));
}

void tst_ComWinWidget::titleButtonsActOnPressOfAnyButton() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPushButton* close = w.titleBar()->button(ComWinTitleBar::CloseButton);
    // No release is sent, so the press alone has to close the window, and with the right button.
    QTest::mousePress(close, Qt::RightButton);
    QVERIFY(!w.isVisible());

    ComWinWidget w2;
    w2.setGeometry(100, 100, 800, 600);
    // This window is never shown; the press on the button maximises it all the same.
    QTest::mousePress(w2.titleBar()->button(ComWinTitleBar::MaxButton), Qt::LeftButton);
    QVERIFY(w2.isFrameMaximized());
}

void tst_ComWinWidget::titleIsShortenedToRoomLeft() {
    ComWinWidget w;
    w.resize(400, 300);
    w.setWinTitle(QString(200, QLatin1Char('W')));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), 400);
    ComWinTitleBar* bar = w.titleBar();
    // The sum is 99, which leaves 400 - 99 = 301 pixels for the text, the limit checked below. The
    // 75 is the part that depends on visible buttons.
    QCOMPARE(bar->reservedWidth(), 10 + 4 + 75 + 0 + 10);
    bar->updateElidedTitle();
    const QString shown = bar->titleLabel()->text();
    // U+2026 is the single ellipsis character put at the end of a shortened title.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(bar->titleLabel()->fontMetrics().horizontalAdvance(shown) <= 301);
    // Shortening affects the label alone; the window keeps the full title, so it can be shown
    // again when there is room.
    QCOMPARE(w.windowTitle(), QString(200, QLatin1Char('W')));

    // Widening the window shows more of the title at the next paint.
    w.setWinTitle(QString(60, QLatin1Char('W')));
    QVERIFY(bar->titleLabel()->text().endsWith(QChar(0x2026)));
    w.resize(1200, 300);
    // The new size may arrive later through the event loop, so wait for it before painting.
    QTRY_COMPARE(w.width(), 1200);
    // repaint() paints at once, so the label is already updated when it is read on the next line.
    w.repaint();
    QCOMPARE(bar->titleLabel()->text(), QString(60, QLatin1Char('W')));

    w.setWinTitle(QStringLiteral("短标题"));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("短标题"));
    // Hidden window: no button counts.
    w.hide();
    // What remains is 10 + 4 + 10: the buttons' 75 is gone because children of a hidden window are
    // not visible.
    QCOMPARE(bar->reservedWidth(), 24);
}

void tst_ComWinWidget::titleButtonIndexOutsideRangeOnlyReshortens() {
    ComWinWidget w;
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setWinTitle(QString(60, QLatin1Char('W')));
    w.resize(2000, 300);
    // The label still holds the text shortened for 400 pixels, as no paint has run since the
    // resize. This makes the effect of the next call visible.
    QVERIFY(w.titleBar()->titleLabel()->text().endsWith(QChar(0x2026)));
    // Index 4 matches no button, so none is hidden, but the title is still fitted again to the new
    // width.
    w.setTitleButtonVisible(4, false);
    for (int i = 1; i < 4; ++i)
        QVERIFY(w.titleBar()->button(i)->isVisible());
    QCOMPARE(w.titleBar()->titleLabel()->text(), QString(60, QLatin1Char('W')));
}

void tst_ComWinWidget::titleDragStopsAtWorkAreaEdge() {
    ComWinWidget w;
    w.setGeometry(100, 100, 800, 600);
    ComWinTitleBar* bar = w.titleBar();
    // The window is not shown, so the bar is given its size by hand: 800 and 29 less the frame's 4
    // pixels each way, hence 796 x 25.
    bar->resize(796, 25);
    // The bar sits 2 pixels inside the window, so local (200, 10) is global 100 + 2 + 200 and 100
    // + 2 + 10.
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(200, 10), QPoint(302, 112));
    sendMove(bar, QPoint(210, 10), QPoint(312, 122));
    // The cursor went from (302, 112) to (312, 122), so the window moves by 10 both ways.
    QCOMPARE(w.pos(), QPoint(110, 110));
    // Height 800 lies below the work area, which ends at 728. The window stays put and the cursor
    // is set back to its last accepted point, (312, 122).
    sendMove(bar, QPoint(210, 10), QPoint(312, 800));
    QCOMPARE(w.pos(), QPoint(110, 110));
    QCOMPARE(m_screen->m_cursor, QPoint(312, 122));
    // A press in the outer band starts no drag.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(210, 10), QPoint(312, 122));
    // The earlier drag was ended by the release above, so a window that moved now could only have
    // been started by this press, 3 pixels from the bar's left end.
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(3, 10), QPoint(113, 120));
    sendMove(bar, QPoint(30, 10), QPoint(140, 120));
    QCOMPARE(w.pos(), QPoint(110, 110));
}

void tst_ComWinWidget::comWidgetReportsClose() {
    ComWidget w;
    QSignalSpy spy(&w, &ComWidget::sigWinClosed);
    w.show();
    w.close();
    QCOMPARE(spy.count(), 1);
}

void tst_ComWinWidget::frameExtentsAndClamp() {
    ComWinWidget w;
    QCOMPARE(w.horizontalFrameExtent(), 4);
    // The title's 25 plus the same 4 pixels of frame as across; a title of 40 gives 44 below.
    QCOMPARE(w.verticalFrameExtent(), 29);
    w.setTitleBarHeight(40);
    QCOMPARE(w.verticalFrameExtent(), 44);
    QCOMPARE(w.clampToScreen(300, 400), QSize(304, 429));
    // A size larger than the work area is cut to it in both directions.
    QCOMPARE(w.clampToScreen(1500, 900), QSize(1366, 728));
}

void tst_ComWinWidget::dialogShowsOnlyCloseButton() {
    ComDialog d;
    d.show();
    // isVisible() is false for children of a window that is not shown, so the checks on hidden
    // buttons would pass for the wrong reason without this.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    ComWinTitleBar* bar = d.titleBar();
    QVERIFY(!bar->button(ComWinTitleBar::DropdownButton)->isVisible());
    QVERIFY(!bar->button(ComWinTitleBar::MinButton)->isVisible());
    QVERIFY(!bar->button(ComWinTitleBar::MaxButton)->isVisible());
    QVERIFY(bar->button(ComWinTitleBar::CloseButton)->isVisible());
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    // Checked last because the press hides the dialog, and its buttons with it.
    QTest::mousePress(bar->button(ComWinTitleBar::CloseButton), Qt::LeftButton);
    QVERIFY(!d.isVisible());
}

void tst_ComWinWidget::dialogIgnoresEscapeFromInputField() {
    ComDialog d;
    auto* layout = new QVBoxLayout(d.centralWidget());
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    QSignalSpy rejected(&d, &QDialog::rejected);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    edit->setFocus();
    // A line edit passes Escape on to its parents, and a plain QDialog would answer it with
    // reject(). The dialog must stay open, so that a stray key does not throw away what was typed.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QCOMPARE(rejected.count(), 0);
}

void tst_ComWinWidget::dialogMinButtonDoesNothing() {
    ComDialog d;
    // The button is hidden by default in a dialog, so it is shown first; even then a press on it
    // must not minimise the dialog.
    d.setMinVisible(true);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mousePress(d.titleBar()->button(ComWinTitleBar::MinButton), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QVERIFY(!d.isMinimized());
}

void tst_ComWinWidget::dialogFixedSizeFromForm() {
    ComDialog d;
    // A form of 550 x 420 grows by the frame's 4 and 29 pixels to 554 x 449.
    d.setFixedSize(550 + d.horizontalFrameExtent(), 420 + d.verticalFrameExtent());
    QCOMPARE(d.size(), QSize(554, 449));
}

void tst_ComWinWidget::dialogHasNoBorderWork() {
    ComDialog d;
    d.setGeometry(100, 100, 400, 300);
    // Height 10 is in the title, where the same double click maximises a ComWinWidget.
    sendMouse(&d, QEvent::MouseButtonDblClick, QPoint(200, 10), QPoint(300, 110));
    QCOMPARE(d.geometry(), QRect(100, 100, 400, 300));
    // One pixel from the left border, yet the cursor keeps its arrow, as a dialog offers no
    // resizing.
    sendMove(&d, QPoint(1, 150), QPoint(101, 250), false);
    QCOMPARE(d.cursor().shape(), Qt::ArrowCursor);
    // Title drag moves the dialog, inside the work area only.
    ComWinTitleBar* bar = d.titleBar();
    bar->resize(396, 25);
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(100, 10), QPoint(202, 112));
    // The global point moves by 20 both ways and the dialog follows from 100 to 120. The local
    // point is not what counts: it is the same in both events.
    sendMove(bar, QPoint(100, 10), QPoint(222, 132));
    QCOMPARE(d.pos(), QPoint(120, 120));
    // x -5 is left of the work area, so the move is refused and the dialog keeps its place.
    sendMove(bar, QPoint(100, 10), QPoint(-5, 132));
    QCOMPARE(d.pos(), QPoint(120, 120));
}

void tst_ComWinWidget::systemFrameBasesKeepFrameAndIgnoreEscape() {
    ComMacWidget w;
    QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(w.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    w.setWinTitle(QStringLiteral("标题"));
    QCOMPARE(w.windowTitle(), QStringLiteral("标题"));
    // Without a title bar of its own, the central widget sits directly in the window.
    QCOMPARE(w.centralWidget()->parentWidget(), &w);

    ComMacDialog d;
    auto* layout = new QVBoxLayout(d.centralWidget());
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    QSignalSpy rejected(&d, &QDialog::rejected);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QCOMPARE(rejected.count(), 0);
    QVERIFY(!d.centralWidget()->isWindow());
}

void tst_ComWinWidget::mainFrameDefaultGeometry_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("normal");
    // The default size of 1000 x 700 fits this work area unchanged.
    QTest::newRow("1366x728") << QRect(0, 0, 1366, 728) << QRect(400, 150, 1000, 700);
    // The size is cut to the work area, but the position stays at (400, 150).
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(400, 150, 800, 600);
}

void tst_ComWinWidget::mainFrameDefaultGeometry() {
    QFETCH(QRect, available);
    QFETCH(QRect, normal);
    // Has to be set before the frame is made, because its normal geometry is read straight after
    // construction.
    m_screen->m_available = available;
    WinMainWidget w;
    QCOMPARE(w.normalGeometry(), normal);
}

void tst_ComWinWidget::mainFrameShowMaximizedKeepsStoredNormal() {
    WinMainWidget w;
    // Not remembered: showMaximized() on the main frame keeps the normal geometry it was
    // constructed with, which the toggle below brings back. A ComWinWidget stores its current
    // geometry instead.
    w.setGeometry(10, 10, 300, 200);
    w.showMaximized();
    QVERIFY(w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
    // The margin of 2 pixels is dropped while maximised, so the content reaches the edges of the
    // work area.
    QCOMPARE(w.outerMargins(), QMargins(0, 0, 0, 0));
    w.setToWindowMaxWin();
    QVERIFY(!w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(400, 150, 1000, 700));
    QCOMPARE(w.outerMargins(), QMargins(2, 2, 2, 2));
}

void tst_ComWinWidget::mainFrameShowNormalRemembersWhereItIs() {
    WinMainWidget w;
    w.setGeometry(30, 40, 900, 650);
    w.showNormal();
    QVERIFY(!w.isFrameMaximized());
    // Here the current geometry replaces the default one as the normal geometry, unlike with
    // showMaximized().
    QCOMPARE(w.normalGeometry(), w.geometry());
    QCOMPARE(w.outerMargins(), QMargins(2, 2, 2, 2));
    QVERIFY(w.titleBar()->maxButton()->styleSheet().contains("windowmax.png"));
    w.setToWindowMaxWin();
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
    w.showNormal(); // a frame flagged maximised stays on the work area
    QVERIFY(w.isFrameMaximized());
    QCOMPARE(w.geometry(), QRect(0, 0, 1366, 728));
}

void tst_ComWinWidget::mainFrameRestoresOnlyNearTop_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("restored");
    // The limit is exclusive: a press at 49 can restore the frame and one at 50 cannot.
    QTest::newRow("y 49") << 49 << true;
    QTest::newRow("y 50") << 50 << false;
}

void tst_ComWinWidget::mainFrameRestoresOnlyNearTop() {
    QFETCH(int, y);
    QFETCH(bool, restored);
    WinMainWidget w;
    w.showMaximized();
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(683, y), QPoint(683, y));
    // The same point as the press: one move event is enough to restore, without any distance
    // covered.
    sendMove(&w, QPoint(683, y), QPoint(683, y));
    QCOMPARE(!w.isFrameMaximized(), restored);
    if (restored) {
        // Centred on the cursor like the plain window: 683 - 1000 / 2 = 183, with the top at 0.
        QCOMPARE(w.geometry(), QRect(683 - 500, 0, 1000, 700));
        QCOMPARE(w.outerMargins(), QMargins(2, 2, 2, 2));
    }
}

void tst_ComWinWidget::mainFrameTabs() {
    WinMainWidget w;
    QSignalSpy spy(&w, &WinMainWidget::sigCurTabChanged);
    w.setCurTab(2);
    QCOMPARE(spy.count(), 1);
    // The signal carries the tab as an enum value, and index 2 arrives as SelectReport.
    QCOMPARE(spy.at(0).at(0).value<SelectTitleButton>(), SelectReport);
    QCOMPARE(w.titleBar()->tabButton(2)->styleSheet(),
             WinTitlebarWidget::selectedTabStyle("qvmw_report", "reportfocus.png"));
    // Two of the other tabs are checked to make sure that they do not keep a selected look.
    QCOMPARE(w.titleBar()->tabButton(0)->styleSheet(), WinTitlebarWidget::unselectedTabStyle("qvmw_task"));
    QCOMPARE(w.titleBar()->tabButton(4)->styleSheet(), WinTitlebarWidget::unselectedTabStyle("qvmw_culture"));
    // Index 1 is not accepted as a current tab: no signal follows and tab 2 stays current.
    w.setCurTab(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w.titleBar()->currentTab(), 2);
}

namespace {
// A frame whose drop-down menu is counted as it is made.
class CountingMenuFrame : public WinMainWidget {
public:
    // Counts calls of makeMainMenu(), to tell a reused menu from a new one.
    int made = 0;

protected:
    QMenu* makeMainMenu() override {
        ++made;
        // The frame is the parent and so deletes the menu with itself.
        auto* menu = new QMenu(this);
        menu->addAction("x");
        return menu;
    }
};
} // namespace

void tst_ComWinWidget::mainFrameDropdownMenuPoint() {
    CountingMenuFrame w;
    w.setGeometry(0, 0, 1200, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // With the bar at the window's origin, a point in the bar has the same coordinates in the
    // window.
    QCOMPARE(w.titleBar()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w.dropdownMenuPoint(), QPoint(1045, 25));

    for (int i = 0; i < 2; ++i) {
        // Scheduled before the slot is called, so the popup can still be closed if the slot does
        // not return while the menu is open.
        QTimer::singleShot(20, [] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                m->close();
        });
        w.slotOpenDropdownMenu();
    }
    // Opened twice but made once: the frame keeps its menu for later openings.
    QCOMPARE(w.made, 1);
}

void tst_ComWinWidget::mainFrameLeaveRestoresArrowOnlyWhenUp() {
    WinMainWidget w;
    w.setGeometry(100, 100, 1000, 700);
    sendMove(&w, QPoint(998, 300), QPoint(1098, 400), false);
    QCOMPARE(w.cursor().shape(), Qt::SizeHorCursor);
    QEvent leave(QEvent::Leave);
    // With no button down, leaving the window has to reset the cursor, or the resize shape would
    // linger.
    QApplication::sendEvent(&w, &leave);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

    sendMove(&w, QPoint(998, 300), QPoint(1098, 400), false);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(998, 300), QPoint(1098, 400));
    // During a border drag the cursor may well leave the window, so the resize shape has to stay
    // while the button is down.
    QApplication::sendEvent(&w, &leave);
    QCOMPARE(w.cursor().shape(), Qt::SizeHorCursor);
}

QTEST_MAIN(tst_ComWinWidget)
#include "tst_ComWinWidget.moc"
