// The build number the messaging login announces comes from the installation's Config.xml: the
// main window reads it at construction and its engine sends it in the online request that the
// messaging test server receives.
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/msg/ZulTestServer.h"
#include "workplace/Workplace.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Follows the build number from a Config.xml in a temporary directory to the record that a local
// messaging server receives. The file, the environment variable and the server settings must all
// be in place before the Workplace is built, because its main window reads the number at
// construction. Logging in through the window's message manager then sends the online request that
// is checked.
class tst_OnlineBuildNumber : public QObject {
    Q_OBJECT
private slots:

    void onlineRequestCarriesTheConfiguredBuild_data() {
        QTest::addColumn<QByteArray>("buildId");
        QTest::addColumn<QString>("sent");
        QTest::newRow("number") << QByteArray("4711") << QStringLiteral("4711");
        // Blanks around the number are dropped, and text that is not a number is sent as 0.
        QTest::newRow("number with blanks") << QByteArray(" 128 ") << QStringLiteral("128");
        QTest::newRow("not a number") << QByteArray("nightly") << QStringLiteral("0");
    }
    void onlineRequestCarriesTheConfiguredBuild() {
        QFETCH(QByteArray, buildId);
        QFETCH(QString, sent);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile config(dir.filePath(QStringLiteral("Config.xml")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><appVer>1.0.0</appVer><buildId>" +
                     buildId + "</buildId></config>\n");
        config.close();
        qputenv("QV_CONFIG_XML", config.fileName().toLocal8Bit());

        ZulTestServer server;
        QVERIFY(server.start());
        server.addAccount(QStringLiteral("lina"), QStringLiteral("Demo@2026"), QStringLiteral("u-0002"),
                          QStringLiteral("李娜"));
        const QString ini = dir.filePath(QStringLiteral("install.ini"));
        {
            // The inner block ends the life of this QSettings, which writes the file out before
            // InstallSettings is pointed at it.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("server/msgHost"), server.host());
            s.setValue(QStringLiteral("server/msgPort"), server.port());
        }
        InstallSettings::setFilePath(ini);
        setApiUserId(QStringLiteral("u-0002"));
        setApiCompanyId(QStringLiteral("c-1"));

        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        main.msgManager()->login(QStringLiteral("lina"), QStringLiteral("Demo@2026"),
                                 QStringLiteral("u-0002"), ONLINE);
        // The request arrives over the network while the event loop runs, and first() below needs
        // at least one received record.
        QTRY_VERIFY_WITH_TIMEOUT(server.countReceived(ZulCmd::EOnlineReq) > 0, 5000);
        QCOMPARE(server.receivedOf(ZulCmd::EOnlineReq).first().record.value("app_version").toString(), sent);
        main.msgManager()->stop();
        // The variable belongs to the whole process, so it is taken back once the row is done.
        qunsetenv("QV_CONFIG_XML");
    }
};

QTEST_MAIN(tst_OnlineBuildNumber)
#include "tst_OnlineBuildNumber.moc"
