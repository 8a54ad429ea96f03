/*
 * Loads the module on first need and passes the login window's requests into it. Signing in or
 * quitting makes the workplace, while opening a web page only loads the module. A load is tried
 * once: its outcome is kept in m_module or m_failed, and later calls reuse it. A failure is
 * reported and asks the program to exit with 1.
 */
#include "workplace/WorkplaceLoader.h"

#include "app/FileLogger.h"
#include "login/Login.h"
#include "workplace/WorkplaceModule.h"
#include "workplace/WorkplaceSignIn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

// The path is built from the application's directory, so the application object must exist before
// the loader does.
WorkplaceLoader::WorkplaceLoader() : m_library(defaultModulePath()) {
    // Every symbol now: a module that does not fit the program fails here, not at its first call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

// Not unloaded: the module's objects live until the process ends.
WorkplaceLoader::~WorkplaceLoader() = default;

QString WorkplaceLoader::defaultModulePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quorvane-workplace.so");
}

bool WorkplaceLoader::checkModuleFile() {
    if (QFileInfo(m_library.fileName()).isFile())
        return true;
    // Marks the load as failed too, so module() will not try afterwards. QCoreApplication::exit
    // has no effect before the event loop runs, so a caller at start-up has to act on the false
    // itself.
    fail(QStringLiteral("missing"));
    return false;
}

void WorkplaceLoader::follow(WorkplaceSignIn& signIn) {
    Login* login = signIn.login();
    // The login window is the context, so the connection ends with it. `signIn` is captured by
    // reference and must stay alive until then or until the workplace is made.
    m_signedIn = QObject::connect(login, &Login::loginsuccess, login, [this, &signIn] {
        if (makeWorkplace(signIn))
            m_module->signedIn();
    });
    m_quit = QObject::connect(login, &Login::sigMainQuit, login, [this, &signIn] {
        if (makeWorkplace(signIn))
            m_module->quit();
        else
            QCoreApplication::exit(1);
    });
}

bool WorkplaceLoader::makeWorkplace(WorkplaceSignIn& signIn) {
    // destroyWorkplace() does not clear this flag, so one loader makes at most one workplace.
    if (m_workplaceMade)
        return true;
    QElapsedTimer clock;
    clock.start();
    if (!module())
        return false;
    // Splits the time for the log: with 120 ms here and 200 ms at the end, it reports 120 ms for
    // loading and 80 ms for making. A module already loaded for a login page gives about 0 here.
    const qint64 loaded = clock.elapsed();
    // From now on the main window answers the login window.
    QObject::disconnect(m_signedIn);
    QObject::disconnect(m_quit);
    m_module->makeWorkplace(signIn);
    m_workplaceMade = true;
    qvLog(LogName::Info)
        ->print(3, "[Start] workplace module loaded in %lld ms, workplace made in %lld ms", loaded,
                clock.elapsed() - loaded);
    return true;
}

void WorkplaceLoader::destroyWorkplace() {
    if (m_module)
        m_module->destroyWorkplace();
}

QWidget* WorkplaceLoader::makeRegistrationWindow(std::function<void(const QString& accountId)> closed) {
    WorkplaceModule* m = module();
    // Null when the module did not load; the user has been told by then, and the caller must be
    // ready for it.
    return m ? m->loginPages().makeRegistrationWindow(std::move(closed)) : nullptr;
}

QWidget* WorkplaceLoader::makePasswordWindow(const QString& url,
                                             std::function<void(const QString& accountId)> signIn) {
    WorkplaceModule* m = module();
    return m ? m->loginPages().makePasswordWindow(url, std::move(signIn)) : nullptr;
}

WorkplaceModule* WorkplaceLoader::module() {
    // After a failure m_module is still null, so this one return serves both outcomes without a
    // second message box.
    if (m_module || m_failed)
        return m_module;
    if (!m_library.load()) {
        fail(m_library.errorString());
        return nullptr;
    }
    const auto entry = reinterpret_cast<WorkplaceModuleEntry>(m_library.resolve(kWorkplaceModuleEntry));
    m_module = entry ? entry() : nullptr;
    if (!m_module)
        fail(QStringLiteral("no entry %1").arg(QLatin1String(kWorkplaceModuleEntry)));
    return m_module;
}

void WorkplaceLoader::fail(const QString& detail) {
    // Set before the message box, which runs an event loop of its own: a signal handled meanwhile
    // finds the failure settled and opens no second box.
    m_failed = true;
    const QString path = QDir::toNativeSeparators(m_library.fileName());
    std::fprintf(stderr, "QuorVane: cannot load %s: %s\n", qPrintable(path), qPrintable(detail));
    qvLog(LogName::Info)->print(1, "cannot load %s: %s", qPrintable(path), qPrintable(detail));
    QMessageBox::critical(nullptr, QStringLiteral("阔文软件"),
                          QStringLiteral("程序文件不完整，无法继续：%1\n请重新安装。").arg(path));
    QCoreApplication::exit(1);
}
