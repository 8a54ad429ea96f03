// The program's main window's update check on the HTTP test server: the updater program starts
// only for a successful answer that names a new package.
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/FakeProgramStarter.h"
#include "tests/support/http/HttpTestServer.h"
#include "workplace/Workplace.h"

#include <memory>

class tst_UpdateCheckStartsUpdater : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    FakeProgramStarter m_programs;
    // One program for every answer: the check asks nothing of the window's state.
    std::unique_ptr<Workplace> m_workplace;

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
        m_workplace = std::make_unique<Workplace>(nullptr, &m_programs);
    }
    void cleanupTestCase() { m_workplace.reset(); }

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
        const QString check = QStringLiteral("/qtask/api/app/check_upgrade.json");
        m_server.script(check, reply);
        m_programs.started.clear();
        m_workplace->mainWindow().appUpdateCheck();
        // The login window may ask the server for other things meanwhile.
        QTRY_VERIFY(!m_server.requestsTo(check).isEmpty());
        QTest::qWait(100); // the answer is handled by now
        QTEST(int(m_programs.started.count(QCoreApplication::applicationDirPath() + "/QuorVane-upd")),
              "started");
    }
};

QTEST_MAIN(tst_UpdateCheckStartsUpdater)
#include "tst_UpdateCheckStartsUpdater.moc"
