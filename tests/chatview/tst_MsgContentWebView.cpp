// The transcript page under a real X server: insertion by id, prompts, following the bottom,
// lazy drawing of a page of blocks, page functions, the bridge as the page calls it, and content
// that tries to call the bridge or fetch a remote address.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatview/MsgPageNetworkAccess.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "tests/support/FakeChatMenuOps.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/TestStores.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QWebFrame>
#include <QWebPage>

// Takes the place of the desktop's address handling. initTestCase registers open() for three
// schemes, so an address the code under test hands to QDesktopServices is noted here instead of
// starting a program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // One recorder serves the whole test object and nothing empties this list, so a check that it
    // is empty also covers the tests that ran earlier.
    QList<QUrl> opened;
public slots:
    // Must stay a slot taking a single QUrl: QDesktopServices finds it by the name "open" through
    // the meta-object.
    void open(const QUrl& url) { opened << url; }
};

namespace {
// Builds the placement of one block. Mode 1 puts it after the anchor, or last without one; mode 2
// before the anchor, or first; mode 3 in place of the anchor, or last. insertAndReplaceById pins
// these cases, and mode 0 too, which only takes the replaced block away.
MsgAppendOption opt(int mode, const QString& anchor = QString(), const QString& replaced = QString(),
                    int kind = 1) {
    MsgAppendOption o;
    o.insertMode = mode;
    o.anchorId = anchor;
    o.replacedId = replaced;
    o.placementKind = kind;
    return o;
}
// The id goes in as it is, both as attribute and as text, so it must not hold quotes or angle
// brackets.
QString block(const QString& id) { return "<div id=\"" + id + "\">" + id + "</div>"; }

// A record of the lazy-drawing scripts; the id's first letter picks its kind and "L" a body long
// enough to be cut.
MsgInformation scripted(const QString& id) {
    // Depends on nothing but the id, which must not be empty, so two views running the same script
    // get equal records.
    MsgInformation m;
    m.msgId = m.tempId = id;
    m.chatObjId = "peer";
    // "me" is the user id set in initTestCase, which makes the "o" records the user's own.
    m.senderId = id.startsWith('o') ? "me" : "peer";
    m.senderName = "Name " + id;
    // The time comes from the id, not the clock: "o1" has two characters and ends in '1' (49), so
    // it gets 10:00:00 plus 7249 s, 12:00:49. Ids of equal length ending in neighbouring digits
    // lie one second apart, while a longer id jumps by an hour, so scripts mix short and long
    // gaps.
    m.time =
        QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(3600 * id.size() + id.at(id.size() - 1).unicode());
    // The long body is 2000 visible characters but 8000 of markup, each an entity, so cutting it
    // at the wrong place would split an entity and show up in the compared markup.
    m.displayHtml = id.startsWith('L') ? QString("&lt;").repeated(2000) : "text of " + id;
    return m;
}

// Draws through the view's public append methods, so that placement, lazy or not, takes the same
// way as for real records. Letters without a case of their own, "L" among them, become a peer's
// bubble.
void drawScripted(MsgContentWebView& view, const QString& id, const MsgAppendOption& o) {
    const MsgInformation m = scripted(id);
    switch (id.at(0).unicode()) {
    case 'o':
        view.appendOwnBubbleMsg(m, o);
        break;
    case 'p':
        view.appendPeerPlainMsg(m, 0, o);
        break;
    case 't':
        view.appendSysTip(m, o);
        break;
    case 'c':
        view.appendCenterNotice(m, o);
        break;
    default:
        view.appendPeerBubbleMsg(m, o);
        break;
    }
}

// Runs a script of transcript operations: "+x" appends x, "^x" puts it first, "x>a" after a,
// "x<a" before a, "x=a" in place of a, "x/a" at the end in place of a removed, "-x" removes x;
// "[" and "]" begin and end lazy drawing, and only a lazy view heeds them.
void runScript(MsgContentWebView& view, const QString& script, bool lazy) {
    // Steps are separated by spaces and run strictly in order; a later step may name a block of an
    // earlier one as its anchor.
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        // The brackets are consumed here in a view that is not lazy too; otherwise they would fall
        // through to the anchor syntax below.
        if (step == "[" || step == "]") {
            if (lazy && step == "[")
                view.beginLazyBlocks();
            else if (lazy)
                view.endLazyBlocks();
        } else if (step.startsWith('+')) {
            // Placement kind 0 is used throughout the scripts, unlike the default 1 of opt().
            drawScripted(view, step.mid(1), opt(1, QString(), QString(), 0));
        } else if (step.startsWith('^')) {
            drawScripted(view, step.mid(1), opt(2, QString(), QString(), 0));
        } else if (step.startsWith('-')) {
            view.removeMsgBlock(step.mid(1));
        } else {
            // Splits at the first sign: "L2>o1" gives id "L2", sign '>' and other "o1". A step
            // that reaches this point must contain one of the four signs, and ids must not contain
            // them.
            const int at = step.indexOf(QRegExp("[<>=/]"));
            const QString id = step.left(at);
            const QString other = step.mid(at + 1);
            switch (step.at(at).unicode()) {
            case '>':
                drawScripted(view, id, opt(1, other, QString(), 0));
                break;
            case '<':
                drawScripted(view, id, opt(2, other, QString(), 0));
                break;
            case '=':
                drawScripted(view, id, opt(3, other, QString(), 0));
                break;
            default:
                // The old block travels as replacedId, not as anchor, so the new one goes to the
                // end instead of taking the old place: "y/a" on a,x,c gives x,c,y.
                drawScripted(view, id, opt(1, QString(), other, 0));
                break;
            }
        }
    }
}

