// A transcript with both bubble layouts, a notice, a voice message, an offline file and an
// application card, drawn under a real X server and written to build/screenshots/chatview/.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"

#include <limits>

#include <QDir>
#include <QImage>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

// Loads the real transcript page in a window and appends messages converted from records or built
// by hand. One test grabs the widget as a picture and saves it, the other searches the page's
// elements for the places where line breaks fell. Both wait until the window is exposed and the
// page loaded before the first append. The stores, the downloads and the picture queue are members
// and so outlive the views, which are local to each test and hold on to them.
class TestChatScreenshots : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpPictureDownloads m_http;
    // Built from m_http, so it must stay declared after it: members are constructed in the order
    // of declaration and destroyed in reverse.
    MsgImageDownloadQueue m_pictures{m_http};
private slots:
    void transcript() {
        setApiUserId("me");
        setUserId("me");
        FakeDirectoryLookup dir;
        dir.addUser("me", QStringLiteral("李娜"), ":/defaultHeadImg/Woman.png");
        dir.addUser("zw", QStringLiteral("张伟"), ":/defaultHeadImg/Man.png");
        dir.apps.insert("oa", DirectoryItem{"oa", QStringLiteral("审批"), ":/defaultHeadImg/appnotice.png"});

        MsgContentWebView view({WebViewDeps{}, dir, m_pictures, m_stores, nullptr});
        view.resize(560, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        // The page may finish loading while the window is being exposed, before the spy exists.
        // Without asking isLoaded first, the wait would then run its full ten seconds for a signal
        // already gone.
        QVERIFY(view.isLoaded() || loaded.wait(10000));

        // One instant serves every record and the previousTime set below, so each later message is
        // no time at all after the one before it.
        const QDateTime now = QDateTime::currentDateTime();
        // Builds a record and sends it through the stored conversion, as history is shown. The
        // chat partner follows from the kind: the application for an application chat, otherwise
        // the other person.
        auto stored = [&](const QString& id, const QString& sender, int type, const QString& body,
                          UserChatWidgetType kind) {
            MsgSendInfo r;
            r.id = id;
            r.senderId = sender;
            r.chatObjectId = kind == APP_CHAT_WIDGET ? QString("oa") : QString("zw");
            r.recordType = type;
            r.body = body;
            r.isSendSucc = true;
            r.isReaded = false;
            r.recordTime = now.toMSecsSinceEpoch();
            r.unreadNum = sender == "me" ? 0 : -1;
            MsgInformation m;
            storedRecordToMsgInformation(dir, r, kind, m);
            return m;
        };
        MsgAppendOption opt;
        opt.placementKind = 1;
        view.appendPeerBubbleMsg(
            stored("1", "zw", 1,
                   QStringLiteral("{\"fs\":11}*下午三点开会，议程见 www.quorvane.example/a 和任务 T10086。"
                                  "<img src=\"faceimages/[001]\">"),
                   USER_CHAT_WIDGET),
            opt);
        // Set only after the first bubble, which has no message before it.
        opt.previousTime = now;
        view.appendOwnBubbleMsg(stored("2", "me", 1,
                                       QStringLiteral("{\"fg\":\"4278190335\"}*好的，收到 <b>稍后</b>到。"),
                                       USER_CHAT_WIDGET),
                                opt);
        MsgInformation voice =
            stored("3", "me", 2, "{\"data\":{\"url\":\"http://127.0.0.1:1/v.amr\",\"duration\":\"12\"}}",
                   USER_CHAT_WIDGET);
        view.appendOwnBubbleMsg(voice, opt);
        view.appendPeerBubbleMsg(
            stored("4", "zw", 5,
                   "{\"msgopt\":\"onlinemsg\",\"data\":{\"fileid\":\"f\",\"filename\":\"方案.docx\","
                   "\"url\":\"http://127.0.0.1:1/f\",\"filesize\":2048}}",
                   USER_CHAT_WIDGET),
            opt);
        // Type 100 is one of the stored line types, and it is appended as a notice instead of a
        // bubble. Its sender name is replaced after the conversion, since the record itself was
        // stored under the user's own id.
        MsgInformation notice =
            stored("5", "me", 100, QStringLiteral("文件“方案.docx”接收成功。"), USER_CHAT_WIDGET);
        notice.senderName = QStringLiteral("系统提示");
        view.appendSysNotice(notice, opt);
        view.appendPeerBubbleMsg(
            stored(
                "6", "oa", 8,
                QStringLiteral("{\"head\":{\"text\":\"请假审批\",\"labels\":[\"待办\"]},\"body\":{\"title\":"
                               "\"王芳的年假申请\","
                               "\"content\":\"12月20日至12月22日，共3天。\",\"form\":[{\"key\":\"类型\","
                               "\"value\":\"年假\"}],"
                               "\"author\":\"人事部\",\"strong\":{\"color\":\"e1041e\",\"text\":\"待审批\"}},"
                               "\"has_detail\":true,\"message_url\":\"http://127.0.0.1:1/d\"}"),
                APP_CHAT_WIDGET),
            opt);
        // Gives the page time to lay out and paint; the grab takes whatever is drawn at that
        // moment.
        QTest::qWait(500);
        const QImage shot = view.grab().toImage();
        QVERIFY(!shot.isNull());
        // Looks at every fourth pixel in both directions. For 560 by 760 that is 140 times 190, or
        // 26,600 samples, of which more than 500 must differ from white, about one in fifty. An
        // empty page fails, while small changes in the drawing do not.
        int coloured = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                coloured += shot.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY2(coloured > 500, "the transcript drew next to nothing");
        const QString dirPath = QStringLiteral(QV_BUILD_DIR "/screenshots/chatview");
        // Succeeds as well when the directory is already there, so a second run replaces the
        // picture.
        QVERIFY(QDir().mkpath(dirPath));
        QVERIFY(shot.save(dirPath + "/transcript.png"));
    }

    // A task number or an address made a link is drawn whole where a long run gets its line
    // breaks, on either side: the break went inside "w0020", drawn as "w002" at the end of a
    // line and "0" on the next. A long named reference is one character there too.
    void tokensStayWholeAtTheLineEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("token"); // the elements of the tokens
        // The runs are joined by commas without a space, so the page has no natural place to wrap
        // and must insert its own breaks. 800 task numbers of six characters with their comma make
        // 4800.
        QString tasks, addresses, references;
        // As long as a message one sends may be: more than the first part shows.
        for (int i = 1; i <= 800; ++i)
            tasks += QStringLiteral("w%1,").arg(i, 4, 10, QLatin1Char('0'));
        for (int i = 1; i <= 300; ++i)
            addresses += QStringLiteral("www.a%1.example,").arg(i);
        references = QStringLiteral("x&CounterClockwiseContourIntegral;").repeated(100);
        // Every text is shown as an own and as a received message, six rows in all, because the
        // two get their HTML in different ways.
        for (const bool own : {false, true}) {
            const QString side = own ? QStringLiteral(", own") : QStringLiteral(", received");
            QTest::newRow(qPrintable("task numbers" + side)) << tasks << own << "span[title]";
            QTest::newRow(qPrintable("addresses" + side)) << addresses << own << "a";
            // A reference becomes a character and not an element, so there is no selector, and the
            // test takes its own branch for the empty one.
            QTest::newRow(qPrintable("named references" + side)) << references << own << "";
        }
    }
    void tokensStayWholeAtTheLineEnd() {
        QFETCH(QString, text);
        QFETCH(bool, own);
        QFETCH(QString, token);
        setApiUserId("me");
        setUserId("me");
        FakeDirectoryLookup dir;
        MsgContentWebView view({WebViewDeps{}, dir, m_pictures, m_stores, nullptr});
        view.resize(560, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        MsgInformation m;
        MsgAppendOption opt;
        opt.placementKind = 1;
        opt.insertMode = 1;
        if (own) {
            // As the sender's page draws what it sends.
            m.msgId = "tokens";
            m.senderId = "me";
            m.body = text;
            m.displayHtml = imagesAndLinksToDisplayHtml(text);
            view.appendOwnBubbleMsg(m, opt);
        } else {
            ActRecordInfo r;
            r.id = "tokens";
            r.senderId = r.chatObjectId = "zw";
            r.isSendSucc = true;
            r.body = text;
            QVERIFY(recordToMsgInformation(dir, r, USER_CHAT_WIDGET, m));
            view.appendPeerBubbleMsg(m, opt);
        }
        QWebFrame* frame = view.page()->mainFrame();
        // The element carries the message id. It is polled for, so the append need not have
        // reached the page by the time the call returns.
        QTRY_VERIFY(!frame->findFirstElement("div[id=\"tokens\"]").isNull());
        // The whole text, its parts shown one after another.
        int clicks = 0;
        // Each click shows the next part. The button is looked up afresh every time, as the one
        // clicked may be gone and another put further down. After 20 clicks the loop gives up, and
        // the check behind it fails if a part is still hidden.
        for (QWebElement more = frame->findFirstElement("span.msg_showrest"); !more.isNull() && clicks < 20;
             more = frame->findFirstElement("span.msg_showrest")) {
            more.evaluateJavaScript("this.onclick()");
            ++clicks;
        }
        QVERIFY(frame->findFirstElement("span.msg_showrest").isNull());
        QTest::qWait(100);
        const QWebElement block = frame->findFirstElement("div[id=\"tokens\"]");
        // The run got its line breaks, and none of them inside a token.
        QVERIFY(block.findAll("br").count() > 0);
        if (token.isEmpty()) {
            const QString shown = block.toPlainText();
            // U+2233 is the sign the reference stands for. A break inside a reference would leave
            // fewer than 100 of them, with the ampersand showing as text.
            QCOMPARE(shown.count(QChar(0x2233)), 100);
            QVERIFY2(!shown.contains(QLatin1Char('&')), qPrintable(shown.left(200)));
            return;
        }
        const QWebElementCollection tokens = block.findAll(token);
        // Each token in the source is followed by one comma, so the commas give the expected
        // count: 800 task numbers or 300 addresses.
        QCOMPARE(tokens.count(), text.count(QLatin1Char(',')));
        // The selector finds breaks lying inside a token's element; those between tokens are
        // wanted.
        QCOMPARE(block.findAll(token + " br").count(), 0);
        // Nor between the parts: each token is its whole word.
        for (const QWebElement& t : tokens)
            QVERIFY2(text.contains(t.toPlainText() + QLatin1Char(',')) &&
                         (token != QLatin1String("span[title]") || t.toPlainText() == t.attribute("title")),
                     qPrintable(t.toPlainText()));
        // A task number is drawn as one box: each on one line, as high as the lowest of them.
        if (token != QLatin1String("span[title]"))
            return;
        // A box that wrapped onto a second line is taller than one that did not, so all heights
        // must equal the smallest. Starting from the largest int lets the first token set the
        // value.
        int lowest = std::numeric_limits<int>::max();
        for (const QWebElement& t : tokens)
            lowest = qMin(lowest, t.geometry().height());
        for (const QWebElement& t : tokens)
            QVERIFY2(t.geometry().height() == lowest, qPrintable(t.toPlainText()));
    }
};

QTEST_MAIN(TestChatScreenshots)
#include "tst_ChatScreenshots.moc"
