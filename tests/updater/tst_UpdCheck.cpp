// The updater's start and version check: its arguments, "Config.xml", the check request it
// sends and the replies it understands, on the HTTP test server.
#include <QtTest>

#include "tests/support/http/HttpTestServer.h"
#include "tests/updater/UpdTestKit.h"
#include "updater/ActGetAppUpdateInfo.h"
#include "updater/ClientWatch.h"
#include "updater/ConfigXml.h"
#include "updater/UpdaterArgs.h"

using namespace upd;

namespace {

const QString kCheck = QStringLiteral("/qtask/api/app/check_upgrade.json");

// Receives the outcome of a check through the raw pointer given to request(), so it has to outlive
// the request. The counter lets a test tell no delivery, one delivery and a repeated one apart.
struct CheckSink {
    int calls = 0;
    ActGetAppUpdateInfoRsp rsp;
};

void collect(const ActGetAppUpdateInfoRsp& rsp, void* data) {
    auto* sink = static_cast<CheckSink*>(data);
    ++sink->calls;
    // Copied, so the test can look at the result after the callback has returned.
    sink->rsp = rsp;
}

// What a result says, on one line.
QString line(const ActGetAppUpdateInfoRsp& r) {
    // The two numbers fill %1 and %2, the seven strings %3 to %9 in one pass, and the address
    // takes the remaining %10. The expected texts of parseReply_data() depend on this exact
    // layout.
    return QStringLiteral("ok=%1 new=%2 status=%3 msg=%4 app=%5,%6 patch=%7,%8,%9,%10")
        .arg(int(r.isSucced))
        .arg(int(r.hasUpdate))
        .arg(r.status, r.msg, r.app.id, r.app.name, r.patch.build, r.patch.size, r.patch.edition)
        .arg(r.patch.url);
}

} // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class tst_UpdCheck : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Shared by all tests, so those that script a reply call clear() first; otherwise earlier
    // requests would upset their counts.
    HttpTestServer m_server;

