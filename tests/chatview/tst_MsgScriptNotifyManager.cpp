// The page bridge against fakes: envelopes, what may be opened, links, pictures, voice and
// detail windows. The desktop's URL handlers are replaced by a recorder.
#include <QtTest>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/support/FakeChatMenuOps.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/TestStores.h"
#include "web/WebViewWin.h"

#include <QDesktopServices>
#include <QImage>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

class BridgeUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

namespace {
QString env(const QByteArray& json) { return QString::fromLatin1(json.toBase64()); }
} // namespace

class TestMsgScriptNotifyManager : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    HttpPictureDownloads m_http;
    BridgeUrlRecorder m_rec;
    QString m_ini;
private slots:
    void initTestCase() {
        setApiUserId("u1");
        m_ini =
            QDir::tempPath() + "/qv_bridge_" + QString::number(QCoreApplication::applicationPid()) + ".ini";
        QSettings s(m_ini, QSettings::IniFormat);
        s.setValue("server/apiHost", "127.0.0.1:9");
        s.sync();
        InstallSettings::setFilePath(m_ini);
        initApiUrls();
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, &m_rec, "open");
    }
    void cleanupTestCase() {
        InstallSettings::setFilePath(QString());
        QFile::remove(m_ini);
    }
    void init() { m_rec.opened.clear(); }

    void envelopes_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("signals");
        QTest::newRow("good") << env("{\"msgId\":\"m\",\"msgType\":2,\"chatObjId\":\"c\",\"winType\":20001}")
                              << 1;
        QTest::newRow("not base64 at all") << "%%%%" << 0;
        QTest::newRow("not json") << env("hello") << 0;
        QTest::newRow("array") << env("[1,2]") << 0;
        QTest::newRow("empty object") << env("{}") << 0;
        QTest::newRow("zero byte ends it") << env(QByteArray("{\"msgId\":\"m\"}\0garbage", 22)) << 1;
    }
    void envelopes() {
        QFETCH(QString, data);
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, nullptr);
        QSignalSpy spy(&bridge, &MsgScriptNotifyManager::sigRightClickedOnMsg);
        bridge.MsgContextMenu(data);
        QTEST(spy.count(), "signals");
        if (spy.count() && QTest::currentDataTag() == QByteArray("good")) {
            QCOMPARE(spy.at(0).at(0).toString(), QString("m"));
            QCOMPARE(spy.at(0).at(1).value<UserChatMsgType>(), MSG_VOICE);
            QCOMPARE(spy.at(0).at(3).value<UserChatWidgetType>(), GROUP_CHAT_WIDGET);
        }
    }

    void resend() {
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, nullptr);
        QSignalSpy spy(&bridge, &MsgScriptNotifyManager::sigResendFailMsg);
        bridge.resendFailMsg(env("{\"msg\":\"t1\"}"));
        bridge.resendFailMsg(env("{}"));
        bridge.resendFailMsg(env("nope"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QString("t1"));
        QCOMPARE(spy.at(1).at(0).toString(), QString());
    }

    void openOnlyRecordedPaths() {
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, nullptr);
        const QString file = fileRecvDir() + "report.txt";
        bridge.openFileClicked(file);
        bridge.openFolderClicked("/etc");
        QVERIFY(m_rec.opened.isEmpty());
        MsgScriptNotifyManager::allowOpenPath(file);
        bridge.openFileClicked(file);
        QCOMPARE(m_rec.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        bridge.openFolderClicked(fileRecvDir() + "../..");
        QCOMPARE(m_rec.opened.size(), 1);
    }

    void links_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saved");
        QTest::newRow("web") << "http://localhost:1/a"
                             << "http://localhost:1/a"
                             << "";
        QTest::newRow("www") << "www.localhost"
                             << "http://www.localhost"
                             << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << ""
                                << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << ""
                              << "";
        QTest::newRow("service file") << "http://127.0.0.1:9/f/a\\b.doc"
                                      << ""
                                      << "b.doc";
        QTest::newRow("service dot-dot") << "http://127.0.0.1:9/f/.."
                                         << ""
                                         << "";
    }
    void links() {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        FakeChatMenuOps ops;
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, &ops);
        bridge.linksMouseClicked(url);
        QCOMPARE(m_rec.opened.isEmpty() ? QString() : m_rec.opened.first().toString(), opened);
        QCOMPARE(ops.saves.size(), saved.isEmpty() ? 0 : 1);
        if (!saved.isEmpty()) {
            // url|fileId|name|size|module, the file id a new uuid
            const QStringList f = ops.saves.first().split(QLatin1Char('|'));
            QCOMPARE(f.at(0), url);
            QCOMPARE(f.at(1).size(), 36);
            QCOMPARE(f.at(2), saved);
            QCOMPARE(f.at(4), QString::number(FILE_DOWN_FROM_OTHER));
        }
    }

    void offlineFile() {
        FakeChatMenuOps ops;
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, &ops);
        bridge.downloadOfflineFile(
            env("{\"fileid\":\"f\",\"filename\":\"../../x.sh\",\"url\":\"http://localhost:1/f\","
                "\"filesize\":12.7}"));
        QCOMPARE(ops.saves,
                 QStringList{QString("http://localhost:1/f|f|x.sh|12|%1").arg(FILE_DOWN_FROM_CHAT)});
        bridge.downloadOfflineFile(env("{\"filename\":\"..\",\"url\":\"http://localhost:1/f\"}"));
        bridge.downloadOfflineFile(env("{\"filename\":\"a\",\"url\":\"javascript:x\"}"));
        QCOMPARE(ops.saves.size(), 1);
    }

    // A group message's read count opens its readers window; a broken envelope opens nothing.
    void readersOfAGroupMessage() {
        FakeChatMenuOps ops;
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, &ops);
        bridge.openUnreadUserWin(env("{\"msgId\":\"m1\",\"chatObjId\":\"g1\",\"winType\":20001}"));
        bridge.openUnreadUserWin(QStringLiteral("not base64 json"));
        QCOMPARE(ops.readers, QStringList{"m1|g1|20001"});
    }

    void pictures() {
        const QString png = userImageDir() + "real.png";
        QImage(4, 4, QImage::Format_RGB32).save(png);
        const QString fake = userImageDir() + "fake.png";
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho hi\n");
        f.close();
        FakePictureDownloads pictures;
        MsgScriptNotifyManager bridge(WebViewDeps{}, pictures, m_stores, nullptr);
        bridge.imageDoubleClick(localFileUrl(fake));
        bridge.imageDoubleClick("data:image/png;base64,AAAA");
        QVERIFY(m_rec.opened.isEmpty());
        bridge.imageDoubleClick(localFileUrl(png));
        QCOMPARE(m_rec.opened, QList<QUrl>{QUrl::fromLocalFile(png)});

        // A remote picture goes through one download into the cache, then opens from there.
        m_rec.opened.clear();
        const QString url = "http://localhost:1/p/pic.png";
        bridge.imageDoubleClick(url);
        QCOMPARE(pictures.requests.size(), 1);
        QCOMPARE(pictures.requests.first().url, url);
        QCOMPARE(pictures.requests.first().localPath, imageCachePath(url));
        QVERIFY(m_rec.opened.isEmpty());
        QVERIFY(QFile::copy(png, imageCachePath(url)));
        pictures.requests.first().done(true);
        QCOMPARE(m_rec.opened, QList<QUrl>{QUrl::fromLocalFile(imageCachePath(url))});
        bridge.imageDoubleClick(url); // cached now: no second download
        QCOMPARE(pictures.requests.size(), 1);
    }

    void voiceMarksRead_data() {
        QTest::addColumn<int>("winType");
        QTest::addColumn<int>("kind");
        QTest::newRow("private") << 10001 << 1;
        QTest::newRow("group") << 20001 << 2;
        QTest::newRow("department") << 20002 << 2;
    }
    // The same message id unread in both tables: only the table of the window's kind changes.
    void voiceMarksRead() {
        QFETCH(int, winType);
        QFETCH(int, kind);
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        QVERIFY(store);
        const QString id = QStringLiteral("v%1").arg(winType);
        for (int k : {1, 2}) {
            MsgSendInfo r;
            r.id = id;
            r.tempId = id;
            r.chatObjectId = QStringLiteral("c");
            r.senderId = QStringLiteral("c");
            r.recordType = MSG_VOICE;
            r.isSendSucc = true;
            QVERIFY(store->insertRecord(k, r));
        }
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, nullptr);
        bridge.playVoiceMsg(
            env(QStringLiteral("{\"msgId\":\"%1\",\"chatObjId\":\"c\",\"winType\":%2,\"url\":\"ftp://x\"}")
                    .arg(id)
                    .arg(winType)
                    .toUtf8()));
        for (int k : {1, 2}) {
            MsgSendInfo back;
            QVERIFY(store->getRecordById(k, id, back));
            QCOMPARE(back.isReaded, k == kind);
        }
    }

    void detailWindow_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withToken");
        const QString scheme = QUrl(getApiBaseUrl(0)).scheme();
        const QString other = scheme == "https" ? "http" : "https";
        const QString page = QStringLiteral("/qtask/face/modules/report/reportDetail.html");
        QTest::newRow("service page") << scheme + "://127.0.0.1:9" + page << true;
        QTest::newRow("own host, not a page")
            << scheme + "://127.0.0.1:9/qtask/api/file/down;v=1/f/d.html" << false;
        QTest::newRow("foreign host") << scheme + "://localhost:9" + page << false;
        QTest::newRow("another port of the host") << scheme + "://127.0.0.1:10" + page << false;
        QTest::newRow("another scheme") << other + "://127.0.0.1:9" + page << false;
        QTest::newRow("user name before the host") << scheme + "://x@127.0.0.1:9" + page << false;
    }
    void detailWindow() {
        QFETCH(QString, url);
        QFETCH(bool, withToken);
        setApiToken("SECRET");
        MsgScriptNotifyManager bridge(WebViewDeps{}, m_http, m_stores, nullptr);
        bridge.openAppWebWin(env(("{\"url\":\"" + url + "\",\"param\":\"&a=1\",\"type\":0}").toUtf8()));
        bridge.openAppWebWin(env("{\"url\":\"javascript:alert(1)\"}"));
        QList<WebViewWin*> wins;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<WebViewWin*>(w))
                wins << win;
        QCOMPARE(wins.size(), 1);
        const QString loaded = wins.first()->view()->page()->mainFrame()->requestedUrl().toString();
        QCOMPARE(loaded.contains("SECRET"), withToken);
        QVERIFY(loaded.endsWith("a=1"));
        QVERIFY(loaded.startsWith(url));
        delete wins.first();
    }
};

QTEST_MAIN(TestMsgScriptNotifyManager)
#include "tst_MsgScriptNotifyManager.moc"
