// Signed in as lina against the local demo service: the maximised workplace with her name and
// presence, then quitting while online sends the log-out and releases within 2 s, and the
// splitter sizes are stored. Screenshot in the build folder.
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/Login.h"
#include "login/LoginPrompts.h"
#include "login/Userframe.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Trayicon.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "zul/ZulMsgManager.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class tst_WorkplaceEndToEnd : public QObject {
    Q_OBJECT
    QProcess m_service;

private slots:
    void initTestCase()
    {
        const QString folder = qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QStringLiteral("/workplace");
        m_service.start(QStringLiteral(QV_BUILD_DIR "/bin/qv-local-service"), {QStringLiteral("--folder"), folder});
        QVERIFY2(m_service.waitForStarted(5000), "qv-local-service did not start");
        QString settings;
        QElapsedTimer waited;
        waited.start();
        while (!settings.contains(QLatin1Char('\n')) && waited.elapsed() < 10000) {
            m_service.waitForReadyRead(200);
            settings += QString::fromUtf8(m_service.readAllStandardOutput());
        }
        const QString line = settings.section(QLatin1Char('\n'), 0, 0);
        QVERIFY(line.startsWith(QStringLiteral("settings ")));
        InstallSettings::setFilePath(line.mid(9).trimmed());
        setUseHttpsScheme(false);
        LoginPrompts::instance().notice = [](QWidget*, const QString&, const QString&) {};
    }
    void cleanupTestCase()
    {
        m_service.terminate();
        m_service.waitForFinished(3000);
    }

    void signInAndQuit()
    {
        QString settingsFile;
        {
            MainWindow main;
            Login* login = main.loginWindow();
            QVERIFY(QTest::qWaitForWindowExposed(login));
            QLineEdit* account = login->form().login_account->box()->lineEdit();
            QTest::mouseClick(account, Qt::LeftButton);
            QTest::keyClicks(account, QStringLiteral("lina"));
            QTest::keyClicks(login->form().login_passwd, QStringLiteral("Demo@2026"));
            QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
            QTest::keyClick(login, Qt::Key_Return);
            QVERIFY(signedIn.wait(15000));
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QVERIFY(main.isFrameMaximized());
            auto* head = qobject_cast<MainHead*>(main.titleStrip()->head());
            QVERIFY(head);
            QCOMPARE(head->shownName(), QStringLiteral("李娜"));
            QTRY_VERIFY(main.msgManager()->isOnline());
            QTRY_VERIFY(head->stateButton()->styleSheet().contains(QStringLiteral("Online12")));
            QVERIFY(main.trayIcon());
            QTRY_COMPARE(main.titleStrip()->promptText(), QStringLiteral("让工作快起来！（设置里可改）"));
            const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mainwindow");
            QDir().mkpath(dir);
            QVERIFY(main.grab().save(dir + QStringLiteral("/main-window.png")));

            settingsFile = userFilePath(1);
            QElapsedTimer quitting;
            quitting.start();
            main.on_MainQuit();
            QVERIFY(!main.isQuitting()); // waits for the engine's answer
            QTRY_VERIFY_WITH_TIMEOUT(main.isQuitting(), 2000);
            QVERIFY(quitting.elapsed() < 2000);
            QVERIFY(!main.trayIcon());
        }
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat)
                     .value(QStringLiteral("navigationSplitterSizes"))
                     .toList()
                     .size(),
                 2);
    }
};

QTEST_MAIN(tst_WorkplaceEndToEnd)
#include "tst_WorkplaceEndToEnd.moc"
