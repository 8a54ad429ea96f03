// Message HTML normalisation of pasted and edited HTML, and the link decoration of fetched HTML.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgHtmlNormalize.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/FakePictureDownloads.h"

#include <QElapsedTimer>

namespace {
// Builds the exact anchor a decoration row expects. The strings are compared whole, so the
// attribute order and spacing here must match what decorateLinks writes. Passing both values in
// one arg call keeps a percent sequence inside href from being taken for a placeholder.
QString a(const QString& href, const QString& text) {
    return QStringLiteral(
               "<a href=\"%1\" style=\"color:dodgerblue\" onclick=\"jsobject.linksMouseClicked(href)\" "
               "target=\"_blank\">%2</a>")
        .arg(href, text);
}
// One arg call fills both places of the id, the title and the visible text. The click handler
// reads the id back from the title attribute, so the two must agree.
QString taskSpan(const QString& id) {
    return QStringLiteral("<span title='%1' onclick=\"jsobject.openTaskDetail(title);\" "
                          "style=\"color:dodgerblue;display:inline-block;cursor:pointer;text-decoration:"
                          "underline;\">%1</span>")
        .arg(id);
}
} // namespace

// Checks the HTML passes in two ways. The paste, editor and decoration slots compare exact output
// strings, and Qt Test runs each once per row of its _data slot. The remaining slots time the same
// passes on long bodies: against fixed limits at about 5 KB, and by growth from size to size up to
// a million characters.
class TestMsgHtmlNormalize : public QObject {
    Q_OBJECT
private slots:
    void paste_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The contents of style and script must go along with their tags, and the only paragraph
        // gains no break before or after it.
        QTest::newRow("body only")
            << "<html><head><style>p{}</style><script>x()</script></head><body class=a>"
               "<p>one</p></body></html>"
            << "one";
        QTest::newRow("two paragraphs") << "<p>one</p><p>two</p>"
                                        << "one<br>two";
        // Pasting collapses a run of breaks to one, while the editor rows below keep an empty line
        // as two.
        QTest::newRow("three breaks merge") << "a<br><br><br>b"
                                            << "a<br>b";
        QTest::newRow("capital tags") << "a<BR>b</P>"
                                      << "a<br>b";
        QTest::newRow("image keeps attributes") << "<b>x</b><img src=\"a.png\" width=\"3\" height=\"4\">"
                                                << "x<img src=\"a.png\" width=\"3\" height=\"4\">";
        QTest::newRow("iframe, meta and input go")
            << "<iframe src=\"http://e/\"></iframe><meta http-equiv=refresh>"
               "<input onfocus=x>t<IMG SRC=\"b.png\">"
            << "t<IMG SRC=\"b.png\">";
        QTest::newRow("leading break kept") << "<br>a"
                                            << "<br>a";
        // A lone LF vanishes, but CR LF is a line end and becomes a break.
        QTest::newRow("line feeds dropped") << "a\nb\r\nc"
                                            << "ab<br>c";
        // Entities must stay encoded: decoded, the first two would turn the text into a b tag.
        QTest::newRow("entities pass") << "&lt;b&gt;&nbsp;"
                                       << "&lt;b&gt;&nbsp;";
    }
    void paste() {
        QFETCH(QString, html);
        QTEST(msgHtmlFromPaste(html), "expected");
    }

    void editor_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The frame put around the editor's paragraphs; neither it nor the line feed after the
        // body tag may show in the result.
        const QString head =
            "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\"x\">\n";
        QTest::newRow("first line without break") << head + "<p>a</p></body></html>"
                                                  << "a";
        // The break inside the empty paragraph only holds it open and is not counted on top of the
        // paragraph's own: a, an empty line and b need two breaks, not three.
        QTest::newRow("empty line kept") << head + "<p>a</p>\n<p><br /></p>\n<p>b</p></body></html>"
                                         << "a<br><br>b";
        QTest::newRow("empty first line") << head + "<p><br /></p>\n<p>b</p></body></html>"
                                          << "<br>b";
        QTest::newRow("trailing break cut") << "a<br>"
                                            << "a";
        QTest::newRow("span goes, text stays") << "<span style=\"c\">x</span><i>y</i>"
                                               << "xy";
        QTest::newRow("image kept") << "<img src=\"q.png\" width=\"5\" />"
                                    << "<img src=\"q.png\" width=\"5\" />";
    }
    void editor() {
        QFETCH(QString, html);
        QTEST(msgHtmlFromEditor(html), "expected");
    }

    void decoration_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("task number") << "do a12345 now"
                                     << "do " + taskSpan("a12345") + " now";
        // A letter right after the digits or a digit right before the a prevents the link.
        QTest::newRow("touching stays") << "a12345b 1a12345"
                                        << "a12345b 1a12345";
        // Too many digits must leave the text alone, not link a shorter number at its start.
        QTest::newRow("nine digits") << "a123456789"
                                     << "a123456789";
        // A CJK character before the number does not block it as the digit does above, since
        // Chinese text runs on without spaces.
        QTest::newRow("after CJK") << QStringLiteral("看a12345") << QStringLiteral("看") + taskSpan("a12345");
        // Only the href gains the scheme; the visible text stays as typed.
        QTest::newRow("www gains scheme") << "www.a.cn" << a("http://www.a.cn", "www.a.cn");
        QTest::newRow("WWW kept bare") << "WWW.A.CN" << a("WWW.A.CN", "WWW.A.CN");
        QTest::newRow("path and query")
            << "http://h.cn/a/b?x=1&y=2 t" << a("http://h.cn/a/b?x=1&y=2", "http://h.cn/a/b?x=1&y=2") + " t";
        // A query belongs to the address only after a path, so here the link ends at the host and
        // the rest follows as plain text.
        QTest::newRow("query without path ends")
            << "http://h.cn?x=1" << a("http://h.cn", "http://h.cn") + "?x=1";
        QTest::newRow("hash ends path") << "http://h.cn/a#b" << a("http://h.cn/a", "http://h.cn/a") + "#b";
        QTest::newRow("CJK in path") << QStringLiteral("http://h.cn/文（1）")
                                     << a(QStringLiteral("http://h.cn/文（1）"),
                                          QStringLiteral("http://h.cn/文（1）"));
        // The source holds both an address and a task number; a link written into the attribute
        // would break the tag.
        QTest::newRow("image source untouched") << "<img src=\"http://h/a12345.png\">x"
                                                << "<img src=\"http://h/a12345.png\">x";
        QTest::newRow("plain text") << "nothing here"
                                    << "nothing here";
        QTest::newRow("empty") << ""
                               << "";
    }
    void decoration() {
        QFETCH(QString, html);
        QTEST(MsgShotImgDownload::decorateLinks(html), "expected");
    }

    // A message of the largest size the chat window sends, cut to the allow-list and decorated.
    void largeMessageMedian() {
        setApiUserId("u1");
        QString body = QStringLiteral("{\"ff\":\"x\",\"fs\":10}*");
        const QString unit = QStringLiteral(
            "见T12345 www.a.cn/p?q=1&r=2 <img src=\"faceimages/[001]\"> 中文&amp;<b>x</b>\r\n");
        // Measured in UTF-8 bytes, where a Chinese character takes three. The loop stops before a
        // unit would reach the limit, so the body stays just below 5120 bytes.
        while (body.toUtf8().size() + unit.toUtf8().size() < 5120)
            body += unit;
        QList<qint64> times;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            QString html;
            MsgFontInfo font;
            bool dl = false;
            messageBodyToHtml(body, html, font, dl);
            MsgShotImgDownload::decorateLinks(html);
            times << t.nsecsElapsed();
        }
        // With 21 runs sorted, index 10 has ten values on each side, so a few slow runs do not
        // move the result. The times are nanoseconds, and the limit below is 50 ms.
        std::sort(times.begin(), times.end());
        qInfo("5120-byte message: median %.3f ms", times.at(10) / 1e6);
        QVERIFY(times.at(10) < 50 * 1000 * 1000);
    }

    // Overlapping classes of the address pattern must not make long messages slow.
    void decorationIsFast_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("slashes") << "http://" + QString("a/").repeated(2560);
        QTest::newRow("host class") << "http://" + QString("a.").repeated(2560);
        QTest::newRow("mixed") << QString("www.a/b?c/").repeated(512);
        QTest::newRow("digits") << QString("a1234 ").repeated(850);
    }
    void decorationIsFast() {
        QFETCH(QString, text);
        QElapsedTimer t;
        t.start();
        MsgShotImgDownload::decorateLinks(text);
        msgHtmlFromPaste(text);
        QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed()) + " ms"));
    }

    // Every pass a chat body takes, pasted, edited, received and sent, on bodies any sender can
    // write. The time must grow with the length, not its square: n times the length may cost
    // 2.5 n times the time, room for a loaded machine, where a quadratic pass costs n squared.
    void hostileBodiesGrowLinearly_data() {
        // Most units open something that is never closed. A pass that searched to the end of the
        // body for each opener would take quadratic time on them.
        QTest::addColumn<QString>("unit");
        QTest::newRow("open angle brackets") << "<";
        QTest::newRow("open braces") << "{";
        QTest::newRow("ampersands") << "&";
        QTest::newRow("unclosed tags") << "<b";
        QTest::newRow("unclosed breaks") << "<br";
        QTest::newRow("unclosed slashed breaks") << "<br/";
        QTest::newRow("unclosed i tags") << "<i";
        QTest::newRow("unclosed pictures") << "<img src=\"";
        QTest::newRow("unclosed bodies") << "<body";
        QTest::newRow("bodies without end") << "<body>";
        QTest::newRow("body ends") << "</body>";
        QTest::newRow("unclosed comments") << "<!--";
        QTest::newRow("breaks and brackets") << "<br><";
        QTest::newRow("addresses") << "www.";
    }
    void hostileBodiesGrowLinearly() {
        QFETCH(QString, unit);
        setApiUserId("u1");
        FakePictureDownloads pictures;
        const auto cost = [&pictures](const QString& body) {
            FuzzCpuTimer timer;
            msgHtmlFromPaste(body);
            msgHtmlFromEditor(body);
            QString html;
            MsgFontInfo font;
            bool dl = false;
            messageBodyToHtml(body, html, font, dl);
            htmlToPlainSummary(html);
            // Built but never started, so only the constructor's work on the HTML counts. It needs
            // the output of messageBodyToHtml, which therefore runs first.
            MsgShotImgDownload scan(pictures.queue, html, QStringLiteral("k"), nullptr, nullptr, 1);
            MsgShotImgDownload::decorateLinks(body);
            imagesAndLinksToDisplayHtml(body);
            return timer.elapsed();
        };
        // Checked size by size, as a quadratic pass would hold the longest body for an hour.
        qint64 lastMs = 0;
        // Zero marks the first size, which has no earlier time to compare with and gets a fixed
        // 500 ms.
        int lastSize = 0;
        for (const int size : {16 << 10, 64 << 10, 1 << 20}) {
            // The division rounds down: a unit of 10 characters repeats 1638 times for 16384,
            // giving 16380.
            const qint64 ms = cost(unit.repeated(size / unit.size()));
            qInfo("%d K characters: %lld ms", size >> 10, ms);
            // The floor of 10 ms keeps a tiny earlier time from making the bound unreachable. If
            // 16 K took 4 ms, 64 K may take 5 * 4 * 10 / 2 = 100 ms. If 64 K then took 40 ms, 1 M
            // may take 5 * 16 * 40 / 2 = 1600 ms, where quadratic growth would need 10240.
            const qint64 bound = lastSize ? 5 * (size / lastSize) * qMax<qint64>(lastMs, 10) / 2 : 500;
            const QString why = QStringLiteral("%1 ms for %2 K characters, %3 ms for %4 K")
                                    .arg(ms)
                                    .arg(size >> 10)
                                    .arg(lastMs)
                                    .arg(lastSize >> 10);
            // A failure returns from the slot here, so the next, larger size is not run.
            QVERIFY2(ms <= bound, qPrintable(why));
            lastMs = ms;
            lastSize = size;
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(TestMsgHtmlNormalize)
#include "tst_MsgHtmlNormalize.moc"