// Ids of the stand-ins still waiting for their block, top to bottom.
QStringList waiting(MsgContentWebView& view) {
    // querySelectorAll yields document order, which gives the top-to-bottom order. Skipping empty
    // parts matters when nothing waits: splitting an empty string would otherwise give a list with
    // one empty entry, and isEmpty() would be false.
    return view.page()
        ->mainFrame()
        ->evaluateJavaScript("Array.prototype.map.call(document.querySelectorAll('div[lazyblock]'), "
                             "function(e){return e.id;}).join(',')")
        .toString()
        .split(',', Qt::SkipEmptyParts);
}

// Position in the document, not in the window; subtract the scroll position to learn where the
// reader sees the block. An id that is not in the page makes the script throw and the result 0.
int offsetTop(MsgContentWebView& view, const QString& id) {
    return view.page()
        ->mainFrame()
        ->evaluateJavaScript("document.getElementById('" + id + "').offsetTop")
        .toInt();
}
} // namespace

// QtTest runs the private slots as tests, in the order they are declared, and feeds a test from
// the slot of the same name ending in _data. Helpers therefore stay outside the slots section.
// Each test builds its own view, while the members below are shared by all of them.
class TestMsgContentWebView : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Declared before m_pictures, which is built on it; members are constructed in order of
    // declaration and destroyed in reverse.
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    UrlRecorder m_rec;
    FakeDirectoryLookup m_names; // the transcripts' senders are nobody known

    // The spy is set up before isLoaded() is asked, so a load that ends in between is not missed.
    // Waits up to ten seconds and accepts only a signal whose argument reports success.
    bool loaded(MsgContentWebView& view) {
        QSignalSpy spy(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        return view.isLoaded() || (spy.wait(10000) && spy.first().first().toBool());
    }
    // Lists the direct children of the body in page order. A block without an id shows up by its
    // class, then by its tag, which is how the prompts appear as "prompt" and "smsprompt".
    QString ids(MsgContentWebView& view) {
        return view.page()
            ->mainFrame()
            ->evaluateJavaScript("Array.prototype.map.call(document.body.children, function(e){return e.id "
                                 "|| e.className || e.tagName;}).join(',')")
            .toString();
    }

private slots:
    void initTestCase() {
        // Both ids are set before any view exists; the drawing of own and received records depends
        // on who the user is.
        setApiUserId("me");
        setUserId("me");
        // The handlers hold for the whole process.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, &m_rec, "open");
    }

    // Before the page has loaded, a call must give back an invalid value instead of failing.
    // Afterwards the bridge object has to be in place, with its slots visible to the page as
    // functions.
    void nothingRunsBeforeLoad() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(!view.callJsFunction("soundPlayStart", "x").isValid());
        QVERIFY(loaded(view));
        QCOMPARE(view.page()->mainFrame()->evaluateJavaScript("typeof jsobject.loadMoreMsg").toString(),
                 QString("function"));
        // The function name itself carries a statement here; such a name must yield nothing.
        QCOMPARE(view.callJsFunction("alert(1);x", "").isValid(), false);
    }

    void insertAndReplaceById() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        // Starts from an empty body, so that the lists compared below hold nothing but the blocks
        // of this test.
        view.clearContent();
        view.appendMsgContentToWebView(block("a"), opt(1));
        view.appendMsgContentToWebView(block("b"), opt(1));
        view.appendMsgContentToWebView(block("c"), opt(2));
        view.appendMsgContentToWebView(block("d"), opt(1, "a"));
        // The steps so far give a, then a,b, then c,a,b, then c,a,d,b, and this one c,a,d,e,b.
        view.appendMsgContentToWebView(block("e"), opt(2, "b"));
        QCOMPARE(ids(view), QString("c,a,d,e,b"));
        view.appendMsgContentToWebView(block("f"), opt(3, "d"));
        QCOMPARE(ids(view), QString("c,a,f,e,b"));
        // Replacing without naming an anchor has nothing to replace, so the block goes to the end.
        view.appendMsgContentToWebView(block("g"), opt(3));
        QCOMPARE(ids(view), QString("c,a,f,e,b,g"));
        // With mode 0 the replaced block "c" leaves and "h" is not drawn at all.
        view.appendMsgContentToWebView(block("h"), opt(0, QString(), "c"));
        QCOMPARE(ids(view), QString("a,f,e,b,g"));
        // An anchor that is not in the page drops the block; it is not put at the end as a
        // fallback, so "i" must be missing below.
        view.appendMsgContentToWebView(block("i"), opt(1, "missing"));
        view.removeMsgBlock("e");
        // An empty id must remove nothing; together with the two calls before it, only "e"
        // disappears.
        view.removeMsgBlock(QString());
        QCOMPARE(ids(view), QString("a,f,b,g"));
        // A hostile id cannot widen the selector.
        view.removeMsgBlock("\"],div[id");
        QCOMPARE(ids(view), QString("a,f,b,g"));
    }

    // A family the system does not know is replaced by the default one in the style of the
    // inserted markup. The name is chosen so that no installed font matches it.
    void fontNormalised() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        view.appendMsgContentToWebView("<div id=\"x\" style=\"font-family:NoSuchFontQv;color:red;\">x</div>",
                                       opt(1));
        QVERIFY(view.page()->mainFrame()->toHtml().contains(QStringLiteral("font-family:微软雅黑;")));
    }

    void prompts() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        view.appendMsgContentToWebView(block("a"), opt(1));
        view.showPrompt(1);
        // The second prompt must take the place of the first, not join it: the type is now 2, the
        // prompt is the top child, and the count below stays at one.
        view.showPrompt(2);
        QCOMPARE(view.promptType(), 2);
        QCOMPARE(ids(view).section(',', 0, 0), QString("prompt"));
        QCOMPARE(view.page()->mainFrame()->documentElement().findAll("div[class=prompt]").count(), 1);
        view.showPrompt(1);
        QSignalSpy more(&view, &MsgContentWebView::sigLoadMoreMsg);
        // A click on the prompt's span runs the page's own handler, which has to go through the
        // bridge and come out as the view's signal. Type 1 is shown again first, since that is the
        // prompt with this link.
        view.page()->mainFrame()->evaluateJavaScript("document.querySelector('div.prompt span').click()");
        QCOMPARE(more.count(), 1);
        view.showPrompt(0);
        QCOMPARE(view.promptType(), 0);
        view.showSmsPrompt(true);
        // Asking twice must leave one SMS prompt, and it sits at the bottom, unlike the other
        // prompts.
        view.showSmsPrompt(true);
        QCOMPARE(ids(view).section(',', -1), QString("smsprompt"));
        QCOMPARE(view.page()->mainFrame()->documentElement().findAll("div[class='smsprompt']").count(), 1);
    }

    void followsTheBottom() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        // Scrolling needs a real geometry: the window has a fixed small size and must be exposed
        // before anything is measured.
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loaded(view));
        view.appendMsgContentToWebView(block("first"), opt(1, QString(), QString(), 0));
        QVERIFY(view.followsBottom()); // fits without a scroll bar
        // Forty blocks of 30 px make 1200 px in a window 200 px high, so a scroll bar is certain.
        for (int i = 0; i < 40; ++i)
            view.appendMsgContentToWebView(
                "<div id=\"n" + QString::number(i) + "\" style=\"height:30px\">x</div>", opt(1));
        // Layout and scrolling may finish in a later turn of the event loop, hence the retrying
        // checks.
        QTRY_VERIFY(view.hasVerticalScrollBar());
        QTRY_COMPARE(view.page()->mainFrame()->scrollPosition().y(), view.verticalScrollMaximum());
        // Plays a reader who has scrolled up. From here on, new blocks must neither count as
        // followed nor move the view, with placement kind 0 as well as kind 3.
        view.setVerticalScrollPosition(0);
        view.appendMsgContentToWebView("<div style=\"height:30px\">late</div>",
                                       opt(1, QString(), QString(), 0));
        QVERIFY(!view.followsBottom());
        view.appendMsgContentToWebView("<div style=\"height:30px\">later</div>",
                                       opt(1, QString(), QString(), 3));
        QCOMPARE(view.page()->mainFrame()->scrollPosition().y(), 0);
    }

    void pageFunctionsOutliveClearing() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        // Clearing takes the blocks away but must keep the page's script functions; the call below
        // only changes the picture if soundPlayStart still exists.
        view.clearContent();
        view.appendMsgContentToWebView(
            "<img id=\"img_m1\" src=\"qrc:/msgtemplate/msghtmltemplate/sound.png\">", opt(1));
        view.callJsFunction("soundPlayStart", "img_m1");
        QVERIFY(view.page()
                    ->mainFrame()
                    ->evaluateJavaScript("document.getElementById('img_m1').src")
                    .toString()
                    .endsWith("soundPlaying.gif"));
        // The argument holds a quote that would end a script string and start a statement. It has
        // to arrive as plain text, so the variable it tries to set must stay unset, whether the
        // engine reports that as invalid or as null.
        view.callJsFunction("soundPlayEnd", "img_m1');window.__hit=1;('");
        QVERIFY(!view.page()->mainFrame()->evaluateJavaScript("window.__hit").isValid() ||
                view.page()->mainFrame()->evaluateJavaScript("window.__hit").isNull());
    }

    void resendLinkReachesTheView() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        MsgInformation m;
        m.msgId = "m1";
        // The two ids differ on purpose: the resend signal has to carry the tempId "t-9", not the
        // msgId.
        m.tempId = "t-9";
        m.isSendFailed = true;
        m.failText = "x";
        QSignalSpy spy(&view, &MsgContentWebView::sigResendFailMsg);
        view.appendOwnBubbleMsg(m, opt(1));
        // The span exists because the own bubble of a failed record contains an error part with a
        // resend link.
        view.page()->mainFrame()->evaluateJavaScript("document.querySelector('div.error span').click()");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QString("t-9"));
    }

    // Blocks drawn lazily end exactly as blocks drawn at once: the same markup in the same order,
    // whatever was put next to, in place of or removed from a block that still waited.
    void lazyBlocksEndAsDrawnAtOnce_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("a page, oldest first") << "[ +a +L1 +o2 +p3 +t4 +c5 +L6 +b7 ]";
        // Older records go above what is already drawn, each anchored to one from the same lazy
        // pair: the order ends as o1,L2,o3,n1,n2.
        QTest::newRow("older records above the first") << "+n1 +n2 [ o1<n1 L2>o1 o3>L2 ]";
        QTest::newRow("anchors and replacement among stand-ins") << "[ +a +b +c x=b y/a L1<c ]";
        // Works on blocks after the pair has ended but before they are drawn: a,b,L1,c becomes
        // a,x,c,d. The drawing queue must forget "b" and "L1", or they would come back or leave
        // the count above zero.
        QTest::newRow("replaced and removed while waiting") << "[ +a +b +L1 +c ] x=b -L1 +d";
        // The second pair starts while blocks of the first still wait, and each new block goes on
        // top: o2,o1,a,b,c.
        QTest::newRow("a second page while the first still draws") << "[ +a +b +c ] [ ^o1 ^o2 ]";
        // "c" is added after the inner pair has closed but with the outer one still open.
        QTest::newRow("nested pairs") << "[ +a [ +b ] +c ]";
    }
    void lazyBlocksEndAsDrawnAtOnce() {
        QFETCH(QString, script);
        MsgContentWebView atOnce({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        MsgContentWebView lazy({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(atOnce));
        QVERIFY(loaded(lazy));
        // A batch time of 0 ends each turn as early as possible, so the drawing is spread over
        // many turns and not done in one.
        lazy.setLazyBatchMs(0);
        runScript(atOnce, script, false);
        runScript(lazy, script, true);
        // Shows that blocks really waited; without it the comparison could pass with both views
        // drawing at once. It must come before the event loop runs again.
        QVERIFY(lazy.lazyBlockCount() > 0);
        QTRY_COMPARE(lazy.lazyBlockCount(), 0);
        QVERIFY(waiting(lazy).isEmpty());
        const QString drawn = lazy.page()->mainFrame()->findFirstElement("body").toInnerXml();
        const QString expected = atOnce.page()->mainFrame()->findFirstElement("body").toInnerXml();
        // Finds the first differing character, so that a failure prints 60 characters before it
        // and up to 100 from it on, not two whole pages.
        int at = 0;
        while (at < drawn.size() && at < expected.size() && drawn.at(at) == expected.at(at))
            ++at;
        QVERIFY2(drawn == expected,
                 qPrintable("lazy: " + drawn.mid(at - 60, 160) + "\nat once: " + expected.mid(at - 60, 160)));
        // Two empty pages would be equal as well, so some drawn text must be there.
        QVERIFY(drawn.contains("text of"));
    }

    // A head picture that arrives later reaches the bubbles drawn before it, and those still
    // waiting as stand-ins when they are drawn; the other messages keep theirs.
    void laterHeadReachesDrawnAndWaitingBubbles_data() {
        QTest::addColumn<bool>("lazy");
        QTest::newRow("drawn") << false;
        QTest::newRow("still a stand-in") << true;
    }
    void laterHeadReachesDrawnAndWaitingBubbles() {
        QFETCH(bool, lazy);
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        view.setLazyBatchMs(0);
        runScript(view, "[ +o1 +b2 +b3 ]", lazy);
        // Checked before the event loop gets a turn: with lazy drawing some blocks must still
        // wait, without it none.
        QCOMPARE(view.lazyBlockCount() > 0, lazy);
        const auto headOf = [&view](const QString& id) {
            return view.page()
                ->mainFrame()
                ->findFirstElement("div[id=\"" + id + "\"]")
                .findFirst("img[mntag]")
                .attribute("src");
        };
        // "b3" gets no later head; its address at the end must be the one computed from this
        // untouched record.
        MsgInformation unchanged = scripted("b3");
        for (const QString& id : {QString("o1"), QString("b2")}) {
            MsgInformation m = scripted(id);
            m.headImage = "/heads/" + id + ".png";
            view.showMessageHead(m);
        }
        QTRY_COMPARE(view.lazyBlockCount(), 0);
        QCOMPARE(headOf("o1"), QString("file:///heads/o1.png"));
        QCOMPARE(headOf("b2"), QString("file:///heads/b2.png"));
        QVERIFY(!headOf("b3").isEmpty());
        QCOMPARE(headOf("b3"), MsgHtmlBlocks::headAddress(unchanged));
    }

    void newestBlockDrawnFirst() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        view.setLazyBatchMs(0);
        runScript(view, "[ +a +b +c +d ]", true);
        // The state right after the closing bracket: the newest block, "d", is already drawn by
        // then and a,b,c still wait.
        QStringList seen{waiting(view).join(',')};
        // Lets one round of events pass at a time and notes each change of the waiting list. The
        // limit of 1000 passes ends the loop if drawing stalls; the comparison then fails instead
        // of the test hanging.
        for (int pass = 0; view.lazyBlockCount() > 0 && pass < 1000; ++pass) {
            QCoreApplication::processEvents();
            if (waiting(view).join(',') != seen.last())
                seen << waiting(view).join(',');
        }
        // One block per turn, from the bottom up. The last entry is the empty list, hence the
        // trailing separator.
        QCOMPARE(seen.join(" | "), QString("a,b,c | a,b | a | "));
    }

    // Opening: the view stays on the newest message in every turn while older blocks grow above.
    void newestStaysInSightWhileOlderBlocksDraw() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loaded(view));
        view.setLazyBatchMs(0);
        QString script = "[";
        for (int i = 0; i < 12; ++i)
            script += " +L" + QString::number(i);
        runScript(view, script + " ]", true);
        int turns = 0;
        while (view.lazyBlockCount() > 0) {
            // Checked in every turn, not just at the end: a view that drifted off the bottom and
            // jumped back would be seen flickering by the reader.
            QCOMPARE(view.page()->mainFrame()->scrollPosition().y(), view.verticalScrollMaximum());
            QTest::qWait(1);
            ++turns;
        }
        // With a single turn nothing would have grown between the checks, and with too little
        // height there would be nothing to scroll; the two conditions keep the test meaningful.
        QVERIFY(turns > 1);
        QVERIFY(view.verticalScrollMaximum() > 1000);
        QCOMPARE(view.page()->mainFrame()->scrollPosition().y(), view.verticalScrollMaximum());
    }

    // "More": what the reader looks at stays in place while the older blocks grow above it.
    void readerKeepsPlaceWhileOlderBlocksDraw() {
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loaded(view));
        view.setLazyBatchMs(0);
        // These four blocks are drawn at once and stand for the page already on screen; the view
        // is then put at its top, where a reader asks for more.
        runScript(view, "+L10 +L11 +L12 +L13", false);
        QTRY_VERIFY(view.hasVerticalScrollBar());
        view.setVerticalScrollPosition(0);
        // Builds "L0<L10 L1>L0 L2>L1" and so on up to L7, so eight older blocks stand in order
        // above L10.
        QString script = "[ L0<L10";
        for (int i = 1; i < 8; ++i)
            script += QString(" L%1>L%2").arg(i).arg(i - 1);
        runScript(view, script + " ]", true);
        const int inView = offsetTop(view, "L10") - view.page()->mainFrame()->scrollPosition().y();
        QVERIFY(view.lazyBlockCount() > 0);
        QTRY_COMPARE(view.lazyBlockCount(), 0);
        // The scroll position must have moved far down: if the older blocks had not grown, an
        // equal distance would prove nothing.
        QVERIFY(view.page()->mainFrame()->scrollPosition().y() > 1000);
        QCOMPARE(offsetTop(view, "L10") - view.page()->mainFrame()->scrollPosition().y(), inView);
    }

    // Bodies of a hostile sender, drawn as received messages, then every element poked with
    // every event: nothing may run script of its own or reach the bridge's file, folder and
    // window slots.
    void injectedContentFails() {
        FakeDirectoryLookup dir;
        // A recording fake instead of the null pointer the other tests pass, so that a bridge call
        // reaching the window operations leaves a trace.
        FakeChatMenuOps windows;
        MsgContentWebView view({WebViewDeps{}, dir, m_pictures, m_stores, &windows});
        QVERIFY(loaded(view));
        // Covers script elements, event attributes, script addresses, nested documents and a quote
        // meant to close an attribute. Each either sets window.__pwned or calls a bridge slot, and
        // the checks at the end look for those two traces.
        const QStringList bodies{"<script>window.__pwned=1;jsobject.openFileClicked('/etc/passwd')</script>",
                                 "<img src=\"x\" onerror=\"window.__pwned=1\">",
                                 "<img src=\"qrc:/im/systip.png\" onload=\"window.__pwned=1\">",
                                 "<svg onload=\"window.__pwned=1\"></svg>",
                                 "<iframe src=\"javascript:parent.__pwned=1\"></iframe>",
                                 "<a href=\"javascript:window.__pwned=1\">x</a>",
                                 "<div onclick=\"jsobject.openSmsHelpWin()\">x</div>",
                                 "<input autofocus onfocus=\"window.__pwned=1\">",
                                 "<body onload=\"window.__pwned=1\">",
                                 "T1234'onclick='window.__pwned=1"};
        int n = 0;
        for (const QString& body : bodies) {
            MsgInformation m;
            m.msgId = "h" + QString::number(n++);
            // The sender's name is foreign text as well and appears in the bubble, in an attribute
            // and as text.
            m.senderName = "<img src=x onerror=window.__pwned=1>";
            MsgFontInfo font;
            bool dl = false;
            // The body goes through the conversion to display markup first; the view is given only
            // its result.
            messageBodyToHtml(body, m.displayHtml, m.font, dl);
            view.appendPeerBubbleMsg(m, opt(1));
        }
        // Load and error events of pictures and frames arrive later through the event loop, so
        // they need time before and after the events sent by hand.
        QTest::qWait(200);
        // One bubble for each body: a body that broke out of its block or swallowed the next one
        // would change this count.
        QCOMPARE(view.page()->mainFrame()->documentElement().findAll("div.listcon").count(), bodies.size());
        view.page()->mainFrame()->evaluateJavaScript(
            "var all = document.body.querySelectorAll('*');"
            "var kinds = ['error', 'load', 'focus', 'mouseover'];"
            "for (var i = 0; i < all.length; ++i) for (var k = 0; k < kinds.length; ++k) {"
            "  var e = document.createEvent('HTMLEvents'); e.initEvent(kinds[k], true, true); "
            "all[i].dispatchEvent(e); }");
        QTest::qWait(100);
        QVERIFY(view.page()->mainFrame()->evaluateJavaScript("typeof window.__pwned").toString() ==
                "undefined");
        QVERIFY(windows.saves.isEmpty());
        QCOMPARE(windows.smsPrompts, 0);
        QVERIFY(windows.readers.isEmpty());
        QVERIFY(m_rec.opened.isEmpty());
    }

    // A received picture is drawn before its download ends, and the page may not fetch it: it
    // shows the picture from the image cache once the download ends, whether its block was drawn
    // at once or waited as a stand-in, and the error picture when the download fails. Drawn after
    // the download, it is the cached file from the start.
    void pictureShownFromTheCacheWhenItsDownloadEnds_data() {
        QTest::addColumn<bool>("lazy");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("cachedFirst");
        QTest::newRow("drawn, then downloaded") << false << true << false;
        QTest::newRow("a stand-in, then downloaded") << true << true << false;
        QTest::newRow("drawn, download failed") << false << false << false;
        QTest::newRow("downloaded, then drawn") << false << true << true;
        QTest::newRow("downloaded, then drawn as a stand-in") << true << true << true;
    }
    void pictureShownFromTheCacheWhenItsDownloadEnds() {
        QFETCH(bool, lazy);
        QFETCH(bool, ok);
        QFETCH(bool, cachedFirst);
        // Has a queue of its own whose requests end only when the test calls done(), so the moment
        // of the download is under control.
        FakePictureDownloads downloads;
        MsgContentWebView view({WebViewDeps{}, m_names, downloads.queue, m_stores, nullptr});
        QVERIFY(loaded(view));
        view.setLazyBatchMs(0);
        QSignalSpy refused(view.networkAccess(), &MsgPageNetworkAccess::sigRefused);
        // Each row gets a different address from the hash of its name, and so a cache file of its
        // own that no other row can leave behind.
        const QString url =
            "http://127.0.0.1:9/pictures/" + QString::number(qHash(QTest::currentDataTag())) + ".png";
        const QString cache = imageCachePath(url);
        // A file left from an earlier run would make the picture count as already downloaded.
        QFile::remove(cache);
        QVERIFY(QDir().mkpath(QFileInfo(cache).absolutePath()));
        // Ends one download by hand. The file is saved before done() is called, since the page is
        // pointed at it as soon as the end is reported; for a failure no file is written.
        const auto download = [&] {
            downloads.queue.add(url, cache, {});
            QCOMPARE(downloads.requests.size(), 1);
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            if (ok)
                QVERIFY(picture.save(cache, "PNG"));
            downloads.requests.first().done(ok);
        };
        MsgInformation m = scripted("b1");
        m.headImage = defaultManHead();
        bool needDownload = false;
        // The markup is built before any download, also in the rows that download first, so the
        // switch to the cached file has to happen when the block is drawn.
        m.displayHtml = imagesToDisplayHtml("看图<img src=\"" + url + "\">", needDownload);
        QVERIFY(needDownload);
        if (cachedFirst)
            download();
        if (lazy)
            view.beginLazyBlocks();
        view.appendPeerBubbleMsg(m, opt(1));
        if (lazy)
            view.endLazyBlocks();
        QTRY_COMPARE(view.lazyBlockCount(), 0);
        // Looked up afresh at each use, since drawing may replace the element. The ondblclick
        // attribute tells the message's picture from the head picture.
        const auto picture = [&view] {
            return view.page()->mainFrame()->findFirstElement("div[id=\"b1\"] img[ondblclick]");
        };
        QVERIFY(!picture().isNull());
        if (!cachedFirst) {
            // Gives the page time to do something wrong: until the download ends, the picture must
            // not point at a cache file that does not exist yet.
            QTest::qWait(50);
            QVERIFY(!picture().attribute("src").startsWith("file:"));
            download();
        }
        const QString shown = ok ? localFileUrl(cache) : QString("qrc:/public/imgerror.jpg");
        QCOMPARE(picture().attribute("src"), shown);
        // A right address alone does not prove that anything is seen; a natural width above zero
        // means the picture was loaded and decoded.
        QTRY_VERIFY(picture().evaluateJavaScript("this.complete && this.naturalWidth > 0").toBool());
        // No refusal means the page never even asked for the remote address: it was kept out of
        // the markup, not just blocked on the way.
        QCOMPARE(refused.count(), 0);
        QFile::remove(cache);
    }

    // Whatever reaches the page, it never connects anywhere: a listening local server sees nothing.
    void remoteAddressesAreNotFetched() {
        QTcpServer server;
        // Port 0 lets the system pick a free port; the addresses below are built from the one it
        // chose.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QString base = "http://127.0.0.1:" + QString::number(server.serverPort());
        MsgContentWebView view({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        QVERIFY(loaded(view));
        QSignalSpy refused(view.networkAccess(), &MsgPageNetworkAccess::sigRefused);
        // Tries a picture, a style sheet, a frame and a style background; the script request that
        // follows is a fifth way.
        view.appendMsgContentToWebView("<div id=\"r\"><img src=\"" + base +
                                           "/a.png\"><link rel=\"stylesheet\" href=\"" + base +
                                           "/s.css\"><iframe src=\"" + base + "/f\"></iframe>" +
                                           "<div style=\"background:url(" + base + "/b.png)\">x</div></div>",
                                       opt(1));
        view.page()->mainFrame()->evaluateJavaScript("var x = new XMLHttpRequest(); x.open('GET', '" + base +
                                                     "/xhr'); x.send();");
        // At least two refusals show that the page really tried and was stopped, so the silence of
        // the server means something.
        QTRY_VERIFY(refused.count() >= 2);
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(!server.waitForNewConnection(100));
        // The rule itself, asked directly: files outside the user's folders and data addresses are
        // refused, while the picture, sound and word icon folders and the built-in resources are
        // allowed.
        QVERIFY(!MsgPageNetworkAccess::isAllowed(QUrl("file:///etc/passwd")));
        QVERIFY(!MsgPageNetworkAccess::isAllowed(QUrl("data:text/html,x")));
        QVERIFY(MsgPageNetworkAccess::isAllowed(QUrl::fromLocalFile(userImageDir() + "a.png")));
        QVERIFY(MsgPageNetworkAccess::isAllowed(QUrl::fromLocalFile(soundDir() + "a.amr")));
        QVERIFY(MsgPageNetworkAccess::isAllowed(QUrl("qrc:/im/systip.png")));
        QVERIFY(MsgPageNetworkAccess::isAllowed(QUrl::fromLocalFile(userWordIcoDir() + "w.png")));
        // The path begins with an allowed folder but climbs out of it with "..", so comparing the
        // beginning of the raw text would not be enough.
        QVERIFY(!MsgPageNetworkAccess::isAllowed(QUrl::fromLocalFile(userWordIcoDir() + "../db/x.db")));
    }
};

// The include that follows must stay after the classes: those with Q_OBJECT in a source file get
// their meta-object code from it.
QTEST_MAIN(TestMsgContentWebView)
#include "tst_MsgContentWebView.moc"
