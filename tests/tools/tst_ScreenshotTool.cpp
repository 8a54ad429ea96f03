// The screenshot tool on a desktop of a known pattern with a stub window finder: selection by
// drag, click and handles, the read-out and tool-bar places, the states, the pixels of each
// drawing tool, the text box, undo, the keys and the three ways out. Pictures of the tool in
// each state go to build/screenshots/tools/.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "ToolsTestKit.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tools/PushPoint.h"
#include "tools/ScreenshotService.h"
#include "tools/ScreenshotToolForm.h"
#include "tools/ScreenshotWidget.h"
#include "tools/SelectRect.h"

namespace {
// Sends the event straight to the given widget, without a hit test, so a label or tool bar lying
// over the point cannot take it. The defaults suit a left press. A move has to pass Qt::NoButton
// as the button, and a release has to pass Qt::NoButton as the buttons still held.
void shotMouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton) {
    // The global position is derived from the local one, so code under test may read either and
    // get the same point.
    const QPoint global = w->mapToGlobal(p);
    QMouseEvent ev(type, QPointF(p), QPointF(global), QPointF(global), button, buttons, Qt::NoModifier);
    // sendEvent returns after the handler has run, which is why the event can live on the stack
    // and the tests can check the result on the next line.
    QApplication::sendEvent(w, &ev);
}

