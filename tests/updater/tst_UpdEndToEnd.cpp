// Both updater windows on a real X server. With the demo service: the check finds build 101,
// the package is downloaded, verified and installed, and "current" moves to versions/101. With
// the HTTP test server: every refusal and failure ends in its box. Every page and box is kept
// as a picture in build/screenshots/updater/.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTextEdit>

#include "tests/support/archive/TestTarWriter.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/http/TlsTestServer.h"
#include "tests/support/localservice/DemoUpgradeApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/updater/UpdTestKit.h"
#include "updater/Download.h"
#include "updater/UpdMessageBox.h"
#include "updater/VersionDetect.h"
#include "updater/VersionedTarInstaller.h"

using namespace upd;

namespace {

QString shotDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/updater/"); }

void shoot(QWidget* w, const QString& name) {
    QCoreApplication::processEvents();
    w->grab().save(shotDir() + name + QStringLiteral(".png"));
}

template <typename T> T* child(QWidget* w, const char* name) { return w->findChild<T*>(QLatin1String(name)); }

QString pageOf(QWidget* w, const char* stack) {
    return child<QStackedWidget>(w, stack)->currentWidget()->objectName();
}

// Answers the updater's modal boxes as they come: keeps their title and text, takes a picture
// when one is named, and presses the chosen button.
class BoxAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };
    QList<Box> seen;
    QStringList shots; // picture names of the next boxes, in order
    QString button = QStringLiteral("mb_firstbutton");

    BoxAnswerer() {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<UpdMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen.append({box->windowTitle(), box->findChild<QLabel*>(QStringLiteral("mb_text"))->text()});
            if (!shots.isEmpty())
                shoot(box, shots.takeFirst());
            box->findChild<QPushButton*>(button)->click();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

class tst_UpdEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_documents;

    // The update page of a fresh first window, or null when it did not come.
    VersionDetect* openUpdatePage() {
        auto* w = new VersionDetect;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return w;
        QElapsedTimer t;
        t.start();
        while (!w->hasUpdate() && t.elapsed() < 5000)
            QTest::qWait(10);
        return w;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(shotDir()));
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under the X server");
        m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(m_documents));
    }

    void demoServiceUpdatesTheInstallation() {
        LocalDemoService service;
        QVERIFY(service.start(m_dir.filePath(QStringLiteral("demo"))));
        const QString root = m_dir.filePath(QStringLiteral("demo/install"));
        QCOMPARE(VersionedTarInstaller(root).linkTarget(QStringLiteral("current")),
                 QStringLiteral("versions/100"));
        UpdSettings::setFilePath(service.settingsPath());
        const QString config = m_dir.filePath(QStringLiteral("Config.xml"));
        QVERIFY(updkit::writeFile(config, updkit::configXml("<appVer>1.0.0</appVer><buildId>100</buildId>")));
        setConfigXmlPath(config);
        setUseHttpsScheme(false);

        BoxAnswerer boxes;
        boxes.shots << QStringLiteral("box-installed");
        std::unique_ptr<VersionDetect> w(openUpdatePage());
        QCOMPARE(pageOf(w.get(), "wnuon_stackedWidget"), QStringLiteral("wnuon_updateversion_page"));
        QCOMPARE(child<QLabel>(w.get(), "wnuon_lastestversion_lb")->text(),
                 QStringLiteral("当前阔文最新版本：101"));
        QCOMPARE(child<QLabel>(w.get(), "wnuon_localversion_lb")->text(),
                 QStringLiteral("本机阔文软件版本：1.0.0 Beta版"));
        QVERIFY(child<QTextEdit>(w.get(), "wnuon_TextEdit_DescribeInfo")
                    ->toPlainText()
                    .contains(QStringLiteral("文化寄语")));
        shoot(w.get(), QStringLiteral("versiondetect-update"));

        child<QPushButton>(w.get(), "wnuon_update_pt")->click();
        Download* d = w->downloadWindow();
        QVERIFY(d);
        QVERIFY(!w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(d));
        disconnect(d, &Download::sigMainQuit, w.get(), nullptr);
        QSignalSpy quit(d, &Download::sigMainQuit);
        const QString saved = m_documents + QStringLiteral("/QuorVane-1.0.1-linux.tar.gz");
        QCOMPARE(child<QLineEdit>(d, "pathEdit_lineEdit")->text(), saved);
        QVERIFY(child<QPushButton>(d, "startDownload_pushBtn")->isEnabled());
        QCOMPARE(d->windowTitle(), QStringLiteral("软件下载"));
        shoot(d, QStringLiteral("download-request"));

        child<QPushButton>(d, "startDownload_pushBtn")->click();
        QCOMPARE(d->windowTitle(), QStringLiteral("安装包下载"));
        shoot(d, QStringLiteral("download-progress"));
        QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.at(0).title, QStringLiteral("软件升级"));
        VersionedTarInstaller installed(root);
        QCOMPARE(installed.linkTarget(QStringLiteral("current")), QStringLiteral("versions/101"));
        QCOMPARE(installed.linkTarget(QStringLiteral("previous")), QStringLiteral("versions/100"));
        QVERIFY(updkit::readFile(root + QStringLiteral("/current/bin/Config.xml"))
                    .contains("<buildId>101</buildId>"));
        QVERIFY(QFile::exists(saved));
        // The Config.xml the updater read, outside the versions, names the installed build too.
        QVERIFY(updkit::readFile(config).contains("<buildId>101</buildId>"));
        QVERIFY(updkit::readFile(config).contains("<appVer>1.0.0</appVer>"));

        // The installed build asks again and is told it is the newest.
        setConfigXmlPath(root + QStringLiteral("/current/bin/Config.xml"));
        VersionDetect again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(&again, "wnoun_localstatusexplain_lb")->text().isEmpty(),
                                 5000);
        QCOMPARE(pageOf(&again, "wnuon_stackedWidget"), QStringLiteral("wnuon_currentversionstatus_page"));
        QCOMPARE(child<QLabel>(&again, "wnuon_currentversion_lb")->text(),
                 QStringLiteral("本机阔文软件版本：1.0.1 Beta版"));
        QCOMPARE(child<QLabel>(&again, "wnoun_localstatusexplain_lb")->text(),
                 QStringLiteral("当前没有可用更新。您正在使用的 阔文软件 是最新版。"));
        shoot(&again, QStringLiteral("versiondetect-latest"));
        QFile::remove(saved);
    }

    void failedCheckIsToldAndAskedAgain_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        const QString network = QStringLiteral("出错了！网络异常，请稍后重试。");
        QTest::newRow("untrusted certificate") << "untrusted" << network;
        QTest::newRow("closed port") << "closed" << network;
        QTest::newRow("server error") << "status500" << network;
        QTest::newRow("not an answer") << "garbage" << QStringLiteral("检查软件更新失败！！！");
        QTest::newRow("refused with a message") << "refused" << QStringLiteral("服务维护中");
    }
    void failedCheckIsToldAndAskedAgain() {
        QFETCH(QString, failure);
        QFETCH(QString, told);
        const QString check = QStringLiteral("/qtask/api/app/check_upgrade.json");
        const HttpTestReply upToDate = HttpTestReply::json(R"({"result":0,"msg":"ok","app":{"id":"a"}})");
        HttpTestServer failing;
        QString host;
        bool https = false;
        if (failure == QLatin1String("untrusted")) {
            QVERIFY(failing.startTls());
            failing.script(check, upToDate);
            https = true;
        } else if (failure == QLatin1String("closed")) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            host = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
            probe.close();
        } else {
            QVERIFY(failing.start());
            if (failure == QLatin1String("status500"))
                failing.script(check, HttpTestReply{500, "{\"result\":0}", {}});
            else if (failure == QLatin1String("garbage"))
                failing.script(check, HttpTestReply{200, "<html>busy</html>", {}});
            else
                failing.script(check, HttpTestReply::json(R"({"result":1,"msg":"服务维护中"})"));
        }
        if (host.isEmpty())
            host = failing.hostAndPort();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        updkit::installAt(dir, host, QByteArray());
        setUseHttpsScheme(https);
        initUpdateUrls();

        VersionDetect w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* explain = child<QLabel>(&w, "wnoun_localstatusexplain_lb");
        auto* retry = child<QPushButton>(&w, "wnuon_retry_pt");
        QTRY_VERIFY_WITH_TIMEOUT(!explain->text().isEmpty(), 10000);
        QCOMPARE(pageOf(&w, "wnuon_stackedWidget"), QStringLiteral("wnuon_currentversionstatus_page"));
        QCOMPARE(explain->text(), told);
        QVERIFY(retry->isVisible());
        QVERIFY(!w.hasUpdate());
        if (failure == QLatin1String("untrusted"))
            shoot(&w, QStringLiteral("versiondetect-failed"));

        // The server answers now: asking again tells the truth.
        HttpTestServer answering;
        QVERIFY(answering.start());
        answering.script(check, upToDate);
        updkit::installAt(dir, answering.hostAndPort(), QByteArray());
        retry->click();
        QVERIFY(!retry->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!explain->text().isEmpty(), 10000);
        QCOMPARE(explain->text(), QStringLiteral("当前没有可用更新。您正在使用的 阔文软件 是最新版。"));
        QVERIFY(!retry->isVisible());
        QCOMPARE(answering.requestsTo(check).size(), 1);
        if (failure == QLatin1String("untrusted"))
            QVERIFY(failing.requestsTo(check).isEmpty());
    }

    void failuresEndInTheirBox_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<bool>("downloadWindow");
        QTest::newRow("bad signature") << "signature"
                                       << "软件升级"
                                       << "升级包的签名无效" << false;
        QTest::newRow("no key") << "nokey"
                                << "软件升级"
                                << "本机没有配置有效的升级公钥" << false;
        QTest::newRow("404") << "404"
                             << "安装包下载失败"
                             << "出错了！网络异常" << true;
        QTest::newRow("tampered") << "tampered"
                                  << "安装包下载失败"
                                  << "安装包校验失败" << true;
        QTest::newRow("symlink in the package") << "symlink"
                                                << "安装包安装失败"
                                                << "安装失败，当前版本保持不变。" << true;
        QTest::newRow("no install root") << "noroot"
                                         << "软件升级"
                                         << "本机没有配置安装目录" << true;
    }

    void failuresEndInTheirBox() {
        QFETCH(QString, scenario);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        QFETCH(bool, downloadWindow);
        HttpTestServer server;
        QVERIFY(server.start());
        TestPackageSigner signer;
        TestTarWriter tar;
        tar.addFile("bin/Config.xml", "101");
        if (scenario == QLatin1String("symlink"))
            tar.addSymlink("bin/QuorVane", "/bin/sh");
        const QByteArray package = tar.finish();
        const QString root = m_dir.filePath(QStringLiteral("root-") + scenario);
        QDir(root).removeRecursively();
        QVERIFY(QDir().mkpath(root));
        QTemporaryDir install;
        updkit::installAt(install, server.hostAndPort(),
                          scenario == QLatin1String("signature") ? TestPackageSigner().publicKey()
                          : scenario == QLatin1String("nokey")   ? QByteArray()
                                                                 : signer.publicKey(),
                          scenario == QLatin1String("noroot") ? QString() : root);
        const QString url = server.baseUrl() + QStringLiteral("/downloads/QuorVane-1.0.1-linux.tar.gz");
        const UpdatePatchInfo patch = updkit::signedPatch(signer, updkit::manifestJson(package), url);
        const QJsonObject reply{{QStringLiteral("result"), 0},
                                {QStringLiteral("patch"),
                                 QJsonObject{{QStringLiteral("build"), 101},
                                             {QStringLiteral("url"), url},
                                             {QStringLiteral("desc"), QStringLiteral("<b>新版本</b>说明")},
                                             {QStringLiteral("manifest"), patch.manifest},
                                             {QStringLiteral("signature"), patch.signature}}}};
        server.script(QStringLiteral("/qtask/api/app/check_upgrade.json"),
                      HttpTestReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        QByteArray body = package;
        if (scenario == QLatin1String("tampered"))
            body[10] = char(body.at(10) ^ 0x20);
        HttpTestReply file;
        file.status = scenario == QLatin1String("404") ? 404 : 200;
        file.body = body;
        server.script(QStringLiteral("/downloads/QuorVane-1.0.1-linux.tar.gz"), file);

        BoxAnswerer boxes;
        boxes.shots << QStringLiteral("box-") + scenario;
        std::unique_ptr<VersionDetect> w(openUpdatePage());
        QVERIFY(w->hasUpdate());
        child<QPushButton>(w.get(), "wnuon_update_pt")->click();
        QCOMPARE(w->downloadWindow() != nullptr, downloadWindow);
        if (downloadWindow) {
            Download* d = w->downloadWindow();
            disconnect(d, &Download::sigMainQuit, w.get(), nullptr);
            QSignalSpy quit(d, &Download::sigMainQuit);
            QVERIFY(QTest::qWaitForWindowExposed(d));
            const QString target = child<QLineEdit>(d, "pathEdit_lineEdit")->text();
            QFile::remove(target);
            child<QPushButton>(d, "startDownload_pushBtn")->click();
            QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
            QCOMPARE(pageOf(d, "stackedWidget"), scenario == QLatin1String("noroot")
                                                     ? QStringLiteral("downloading_page")
                                                     : QStringLiteral("downloadRequest_page"));
            // Only a verified package is kept; a refused one installs nothing.
            QCOMPARE(QFile::exists(target),
                     scenario == QLatin1String("noroot") || scenario == QLatin1String("symlink"));
            QFile::remove(target);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 5000);
            QCOMPARE(server.requestsTo(QStringLiteral("/downloads/QuorVane-1.0.1-linux.tar.gz")).size(), 0);
        }
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.at(0).title, title);
        QVERIFY2(boxes.seen.at(0).text.startsWith(textStart), qPrintable(boxes.seen.at(0).text));
        QCOMPARE(QDir(root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 scenario == QLatin1String("symlink") ? 1 : 0); // the empty versions folder
    }

    // A server that knows only the check reply with an MD5 (no signed description) and an
    // installation without a key: the package comes over https, its MD5 is checked, and the
    // file itself is started as the installer.
    void plainExchange_data() {
        QTest::addColumn<bool>("httpsMode");  // the updater's scheme (false: started with "http")
        QTest::addColumn<bool>("packageTls"); // the package's server speaks https
        QTest::addColumn<QString>("md5");     // "right", "wrong" or "none"
        QTest::addColumn<bool>("runs");       // the installer ran
        QTest::addColumn<QString>("title");   // the one box, empty: none
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<int>("downloads");
        QTest::newRow("https, right MD5") << true << true << "right" << true << ""
                                          << "" << 1;
        QTest::newRow("https, wrong MD5") << true << true << "wrong" << false << "安装包下载失败"
                                          << "安装包校验失败" << 1;
        QTest::newRow("no MD5") << true << true << "none" << false << "软件升级"
                                << "升级包没有有效的 MD5" << 0;
        QTest::newRow("package over plain http") << true << false << "right" << false << "软件升级"
                                                 << "升级包地址无效或不是 https 地址" << 0;
        QTest::newRow("started with http on purpose") << false << false << "right" << true << ""
                                                      << "" << 1;
    }

    void plainExchange() {
        QFETCH(bool, httpsMode);
        QFETCH(bool, packageTls);
        QFETCH(QString, md5);
        QFETCH(bool, runs);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        QFETCH(int, downloads);
        TlsTestServer::trustTestCertificate();
        HttpTestServer api;
        HttpTestServer files;
        QVERIFY(httpsMode ? api.startTls() : api.start());
        QVERIFY(packageTls ? files.startTls() : files.start());
        QTemporaryDir install;
        updkit::installAt(install, api.hostAndPort(), QByteArray(),
                          m_dir.filePath(QStringLiteral("plain-root")));
        setUseHttpsScheme(httpsMode);
        initUpdateUrls();

        const QString marker = install.filePath(QStringLiteral("installer-ran"));
        const QByteArray package = "#!/bin/sh\necho ran > '" + QFile::encodeName(marker) + "'\n";
        const QString url = files.baseUrl() + QStringLiteral("/downloads/setup.sh");
        QJsonObject patch{{QStringLiteral("build"), 101},
                          {QStringLiteral("url"), url},
                          {QStringLiteral("size"), QString::number(package.size())},
                          {QStringLiteral("desc"), QStringLiteral("新版本说明")}};
        if (md5 != QLatin1String("none"))
            patch.insert(
                QStringLiteral("md5"),
                md5 == QLatin1String("right")
                    ? QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Md5).toHex())
                    : QString(32, QLatin1Char('f')));
        const QJsonObject reply{{QStringLiteral("result"), 0}, {QStringLiteral("patch"), patch}};
        api.script(QStringLiteral("/qtask/api/app/check_upgrade.json"),
                   HttpTestReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        HttpTestReply file;
        file.body = package;
        files.script(QStringLiteral("/downloads/setup.sh"), file);

        BoxAnswerer boxes;
        std::unique_ptr<VersionDetect> w(openUpdatePage());
        QVERIFY(w->hasUpdate());
        child<QPushButton>(w.get(), "wnuon_update_pt")->click();
        if (Download* d = w->downloadWindow()) {
            disconnect(d, &Download::sigMainQuit, w.get(), nullptr);
            QSignalSpy quit(d, &Download::sigMainQuit);
            QVERIFY(QTest::qWaitForWindowExposed(d));
            const QString target = child<QLineEdit>(d, "pathEdit_lineEdit")->text();
            QCOMPARE(target, m_documents + QStringLiteral("/setup.sh"));
            QFile::remove(target);
            child<QPushButton>(d, "startDownload_pushBtn")->click();
            QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
            // Only a file whose MD5 matched stays.
            QCOMPARE(QFile::exists(target), runs);
            if (runs)
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
            QFile::remove(target);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 5000);
        }
        QTest::qWait(100);
        QCOMPARE(files.requestsTo(QStringLiteral("/downloads/setup.sh")).size(), downloads);
        QCOMPARE(QFile::exists(marker), runs);
        QCOMPARE(boxes.seen.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) {
            QCOMPARE(boxes.seen.at(0).title, title);
            QVERIFY2(boxes.seen.at(0).text.startsWith(textStart), qPrintable(boxes.seen.at(0).text));
        }
        // Nothing of this kind of package touches the versioned installation.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("plain-root/versions"))));
        setUseHttpsScheme(false);
    }

    void pathIsCheckedAsTyped_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("default") << QString() << QString();
        QTest::newRow("missing folder") << "/nonexistent-folder/x.tar.gz"
                                        << "保存路径不存在，请重新输入！";
        QTest::newRow("wrong type") << "/tmp/setup.GZ"
                                    << "文件格式错误，应当保存为\"gz\"格式，请重新输入！";
        QTest::newRow("root") << "/"
                              << "路径不合法，请重新输入！";
    }

    void pathIsCheckedAsTyped() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        UpdateManifest m;
        m.file = QStringLiteral("QuorVane-1.0.1-linux.tar.gz");
        Download d(UpdatePatchInfo(), m);
        if (!path.isEmpty())
            child<QLineEdit>(&d, "pathEdit_lineEdit")->setText(path);
        QCOMPARE(child<QLabel>(&d, "pathErrorPrompt_label")->text(), message);
        QCOMPARE(child<QPushButton>(&d, "startDownload_pushBtn")->isEnabled(), message.isEmpty());
        if (QTest::currentDataTag() == QLatin1String("wrong type")) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            shoot(&d, QStringLiteral("download-path-error"));
        }
    }

    void progressAndStopQuestion() {
        UpdateManifest m;
        m.file = QStringLiteral("QuorVane-1.0.1-linux.tar.gz");
        Download d(UpdatePatchInfo(), m);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        downloadProgressCallback(50, 200, &d);
        QCOMPARE(child<QProgressBar>(&d, "download_prgBar")->value(), 25);
        QCOMPARE(child<QLabel>(&d, "prgValue_label")->text(), QStringLiteral(" 25%"));
        downloadProgressCallback(100, 0, &d);
        QCOMPARE(child<QProgressBar>(&d, "download_prgBar")->value(), 25);

        QSignalSpy quit(&d, &Download::sigMainQuit);
        BoxAnswerer boxes;
        boxes.shots << QStringLiteral("box-stop-question");
        boxes.button = QStringLiteral("mb_secondbutton"); // "否"
        child<QPushButton>(&d, "cancel_pushBtn")->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.at(0).title, QStringLiteral("软件更新"));
        QVERIFY(d.isVisible());
        QCOMPARE(quit.count(), 0);
        boxes.button = QStringLiteral("mb_firstbutton"); // "是"
        d.close();
        QCOMPARE(boxes.seen.size(), 2);
        QVERIFY(!d.isVisible());
        QCOMPARE(quit.count(), 1);
    }
};

QTEST_MAIN(tst_UpdEndToEnd)
#include "tst_UpdEndToEnd.moc"
