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
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <malloc.h>
#include <unistd.h>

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
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/ThreadSchedStats.h"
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
// utime + stime of the whole process, in seconds.
double processCpuSeconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? (f.at(11).toDouble() + f.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK)) : -1.0;
}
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
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS") || line.startsWith("RssAnon") || line.startsWith("RssFile") ||
                    line.startsWith("RssShmem") || line.startsWith("Threads"))
                    std::printf("signed in: %s\n", line.simplified().constData());
        // The live heap: what the allocator has handed out and not had back, in every arena.
        const struct mallinfo2 heap = mallinfo2();
        std::printf("signed in: heap in use: %zu kB\n", (heap.uordblks + heap.hblkhd) / 1024);
        if (downloads)
            std::printf("signed in: downloads not ended: %d\n", downloads->pendingCount());
        // Where it is: resident kB per mapped file, the heap and the other anonymous mappings.
        if (qEnvironmentVariableIntValue("QV_BENCH_SMAPS") > 0) {
            QFile smaps(QStringLiteral("/proc/self/smaps"));
            QMap<QString, qint64> byName;
            if (smaps.open(QIODevice::ReadOnly)) {
                QString name;
                for (const QByteArray& line : smaps.readAll().split('\n')) {
                    const QList<QByteArray> f = line.simplified().split(' ');
                    if (!f.isEmpty() && f.first().contains('-') && !f.first().endsWith(':'))
                        name = f.size() > 5 ? QString::fromLocal8Bit(f.at(5)) : QStringLiteral("[anonymous]");
                    else if (f.size() > 1 && f.first() == "Rss:")
                        byName[name] += f.at(1).toLongLong();
                }
            }
            QList<QPair<qint64, QString>> sorted;
            for (auto it = byName.cbegin(); it != byName.cend(); ++it)
                sorted << qMakePair(it.value(), it.key());
            std::sort(sorted.begin(), sorted.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            for (int k = 0; k < sorted.size() && k < 30; ++k)
                std::printf("  %7lld kB %s\n", sorted.at(k).first, qPrintable(sorted.at(k).second));
        }
        // QV_BENCH_SHEETS=1: the widgets that carry a style sheet of their own (each parsed and kept
        // apart), by class, window and sheet length, the most characters first.
        if (qEnvironmentVariableIntValue("QV_BENCH_SHEETS") > 0) {
            QMap<QString, QPair<int, qint64>> sheets;
            for (QWidget* w : QApplication::allWidgets()) {
                const QString sheet = w->styleSheet();
                if (sheet.isEmpty())
                    continue;
                // The nearest widget above with a sheet of its own: the same sheet there again is
                // parsed twice for nothing.
                QWidget* above = w->parentWidget();
                while (above && above->styleSheet().isEmpty())
                    above = above->parentWidget();
                const QString key =
                    QStringLiteral("%1 in %2, %3 characters, under %4")
                        .arg(QString::fromLatin1(w->metaObject()->className()),
                             QString::fromLatin1(w->window()->metaObject()->className()))
                        .arg(sheet.size())
                        .arg(above ? QStringLiteral("%1 (%2%3)")
                                         .arg(QString::fromLatin1(above->metaObject()->className()))
                                         .arg(above->styleSheet().size())
                                         .arg(above->styleSheet() == sheet ? QStringLiteral(", the same")
                                                                           : QString())
                                   : QStringLiteral("none"));
                sheets[key].first += 1;
                sheets[key].second += sheet.size();
            }
            QList<QPair<qint64, QString>> byChars;
            int widgets = 0;
            for (auto it = sheets.cbegin(); it != sheets.cend(); ++it) {
                byChars << qMakePair(it.value().second,
                                     QStringLiteral("%1 x %2").arg(it.value().first).arg(it.key()));
                widgets += it.value().first;
            }
            std::sort(byChars.begin(), byChars.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            std::printf("signed in: %d widgets with a sheet of their own\n", widgets);
            for (int k = 0; k < byChars.size() && k < 80; ++k)
                std::printf("  %7lld %s\n", byChars.at(k).first, qPrintable(byChars.at(k).second));
        }
        std::printf("store key derivations in this process: %d\n", SqlCipherDriver::keyDerivations());
        // CPU used while left alone for QV_BENCH_IDLE seconds. A plain event loop waits here:
        // QTest::qWait would wake the process every 10 ms itself.
        if (const int idle = qEnvironmentVariableIntValue("QV_BENCH_IDLE"); idle > 0) {
            const auto cpu = processCpuSeconds;
            // QV_BENCH_IDLE_FROM=SECONDS: the window starts that long after the sign-in at the earliest.
            if (const qint64 from = qEnvironmentVariableIntValue("QV_BENCH_IDLE_FROM") * 1000LL;
                from > clock.elapsed()) {
                QEventLoop wait;
                QTimer::singleShot(int(from - clock.elapsed()), &wait, &QEventLoop::quit);
                wait.exec();
            }
            const qint64 startedAt = clock.elapsed();
            const double before = cpu();
            const QMap<QString, ThreadSchedStat> threadsBefore =
                threadSchedStats(QStringLiteral("/proc/self/task"));
            QElapsedTimer wall;
            wall.start();
            QEventLoop loop;
            QTimer::singleShot(idle * 1000, &loop, &QEventLoop::quit);
            loop.exec();
            const double used = cpu() - before;
            const QMap<QString, ThreadSchedStat> threadsAfter =
                threadSchedStats(QStringLiteral("/proc/self/task"));
            std::printf("idle from +%lld s: %.2f s of CPU in %.1f s, %.3f %% of a core\n", startedAt / 1000,
                        used, wall.elapsed() / 1000.0, 100.0 * used / (wall.elapsed() / 1000.0));
            for (auto it = threadsAfter.cbegin(); it != threadsAfter.cend(); ++it) {
                const ThreadSchedStat was = threadsBefore.value(it.key());
                if (it.value().runs > was.runs)
                    std::printf("  %s: %.1f ms, %lld wake-ups\n", qPrintable(it.key()),
                                (it.value().cpuNs - was.cpuNs) / 1e6, it.value().runs - was.runs);
            }
        }
        main.on_MainQuit();
        if (!QTest::qWaitFor([&] { return main.isQuitting(); }, 10000))
            std::fprintf(stderr, "bench: the window did not quit\n");
    }
    service.stop();
    return 0;
}
