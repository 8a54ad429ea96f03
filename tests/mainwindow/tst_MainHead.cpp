// The head in the title strip: presence icon and greyed photo per status, own updates only,
// and the photo retry while the new head image is not on disk yet.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mainwindow/MainHead.h"
#include "personal/ImageFrame.h"
#include "tests/support/LookCheck.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/UserMenus.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Most tests drive the head through the signal hub, as the program does, and read the result from
// its child widgets. The hub is made in init, before the head, so that the head under test listens
// to the current one.
class tst_MainHead : public QObject {
    Q_OBJECT
private slots:
    void init();
    void statusShown_data();
    void statusShown();
    void otherUsersUpdateIgnored();
    void photoRetriedUntilWritten();
    void photoClickNeedsLeftButtonOnly_data();
    void photoClickNeedsLeftButtonOnly();
    void nameAndArrowReadOnTheDarkBand();

private:
    Qv_PublicSignal* m_hub = nullptr;
};

// Runs before each test function and each data row. The old hub is deleted before the new one is
// made, so two never exist together. Resetting the session values keeps one test's changes, such
// as the name 改名, out of the next.
void tst_MainHead::init() {
    delete m_hub;
    m_hub = new Qv_PublicSignal(this);
    setUserId(QStringLiteral("u-lina"));
    setUserName(QStringLiteral("李娜"));
    setUserHeadIco(QString());
}

void tst_MainHead::nameAndArrowReadOnTheDarkBand() {
    // The head sits on the main window's dark blue band: the name must be light and the
    // drop-down arrow a drawn caret, not black text beside a white square.
    QWidget band;
    band.setAutoFillBackground(true);
    QPalette dark = band.palette();
    dark.setColor(QPalette::Window, QColor(0x24, 0x4a, 0x7a));
    band.setPalette(dark);
    auto* head = new MainHead(&band);
    head->setUserInfo(QStringLiteral("李娜"), QString(), UserStatus(1));
    // The head is in no layout, so it has to be resized by hand. The minimum of 240 by 60 gives
    // the name room, so that a clipped text is the head's own doing.
    band.resize(head->sizeHint().expandedTo(QSize(240, 60)));
    head->resize(band.size());
    band.show();
    QVERIFY(QTest::qWaitForWindowExposed(&band));

    auto* name = head->findChild<QLabel*>(QStringLiteral("headname"));
    QVERIFY(name);
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(QStringLiteral("#e5e5e5")));
    QCOMPARE(name->font().pixelSize(), 14);
    const QStringList clipped = lookcheck::clippedTexts(head);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));

    auto* arrow = head->findChild<QPushButton*>(QStringLiteral("selectstatepushbutton"));
    QVERIFY(arrow);
    const QImage shot = band.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mainwindow/");
    QDir().mkpath(dir);
    // Saved before the pixel counts, so the picture is there to look at when one of them fails.
    shot.save(dir + QStringLiteral("main-head.png"));
    const QRect box(arrow->mapTo(&band, QPoint(0, 0)), arrow->size());
    int white = 0, light = 0;
    // QRect's bottom and right are the last pixels inside the rectangle, hence the comparison with
    // <=.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white += c.red() > 245 && c.green() > 245 && c.blue() > 245;
            // The band colour has lightness (122 + 36) / 2 = 79, so the background never counts as
            // light. A grey of 229 counts as light but not as white, which lets the caret pass
            // both checks while a white square fails the first.
            light += c.lightness() > 150;
        }
    QCOMPARE(white, 0);
    QVERIFY2(light > 8, qPrintable(QString::number(light)));
    // The menus under the arrow and the status button take the main menu's look.
    UserOperMenu oper(head);
    UserStatusMenu status(head);
    for (QMenu* menu : {oper.menu(), status.menu()}) {
        const QStringList problems = lookcheck::menuLookProblems(menu);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    }
}

void tst_MainHead::statusShown_data() {
    // The status set first is part of the case, because statuses 2 and 5 keep the icon that was
    // shown before them.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<double>("opacity");
    QTest::newRow("offline") << 1 << 0 << "Offline12" << 0.5;
    QTest::newRow("online after offline") << 0 << 1 << "Online12" << 1.0;
    QTest::newRow("busy") << 1 << 3 << "Busy12" << 1.0;
    QTest::newRow("away") << 1 << 4 << "Leave12" << 1.0;
    // Status 2 has no icon of its own here: after 3 the Busy12 picture stays, and the photo is at
    // full opacity.
    QTest::newRow("stealth keeps busy") << 3 << 2 << "Busy12" << 1.0;
    QTest::newRow("mobile keeps busy, normal photo") << 3 << 5 << "Busy12" << 1.0;
}