private slots:
    // Runs once before the other tests. The server has to be started first because its host and
    // port go into the settings file. The empty key leaves update/publicKey out.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
        updkit::installAt(m_dir, m_server.hostAndPort(), QByteArray());
    }

    // The rows fix these rules: https is the default, the last recognised word wins, and matching
    // is case-sensitive. For "http", "--verbose" the second word is passed over, so http stays.
    void schemeArgument_data() {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<bool>("https");
        QTest::newRow("none") << QList<QByteArray>{} << true;
        QTest::newRow("http") << QList<QByteArray>{"http"} << false;
        QTest::newRow("https then http") << QList<QByteArray>{"https", "http"} << false;
        QTest::newRow("http then https") << QList<QByteArray>{"http", "https"} << true;
        QTest::newRow("capitals ignored") << QList<QByteArray>{"HTTP"} << true;
        QTest::newRow("other ignored") << QList<QByteArray>{"http", "--verbose"} << false;
    }

    void schemeArgument() {
        QFETCH(QList<QByteArray>, args);
        // The first entry stands for the program name, as in a real argv. The list is filled
        // before pointers into its arrays are taken, and it lives until the call is over.
        QList<QByteArray> storage{"QuorVane-upd"};
        storage += args;
        std::vector<char*> argv;
        for (QByteArray& a : storage)
            argv.push_back(a.data());
        QTEST(updaterSchemeIsHttps(int(argv.size()), argv.data()), "https");
    }

    void configXml_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("version");
        QTest::newRow("plain") << updkit::configXml("<appVer>1.0.0</appVer><buildId>100</buildId>") << "100"
                               << "1.0.0";
        // The build is compared as text but read as a number: "0042" comes back as "42" and "abc"
        // as "0". An absent version reads as empty.
        QTest::newRow("leading zeros") << updkit::configXml("<buildId>0042</buildId>") << "42"
                                       << "";
        QTest::newRow("not a number")
            << updkit::configXml("<buildId>abc</buildId><appVer>2.1</appVer>") << "0"
            << "2.1";
        // A buildId that begins with a comment is skipped as a whole, its 7 included, and the next
        // one supplies 57.
        QTest::newRow("comment child passed over")
            << updkit::configXml("<buildId><!-- c -->7</buildId><buildId>57</buildId>") << "57"
            << "";
        QTest::newRow("nested is not direct") << updkit::configXml("<x><buildId>9</buildId></x>") << "0"
                                              << "";
        // The closing config tag is absent, so even the complete buildId before it does not count
        // and the build is "0".
        QTest::newRow("not XML") << QByteArray("<config><buildId>5</buildId>") << "0"
                                 << "";
        QTest::newRow("missing") << QByteArray() << "0"
                                 << "";
    }

    void configXml() {
        QFETCH(QByteArray, file);
        const QString path = m_dir.filePath(QStringLiteral("cfg-test.xml"));
        // Each row uses the same path. The "missing" row has empty data, creates no file and must
        // not find the one from the row before.
        QFile::remove(path);
        if (!file.isEmpty())
            QVERIFY(updkit::writeFile(path, file));
        setConfigXmlPath(path);
        QTEST(readLocalBuildId(), "build");
        QTEST(readLocalAppVersion(), "version");
        setConfigXmlPath(m_dir.filePath(QStringLiteral("Config.xml")));
    }

    void configXmlNamedByTheClientsVariable() {
        // The client reads the file QV_CONFIG_XML names; the updater must send the same build.
        const QString path = m_dir.filePath(QStringLiteral("cfg-env.xml"));
        QVERIFY(updkit::writeFile(path, updkit::configXml("<appVer>3.0</appVer><buildId>333</buildId>")));
        // With no path set, the lookup falls to the environment variable. The path has to be
        // emptied here because initTestCase() set one.
        setConfigXmlPath(QString());
        qputenv("QV_CONFIG_XML", QFile::encodeName(path));
        // Both values are held in locals so that the variable and the path are restored before a
        // failing compare can leave the function.
        const QString build = readLocalBuildId();
        const QString version = readLocalAppVersion();
        qunsetenv("QV_CONFIG_XML");
        setConfigXmlPath(m_dir.filePath(QStringLiteral("Config.xml")));
        QCOMPARE(build, QStringLiteral("333"));
        QCOMPARE(version, QStringLiteral("3.0"));
    }

    void installedBuildIsWrittenBack_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("plain") << updkit::configXml("<appVer>1.0.0</appVer><buildId>100</buildId><x>y</x>");
        // Here buildId holds a comment and no text to replace; the next row has no buildId at all.
        // Both must still read back as 101.
        QTest::newRow("comment first")
            << updkit::configXml("<buildId><!-- c --></buildId><appVer>1.0.0</appVer>");
        QTest::newRow("no build yet") << updkit::configXml("<appVer>1.0.0</appVer>");
    }

    void installedBuildIsWrittenBack() {
        QFETCH(QByteArray, file);
        const QString path = m_dir.filePath(QStringLiteral("cfg-write.xml"));
        QVERIFY(updkit::writeFile(path, file));
        setConfigXmlPath(path);
        const bool written = writeLocalBuildId(101);
        const QString build = readLocalBuildId();
        const QString version = readLocalAppVersion();
        setConfigXmlPath(m_dir.filePath(QStringLiteral("Config.xml")));
        QVERIFY(written);
        QCOMPARE(build, QStringLiteral("101"));
        QCOMPARE(version, QStringLiteral("1.0.0"));
        // Only the "plain" row carries this extra element; it checks that writing the build keeps
        // content the updater does not deal with.
        if (file.contains("<x>"))
            QVERIFY(updkit::readFile(path).contains("<x>y</x>"));
    }

    // Each row gives a reply body, the platform asked for and the line() text expected. Results 0
    // and -10100 both read as success; whether there is an update then depends on a non-empty
    // patch being found for this platform.
    void parseReply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("expected");
        const QByteArray patch =
            R"({"build":101,"edition":"1.0.1","size":"9KB","url":"http://127.0.0.1/p.tar.gz"})";
        const QString newer = QStringLiteral(
            "ok=1 new=1 status=软件有新版本。 msg=m app=a,N patch=101,9KB,1.0.1,http://127.0.0.1/p.tar.gz");
        QTest::newRow("result 0 with a package")
            << QByteArray(R"({"result":0,"msg":"m","app":{"id":"a","name":"N"},"patch":)" + patch + "}")
            << "Linux" << newer;
        // In this form app and patch sit deeper, in the package under the key that ends in the
        // platform's name. The outcome must equal that of the plain form above.
        QTest::newRow("forced-update form of the platform")
            << QByteArray(
                   R"({"result":-10100,"msg":"m","version_info":{"add_upgrade_package:Linux":{"package":{"app":{"id":"a","name":"N"},"patch":)" +
                   patch + "}}}}")
            << "Linux" << newer;
        // An entry for Windows is no update for Linux, yet the check itself still succeeds.
        QTest::newRow("forced-update form of another platform")
            << QByteArray(
                   R"({"result":-10100,"msg":"m","version_info":{"add_upgrade_package:Windows":{"package":{"patch":)" +
                   patch + "}}}}")
            << "Linux"
            << QStringLiteral("ok=1 new=0 status=已经是最新版本，不需要更新。 msg=m app=, patch=,,,");
        QTest::newRow("empty patch")
            << QByteArray(R"({"result":0,"msg":"m","app":{"id":"a"},"patch":{}})") << "Linux"
            << QStringLiteral("ok=1 new=0 status=已经是最新版本，不需要更新。 msg=m app=a, patch=,,,");
        // Any non-empty patch announces an update, even when its fields have the wrong type: the
        // build "101" as a string reads 0 and the size 9 as a number reads empty.
        QTest::newRow("build as a string, size as a number")
            << QByteArray(R"({"result":0,"msg":"m","patch":{"build":"101","size":9}})") << "Linux"
            << QStringLiteral("ok=1 new=1 status=软件有新版本。 msg=m app=, patch=0,,,");
        // 1e300 does not fit an int, so it becomes 0 instead of some arbitrary number.
        QTest::newRow("huge build reads 0")
            << QByteArray(R"({"result":0,"msg":"m","patch":{"build":1e300}})") << "Linux"
            << QStringLiteral("ok=1 new=1 status=软件有新版本。 msg=m app=, patch=0,,,");
        // With an error code the package is ignored although it is complete, and the server's own
        // message is kept.
        QTest::newRow("error code with a package")
            << QByteArray(R"({"result":-1,"msg":"bad","patch":)" + patch + "}") << "Linux"
            << QStringLiteral("ok=0 new=0 status= msg=bad app=, patch=,,,");
        // A reply without a result is a failure, and the built-in message stands in for the absent
        // one. A body that is not JSON ends the same way.
        QTest::newRow("no result, no msg")
            << QByteArray(R"({"patch":)" + patch + "}") << "Linux"
            << QStringLiteral("ok=0 new=0 status= msg=检查软件更新失败！！！ app=, patch=,,,");
        QTest::newRow("not JSON") << QByteArray("<html>") << "Linux"
                                  << QStringLiteral(
                                         "ok=0 new=0 status= msg=检查软件更新失败！！！ app=, patch=,,,");
    }

    void parseReply() {
        QFETCH(QByteArray, body);
        QFETCH(QString, platform);
        ActGetAppUpdateInfoRsp rsp;
        ActGetAppUpdateInfo::parseReply(body, platform, rsp);
        QTEST(line(rsp), "expected");
    }

    void requestSendsBuildAndPlatform() {
        m_server.clear();
        m_server.script(kCheck, HttpTestReply::json(R"({"result":0,"patch":{"build":101}})"));
        ActGetAppUpdateInfo act;
        CheckSink sink;
        QVERIFY(act.request(QStringLiteral("100"), &collect, &sink));
        QTRY_COMPARE_WITH_TIMEOUT(sink.calls, 1, 5000);
        QVERIFY(sink.rsp.hasUpdate);
        const HttpTestRequest req = m_server.requestsTo(kCheck).value(0);
        // Compares the raw query, so the order of the parameters counts and so does sending token
        // and comp_id even when they are empty.
        QCOMPARE(req.rawQuery,
                 QByteArray("app_key=TestKey0123456789abcde&token=&comp_id=&plat=Linux&build=100"));
        QVERIFY(m_server.mismatches().isEmpty());
    }

    void busyRequestIsRefused() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"patch":{}})");
        // Keeps the first request under way while the second is tried.
        slow.delayMs = 150;
        m_server.script(kCheck, slow);
        ActGetAppUpdateInfo act;
        CheckSink sink;
        QVERIFY(act.request(QStringLiteral("100"), &collect, &sink));
        QVERIFY(act.isBusy());
        QVERIFY(!act.request(QStringLiteral("100"), &collect, &sink));
        QTRY_COMPARE_WITH_TIMEOUT(sink.calls, 1, 5000);
        // Longer than the 150 ms delay, so a reply to a wrongly accepted second request would have
        // arrived before the calls are counted again.
        QTest::qWait(200);
        QCOMPARE(sink.calls, 1);
        QCOMPARE(m_server.requestCount(), 1);
        QVERIFY(!act.isBusy());
    }

    // The callback runs inside request(), which still returns true. That is why the count is
    // checked straight away, without an event loop.
    void emptyBuildAnswersAtOnce() {
        ActGetAppUpdateInfo act;
        CheckSink sink;
        QVERIFY(act.request(QString(), &collect, &sink));
        QCOMPARE(sink.calls, 1);
        QCOMPARE(sink.rsp.msg, QStringLiteral("参数错误！！！"));
        QVERIFY(!act.isBusy());
    }

    void failuresReadAsNetworkFailure_data() {
        QTest::addColumn<HttpTestReply>("reply");
        // The stalled and the 500 replies carry a package that would announce an update, so these
        // rows also show that such a body is not used.
        HttpTestReply stalled = HttpTestReply::json(R"({"result":0,"patch":{"build":101}})");
        stalled.stallAfter = 0;
        QTest::newRow("stalled server") << stalled;
        QTest::newRow("500 with a package")
            << HttpTestReply::json(R"({"result":0,"patch":{"build":101}})", 500);
        QTest::newRow("redirect") << HttpTestReply::redirect("http://127.0.0.1:1/elsewhere");
        HttpTestReply dropped;
        dropped.closeWithoutReply = true;
        QTest::newRow("dropped") << dropped;
    }

    void failuresReadAsNetworkFailure() {
        QFETCH(HttpTestReply, reply);
        m_server.clear();
        m_server.script(kCheck, reply);
        ActGetAppUpdateInfo act;
        // Shortens the wait for the stalled row, so that it ends well within the 3 seconds allowed
        // below.
        act.http().setStallTimeout(200);
        CheckSink sink;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(act.request(QStringLiteral("100"), &collect, &sink));
        QTRY_COMPARE_WITH_TIMEOUT(sink.calls, 1, 5000);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(sink.rsp.msg, QStringLiteral("出错了！网络异常，请稍后重试。"));
        QVERIFY(!sink.rsp.hasUpdate);
        QVERIFY(!sink.rsp.isSucced);
    }

    void cancelledCheckDeliversNothing() {
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"patch":{}})");
        slow.delayMs = 300;
        m_server.script(kCheck, slow);
        ActGetAppUpdateInfo act;
        CheckSink sink;
        QVERIFY(act.request(QStringLiteral("100"), &collect, &sink));
        // Makes sure the request has reached the server, so cancel() meets a check that is really
        // in progress. The 400 ms wait then outlasts the 300 ms delay of the reply.
        QVERIFY(m_server.waitForRequests(1));
        act.cancel();
        QTest::qWait(400);
        QCOMPARE(sink.calls, 0);
        QVERIFY(!act.isBusy());
    }

    // The value is a process id and a start time separated by a space. A start time of 0 is
    // accepted, a process id of 0 is not, and a third field spoils the whole value.
    void clientNamedByTheVariable_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<qint64>("start");
        QTest::newRow("id and start time")
            << QByteArray("4711 98765") << true << qint64(4711) << qint64(98765);
        QTest::newRow("trailing newline") << QByteArray("12 0\n") << true << qint64(12) << qint64(0);
        QTest::newRow("empty") << QByteArray() << false << qint64(0) << qint64(0);
        QTest::newRow("id only") << QByteArray("4711") << false << qint64(0) << qint64(0);
        QTest::newRow("not numbers") << QByteArray("abc def") << false << qint64(0) << qint64(0);
        QTest::newRow("no process 0") << QByteArray("0 5") << false << qint64(0) << qint64(0);
        QTest::newRow("three fields") << QByteArray("1 2 3") << false << qint64(0) << qint64(0);
    }
    void clientNamedByTheVariable() {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        qint64 pid = 0;
        qint64 start = 0;
        QCOMPARE(ClientWatch::parse(value, &pid, &start), valid);
        // The outputs are compared only for accepted values; nothing is asserted about them after
        // a refusal.
        if (valid) {
            QTEST(pid, "pid");
            QTEST(start, "start");
        }
    }

    // The program itself: started for a client, it runs while the client runs and ends after it.
    void updaterEndsWithItsClient() {
        QProcess client;
        client.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(client.waitForStarted());
        const qint64 clientStart = ClientWatch::startTimeOf(client.processId());
        QVERIFY(clientStart >= 0);
        QProcess updater;
        // The child process does not share the paths set in this one, so the settings file is
        // passed by variable. The offscreen platform lets it start without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_INSTALL_SETTINGS"), UpdSettings::filePath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QV_UPDATER_CLIENT"),
                   QStringLiteral("%1 %2").arg(client.processId()).arg(clientStart));
        updater.setProcessEnvironment(env);
        updater.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane-upd"), {QStringLiteral("http")});
        QVERIFY(updater.waitForStarted());
        // One full interval and a second more, so the updater has had time to look at its client
        // at least once and must still be running.
        QVERIFY(!updater.waitForFinished(ClientWatch::kIntervalMs + 1000));
        client.kill();
        // Waiting also reaps the killed child. Until then it would remain in the process table as
        // a zombie under the same id.
        QVERIFY(client.waitForFinished());
        QVERIFY2(updater.waitForFinished(2 * ClientWatch::kIntervalMs + 3000),
                 "the updater outlived its client");
        // Ending must be a regular exit with code 0, not a crash that happens to come at the right
        // time.
        QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
        QCOMPARE(updater.exitCode(), 0);
    }

    // One whose id now names another program (another start time) counts as gone.
    void anotherProgramUnderTheClientsIdIsNoClient() {
        const qint64 self = QCoreApplication::applicationPid();
        const qint64 started = ClientWatch::startTimeOf(self);
        QVERIFY(started >= 0);
        // The test process plays the client. Its true start time must give no signal; the same id
        // with a start time one higher must give exactly one.
        for (qint64 start : {started, started + 1}) {
            // Set before the watch is constructed, because isWatching() is expected to hold right
            // after construction.
            qputenv("QV_UPDATER_CLIENT", QByteArray::number(self) + ' ' + QByteArray::number(start));
            ClientWatch watch;
            QVERIFY(watch.isWatching());
            QSignalSpy gone(&watch, &ClientWatch::clientGone);
            QTest::qWait(ClientWatch::kIntervalMs + 500);
            QCOMPARE(gone.count(), start == started ? 0 : 1);
        }
        qunsetenv("QV_UPDATER_CLIENT");
        QVERIFY(!ClientWatch().isWatching());
    }
};

// Runs the tests with a QCoreApplication, so they need no display but have the event loop that the
// requests, timers and processes rely on.
QTEST_GUILESS_MAIN(tst_UpdCheck)
#include "tst_UpdCheck.moc"
