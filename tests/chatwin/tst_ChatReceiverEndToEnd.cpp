// The receiving side of a chat, the whole client signed in as lina on the local demo service:
// zhangwei writes to her as his client would (his pictures uploaded to the service first, the
// message then sent through the messaging server), in private and in the demo group. For every
// kind he can send, her transcript shows it: a picture loaded from her image cache, without the
// page ever asking for a web address. Twice: with the conversation open when the message comes,
// its picture's download held back until the message is drawn; and with another conversation in
// view and none for this one, its page first made and drawn once the download has ended. And one
// head for him in old and new bubbles.
#include "app/CommonHelpers.h"
#include "app/MediaCache.h"
#include "contacts/Im_UserItem.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatview/MsgPageNetworkAccess.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindow.h"
#include "storage/UserStoreSource.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "transfer/Downloader.h"
#include "workplace/Workplace.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

namespace {

// The client's picture downloads over HTTP, held back while `held` is set: a download asked for
// then starts when release() is called.
class HeldPictureDownloads : public PictureDownloads {
public:
    void download(const QString& url, const QString& localPath, Done done) override {
        asked << url;
        if (held)
            m_waiting.append({url, localPath, std::move(done)});
        else
            m_http.download(url, localPath, std::move(done));
    }
    int stallMs() const override { return m_http.stallMs(); }
    void release() {
        held = false;
        const QList<Waiting> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (const Waiting& w : waiting)
            m_http.download(w.url, w.localPath, w.done);
    }
    bool held = false;
    QStringList asked;

private:
    struct Waiting {
        QString url;
        QString localPath;
        Done done;
    };
    HttpPictureDownloads m_http{5000};
    QList<Waiting> m_waiting;
};

enum Kind { Text, Emoticon, PastedPicture, Screenshot, FileOffer, Voice };

// The message body's font descriptor, as his client writes it.
QString textBody(const QString& html) {
    return QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10,\"fb\":false,\"fi\":false,\"fu\":false,"
                          "\"fg\":\"0\",\"tm\":%1}*%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(html);
}

QByteArray pictureBytes(const char* format, QColor tint) {
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(tint);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// Every page network of the chat window, watched as soon as its transcript exists: what any of
// them refused.
struct RefusalWatch {
    QStringList refused;
    QList<QPointer<MsgPageNetworkAccess>> watched;
    // The connections end with the watch.
    QObject connections;
    void look() {
        MsgCarrierForm* form = demoChatForm();
        if (!form)
            return;
        for (MsgContentWebView* view : form->findChildren<MsgContentWebView*>()) {
            MsgPageNetworkAccess* n = view->networkAccess();
            if (watched.contains(n))
                continue;
            watched << n;
            QObject::connect(n, &MsgPageNetworkAccess::sigRefused, &connections,
                             [this](const QUrl& url) { refused << url.toString(); });
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class tst_ChatReceiverEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes;
    HeldPictureDownloads m_pictures;
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;
    QString m_lina;
    QString m_zhangwei;
    QString m_wangfang;
    int m_serial = 0;

    // A file uploaded as zhangwei's client uploads a picture he sends; its address on the service.
    QString upload(const QString& name, const QByteArray& bytes) {
        QNetworkAccessManager nam;
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
        file.setBody(bytes);
        multi->append(file);
        const DemoPerson* him = m_service.findById(m_zhangwei);
        QNetworkReply* reply = nam.post(
            QNetworkRequest(QUrl(m_service.http()->baseUrl() + QStringLiteral("/qtask/api/file.json?token=") +
                                 m_service.tokenFor(*him))),
            multi);
        multi->setParent(reply);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return QString();
        const QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return o.value(QStringLiteral("file")).toObject().value(QStringLiteral("url")).toString();
    }

    struct Sent {
        int type = 1;
        QString body;
        QString picture;  // the web address of its picture, if any
        QString selector; // the element of the drawn block that must be loaded, if any
        QString scheme;   // where that element is loaded from
        QString text;     // what the block shows
    };

    // What his client sends for `kind`, with a text and files of their own for each call.
    Sent compose(Kind kind) {
        const QString n = QString::number(++m_serial);
        Sent s;
        switch (kind) {
        case Text:
            s.text = QStringLiteral("周五的评审材料第%1版").arg(n);
            s.body = textBody(s.text);
            break;
        case Emoticon:
            s.text = QStringLiteral("辛苦了%1").arg(n);
            s.body = textBody(s.text + QStringLiteral("<img src=\"faceimages/[001]\"/>"));
            s.selector = QStringLiteral("img[src*='faceimages']");
            s.scheme = QStringLiteral("qrc");
            break;
        case PastedPicture:
        case Screenshot: {
            const bool shot = kind == Screenshot;
            s.text = QStringLiteral("看一下这张图%1").arg(n);
            s.picture =
                upload(shot ? QStringLiteral("截图%1.png").arg(n) : QStringLiteral("设计稿%1.jpg").arg(n),
                       pictureBytes(shot ? "PNG" : "JPG", shot ? QColor("#3b7ddd") : QColor("#dd7d3b")));
            s.body = textBody(s.text + QStringLiteral("<img src=\"%1\"/>").arg(s.picture));
            s.selector = QStringLiteral("img[ondblclick]");
            s.scheme = QStringLiteral("file");
            break;
        }
        case FileOffer:
        case Voice: {
            const bool voice = kind == Voice;
            const QString name =
                voice ? QStringLiteral("语音%1.amr").arg(n) : QStringLiteral("周报%1.docx").arg(n);
            const QByteArray bytes(2048, 'v');
            const QString url = upload(name, bytes);
            QJsonObject data{{QStringLiteral("fileid"), QStringLiteral("f") + n},
                             {QStringLiteral("filename"), name},
                             {QStringLiteral("url"), url},
                             {QStringLiteral("filesize"), double(bytes.size())}};
            QJsonObject o;
            if (voice) {
                data.insert(QStringLiteral("duration"), QStringLiteral("7"));
                s.type = 2;
                s.text = QStringLiteral("7''");
                s.selector = QStringLiteral("img[id^='img_']");
                s.scheme = QStringLiteral("qrc");
            } else {
                o.insert(QStringLiteral("msgopt"), QStringLiteral("onlinemsg"));
                s.type = 5;
                s.text = name;
            }
            o.insert(QStringLiteral("data"), data);
            s.body = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
            break;
        }
        }
        return s;
    }

    static MsgChatEntry* entryOf(const QString& chatId) {
        MsgCarrierForm* form = demoChatForm();
        for (MsgChatEntry* e : form ? form->entries() : QList<MsgChatEntry*>())
            if (e->chatId == chatId)
                return e;
        return nullptr;
    }

    static QWebElement blockOf(MsgChatBaseControl* page, const QString& msgId) {
        const QWebElement e = page->contentWidget()->webView()->page()->mainFrame()->findFirstElement(
            QStringLiteral("div[id=\"%1\"]").arg(msgId));
        return e.hasAttribute(QStringLiteral("lazyblock")) ? QWebElement() : e;
    }

    // The element is shown: loaded, with a picture of its own, from an address of `scheme`.
    static bool loadedFrom(QWebElement e, const QString& scheme) {
        return !e.isNull() &&
               e.evaluateJavaScript(
                    QStringLiteral("this.complete && this.naturalWidth > 0 && this.src.indexOf('%1:') == 0")
                        .arg(scheme))
                   .toBool();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        demoUseService(m_service.settingsPath());
        m_lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        m_zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;
        m_wangfang = m_service.findByAccount(QStringLiteral("wangfang"))->uuid;
        qApp->setQuitOnLastWindowClosed(false);
        m_workplace = std::make_unique<Workplace>(&m_pictures);
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
        // The demo's unread messages open the window; each row starts from its own state.
        QTRY_VERIFY_WITH_TIMEOUT(demoChatForm(), 15000);
    }
    void cleanupTestCase() {
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    // The demo's history names pictures of the service: once fetched, each shows from the cache.
    void historyPicturesAreShown_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("private") << false;
        QTest::newRow("group") << true;
    }
    void historyPicturesAreShown() {
        QFETCH(bool, group);
        MsgChatBaseControl* page = demoOpenChat(group ? GROUP_CHAT_WIDGET : USER_CHAT_WIDGET,
                                                group ? DemoChatApi::groupId() : m_zhangwei, 20000);
        QVERIFY(page);
        RefusalWatch watch;
        watch.look();
        QWebFrame* frame = page->contentWidget()->webView()->page()->mainFrame();
        const auto pictures = [frame] { return frame->findAllElements(QStringLiteral("img[ondblclick]")); };
        // The picture messages are among the conversation's newest, though not always on the first
        // page: she scrolls up for them as far as needed.
        QVERIFY(demoLoadOlderUntil(page, [&] { return pictures().count() > 0; }));
        QVERIFY(demoWaitFor(
            [&] {
                for (const QWebElement& p : pictures())
                    if (!loadedFrom(p, QStringLiteral("file")))
                        return false;
                return true;
            },
            15000));
        QVERIFY2(watch.refused.isEmpty(), qPrintable(watch.refused.join(QLatin1Char('\n'))));
    }

    // Whatever a row held back goes on.
    void cleanup() { m_pictures.release(); }

    void receivedKindIsShown_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("afterDownload");
        const QList<QPair<const char*, Kind>> kinds{{"text", Text},
                                                    {"emoticon", Emoticon},
                                                    {"pasted picture", PastedPicture},
                                                    {"screenshot", Screenshot},
                                                    {"file offer", FileOffer},
                                                    {"voice", Voice}};
        for (bool after : {false, true})
            for (bool group : {false, true})
                for (const auto& k : kinds)
                    QTest::addRow("%s, %s, %s", k.first, group ? "group" : "private",
                                  after ? "drawn after the download" : "drawn at arrival")
                        << k.second << group << after;
    }

    void receivedKindIsShown() {
        QFETCH(Kind, kind);
        QFETCH(bool, group);
        QFETCH(bool, afterDownload);
        const int chatType = group ? GROUP_CHAT_WIDGET : USER_CHAT_WIDGET;
        const QString chatId = group ? DemoChatApi::groupId() : m_zhangwei;
        const Sent sent = compose(kind);
        QVERIFY(!sent.body.isEmpty());
        if (sent.scheme == QLatin1String("file"))
            QVERIFY2(sent.picture.startsWith(QLatin1String("http")), qPrintable(sent.picture));
        RefusalWatch watch;
        MsgChatManager* chats = MsgChatManager::instance();
        QVERIFY(chats);

        if (!afterDownload) {
            QVERIFY(demoOpenChat(chatType, chatId, 20000));
            watch.look();
            m_pictures.held = true;
        } else {
            // Another conversation in view and none for this one: the message waits in the
            // window for its conversation's page, made when it is first shown.
            QVERIFY(demoOpenChat(USER_CHAT_WIDGET, m_wangfang, 20000));
            demoChatForm()->closeItem(chatType, chatId);
            QTRY_VERIFY_WITH_TIMEOUT(!entryOf(chatId), 5000);
        }
        const QString id = m_service.msg()->postChat(m_zhangwei, group ? chatId : m_lina,
                                                     group ? 20001 : 10001, sent.body.toUtf8(), sent.type);
        QVERIFY(!id.isEmpty());

        MsgChatBaseControl* page = nullptr;
        if (!afterDownload) {
            page = demoChatPage();
            QVERIFY(page && page->chatObjId() == chatId);
            QVERIFY2(demoWaitFor([&] { return !blockOf(page, id).isNull(); }, 15000), "not drawn at arrival");
            if (!sent.picture.isEmpty()) {
                // Drawn while its download is held back.
                QVERIFY(m_pictures.asked.contains(sent.picture));
                QVERIFY(!QFileInfo::exists(imageCachePath(sent.picture)));
                QTest::qWait(100);
                QVERIFY(!loadedFrom(blockOf(page, id).findFirst(sent.selector), sent.scheme));
                m_pictures.release();
            }
        } else {
            QVERIFY2(demoWaitFor(
                         [&] {
                             // A private message waits in the window; a group's is read from
                             // the store when its page is made.
                             const MsgChatEntry* e = entryOf(chatId);
                             bool waits = group && !e;
                             for (const auto& w : e ? e->waiting : decltype(e->waiting)())
                                 waits = waits || w.second.msgId == id;
                             MsgSendInfo stored;
                             DBChatRecord* store = chats->stores().chatRecordDb();
                             return waits && (!e || !e->made) && store &&
                                    store->getRecordById(group ? 2 : 1, id, stored) &&
                                    (sent.picture.isEmpty() ||
                                     (QFileInfo::exists(imageCachePath(sent.picture)) &&
                                      chats->imageDownloadCount() == 0));
                         },
                         15000),
                     "the message was not kept for its page, or its picture was not downloaded before it");
            // Let whatever the download's end does run before the page is made.
            QTest::qWait(100);
            QVERIFY(!entryOf(chatId) || !entryOf(chatId)->made);
            chats->recvShowUserChatWinSig(chatType, chatId);
            QVERIFY2(demoWaitFor(
                         [&] {
                             watch.look();
                             page = demoChatPage();
                             return page && page->chatObjId() == chatId && page->isContentLoaded() &&
                                    !blockOf(page, id).isNull();
                         },
                         20000),
                     "not drawn when the conversation was opened");
        }

        const bool shown = demoWaitFor(
            [&] {
                watch.look();
                const QWebElement block = blockOf(page, id);
                return !block.isNull() && block.toPlainText().contains(sent.text) &&
                       (sent.selector.isEmpty() || loadedFrom(block.findFirst(sent.selector), sent.scheme));
            },
            15000);
        const QWebElement block = blockOf(page, id);
        QVERIFY2(shown, qPrintable(block.toOuterXml().left(3000)));
        QVERIFY2(watch.refused.isEmpty(), qPrintable(watch.refused.join(QLatin1Char('\n'))));
    }

    // One person, one head: a message of his kept for its page before his picture was known
    // shows the picture once it is, as his older and newer messages do.
    void oneHeadForHimInOldAndNewBubbles() {
        Im_UserItem* him = Im_UserListManager::instance()->getUserItem(m_zhangwei);
        QVERIFY(him);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(him->headImage()).isFile(), 10000);
        const QString picture = him->headImage();
        QVERIFY(demoOpenChat(USER_CHAT_WIDGET, m_wangfang, 20000));
        demoChatForm()->closeItem(USER_CHAT_WIDGET, m_zhangwei);
        QTRY_VERIFY_WITH_TIMEOUT(!entryOf(m_zhangwei), 5000);
        const auto waits = [this](const QString& id) {
            const MsgChatEntry* e = entryOf(m_zhangwei);
            for (const auto& w : e ? e->waiting : decltype(e->waiting)())
                if (w.second.msgId == id)
                    return true;
            return false;
        };

        // His picture is not known yet when his message comes.
        him->setHeadImage(defaultManHead());
        const QString before = m_service.msg()->postChat(m_zhangwei, m_lina, 10001,
                                                         textBody(QStringLiteral("头像之前")).toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(waits(before), 10000);
        DownloadRsp arrived;
        arrived.isSucceed = true;
        arrived.savePath = picture;
        emit Downloader::instance()->userHeadicoDlFinish(m_zhangwei, arrived);
        QCOMPARE(him->headImage(), picture);
        const QString after = m_service.msg()->postChat(m_zhangwei, m_lina, 10001,
                                                        textBody(QStringLiteral("头像之后")).toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(waits(after), 10000);

        MsgChatBaseControl* page = demoOpenChat(USER_CHAT_WIDGET, m_zhangwei, 20000);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!blockOf(page, before).isNull() && !blockOf(page, after).isNull() &&
                                     page->contentWidget()->webView()->lazyBlockCount() == 0,
                                 10000);
        MsgInformation his;
        his.senderName = him->name();
        his.headImage = picture;
        QSet<QString> heads;
        for (const QWebElement& head : page->contentWidget()->webView()->page()->mainFrame()->findAllElements(
                 QStringLiteral("img.fl[mntag]")))
            heads << head.attribute(QStringLiteral("src"));
        QCOMPARE(heads, QSet<QString>{MsgHtmlBlocks::headAddress(his)});
    }
};

QTEST_MAIN(tst_ChatReceiverEndToEnd)
#include "tst_ChatReceiverEndToEnd.moc"
