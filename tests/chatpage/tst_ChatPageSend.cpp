// The send road of a conversation page: the body and its limit, store before drawing before
// sending, pictures that hold the send back until their upload ends, and resend.
#include <QtTest>

#include "ChatPageTestSupport.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"

#include <QTemporaryDir>
#include <functional>

namespace {
// A picture of the moment a send is asked for. The two flags are worked out inside the send hook,
// because afterwards it could no longer be told whether storing and drawing came before it.
struct SentMessage {
    int chatType = 0;
    QString chatObjId;
    QString msgId;
    QString content;
    bool storedFirst = false;
    bool drawnFirst = false;
};

// Keeps the page's callback without calling it, so a test decides when an upload ends, in which
// order, and whether it succeeded.
struct PendingUpload {
    QString key;
    QString html;
    std::function<void(bool, const QString&, const QString&)> done;
};

MsgChatUserInfo peer(const QString& id) {
    MsgChatUserInfo u;
    u.userId = id;
    u.onlineState = 1;
    return u;
}

bool listed(const MsgContentWidget* w, const QString& id) {
    for (const MsgInformation& m : w->records()) {
        if (m.msgId == id)
            return true;
    }
    return false;
}
} // namespace

// Runs the pages against hooks that record each send and hold each upload, so no message really
// leaves. The store is kept from test to test, so each page has a peer id of its own.
class tst_ChatPageSend : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal* m_hub = nullptr;
    QList<SentMessage> m_sent;
    QList<PendingUpload> m_uploads;
    // The send hook reads through this pointer, so a test that sets it puts it back to null before
    // its page goes out of scope. While it is null, drawnFirst is false.
    MsgChatBaseControl* m_page = nullptr; // the page whose store and transcript a send inspects
    FakeChatPageOps m_ops;
    FakeDirectoryLookup m_names; // the pages' peers are nobody known

    DBChatRecord* store() { return DBManager::instance()->chatRecordDb(); }

    void installOps() {
        m_ops = FakeChatPageOps();
        m_ops.send = [this](int type, const QString& chat, int, const QString& id, const QString& content,
                            const QString&) {
            SentMessage s{type, chat, id, content, false, false};
            MsgSendInfo rec;
            // The store keeps conversations with one person under kind 1 and the others under 2.
            // The lookup must find the row already there when the send is asked for.
            s.storedFirst = store()->getRecordById(type == USER_CHAT_WIDGET ? 1 : 2, id, rec);
            s.drawnFirst = m_page && listed(m_page->contentWidget(), id);
            m_sent << s;
        };
        m_ops.upload = [this](const QString& key, const QString& html,
                              std::function<void(bool, const QString&, const QString&)> done) {
            m_uploads << PendingUpload{key, html, done};
        };
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        setUserName("我");
        m_hub = new Qv_PublicSignal;
    }
    // The recorded sends and uploads are dropped before each test and data row, so the counts and
    // indexes used in the tests start from nothing.
    void init() {
        setUserStatus(ONLINE);
        m_sent.clear();
        m_uploads.clear();
        installOps();
    }
    void cleanupTestCase() { delete m_hub; }

    void bodyLimit_data();
    void bodyLimit();
    void storedThenDrawnThenSent();
    void blankIsNotSent();
    void offlineSendsNothing();
    void picturesDelayTheSend();
    void failedUploadReportsFailure();
    void resendTakesNewVersion();
    void fontDescriptorForm();
};

void tst_ChatPageSend::bodyLimit_data() {
    QTest::addColumn<int>("chinese"); // characters of 3 bytes
    QTest::addColumn<int>("extra");   // bytes over the limit
    QTest::addColumn<bool>("sent");
    QTest::newRow("ascii exactly 5120") << 0 << 0 << true;
    QTest::newRow("ascii 5121") << 0 << 1 << false;
    // 1000 characters of three bytes make 3000 of the 5120 bytes. Were the limit counted in
    // characters, the 5121 row would pass as well.
    QTest::newRow("chinese exactly 5120") << 1000 << 0 << true;
    QTest::newRow("chinese 5121") << 1000 << 1 << false;
}

