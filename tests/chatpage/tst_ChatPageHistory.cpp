// What a page draws when its transcript loads (stored history, then queued records), paging
// older messages one load at a time with the more-link rules and the scroll kept, the unread
// counts with the SMS prompt, a page destroyed while its load runs, and a page of long bodies
// that never holds the GUI thread long in one turn.
#include <QtTest>

#include "ChatPageTestSupport.h"
#include "app/ChatMessageHtml.h"
#include "app/CustomerService.h"
#include "app/ImRecords.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgGroupChatWidget.h"
#include "im/chatwin/page/MsgMultiMediaWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "im/chatwin/page/MsgToolBarWidget.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"
#include "tests/support/WorstTurnMeter.h"

#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebPage>

namespace {
// A body as long as a colleague may well paste: 100 000 characters.
constexpr int kLongBodyChars = 100000;

// The body is a font descriptor, a "*" and then the text, which here is the id itself. Order comes
// from the version, and the time follows it by one second a step, so version 3 gives
// 1700000003000.
MsgSendInfo row(const QString& id, qint64 version, const QString& chat, const QString& sender = "peer") {
    MsgSendInfo m;
    m.id = id;
    m.tempId = id;
    m.chatObjectId = chat;
    m.senderId = sender;
    m.body = "{\"ff\":\"微软雅黑\",\"fs\":10}*" + id;
    m.version = version;
    m.recordTime = 1700000000000LL + version * 1000;
    m.isSendSucc = true;
    m.isSerial = true;
    return m;
}

// Takes its time from the version by the same formula as row(), so queued("h5", 5, ...) and a
// stored row("h5", 5, ...) stand for one message. The tests rely on this when a record is both
// stored and queued, and must then be drawn once.
MsgInformation queued(const QString& id, qint64 version, const QString& chat) {
    MsgInformation m;
    m.msgId = m.tempId = id;
    m.chatObjId = chat;
    m.senderId = "peer";
    m.version = version;
    m.time = QDateTime::fromMSecsSinceEpoch(1700000000000LL + version * 1000);
    m.displayHtml = id;
    return m;
}

// The ids come out in the transcript's own order, so comparing this list checks at once what is
// drawn, in what order, and that nothing is drawn twice.
QStringList listed(const MsgChatBaseControl& page) {
    QStringList out;
    for (const MsgInformation& m : page.contentWidget()->records())
        out << m.msgId;
    return out;
}

MsgChatUserInfo historyPeer(const QString& id) {
    MsgChatUserInfo u;
    u.userId = id;
    u.onlineState = 1;
    return u;
}

// Asks the loaded document itself and not a flag of the page, so it tells what the reader would
// really see.
bool smsPromptShown(MsgChatBaseControl& page) {
    return page.contentWidget()
        ->webView()
        ->page()
        ->mainFrame()
        ->evaluateJavaScript("document.querySelector('.smsprompt') != null")
        .toBool();
}
} // namespace

// The stores, the server and the directory live as long as the test object, and init() empties
// none of them. Rows stored by one test are still there for the next, which is why each test works
// with chat ids of its own. A new test must do the same, or it will find foreign history.
class tst_ChatPageHistory : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Built on m_http, so it has to be declared after it: members are constructed in the order of
    // their declaration and destroyed in reverse.
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    FakeChatPageOps m_ops;
    FakeDirectoryLookup m_names; // the records' senders are nobody known
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    // Created once the client settings are in place and deleted after the last test. The pages
    // live inside the test functions, so the hub outlives them.
    Qv_PublicSignal* m_hub = nullptr;

    DBChatRecord* store() { return DBManager::instance()->chatRecordDb(); }

private slots:
    // The server has to be listening before its address is handed to the client. "me" is set as
    // both the API's user and the signed-in one, and it is the sender id the tests give to the
    // user's own messages.
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        m_hub = new Qv_PublicSignal;
    }
    // Runs before each test and each data row. Replacing m_ops matters beyond tidiness:
    // smsPromptOnTimeout() puts a lambda into it that refers to its local variables, and that must
    // not be called once the function has returned.
    void init() {
        setUserStatus(ONLINE);
        m_ops = FakeChatPageOps();
    }
    void cleanupTestCase() { delete m_hub; }

    void queuedAfterStoredHistory();
    void manyQueuedReadNoHistory();
    void olderRecordsQueuedWhileLoading_data();
    void olderRecordsQueuedWhileLoading();
    void olderRecordOnALoadedPage();
    void acknowledgedWhileLoading();
    void nothingShownNoPrompt();
    void officeAppReadsItsOwnKind();
    void oneLoadAtATime();
    void oneUnreadCountRequestAtATime();
    void moreLinkRules_data();
    void moreLinkRules();
    void scrollKeptAfterOlderMessages();
    void openingAPageOfLongBodiesIsCheapInEveryTurn();
    void destroyedDuringHistoryLoad();
    void destroyedDuringGroupDetail();
    void smsPromptArming_data();
    void smsPromptArming();
    void smsPromptOnTimeout_data();
    void smsPromptOnTimeout();
};