// Presses at the first point, moves through the others and releases at the last. A list of one
// point gives a press and a release with no move between them, which is a click. The list must not
// be empty, because first() needs an element.
void shotDrag(QWidget* w, const QList<QPoint>& points) {
    shotMouse(w, QEvent::MouseButtonPress, points.first());
    for (int i = 1; i < points.size(); ++i)
        shotMouse(w, QEvent::MouseMove, points.at(i), Qt::NoButton, Qt::LeftButton);
    shotMouse(w, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Uses thresholds instead of an exact colour, so a slightly blended edge pixel still counts: (220,
// 40, 40) is red here, (190, 0, 0) is not.
bool isRed(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
} // namespace

// Each test gets a fresh tool that has already grabbed the fake desktop and waits in Choosing.
// Tests that need another desktop drop that tool and start their own.
class tst_ScreenshotTool : public QObject {
    Q_OBJECT
    FakeCapture m_capture;
    // Holds the address of m_capture. Members are destroyed in reverse order, so it has to stay
    // declared after m_capture to go first.
    std::unique_ptr<ScopedScreenCapture> m_scope;
    // Made anew for each test, so the recorded boxes, notices and save offers start empty.
    std::unique_ptr<FakeDialogPrompts> m_prompts;
    // Declared after the capture and the prompts, so that it is also destroyed before them if
    // cleanup() did not run.
    std::unique_ptr<ScreenshotWidget> m_tool;
    // The reference picture: tests cut or sample it to tell whether the tool kept, copied or
    // changed the desktop's pixels.
    QImage m_pattern;
    QTemporaryDir m_dir;

    // The mouse goes to this child of the tool, not to the tool itself. It is looked up on each
    // call because some tests replace m_tool.
    SelectRect* layer() const { return m_tool->selectRect(); }
    // Makes a selection equal to r by a real drag. The drag's far end is exclusive while QRect's
    // bottom right is inclusive, hence the added (1, 1): for (100, 100) to (299, 199) the mouse is
    // released at (300, 200).
    void select(const QRect& r) {
        shotDrag(layer(), {r.topLeft(), r.center(), r.bottomRight() + QPoint(1, 1)});
    }

private slots:
    void initTestCase() {
        setApiUserId(QStringLiteral("tester"));
        setUserId(QStringLiteral("tester"));
        m_pattern = patternDesktop(800, 600);
        m_capture.desktop = QPixmap::fromImage(m_pattern);
        // Both corners are inclusive, so this window is 200 x 100: 249 - 50 + 1 by 159 - 60 + 1.
        m_capture.window = QRect(QPoint(50, 60), QPoint(249, 159));
        m_scope = std::make_unique<ScopedScreenCapture>(&m_capture);
    }
    // Restores what single tests change in the shared fake, then brings a new tool to Choosing. A
    // failed check here keeps the test function from running.
    void init() {
        m_capture.desktop = QPixmap::fromImage(m_pattern);
        m_capture.finds = true;
        // A point off the desktop, so a test has to place the cursor itself before it can expect a
        // highlighted window.
        m_capture.cursor = QPoint(-1, -1);
        // Set to zero before the tool starts, so the grab made by startScreenshot() is counted and
        // a test begins with the value 1.
        m_capture.grabs = 0;
        m_prompts = std::make_unique<FakeDialogPrompts>();
        m_tool = std::make_unique<ScreenshotWidget>();
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Idle));
        QVERIFY(m_tool->startScreenshot());
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Choosing));
        QCOMPARE(m_tool->size(), QSize(800, 600));
    }
    // The tool goes first, while the prompts it may still use exist, in the reverse of the order
    // in init().
    void cleanup() {
        m_tool.reset();
        m_prompts.reset();
    }

    // The same two corners in both directions, so one expected rectangle serves both rows.
    void dragSelectsWhicheverWay_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 200);
        QTest::newRow("up left") << QPoint(300, 200) << QPoint(100, 100);
    }
    void dragSelectsWhicheverWay() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        // The midpoint, (200, 150) in both rows, gives the drag a real move before the last one.
        shotDrag(layer(), {from, (from + to) / 2, to});
        // The larger coordinate is the exclusive one whichever end the drag began at: 300 becomes
        // 299 and 200 becomes 199, also when the press was at (300, 200).
        QCOMPARE(m_tool->selection(), QRect(QPoint(100, 100), QPoint(299, 199)));
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Selected));
        QVERIFY(layer()->hasSelection());
        // The selection itself is the first history entry, so in the later tests a first drawing
        // makes the size 2.
        QCOMPARE(m_tool->history().size(), 1);
        // With a selection made, the window under the cursor must no longer be followed, so the
        // timer has to be stopped.
        QVERIFY(!m_tool->cursorTimer()->isActive());
        // QImage's comparison also fails when the formats differ, so the cut is converted to RGB32
        // before it is compared with the pattern.
        QCOMPARE(m_tool->selectPixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 m_pattern.copy(QRect(100, 100, 200, 100)));
    }

    // A drag of 5 pixels each way counts as a click. It takes the highlighted window although the
    // mouse went down at (10, 10), outside that window.
    void smallDragTakesTheWindowAndLeavesNoSelection() {
        m_capture.cursor = QPoint(120, 100);
        // Called by hand so that the test does not have to wait for the cursor timer.
        m_tool->slotUpdateCusorWindowInfo();
        shotDrag(layer(), {QPoint(10, 10), QPoint(13, 12), QPoint(15, 15)});
        QCOMPARE(m_tool->selection(), m_capture.window);
        // selection() gives the window's rectangle, yet the layer holds no selection of its own.
        // Both have to be checked, since the layer's answer decides whether the next press moves
        // or starts anew.
        QVERIFY(!layer()->hasSelection());
        // The next press starts a new drag instead of moving.
        shotDrag(layer(), {QPoint(400, 300), QPoint(500, 400)});
        QCOMPARE(m_tool->selection(), QRect(QPoint(400, 300), QPoint(499, 399)));
    }

    void clickTakesTheHighlightedWindow() {
        m_capture.cursor = QPoint(120, 100);
        m_tool->slotUpdateCusorWindowInfo();
        QCOMPARE(m_tool->windowRect(), m_capture.window);
        QVERIFY(m_tool->regionLabel()->isVisible());
        // The frame lies 2 pixels outside the window on each side: (50, 60) to (249, 159) becomes
        // (48, 58) to (251, 161).
        QCOMPARE(m_tool->regionLabel()->geometry(), m_capture.window.adjusted(-2, -2, 2, 2));
        QVERIFY(saveShot(m_tool.get(), "tools", QStringLiteral("screenshot_choosing")));
        shotMouse(layer(), QEvent::MouseButtonPress, QPoint(120, 100));
        shotMouse(layer(), QEvent::MouseButtonRelease, QPoint(120, 100), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(m_tool->selection(), m_capture.window);
        // Taking a window by click records one history entry, the same as a dragged selection.
        QCOMPARE(m_tool->history().size(), 1);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Selected));
    }

    // When the finder reports nothing there is no highlight, and a click falls back to the whole
    // 800 x 600 desktop instead of an empty rectangle.
    void withoutAFinderAClickTakesTheScreen() {
        m_capture.finds = false;
        m_capture.cursor = QPoint(120, 100);
        m_tool->slotUpdateCusorWindowInfo();
        QVERIFY(!m_tool->regionLabel()->isVisible());
        shotMouse(layer(), QEvent::MouseButtonPress, QPoint(120, 100));
        shotMouse(layer(), QEvent::MouseButtonRelease, QPoint(120, 100), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(m_tool->selection(), QRect(0, 0, 800, 600));
    }

    void highlightOfAWindowAtTheScreenEdge() {
        // This constructor leaves the pixels unset, so the checks below may look only at places
        // that highlightImage paints over.
        const QImage cut(10, 8, QImage::Format_ARGB32_Premultiplied);
        const QImage img =
            ScreenshotWidget::highlightImage(cut, QRect(QPoint(0, 0), QPoint(9, 7)), QSize(800, 600));
        // The picture grows by 2 pixels on each side: 10 + 4 by 8 + 4.
        QCOMPARE(img.size(), QSize(14, 12));
        QCOMPARE(img.pixelColor(13, 11), QColor(Qt::cyan)); // the frame
        QCOMPARE(img.pixelColor(2, 5), QColor(Qt::cyan));   // the line drawn inside at the left edge
        // The left and top are raised to 0 and the right is cut from 900 to 799, the last column.
        // The bottom, 100, is inside and stays.
        QCOMPARE(ScreenshotWidget::clipWindowRect(QRect(QPoint(-20, -5), QPoint(900, 100)), QSize(800, 600)),
                 QRect(QPoint(0, 0), QPoint(799, 100)));
    }

    void movingKeepsTheSelectionOnScreen() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        // The mouse travels by (640, 440), which would put the corner at (740, 540). The 200 x 100
        // selection has to keep its size, so the corner stops at 800 - 200 = 600 and 600 - 100 =
        // 500.
        shotDrag(layer(), {QPoint(150, 150), QPoint(500, 400), QPoint(790, 590)});
        QCOMPARE(m_tool->selection(), QRect(QPoint(600, 500), QPoint(799, 599)));
        // The press must lie inside the moved selection to grab it. The travel of (-650, -550)
        // from (600, 500) would give (-50, -50), which is held at (0, 0).
        shotDrag(layer(), {QPoint(650, 550), QPoint(0, 0)});
        QCOMPARE(m_tool->selection(), QRect(QPoint(0, 0), QPoint(199, 99)));
        // A press outside the selection moves nothing.
        shotDrag(layer(), {QPoint(500, 500), QPoint(520, 520)});
        QCOMPARE(m_tool->selection(), QRect(QPoint(0, 0), QPoint(199, 99)));
    }

    // Drags the right handle far past the left edge: the selection must stop at its smallest width
    // and must not flip over.
    void rightHandleStopsAtSevenPixels() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        PushPoint* right = layer()->points().at(7);
        // The handle is 7 pixels wide and sits inside the frame (99, 99, 299, 199): x is 299 + 1 -
        // 7 = 293 and y is 99 + 94 / 2 = 146.
        QCOMPARE(right->pos(), QPoint(299 + 1 - 7, 99 + (199 - 99 - 7 + 1) / 2));
        QPoint global = right->mapToGlobal(QPoint(3, 3));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(global), QPointF(global),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(right, &press);
        global = layer()->mapToGlobal(QPoint(20, 150));
        // The local position stays at (3, 3) while the global one moves to the layer's (20, 150).
        // The expected result can therefore come only from the global position.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(global), QPointF(global), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(right, &move);
        // The left edge stays at 100 and the right edge stops at 106, which is 7 columns counting
        // both ends.
        QCOMPARE(m_tool->selection(), QRect(QPoint(100, 100), QPoint(106, 199)));
    }

    // The index fixes both place and cursor, so the order of the handles matters. The middle ones
    // are centred: for "top", x is 99 + (299 - 99 - 7 + 1) / 2 = 196.
    void handlePlaces_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("cursor");
        // Frame (99, 99, 299, 199) of the selection (100, 100, 299, 199).
        QTest::newRow("top left") << 0 << QPoint(99, 99) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top right") << 1 << QPoint(293, 99) << int(Qt::SizeBDiagCursor);
        QTest::newRow("top") << 2 << QPoint(196, 99) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom left") << 3 << QPoint(99, 193) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom right") << 4 << QPoint(293, 193) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom") << 5 << QPoint(196, 193) << int(Qt::SizeVerCursor);
        QTest::newRow("left") << 6 << QPoint(99, 146) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << 7 << QPoint(293, 146) << int(Qt::SizeHorCursor);
        // An index past the last handle gets a place off the screen and the plain arrow, not a
        // failure.
        QTest::newRow("no handle") << 8 << QPoint(-100, -100) << int(Qt::ArrowCursor);
    }
    void handlePlaces() {
        QFETCH(int, index);
        QFETCH(QPoint, place);
        QFETCH(int, cursor);
        const QRect frame = SelectRect::frameOf(QRect(QPoint(100, 100), QPoint(299, 199)));
        // The frame starts one pixel above and left of the selection but shares its bottom right
        // corner.
        QCOMPARE(frame, QRect(QPoint(99, 99), QPoint(299, 199)));
        QCOMPARE(SelectRect::handlePlace(index, frame, 7, 7), place);
        QCOMPARE(int(PushPoint::cursorFor(index)), cursor);
        // With the left edge at 0 there is no column for the frame, and it equals the selection.
        // The top stays at 5 too, although there would be room above.
        QCOMPARE(SelectRect::frameOf(QRect(QPoint(0, 5), QPoint(9, 9))), QRect(QPoint(0, 5), QPoint(9, 9)));
    }

    // The read-out sits 15 pixels above the selection and the bar one pixel below it, unless the
    // screen's edge is in the way. Each row meets a different limit.
    void readOutAndToolBarPlaces_data() {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QPoint>("info");
        QTest::addColumn<QPoint>("bar");
        const QSize bar(300, 30);
        // A top of 10 leaves fewer than 15 pixels above, so the read-out moves to the selection's
        // own top edge. The bar goes to 60 + 1 = 61.
        QTest::newRow("top near the edge")
            << QRect(QPoint(20, 10), QPoint(120, 60)) << QPoint(20, 10) << QPoint(20, 61);
        QTest::newRow("room above") << QRect(QPoint(20, 40), QPoint(120, 90)) << QPoint(20, 25)
                                    << QPoint(20, 91);
        // Below row 599 there is no room, so the 30 pixel high bar is placed at 600 - 30 = 570,
        // over the selection.
        QTest::newRow("touching the bottom")
            << QRect(QPoint(20, 500), QPoint(120, 599)) << QPoint(20, 485) << QPoint(20, 570);
        // A bar 300 wide starting at 700 would end beyond the screen, so its left edge is pulled
        // back to 800 - 300 = 500.
        QTest::newRow("touching the right")
            << QRect(QPoint(700, 40), QPoint(799, 90)) << QPoint(700, 25) << QPoint(500, 91);
        Q_UNUSED(bar)
    }
    void readOutAndToolBarPlaces() {
        QFETCH(QRect, selection);
        QFETCH(QPoint, info);
        QFETCH(QPoint, bar);
        QCOMPARE(ScreenshotWidget::infoPlace(selection), info);
        QCOMPARE(ScreenshotWidget::toolBarPlace(selection, QSize(300, 30), QSize(800, 600)), bar);
    }

    // Checks that the live widgets stand where the two static functions would put them: 40 - 15 =
    // 25 for the read-out, 139 + 1 = 140 for the bar.
    void readOutShowsTheSelection() {
        select(QRect(QPoint(20, 40), QPoint(219, 139)));
        QCOMPARE(m_tool->infoLabel()->pos(), QPoint(20, 25));
        QVERIFY(m_tool->toolWidget()->isVisible());
        QCOMPARE(m_tool->toolWidget()->pos(), QPoint(20, 140));
        QVERIFY(saveShot(m_tool.get(), "tools", QStringLiteral("screenshot_selected")));
    }

    // The read-out's text ends inside its grey plate, however many digits the figures have.
    void readOutTextFitsItsPlate_data() {
        QTest::addColumn<QRect>("selection");
        QTest::newRow("small") << QRect(QPoint(2, 30), QSize(40, 30));
        QTest::newRow("three digits") << QRect(QPoint(300, 200), QSize(500, 300));
        QTest::newRow("whole screen") << QRect(QPoint(0, 0), QSize(800, 600));
    }
    void readOutTextFitsItsPlate() {
        QFETCH(QRect, selection);
        // For the whole screen the drag ends at (800, 600), one pixel outside the layer. That
        // works because shotMouse does not test whether the point lies inside.
        select(selection);
        const QImage plate =
            m_tool->infoLabel()->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(plate.height(), 15);
        QVERIFY(plate.width() >= 150);
        // The text is white ink inside the border; the last columns before the border stay grey.
        int right = -1;
        // Finds the rightmost bright pixel, leaving out the outermost rows and columns so that the
        // border is not taken for text.
        for (int y = 1; y < plate.height() - 1; ++y)
            for (int x = 1; x < plate.width() - 1; ++x)
                if (qGray(plate.pixel(x, y)) > 200)
                    right = qMax(right, x);
        // Guards the next check: with no text at all, right would still be -1 and would pass as
        // fitting.
        QVERIFY2(right > 40, "no text drawn");
        QVERIFY2(right < plate.width() - 3,
                 qPrintable(QStringLiteral("text reaches x %1 of %2").arg(right).arg(plate.width())));
    }

    void rectangleIsDrawnFromThePressPoint() {
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotRectangleBtnClick();
        // The middle point makes the tool draw a preview first. The finished picture has to show
        // the rectangle from the press to the last point.
        shotDrag(layer(), {QPoint(10, 10), QPoint(20, 15), QPoint(40, 30)});
        QCOMPARE(m_tool->history().size(), 2);
        const QImage img = m_tool->fullPixmap().toImage();
        // One pixel on the left edge, x = 10, and one on the top edge, y = 10.
        QVERIFY(isRed(img, 10, 20));
        QVERIFY(isRed(img, 25, 10));
        QVERIFY(!isRed(img, 25, 20 + 0) || false); // the inside keeps the desktop
        QCOMPARE(img.pixelColor(25, 20), m_pattern.pixelColor(25, 20));
        QVERIFY(saveShot(m_tool.get(), "tools", QStringLiteral("screenshot_rectangle")));
    }

    void rectangleDraggedUpAndLeft() {
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotRectangleBtnClick();
        // The press is at the bottom right, so the box has to be turned round to (30, 40) to (60,
        // 60). The checks take a point on its right edge and one on its bottom edge.
        shotDrag(layer(), {QPoint(60, 60), QPoint(30, 40)});
        const QImage img = m_tool->fullPixmap().toImage();
        QVERIFY(isRed(img, 60, 50));
        QVERIFY(isRed(img, 45, 60));
    }

    void ellipseStaysInsideItsBox() {
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotEllipseBtnClick();
        shotDrag(layer(), {QPoint(100, 100), QPoint(160, 140)});
        const QImage img = m_tool->fullPixmap().toImage();
        bool left = false;
        // The leftmost point of the ellipse is near y = 120, the middle of 100 and 140. A few rows
        // and two columns are searched because rounding may shift it by a pixel.
        for (int y = 115; y <= 125; ++y)
            left = left || isRed(img, 100, y) || isRed(img, 101, y);
        QVERIFY(left);
        QVERIFY(!isRed(img, 101, 101)); // the box's corner is outside the ellipse
        QCOMPARE(img.pixelColor(130, 120), m_pattern.pixelColor(130, 120));
    }

    void arrowHeadsPointBack() {
        const auto heads = ScreenshotWidget::arrowHeads(QPoint(0, 0), QPoint(100, 0));
        // For a line ending at (100, 0) both heads lie 9 pixels back from the tip and 4 to either
        // side. The arrow drawn below ends at (200, 100), so its heads run towards (191, 104) and
        // (191, 96).
        QCOMPARE(heads.first, QPoint(91, 4));
        QCOMPARE(heads.second, QPoint(91, -4));
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotArrowBtnClick();
        shotDrag(layer(), {QPoint(100, 100), QPoint(200, 100)});
        const QImage img = m_tool->fullPixmap().toImage();
        QVERIFY(isRed(img, 150, 100));
        // Either of two neighbouring pixels is accepted, since the rasteriser decides which one a
        // slanted line covers.
        QVERIFY(isRed(img, 191, 104) || isRed(img, 192, 103));
        QVERIFY(isRed(img, 191, 95) || isRed(img, 192, 96));
    }

    void brushStrokeIsOneHistoryEntry() {
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotPaintBtnClick();
        shotDrag(layer(), {QPoint(50, 50), QPoint(60, 55), QPoint(70, 60), QPoint(80, 70)});
        QCOMPARE(m_tool->history().size(), 2);
        // Halfway between (60, 55) and (70, 60) the line is at y = 57.5, so either row may hold
        // the ink.
        QVERIFY(isRed(m_tool->fullPixmap().toImage(), 65, 57) ||
                isRed(m_tool->fullPixmap().toImage(), 65, 58));
        m_tool->slotCancelBtnClick();
        QCOMPARE(m_tool->history().size(), 1);
        // Undo must bring back the exact pixels of the desktop, while the selection's own entry
        // stays in the history.
        QCOMPARE(m_tool->fullPixmap().toImage().convertToFormat(QImage::Format_RGB32), m_pattern);
    }

    void strokeEndsWhenTheMouseLeavesTheSelection() {
        select(QRect(QPoint(100, 100), QPoint(199, 199)));
        m_tool->slotPaintBtnClick();
        shotMouse(layer(), QEvent::MouseButtonPress, QPoint(150, 150));
        shotMouse(layer(), QEvent::MouseMove, QPoint(160, 150), Qt::NoButton, Qt::LeftButton);
        // x = 300 is outside the selection, which ends at 199. This move alone must close the
        // stroke and record it, since no release is sent.
        shotMouse(layer(), QEvent::MouseMove, QPoint(300, 150), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!layer()->isStroking());
        QCOMPARE(m_tool->history().size(), 2);
        // A press outside the selection draws nothing.
        shotDrag(layer(), {QPoint(300, 300), QPoint(320, 320)});
        QCOMPARE(m_tool->history().size(), 2);
    }

    // The row of settings follows the tool button: the first click opens it, a second click on the
    // same tool folds it, and a different tool opens it again.
    void settingRowFoldsOnTheSameTool() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        QVERIFY(!m_tool->form().settingwidget->isVisible());
        m_tool->slotRectangleBtnClick();
        QVERIFY(m_tool->form().settingwidget->isVisible());
        QVERIFY(saveShot(m_tool.get(), "tools", QStringLiteral("screenshot_setting_row")));
        m_tool->slotRectangleBtnClick();
        QVERIFY(!m_tool->form().settingwidget->isVisible());
        m_tool->slotArrowBtnClick();
        QVERIFY(m_tool->form().settingwidget->isVisible());
        // Once a tool is chosen the handles no longer react.
        QVERIFY(!layer()->points().first()->isActive());
        QCOMPARE(layer()->points().first()->cursor().shape(), Qt::ArrowCursor);
    }

    void widthAndColourChoices() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        // Runs the button's click slot by name through the meta-object, so the test does not
        // depend on the button's declared class.
        QMetaObject::invokeMethod(m_tool->form().bwidthBtn, "click");
        // One button sets both the pen width and the text size.
        QCOMPARE(m_tool->penWidth(), 7);
        QCOMPARE(m_tool->fontSize(), 22);
        QPushButton* blue = m_tool->form().widget->findChild<QPushButton*>(QStringLiteral("bluebtn"));
        QVERIFY(blue);
        blue->click();
        QCOMPARE(m_tool->penColor(), QColor(0, 0, 255));
        QVERIFY(m_tool->form().selectcolorlabel->styleSheet().contains(
            QStringLiteral("background-color: rgb(0, 0, 255);")));
    }

    void textBoxGrowsAndCommitsBelowItsCorner() {
        select(QRect(QPoint(0, 0), QPoint(399, 299)));
        m_tool->slotTexteditBtnClick();
        // One point only, so this is a click. The box opens there at its starting size of 50 x 50.
        shotDrag(layer(), {QPoint(50, 50)});
        QTextEdit* box = m_tool->textEdit();
        QVERIFY(box);
        QCOMPARE(box->pos(), QPoint(50, 50));
        QCOMPARE(box->size(), QSize(50, 50));
        box->setPlainText(QStringLiteral("截图上的一段说明文字"));
        QVERIFY(box->width() > 60);
        // The box follows its document with 10 pixels to spare, so the width has to be read after
        // the text has been laid out.
        QCOMPARE(box->width(), int(box->document()->size().width() + 10));
        // At the selection's right edge it stops and grows downwards.
        box->setPlainText(QString(200, QChar(0x5B57)));
        // The selection ends at column 399, so the box may reach 400 as its exclusive right edge.
        // Text that no longer fits wraps and makes the box higher.
        QCOMPARE(box->x() + box->width(), 400);
        QVERIFY(box->height() > 60);
        QVERIFY(saveShot(m_tool.get(), "tools", QStringLiteral("screenshot_text")));
        // Taken while the box is still open. Comparing it with the picture after the click shows
        // what committing the text added.
        const QImage before = m_tool->fullPixmap().toImage();
        // A click elsewhere on the layer commits the text and closes the box. It must not open a
        // second one.
        shotDrag(layer(), {QPoint(300, 250)});
        QVERIFY(!m_tool->textEdit());
        QCOMPARE(m_tool->history().size(), 2);
        const QImage after = m_tool->fullPixmap().toImage();
        bool changed = false;
        // Looks for one changed pixel in rows 57 to 79, just below the place of the click at y =
        // 50. The exact glyphs depend on the font and are not checked.
        for (int y = 57; y < 80 && !changed; ++y)
            for (int x = 54; x < 150 && !changed; ++x)
                changed = after.pixel(x, y) != before.pixel(x, y);
        QVERIFY(changed);
        for (int y = 40; y < 56; ++y)
            QCOMPARE(after.pixel(60, y), before.pixel(60, y)); // nothing above the text's top
    }

    void undoOfTheFirstEntryTakesANewCapture() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        QCOMPARE(m_capture.grabs, 1);
        // The tool acts on the release of the key, so no press is sent.
        QTest::keyRelease(m_tool.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_capture.grabs, 2);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Choosing));
        // With the only entry undone there is no region left to go back to, so the tool chooses
        // again on a newly grabbed desktop.
        QVERIFY(!m_tool->selection().isValid());
    }

    // The modifiers have to equal Control exactly. With Shift added, or with no modifier, the same
    // key must do nothing.
    void keysNeedExactlyControl_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("acts");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+S")
            << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Z alone") << int(Qt::Key_Z) << int(Qt::NoModifier) << false;
    }
    void keysNeedExactlyControl() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, acts);
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        m_tool->slotRectangleBtnClick();
        // Adds a second entry, so that Ctrl+Z takes back the drawing and leaves the selection.
        // With the selection alone it would start a new capture and the state check at the end
        // would fail.
        shotDrag(layer(), {QPoint(110, 110), QPoint(150, 150)});
        QCOMPARE(m_tool->history().size(), 2);
        QTest::keyRelease(m_tool.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Each key has its own trace: undo shows in the size of the history, save in the name
        // offered to the save prompt.
        if (key == Qt::Key_Z)
            QCOMPARE(m_tool->history().size(), acts ? 1 : 2);
        else
            QCOMPARE(!m_prompts->offeredSave.isEmpty(), acts);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Selected)); // a cancelled save keeps the capture
    }

    void okPutsTheRegionOnTheClipboard() {
        select(QRect(QPoint(380, 280), QPoint(439, 319)));
        // The spy has to exist before the slot runs, because the signal is expected by the time
        // the slot returns.
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        m_tool->slotOkbtnClick();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(m_prompts->notices, QStringList{QStringLiteral("已复制到剪贴板|2")});
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // The clipboard holds the selected 60 x 40 pixels and nothing of the tool's frame or
        // handles.
        QCOMPARE(copied, m_pattern.copy(QRect(380, 280, 60, 40)));
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Idle));
        QVERIFY(!m_tool->isVisible());
    }

    void doubleClickInsideTheSelectionIsOk() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        // Acts like the OK button. The signal has to come once, although a double click consists
        // of several mouse events.
        QTest::mouseDClick(layer(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
    }

    void saveWritesThePngOrKeepsTheCapture() {
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        // The folder does not exist, so the write fails. The tool must report it and stay in
        // Selected without a finished signal, so that the user can try another place.
        m_prompts->saveAnswer = m_dir.filePath(QStringLiteral("no/such/folder/shot.png"));
        m_tool->slotSaveBtnClick();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Selected));
        QCOMPARE(m_prompts->boxes.size(), 1);
        QVERIFY(m_prompts->boxes.first().text.startsWith(QStringLiteral("截图保存失败")));
        QVERIFY(m_prompts->offeredSave.contains(QStringLiteral("屏幕截图")));
        QVERIFY(m_prompts->offeredSave.endsWith(QStringLiteral(".png")));
        QCOMPARE(m_prompts->saveCaption, QStringLiteral("保存图像"));

        m_prompts->saveAnswer = m_dir.filePath(QStringLiteral("shot.jpg"));
        m_tool->slotSaveBtnClick();
        QCOMPARE(finished.count(), 1);
        // A saved picture still finishes with false; in these tests true comes from OK and from
        // the double click, which copy to the clipboard.
        QCOMPARE(finished.first().first().toBool(), false);
        QFile f(m_prompts->saveAnswer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(8).startsWith("\x89PNG")); // PNG whatever the name says
        // The format is named because the file's ending says jpg.
        QCOMPARE(QImage(m_prompts->saveAnswer, "PNG").size(), QSize(200, 100));
    }

    // What a right press does depends on the state: with a selection it goes back to Choosing on a
    // new grab, and in Choosing it ends the tool with false.
    void rightClickRestartsOrEnds() {
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        shotMouse(layer(), QEvent::MouseButtonPress, QPoint(150, 150), Qt::RightButton, Qt::RightButton);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Choosing));
        QCOMPARE(m_capture.grabs, 2);
        QCOMPARE(finished.count(), 0);
        shotMouse(layer(), QEvent::MouseButtonPress, QPoint(150, 150), Qt::RightButton, Qt::RightButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(m_tool->shotState(), int(ScreenshotWidget::Idle));
    }

    void escapeEndsWithFalse() {
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        QTest::keyRelease(m_tool.get(), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    void fractionalPixelRatioCutsTheSameRegion() {
        // The tool from init() has already grabbed the plain desktop, so it is dropped before the
        // fake gets a denser one.
        m_tool.reset();
        const QImage dense = patternDesktop(800, 600, 1.5);
        QPixmap grab = QPixmap::fromImage(dense);
        // With the ratio set, the picture's logical size is its pixel size divided by 1.5, which
        // makes the tool 800 x 600 again.
        grab.setDevicePixelRatio(1.5);
        m_capture.desktop = grab;
        m_tool = std::make_unique<ScreenshotWidget>();
        QVERIFY(m_tool->startScreenshot());
        QCOMPARE(m_tool->size(), QSize(800, 600));
        select(QRect(QPoint(100, 100), QPoint(299, 199)));
        const QPixmap cut = m_tool->selectPixmap();
        // Selections are in logical units and the cut is in pixels: 200 x 100 becomes 300 x 150,
        // taken from 100 * 1.5 = 150 in both directions.
        QCOMPARE(cut.size(), QSize(300, 150));
        QImage got = cut.toImage().convertToFormat(QImage::Format_RGB32);
        got.setDevicePixelRatio(1.0);
        QCOMPARE(got, dense.copy(QRect(150, 150, 300, 150)));
    }

    void aFailedGrabSaysWhyAndEnds() {
        m_tool.reset();
        m_capture.desktop = QPixmap();
        m_capture.why = QStringLiteral("截图需要 X11 桌面或桌面门户（xdg-desktop-portal）。");
        m_tool = std::make_unique<ScreenshotWidget>();
        QSignalSpy finished(m_tool.get(), &ScreenshotWidget::sigShotScreenFinished);
        QVERIFY(!m_tool->startScreenshot());
        QCOMPARE(m_prompts->texts(), QStringList{m_capture.why});
        // The reason is shown during the call, but the signal arrives from the event loop
        // afterwards. A caller can therefore rely on it only while events are processed.
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.first().first().toBool(), false);
        // init() does not reset this text, so the test has to clear it for those that follow.
        m_capture.why.clear();
    }

    void oneToolAtATime() {
        // Ends the tool made by init(), so that the one started by the service is the only one
        // running.
        m_tool->endScreenshot();
        int ended = 0;
        QVERIFY(ScreenshotService::start([&](bool) { ++ended; }));
        // Refused while the first tool runs, and its callback must not be called either: the count
        // below stays at 1.
        QVERIFY(!ScreenshotService::start([&](bool) { ++ended; }));
        ScreenshotWidget* tool = ScreenshotService::current();
        QVERIFY(tool);
        QTest::keyRelease(tool, Qt::Key_Escape);
        QCOMPARE(ended, 1);
        // The callback runs before the service has let go of its tool, so the test waits for that
        // before it starts another.
        QTRY_VERIFY(!ScreenshotService::current());
        QVERIFY(ScreenshotService::start([&](bool) { ++ended; }));
        QTest::keyRelease(ScreenshotService::current(), Qt::Key_Escape);
        QCOMPARE(ended, 2);
    }
};

// The generated main creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(tst_ScreenshotTool)
#include "tst_ScreenshotTool.moc"
