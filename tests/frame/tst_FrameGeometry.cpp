// The frame arithmetic, called directly: border codes, cursors, grab offsets, border resizing,
// restoring from maximised, size clamping and strip drags that stay inside the work area.

#include "platform/ScreenGeometry.h"
#include "ui/frame/FrameGeometry.h"

#include <QWidget>
#include <QtTest>

using namespace FrameGeometry;

// Checks FrameGeometry's results against literal numbers. In the table-driven tests QtTest fills
// the table from the slot ending in _data, then calls the slot without that ending once per row,
// so slot names, column names and column types must stay in step. Border codes are bits: 1 top, 2
// right, 4 bottom, 8 left, and a corner is the sum of its two sides.
class tst_FrameGeometry : public QObject {
    Q_OBJECT
private slots:
    void edgeRegionOfPoint_data();
    void edgeRegionOfPoint();
    void cursorForEdge_data();
    void cursorForEdge();
    void grabOffsetOfPress_data();
    void grabOffsetOfPress();
    void resizeByEdgeMovesGrabbedBorders_data();
    void resizeByEdgeMovesGrabbedBorders();
    void restoredLeftKeepsCursorShare_data();
    void restoredLeftKeepsCursorShare();
    void clampToScreenLimitsToWorkArea_data();
    void clampToScreenLimitsToWorkArea();
    void titleDragStartsOnlyInsideBand_data();
    void titleDragStartsOnlyInsideBand();
    void stripDragFollowsCursorInsideWorkArea();
    void stripDragPutsCursorBackOutside();
};

// With a width of 800 and a band of 6, x = 0 to 5 is the left border and x = 794 (800 - 6) to 799
// the right one. In the 8x8 row x = 3 is below 6 and also at or above 8 - 6 = 2, so it lies in
// both side bands, and y likewise; the answer is 8 + 4 = 12, without opposite sides added
// together.
void tst_FrameGeometry::edgeRegionOfPoint_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("edge");
    const QSize w(800, 600);
    QTest::newRow("left edge last pixel") << QPoint(5, 300) << w << kWindowBand << 8;
    QTest::newRow("just inside left") << QPoint(6, 300) << w << kWindowBand << 0;
    QTest::newRow("right edge first pixel") << QPoint(794, 300) << w << kWindowBand << 2;
    QTest::newRow("just inside right") << QPoint(793, 300) << w << kWindowBand << 0;
    QTest::newRow("left bottom") << QPoint(3, 597) << w << kWindowBand << 12;
    QTest::newRow("top right") << QPoint(797, 2) << w << kWindowBand << 3;
    QTest::newRow("left top") << QPoint(0, 0) << w << kWindowBand << 9;
    QTest::newRow("right bottom") << QPoint(799, 599) << w << kWindowBand << 6;
    QTest::newRow("top") << QPoint(400, 5) << w << kWindowBand << 1;
    QTest::newRow("bottom") << QPoint(400, 594) << w << kWindowBand << 4;
    QTest::newRow("centre") << QPoint(400, 300) << w << kWindowBand << 0;
    // A window so low that the bands overlap: bottom wins over top, left over right.
    QTest::newRow("tiny window") << QPoint(3, 3) << QSize(8, 8) << kWindowBand << 12;
    const QSize m(1000, 700);
    // The main window's band is 3 wide, so 997 = 1000 - 3 is its first right pixel. The wider band
    // used here would fail the rows for 996 and 3.
    QTest::newRow("main right edge") << QPoint(997, 300) << m << kMainWindowBand << 2;
    QTest::newRow("main inside right") << QPoint(996, 300) << m << kMainWindowBand << 0;
    QTest::newRow("main left") << QPoint(2, 300) << m << kMainWindowBand << 8;
    QTest::newRow("main inside left") << QPoint(3, 300) << m << kMainWindowBand << 0;
    QTest::newRow("main bottom") << QPoint(500, 697) << m << kMainWindowBand << 4;
}

void tst_FrameGeometry::edgeRegionOfPoint() {
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(int, band);
    QFETCH(int, edge);
    QCOMPARE(edgeRegion(pos, size, band), edge);
}

// Top right (3) and left bottom (12) share one diagonal, right bottom (6) and left top (9) the
// other. Code 5 would be top and bottom at once, and gets the plain arrow. Shapes are cast to int
// so that the column and QFETCH agree in type.
void tst_FrameGeometry::cursorForEdge_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("shape");
    QTest::newRow("top") << 1 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << 4 << int(Qt::SizeVerCursor);
    QTest::newRow("right") << 2 << int(Qt::SizeHorCursor);
    QTest::newRow("left") << 8 << int(Qt::SizeHorCursor);
    QTest::newRow("top right") << 3 << int(Qt::SizeBDiagCursor);
    QTest::newRow("left bottom") << 12 << int(Qt::SizeBDiagCursor);
    QTest::newRow("right bottom") << 6 << int(Qt::SizeFDiagCursor);
    QTest::newRow("left top") << 9 << int(Qt::SizeFDiagCursor);
    QTest::newRow("none") << 0 << int(Qt::ArrowCursor);
    QTest::newRow("impossible") << 5 << int(Qt::ArrowCursor);
}

