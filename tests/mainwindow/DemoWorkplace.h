#pragma once
// The end-to-end tests' way into the program: the demo service started in a folder of the test
// run, the client pointed at it over "http" with the program's own start-up install, and a
// sign-in typed into the login window. Each returns false (the caller's QVERIFY fails) when a
// step does not come.

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "login/Login.h"
#include "login/LoginPrompts.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NeighbourHooks.h"
#include "tests/support/localservice/DemoServiceProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace DemoWorkplace {

inline bool startService(DemoServiceProcess& service, const QString& folderName, const QStringList& arguments = {})
{
    const QString settings =
        service.start(qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QLatin1Char('/') + folderName, arguments);
    if (settings.isEmpty()) {
        qWarning("demo service: %s", qPrintable(service.error()));
        return false;
    }
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
    LoginPrompts::instance().notice = [](QWidget*, const QString&, const QString&) {};
    installNeighbourHooks(); // as the program does
    return true;
}

inline bool signIn(MainWindow& main, const QString& account, const QString& password = QStringLiteral("Demo@2026"))
{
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
