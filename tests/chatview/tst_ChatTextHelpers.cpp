// Chat text helpers: summaries, display lines, emoticons, task numbers, addresses, the readers
// of offline-file and voice bodies, and the allow-list every body passes.
#include <QtTest>

#include "app/ChatTextHelpers.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

namespace {
// Compares the chat text functions with exact HTML, so a changed space or attribute order in their
// output fails a row. span() and anchor() build the markup expected for task numbers and
// addresses, and the rows combine them with the text around a link. The parsers for files and
// voice fill a record passed by reference, and their slots then look at its fields. initTestCase()
// sets the user id before any row asks userImageDir() for a path.
QString span(const QString& id) {
    return QStringLiteral("<span title='%1' onclick=\"jsobject.openTaskDetail(title);\" "
                          "style=\"color:dodgerblue;display:inline-block;cursor:pointer;text-decoration:"
                          "underline;\">%1</span>")
        .arg(id);
}
// Both values go into one arg() call, which replaces them in a single pass; with two calls, a
// percent sign and digit inside the address could be taken for a placeholder.
QString anchor(const QString& href, const QString& text) {
    return QStringLiteral(
               "<a href=\"%1\" style=\"color:dodgerblue\" onclick=\"jsobject.linksMouseClicked(href)\" "
               "target=\"_blank\">%2</a>")
        .arg(href, text);
}
} // namespace

class TestChatTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setApiUserId(QStringLiteral("u1")); }

    void plainSummary_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The relative path an emoticon is sent with counts as an ordinary picture here. Only the
        // resource forms in the next two rows give the emoticon label.
        QTest::newRow("emoticon as sent is a picture")
            << "<p>hi<img src=\"faceimages/[000]\"></p>" << QStringLiteral("hi[图片]");
        QTest::newRow("emoticon as shown")
            << "hi<img src=\":/faceimages/faceimages/[000].gif\">" << QStringLiteral("hi[表情]");
        QTest::newRow("qrc emoticon") << "<IMG SRC=\"qrc:/a.gif\"/>x" << QStringLiteral("[表情]x");
        // The opening i tag stays because tags starting with the letters i, m or g are spared. Its
        // closing tag starts with a slash and goes, as do both bold tags.
        QTest::newRow("italic survives") << "<i>a</i><b>b</b>" << QStringLiteral("<i>ab");
        // The result is still HTML-encoded, so a caller that shows plain text has to decode it.
        QTest::newRow("entities untouched") << "a&amp;b" << QStringLiteral("a&amp;b");
        QTest::newRow("web picture") << "<img src=\"http://h/p.png\">" << QStringLiteral("[图片]");
    }
    void plainSummary() {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(htmlToPlainSummary(html), expected);
    }

    void displayLines_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("noImage");
        // The pair of carriage return and line feed must give one break, not two.
        QTest::newRow("three kinds of break") << "a\r\nb\rc\nd"
                                              << "a<br>b<br>c<br>d" << true;
        // The JSON header goes together with the asterisk that ends it; only the text behind it is
        // shown.
        QTest::newRow("header cut") << "{\"fs\":12}*hi"
                                    << "hi" << true;
        QTest::newRow("picture") << "x<img src=\"a.png\">"
                                 << "x<img src=\"a.png\">" << false;
    }
    void displayLines() {
        QFETCH(QString, body);
        QString html;
        // The return value is true for a body without pictures. What is expected is chosen by the
        // row's name, so renaming the picture row changes this check.
        QCOMPARE(bodyToDisplayLines(body, html), QTest::currentDataTag() != QByteArray("picture"));
        QTEST(html, "html");
    }

    void emoticons() {
        // One emoticon and one web picture: both functions below may touch only the first.
        const QString sent = "a<img src=\"faceimages/[000]\">b<img src=\"http://h/x.png\">";
        // The bracketed name keeps its brackets, moves to the resource path and gains the gif
        // ending.
        QCOMPARE(faceImagesToResources(sent),
                 QString("a<img src=\":/faceimages/faceimages/[000].gif\">b<img src=\"http://h/x.png\">"));
        QCOMPARE(removeFaceImages(sent), QString("ab<img src=\"http://h/x.png\">"));
    }

    void localImages_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("local");
        // Emoticons, resources and web addresses are not files of this machine, so none of them
        // makes the message local.
        QTest::newRow("emoticons and web only")
            << "<img src=\"faceimages/[001]\"><img src=\":/x.png\"><img src=\"http://h/a.png\">" << false;
        // One file path is enough, even when a web picture comes before it.
        QTest::newRow("a file path") << "<img src=\"http://h/a.png\"><img src=\"/home/u/a.png\">" << true;
        QTest::newRow("none") << "text" << false;
    }
    void localImages() {
        QFETCH(QString, html);
        QTEST(classifyMessageImages(html), "local");
    }

    void taskIds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("between blanks") << "see T1234 now"
                                        << "see " + span("T1234") + " now";
        // A lower-case a is accepted as well, and the brackets stay outside the link.
        QTest::newRow("punctuation") << "(a12345)"
                                     << "(" + span("a12345") + ")";
        // A Latin letter directly in front makes the number part of a longer word, so it is left
        // alone.
        QTest::newRow("letter before") << "xT1234"
                                       << "xT1234";
        // With nine digits after the letter nothing is linked, not even the first few of them.
        QTest::newRow("digit after nine digits") << "T123456789"
                                                 << "T123456789";
        QTest::newRow("at both ends") << "T123" << span("T123");
        // A Chinese character directly in front does not block the link, unlike the x above.
        QTest::newRow("after CJK") << QStringLiteral("任务T1234") << QStringLiteral("任务") + span("T1234");
        // Two digits are too few; the row with T123 shows that three suffice.
        QTest::newRow("too short") << "T12"
                                   << "T12";
    }
    void taskIds() {
        QFETCH(QString, text);
        QTEST(linkTaskIds(text), "expected");
    }

    void urls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The scheme goes only into the href, since a bare www address would be taken as a
        // relative one. The reader still sees what was typed.
        QTest::newRow("lower www gains scheme") << "go www.a.com now"
                                                << "go " + anchor("http://www.a.com", "www.a.com") + " now";
        // The capital form is linked too, but its href gains no scheme.
        QTest::newRow("capital WWW unchanged") << "WWW.A.COM" << anchor("WWW.A.COM", "WWW.A.COM");
        // The address runs up to the blank, and its ampersand is copied as it stands.
        QTest::newRow("path and query")
            << "http://h.cn/a/b?x=1&y=2 z"
            << anchor("http://h.cn/a/b?x=1&y=2", "http://h.cn/a/b?x=1&y=2") + " z";
        // linkUrls() links task numbers too. T5678 lies within an address and must be left out, or
        // a span would land inside the href and break the anchor.
        QTest::newRow("task outside address linked")
            << "T1234 http://h/T5678" << span("T1234") + " " + anchor("http://h/T5678", "http://h/T5678");
        QTest::newRow("javascript scheme stays text") << "javascript:alert(1)"
                                                      << "javascript:alert(1)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void urls() {
        QFETCH(QString, text);
        QTEST(linkUrls(text), "expected");
    }

    void sendDisplayForm() {
        const QString img = userImageDir() + "shot.png";
        // Three cases in one body: a picture of the user's folder, an emoticon resource and an
        // address without scheme.
        const QString html =
            "a<img src=\"" + img + "\" width=3><img src=\":/faceimages/faceimages/[000].gif\">www.x.cn";
        // The first picture's tag is built anew, so width=3 is gone and the mouse handlers and
        // file scheme are added. The emoticon only changes its prefix to qrc and gets no handlers.
        const QString expected = QStringLiteral("a<img title='双击查看原图' style=\"max-width:100%;\"  "
                                                "ondblclick=\"jsobject.imageDoubleClick(src);\" "
                                                "oncontextmenu=\"jsobject.imageContextMenu(src);\" "
                                                "onclick=\"jsobject.imageMouseClick(src);\" src=\"file://") +
                                 img + "\"/><img src=\"qrc:/faceimages/faceimages/[000].gif\">" +
                                 anchor("http://www.x.cn", "www.x.cn");
        QCOMPARE(imagesAndLinksToDisplayHtml(html), expected);
    }

    void offlineFile() {
        MsgInformation msg;
        // A header stands before the asterisk and must be skipped. The size has a fraction, which
        // is dropped: 1234.9 is stored as 1234.
        msg.body =
            "{\"ff\":\"x\"}*{\"msgopt\":\"onlinemsg\",\"data\":{\"fileid\":\"f1\",\"filename\":\"a<b>.txt\","
            "\"url\":\"http://h/f\",\"filesize\":1234.9}}";
        appendOfflineFileHtml(msg);
        QCOMPARE(msg.fileId, QString("f1"));
        QCOMPARE(msg.fileName, QString("a<b>.txt"));
        QCOMPARE(msg.fileUrl, QString("http://h/f"));
        QCOMPARE(msg.fileSize, qint64(1234));
        QVERIFY(msg.displayHtml.contains(QStringLiteral("发送离线文件：<a rel=\"")));
        // fileName above holds the raw name with its angle brackets; only the copy in the HTML is
        // escaped.
        QVERIFY(msg.displayHtml.contains(">a&lt;b&gt;.txt</a>"));
        // The 5 skips the characters of the attribute name, equals sign and quote. Base64 contains
        // no quote, so the next one ends the value, which decodes to JSON with the file id.
        const int rel = msg.displayHtml.indexOf("rel=\"") + 5;
        const QByteArray b64 = msg.displayHtml.mid(rel, msg.displayHtml.indexOf('"', rel) - rel).toLatin1();
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromBase64(b64)).object().value("fileid").toString(),
                 QString("f1"));

        // Another msgopt leaves the record untouched, even though its data has a file id.
        MsgInformation other;
        other.body = "{\"msgopt\":\"other\",\"data\":{\"fileid\":\"f1\"}}";
        appendOfflineFileHtml(other);
        QVERIFY(other.fileId.isEmpty());
        QVERIFY(other.displayHtml.isEmpty());
    }

    void voice_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("text duration")
            << "{\"data\":{\"url\":\"http://h/v.amr\",\"duration\":\"12\",\"filesize\":9}}" << 12 << true;
        // The duration is read as text, so the JSON number 12 gives 0, yet the message still
        // counts as parsed.
        QTest::newRow("numeric duration gives 0")
            << "{\"data\":{\"url\":\"http://h/v.amr\",\"duration\":12}}" << 0 << true;
        QTest::newRow("not json") << "voice" << 0 << false;
    }
    void voice() {
        QFETCH(QString, body);
        QFETCH(bool, parsed);
        // A starting value that no parse produces shows that a failed one leaves the caller's text
        // as it was.
        QString text = "unchanged";
        MsgVoiceInfo v;
        parseVoiceMessage(body, text, v);
        QTEST(v.duration, "duration");
        QCOMPARE(text, parsed ? QStringLiteral("发送语音消息") : QString("unchanged"));
        QCOMPARE(v.url, parsed ? QString("http://h/v.amr") : QString());
    }

    void allowList_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QString img = userImageDir() + "a.png";
        // Bare special characters are escaped while entities already present pass unchanged, so a
        // body cut earlier is not escaped twice.
        QTest::newRow("text escaped, entities kept") << "a<b & \"c\" 'd' &lt; &#39;"
                                                     << "a&lt;b &amp; &quot;c&quot; &#39;d&#39; &lt; &#39;";
        QTest::newRow("br variants") << "a<BR/>b<br class=x>c"
                                     << "a<br>b<br>c";
        // Tags are told apart by their first letters before any pattern: only the names br and
        // img, in any case, are read further.
        QTest::newRow("names like br and img") << "a<bR>b<br\t/>c<brx>d<b>e<bdi>f<br"
                                               << "a<br>b<br>cdef&lt;br";
        // A line feed may separate the name from its attribute. The longer imgx and the shorter im
        // are other names and vanish, source included.
        QTest::newRow("picture in capitals")
            << "<IMG\nSRC=\"https://h/a.png\"><imgx src=\"https://h/b.png\"><im>"
            << "<img src=\"https://h/a.png\">";
        QTest::newRow("tags only, then text") << "<i></i><p>t"
                                              << "t";
        // The tag is written anew with its source alone, so every other attribute is lost.
        QTest::newRow("image of the image folder") << "<img src=\"" + img + "\" onerror=\"x()\">"
                                                   << "<img src=\"" + img + "\">";
        QTest::newRow("image as file url") << "<img src=\"file://" + img + "\">"
                                           << "<img src=\"file://" + img + "\">";
        QTest::newRow("image outside the folders") << "<img src=\"/etc/passwd\">"
                                                   << "";
        // The path begins with the image folder, so comparing beginnings would accept it. The
        // first dot-dot undoes a.png and the other two climb two levels above the folder.
        QTest::newRow("escape by dot-dot") << "<img src=\"" + img + "/../../../x.png\">"
                                           << "";
        QTest::newRow("web and resource") << "<img src=\"https://h/a.png\"><img src=\"qrc:/x.gif\">"
                                          << "<img src=\"https://h/a.png\"><img src=\"qrc:/x.gif\">";
        QTest::newRow("other scheme") << "<img src=\"javascript:alert(1)\">"
                                      << "";
        // Only a source in double quotes is read; without one the whole tag is dropped.
        QTest::newRow("single-quoted source dropped") << "<img src='https://h/a.png'>"
                                                      << "";
        // Without a closing bracket this is not a tag, so it stays visible as escaped text.
        QTest::newRow("unclosed tag") << "a<img src=\"x\""
                                      << "a&lt;img src=&quot;x&quot;";
        // Line ends become tags after the cut: inside the attribute they would open one there.
        QTest::newRow("source across a line end") << "<img src=\"http://h/\n<iframe src=\">x"
                                                  << "x";
        // The scheme, host and slash take 10 characters, so the source is exactly
        // kLongestKeptValue long, the last length accepted.
        const QString longest =
            QStringLiteral("https://h/") + QString(kLongestKeptValue - 10, QLatin1Char('a'));
        QTest::newRow("source of the longest kept") << "<img src=\"" + longest + "\">"
                                                    << "<img src=\"" + longest + "\">";
        // One character more drops the whole tag; the source is not shortened, as that would name
        // another picture.
        QTest::newRow("source a character longer") << "a<img src=\"" + longest + "b\">"
                                                   << "a";
        // The zero character is added as a QChar because inside the literal it would end the
        // string there.
        QTest::newRow("source with a control character")
            << QString("<img src=\"https://h/a") + QChar(0) + ".png\">"
            << "";
    }
    void allowList() {
        QFETCH(QString, html);
        QTEST(cutToAllowedHtml(html), "expected");
    }

    void colours_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("ok");
        QTest::newRow("six") << "ff00AA" << true;
        QTest::newRow("three") << "abc" << true;
        QTest::newRow("seven") << "ff00aa0" << false;
        // It starts with a valid colour, but the semicolon would open a second CSS declaration.
        // The whole string has to match, not just its beginning.
        QTest::newRow("style break") << "f00;background:url(x)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void colours() {
        QFETCH(QString, colour);
        QTEST(isSafeColour(colour), "ok");
    }
};

QTEST_MAIN(TestChatTextHelpers)
#include "tst_ChatTextHelpers.moc"