void tst_FrameGeometry::cursorForEdge() {
    QFETCH(int, edge);
    QFETCH(int, shape);
    QCOMPARE(int(edgeCursorShape(edge)), shape);
}

// The offset tells how far into a side border the press landed: on the right it counts from the
// band's first pixel, 797 - 794 = 3, on the left it is x itself. A press inside gives (0, 0).
void tst_FrameGeometry::grabOffsetOfPress_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("right edge at W-6") << QPoint(794, 300) << QPoint(0, 0);
    QTest::newRow("right edge at W-3") << QPoint(797, 300) << QPoint(3, 0);
    QTest::newRow("left edge") << QPoint(4, 300) << QPoint(4, 0);
    QTest::newRow("corner") << QPoint(2, 598) << QPoint(2, 2);
    QTest::newRow("inside") << QPoint(400, 300) << QPoint(0, 0);
}

void tst_FrameGeometry::grabOffsetOfPress() {
    QFETCH(QPoint, pos);
    QFETCH(QPoint, offset);
    QCOMPARE(grabOffset(pos, QSize(800, 600), kWindowBand), offset);
}

// The offset is added to the cursor for the right border, 950 + 3 = 953, and taken off for the
// left one, 50 - 2 = 48. The expected rectangles name two corner points, and QRect counts both as
// inside: 100 to 899 is 800 wide.
void tst_FrameGeometry::resizeByEdgeMovesGrabbedBorders_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("global");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("expected");
    // Window (100,100) 800x600: right = 899, bottom = 699. Minimum 200x150.
    QTest::newRow("right to cursor") << 2 << QPoint(950, 300) << QPoint(0, 0)
                                     << QRect(QPoint(100, 100), QPoint(950, 699));
    QTest::newRow("right with offset")
        << 2 << QPoint(950, 300) << QPoint(3, 0) << QRect(QPoint(100, 100), QPoint(953, 699));
    QTest::newRow("bottom") << 4 << QPoint(500, 650) << QPoint(0, 0)
                            << QRect(QPoint(100, 100), QPoint(899, 650));
    QTest::newRow("left grows") << 8 << QPoint(50, 300) << QPoint(2, 0)
                                << QRect(QPoint(48, 100), QPoint(899, 699));
    // A left border at 700 would leave 899 - 700 + 1 = 200, exactly the minimum, and is refused:
    // the border keeps its old place at 100 and does not go to the nearest allowed one. At 699 the
    // width is 201 and the border follows, so the comparison is strict.
    QTest::newRow("left stops at minimum")
        << 8 << QPoint(700, 300) << QPoint(0, 0) << QRect(QPoint(100, 100), QPoint(899, 699));
    QTest::newRow("left just above minimum")
        << 8 << QPoint(699, 300) << QPoint(0, 0) << QRect(QPoint(699, 100), QPoint(899, 699));
    QTest::newRow("left at minimum") << 8 << QPoint(700, 300) << QPoint(0, 0)
                                     << QRect(QPoint(100, 100), QPoint(899, 699));
    QTest::newRow("top stops at minimum")
        << 1 << QPoint(300, 560) << QPoint(0, 0) << QRect(QPoint(100, 100), QPoint(899, 699));
    QTest::newRow("top right") << 3 << QPoint(950, 80) << QPoint(0, 0)
                               << QRect(QPoint(100, 80), QPoint(950, 699));
    QTest::newRow("right bottom") << 6 << QPoint(950, 750) << QPoint(0, 0)
                                  << QRect(QPoint(100, 100), QPoint(950, 750));
    QTest::newRow("left top") << 9 << QPoint(90, 90) << QPoint(0, 0)
                              << QRect(QPoint(90, 90), QPoint(899, 699));
    QTest::newRow("left bottom") << 12 << QPoint(90, 750) << QPoint(0, 0)
                                 << QRect(QPoint(90, 100), QPoint(899, 750));
    QTest::newRow("no edge") << 0 << QPoint(10, 10) << QPoint(0, 0)
                             << QRect(QPoint(100, 100), QPoint(899, 699));
}

void tst_FrameGeometry::resizeByEdgeMovesGrabbedBorders() {
    QFETCH(int, edge);
    QFETCH(QPoint, global);
    QFETCH(QPoint, offset);
    QFETCH(QRect, expected);
    QCOMPARE(resizeByEdge(QRect(100, 100, 800, 600), edge, global, offset, QSize(200, 150)), expected);
}

