// The transcript's right-click menus and their actions, on a real view, the real chat store and
// the HTTP test server: items per message type, the pairing window of one click's bridge calls,
// clipboard copies, deletion only after the server agrees, one document-centre save per message,
// image saves, forwarding through independent selectors, new task and free SMS.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/ImRecords.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeChatMenuOps.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

#include <memory>

namespace {

// State that init() replaces before each test, so recorded calls, boxes and downloads start empty.
// It is assigned in place and not reallocated, because the view holds the address of `ops` and the
// clock lambda reads `clock` through the test object.
struct MenuFixture {
    // Milliseconds the menu takes as the current time. Tests move it by hand, which makes the 99
    // ms and 100 ms limits exact whatever the machine's speed.
    qint64 clock = 1000000;
    FakeChatMenuOps ops;
    // The frame's boxes and the plain warning box, answered and noted.
    std::shared_ptr<ModalBoxAnswerer> boxes = std::make_shared<ModalBoxAnswerer>(QString(), "QvMessageBox");
    std::shared_ptr<ModalBoxAnswerer> warnings = std::make_shared<ModalBoxAnswerer>(QString(), "QMessageBox");
    // Completion callbacks of the picture downloads in request order. Calling one with true or
    // false ends that download; until then it stays pending.
    QList<std::function<void(bool)>> downloads;
};

// Chooses a new file of `folder` in every save dialog that comes up, noting the name each
// suggested.
class SaveDialogAnswerer {
public:
    // A modal save dialog runs its own event loop inside the menu call, so the test cannot act on
    // it from the outside. The timer keeps firing in that nested loop and answers from there. The
    // object must exist before the first save is asked for.
    explicit SaveDialogAnswerer(const QString& folder) : m_folder(folder) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    // One entry per answered dialog, so its size is also the number of dialogs shown.
    QStringList suggested;

private:
    // Does nothing while no modal widget is up or the active one is not a file dialog; message
    // boxes are left to the ModalBoxAnswerer objects.
    void answer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before selectFile() below replaces the suggestion with the test's own name.
        suggested << dialog->selectedFiles().value(0);
        // The size already counts this dialog, so the first one gets saved-1.png and the second
        // saved-2.png. Distinct names keep an overwrite question from coming up.
        dialog->selectFile(m_folder + QStringLiteral("/saved-%1.png").arg(suggested.size()));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its own accept() protected
    }
    QString m_folder;
    QTimer m_timer;
};

// Flattens a menu for comparison with a list. A separator becomes "-", and a null menu gives an
// empty list, the same as a menu without actions.
QStringList menuTexts(const QMenu* menu) {
    QStringList out;
    if (!menu)
        return out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Builds a sent record with a fixed time and version. The defaults make a one-to-one message of
// chat "zw"; a group message needs both `kind` and `chat` changed, since the kind also decides the
// store category it is inserted under.
MsgSendInfo record(const QString& id, int type, const QString& sender, const QString& body, int kind = 10001,
                   const QString& chat = QStringLiteral("zw")) {
    MsgSendInfo r;
    r.id = id;
    r.chatObjectId = chat;
    r.senderId = sender;
    r.body = body;
    r.recordType = type;
    r.sessionType = kind;
    r.isSendSucc = true;
    r.recordTime = QDateTime(QDate(2026, 12, 15), QTime(9, 30)).toMSecsSinceEpoch();
    r.version = 100;
    return r;
}

// Body of a file message. offlineFileIsSavedWhereAsked expects the same address, id, name and
// size, and the document-centre request path contains the id, so a change here must be made there
// too.
const char kFileBody[] = "{\"msgopt\":\"onlinemsg\",\"data\":{\"fileid\":\"f-1\",\"filename\":\"方案.docx\","
                         "\"url\":\"http://127.0.0.1:1/f\",\"filesize\":2048}}";

} // namespace