void tst_ChatPageSend::bodyLimit() {
    QFETCH(int, chinese);
    QFETCH(int, extra);
    QFETCH(bool, sent);
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("limit" + QString::number(chinese) + "_" + QString::number(extra)), &head,
                          m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    m_page = &page;
    // The descriptor and the "*" count: its length does not depend on the time's digits here.
    const int overhead =
        MsgChatBaseControl::buildFontDescriptor(page.fontStyle(), QDateTime::currentDateTime())
            .toUtf8()
            .size() +
        1;
    // Fills the body up to the exact size. With an overhead of 100 bytes, 1000 Chinese characters
    // and extra 1, this is 5120 + 1 - 100 - 3000 = 2021 letters, and the whole body has 5121
    // bytes.
    const int asciiCount = MsgChatBaseControl::kMaxBodyBytes + extra - overhead - 3 * chinese;
    QVERIFY(asciiCount > 0);
    const QString text = QString(chinese, QChar(0x4E2D)) + QString(asciiCount, 'a');
    page.editor()->textEdit()->setPlainText(text);
    ChatPageBoxWatcher boxes;
    page.handleSendMessage();
    QCOMPARE(m_sent.size(), sent ? 1 : 0);
    int count = 0;
    QVERIFY(store()->getRecordCount(1, page.chatObjId(), count));
    // A refused message must leave no row behind, or it would turn up in the history later without
    // ever having been sent.
    QCOMPARE(count, sent ? 1 : 0);
    if (sent) {
        QCOMPARE(m_sent.first().content.toUtf8().size(), MsgChatBaseControl::kMaxBodyBytes);
        QVERIFY(page.editor()->textEdit()->toPlainText().isEmpty());
    } else {
        QTRY_COMPARE(boxes.titles.size(), 1);
        QVERIFY(page.contentWidget()->records().isEmpty());
        // The text stays in the editor after a refusal, so the user can shorten it and need not
        // write it again.
        QCOMPARE(page.editor()->textEdit()->toPlainText(), text);
    }
    m_page = nullptr;
}

