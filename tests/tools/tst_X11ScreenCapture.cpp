// The X11 stand-ins of the screenshot tool on a real X server: the desktop grab shows the
// windows the test opens, and the window under a point is the top-most of them, the tool's
// own window passed over.
#include <QPainter>
#include <QWidget>
#include <QtTest>

#include "platform/ScreenCapture.h"

namespace {
class ColourWindow : public QWidget {
public:
    ColourWindow(const QColor& c, const QRect& geometry) : m_colour(c) {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};
} // namespace

class tst_X11ScreenCapture : public QObject {
    Q_OBJECT

private slots:
    void findsTheTopMostWindowAndGrabsIt() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        ScreenCapture* capture = ScreenCapture::instance();
        QVERIFY(capture->findsWindows());
        ColourWindow below(QColor(200, 30, 30), QRect(100, 100, 300, 200));
        ColourWindow above(QColor(30, 30, 200), QRect(250, 150, 200, 150));
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        above.show();
        QVERIFY(QTest::qWaitForWindowExposed(&above));
        QTest::qWait(100);
        QCOMPARE(capture->windowAt(QPoint(120, 120), 0), below.frameGeometry());
        QCOMPARE(capture->windowAt(QPoint(300, 200), 0), above.frameGeometry());
        // The tool's own window is passed over: the one below it is found.
        QCOMPARE(capture->windowAt(QPoint(300, 200), quintptr(above.winId())), below.frameGeometry());
        QVERIFY(!capture->windowAt(QPoint(5, 1000), 0).isValid() ||
                !capture->windowAt(QPoint(5, 1000), 0).intersects(below.frameGeometry()));
        const QImage desktop = capture->grabDesktop().toImage();
        QVERIFY(!desktop.isNull());
        QCOMPARE(desktop.pixelColor(120, 120), QColor(200, 30, 30));
        QCOMPARE(desktop.pixelColor(300, 200), QColor(30, 30, 200));
        QCOMPARE(deviceRect(QRect(10, 10, 20, 20), 1.5), QRect(15, 15, 30, 30));
    }
};

QTEST_MAIN(tst_X11ScreenCapture)
#include "tst_X11ScreenCapture.moc"