void tst_MainHead::statusShown() {
    QFETCH(int, before);
    QFETCH(int, status);
    QFETCH(QString, icon);
    QFETCH(double, opacity);
    MainHead head;
    head.setUserInfo(QStringLiteral("李娜"), QString(), UserStatus(before));
    // The rows that begin with busy pass through 0, then 3, then 2 or 5, so the photo has been
    // greyed once before the final status arrives.
    if (before == 3)
        head.on_UserStatusChange(UserStatus(0)); // a greyed photo must come back for 2 and 5
    emit m_hub->sigUserStatusChange(UserStatus(before));
    emit m_hub->sigUserStatusChange(UserStatus(status));
    // The icon is set through the button's style sheet, so the check looks for the file name in
    // that text.
    QVERIFY2(head.stateButton()->styleSheet().contains(icon + ".png"),
             qPrintable(head.stateButton()->styleSheet()));
    QCOMPARE(head.photo()->opacity(), opacity);
}

void tst_MainHead::otherUsersUpdateIgnored() {
    MainHead head;
    head.setUserInfo(QStringLiteral("李娜"), QString(), UserStatus(1));
    // The session name changes first, so a head that wrongly accepted the other user's update
    // would show 改名 at once. The same signal with the own id then proves that the new name was
    // there to be picked up.
    setUserName(QStringLiteral("改名"));
    emit m_hub->sigUserInfoUpdate(QStringLiteral("u-other"));
    QCOMPARE(head.shownName(), QStringLiteral("李娜"));
    QVERIFY(!head.photoRetryTimer()->isActive());
    emit m_hub->sigUserInfoUpdate(QStringLiteral("u-lina"));
    QCOMPARE(head.shownName(), QStringLiteral("改名"));
}

void tst_MainHead::photoRetriedUntilWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("head.png"));
    MainHead head;
    head.setUserInfo(QStringLiteral("李娜"), QString(), UserStatus(1));
    setUserHeadIco(path);
    // Counted before the updates, so a timer created for each update would show as a higher
    // number.
    const int timersBefore = head.findChildren<QTimer*>().size();
    for (int i = 0; i < 3; ++i)
        emit m_hub->sigUserInfoUpdate(QStringLiteral("u-lina"));
    // Three updates while the file is missing share one retry chain.
    QCOMPARE(head.findChildren<QTimer*>().size(), timersBefore);
    QVERIFY(head.photoRetryTimer()->isActive());
    QCOMPARE(head.photoRetryTimer()->interval(), MainHead::kPhotoRetryMs);
    // While the file is missing, the head keeps the picture it had and does not take the new path.
    QVERIFY(head.photo()->imagePath() != path);
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(path));
    // The macro runs the event loop while it waits. Without that the retry timer could not fire.
    QTRY_COMPARE_WITH_TIMEOUT(head.photo()->imagePath(), path, 2500);
    // The retry has to end with the first successful load, otherwise it would go on polling.
    QVERIFY(!head.photoRetryTimer()->isActive());
}

void tst_MainHead::photoClickNeedsLeftButtonOnly_data() {
    // The set of buttons held down during the press, not the button that caused it.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
}

void tst_MainHead::photoClickNeedsLeftButtonOnly() {
    QFETCH(int, buttons);
    QFETCH(bool, clicked);
    MainHead head;
    auto* frame = head.findChild<ImageFrame*>(QStringLiteral("image_frame"));
    QVERIFY(frame);
    QSignalSpy spy(frame, &ImageFrame::sig_clicked);
    // The causing button is the left one in each row and only the held set varies. The frame
    // therefore has to compare the whole set: left alone is a click, while left and right together
    // is none.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::MouseButtons(buttons),
                      Qt::NoModifier);
    // sendEvent delivers at once and needs no visible window, so the spy can be read on the next
    // line.
    QApplication::sendEvent(frame, &press);
    QCOMPARE(spy.count(), clicked ? 1 : 0);
}

QTEST_MAIN(tst_MainHead)
#include "tst_MainHead.moc"
