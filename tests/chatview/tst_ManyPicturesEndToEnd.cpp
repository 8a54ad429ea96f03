// The whole client on the local demo service under an X server: zhangwei sends lina one message
// naming 400 pictures of a slow server (most never answer or stop after a few bytes, some
// trickle in). lina opens the conversation; the client stays up, its open files stay bounded
// while the pictures are pending, and no temporary file is left once they are given up or in.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

#include "app/MediaCache.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgLongBody.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "workplace/Workplace.h"

namespace {
int openFiles() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

constexpr int kPictures = 400;
// Files the client may open beyond those it held before the message came.
constexpr int kMoreFilesAllowed = 64;
} // namespace

class tst_ManyPicturesEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    HttpTestServer m_slow;
    // A picture is given up after this long without a byte (20 s in use): 100 rounds of
    // 4 downloads at a time stay short.
    HttpPictureDownloads m_pictures{150};
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        QVERIFY(m_slow.start());
        demoUseService(m_service.settingsPath());
        qApp->setQuitOnLastWindowClosed(false);
        m_workplace = std::make_unique<Workplace>(&m_pictures);
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
    }
    void cleanupTestCase() {
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    void messageOfManySlowPicturesOpens() {
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(small.save(&buf, "PNG"));

        QString html;
        QStringList urls;
        for (int n = 0; n < kPictures; ++n) {
            const QString path = QStringLiteral("/slow/%1.png").arg(n);
            HttpTestReply r{200, png, {{"Content-Type", "image/png"}}};
            if (n % 10 == 0) {
                // Trickles in, a little at a time, and arrives whole.
                r.dripBytes = 16;
                r.dripIntervalMs = 20;
            } else if (n % 2) {
                r.stallAfter = 0; // accepts, never answers
            } else {
                r.stallAfter = 8; // the head and a few bytes, then nothing
            }
            m_slow.script(path, r);
            urls << m_slow.baseUrl() + path;
            html += QStringLiteral("<img src=\"%1\"/>").arg(urls.last());
        }
        const QString folder = QFileInfo(imageCachePath(urls.first())).absolutePath();

        const QString lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        const QString zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;
        // The conversation window and its page exist already (opened once, another one shown
        // now): what the message itself costs is counted.
        QVERIFY(demoOpenChat(USER_CHAT_WIDGET, zhangwei, 20000));
        QVERIFY(
            demoOpenChat(USER_CHAT_WIDGET, m_service.findByAccount(QStringLiteral("wangfang"))->uuid, 20000));
        QTest::qWait(500);
        const int before = openFiles();
        int most = before;
        const auto watch = [&] { most = qMax(most, openFiles()); };

        const QString body =
            QStringLiteral(
                "{\"ff\":\"微软雅黑\",\"fs\":10,\"fb\":false,\"fi\":false,\"fu\":false,\"fg\":\"0\","
                "\"tm\":%1}*%2")
                .arg(QDateTime::currentMSecsSinceEpoch())
                .arg(html);
        const QString id = m_service.msg()->postChat(zhangwei, lina, 10001, body.toUtf8());
        QVERIFY(!id.isEmpty());

        MsgChatBaseControl* page = demoOpenChat(USER_CHAT_WIDGET, zhangwei, 20000);
        QVERIFY(page);
        QWebFrame* frame = page->contentWidget()->webView()->page()->mainFrame();
        // The message is drawn with its pictures while they are still being fetched: its first
        // part at once, the rest when the reader asks for it.
        const auto drawn = [frame, id] {
            return frame->findAllElements(QStringLiteral("div[id=\"%1\"] img[ondblclick]").arg(id)).count();
        };
        QVERIFY2(demoWaitFor(
                     [&] {
                         watch();
                         return frame->findAllElements(QStringLiteral("span.msg_showrest")).count() == 1;
                     },
                     20000),
                 "the first part of the message of 400 pictures was not drawn");
        QVERIFY2(drawn() > 0 && drawn() <= MsgLongBody::kShownTags, qPrintable(QString::number(drawn())));
        frame->findFirstElement(QStringLiteral("span.msg_showrest"))
            .evaluateJavaScript(QStringLiteral("this.onclick()"));
        QVERIFY2(demoWaitFor(
                     [&] {
                         watch();
                         return drawn() == kPictures;
                     },
                     20000),
                 "the message of 400 pictures was not drawn");
        MsgChatManager* chats = MsgChatManager::instance();
        QVERIFY(chats);

        // Until every picture is in or given up.
        QElapsedTimer clock;
        clock.start();
        const bool ended = demoWaitFor(
            [&] {
                watch();
                return chats->imageDownloadCount() == 0 && m_slow.requestCount() >= kPictures;
            },
            60000);
        qInfo("%d requests, %lld ms after the message was drawn; at most %d files open beyond the %d before",
              m_slow.requestCount(), static_cast<long long>(clock.elapsed()), most - before, before);
        QVERIFY2(most - before <= kMoreFilesAllowed,
                 qPrintable(QStringLiteral("%1 files open at most, %2 before").arg(most).arg(before)));
        QVERIFY2(ended, qPrintable(QStringLiteral("%1 picture jobs still running, %2 requests")
                                       .arg(chats->imageDownloadCount())
                                       .arg(m_slow.requestCount())));

        // Still up and working: online, the conversation still open, a new message arrives.
        QVERIFY(m_main->isVisible());
        QVERIFY(m_main->msgManager()->isOnline());
        QCOMPARE(demoChatPage(), page);
        const QString after =
            QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10,\"fb\":false,\"fi\":false,\"fu\":false,"
                           "\"fg\":\"0\",\"tm\":%1}*图片之后的一句话")
                .arg(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(!m_service.msg()->postChat(zhangwei, lina, 10001, after.toUtf8()).isEmpty());
        QVERIFY(demoWaitFor([&] { return frame->toPlainText().contains(QStringLiteral("图片之后的一句话")); },
                            15000));

        // The pictures that trickled in are kept; the others left no temporary file.
        // (With the test's short stall time a busy machine may give up one of them.)
        int kept = 0;
        for (int n = 0; n < kPictures; n += 10)
            kept += QImage(imageCachePath(urls.at(n))).isNull() ? 0 : 1;
        QVERIFY2(kept >= kPictures / 10 * 3 / 4,
                 qPrintable(QStringLiteral("%1 trickled pictures kept").arg(kept)));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.temp")}, QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(imageCachePath(urls.at(1))));
    }
};

QTEST_MAIN(tst_ManyPicturesEndToEnd)
#include "tst_ManyPicturesEndToEnd.moc"
