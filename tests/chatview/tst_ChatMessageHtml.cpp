// Display conversion of chat records, notice lines and application cards, and the table of
// hostile bodies of which no markup of their own may reach the transcript.
#include <QtTest>

#include "HtmlOracle.h"
#include "app/ChatBodyRest.h"
#include "app/ChatMessageHtml.h"
#include "app/ChatNotices.h"
#include "app/ChatTextHelpers.h"
#include "app/CommonHelpers.h"
#include "app/MessageSummary.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/support/FakeDirectoryLookup.h"

#include <QColor>
#include <QSignalSpy>

// Feeds raw message bodies and whole records to the conversion functions and compares the HTML,
// fields and signals that come out. Short texts go straight to messageBodyToHtml; records take
// recordToMsgInformation when received and storedRecordToMsgInformation when read back. A long
// body leaves as a first page in displayHtml plus a bodyRest, whose pages are cut by take and
// decorated by cutPageToDisplayHtml. A slot named with _data fills the table for the slot of the
// same name without it. Session values set by one slot stay set for those after it, so a test that
// depends on a company id, logo or name sets it itself.
class TestChatMessageHtml : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the other slots. The id set here is the one the group notices name as
    // operator or member, which is how their lines come to say 您 in place of a name. The metatype
    // is registered so that a signal spy can store a MsgInformation argument and hand it back
    // through value().
    void initTestCase() {
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        qRegisterMetaType<MsgInformation>("MsgInformation");
    }

    // The size and family columns hold the font after the call. Rows whose family is "Keep" enter
    // with a font already set to 7 points and must leave with it unchanged; the others enter with
    // a fresh MsgFontInfo.
    void textBodies_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("family");
        QTest::newRow("line break, default font") << "a\r\nb"
                                                  << "a<br>b" << 10 << QStringLiteral("微软雅黑");
        // The header is taken off the text, and a key it lacks falls to the default: only fs is
        // given, so the size becomes 12 and the family is still the default one.
        QTest::newRow("size only") << "{\"fs\":12}*hi"
                                   << "hi" << 12 << QStringLiteral("微软雅黑");
        // A header counts only when the body begins with its brace and the closing brace is
        // followed directly by a star. This row and the next three each miss one of these
        // conditions, so the text must come through whole and the font untouched.
        QTest::newRow("brace group not a header") << "a{b}*c"
                                                  << "a{b}*c" << 7 << "Keep";
        QTest::newRow("header later in the text is text") << "hi {fs:20}*there"
                                                          << "hi {fs:20}*there" << 7 << "Keep";
        QTest::newRow("open brace without its close") << "{fs:20"
                                                      << "{fs:20" << 7 << "Keep";
        QTest::newRow("close without the star") << "{fs:20}x"
                                                << "{fs:20}x" << 7 << "Keep";
        QTest::newRow("font header") << "{\"ff\":\"Sans\",\"fs\":14,\"fb\":true}*x"
                                     << "x" << 14 << "Sans";
        // Inside a page a Qt resource is reached by the qrc scheme, while the bare ":/" form works
        // only for file access in Qt, so the prefix has to be rewritten for the picture to load.
        QTest::newRow("resource image")
            << "<img src=\":/faceimages/faceimages/[100].gif\">"
            << "<img src=\"qrc:/faceimages/faceimages/[100].gif\">" << 10 << QStringLiteral("微软雅黑");
        // What the mail and task cuts drop with its element goes here too, text and all.
        const QString yahei = QStringLiteral("微软雅黑");
        QTest::newRow("a style sheet goes with its text") << "<style>.k{white-space:pre}</style>x"
                                                          << "x" << 10 << yahei;
        QTest::newRow("a script goes") << "a<script>alert(1)</script>b"
                                       << "ab" << 10 << yahei;
        QTest::newRow("a title goes")
            << QStringLiteral("<TITLE>标题</title>正文") << QStringLiteral("正文") << 10 << yahei;
        // With no end tag in sight the style runs to the end of the body: everything from <style>
        // on is dropped, the <br> included, and only the "a" before it is left.
        QTest::newRow("a style left open takes the rest") << "a<style>b<br>c"
                                                          << "a" << 10 << yahei;
        // "</styles>" does not close the style because its name runs on, so "a</styles>b" is
        // dropped as style text. "</style >" does close it, the space before the bracket being
        // allowed, and "c" is what remains.
        QTest::newRow("only its own end tag ends it") << "<style>a</styles>b</style >c"
                                                      << "c" << 10 << yahei;
        // The opposite case at the opening end: the unknown tag is removed but its text stays,
        // whereas matching on the prefix "style" alone would lose the "x".
        QTest::newRow("a tag named like one is not one") << "<styles>x</styles>"
                                                         << "x" << 10 << yahei;
        // The reference is 33 characters long with its ampersand and semicolon. A search for the
        // semicolon that gave up earlier would escape the ampersand and show the reader the name
        // in place of the sign.
        QTest::newRow("a long named reference stays one")
            << "&CounterClockwiseContourIntegral;"
            << "&CounterClockwiseContourIntegral;" << 10 << yahei;
    }
    void textBodies() {
        QFETCH(QString, body);
        QFETCH(QString, family);
        MsgFontInfo font;
        // Values that differ from the defaults, so that a write to the font where there is no
        // header shows up in the comparison.
        if (family == "Keep") {
            font.family = "Keep";
            font.pointSize = 7;
        }
        QString html;
        bool dl = false;
        messageBodyToHtml(body, html, font, dl);
        QTEST(html, "html");
        QTEST(font.pointSize, "size");
        QCOMPARE(font.family, family);
        // No row holds a picture that must be fetched; the one in the resources is local and must
        // not ask for a download.
        QVERIFY(!dl);
    }

    // The fetch finds a long body's pictures in the display HTML it is given: those past the
    // first page go with it, though the page does not show them yet.
    void aPictureOfTheRestIsFetchedToo() {
        FakeDirectoryLookup dir;
        Qv_PublicSignal hub;
        // The spy has to listen before the conversion runs. Its count is read straight after the
        // call with no event loop in between, so the signal must be emitted during the conversion
        // itself.
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigDlImgInTextMsg);
        const QString url = "http://h.example/p/later.png";
        ActRecordInfo rec;
        rec.id = "m2";
        // 2000 times six characters put the picture 12,000 characters into the body, past what the
        // first page takes. The checks below confirm that: there is a rest, and the address is not
        // in the page's HTML.
        rec.body = QStringLiteral("words ").repeated(2000) + "<img src=\"" + url + "\">";
        MsgInformation msg;
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        QVERIFY(msg.bodyRest);
        QVERIFY(!msg.displayHtml.contains(url));
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).value<MsgInformation>().displayHtml.contains("<img src=\"" + url + "\">"));
    }

    // Converts one record twice. With no cached file the web address stays in the HTML and a
    // download is asked for; once the file exists the HTML points at it and no second request goes
    // out.
    void webPictureCache() {
        FakeDirectoryLookup dir;
        Qv_PublicSignal hub;
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigDlImgInTextMsg);
        const QString url = "http://h.example/p/pic.png";
        ActRecordInfo rec;
        rec.id = "m1";
        rec.body = "<img src=\"" + url + "\">";
        rec.isSendSucc = true;
        MsgInformation msg;
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        QCOMPARE(spy.count(), 1);
        QVERIFY(msg.displayHtml.contains("src=\"" + url + "\"/>"));

        // The cached name is the MD5 of the full address plus the extension the address ends in.
        // The test has to build it exactly as the conversion does, or the second pass would not
        // find the file. An empty file is enough here, since its presence alone switches the
        // source.
        const QString cache = userImageDir() + md5Hex(url) + ".png";
        QFile f(cache);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MsgInformation again;
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, again));
        // Still the one request of the first pass.
        QCOMPARE(spy.count(), 1);
        QVERIFY(again.displayHtml.contains("src=\"file://" + cache + "\"/>"));
        // Left in place, the file would answer the first conversion of the next run, and the count
        // of one expected there would be zero.
        f.remove();

        bool dl = false;
        // An address without an extension keeps its web source and still sets the download flag.
        QVERIFY(imagesToDisplayHtml("<img src=\"http://h/noext\">", dl).contains("src=\"http://h/noext\""));
        QVERIFY(dl);
    }

    // Checks the stored path field by field, with the sender's name and picture coming from the
    // directory and the rest from the record.
    void recordFields() {
        FakeDirectoryLookup dir;
        dir.addUser("u2", "Li <Na>", "/heads/u2.png");
        MsgSendInfo rec;
        rec.id = "id1";
        rec.tempId = "t1";
        rec.chatObjectId = "u2";
        rec.senderId = "u2";
        rec.body = "hi";
        rec.recordTime = 1700000000000;
        rec.version = 42;
        rec.unreadNum = 3;
        MsgInformation msg;
        QVERIFY(storedRecordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        // The name is carried as plain text, angle brackets and all. Escaping belongs where it is
        // put into HTML, as the group notice lines do; escaping here as well would show the reader
        // the entities.
        QCOMPARE(msg.senderName, QString("Li <Na>"));
        QCOMPARE(msg.headImage, QString("/heads/u2.png"));
        // The record's time is in milliseconds since the epoch, a number too large for 32 bits,
        // hence the 64-bit comparison.
        QCOMPARE(msg.time.toMSecsSinceEpoch(), qint64(1700000000000));
        QCOMPARE(msg.version, qint64(42));
        QCOMPARE(msg.unreadNum, 3);
        // The record above never sets isSendSucc, so it converts to a failed send with its text.
        // Tests that want an ordinary message set the flag to true.
        QVERIFY(msg.isSendFailed);
        QCOMPARE(msg.failText, QStringLiteral("消息发送失败!"));
    }

    // The two bool columns are the return values of the received and the stored conversion. Most
    // types answer alike on both paths; 101 and 104 convert only from the store and are refused
    // when they arrive as a received record.
    void typesShown_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("stored");
        QTest::newRow("text") << 1 << true << true;
        QTest::newRow("voice") << 2 << true << true;
        QTest::newRow("image") << 3 << false << false;
        QTest::newRow("shake") << 4 << false << false;
        QTest::newRow("file") << 5 << true << true;
        QTest::newRow("link") << 7 << false << false;
        QTest::newRow("card") << 8 << true << true;
        QTest::newRow("local notice") << 101 << false << true;
        QTest::newRow("local line") << 104 << false << true;
    }
    void typesShown() {
        QFETCH(int, type);
        FakeDirectoryLookup dir;
        ActRecordInfo a;
        a.recordType = type;
        a.body = "<span>x</span>";
        MsgSendInfo s;
        s.recordType = type;
        s.body = a.body;
        MsgInformation m1, m2;
        QTEST(recordToMsgInformation(dir, a, USER_CHAT_WIDGET, m1), "received");
        QTEST(storedRecordToMsgInformation(dir, s, USER_CHAT_WIDGET, m2), "stored");
        // From 100 up the stored body is taken as finished HTML: the span comes out as it went in.
        // Text from outside must therefore be escaped before it is put into such a record.
        if (type >= 100)
            QCOMPARE(m2.displayHtml, a.body);
    }

    // The sender's name and picture are chosen by the kind of chat and then by what the directory
    // knows. An application that is not listed gets the general name and picture, and the
    // company's own department takes the company logo.
    void senders_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("head");
        QTest::newRow("unknown application")
            << int(APP_CHAT_WIDGET) << 8 << "" << QStringLiteral("通知") << ":/defaultHeadImg/appnotice.png";
        QTest::newRow("own department with logo") << int(DEPT_CHAT_WIDGET) << 10000 << "/logo.png"
                                                  << "Co"
                                                  << "/logo.png";
        // The default logo does not count as a logo of the company's own, so the department group
        // picture stands in for it.
        QTest::newRow("own department, default logo")
            << int(DEPT_CHAT_WIDGET) << 10000 << ":/public/DefaultLogo.png"
            << "Co"
            << ":/defaultHeadImg/DeptGroup.png";
    }
    void senders() {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, logo);
        FakeDirectoryLookup dir;
        // The id "c1" is sender, known department and company at once, which makes the sender the
        // company's own department. In the application row it is not entered as an application,
        // and that gives the fallback.
        dir.addDept("c1", "Co");
        setCompanyId("c1");
        setCompanyLogo(logo);
        ActRecordInfo rec;
        rec.recordType = type;
        rec.senderId = "c1";
        rec.body = "{}";
        MsgInformation msg;
        recordToMsgInformation(dir, rec, UserChatWidgetType(kind), msg);
        QTEST(msg.senderName, "name");
        QTEST(msg.headImage, "head");
    }

    // The last column is the return value, true when the line could be written in full. A line of
    // "untouched" means the output string was not written at all.
    void groupNotices_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("companyWide");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("complete");
        QTest::newRow("own invite")
            << "{\"group\":\"group_user_rel\",\"operation\":\"ADD\",\"operator\":\"me\",\"users\":[\"p1\"]}"
            << false << QStringLiteral("您邀请Wang加入了群聊") << true;
        // Members are joined by 、 in the order of the list, and the user's own id becomes 您 there
        // too. The operator's name enters the line escaped, since the line is HTML.
        QTest::newRow("removed by other")
            << "{\"group\":\"group_user_rel\",\"operation\":\"DEL\",\"operator\":\"u2\",\"users\":[\"p1\","
               "\"me\"]}"
            << false << QStringLiteral("Wang、您被Li &lt;Na&gt;移出了群聊") << true;
        // With companyWide set the department is called by the company name, also escaped. The
        // notice names no operator, and the line is worded without one.
        QTest::newRow("company department")
            << "{\"group\":\"dept_user_rel\",\"operation\":\"DEL\",\"users\":[\"p1\"]}" << true
            << QStringLiteral("Wang离开了Acme &amp; Co") << true;
        QTest::newRow("move to two") << "{\"group\":\"dept_user_rel\",\"operation\":\"UPDATE\",\"users\":["
                                        "\"p1\"],\"dst_ids\":[\"d1\",\"d2\"]}"
                                     << false << QStringLiteral("Wang转入到Sales、R&amp;D") << true;
        // The combination is known but user "x" is not in the directory: the line is still
        // written, with the names left out, and false tells the caller that it is incomplete. The
        // next row also returns false but leaves the line alone, so the return value by itself
        // does not say whether there is a line.
        QTest::newRow("unknown users")
            << "{\"group\":\"group\",\"operation\":\"TURN\",\"operator\":\"me\",\"users\":[\"x\"]}" << false
            << QStringLiteral("您移交了群管理员权限给") << false;
        QTest::newRow("unknown combination")
            << "{\"group\":\"group\",\"operation\":\"ADD\",\"operator\":\"me\"}" << false << "untouched"
            << false;
        QTest::newRow("not json") << "x" << false << "untouched" << false;
    }
    void groupNotices() {
        QFETCH(QString, body);
        QFETCH(bool, companyWide);
        FakeDirectoryLookup dir;
        dir.addUser("u2", "Li <Na>");
        // "p1" is entered among the persons and "u2" through addUser, so the expected lines need
        // names from both.
        dir.persons.insert("p1", "Wang");
        dir.addDept("d1", "Sales");
        dir.addDept("d2", "R&D");
        setCompanyName("Acme & Co");
        QString line = "untouched";
        GroupNoticeInfo notice;
        MsgFontInfo font;
        QTEST(groupNoticeText(dir, body, line, notice, font, "d9", companyWide), "complete");
        QTEST(line, "line");
        // The small bold grey font is set along with a line; for a body that gives none, the font
        // is not checked.
        if (line != "untouched") {
            QCOMPARE(font.pointSize, 10);
            QVERIFY(font.bold);
            QCOMPARE(font.color, QColor(180, 180, 180).rgba());
        }
    }

    // One card that goes past each limit at once: five labels, a content of 150 characters, a form
    // value of 21, a title with brackets and a colour with style text behind it.
    void card() {
        const QString body =
            "{\"head\":{\"text\":\"Leave\",\"labels\":[\"a\",\"b\",\"c\",\"d\",\"e\"]},"
            "\"body\":{\"title\":\"T<1>\",\"content\":\"" +
            QString(150, 'x') +
            "\","
            "\"form\":[{\"key\":\"k\",\"value\":\"" +
            QString(21, 'v') +
            "\"}],"
            "\"strong\":{\"color\":\"f00;x:y\",\"text\":\"S\"}},\"has_detail\":true,\"message_url\":\"\","
            "\"res\":{\"b\":\"2\",\"a\":\"1\"}}";
        QString html;
        AppNoticeInfo card;
        appNoticeHtml(body, html, card);
        // All five labels are parsed and kept in the card; the next check finds only three of them
        // drawn.
        QCOMPARE(card.headLabels.size(), 5);
        QCOMPARE(html.count("float:right;\"> "), 3);
        // The 150 characters are cut to 100 with dots after them. Looking for a run of 101 as well
        // shows that the cut is not one too late.
        QVERIFY(html.contains(QString(100, 'x') + "...</div>"));
        QVERIFY(!html.contains(QString(101, 'x')));
        // One character over the limit is enough: 21 become 20 and the dots.
        QVERIFY(html.contains(QString(20, 'v') + "...</span>"));
        QVERIFY(html.contains("T&lt;1&gt;"));
        // "f00;x:y" is not a plain colour value, so the whole of it is dropped and the declaration
        // left empty. Keeping it would let the text after the semicolon add a declaration of its
        // own.
        QVERIFY(html.contains("color:#;"));
        // The pairs come out ordered by key, "a" before "b", though the card's text has them the
        // other way round.
        QCOMPARE(card.detailParams, QString("&a=1&b=2"));
        QVERIFY(!html.contains("openAppWebWin")); // empty detail address: no link

        QString linked;
        AppNoticeInfo c2;
        appNoticeHtml("{\"has_detail\":true,\"message_url\":\"http://h/d\",\"res\":{\"a\":\"1\"}}", linked,
                      c2);
        // Steps over the five characters of rel=" to the start of the value, which runs to the
        // next quote. It holds Base64 of a small JSON object, an alphabet without quotes, so the
        // attribute cannot end early.
        const int rel = linked.indexOf("rel=\"") + 5;
        const QByteArray data =
            QByteArray::fromBase64(linked.mid(rel, linked.indexOf('"', rel) - rel).toLatin1());
        // Compared byte for byte, so the keys must be in alphabetical order and without spaces, as
        // Qt writes compact JSON.
        const QByteArray expected = "{\"param\":\"&a=1\",\"type\":0,\"url\":\"http://h/d\"}";
        QCOMPARE(data, expected);
    }

    // Every way a sender might try to get markup or script of its own into the transcript.
    // A card's pairs cannot add, repeat or cut parameters of the detail address.
    void cardParametersEncoded() {
        QString html;
        AppNoticeInfo card;
        appNoticeHtml("{\"has_detail\":true,\"message_url\":\"http://h/d\","
                      "\"res\":{\"a\":\"1&token=x\",\"b c\":\"#=\",\"d\":\"中\"}}",
                      html, card);
        // Only the ampersand before a pair and the equals sign inside it stay literal. In the
        // values & becomes %26, = becomes %3D and # becomes %23, the space in a key becomes %20,
        // and 中 goes as the three bytes of its UTF-8 form. "1&token=x" thus remains one value.
        QCOMPARE(card.detailParams, QString("&a=1%26token%3Dx&b%20c=%23%3D&d=%E4%B8%AD"));
    }

    // Each row is sent through every route to the page, so a new row needs only a body. Expected
    // output is not listed: the oracle judges whatever HTML results.
    void hostileBodies_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("script") << "<script>jsobject.openFileClicked('/etc')</script>";
        QTest::newRow("iframe") << "<iframe src=\"http://evil/\"></iframe>";
        QTest::newRow("img onerror") << "<img src=\"x\" onerror=\"jsobject.openFolderClicked('/')\">";
        // The source is one that is accepted, so here the handler alone has to go while the
        // picture may stay.
        QTest::newRow("img onerror allowed src") << "<img src=\"https://h/a.png\" onerror=\"alert(1)\">";
        QTest::newRow("img src breakout") << "<img src=\"https://h/a.png\"onload=alert(1)//\">";
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>";
        QTest::newRow("bare javascript") << "javascript:alert(document.cookie)";
        QTest::newRow("address with quote") << "http://h/a\"onmouseover=\"alert(1)";
        QTest::newRow("address with angle") << "www.h.cn/<script>alert(1)</script>";
        QTest::newRow("task id with quote") << "T1234'onclick='alert(1)";
        QTest::newRow("svg") << "<svg onload=alert(1)>";
        QTest::newRow("meta refresh") << "<meta http-equiv=\"refresh\" content=\"0;url=http://evil\">";
        QTest::newRow("style") << "<style>body{background:url(http://evil)}</style>";
        QTest::newRow("object") << "<object data=\"http://evil/x.swf\"></object>";
        QTest::newRow("input autofocus") << "<input autofocus onfocus=alert(1)>";
        QTest::newRow("comment trick") << "<!--<img src=\"--><img src=x onerror=alert(1)//\">";
        QTest::newRow("nested tag") << "<<script>script>alert(1)<</script>/script>";
        // The references must stay references. Decoding them and writing the result out without
        // escaping it again would make a tag of them.
        QTest::newRow("entity tag") << "&lt;script&gt;alert(1)&lt;/script&gt;";
        QTest::newRow("header with markup") << "{\"ff\":\"x\\\"><script>\"}*<b onclick=x>t</b>";
        QTest::newRow("local file outside") << "<img src=\"file:///etc/passwd\">";
        QTest::newRow("data url") << "<img src=\"data:text/html,<script>alert(1)</script>\">";
        // Long: the rest is decorated a page at a time.
        QTest::newRow("addresses up to the cut") << QString(QStringLiteral("www.-")).repeated(40000);
        // The length is passed because the text starts with a NUL, at which the conversion would
        // otherwise stop and give an empty string. Six characters times 40,000 make 240,000.
        QTest::newRow("addresses and NULs up to the cut") << QString::fromUtf8("\0www.-", 6).repeated(40000);
        QTest::newRow("www before a line break") << "www\nx";
    }
    void hostileBodies() {
        QFETCH(QString, body);
        FakeDirectoryLookup dir;
        dir.addUser("u2", "\"><script>alert(1)</script>");
        QString html;
        MsgFontInfo font;
        bool dl = false;
        messageBodyToHtml(body, html, font, dl);
        QString why;
        QVERIFY2(isSafeDisplayHtml(html, &why), qPrintable(why + " in " + html));
        // The route by which the sender's own page draws a message, separate from the received one
        // and so checked by itself.
        QVERIFY2(isSafeDisplayHtml(imagesAndLinksToDisplayHtml(body), &why), qPrintable(why));
        // A plain search that does not depend on the oracle's reading of the HTML.
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        // And each page the transcript decorates when it shows it.
        ActRecordInfo rec;
        rec.id = "hostile";
        rec.isSendSucc = true;
        rec.body = body;
        MsgInformation msg;
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        QVERIFY2(isSafeDisplayHtml(msg.displayHtml, &why), qPrintable(why));
        // take moves "at" forward past the page it returns, and that is what ends the loop. A
        // short body has no bodyRest and skips the loop.
        for (int at = 0; msg.bodyRest && at < msg.bodyRest->size();) {
            const QString page = cutPageToDisplayHtml(msg.bodyRest->take(at, 4000, 2048), dl);
            QVERIFY2(isSafeDisplayHtml(page, &why), qPrintable(why + " in " + page.left(200)));
        }
    }

    // Any colleague can send these; each pass over a body must stay linear, or one message holds
    // the main thread of every recipient for minutes.
    void hostileBodiesCostLittle_data() {
        QTest::addColumn<QString>("body");
        // Below the length a block draws: every pass runs over the whole body.
        const int small = 1 << 16;
        // 65,536 opening braces with no close. A search for the end of a header that began again
        // at each brace would cost the square of that.
        QTest::newRow("open braces") << QString(small, QLatin1Char('{'));
        QTest::newRow("header, then open braces")
            << QStringLiteral("{\"fs\":12}*") + QString(small, QLatin1Char('{'));
        QTest::newRow("ampersands") << QString(small, QLatin1Char('&'));
        // The repeated tag is 28 characters long, so dividing by 28 keeps this body at the same
        // size as its neighbours.
        QTest::newRow("emoticons")
            << QString(QStringLiteral("<img src=\"faceimages/[001]\">")).repeated(small / 28);
        // Longer: what is drawn is cut first.
        const int n = 1 << 20;
        QTest::newRow("open angle brackets") << QString(n, QLatin1Char('<'));
        QTest::newRow("line feeds") << QString(n, QLatin1Char('\n'));
        QTest::newRow("line feeds and carriage returns") << QString(QStringLiteral("\r\n")).repeated(n / 2);
        QTest::newRow("words") << QString(QStringLiteral("word ")).repeated(n / 5);
        // The one whole picture makes sure there is something to convert; after it come some
        // 200,000 openings without a close. Looking ahead to the end of the body from each of them
        // would be quadratic.
        QTest::newRow("one picture, then broken picture tags")
            << QStringLiteral("<img src=\"http://h/a.png\">") +
                   QString(QStringLiteral("<img ")).repeated(n / 5);
        QTest::newRow("16 MB of addresses")
            << QString(QStringLiteral("http://h.cn/a ")).repeated(16 * n / 14);
    }
    void hostileBodiesCostLittle() {
        QFETCH(QString, body);
        QString html;
        MsgFontInfo font;
        bool dl = false;
        QElapsedTimer timer;
        timer.start();
        messageBodyToHtml(body, html, font, dl);
        // The aim is 100 ms a megabyte; the bound leaves room for a loaded machine.
        const qint64 bound = 500 * qMax(1, body.size() >> 20);
        // The bound is half a second for each full megabyte of characters and never less than
        // that. The word row has 1,048,575 characters, which shifts down to 0 and is raised to 1,
        // giving 500 ms; the address row has 16,777,208, which gives 15 and so 7500 ms.
        const qint64 whole = timer.elapsed();
        QVERIFY2(whole < bound, qPrintable(QString::number(whole) + " ms"));
        // As it arrives: its first page decorated, the rest cut and packed.
        FakeDirectoryLookup dir;
        ActRecordInfo rec;
        rec.id = "costly";
        rec.isSendSucc = true;
        rec.body = body;
        MsgInformation msg;
        timer.restart();
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        const qint64 arrival = timer.elapsed();
        // And its line in the lists, made at every arrival.
        timer.restart();
        messageSummaryText(dir, USER_CHAT_WIDGET, MSG_TEXT, QString(), body, QString(), false);
        const qint64 line = timer.elapsed();
        // Printed ahead of the last two checks, so that a slow arrival still leaves its figures in
        // the log.
        qInfo("%d chars: decorated whole %lld ms, as it arrives %lld ms, its line %lld ms", int(body.size()),
              static_cast<long long>(whole), static_cast<long long>(arrival), static_cast<long long>(line));
        QVERIFY2(arrival < bound, qPrintable(QString::number(arrival) + " ms"));
        QVERIFY2(line < bound, qPrintable(QString::number(line) + " ms"));
    }

    // A long body is kept as its first page decorated and its rest as the cut: a body of task
    // numbers decorated whole was 27 times its length, and the chat showed 100 000 characters of
    // it at most, with a notice. Decorated page by page, the rest reads exactly as the whole body
    // decorated at once, to its end.
    void longBodyKeepsItsFirstPageDecoratedAndTheRestWhole_data() {
        // Every body ends in the same tail, so a rest that is lost or cut short shows at once. The
        // rows differ in what a page cut could split: tokens, references, line ends, tags or a run
        // without spaces.
        QTest::addColumn<QString>("body");
        const QString tail = QStringLiteral(" TAIL");
        QTest::newRow("task numbers") << QStringLiteral("T1001 ").repeated(20000) + tail;
        QTest::newRow("task numbers after commas") << QStringLiteral("w0020,").repeated(20000) + tail;
        QTest::newRow("addresses") << QStringLiteral("http://example.com/a?b=1&c=2 ").repeated(4000) + tail;
        QTest::newRow("addresses with Chinese paths")
            << QStringLiteral("www.example.com/路径（一） ").repeated(5000) + tail;
        QTest::newRow("emoticons") << QStringLiteral("<img src=\"faceimages/[001]\">").repeated(5000) + tail;
        QTest::newRow("line ends") << QStringLiteral("\r\n").repeated(60000) + tail;
        QTest::newRow("Chinese text") << QStringLiteral("中文内容，").repeated(25000) + tail;
        QTest::newRow("one long run") << QString(150000, QLatin1Char('a')) + tail;
        QTest::newRow("long references")
            << QStringLiteral("&CounterClockwiseContourIntegral;").repeated(4000) + tail;
        // The explicit length keeps the NUL inside the text; each repeat is four characters,
        // 120,000 in all.
        QTest::newRow("NULs") << QString::fromUtf8("a\0b ", 4).repeated(30000) + tail;
        // The first page is cut from the body's first part where the cut of that part is the
        // first part of the cut of the whole; these are read differently by the whole.
        QTest::newRow("markup, then words") << "<b>x</b>" + QStringLiteral("word ").repeated(20000) + tail;
        QTest::newRow("angle brackets without a close") << QString(100000, QLatin1Char('<')) + tail;
        // The close comes 100,000 characters after its open, so a reader of the first part alone
        // cannot tell yet how the bracket will be taken.
        QTest::newRow("a close far after an open")
            << "a<" + QString(100000, QLatin1Char('b')) + ">" + QStringLiteral("word ").repeated(2000) + tail;
        // The style opens after 18,000 characters and closes some 40,000 later. A page cut that
        // forgot it was inside one would show the style's text.
        QTest::newRow("a style open past the first part")
            << QStringLiteral("words ").repeated(3000) + "<style>" + QStringLiteral("x ").repeated(20000) +
                   "</style>" + tail;
        // References of 5, 8 and 33 characters and a space make 47 a repeat, so a cut by plain
        // length would easily fall inside one.
        QTest::newRow("references across the first part")
            << QStringLiteral("&amp;&#x4e2d;&CounterClockwiseContourIntegral; ").repeated(3000) + tail;
        QTest::newRow("line ends across the first part") << QStringLiteral("ab\r\n").repeated(30000) + tail;
        QTest::newRow("pictures past the first part")
            << QStringLiteral("words ").repeated(5000) + "<img src=\"http://h/p.png\">" + tail;
        // 100,005 characters, with the tail lying just beyond the first 100,000.
        QTest::newRow("beyond the old limit") << QString(100000, QLatin1Char('a')) + tail;
    }
    void longBodyKeepsItsFirstPageDecoratedAndTheRestWhole() {
        QFETCH(QString, body);
        FakeDirectoryLookup dir;
        ActRecordInfo rec;
        rec.id = "long";
        rec.isSendSucc = true;
        rec.body = body;
        MsgInformation msg;
        QVERIFY(recordToMsgInformation(dir, rec, USER_CHAT_WIDGET, msg));
        // The raw body is kept unchanged beside the page and the rest.
        QCOMPARE(msg.body, rec.body);
        QVERIFY(msg.bodyRest);
        // The first page is a page, whatever the body's markup becomes.
        QVERIFY2(msg.displayHtml.size() < 64 * 1024, qPrintable(QString::number(msg.displayHtml.size())));
        // Fewer bytes than the body has characters. A QString takes two bytes for each, so keeping
        // the rest as an ordinary string would fail here.
        QVERIFY2(msg.bodyRest->keptBytes() < body.size(),
                 qPrintable(QString::number(msg.bodyRest->keptBytes())));
        QString whole;
        MsgFontInfo font;
        bool ignored = false;
        // Decorating the body in one go gives the reference against which both ways of joining the
        // pages are compared.
        messageBodyToHtml(body, whole, font, ignored);
        QVERIFY(whole.endsWith(QStringLiteral("TAIL")));
        QVERIFY(!whole.contains(QStringLiteral("消息过长")));
        QCOMPARE(wholeDisplayHtml(msg), whole);
        // Taken a part at a time, the rest is the rest.
        QString parts = msg.displayHtml;
        // Other page sizes than in the hostile bodies, since the joined result must not depend on
        // where the cuts fall. The count stops the loop after 1000 pages: if take ever failed to
        // move on, the comparison would fail instead of the test hanging.
        int at = 0;
        int count = 0;
        while (at < msg.bodyRest->size() && count++ < 1000)
            parts += cutPageToDisplayHtml(msg.bodyRest->take(at, 3000, 500), ignored);
        QCOMPARE(parts, whole);
    }
};

QTEST_MAIN(TestChatMessageHtml)
#include "tst_ChatMessageHtml.moc"
