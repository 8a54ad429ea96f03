// The panel's painted separators rendered into images: colours and places of the vertical line's
// stretches and of the caret line under the function tree, probed pixel by pixel.
#include <QImage>
#include <QTest>

#include "pages/MainSplitLine.h"
#include "pages/OperatePanelSplitLines.h"

namespace {
// No line under test is painted in this colour, so a pixel that still holds it was never touched
// by the widget.
const QRgb kBlank = qRgb(1, 2, 3);

// DrawChildren without DrawWindowBackground keeps the widget's own background off the image; with
// it, kBlank would be painted over and the blank checks would fail. The size is fixed first
// because the expected places depend on it.
QImage rendered(QWidget& w, const QSize& size) {
    w.setFixedSize(size);
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBlank);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
} // namespace

class tst_SplitLines : public QObject {
    Q_OBJECT
private slots:
    void mainLine_data();
    void mainLine();
    void caretLine_data();
    void caretLine();
};

void tst_SplitLines::mainLine_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("colour");
    // Height 100: dark 0..50, light 51..81, dark 82..99.
    QTest::newRow("top") << 0 << "#cfd3db";
    // Each change of colour is probed on both sides, 50 and 51, then 81 and 82, so a shift by one
    // row fails.
    QTest::newRow("before the light stretch") << 50 << "#cfd3db";
    QTest::newRow("light begins") << 51 << "#dce3ec";
    QTest::newRow("light ends 19 above the bottom") << 81 << "#dce3ec";
    QTest::newRow("dark again") << 82 << "#cfd3db";
    QTest::newRow("bottom row") << 99 << "#cfd3db";
}

void tst_SplitLines::mainLine() {
    QFETCH(int, y);
    QFETCH(QString, colour);
    MainSplitLine line;
    QCOMPARE(line.objectName(), QStringLiteral("MainSplitLine"));
    const QImage img = rendered(line, QSize(3, 100));
    // name() returns lower-case #rrggbb, so the colours in the table must be written in lower
    // case.
    QCOMPARE(QColor(img.pixel(0, y)).name(), colour);
    QCOMPARE(img.pixel(1, y), kBlank); // one pixel wide
}

void tst_SplitLines::caretLine_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("drawn");
    // Width 200, height 5: q = 50, the caret's feet at x 65 and 73, its tip at (69, 0).
    QTest::newRow("15 in from the left") << QPoint(15, 4) << true;
    QTest::newRow("left of the start") << QPoint(14, 4) << false;
    QTest::newRow("left foot") << QPoint(65, 4) << true;
    QTest::newRow("tip on the top row") << QPoint(69, 0) << true;
    QTest::newRow("under the tip is open") << QPoint(69, 4) << false;
    // Halfway down the right side: two right of and two below the tip (69, 0), on the way to the
    // foot (73, 4).
    QTest::newRow("right flank") << QPoint(71, 2) << true;
    QTest::newRow("right end 15 in") << QPoint(185, 4) << true;
    QTest::newRow("past the right end") << QPoint(186, 4) << false;
    QTest::newRow("above the line") << QPoint(120, 3) << false;
}

void tst_SplitLines::caretLine() {
    QFETCH(QPoint, at);
    QFETCH(bool, drawn);
    OperatePanelSplitLines lines;
    const QImage img = rendered(lines, QSize(200, 5));
    QCOMPARE(img.pixel(at) == QColor(QStringLiteral("#647092")).rgb(), drawn);
    // Being another colour is not enough: a blended edge pixel would pass the comparison above but
    // fails here.
    if (!drawn)
        QCOMPARE(img.pixel(at), kBlank);
}

QTEST_MAIN(tst_SplitLines)
#include "tst_SplitLines.moc"