// h5 and h6 are both stored and queued, so the load meets them twice. The six ids must come out
// once each, and the queued h6 must win over its stored row, since only the queued one carries the
// failed mark.
void tst_ChatPageHistory::queuedAfterStoredHistory() {
    for (int v = 1; v <= 6; ++v)
        QVERIFY(store()->insertRecord(1, row(QString("h%1").arg(v), v, "hist")));
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("hist"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    // The window queues what arrives before the transcript has loaded (stored already).
    page.queueRecord(queued("h5", 5, "hist"));
    MsgInformation failed = queued("h6", 6, "hist");
    failed.senderId = "me";
    failed.isSendFailed = true;
    page.queueRecord(failed);
    QVERIFY(waitForPageLoad(page));
    QCOMPARE(listed(page), (QStringList{"h1", "h2", "h3", "h4", "h5", "h6"}));
    QVERIFY(page.contentWidget()->records().last().isSendFailed);
    // The queue must be used up by the load; a record left in it would be waiting on a page that
    // has already loaded.
    QCOMPARE(page.pendingRecordCount(), 0);
    // Across these tests a prompt type of 1 is the link for older messages, 2 is shown while a
    // load runs, and 0 means there is no link.
    QCOMPARE(page.contentWidget()->webView()->promptType(), 1);
}

// Her message is drawn sending and acknowledged while the transcript still loads (a forward to
// a conversation just opened): the loaded page shows it sent, with the acknowledgement's mark.
void tst_ChatPageHistory::acknowledgedWhileLoading() {
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("acked"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    MsgInformation sending = queued("tmp-1", 4, "acked");
    sending.senderId = "me";
    sending.isSending = true;
    // While sending there is no unread count yet, which -1 stands for; 0 would already mean that
    // the peer has read it.
    sending.unreadNum = -1;
    page.queueRecord(sending);
    // The copy keeps the tempId "tmp-1" and changes only the msgId, so both queued records still
    // carry the same temporary id, although their message ids differ.
    MsgInformation acked = sending;
    acked.msgId = "srv-1";
    acked.isSending = false;
    acked.unreadNum = 1;
    page.queueRecord(acked);
    QVERIFY(waitForPageLoad(page));
    QCOMPARE(listed(page), QStringList{"srv-1"});
    QVERIFY(!page.contentWidget()->records().first().isSending);
    QWebFrame* frame = page.contentWidget()->webView()->page()->mainFrame();
    // The record list alone would not prove this: the document must hold no block under the
    // temporary id either, or the message would be seen twice.
    QVERIFY(frame->findFirstElement("div[id=\"tmp-1\"]").isNull());
    QVERIFY(frame->findFirstElement("div[id=\"srv-1\"] .sending_alert").isNull());
    // A count of 1 in a conversation with one colleague is drawn as a word and not as a number.
    QCOMPARE(frame->findFirstElement("div[id=\"srv-1\"] span.unread_num").toPlainText(),
             QStringLiteral("未读"));
}

// Twelve queued records fill the page by themselves, so the three stored ones are not drawn with
// them. The link must still be offered, because old1 to old3 can then only be reached through it.
void tst_ChatPageHistory::manyQueuedReadNoHistory() {
    for (int v = 1; v <= 3; ++v)
        QVERIFY(store()->insertRecord(1, row(QString("old%1").arg(v), v, "many")));
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("many"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        page.queueRecord(queued(QString("q%1").arg(i), 10 + i, "many"));
        expected << QString("q%1").arg(i);
    }
    QVERIFY(waitForPageLoad(page));
    QCOMPARE(listed(page), expected);
    QCOMPARE(page.contentWidget()->webView()->promptType(), 1);
}

// Both ends are included: ids("handed-", 11, 20) gives the ten ids from handed-11 to handed-20.
QStringList ids(const QString& prefix, int from, int to) {
    QStringList out;
    for (int v = from; v <= to; ++v)
        out << prefix + QString::number(v);
    return out;
}

// The sign-in's synchronisation fills the history in while a page loads, handing its older
// messages over as well: the page still starts from the newest stored ones, and an older one
// goes on top only where nothing stored lies between (the older pages continue from there).
void tst_ChatPageHistory::olderRecordsQueuedWhileLoading_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("queue");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Of 12 stored messages the newest ten are 3 to 12. Records 3 and 4 are already among them, so
    // queueing them must change nothing.
    QTest::newRow("among the newest ten") << 12 << QList<int>{3, 4} << 3 << 12;
    // 1 and 2 join directly onto 3, the oldest of the newest ten, so they go on top and the page
    // shows 1 to 12.
    QTest::newRow("right below the newest ten") << 12 << QList<int>{1, 2} << 1 << 12;
    // The newest ten of 20 are 11 to 20. Between the queued 3 and the shown 11 lie the stored 4 to
    // 10, so drawing 2 and 3 would leave a gap the reader cannot see; they are left for the older
    // pages.
    QTest::newRow("below stored ones not shown") << 20 << QList<int>{2, 3} << 11 << 20;
    // One queued record from each end of the newest ten: a queued newest message must not make the
    // page start from the queue alone.
    QTest::newRow("with the newest") << 12 << QList<int>{3, 12} << 3 << 12;
}

void tst_ChatPageHistory::olderRecordsQueuedWhileLoading() {
    QFETCH(int, stored);
    QFETCH(QList<int>, queue);
    QFETCH(int, first);
    QFETCH(int, last);
    // The row's tag is part of the chat id and of the message ids, so the history stored for one
    // data row cannot turn up in another.
    const QString chat = QStringLiteral("early-") + QTest::currentDataTag();
    const QString prefix = chat + QLatin1Char('-');
    for (int v = 1; v <= stored; ++v)
        QVERIFY(store()->insertRecord(1, row(prefix + QString::number(v), v, chat)));
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer(chat), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    for (int v : queue)
        page.queueRecord(queued(prefix + QString::number(v), v, chat));
    QVERIFY(waitForPageLoad(page));
    QCOMPARE(listed(page), ids(prefix, first, last));
    // The link stays even in the row where message 1 is on the page: running out of stored
    // messages does not prove that the server has no older ones.
    QCOMPARE(page.contentWidget()->webView()->promptType(), 1);
}

void tst_ChatPageHistory::olderRecordOnALoadedPage() {
    const QString chat = QStringLiteral("handed");
    for (int v = 1; v <= 20; ++v)
        QVERIFY(store()->insertRecord(1, row(QString("handed-%1").arg(v), v, chat)));
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer(chat), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(page));
    // The starting point for what follows: of the 20 stored messages the load draws the newest
    // ten.
    QCOMPARE(listed(page), ids("handed-", 11, 20));
    // A batch of the history filled in, handed over oldest first, as the synchronisation does.
    for (int v = 7; v <= 10; ++v)
        page.showChatRecord(queued(QString("handed-%1").arg(v), v, chat));
    QTRY_COMPARE(listed(page), ids("handed-", 7, 20));
    // 4 to 6 lie between: 3 comes with the older pages, in its place.
    page.showChatRecord(queued("handed-3", 3, chat));
    // A wrongly drawn message may appear only after the call has returned, so the event loop gets
    // some time before the list is found unchanged.
    QTest::qWait(50);
    QCOMPARE(listed(page), ids("handed-", 7, 20));
    // The next older page brings 1 to 6. Message 3, which was handed over before, must be among
    // them once and in order.
    page.slotLoadMoreMsg();
    QTRY_COMPARE(listed(page), ids("handed-", 1, 20));
}