// The cursor keeps its relative place over the restored window. At 960 of 1920 it stands at one
// half, so half of the normal width lies to its left: 960 - 400 = 560.
void tst_FrameGeometry::restoredLeftKeepsCursorShare_data() {
    QTest::addColumn<int>("gx");
    QTest::addColumn<int>("normalWidth");
    QTest::addColumn<int>("availableWidth");
    QTest::addColumn<int>("left");
    QTest::newRow("middle") << 960 << 800 << 1920 << 560;
    QTest::newRow("left end") << 0 << 800 << 1920 << 0;
    // 100 * 333 / 1366 is about 24.38, and 100 - 24.38 = 75.62 becomes 75. Cutting the share to 24
    // before subtracting would give 76.
    QTest::newRow("truncates toward zero") << 100 << 333 << 1366 << 75;
    QTest::newRow("right end") << 1920 << 800 << 1920 << 1120;
}

void tst_FrameGeometry::restoredLeftKeepsCursorShare() {
    QFETCH(int, gx);
    QFETCH(int, normalWidth);
    QFETCH(int, availableWidth);
    QFETCH(int, left);
    QCOMPARE(restoredLeft(gx, normalWidth, availableWidth), left);
}

// Content sizes go in and window sizes come out, 4 wider and 29 higher. Each axis is limited by
// itself: 1400x100 becomes 1366 wide but stays 100 + 29 = 129 high.
void tst_FrameGeometry::clampToScreenLimitsToWorkArea_data() {
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QSize>("window");
    QTest::newRow("fits") << QSize(300, 400) << QSize(304, 429);
    QTest::newRow("too big") << QSize(1500, 900) << QSize(1366, 728);
    QTest::newRow("only too wide") << QSize(1400, 100) << QSize(1366, 129);
}

void tst_FrameGeometry::clampToScreenLimitsToWorkArea() {
    QFETCH(QSize, content);
    QFETCH(QSize, window);
    QCOMPARE(clampToScreen(content.width(), content.height(), QRect(0, 0, 1366, 728)), window);
}

// On the left 6 is the first x that starts a drag. On the right of a 400 pixel strip 394 still
// does, although edgeRegion counts width - 6 as border already, so the two right limits differ by
// one pixel.
void tst_FrameGeometry::titleDragStartsOnlyInsideBand_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("starts");
    QTest::newRow("inside") << QPoint(100, 10) << true;
    QTest::newRow("top band") << QPoint(100, 5) << false;
    QTest::newRow("left band") << QPoint(5, 10) << false;
    QTest::newRow("first inside left") << QPoint(6, 10) << true;
    QTest::newRow("right band") << QPoint(395, 10) << false;
    QTest::newRow("last inside right") << QPoint(394, 10) << true;
}

void tst_FrameGeometry::titleDragStartsOnlyInsideBand() {
    QFETCH(QPoint, pos);
    QFETCH(bool, starts);
    QCOMPARE(startsTitleDrag(pos, 400), starts);
}

// press() gets no window, so the travel comes from cursor differences: (200, 110) to (250, 130)
// moves the window by (50, 20). The result is false while no press is held, and the window then
// stays put.
void tst_FrameGeometry::stripDragFollowsCursorInsideWorkArea() {
    FakeScreenGeometry screen(QRect(0, 0, 1366, 728));
    QWidget window;
    window.move(100, 100);
    StripDrag drag;
    QVERIFY(!drag.move(QPoint(300, 300), &window, &screen)); // not pressed: nothing
    drag.press(QPoint(200, 110));
    QVERIFY(drag.move(QPoint(250, 130), &window, &screen));
    QCOMPARE(window.pos(), QPoint(150, 120));
    // The work area's last pixel still counts as inside.
    QVERIFY(drag.move(QPoint(1365, 727), &window, &screen));
    QCOMPARE(window.pos(), QPoint(1265, 717));
    QCOMPARE(screen.m_cursorMoves, 0);
    drag.release();
    QVERIFY(!drag.move(QPoint(10, 10), &window, &screen));
    QCOMPARE(window.pos(), QPoint(1265, 717));
}

// A refused move leaves the window alone and sends the cursor back to its last accepted point. The
// last row of the work area is 727, so 740 is refused and (220, 700) restored with one cursor
// move.
void tst_FrameGeometry::stripDragPutsCursorBackOutside() {
    FakeScreenGeometry screen(QRect(0, 0, 1366, 728));
    QWidget window;
    window.move(100, 100);
    StripDrag drag;
    drag.press(QPoint(200, 110));
    QVERIFY(drag.move(QPoint(220, 700), &window, &screen));
    const QPoint placed = window.pos();
    QVERIFY(!drag.move(QPoint(230, 740), &window, &screen)); // below the work area
    QCOMPARE(window.pos(), placed);
    QCOMPARE(screen.m_cursor, QPoint(220, 700));
    QCOMPARE(screen.m_cursorMoves, 1);
}

QTEST_MAIN(tst_FrameGeometry)
#include "tst_FrameGeometry.moc"
