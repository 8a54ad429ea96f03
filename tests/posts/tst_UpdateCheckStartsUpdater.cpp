// The main window's update check on the HTTP test server: the updater program starts only for a
// successful answer that names a new package.
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/BareWindowSteps.h"
#include "tests/support/FakeProgramStarter.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

class tst_UpdateCheckStartsUpdater : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    BareWindowSteps m_steps;
    FakeProgramStarter m_programs;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        // Nothing listens on the messaging port: the window stays signed out.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const int port = probe.serverPort();
        probe.close();
        const QString ini = m_dir.filePath(QStringLiteral("install.ini"));
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), m_server.hostAndPort());
        s.setValue(QStringLiteral("server/msgApiHost"), m_server.hostAndPort());
        s.setValue(QStringLiteral("server/msgHost"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("server/msgPort"), port);
        s.sync();
        InstallSettings::setFilePath(ini);
        setUseHttpsScheme(false);
    }

    void startsOnlyForANewPackage_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<int>("started");
        QTest::newRow("new build") << HttpTestReply::json(
                                          R"({"result":0,"patch":{"build":101,"edition":"1.0.1"}})")
                                   << 1;
        QTest::newRow("empty patch") << HttpTestReply::json(R"({"result":0,"patch":{}})") << 0;
        QTest::newRow("no patch") << HttpTestReply::json(R"({"result":0})") << 0;
        QTest::newRow("error with a patch")
            << HttpTestReply::json(R"({"result":-1,"patch":{"build":101}})") << 0;
        QTest::newRow("forced-update code")
            << HttpTestReply::json(R"({"result":-10100,"patch":{"build":101}})") << 0;
        QTest::newRow("not JSON") << HttpTestReply::json("<html>") << 0;
        HttpTestReply dropped;
        dropped.closeWithoutReply = true;
        QTest::newRow("connection dropped") << dropped << 0;
    }

    void startsOnlyForANewPackage() {
        QFETCH(HttpTestReply, reply);
        m_server.clear();
        m_server.script(QStringLiteral("/qtask/api/app/check_upgrade.json"), reply);
        m_programs.started.clear();
        MainWindowParts parts = m_steps.parts();
        parts.programs = &m_programs;
        MainWindow main(parts);
        main.appUpdateCheck();
        QVERIFY(m_server.waitForRequests(1));
        QTest::qWait(100); // the answer is handled by now
        QTEST(int(m_programs.started.count(QCoreApplication::applicationDirPath() + "/QuorVane-upd")),
              "started");
    }
};

QTEST_MAIN(tst_UpdateCheckStartsUpdater)
#include "tst_UpdateCheckStartsUpdater.moc"