// Nothing is stored and nothing is queued, so the page ends up empty and offers no link, unlike
// the pages above that have something to show.
void tst_ChatPageHistory::nothingShownNoPrompt() {
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("empty"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(page));
    QVERIFY(listed(page).isEmpty());
    QCOMPARE(page.contentWidget()->webView()->promptType(), 0);
}

void tst_ChatPageHistory::officeAppReadsItsOwnKind() {
    // Both rows use the chat id "app" and differ in the kind they are stored under, 3 and 1. The
    // page must choose by kind as well as by id, or p1 would be listed too.
    QVERIFY(store()->insertRecord(3, row("oa1", 1, "app")));
    QVERIFY(store()->insertRecord(1, row("p1", 1, "app")));
    MsgOAChatInfo info;
    info.id = "app";
    ChatPageTestHead head;
    MsgMultiMediaWidget page(info, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QCOMPARE(page.chatType(), APP_CHAT_WIDGET);
    QVERIFY(waitForPageLoad(page));
    QCOMPARE(listed(page), QStringList{"oa1"});
    // Nothing to write with: the input parts were never placed.
    QVERIFY(!page.editor()->parent());
    QVERIFY(!page.toolBar()->parent());
    QVERIFY(!page.bottomBar()->parent());
}

void tst_ChatPageHistory::oneLoadAtATime() {
    // The watcher has to exist before the loads, since the boxes they raise are counted through
    // it.
    ChatPageBoxWatcher boxes;
    // What one load asks of the server (nothing is stored, so the server is asked).
    ChatPageTestHead head;
    MsgWhisperWidget single(historyPeer("paging1"), &head, m_ops,
                            {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(single));
    QTest::qWait(200); // the unread-count request of the load
    // Counted only after the pause, so that the requests made by opening the page do not pass for
    // part of the load.
    int before = m_server.requestCount();
    single.slotLoadMoreMsg();
    QTRY_VERIFY_WITH_TIMEOUT(!single.isHistoryLoading(), 15000);
    // One load may take more than one request, so the number is measured on the first page and
    // then used as the measure for the second.
    const int oneLoad = m_server.requestCount() - before;
    QVERIFY(oneLoad > 0);
    QTRY_COMPARE(boxes.titles.size(), 1);

    MsgWhisperWidget page(historyPeer("paging2"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(page));
    QTest::qWait(200);
    before = m_server.requestCount();
    page.slotLoadMoreMsg();
    // The loading state must be set by the time the slot returns; that is what lets the two calls
    // that follow be recognised as surplus.
    QVERIFY(page.isHistoryLoading());
    QCOMPARE(page.contentWidget()->webView()->promptType(), 2);
    page.slotLoadMoreMsg();
    page.slotLoadMoreMsg();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isHistoryLoading(), 15000);
    // Three calls cost exactly as many requests as one. Had the extra calls been postponed and not
    // dropped, more requests or a further failure box would follow.
    QCOMPARE(m_server.requestCount() - before, oneLoad);
    // The test server has no answer: the failure box, and the link to try again.
    QTRY_COMPARE(boxes.titles.size(), 2);
    QCOMPARE(page.contentWidget()->webView()->promptType(), 1);
}

// Opening a conversation asks for its unread counts before and after its transcript loads, and
// read notices ask again: one request is in flight at a time, and what is asked meanwhile is
// asked once after its answer.
void tst_ChatPageHistory::oneUnreadCountRequestAtATime() {
    const int delay = 300;
    HttpTestReply slow = HttpTestReply::json(R"({"success":true,"result":[{"from":"9","to":"1","num":0}]})");
    // The delayed answer keeps each request in flight for 300 ms, long enough for an overlapping
    // one to be noticed.
    slow.delayMs = delay;
    m_server.script("/qmsg/read/get_num", slow);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> arrivals;
    const QMetaObject::Connection c =
        connect(&m_server, &HttpTestServer::requestReceived, this, [&](int index) {
            // Requests for other conversations or other paths reach the same server, so only the
            // unread count of this chat is recorded.
            const HttpTestRequest r = m_server.requests().at(index);
            if (r.path == QLatin1String("/qmsg/read/get_num") && r.formValue("chat_obj_uuid") == "numpeer")
                arrivals << clock.elapsed();
        });
    // The handler writes to variables of this function, and a failing check returns early. The
    // guard disconnects it on every way out, and takes the slow answer off the server before the
    // next test.
    auto done = qScopeGuard([&] {
        disconnect(c);
        m_server.clear();
    });
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("numpeer"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.refreshUnreadNum(); // the chat window shows the page
    QVERIFY(waitForPageLoad(page));
    QTRY_COMPARE(arrivals.size(), 1);
    // Two more calls, but only one further request is expected for them together.
    page.refreshUnreadNum();
    page.refreshUnreadNum();
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 2, 5000);
    // If the first request arrives at 20 ms, its answer leaves at 320 ms, so a second arrival
    // before that would mean that two were in flight together.
    QVERIFY2(arrivals.at(1) - arrivals.at(0) >= delay,
             qPrintable(QString::number(arrivals.at(1) - arrivals.at(0))));
    // Longer than a whole delayed answer, so a third request waiting behind the second would have
    // come in by now.
    QTest::qWait(delay + 200);
    QCOMPARE(arrivals.size(), 2);
}

void tst_ChatPageHistory::moreLinkRules_data() {
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("local");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("prompt");
    QTest::addColumn<int>("drawn");
    // An empty local result says only that the store has run out, so the link stays and the server
    // can be asked next.
    QTest::newRow("local empty: ask again") << true << true << 0 << 1 << 0;
    QTest::newRow("local page") << true << true << 3 << 1 << 3;
    QTest::newRow("server empty: beginning reached") << true << false << 0 << 0 << 0;
    // A page from the server is ten records. Nine mean there is nothing older and the link goes;
    // with ten there may be more, so it stays.
    QTest::newRow("server short page") << true << false << 9 << 0 << 9;
    QTest::newRow("server full page") << true << false << 10 << 1 << 10;
    QTest::newRow("failure") << false << false << 0 << 1 << 0;
}

void tst_ChatPageHistory::moreLinkRules() {
    QFETCH(bool, success);
    QFETCH(bool, local);
    QFETCH(int, records);
    QFETCH(int, prompt);
    QFETCH(int, drawn);
    ChatPageTestHead head;
    // The parameters make up the chat id, for example "rules113" for the second row, so each row
    // has a conversation of its own.
    MsgWhisperWidget page(historyPeer(QString("rules%1%2%3").arg(success).arg(local).arg(records)), &head,
                          m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(page));
    ActGetChatRecordRsp rsp;
    rsp.success = success;
    rsp.isLocal = local;
    rsp.msg = "no route";
    // Newest first, as the loader hands them over; the server's in any order.
    for (int i = records; i > 0; --i) {
        if (local) {
            rsp.localRecords << row(QString("l%1").arg(i), i, page.chatObjId());
        } else {
            ActRecordInfo r;
            r.id = r.tempId = QString("s%1").arg(i);
            r.chatObjectId = page.chatObjId();
            r.senderId = "peer";
            r.body = "{\"ff\":\"微软雅黑\",\"fs\":10}*x";
            // For i from 1 to 10 this gives 107, 103, 110, 106, 102, 109, 105, 101, 108 and 104:
            // all different and in no order. The times do rise with i, so only sorting by version
            // gives the expected transcript.
            r.version = (i * 7) % 11 + 100;
            r.recordTime = 1700000000000LL + i;
            rsp.records << r;
        }
    }
    ChatPageBoxWatcher boxes;
    // The answer is handed straight to the page without any request, so the prompt and the records
    // can be checked as soon as the call returns.
    page.showHistoryRecords(rsp);
    QCOMPARE(page.contentWidget()->webView()->promptType(), prompt);
    QCOMPARE(page.contentWidget()->records().size(), drawn);
    for (int i = 1; i < page.contentWidget()->records().size(); ++i)
        QVERIFY(page.contentWidget()->records().at(i - 1).version <=
                page.contentWidget()->records().at(i).version);
    // The failure box is the one result that may come later, hence the retry.
    if (!success)
        QTRY_COMPARE(boxes.titles.size(), 1);
}

void tst_ChatPageHistory::scrollKeptAfterOlderMessages() {
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("scroll"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.resize(500, 400);
    page.show();
    QVERIFY(waitForPageLoad(page));
    // Thirty messages of three lines each are far taller than the 400 pixel page, which gives the
    // test something to scroll.
    for (int v = 50; v < 80; ++v) {
        MsgInformation m = queued(QString("n%1").arg(v), v, "scroll");
        m.displayHtml = QString("line %1<br>second line<br>third line").arg(v);
        page.showChatRecord(m);
    }
    QTRY_VERIFY(page.contentWidget()->hasVerticalScrollBar());
    const int oldMax = page.contentWidget()->verticalScrollMaximum();
    // The reader is at the very top. If the position simply stayed at 0, the ten older messages
    // would push the one being read out of sight.
    page.contentWidget()->setVerticalScrollPosition(0);
    ActGetChatRecordRsp rsp;
    rsp.success = rsp.isLocal = true;
    for (int v = 10; v > 0; --v)
        rsp.localRecords << row(QString("o%1").arg(v), v, "scroll");
    page.showHistoryRecords(rsp);
    // How much the older messages added. If the maximum went from 1000 to 1400, the view must now
    // stand at 400, where the message that was at the top is still at the top.
    const int grown = page.contentWidget()->verticalScrollMaximum() - oldMax;
    QVERIFY(grown > 0);
    QCOMPARE(page.contentWidget()->webView()->page()->mainFrame()->scrollPosition().y(), grown);
    // The records were handed over from 10 down to 1, so o1 on top shows that they were turned
    // round for drawing.
    QCOMPARE(page.contentWidget()->firstRecordId(), QString("o1"));
}

// 40 bodies of 100 000 "<" that arrived before the page loaded: no turn of the event loop, from
// the page's loading to the last block drawn, holds the GUI thread 300 ms (its CPU time: a loaded
// machine stretches the wall clock, not the work).
void tst_ChatPageHistory::openingAPageOfLongBodiesIsCheapInEveryTurn() {
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("long"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.resize(600, 500);
    page.show();
    for (int i = 0; i < 40; ++i) {
        ActRecordInfo r;
        r.id = QString("L%1").arg(i);
        r.senderId = r.chatObjectId = "long";
        r.isSendSucc = true;
        // Each "<" has to be escaped to show as text, so the markup grows to several times the
        // length of the body. That makes this a harder case than plain letters.
        r.body = QString(kLongBodyChars, QLatin1Char('<'));
        r.version = 100 + i;
        r.recordTime = 1700000000000LL + i * 1000;
        MsgInformation m;
        // Built by the real conversion and not by queued(), so the page gets the same markup that
        // a record with such a body would give it.
        QVERIFY(recordToMsgInformation(m_names, r, USER_CHAT_WIDGET, m));
        page.queueRecord(m);
    }
    // Started after the queue is filled, so the 40 conversions above are not measured, only the
    // turns that load and draw.
    WorstTurnMeter meter;
    QVERIFY(waitForPageLoad(page));
    // Blocks may still be waiting to be drawn when the page reports itself loaded. Measuring has
    // to go on until none is left, or the later turns would be missed.
    QTRY_COMPARE_WITH_TIMEOUT(page.contentWidget()->webView()->lazyBlockCount(), 0, 60000);
    QTest::qWait(50);
    meter.stop();
    const qint64 worst = meter.worst();
    const int turns = meter.turns();
    qInfo("40 blocks: worst of %d turns %lld ms of CPU", turns, static_cast<long long>(worst));
    QCOMPARE(page.contentWidget()->records().size(), 40);
    // Every one of the 40 bodies must have been cut short with a way to show the rest; a cheap
    // turn would prove little if blocks were missing.
    QCOMPARE(
        page.contentWidget()->webView()->page()->mainFrame()->findAllElements("span.msg_showrest").count(),
        40);
    QVERIFY2(worst < 300, qPrintable(QString::number(worst) + " ms"));
}

void tst_ChatPageHistory::destroyedDuringHistoryLoad() {
    ChatPageBoxWatcher boxes;
    // Both are on the heap so that the page can be deleted in the middle of its load. The head was
    // given to the page and is therefore deleted after it.
    auto* head = new ChatPageTestHead;
    auto* page = new MsgWhisperWidget(historyPeer("gone"), head, m_ops,
                                      {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(*page));
    QTest::qWait(200);
    const int before = m_server.requestCount();
    page->slotLoadMoreMsg();
    // Makes sure that the load is really running; otherwise the deletion below would test nothing.
    QVERIFY(page->isHistoryLoading());
    delete page;
    // The loader goes with the page; should its request still be answered, nobody is called.
    m_server.waitForRequests(before + 1, 1000);
    QTest::qWait(300);
    // A page still called back would have shown its failure box (or crashed).
    QVERIFY(boxes.titles.isEmpty());
    delete head;
}

void tst_ChatPageHistory::destroyedDuringGroupDetail() {
    ChatPageBoxWatcher boxes;
    MsgGroupChatInfo info;
    info.id = "grp-gone";
    auto* head = new ChatPageTestHead;
    auto* page =
        new MsgGroupChatWidget(info, head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    const int before = m_server.requestCount();
    // Starts the request for the group's details, the second kind of answer that can arrive after
    // its page is gone.
    page->slotGroupModifyMember({});
    QVERIFY(page->isDetailRequestRunning());
    page->slotGroupModifyMember({}); // a second click while it runs does nothing
    delete page;
    m_server.waitForRequests(before + 1, 1000);
    QTest::qWait(300);
    // At most one request: the second click must add none, and none at all is accepted too, since
    // the page may be gone before its request reaches the server.
    QVERIFY(m_server.requestCount() <= before + 1);
    // A page still called back would have shown "群组信息获取失败：" (or crashed).
    QVERIFY(boxes.titles.isEmpty());
    delete head;
}

void tst_ChatPageHistory::smsPromptArming_data() {
    QTest::addColumn<int>("kind"); // 0 colleague, 1 customer service, 2 group
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("armed");
    QTest::newRow("unread, setting on") << 0 << true << 1 << true;
    QTest::newRow("read by the peer") << 0 << true << 0 << false;
    QTest::newRow("setting off") << 0 << false << 1 << false;
    QTest::newRow("customer service") << 1 << true << 1 << false;
    QTest::newRow("group") << 2 << true << 1 << false;
}

void tst_ChatPageHistory::smsPromptArming() {
    QFETCH(int, kind);
    QFETCH(bool, setting);
    QFETCH(int, unread);
    QFETCH(bool, armed);
    setShowSmsPrompt(setting);
    ChatPageTestHead head;
    // Declared after the head, so the page is destroyed before the head it was given.
    QScopedPointer<MsgChatBaseControl> page;
    if (kind == 2) {
        MsgGroupChatInfo g;
        g.id = "smsgroup";
        page.reset(
            new MsgGroupChatWidget(g, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr}));
    } else {
        page.reset(new MsgWhisperWidget(
            historyPeer(kind == 1 ? CustomerService::customerServiceChatId() : "smspeer"), &head, m_ops,
            {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr}));
    }
    MsgInformation own = queued("ack1", 5, page->chatObjId());
    own.senderId = "me";
    own.chatType = page->chatType();
    // The acknowledgement needs a message in the transcript to apply to, so the user's own message
    // is drawn first and then acknowledged under the same id.
    page->contentWidget()->addOwnMessage(own, 0, 1);
    own.unreadNum = unread;
    page->showSendAck(own);
    // Only one combination arms the timer: a colleague, the setting on and a message still unread.
    // Each other row changes one of these and must leave it stopped.
    QCOMPARE(page->smsPromptTimer()->isActive(), armed);
    QCOMPARE(page->smsPromptTimer()->interval(), MsgChatBaseControl::kSmsPromptMs);
    QCOMPARE(page->contentWidget()->records().first().unreadNum, unread);
}

void tst_ChatPageHistory::smsPromptOnTimeout_data() {
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("shown");
    QTest::newRow("current, unread") << true << 2 << true;
    // The timer can fire after the user has moved on. The prompt then stays away although two
    // messages are unread.
    QTest::newRow("another conversation current") << false << 2 << false;
    QTest::newRow("all read meanwhile") << true << 0 << false;
}

void tst_ChatPageHistory::smsPromptOnTimeout() {
    QFETCH(bool, current);
    QFETCH(int, unread);
    QFETCH(bool, shown);
    setShowSmsPrompt(true);
    QString asked;
    // Keeps what the page asked about as well as giving the answer, so the test can check that it
    // named its own conversation.
    m_ops.currentWhisper = [&](const QString& id, int type) {
        asked = id + "/" + QString::number(type);
        return current;
    };
    ChatPageTestHead head;
    MsgWhisperWidget page(historyPeer("timeout"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(waitForPageLoad(page));
    MsgInformation own = queued("t1", 5, "timeout");
    own.senderId = "me";
    own.unreadNum = unread;
    page.contentWidget()->addOwnMessage(own, 0, 1);
    // Called directly, so the test need not wait for the timer to run out.
    page.slotShowSmsPromptTimeout();
    // Checked in every row, including the one where everything has been read: the page asks
    // whether it is current in that case too.
    QCOMPARE(asked, QString("timeout/10001"));
    QCOMPARE(smsPromptShown(page), shown);
    // Sending in the conversation takes a shown prompt away.
    page.editor()->textEdit()->setPlainText("x");
    page.handleSendMessage();
    QVERIFY(!smsPromptShown(page));
}

QTEST_MAIN(tst_ChatPageHistory)
#include "tst_ChatPageHistory.moc"
