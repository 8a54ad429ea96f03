#pragma once
// The end-to-end tests' way into the program: the demo service started in a folder of the test
// run, the client pointed at it over "http" for the program's own workplace, and a
// sign-in typed into the login window. Each returns false (the caller's QVERIFY fails) when a
// step does not come.

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/localservice/DemoServiceProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

namespace DemoWorkplace {

// What a signed-in session must not print, collected while a catcher lives: bare debug lines,
// style sheets the parser rejects, timers started with a negative interval. Everything still
// goes on to the handler that was installed before.
class NoiseCatcher {
public:
    NoiseCatcher() {
        lines().clear();
        previous() = qInstallMessageHandler(&NoiseCatcher::collect);
    }
    ~NoiseCatcher() { qInstallMessageHandler(previous()); }
    NoiseCatcher(const NoiseCatcher&) = delete;
    NoiseCatcher& operator=(const NoiseCatcher&) = delete;

    QStringList noise() const { return lines(); }

private:
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtDebugMsg || text.contains(QLatin1String("QCssParser")) ||
            text.contains(QLatin1String("Could not parse")) || text.contains(QLatin1String("startTimer")))
            lines() << text;
        if (previous())
            previous()(type, context, text);
    }
};

inline bool startService(DemoServiceProcess& service, const QString& folderName,
                         const QStringList& arguments = {}) {
    const QString settings = service.start(
        qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QLatin1Char('/') + folderName, arguments);
    if (settings.isEmpty()) {
        qWarning("demo service: %s", qPrintable(service.error()));
        return false;
    }
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
    // The login window's notices are not shown, for the rest of the run.
    static FakeLoginPrompts quietLogin;
    return true;
}

inline bool signIn(MainWindow& main, const QString& account,
                   const QString& password = QStringLiteral("Demo@2026")) {
    Login* login = main.loginWindow();
    if (!login || !QTest::qWaitForWindowExposed(login))
        return false;
    QLineEdit* box = login->form().login_account->box()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, account);
    QTest::keyClicks(login->form().login_passwd, password);
    QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
    QTest::keyClick(login, Qt::Key_Return);
    return signedIn.wait(15000);
}

} // namespace DemoWorkplace
