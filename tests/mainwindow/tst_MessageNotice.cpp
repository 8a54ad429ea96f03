// The notice pop-up: its text lines, its place at the screen corner, its clicks and its one
// release after the fade-out.
#include "mainwindow/MessageNoticeWidget.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Drives a MessageNoticeWidget on its own, with no main window: setNoticeInfo fills it, and the
// labels, geometry and signals are read back. Closing runs in real time, from startDisappearTimer
// through the fade to releaseSelf and sig_releaseSelf, so that test waits for over a second. The
// widget is built hidden and already in place, and a test calls show() where visibility or clicks
// matter.
class tst_MessageNotice : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void sitsAtTheCorner();
    void cornerGeometry();
    void clicks_data();
    void clicks();
    void closedOnceAfterFade();
};

void tst_MessageNotice::lines_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<int>("height");
    // Eighty wide characters overflow one line as well as two, so each label that is shown has to
    // be shortened.
    const QString longText = QString(80, QChar(0x6587));
    // The height of 0 is never compared, because lines() returns early when no label is shown.
    QTest::newRow("none") << ""
                          << "" << false << false << 0;
    QTest::newRow("first only") << longText << "" << true << false << 32;
    QTest::newRow("second only") << "" << longText << false << true << 32;
    // Two texts share the space of one: each label gets a single line of 16 px instead of a
    // wrapped 32 px.
    QTest::newRow("both") << longText << longText << true << true << 16;
}

void tst_MessageNotice::lines() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, firstShown);
    QFETCH(bool, secondShown);
    QFETCH(int, height);
    MessageNoticeWidget notice;
    notice.setNoticeInfo({QStringLiteral("u1"), 10001, QString(), QStringLiteral("王芳"), first, second});
    notice.show();
    QCOMPARE(notice.titleLabel()->text(), QStringLiteral("王芳"));
    // Only the row with the first text alone saves a picture; QV_BUILD_DIR has to be defined as a
    // string literal for the path to join up.
    if (firstShown && !secondShown) {
        const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mainwindow");
        QDir().mkpath(dir);
        QVERIFY(notice.grab().save(dir + QStringLiteral("/notice.png")));
    }
    QCOMPARE(notice.firstLabel()->isVisible(), firstShown);
    QCOMPARE(notice.secondLabel()->isVisible(), secondShown);
    QLabel* shown = firstShown ? notice.firstLabel() : secondShown ? notice.secondLabel() : nullptr;
    if (!shown)
        return;
    QCOMPARE(shown->height(), height);
    QCOMPARE(shown->width(), 171);
    // Elided at the right: one line is at most 171 px, a wrapped label at most 332 px of text.
    const int limit = height == 16 ? 171 : 332;
    QVERIFY(shown->text().endsWith(QChar(0x2026)));
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= limit);
    QCOMPARE(shown->wordWrap(), height == 32);
}

void tst_MessageNotice::sitsAtTheCorner() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    MessageNoticeWidget a;
    MessageNoticeWidget b;
    // QRect::right() and bottom() name the last pixel inside, so the notice leaves one pixel free
    // at each edge.
    QCOMPARE(a.geometry().right(), area.right() - 1);
    QCOMPARE(a.geometry().bottom(), area.bottom() - 1);
    QCOMPARE(a.size(), QSize(270, 85));
    // A second notice takes the very same place; notices are not stacked.
    QCOMPARE(b.geometry(), a.geometry());
    QVERIFY(a.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!a.isVisible());
}

void tst_MessageNotice::cornerGeometry() {
    // A task bar at the bottom leaves 1040 of 1080 pixels.
    QCOMPARE(MessageNoticeWidget::cornerGeometry(QRect(0, 0, 1920, 1040), QSize(270, 85)),
             QRect(1649, 954, 270, 85));
}

void tst_MessageNotice::clicks_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
}

void tst_MessageNotice::clicks() {
    QFETCH(int, button);
    QFETCH(int, clicks);
    MessageNoticeWidget notice;
    notice.setNoticeInfo({QStringLiteral("g-7"), 20001, QString(), QStringLiteral("研发协作群"), "你好", ""});
    notice.show();
    QSignalSpy spy(&notice, &MessageNoticeWidget::sig_mnWidgetClick);
    QTest::mouseClick(&notice, Qt::MouseButton(button), Qt::NoModifier, QPoint(120, 70));
    QCOMPARE(spy.count(), clicks);
    if (clicks) {
        // The signal carries the id and the type number that were given to setNoticeInfo.
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("g-7"));
        QCOMPARE(spy.first().at(1).toInt(), 20001);
    }
    // A click does not hide the notice by itself, whichever button was used.
    QVERIFY(notice.isVisible());
}

void tst_MessageNotice::closedOnceAfterFade() {
    MessageNoticeWidget notice;
    notice.setNoticeInfo({QStringLiteral("u1"), 1, QString(), QStringLiteral("t"), "a", "b"});
    notice.show();
    QSignalSpy released(&notice, &MessageNoticeWidget::sig_releaseSelf);
    QSignalSpy closing(&notice, &MessageNoticeWidget::releaseSelf);
    // Longer than the fade, or every tick would restart it before it ends.
    notice.startDisappearTimer(1100);
    notice.startDisappearTimer(1100); // a second start must not close twice
    // At 1200 ms the 1100 ms timer has fired once and the fade is running; the next tick would
    // come at about 2200 ms.
    QTest::qWait(1200);
    // A close request during the fade restarts it; the release still comes once.
    notice.on_messagenotice_close_pushButton_clicked();
    QCOMPARE(notice.animation()->endValue().toDouble(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 4000);
    // Leaves time for a second release to show up before the counts are compared.
    QTest::qWait(200);
    QCOMPARE(released.count(), 1);
    QCOMPARE(closing.count(), 1);
    QVERIFY(!notice.isVisible());
}

QTEST_MAIN(tst_MessageNotice)
#include "tst_MessageNotice.moc"