// Follows one message through the whole road: the hook's flags prove the order, then the content,
// the stored row, the signals and the transcript are compared with each other.
void tst_ChatPageSend::storedThenDrawnThenSent() {
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("order"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    m_page = &page;
    QSignalSpy top(&page, &MsgChatBaseControl::sigChangeUserLeftListFirst);
    QSignalSpy last(m_hub, &Qv_PublicSignal::sigLastSimpleChatMsg);
    page.insertEmoticon(":/faceimages/faceimages/[001].gif");
    page.editor()->textEdit()->insertPlainText("hi");
    page.handleSendMessage();
    QCOMPARE(m_sent.size(), 1);
    const SentMessage s = m_sent.first();
    QCOMPARE(s.chatType, int(USER_CHAT_WIDGET));
    QCOMPARE(s.chatObjId, QString("order"));
    QVERIFY(s.storedFirst);
    QVERIFY(s.drawnFirst);
    QVERIFY(!s.msgId.contains('{'));
    // The descriptor is compared up to its time, which depends on the clock. The order of its keys
    // is thereby fixed as well.
    QVERIFY(s.content.startsWith(
        "{\"fb\":false,\"ff\":\"微软雅黑\",\"fg\":\"0\",\"fi\":false,\"fs\":10,\"fu\":false,\"tm\":"));
    // The emoticon was inserted by its resource path; on the wire it has the short form without
    // the leading part and without ".gif".
    QVERIFY2(s.content.contains("src=\"faceimages/[001]\""), qPrintable(s.content));
    QVERIFY(!s.content.contains(".gif"));
    QVERIFY(s.content.endsWith("hi"));
    MsgSendInfo rec;
    QVERIFY(store()->getRecordById(1, s.msgId, rec));
    // The stored body is the very text that was sent, so a later resend or reload works from the
    // same content.
    QCOMPARE(rec.body, s.content);
    QCOMPARE(rec.tempId, s.msgId);
    // Handing a message over is not success: the row stays unsent and the transcript shows it as
    // sending while no acknowledgement has come.
    QVERIFY(!rec.isSendSucc);
    QCOMPARE(top.count(), 1);
    QCOMPARE(last.count(), 1);
    QCOMPARE(last.first().at(3).toString(), s.content);
    QVERIFY(page.contentWidget()->records().last().isSending);
    m_page = nullptr;
}

void tst_ChatPageSend::blankIsNotSent() {
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("blank"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.editor()->textEdit()->setPlainText("   \n\n  ");
    page.handleSendMessage();
    QVERIFY(m_sent.isEmpty());
    QVERIFY(page.contentWidget()->records().isEmpty());
}

void tst_ChatPageSend::offlineSendsNothing() {
    setUserStatus(OFFLINE);
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("offline"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.editor()->textEdit()->setPlainText("text");
    page.handleSendMessage();
    QVERIFY(m_sent.isEmpty());
    QVERIFY(page.contentWidget()->isTipShown());
    QCOMPARE(page.contentWidget()->tipText(), ChatPageTips::ownOffline());
    QCOMPARE(page.editor()->textEdit()->toPlainText(), QString("text"));
    // Starts at -1 so that the 0 checked below can only have come from the query.
    int count = -1;
    QVERIFY(store()->getRecordCount(1, "offline", count));
    QCOMPARE(count, 0);
}

void tst_ChatPageSend::picturesDelayTheSend() {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString pic = m_dir.filePath("pic.png");
    QVERIFY(img.save(pic));
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("pics"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    m_page = &page;
    QStringList ids;
    // The same picture goes into two messages, so each must be matched to its own upload by key
    // and not by file.
    for (int i = 0; i < 2; ++i) {
        page.editor()->textEdit()->insertImageFile(pic);
        page.handleSendMessage();
        ids << page.contentWidget()->records().last().msgId;
    }
    // Stored and drawn at once, not sent yet.
    QCOMPARE(m_uploads.size(), 2);
    QVERIFY(m_sent.isEmpty());
    QCOMPARE(page.runningImageUploads(), 2);
    MsgSendInfo rec;
    QVERIFY(store()->getRecordById(1, ids.at(0), rec));
    // Until the upload ends, the stored body still names the local file.
    QVERIFY(rec.body.contains(pic));
    // The second finishes first: only its own upload ends.
    PendingUpload second = m_uploads.at(1);
    QString html = second.html;
    // Does the uploader's part: it returns the message's markup with the local path replaced by
    // the address of the uploaded picture.
    html.replace(pic, "http://127.0.0.1/2.png");
    second.done(true, second.key, html);
    QCOMPARE(page.runningImageUploads(), 1);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().msgId, ids.at(1));
    QVERIFY(m_sent.first().content.contains("http://127.0.0.1/2.png"));
    QVERIFY(store()->getRecordById(1, ids.at(1), rec));
    // The stored body is replaced too, so it no longer depends on a file on this machine.
    QCOMPARE(rec.body, html);
    PendingUpload first = m_uploads.at(0);
    first.done(true, first.key, first.html);
    QCOMPARE(page.runningImageUploads(), 0);
    QCOMPARE(m_sent.size(), 2);
    // Messages leave in the order in which their uploads end, not the order in which they were
    // written: the first one is sent second.
    QCOMPARE(m_sent.at(1).msgId, ids.at(0));
    m_page = nullptr;
}

void tst_ChatPageSend::failedUploadReportsFailure() {
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString pic = m_dir.filePath("fail.png");
    QVERIFY(img.save(pic));
    QSignalSpy userFail(m_hub, &Qv_PublicSignal::sigUserMsgSendFail);
    QSignalSpy groupFail(m_hub, &Qv_PublicSignal::sigGroupMsgSendFail);
    {
        // The inner scope destroys the page while its second upload is still held in m_uploads.
        ChatPageTestHead head;
        MsgWhisperWidget page(peer("uploadfail"), &head, m_ops,
                              {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        page.editor()->textEdit()->insertImageFile(pic);
        page.handleSendMessage();
        QCOMPARE(m_uploads.size(), 1);
        m_uploads.first().done(false, m_uploads.first().key, m_uploads.first().html);
        QCOMPARE(userFail.count(), 1);
        // The failure signal names the message by the key the upload was given.
        QCOMPARE(userFail.first().first().toString(), m_uploads.first().key);
        QVERIFY(m_sent.isEmpty());
        // A second page's upload outlives its page: the answer goes nowhere.
        page.editor()->textEdit()->insertImageFile(pic);
        page.handleSendMessage();
    }
    QCOMPARE(m_uploads.size(), 2);
    // Called after the page is gone. The callback must notice this by itself: nothing is sent, and
    // no failure is reported either.
    m_uploads.last().done(true, m_uploads.last().key, m_uploads.last().html);
    QVERIFY(m_sent.isEmpty());
    QCOMPARE(userFail.count(), 1);
    QCOMPARE(groupFail.count(), 0);
    // An upload that fails before it returns still reports the message failed, not left sending.
    m_ops.upload = nullptr;
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("nouploader"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.editor()->textEdit()->insertImageFile(pic);
    page.handleSendMessage();
    // With no uploader the failure may be reported after handleSendMessage() has returned, so the
    // count is retried. It stands at 1 from the page before.
    QTRY_COMPARE(userFail.count(), 2);
    QCOMPARE(page.runningImageUploads(), 0);
    QVERIFY(m_sent.isEmpty());
}

void tst_ChatPageSend::resendTakesNewVersion() {
    MsgSendInfo rec;
    rec.id = rec.tempId = "failed-1";
    rec.chatObjectId = "resend";
    rec.senderId = "me";
    // A stored body is complete, with its descriptor and "*", because a resend starts from the
    // stored row and not from the editor.
    rec.body =
        MsgChatBaseControl::buildFontDescriptor(MsgFontStyle(), QDateTime::currentDateTime()) + "*again";
    rec.recordTime = 1000;
    rec.version = 3;
    QVERIFY(store()->insertRecord(1, rec));
    // Puts the store's highest version well above the message's own 3, so it can be told which of
    // the two the resend uses.
    QVERIFY(store()->setMaxVersion(1, 77));
    ChatPageTestHead head;
    MsgWhisperWidget page(peer("resend"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    m_page = &page;
    page.slotResendFailMsg("failed-1");
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().msgId, QString("failed-1"));
    QVERIFY(m_sent.first().storedFirst);
    MsgSendInfo after;
    QVERIFY(store()->getRecordById(1, "failed-1", after));
    // The message moves from version 3 to 77 and gets a new time, so it now counts among the
    // newest and not at its old place.
    QCOMPARE(after.version, qint64(77));
    QVERIFY(after.recordTime > 1000);
    // The message was not on the page before, so resending draws it, once and as sending.
    QCOMPARE(page.contentWidget()->records().size(), 1);
    QVERIFY(page.contentWidget()->records().first().isSending);
    // A message no longer stored is ignored.
    page.slotResendFailMsg("gone");
    QCOMPARE(m_sent.size(), 1);
    m_page = nullptr;
}

void tst_ChatPageSend::fontDescriptorForm() {
    MsgFontStyle f;
    f.family = "宋体";
    f.pointSize = 12;
    // The descriptor writes the colour as a decimal number in quotes: 0xFFFF0000 becomes
    // 4294901760.
    f.color = 0xFFFF0000u;
    f.bold = true;
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1700000000123LL);
    // The time is in milliseconds and keeps its last three digits, 123. Unlike the colour, the
    // sizes and the time stand without quotes.
    QCOMPARE(MsgChatBaseControl::buildFontDescriptor(f, t),
             QString("{\"fb\":true,\"ff\":\"宋体\",\"fg\":\"4294901760\",\"fi\":false,\"fs\":12,\"fu\":false,"
                     "\"tm\":1700000000123}"));
    // Both copies of the emoticon are rewritten, not just the first, while the picture from a file
    // between them keeps its path and its ".gif".
    QCOMPARE(
        MsgChatBaseControl::toWireImageSources(
            "<img src=\":/faceimages/faceimages/[012].gif\"/>x<img src=\"/tmp/a.gif\"/>"
            "<img src=\":/faceimages/faceimages/[012].gif\"/>"),
        QString("<img src=\"faceimages/[012]\"/>x<img src=\"/tmp/a.gif\"/><img src=\"faceimages/[012]\"/>"));
}

QTEST_MAIN(tst_ChatPageSend)
#include "tst_ChatPageSend.moc"
