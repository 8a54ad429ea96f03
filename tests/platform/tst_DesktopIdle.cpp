#include "platform/AudioPlayerProcess.h"
#include "platform/IdleTime.h"
#include "platform/WindowAttention.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QWidget>
#include <QtTest>

// Runs under a real X server: the idle time must come from the screen-saver extension.
class tst_DesktopIdle : public QObject {
    Q_OBJECT
private slots:
    void idleTimeComesFromTheXServer() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform");
        DesktopIdleSource source;
        QVERIFY(source.usesX());
        const qint64 first = source.idleMillis();
        // Nobody touches the virtual display: its idle time only grows, and input noted by
        // the application does not reset it (only real X input does).
        source.noteInput();
        QTest::qWait(150);
        QVERIFY2(source.idleMillis() >= first + 100, qPrintable(QString::number(source.idleMillis())));
    }

    void caretBlinkIsHalfTheFlashCycle() {
        const int cycle = QGuiApplication::styleHints()->cursorFlashTime();
        QCOMPARE(windowAttention()->caretBlinkMs(), cycle > 0 ? cycle / 2 : 0);
        QWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        windowAttention()->flash(&w, 250, 2);
        windowAttention()->stop(&w);
        windowAttention()->stop(nullptr);
    }

    void playerArgumentsKeepThePathWhole() {
        const QString path = QStringLiteral("/tmp/a b;\"c\" $(x).amr");
        QCOMPARE(audioPlayerArguments(path), (QStringList{"-autoexit", "-nodisp", path}));
    }
};

QTEST_MAIN(tst_DesktopIdle)
#include "tst_DesktopIdle.moc"
