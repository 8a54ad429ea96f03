// By hand, under an X server: build/tests/bench_signin HOME-FOLDER [people] [departments]
// Signs user00001 in against the demo service with a generated organisation (10 000 people in 500
// departments by default) and prints the times from the login's success to the main window's
// first paint and to the contacts hub's sigInitFinish. Run it twice with the same folder: the
// first run is a first sign-in (the full organisation sync), the second a later one.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "login/Login.h"
#include "login/LoginPrompts.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "workplace/NeighbourHooks.h"
#include "storage/SqlCipherDriver.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "workplace/Workplace.h"

namespace {
// The first paint of the main window after the sign-in.
class FirstPaint : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 at = -1;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && at < 0 && clock->isValid())
            at = clock->elapsed();
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_signin HOME-FOLDER [people] [departments]\n");
        return 2;
    }
    // The user's files (stores, settings) stay in that folder from one run to the next.
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    const QString people = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("10000");
    const QString departments = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("500");

    DemoServiceProcess service;
    const QString settings = service.start(home + QStringLiteral("/service"),
                                           {QStringLiteral("--people"), people, QStringLiteral("--departments"),
                                            departments, QStringLiteral("--quiet-peer")},
                                           120000);
    if (settings.isEmpty()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(service.error()));
        return 1;
    }
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
    LoginPrompts::instance().notice = [](QWidget*, const QString&, const QString&) {};
    installNeighbourHooks();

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
        QObject::connect(hub, &Im_UserListManager::sigInitFinish, [&] {
            if (initAt < 0 && clock.isValid())
                initAt = clock.elapsed();
        });
        Login* login = main.loginWindow();
        QObject::connect(login, &Login::loginsuccess, [&] { clock.start(); });
        if (!QTest::qWaitForWindowExposed(login))
            return 1;
        QLineEdit* account = login->form().login_account->box()->lineEdit();
        account->setText(QStringLiteral("user00001"));
        login->form().login_passwd->setText(QStringLiteral("Demo@2026"));
        QTest::keyClick(login, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return initAt >= 0 && paint.at >= 0; }, 60000)) {
            std::fprintf(stderr, "bench: signed in %d, painted %lld, hub loaded %lld\n", int(clock.isValid()),
                         paint.at, initAt);
            return 1;
        }
        std::printf("login success to the main window painted: %lld ms\n", paint.at);
        std::printf("login success to the contacts hub loaded (sigInitFinish): %lld ms, %d people\n", initAt,
                    hub->allUserItems().size());
        // Resident memory once the first synchronisations have gone quiet (QV_BENCH_SETTLE seconds,
        // default 15, after the hub loaded).
        const int settle = qEnvironmentVariableIsSet("QV_BENCH_SETTLE") ? qEnvironmentVariableIntValue("QV_BENCH_SETTLE") : 15;
        QTest::qWait(1000 * settle);
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS") || line.startsWith("RssAnon"))
                    std::printf("signed in: %s\n", line.simplified().constData());
        std::printf("store key derivations in this process: %d\n", SqlCipherDriver::keyDerivations());
        main.on_MainQuit();
        if (!QTest::qWaitFor([&] { return main.isQuitting(); }, 10000))
            std::fprintf(stderr, "bench: the window did not quit\n");
    }
    service.stop();
    return 0;
}