// All tests share one view, one store and one server. Records stored in initTestCase() stay for
// the whole run, so a test that deletes or adds records uses ids of its own.
class TestMsgContentMenu : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    MenuFixture m_fx;
    FakePictureDownloads m_pictures;
    FakeDirectoryLookup m_directory;
    // Created in initTestCase() and deleted in cleanupTestCase(), while the stores, the directory
    // and the picture queue it was built with are still alive.
    MsgContentWebView* m_view = nullptr;

    MsgContentMenu* menu() const { return m_view->contentMenu(); }
    // The boxes shown, "title|text" for the frame's boxes, "warn|text" for the warning box (its
    // title is no label); the line breaks a box puts into a long text taken out.
    QStringList boxes() const {
        // The frame's boxes come first and the warnings after them, whatever order they were shown
        // in, so a test that mixes both cannot read the sequence from this list.
        QStringList out;
        const auto add = [&out](const QString& prefix, QString box) {
            box.remove(QLatin1Char('\n'));
            // An entry whose last part is empty ends with a bar; cutting it lets tests compare "x"
            // instead of "x|".
            if (box.endsWith(QLatin1Char('|')))
                box.chop(1);
            out << prefix + box;
        };
        for (const QString& box : m_fx.boxes->seen())
            add(QString(), box);
        for (const QString& box : m_fx.warnings->seen())
            add(QStringLiteral("warn|"), box);
        return out;
    }
    DBChatRecord* store() const { return DBManager::instance()->chatRecordDb(); }
    // A failed QVERIFY here marks the test as failed but returns only from this helper; the
    // calling test goes on.
    void store(const MsgSendInfo& r) { QVERIFY(store()->insertRecord(chatTypeCategory(r.sessionType), r)); }
    // Repeats the two bridge calls of one click: the first notes which message was hit, the second
    // opens the menu. The clock stands still between them, so their age is 0 and they pair.
    void rightClick(const QString& id, int type, int kind = 10001,
                    const QString& chat = QStringLiteral("zw")) {
        menu()->slotRightClickedOnMsg(id, static_cast<UserChatMsgType>(type), chat,
                                      static_cast<UserChatWidgetType>(kind));
        menu()->slotRightClicked();
    }
    // Returns null when the current menu has no such item. Tests that chain trigger() onto it
    // depend on a preceding rightClick() having produced that item.
    QAction* item(const QString& text) const {
        for (QAction* a : menu()->menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Puts a stored message on the page. Storing alone draws nothing, so a test that checks the
    // visible block calls both.
    void drawPeer(const MsgSendInfo& r) {
        MsgInformation m;
        QVERIFY(
            storedRecordToMsgInformation(m_directory, r, static_cast<UserChatWidgetType>(r.sessionType), m));
        m_view->appendPeerBubbleMsg(m, MsgAppendOption());
    }
    // Looks in the live page for the message's block, which carries the message id as its element
    // id.
    bool blockExists(const QString& id) const {
        return !m_view->page()->mainFrame()->documentElement().findFirst("div[id=\"" + id + "\"]").isNull();
    }

private slots:
    void initTestCase() {
        // The server comes first, because its address goes into the client's settings on the next
        // line.
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        // Qt can carry this type in queued signals only once it is registered.
        qRegisterMetaType<ActIMDeleteAllRsp>();
        // These names return in the sender lines that the copy tests look for.
        m_directory.addUser("me", QStringLiteral("李娜"));
        m_directory.addUser("zw", QStringLiteral("张伟"));

        // Keeps the callback instead of calling it, so a download ends only when the test says so.
        // The lambda finds m_fx at the moment of the request and therefore still works after
        // init() has replaced its contents.
        m_pictures.onRequest = [this](const FakePictureDownloads::Request& r) { m_fx.downloads << r.done; };

        m_view = new MsgContentWebView({WebViewDeps{}, m_directory, m_pictures.queue, m_stores, &m_fx.ops});
        m_view->resize(500, 400);
        QSignalSpy loaded(m_view, &MsgContentWebView::sigMsgContentWebLoaded);
        // The page may already be loaded when the spy is attached; waiting for the signal alone
        // would then run into the timeout.
        QVERIFY(m_view->isLoaded() || loaded.wait(10000));
        // Reads the fixture's clock on each call, so later changes to it take effect without
        // setting the clock again.
        menu()->setClock([this] { return m_fx.clock; });

        // The body has a leading {...}* header and a CRLF line break. textToTaskAndSms relies on
        // both: the header must vanish and the break must become <br>.
        store(record("own-text", 1, "me", "{\"fs\":12}*第一行\r\n第二行"));
        // A text message with a picture inside, for the rows in which the picture itself was
        // clicked.
        store(record("own-img", 1, "me", "看<img src=\"http://127.0.0.1:1/a.png\">"));
        store(record("peer-text", 1, "zw", "你好"));
        store(record("grp-text", 1, "me", "大家好", 20001, "g1"));
        store(
            record("voice", 2, "zw", "{\"data\":{\"url\":\"http://127.0.0.1:1/v.amr\",\"duration\":\"3\"}}"));
        store(record("file", 5, "zw", kFileBody));
        store(record("image", 3, "zw", "x"));
        store(record("shake", 4, "zw", "x"));
        store(record("notice", 100, "me", QStringLiteral("文件接收成功。")));
    }
    void cleanupTestCase() { delete m_view; }
    void init() {
        // The menu object outlives the fixture and may remember clicks of earlier rows. Time
        // therefore moves on by 10 seconds; going back to the start value would give those clicks
        // a negative age, which counts as paired.
        const qint64 clock = m_fx.clock + 10000;
        m_fx = MenuFixture();
        m_fx.clock = clock;
        m_server.clear();
        // With text still selected, an unpaired click opens the selection menu, and
        // staleMessageClickWithoutSelectionOpensNothing would fail.
        m_view->page()->triggerAction(QWebPage::Unselect);
    }

    // Each row names a record stored in initTestCase(). The free SMS item appears only for an own
    // one-to-one text without a picture; the peer, group and picture rows differ in one point each
    // and lack it.
    void itemsPerMessageType_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("imageAge"); // ms since the image was recorded; -1 none
        QTest::addColumn<QStringList>("items");
        // Picture actions are added behind the message's own items, set off by a separator.
        const QStringList imageItems{"-", "复制图片", "图片另存为", "复制图片链接"};
        QTest::newRow("own one-to-one text") << "own-text" << 1 << 10001 << -1
                                             << QStringList{"转任务", "发送免费短信", "转发", "复制", "删除"};
        QTest::newRow("own text, image clicked")
            << "own-img" << 1 << 10001 << 0 << (QStringList{"转任务", "转发", "复制", "删除"} + imageItems);
        QTest::newRow("image clicked 99 ms before")
            << "own-img" << 1 << 10001 << 99 << (QStringList{"转任务", "转发", "复制", "删除"} + imageItems);
        // The window excludes its end: at 99 ms the picture click still belongs to this click, at
        // 100 ms it is stale and the menu is that of the message alone.
        QTest::newRow("image clicked 100 ms before")
            << "own-img" << 1 << 10001 << 100 << QStringList{"转任务", "转发", "复制", "删除"};
        QTest::newRow("peer text") << "peer-text" << 1 << 10001 << -1
                                   << QStringList{"转任务", "转发", "复制", "删除"};
        QTest::newRow("own group text")
            << "grp-text" << 1 << 20001 << -1 << QStringList{"转任务", "转发", "复制", "删除"};
        QTest::newRow("voice") << "voice" << 2 << 10001 << -1 << QStringList{"转发", "删除"};
        QTest::newRow("file") << "file" << 5 << 10001 << -1
                              << QStringList{"转发", "复制", "删除", "下载", "保存到我的文档"};
        QTest::newRow("image") << "image" << 3 << 10001 << -1 << QStringList{"复制", "删除"};
        QTest::newRow("shake") << "shake" << 4 << 10001 << -1 << QStringList{"复制", "删除"};
        QTest::newRow("local notice") << "notice" << 100 << 10001 << -1 << QStringList{"复制", "删除"};
    }
    void itemsPerMessageType() {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, imageAge);
        if (imageAge >= 0) {
            // The picture is reported before the message, and the clock moves in between, so the
            // picture click is exactly imageAge old when the menu opens.
            menu()->slotRightClickedOnImage("http://127.0.0.1:1/a.png");
            m_fx.clock += imageAge;
        }
        // The chat has to fit the kind: "g1" holds the group record, "zw" the others.
        rightClick(id, type, kind, kind == 10001 ? "zw" : "g1");
        QTEST(menuTexts(menu()->menu()), "items");
    }

    void pairingWindow_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("paired");
        QTest::newRow("same moment") << qint64(0) << true;
        QTest::newRow("99 ms") << qint64(99) << true;
        QTest::newRow("100 ms") << qint64(100) << false;
        // A clock set back between two calls must not tear one click apart, so a negative age
        // pairs too.
        QTest::newRow("clock went back") << qint64(-5) << true;
    }
    void pairingWindow() {
        QFETCH(qint64, age);
        QTEST(MsgContentMenu::withinPairingWindow(1000, 1000 + age), "paired");
    }

    void staleMessageClickWithoutSelectionOpensNothing() {
        rightClick("peer-text", 1);
        // Remembered so that the end of the test can tell "no new menu" from "a new menu that
        // looks the same".
        QMenu* before = menu()->menu();
        QVERIFY(before);
        before->close();
        menu()->slotRightClickedOnMsg("peer-text", MSG_TEXT, "zw", USER_CHAT_WIDGET);
        // Puts the message call just outside the pairing window, so slotRightClicked() has neither
        // a message nor a selection to work with.
        m_fx.clock += 100;
        menu()->slotRightClicked();
        QCOMPARE(menu()->menu(), before);
        QVERIFY(!before->isVisible());
    }

    // A head picture, known by its mntag attribute, is not a message picture. In the first row the
    // save item and the path therefore come from the second img, and in the second row there is no
    // save item at all.
    void selectionMenuOffersImageSave_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("image");
        QTest::newRow("head and message image")
            << "<p><img mntag=\"张伟  09:30\" src=\"qrc:/defaultHeadImg/Man.png\">文字<img "
               "src=\"file:///tmp/pic.png\"></p>"
            << QStringList{"复制", "另存为"} << "file:///tmp/pic.png";
        QTest::newRow("head images only")
            << "<p><img mntag=\"张伟  09:30\" src=\"qrc:/defaultHeadImg/Man.png\">文字</p>"
            << QStringList{"复制"} << "";
    }
    void selectionMenuOffersImageSave() {
        QFETCH(QString, html);
        m_view->clearContent();
        m_view->appendMsgContentToWebView("<div id=\"sel\">" + html + "</div>", MsgAppendOption());
        m_view->page()->triggerAction(QWebPage::SelectAll);
        QVERIFY(!m_view->selectedHtml().isEmpty());
        // An empty address means no picture was clicked, so the path checked below can only come
        // from the selected HTML.
        menu()->slotRightClickedOnImage(QString());
        menu()->slotRightClicked();
        QTEST(menuTexts(menu()->menu()), "items");
        QTEST(menu()->imagePath(), "image");
        m_view->clearContent();
    }

    // Selected with the select-all action or with the keys a person uses, Ctrl+A.
    void ctrlCCopiesSelectionWithoutTimeLines_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("select-all action") << false;
        QTest::newRow("Ctrl+A") << true;
    }
    void ctrlCCopiesSelectionWithoutTimeLines() {
        QFETCH(bool, byKeys);
        m_view->clearContent();
        m_view->appendMsgContentToWebView(
            "<div id=\"k\"><div class=\"time\">09:30:00</div><p>文字一</p></div>", MsgAppendOption());
        if (byKeys)
            QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
        else
            m_view->page()->triggerAction(QWebPage::SelectAll);
        // A known old value makes the test fail if Ctrl+C copies nothing, instead of passing on
        // what an earlier test left behind.
        QApplication::clipboard()->setText("before");
        QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
        const QString text = QApplication::clipboard()->text();
        QVERIFY2(text.contains(QStringLiteral("文字一")) && !text.contains("09:30"), qPrintable(text));
        m_view->clearContent();
    }

    // Follows a copy from bubble HTML to clipboard without the page: toCopyHtml() reduces the
    // HTML, and setClipboardHtml() offers it both as HTML and as plain text.
    void copyAcrossTwoBubbles() {
        MsgInformation a;
        MsgInformation b;
        QVERIFY(
            storedRecordToMsgInformation(m_directory, record("c1", 1, "zw", "早上好"), USER_CHAT_WIDGET, a));
        QVERIFY(storedRecordToMsgInformation(
            m_directory, record("c2", 1, "me", "第一行\r\n第二行 &amp; <b>x</b>"), USER_CHAT_WIDGET, b));
        const QString html =
            MsgHtmlBlocks::peerBubble(a, QDateTime()) + MsgHtmlBlocks::ownBubble(b, QDateTime());
        const QString timeLine = MsgHtmlBlocks::timeText(a.time);
        // Makes sure the time line is there to begin with; otherwise its absence from the copy
        // would prove nothing.
        QVERIFY(html.contains("<div class=\"time\">" + timeLine));

        const QString copy = MsgContentMenu::toCopyHtml(html);
        QVERIFY2(!copy.contains("class=\"time\""), qPrintable(copy));
        QVERIFY(!copy.contains("mntag"));
        // Each head picture turns into a line with its sender's name. The positions show that the
        // peer's line, the peer's text and then the own line follow in transcript order.
        const int peerLine = copy.indexOf(QStringLiteral("<br>张伟  "));
        const int ownLine = copy.indexOf(QStringLiteral("<br>李娜  "));
        QVERIFY2(peerLine >= 0 && ownLine > peerLine, qPrintable(copy));
        QVERIFY(copy.indexOf(QStringLiteral("早上好")) > peerLine &&
                copy.indexOf(QStringLiteral("早上好")) < ownLine);

        MsgContentMenu::setClipboardHtml(copy);
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QCOMPARE(mime->html(), copy);
        // The plain text is the same copy with <br> as CRLF, tags gone and entities decoded, so
        // the body's &amp; must not show up as written.
        const QString text = mime->text();
        QVERIFY(!text.contains('<'));
        QVERIFY(text.contains(QStringLiteral("\r\n张伟  ")));
        QVERIFY(text.contains(QStringLiteral("第一行\r\n第二行")));
        QVERIFY(!text.contains(QStringLiteral("&amp;")));
    }

    // What a copy keeps of the transcript's HTML: no time lines, no tags but pictures, a head
    // picture as its sender's line.
    void copyKeepsTextPicturesAndSenderLines_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("copy");
        QTest::newRow("plain") << QStringLiteral("你好") << QStringLiteral("你好");
        QTest::newRow("time line")
            << QStringLiteral("<div id=\"k\"><div class=\"time\">09:30:00</div><p>文字一</p></div>")
            << QStringLiteral("文字一");
        // The head picture becomes "<br>张伟  09:30<br>", the time div goes with its content, and
        // span and b lose their tags but keep their text. &amp; stays encoded, because the result
        // is still HTML.
        QTest::newRow("bubble with head picture")
            << QStringLiteral(
                   "<div class=\"msg\"><img mntag=\"张伟  09:30\" src=\"head.png\"><div class=\"time\">"
                   "2026-12-15 09:30</div><span style=\"color:#333\">第一行<br>第二行 &amp; "
                   "<b>x</b></span></div>")
            << QStringLiteral("<br>张伟  09:30<br>第一行<br>第二行 &amp; x");
        // A picture without mntag is kept whole, and both <BR/> and CRLF come out as <br>.
        QTest::newRow("picture and line breaks")
            << QStringLiteral("看<img src=\"http://127.0.0.1:1/a.png\">图<BR/>下一行\r\n末行")
            << QStringLiteral("看<img src=\"http://127.0.0.1:1/a.png\">图<br>下一行<br>末行");
        // Tag and attribute names match in any case and with spaces around the equals sign. The
        // face picture has no mntag and stays; the "TIME" div is dropped with its x, leaving y.
        QTest::newRow("upper case") << QStringLiteral(
                                           "<p>一</p><p>二</p><img src=\":/faceimages/1.gif\"><IMG MNTAG = "
                                           "\"李娜  10:00\" src=\"h.png\">"
                                           "<div class=\"TIME\">x</DIV>y")
                                    << QStringLiteral(
                                           "一二<img src=\":/faceimages/1.gif\"><br>李娜  10:00<br>y");
    }
    void copyKeepsTextPicturesAndSenderLines() {
        QFETCH(QString, html);
        QTEST(MsgContentMenu::toCopyHtml(html), "copy");
    }

    // Only a header at the very start is the body's own; braces in the text stay.
    void taskTakesTheTextAfterALeadingHeaderOnly_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("task");
        // Expected values read "title|text|7". The header is cut and the title ends at the first
        // <br>, so "标题<br>正文" gives the title "标题" and keeps the full text.
        QTest::newRow("header") << QStringLiteral("{\"fs\":12}*标题<br>正文")
                                << QStringLiteral("标题|标题<br>正文|7");
        // The same brace and star pattern in mid-text is not a header, so title and text are both
        // the whole body.
        QTest::newRow("braces in the text")
            << QStringLiteral("见 {附件}* 第二段") << QStringLiteral("见 {附件}* 第二段|见 {附件}* 第二段|7");
        QTest::newRow("unclosed") << QStringLiteral("{未闭合 正文")
                                  << QStringLiteral("{未闭合 正文|{未闭合 正文|7");
    }
    void taskTakesTheTextAfterALeadingHeaderOnly() {
        QFETCH(QString, body);
        // The rows share one store, so each takes its record id from its data tag.
        const QString id = QStringLiteral("task-") + QTest::currentDataTag();
        store(record(id, 1, "zw", body, 10001, "task"));
        rightClick(id, 1, 10001, "task");
        item("转任务")->trigger();
        QFETCH(QString, task);
        QCOMPARE(m_fx.ops.tasks, QStringList{task});
    }

    // The first half asks for a message that is not in the store: the clipboard keeps its content
    // and no box appears. The second half shows that the same item does copy when the record
    // exists.
    void messageCopyOfUnknownMessageCopiesNothing() {
        QApplication::clipboard()->setText("before");
        rightClick("missing", 1);
        item("复制")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QVERIFY(boxes().isEmpty());
        rightClick("peer-text", 1);
        item("复制")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("你好"));
    }

    void deleteWaitsForServer_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("server agrees") << true;
        QTest::newRow("server refuses") << false;
    }
    void deleteWaitsForServer() {
        QFETCH(bool, ok);
        const QString id = ok ? "del-ok" : "del-no";
        const MsgSendInfo r = record(id, 1, "zw", "删掉我");
        store(r);
        drawPeer(r);
        QVERIFY(blockExists(id));
        m_server.script(
            "/qmsg/private/del_one",
            HttpTestReply::json(ok ? "{\"success\":true}" : "{\"success\":false,\"msg\":\"no\"}"));
        QSignalSpy deleted(m_view, &MsgContentWebView::sigDeleteOneMsg);
        rightClick(id, 1);
        item("删除")->trigger();
        MsgSendInfo still;
        // trigger() only starts the request. The reply cannot be handled before the event loop
        // runs, so block and record must both still be there.
        QVERIFY(blockExists(id));
        QVERIFY(store()->getRecordById(1, id, still));
        QVERIFY(m_server.waitForRequests(1, 5000));
        // Waits for either outcome, the deletion signal or a box, so that a refusal does not have
        // to run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(deleted.count() == 1 || !boxes().isEmpty(), 5000);
        // Page and store must agree: both lose the message on success and both keep it on refusal.
        QCOMPARE(blockExists(id), !ok);
        QCOMPARE(store()->getRecordById(1, id, still), !ok);
        if (ok) {
            QCOMPARE(deleted.first().at(0).toString(), QString("zw"));
            QCOMPARE(deleted.first().at(1).toString(), id);
            QVERIFY(boxes().isEmpty());
        } else {
            QCOMPARE(boxes(), QStringList{"warn|删除消息失败"});
        }
    }

    // The server is not involved in a notice's deletion, so signal and store are checked right
    // after trigger(), without waiting.
    void localNoticeDeletedAtOnce() {
        const MsgSendInfo r = record("notice-2", 100, "me", QStringLiteral("本地提示"));
        store(r);
        QSignalSpy deleted(m_view, &MsgContentWebView::sigDeleteOneMsg);
        rightClick("notice-2", 100);
        item("删除")->trigger();
        QCOMPARE(deleted.count(), 1);
        MsgSendInfo gone;
        QVERIFY(!store()->getRecordById(1, "notice-2", gone));
        // Gives a request sent by mistake time to reach the server; without the pause a count of 0
        // would say little.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void oneDocumentCentreSavePerMessage() {
        m_server.script("/qtask/api/pan/my/file/f-1.json",
                        HttpTestReply::json("{\"result\":0,\"msg\":\"ok\"}"));
        rightClick("file", 5);
        menu()->slotSaveFileToServer();
        // The second call comes while the first is unanswered and must be absorbed: one pending
        // save, one request, one box.
        menu()->slotSaveFileToServer();
        QCOMPARE(menu()->pendingDocumentSaves(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 5000);
        QCOMPARE(boxes().first(), QString("提示|文件已成功添加到我的文档！"));
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(menu()->pendingDocumentSaves(), 0);
        // Once the first save has ended, the same message may be saved again, so the guard covers
        // only saves still under way.
        menu()->slotSaveFileToServer();
        QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 2, 5000);
        QCOMPARE(m_server.requestCount(), 2);
    }

    // "下载" of a file message asks where to save it, with the message's address, id, name and size.
    void offlineFileIsSavedWhereAsked() {
        rightClick("file", 5);
        menu()->slotDownloadOfflieFile();
        QCOMPARE(m_fx.ops.saves,
                 QStringList{QString("http://127.0.0.1:1/f|f-1|方案.docx|2048|%1").arg(FILE_DOWN_FROM_CHAT)});
        QVERIFY(boxes().isEmpty());
    }

    // Both actions need a file message. On a text each shows the same box, and the failed save
    // must not stay behind as pending.
    void fileActionsOnNonFileMessage() {
        rightClick("peer-text", 1);
        menu()->slotDownloadOfflieFile();
        menu()->slotSaveFileToServer();
        QCOMPARE(boxes(), (QStringList{"提示|消息获取失败！", "提示|消息获取失败！"}));
        QCOMPARE(menu()->pendingDocumentSaves(), 0);
    }

    void imageSaves() {
        SaveDialogAnswerer dialogs(m_dir.path());
        menu()->slotRightClickedOnImage("https://127.0.0.1:1/a.png");
        menu()->slotMenuImgSave();
        // An https address is refused with a box that names it. The dialog count of 4 below shows
        // that the save dialog had already been answered by then.
        QCOMPARE(boxes(), QStringList{"提示|资源路径解析失败：https://127.0.0.1:1/a.png"});

        menu()->slotRightClickedOnImage("http://127.0.0.1:1/one.png");
        menu()->slotMenuImgSave();
        menu()->slotRightClickedOnImage("http://127.0.0.1:1/two.png");
        menu()->slotMenuImgSave();
        // Two saves wait side by side, each with its own callback.
        QCOMPARE(menu()->pendingImageSaves(), 2);
        QCOMPARE(m_fx.downloads.size(), 2);
        // The later download ends first, and with a failure. Only its own save may go, so one
        // stays pending and one box is added.
        m_fx.downloads.at(1)(false);
        QCOMPARE(menu()->pendingImageSaves(), 1);
        QCOMPARE(boxes().last(), QString("提示|无法保存图片文件，原始图片已经删除或损坏！"));
        // Success is silent: the count of boxes stays at 2.
        m_fx.downloads.at(0)(true);
        QCOMPARE(menu()->pendingImageSaves(), 0);
        QCOMPARE(boxes().size(), 2);

        // A file address whose file does not exist reports the same box as a failed download.
        menu()->slotRightClickedOnImage(QUrl::fromLocalFile(m_dir.filePath("gone.png")).toString());
        menu()->slotMenuImgSave();
        QCOMPARE(boxes().last(), QString("提示|无法保存图片文件，原始图片已经删除或损坏！"));
        QCOMPARE(dialogs.suggested.size(), 4);
        for (const QString& name : dialogs.suggested)
            QVERIFY2(name.endsWith(QStringLiteral(".png")), qPrintable(name));
    }

    void forwardSelectorsAreIndependent() {
        rightClick("peer-text", 1);
        item("转发")->trigger();
        rightClick("grp-text", 1, 20001, "g1");
        item("转发")->trigger();
        QCOMPARE(menu()->openSelectorCount(), 2);
        QCOMPARE(m_fx.ops.chosen.size(), 2);
        // Four choices give three forwards, because the entry of kind 0 is skipped. Each forward
        // reads "message id, source kind, target kind, target", and the source is still peer-text
        // although grp-text was clicked afterwards.
        m_fx.ops.chosen.at(0)({ForwardChoice{10001, "wf"}, ForwardChoice{0, "list"},
                               ForwardChoice{20001, "g9"}, ForwardChoice{20002, "co"}});
        QCOMPARE(m_fx.ops.forwards, (QStringList{"peer-text 10001 10001 wf", "peer-text 10001 20001 g9",
                                                 "peer-text 10001 20002 co"}));
        QCOMPARE(menu()->openSelectorCount(), 1);
        // The second selector goes away without a choice: it leaves the count, and no forward is
        // added.
        m_fx.ops.released.at(1)();
        QCOMPARE(menu()->openSelectorCount(), 0);
        QCOMPARE(m_fx.ops.forwards.size(), 3);
    }

    // A view given no steps above it forwards, makes tasks and saves nothing, keeps no selector
    // waiting and shows no box; its bridge opens no readers window and no SMS help. The steps of
    // another view are not reached either.
    void withoutOpsNothingGoesAbove() {
        // A second view without steps. The first view with its recording steps stays alive, so a
        // call that strayed there would show in the sums below.
        MsgContentWebView bare({WebViewDeps{}, m_directory, m_pictures.queue, m_stores, nullptr});
        QSignalSpy loaded(&bare, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(bare.isLoaded() || loaded.wait(10000));
        MsgContentMenu* menu = bare.contentMenu();
        // Like rightClick() and item() but for this view's menu. A missing item is reported
        // together with the texts that were found.
        const auto trigger = [menu](const QString& id, int type, const QString& text) {
            menu->slotRightClickedOnMsg(id, static_cast<UserChatMsgType>(type), QStringLiteral("zw"),
                                        USER_CHAT_WIDGET);
            menu->slotRightClicked();
            QStringList seen;
            for (QAction* a : menu->menu()->actions()) {
                seen << a->text();
                if (a->text() == text) {
                    a->trigger();
                    return;
                }
            }
            QFAIL(qPrintable(text + QStringLiteral(" not in ") + seen.join(QLatin1Char(','))));
        };
        trigger("peer-text", 1, QStringLiteral("转发"));
        QCOMPARE(menu->openSelectorCount(), 0);
        trigger("peer-text", 1, QStringLiteral("转任务"));
        trigger("file", 5, QStringLiteral("下载"));
        // The bridge takes its argument as Base64 of a JSON object.
        bare.jsObject()->openUnreadUserWin(
            QString::fromLatin1(QByteArray(R"({"msgId":"m1","chatObjId":"g1","winType":20001})").toBase64()));
        bare.jsObject()->openSmsHelpWin();
        QCOMPARE(m_fx.ops.chosen.size() + m_fx.ops.tasks.size() + m_fx.ops.saves.size() +
                     m_fx.ops.readers.size() + m_fx.ops.smsPrompts,
                 0);
        QCOMPARE(boxes(), QStringList());
    }

    // Any colleague's body, however long, costs the main thread time in proportion to its length
    // when the menu opens, on "转任务", on "复制" and in the copy of a selection holding it: a pass
    // that is not linear shows in the growth
    // (a quarter of the body costs a sixteenth of the time), whatever the machine's speed.
    void hostileBodiesCostLinearTime_data() {
        QTest::addColumn<QString>("piece");
        QTest::newRow("<") << QStringLiteral("<");
        QTest::newRow("{") << QStringLiteral("{");
        QTest::newRow("open time lines") << QStringLiteral("<div class=\"time\">");
        QTest::newRow("open line breaks") << QStringLiteral("<br");
        QTest::newRow("open picture tags") << QStringLiteral("<img mntag=\"a\" ");
    }
    void hostileBodiesCostLinearTime() {
        QFETCH(QString, piece);
        // About a million characters whatever the piece: "<br" is repeated 349525 times, which
        // makes 1048575.
        const QString body = piece.repeated((1 << 20) / piece.size());
        // A row that failed before leaves its records behind.
        store()->deleteChatRecords(1, QStringLiteral("long"));
        store(record("long-whole", 1, "zw", body, 10001, "long"));
        store(record("long-quarter", 1, "zw", body.left(body.size() / 4), 10001, "long"));
        const QString quarterBody = body.left(body.size() / 4);
        int runs = 0;
        // One measurement covers a copy pass over the raw body, two menu openings, a task and a
        // message copy, so a slow pass in any of them shows in the total.
        const auto actionsMs = [&](const char* id) {
            ++runs;
            QElapsedTimer timer;
            timer.start();
            // The copy passes also take the selection's HTML as it is.
            MsgContentMenu::toCopyHtml(qstrcmp(id, "long-whole") == 0 ? body : quarterBody);
            rightClick(id, 1, 10001, "long");
            item("转任务")->trigger();
            rightClick(id, 1, 10001, "long");
            item("复制")->trigger();
            return timer.elapsed();
        };
        qint64 whole = actionsMs("long-whole");
        QString why;
        // A stall of a loaded machine can fall into one measurement; a pass that is not linear
        // fails every one.
        for (int attempt = 0; attempt < 3 && whole > 100; ++attempt) {
            // The floor of 20 ms keeps a tiny reading for the quarter from making the ratio
            // meaningless.
            const qint64 quarter = qMax<qint64>(actionsMs("long-quarter"), 20);
            whole = actionsMs("long-whole");
            // Linear work grows about 4 times from quarter to whole, quadratic work about 16
            // times, and 10 lies between. With a quarter of 50 ms the limit is 500 ms: 200 ms
            // passes, 800 ms fails.
            why = whole <= 10 * quarter ? QString()
                                        : QStringLiteral("%1 ms, a quarter %2 ms").arg(whole).arg(quarter);
            if (why.isEmpty())
                break;
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Every run made its task.
        QCOMPARE(m_fx.ops.tasks.size(), runs);
        QVERIFY(store()->deleteChatRecords(1, QStringLiteral("long")));
    }

    void textToTaskAndSms() {
        rightClick("own-text", 1);
        QAction* sms = item("发送免费短信");
        QVERIFY(sms);
        // The item carries the finished text as its data: header removed, line break as <br>.
        QCOMPARE(sms->data().toString(), QString("第一行<br>第二行"));
        sms->trigger();
        QCOMPARE(m_fx.ops.sms, QStringList{"zw|第一行<br>第二行"});
        rightClick("own-text", 1);
        item("转任务")->trigger();
        QCOMPARE(m_fx.ops.tasks.size(), 1);
        QVERIFY2(m_fx.ops.tasks.first().startsWith(QStringLiteral("第一行")),
                 qPrintable(m_fx.ops.tasks.first()));
        QVERIFY(m_fx.ops.tasks.first().endsWith("|7"));
        // "fs" occurs only in the body's header, so finding it would mean that the header had
        // reached the task.
        QVERIFY(!m_fx.ops.tasks.first().contains("fs"));
        // Called directly and not through the menu item that carries the text, the slot reports
        // failure and sends nothing.
        menu()->slotSendSMS();
        QCOMPARE(boxes(), QStringList{"提示|发送免费短信失败"});
    }
};

// Supplies main() with the application object that widgets and clipboard need. The .moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMsgContentMenu)
#include "tst_MsgContentMenu.moc"
