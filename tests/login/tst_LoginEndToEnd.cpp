// The whole sign-in against the local demo service in its own process: account and password
// typed, Enter pressed, the HTTP login, the engine's login over TCP, and the success reaching
// the program's main window. Screenshots of the login window and the signed-in state are written to
// the build folder.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/LookCheck.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

// Drives one complete sign-in through the real windows, with the demo service running as a
// separate process. The service is started first and writes a settings file whose path the client
// is given, and only then is the Workplace built with its login and main windows. Typed keys start
// the login; the main window's signal marks its end, after which session values, the stored
// account and the visible texts are compared.
class tst_LoginEndToEnd : public QObject {
    Q_OBJECT
    DemoServiceProcess m_service;
    FakeLoginPrompts m_prompts;

    static QString shotDir() {
        const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/login");
        QDir().mkpath(dir);
        return dir;
    }

private slots:
    void initTestCase() {
        // QV_TEST_TMP moves the service's folder elsewhere; without it the system's temporary
        // folder is used.
        const QString folder =
            qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QStringLiteral("/service");
        const QString path = m_service.start(folder);
        // An empty path means that the service did not start, and its own error text then becomes
        // the failure message.
        QVERIFY2(!path.isEmpty(), qPrintable(m_service.error()));
        QVERIFY(QFile::exists(path));
        InstallSettings::setFilePath(path);
        setUseHttpsScheme(false);
    }
    // Qt Test also calls this when a test has failed, so the service process is stopped then too.
    void cleanupTestCase() { m_service.stop(); }

    void signInWithTypedAccount() {
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        Login* login = main.loginWindow();
        QVERIFY(login);
        QVERIFY(QTest::qWaitForWindowExposed(login));
        // A picture taken during the fade would show a half-transparent window.
        QTest::qWait(600); // the fade-in
        QVERIFY(login->grab().save(shotDir() + QStringLiteral("/login-window.png")));
        QVERIFY(lookcheck::looksFinished(login, QStringLiteral("login window")));
        QCOMPARE(login->form().username->text(), QStringLiteral("员工姓名"));

        QLineEdit* account = login->form().login_account->box()->lineEdit();
        QTest::mouseClick(account, Qt::LeftButton);
        QTest::keyClicks(account, QStringLiteral("lina"));
        QTest::keyClicks(login->form().login_passwd, QStringLiteral("Demo@2026"));
        QCOMPARE(login->form().login_account->accountText(), QStringLiteral("lina"));
        // The spy exists before Enter is pressed, so the signal cannot be missed.
        QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
        QTest::keyClick(login, Qt::Key_Return);
        // Progress has to show as soon as the key press returns, before the event loop can deliver
        // a reply.
        QVERIFY(login->isShowingProgress());
        // The wait covers the HTTP login and the TCP login together. If it runs out, the collected
        // notices are printed to tell why.
        QVERIFY2(signedIn.wait(15000), qPrintable(m_prompts.notices.join(QLatin1Char('|'))));

        // The token came from the HTTP login, the engine is online over TCP.
        QVERIFY(!apiToken().isEmpty());
        QCOMPARE(apiUserId(), QStringLiteral("u-0002"));
        QCOMPARE(getUserName(), QStringLiteral("李娜"));
        QCOMPARE(getCompanyName(), QStringLiteral("星河协同科技有限公司"));
        QVERIFY(main.msgManager()->isOnline());
        QVERIFY(main.isSignedIn());
        QVERIFY(m_prompts.notices.isEmpty());
        DBUserInfo saved;
        // The account is stored under the server's user id, while loginId keeps the name as it was
        // typed.
        QVERIFY(DBManager::instance()->userDb()->getUserById(QStringLiteral("u-0002"), saved));
        QCOMPARE(saved.loginId, QStringLiteral("lina"));

        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* name = main.findChild<QLabel*>(QStringLiteral("headname"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("李娜"));
        QCOMPARE(main.windowTitle(), QStringLiteral("星河协同科技有限公司"));
        QVERIFY(main.grab().save(shotDir() + QStringLiteral("/signed-in.png")));
        QVERIFY(lookcheck::looksFinished(&main, QStringLiteral("signed in")));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_LoginEndToEnd)
#include "tst_LoginEndToEnd.moc"
