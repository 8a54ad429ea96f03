// By hand, under an X server: build/tests/bench_signin HOME-FOLDER [people|demo] [departments]
// Signs user00001 in against the demo service with a generated organisation (10 000 people in 500
// departments by default), or lina against the demo company ("demo"), and prints the times from
// the login's success to the main window's first paint and to the contacts hub's sigInitFinish.
// Run it twice with the same folder: the first run is a first sign-in (the full organisation
// sync), the second a later one. With QV_BENCH_MODULES=1 every module of the work area and the
// task diagram are opened once before the memory is read, as a user who has looked at all of them;
// with QV_BENCH_IDLE=SECONDS the CPU used while left alone afterwards is printed, and each thread's
// share and wake-ups (QV_BENCH_IDLE_FROM=SECONDS: not before that long after the sign-in).
// With QV_BENCH_ICONS=1 it waits for the queue of head pictures the first sign-in downloads and
// prints how many, how long from the hub's load until the last one ended, and the process's CPU
// time over that stretch. With the memory it prints the heap in use (every arena) and how many
// downloads have not ended yet.
// QV_BENCH_SHEETS=1 prints the widgets that carry a style sheet of their own.
// Its memory is not the client's: it links the workplace in and sets up neither the application's
// style sheet nor its translators. tests/mainwindow/bench_memory.sh reads the real program's.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "app/AppEntry.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "pages/AlonePageManager.h"
#include "storage/SqlCipherDriver.h"
#include "tests/support/BenchProcessReport.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "transfer/Downloader.h"
#include "workplace/Workplace.h"

namespace {
// The first paint of the main window after the sign-in.
class FirstPaint : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 at = -1;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && at < 0 && clock->isValid())
            at = clock->elapsed();
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_signin HOME-FOLDER [people] [departments]\n");
        return 2;
    }
    // The user's files (stores, settings) stay in that folder from one run to the next.
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    // As the program does before its application object exists.
    prepareProcess(1, argv);
    QApplication app(argc, argv);
    const QString people = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("10000");
    const QString departments = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("500");
    const bool demo = people == QLatin1String("demo");
    QStringList arguments{QStringLiteral("--quiet-peer")};
    if (!demo)
        arguments << QStringLiteral("--people") << people << QStringLiteral("--departments") << departments;

    DemoServiceProcess service;
    const QString settings = service.start(home + QStringLiteral("/service"), arguments, 120000);
    if (settings.isEmpty()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(service.error()));
        return 1;
    }
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
    FakeLoginPrompts loginPrompts;

    QElapsedTimer clock;
    FirstPaint paint;
    paint.clock = &clock;
    qint64 initAt = -1;
    {
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        main.installEventFilter(&paint);
        Im_UserListManager* hub = Im_UserListManager::instance();
        if (!hub) {
            std::fprintf(stderr, "bench: no contacts hub\n");
            return 1;
        }
        double cpuAtInit = -1.0;
        int iconsAtInit = 0;
        QObject::connect(hub, &Im_UserListManager::sigInitFinish, [&] {
            if (initAt < 0 && clock.isValid()) {
                initAt = clock.elapsed();
                cpuAtInit = processCpuSeconds();
                if (Downloader* downloads = Downloader::instance())
                    iconsAtInit = downloads->pendingCount();
            }
        });
        Login* login = main.loginWindow();
        QObject::connect(login, &Login::loginsuccess, [&] { clock.start(); });
        if (!QTest::qWaitForWindowExposed(login))
            return 1;
        QLineEdit* account = login->form().login_account->box()->lineEdit();
        account->setText(demo ? QStringLiteral("lina") : QStringLiteral("user00001"));
        login->form().login_passwd->setText(QStringLiteral("Demo@2026"));
        QTest::keyClick(login, Qt::Key_Return);
        // An event loop that looks every 20 ms, not QTest::qWaitFor: that one sleeps 10 ms between
        // its passes, and the sign-in's hundreds of requests in turn each waited for a sleep.
        const auto waitUntil = [](const std::function<bool()>& done, int ms) {
            QElapsedTimer waited;
            waited.start();
            QEventLoop loop;
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                if (done() || waited.elapsed() > ms)
                    loop.quit();
            });
            look.start(20);
            if (!done())
                loop.exec();
            return done();
        };
        if (!waitUntil([&] { return initAt >= 0 && paint.at >= 0; }, 60000)) {
            std::fprintf(stderr, "bench: signed in %d, painted %lld, hub loaded %lld\n", int(clock.isValid()),
                         paint.at, initAt);
            return 1;
        }
        std::printf("login success to the main window painted: %lld ms\n", paint.at);
        std::printf("login success to the contacts hub loaded (sigInitFinish): %lld ms, %d people\n", initAt,
                    hub->allUserItems().size());
        // With QV_BENCH_ICONS=1, waits for the queue, which starts with the hub's load. The wait
        // looks every 100 ms (QTest::qWaitFor would wake the process every 10 ms itself).
        Downloader* downloads = Downloader::instance();
        if (downloads && qEnvironmentVariableIntValue("QV_BENCH_ICONS") > 0) {
            QEventLoop wait;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (downloads->pendingCount() == 0 || clock.elapsed() - initAt > 600000)
                    wait.quit();
            });
            poll.start(100);
            wait.exec();
            std::printf(
                "icon queue: %d downloads ended %lld ms after the hub loaded, %.2f s of CPU, %d left\n",
                iconsAtInit, clock.elapsed() - initAt, processCpuSeconds() - cpuAtInit,
                downloads->pendingCount());
        }
        // Resident memory once the first synchronisations have gone quiet (QV_BENCH_SETTLE seconds,
        // default 15, after the hub loaded).
        const int settle = qEnvironmentVariableIsSet("QV_BENCH_SETTLE")
                               ? qEnvironmentVariableIntValue("QV_BENCH_SETTLE")
                               : 15;
        if (qEnvironmentVariableIntValue("QV_BENCH_MODULES") > 0) {
            QTest::qWait(3000);
            for (int page = 1; page < MainWork::kPageCount; ++page) {
                main.mainWork()->setCurWidget(page);
                QTest::qWait(2000);
            }
            main.mainWork()->setCurWidget(0);
            AlonePageManager::instance()->showQuorWidget();
            QTest::qWait(4000);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits("QuorWidget"))
                    w->close();
            std::printf("every module and the task diagram opened once\n");
        }
        QTest::qWait(1000 * settle);
        printMemoryReading();
        if (downloads)
            std::printf("signed in: downloads not ended: %d\n", downloads->pendingCount());
        std::printf("store key derivations in this process: %d\n", SqlCipherDriver::keyDerivations());
        printIdleUse(clock);
        main.on_MainQuit();
        if (!QTest::qWaitFor([&] { return main.isQuitting(); }, 10000))
            std::fprintf(stderr, "bench: the window did not quit\n");
    }
    service.stop();
    return 0;
}
