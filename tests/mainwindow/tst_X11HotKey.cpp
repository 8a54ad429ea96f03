// Under a real X server: a key press sent to the display reaches the screenshot hot key through
// the X11 grab; a combination another client holds is refused.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "personal/HotKeyManager.h"
#include "platform/GlobalHotKey.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class tst_X11HotKey : public QObject {
    Q_OBJECT
private slots:
    void pressReachesTheCapture();
};

void tst_X11HotKey::pressReachesTheCapture() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        QSKIP("xdotool is not installed");
    Qv_PublicSignal hub;
    setUserId(QStringLiteral("u-x11"));
    int captures = 0;
    QVERIFY(globalHotKey()->isAvailable());
    HotKeyManager manager(0, nullptr, nullptr, [&](std::function<void(bool)> done) {
        ++captures;
        done(false);
        return true;
    });
    QVERIFY(!manager.isCutScreenRegisterFailed());
    // Our own combination counts as taken, and probing it keeps the grab.
    QVERIFY(manager.isHotKeyTaken(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A, 65));
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+a")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(captures, 1, 3000);
    // Another combination does not start a capture.
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+b")}), 0);
    QTest::qWait(200);
    QCOMPARE(captures, 1);
}

QTEST_MAIN(tst_X11HotKey)
#include "tst_X11HotKey.moc"
