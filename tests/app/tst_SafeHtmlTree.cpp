// The rich-text allow-list: what ill-formed bodies keep, and what any body may cost.
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "app/SafeHtml.h"
#include "tests/app/HostileHtml.h"
#include "tests/support/HeapCount.h"

namespace {

qint64 cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Leaves freed blocks of every small size filled with `value` as ints (1 is the parser's quirks
// mode), so that a read of memory nobody wrote sees it.
void dirtyFreedBlocks(int value) {
    std::vector<void*> blocks;
    for (size_t size = 16; size <= 1024; size += 16)
        for (int i = 0; i < 7; ++i) {
            auto* b = static_cast<int*>(std::malloc(size));
            std::fill(b, b + size / sizeof(int), value);
            blocks.push_back(b);
        }
    for (void* b : blocks)
        std::free(b);
}

// The most a cut may hold beside its body, in kB: ten times the body, and for a short body what
// its parse may hold whatever the body (five times the body and the megabyte that keeps a short
// body's form) with the prepared body (twice the body) and the cut (twice, in UTF-16) beside
// it. The two meet at a megabyte.
qint64 cutBoundKb(qint64 bodyBytes) { return qMax(10 * bodyBytes, 9 * bodyBytes + 1024 * 1024) / 1024; }

} // namespace

class TestSafeHtmlTree : public QObject {
    Q_OBJECT
private slots:
    // Every memory bound below reads what the heap holds (HeapCount.h): the resident size hung
    // on where the allocator had put earlier rows' blocks.
    void initTestCase() { QVERIFY(HeapCount::counting()); }
    // Ill-formed bodies are read as a browser reads them: the closes it makes are kept and the
    // ones it ignores change nothing.
    void illFormedBodiesKeepTheirShape_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        QTest::newRow("table left open in a cell") << "<table><tr><td>x</table>y"
                                                   << "<table><tbody><tr><td>x</td></tr></tbody></table>y";
        QTest::newRow("stray end tags") << "<div>a</q></span>b</div>c"
                                        << "<div>ab</div>c";
        QTest::newRow("block closed over a paragraph") << "<div><p>a</div>b"
                                                       << "<div><p>a</p></div>b";
        QTest::newRow("open list items") << "<ul><li>a<li>b</ul>c"
                                         << "<ul><li>a</li><li>b</li></ul>c";
        QTest::newRow("open paragraphs") << "<p>a<p>b<div>c</div>"
                                         << "<p>a</p><p>b</p><div>c</div>";
        QTest::newRow("open cells and rows")
            << "<table><tr><td>1<td>2<tr><td>3</table>"
            << "<table><tbody><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></tbody></table>";
        QTest::newRow("end tag blocked by a cell")
            << "<div><table><tr><td>a</div>b</td></tr></table>"
            << "<div><table><tbody><tr><td>ab</td></tr></tbody></table></div>";
        QTest::newRow("a cell outside a table") << "<div><td></div>x<span><tr></span>y"
                                                << "<div></div>x<span></span>y";
        QTest::newRow("heading closed by another level") << "<h1>a</h2>b"
                                                         << "<h1>a</h1>b";
        QTest::newRow("unknown element closed") << "<x-a><b>t</x-a>u"
                                                << "<b>t</b>u";
        QTest::newRow("end tag without a paragraph") << "a</p>b"
                                                     << "a<p></p>b";
        QTest::newRow("comment ended by --!>") << "<!-- a --!><b>b</b>"
                                               << "<b>b</b>";
        QTest::newRow("script text is no markup") << "<script><div></script><b>s</b>"
                                                  << "<b>s</b>";
        QTest::newRow("bracket inside a quoted attribute") << "<p title=\"a>b\">t</p>"
                                                           << "<p>t</p>";
        QTest::newRow("tag cut off by the end") << "a<b title=\"x"
                                                << "a";
        QTest::newRow("formatting of an item closed by an item ends at its end tag")
            << "<ul><li><b>x<li>y</ul>a</b>z"
            << "<ul><li><b>x</b></li><li><b>y</b></li></ul><b>a</b>z";
    }
    void illFormedBodiesKeepTheirShape() {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        QCOMPARE(cutToEditorHtml(html), kept);
        QCOMPARE(cutToEditorHtml(kept), kept);
    }

    // What the parser reads as text inside xmp, iframe and noframes, and everything after
    // plaintext, is what the sender wrote: it shows as text, its tags and entities escaped.
    void textReadAsTextShows_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        QTest::newRow("xmp") << "a<xmp><b>x</b> &amp;</xmp>c"
                             << "a&lt;b&gt;x&lt;/b&gt; &amp;amp;c";
        QTest::newRow("plaintext up to the end") << "<p>a</p><plaintext><b>x</b></plaintext>y"
                                                 << "<p>a</p>&lt;b&gt;x&lt;/b&gt;&lt;/plaintext&gt;y";
        QTest::newRow("iframe") << "<iframe src=\"https://h/f\"><b>x</b></iframe>y"
                                << "&lt;b&gt;x&lt;/b&gt;y";
        QTest::newRow("noframes") << "<noframes><i>n</i></noframes>o"
                                  << "&lt;i&gt;n&lt;/i&gt;o";
        QTest::newRow("xmp in formatting") << "<b>a<xmp>x<y</xmp></b>"
                                           << "<b>ax&lt;y</b>";
        // A text area's text, its references read, and a list's options, which the engine shows.
        QTest::newRow("textarea") << "a<textarea><b>x</b> &amp; y</textarea>c"
                                  << "a&lt;b&gt;x&lt;/b&gt; &amp; yc";
        QTest::newRow("options") << "<p>a<select><option>one</option> <optgroup><option>two</select></p>"
                                 << "<p>aone two</p>";
        QTest::newRow("a text area in formatting") << "<i>a<textarea>t</textarea></i>"
                                                   << "<i>at</i>";
    }
    void textReadAsTextShows() {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml}) {
            QCOMPARE(cut(html), kept);
            QCOMPARE(cut(kept), kept);
        }
    }

    // ... in a megabyte as well, cut or, where its escapes make it too long a cut, as its text.
    void longTextAfterPlaintextShows_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("asText");
        const int n = 1 << 20;
        QTest::newRow("words and a tag")
            << repeatedTo(QStringLiteral("plain words and a <tag> "), n) << false;
        QTest::newRow("bold letters") << repeatedTo(QStringLiteral("<b>x</b>&amp;"), n) << true;
        QTest::newRow("xmp of bold letters")
            << QStringLiteral("<xmp>") + repeatedTo(QStringLiteral("<b>x</b>&amp;"), n) +
                   QStringLiteral("</xmp>")
            << true;
    }
    void longTextAfterPlaintextShows() {
        QFETCH(QString, body);
        QFETCH(bool, asText);
        const QString head = QStringLiteral("<p>qvfirst</p>");
        const bool xmp = body.startsWith(QLatin1String("<xmp>"));
        const QString html = head + (xmp ? QString() : QStringLiteral("<plaintext>")) + body;
        const QString text = xmp ? body.mid(5, body.size() - 11) : body;
        for (const auto cut : {&cutToMailHtmlOrText, &cutToEditorHtmlOrText}) {
            bool plain = false;
            const QString got = cut(html, &plain);
            QCOMPARE(plain, asText);
            QVERIFY2(got == (plain ? QStringLiteral("qvfirst") + text : head + escapeHtml(text)),
                     qPrintable(got.left(200)));
        }
    }

    // A value far longer than any editor writes goes, whatever it holds: a megabyte of style or
    // address went into the cut whole, past the markup a pane's first part may hold. A link
    // keeps its text, a picture without its source goes.
    void longValuesGo_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        const int n = 1 << 20;
        const QString address =
            QStringLiteral("https://h/") + QString(kLongestKeptValue - 10, QLatin1Char('a'));
        QTest::newRow("style") << "<span style=\"" + repeatedTo(QStringLiteral("color:red;"), n) +
                                      "\">t</span>"
                               << "<span>t</span>";
        QTest::newRow("link") << "<a href=\"https://h/" + QString(n, QLatin1Char('a')) + "\">t</a>"
                              << "t";
        QTest::newRow("title of a link")
            << "<a href=\"https://h/\" title=\"" + QString(n, QLatin1Char('y')) + "\">t</a>"
            << "<a href=\"https://h/\">t</a>";
        QTest::newRow("picture") << "a<img src=\"http://h/" + QString(n, QLatin1Char('p')) + "\">b"
                                 << "ab";
        QTest::newRow("link of the longest kept") << "<a href=\"" + address + "\">t</a>"
                                                  << "<a href=\"" + address + "\">t</a>";
        QTest::newRow("link a byte longer") << "<a href=\"" + address + "b\">t</a>"
                                            << "t";
    }
    void longValuesGo() {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml})
            QCOMPARE(cut(html), kept);
    }

    // A long body is cut in pieces where nothing is open, and reads as the parser reads it whole:
    // formatting the parser still holds after closing it by itself (an item closed by the next
    // one, a row by the next row) goes on over what follows.
    void piecesReadAsTheWhole_data() {
        QTest::addColumn<QString>("head");
        QTest::newRow("item closed by an item") << "<ul><li><b>x<li>y</ul>";
        QTest::newRow("term closed by a description") << "<dl><dt><i>x<dd>y</dl>";
        QTest::newRow("formatting between rows") << "<table><tr><b><tr><td>c</td></tr></table>";
        QTest::newRow("formatting closed with its cell") << "<table><tr><td><b>x<td>y</table>";
        QTest::newRow("end tag of held formatting") << "<ul><li><b>x<li>y</ul>a</b>";
        QTest::newRow("nothing held") << "<ul><li><b>x</b><li>y</ul>";
        QTest::newRow("rows outside a table") << "<div><tr><div><tr></div>";
    }
    void piecesReadAsTheWhole() {
        QFETCH(QString, head);
        // The same body with short runs of text (one piece) and with runs long enough for pieces.
        const auto body = [&head](int n) {
            return head + QString(n, QLatin1Char('m')) + QStringLiteral("<p>z</p>") +
                   QString(n, QLatin1Char('n')) + QStringLiteral("<div>w</div>") +
                   QString(n, QLatin1Char('o'));
        };
        QString expected = cutToMailHtml(body(4));
        for (const char c : {'m', 'n', 'o'})
            expected.replace(QString(4, QLatin1Char(c)), QString(40000, QLatin1Char(c)));
        QCOMPARE(cutToMailHtml(body(40000)), expected);
    }

    // A long body is cut in pieces inside elements that stay open too (a list, a table, a
    // wrapper of the whole mail): each piece parsed after the start tags open where it begins,
    // its cut joined to the others' as the parse of the whole body reads it. The same bodies with
    // short runs of text are parsed whole; their runs, made long, give what the pieces must.
    void piecesInsideOpenElementsReadAsTheWhole_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("tail");
        QTest::newRow("list") << "<ul>"
                              << "<li>T<b>T</b>T</li>"
                              << "</ul>T";
        QTest::newRow("open list items") << "<ul>"
                                         << "<li>T<i>T</i>"
                                         << "";
        QTest::newRow("nested lists") << "<ol>"
                                      << "<li>T<ul><li>T</li><li><b>T</b>T</li></ul></li>"
                                      << "</ol>";
        QTest::newRow("table") << "<table>"
                               << "<tr><td>T<b>T</b></td><td><p>T</p>T</td></tr>"
                               << "</table>T";
        QTest::newRow("cells left open") << "<table>"
                                         << "<tr><td>T<b>T</b><td><span>T</span>"
                                         << "";
        QTest::newRow("rows of plain cells") << "<table>"
                                             << "<tr><td>T</td><td>T</td></tr>"
                                             << "</table>";
        QTest::newRow("rows of a section") << "<table><tbody>"
                                           << "<tr><td>T</td></tr>\n"
                                           << "</tbody></table>";
        QTest::newRow("text beside rows") << "<div><table>"
                                          << "<tr><td>T</td></tr>T"
                                          << "</table></div>";
        QTest::newRow("nested formatting")
            << "<div>"
            << "<b>T<i>T<u>T</u>T</i></b><span style=\"color: red\">T<em>T</em></span>"
            << "</div>";
        QTest::newRow("open paragraphs") << "<div>"
                                         << "<p>T<br>T<p><b>T</b>T"
                                         << "";
        QTest::newRow("mail in a layout table")
            << "<div style=\"font-family: Arial\"><table width=\"600\"><tr><td><div>"
            << "<p><font color=\"red\">T</font> <a href=\"http://example.com/\">T</a></p>"
               "<blockquote>T<pre>T</pre></blockquote><h2>T</h2><img src=\"http://example.com/a.png\">"
            << "</div></td></tr></table></div>";
        QTest::newRow("quotes in quotes") << "<div>"
                                          << "<blockquote><div>T<blockquote><p>T</p>"
                                          << "";
        QTest::newRow("tables in a cell") << "<table><tr><td>"
                                          << "<table><tr><td>T<b>T</b></td></tr></table>T<i>T</i>"
                                          << "";
        QTest::newRow("definitions") << "<dl>"
                                     << "<dt>T<dd><b>T</b>T"
                                     << "";
        QTest::newRow("bold left open over paragraphs") << "<p><b>T"
                                                        << "<p>T<i>T</i>T"
                                                        << "";
        // Found by a run of random bodies: held formatting opened again inside quotes, where the
        // pass had the open elements right but nested otherwise than the parser.
        QTest::newRow("quotes closing held formatting")
            << "<i><caption></sub>"
            << "\n</li></u><blockquote>T<pre><tbody></ol><p><hr></strong><b></h2><dl><pre></tbody>"
            << "";
        QTest::newRow("formatting held by a paragraph") << "<div>"
                                                        << "<p><b>T<p>T</b><i>T</i>"
                                                        << "";
        QTest::newRow("paragraph in a span") << "<span>"
                                             << "<p>T<span><div>T</div></span>"
                                             << "";
        QTest::newRow("table left open in a block") << "<div><table>"
                                                    << "<p>T</p><b>T</b>"
                                                    << "";
    }
    void piecesInsideOpenElementsReadAsTheWhole() {
        QFETCH(QString, head);
        QFETCH(QString, unit);
        QFETCH(QString, tail);
        // Run i of text is (i % 5 + 1) times `scale` letters, v and w by turns.
        const auto body = [&](int scale) {
            QString html = head;
            int run = 0;
            for (int k = 0; k < 12; ++k)
                html += unit;
            html += tail;
            QString out;
            for (const QChar c : html) {
                if (c != QLatin1Char('T')) {
                    out += c;
                    continue;
                }
                out += QString((run % 5 + 1) * scale, run % 2 ? QLatin1Char('v') : QLatin1Char('w'));
                ++run;
            }
            return out;
        };
        // Every run of text of the short cut `scale` times as long.
        const auto longer = [](const QString& cut, int scale) {
            QString out;
            bool inTag = false;
            for (const QChar c : cut) {
                inTag = c == QLatin1Char('<') || (inTag && c != QLatin1Char('>'));
                out += !inTag && (c == QLatin1Char('v') || c == QLatin1Char('w')) ? QString(scale, c)
                                                                                  : QString(c);
            }
            return out;
        };
        const QString short_ = body(1);
        QVERIFY(short_.size() < 4096);
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml}) {
            const QString whole = cut(short_);
            QVERIFY2(whole.contains(QLatin1Char('<')), qPrintable(whole));
            QCOMPARE(cut(body(500)), longer(whole, 500));
        }
    }

    // One spot the first pass reads otherwise than the parser, inside a long and dense ordinary
    // body, costs the pieces around it (parsed again as one), not the form of the whole: the body
    // parsed at once would hold a tree past its bound and be cut to its text. Each unit and the
    // spot closes what it opens, so the cut of the long body is the cuts of its parts in a row;
    // the short body, parsed whole, shows they are.
    void oddSpotsInLongBodiesKeepTheirForm_data() {
        QTest::addColumn<QString>("spot");
        // F: a run of inline formatting long enough that a piece may begin inside the spot.
        QTest::newRow("link inside a link")
            << "<p>w <a href=\"http://example.com/1\">vF<a href=\"http://example.com/2\">w</a>F v</a> w</p>";
        QTest::newRow("text fostered out of a table")
            << "<table><tr><td>vF</td></tr>w<tr><td>vF</td></tr></table>";
        QTest::newRow("form inside a form") << "<form><p>wF<form>F v</p></form>";
    }
    void oddSpotsInLongBodiesKeepTheirForm() {
        QFETCH(QString, spot);
        spot.replace(QLatin1Char('F'), QStringLiteral(" <b>v</b> <i>w</i> <u>v</u>").repeated(150));
        const QString unit =
            QStringLiteral("<p>w <b>v</b> <i>w</i> <a href=\"http://example.com/\">v</a><br><span "
                           "style=\"color: red\">w</span></p>");
        // `before` and `after` units around the spot.
        const auto body = [&](int before, int after) {
            return "<div>" + unit.repeated(before) + spot + unit.repeated(after) + "</div>";
        };
        const auto inner = [](const QString& cut) { return cut.mid(5, cut.size() - 11); };
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml}) {
            const QString unitCut = inner(cut("<div>" + unit + "</div>"));
            const QString spotCut = inner(cut("<div>" + spot + "</div>"));
            const auto expected = [&](int before, int after) {
                return "<div>" + unitCut.repeated(before) + spotCut + unitCut.repeated(after) + "</div>";
            };
            QCOMPARE(cut(body(2, 2)), expected(2, 2));
            QVERIFY2(unitCut.contains(QLatin1String("<b>")), qPrintable(unitCut));
            // The spot before, across and after the middle, where a body cut on two threads is
            // parted.
            for (const int shift : {-60, -30, 0, 30})
                QCOMPARE(cut(body(800 + shift, 800 - shift)), expected(800 + shift, 800 - shift));
        }
    }

    // The parser reads a fragment's document mode from memory it never wrote; what an earlier
    // parse left there decided whether a table closes the paragraph before it, so the same body
    // cut differently from one call to the next. The pages are in standards mode: it closes.
    void tableAfterAnOpenParagraphIsReadTheSameEveryTime() {
        const QString html = QStringLiteral("<p>a<table><tr><td>b</td></tr></table>c");
        const QString kept = QStringLiteral("<p>a</p><table><tbody><tr><td>b</td></tr></tbody></table>c");
        for (int round = 0; round < 3; ++round) {
            dirtyFreedBlocks(round);
            QCOMPARE(cutToEditorHtml(html), kept);
            dirtyFreedBlocks(round);
            QCOMPARE(cutToMailHtml(html), kept);
        }
    }

    // A tag with more attributes than any editor writes keeps its first ones.
    void manyAttributesKeepTheFirst() {
        const QString html = QStringLiteral("<td colspan=\"2\" ") + QStringLiteral("a ").repeated(5000) +
                             QStringLiteral("rowspan=\"3\">x</td>");
        const QString cut =
            cutToEditorHtml(QStringLiteral("<table><tr>") + html + QStringLiteral("</tr></table>"));
        QVERIFY2(cut.contains(QStringLiteral("<td colspan=\"2\">x</td>")), qPrintable(cut.left(200)));
    }

    // Nesting deeper than any editor writes leaves the text; what is plausible keeps its form.
    void deepNestingKeepsText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("formatted");
        QTest::newRow("stray ends between blocks")
            << QStringLiteral("<div></q>").repeated(4000) + "t" << false;
        QTest::newRow("blocks") << QStringLiteral("<div>").repeated(4000) + "t" << false;
        QTest::newRow("100 blocks") << QStringLiteral("<div>").repeated(100) + "t" << true;
        QTest::newRow("closed blocks") << QStringLiteral("<div>t</div>").repeated(4000) << true;
        QTest::newRow("open paragraphs") << QStringLiteral("<p>t").repeated(4000) << true;
        QTest::newRow("open list items") << "<ul>" + QStringLiteral("<li><p>t").repeated(4000) << true;
        // Inside SVG a paragraph is an SVG element of that name, which the next one does not close.
        QTest::newRow("paragraphs in SVG") << "<svg>" + QStringLiteral("<p>t").repeated(4000) << false;
    }
    void deepNestingKeepsText() {
        QFETCH(QString, html);
        QFETCH(bool, formatted);
        const QString cut = cutToMailHtml(html);
        QVERIFY(cut.contains(QLatin1Char('t')));
        QCOMPARE(cut.startsWith(QLatin1Char('<')), formatted);
    }

    // The parser's list of formatting it opens again holds a few dozen elements at most: a
    // formatting start tag past them is left out, and the cut nests half as many, while closed
    // ones count no more and every cell has a list of its own.
    void formattingPastTheListIsLeftOut_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("bolds");
        const auto distinct = [](int n) {
            QString s;
            for (int k = 0; k < n; ++k)
                s += QStringLiteral("<b c=%1>").arg(k);
            return s;
        };
        QTest::newRow("40 open") << "<p>" + distinct(40) + "t" << 32;
        QTest::newRow("70 open") << "<p>" + distinct(70) + "t" << 32;
        QTest::newRow("32 open") << "<p>" + distinct(32) + "t" << 32;
        QTest::newRow("40 closed") << QStringLiteral("<b>x</b>").repeated(40) << 40;
        QTest::newRow("40 closed by a block") << "<p>" + distinct(40) + "t</p><p>u" << 32;
        QTest::newRow("30 in each of two cells")
            << "<table><tr><td>" + distinct(30) + "x</td><td>" + distinct(30) + "y</td></tr></table>" << 60;
        QTest::newRow("a marquee has no list of its own")
            << "<p>" + distinct(20) + "<marquee>" + distinct(20) + "t" << 32;
        QTest::newRow("reopened at every item")
            << "<ul><li>" + distinct(40) + QStringLiteral("<li>t").repeated(3) << 32 * 4;
    }
    void formattingPastTheListIsLeftOut() {
        QFETCH(QString, html);
        QFETCH(int, bolds);
        const QString cut = cutToMailHtml(html);
        QCOMPARE(cut.count(QLatin1String("<b>")), bolds);
        QCOMPARE(cutToMailHtml(cut), cut);
    }

    // The end tag of formatting left out goes with it, and only with it: not once the element it
    // was in has closed, nor when one of its tag was opened since.
    void endTagOfFormattingLeftOutGoesWithIt_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("part");
        QString bolds; // as many as the parser's list may hold
        for (int k = 0; k < 64; ++k)
            bolds += QStringLiteral("<b c=%1>").arg(k);
        QTest::newRow("its own") << "<p>" + bolds + "<i>x</i>y" << QStringLiteral("xy");
        QTest::newRow("after its block closed") << "<div>" + bolds + "<i>x</div><i>y</i>z"
                                                << "<i>y</i>z";
        // A cell has a list of its own: room for one more.
        QTest::newRow("one opened since")
            << "<table><tr><td>" + bolds + "<u>x<table><tr><td><u>y</u>z</td></tr></table></td></tr></table>"
            << "<u>y</u>z";
    }
    void endTagOfFormattingLeftOutGoesWithIt() {
        QFETCH(QString, html);
        QFETCH(QString, part);
        const QString cut = cutToMailHtml(html);
        QVERIFY2(cut.contains(part), qPrintable(cut));
        QCOMPARE(cutToMailHtml(cut), cut);
    }

    // The cut of a cut is the cut, at the sizes a body is cut in pieces too: formatting that only
    // the cut made alike (the attributes that told it apart left out), four and more open, which
    // the parser keeps three of in its list, so that the cut read as one piece past them, went
    // past its budget and fell to its text; and list items fostered out of a table into an item,
    // which the next cut read as closing it.
    void cutOfACutIsTheCut_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept"); // a part of the cut
        const auto sized = [](const QString& head, const QString& unit, int n) {
            return head + unit.repeated((n - head.size()) / unit.size());
        };
        const QString distinctBolds = QStringLiteral("<b c=1><b c=2><b c=3>");
        for (const int kb : {64, 100}) {
            QTest::newRow(qPrintable(QStringLiteral("crossed runs in bolds alike once cut, %1 KB").arg(kb)))
                << sized(QStringLiteral("<b><b c=1><b>"), QStringLiteral("<b><i>x</b></i>"), kb * 1024)
                << "<i>x</i>";
            QTest::newRow(qPrintable(QStringLiteral("bold runs in bolds alike once cut, %1 KB").arg(kb)))
                << sized(distinctBolds, QStringLiteral("<b>x</b><i>y</i>"), kb * 1024) << "<i>y</i>";
        }
        QTest::newRow("bold runs in bolds alike, 64 KB")
            << sized(QStringLiteral("<b><b><b>"), QStringLiteral("<b>x</b><i>y</i>"), 64 * 1024)
            << "<i>y</i>";
        QTest::newRow("item fostered out of a table in an item")
            << "<ul><li><b>t<table><li>u</table>v</b></li></ul>"
            << "<li>";
        QTest::newRow("item fostered out of a table in a block") << "<div><li>a<table><li>b</table>c</div>"
                                                                 << "<li>";
        QTest::newRow("items fostered out of tables, 16 KB")
            << sized(QStringLiteral("<ul><li><i>"), QStringLiteral("t<table>t<li>u</table>"), 16 * 1024)
            << "<li><i>";
        QTest::newRow("item fostered out of a table, bare") << "<li><table><li>"
                                                            << "<li>";
        // Bolds open around the items of a list, pushed out of the parser's list by the three
        // alike in each item: cut in pieces once, the cut of that fell to its text.
        const QString items = QStringLiteral("<li><b><b><b><b></b></b></b></b></li>");
        for (const int outer : {1, 3, 8})
            QTest::newRow(
                qPrintable(QStringLiteral("items of bolds alike in %1 open bolds, 100 KB").arg(outer)))
                << sized(QStringLiteral("<ul>") + QStringLiteral("<b>").repeated(outer), items, 100 * 1024)
                << items;
        // Pieces begin among the paragraphs, and never again in the items after them.
        QTest::newRow("paragraphs, then items of bolds alike in open bolds, 100 KB")
            << sized(QStringLiteral("<ul><b><b><b><b>") + QStringLiteral("<p>t</p>").repeated(1500) +
                         QStringLiteral("<b><b><b><b>"),
                     items, 100 * 1024)
            << items;
        // Misnested bolds around a definition item in a table leave a bold among the table's
        // rows, which the next cut's parse moved out before the table.
        QTest::newRow("formatting left among a table's rows")
            << "<b c><table><b><b><dd><b><b></b><dd></b></b></b>"
            << "<table></table>";
        // ... and a cell whose row the tree does not hold, its text and what it holds then among
        // the rows, which the next cut's parse moved out before the table: each in a cell.
        const auto cellAmongRows = [](const QString& content) {
            return "<b c><dd><li><dd><div><div><div><div><table><td>" + content +
                   "</td><b><dd><b><dd><li><b><b><b></li></b>";
        };
        QTest::newRow("text left among a table's rows") << cellAmongRows("x") << "<td>x</td>";
        QTest::newRow("text and a line break left among a table's rows")
            << cellAmongRows("x<br>y") << "<td><br></td></tr></tbody><tbody><tr><td>y</td>";
        QTest::newRow("a picture left among a table's rows")
            << cellAmongRows("<img src=\"http://example.com/a.png\">")
            << "<td><img src=\"http://example.com/a.png\"></td>";
        QTest::newRow("items of bolds alike held across items, 100 KB")
            << sized(QStringLiteral("<ul>") + QStringLiteral("<b>").repeated(8),
                     QStringLiteral("<b>").repeated(8) + QStringLiteral("<dd></li><li>"), 100 * 1024)
            << "";
    }
    void cutOfACutIsTheCut() {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml}) {
            const QString once = cut(html);
            QVERIFY2(once.contains(kept), qPrintable(once.left(300)));
            const QString twice = cut(once);
            QCOMPARE(twice.size(), once.size());
            QCOMPARE(twice, once);
        }
    }

    // A dense body of small elements, a megabyte of them, parsed in pieces at the top or inside an
    // element that never closes, keeps every element: within the parser's budget.
    void denseBodiesKeepTheirForm_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        for (const int n : {100 * 1024, 1 << 20})
            for (const DenseBody& b : denseBodies())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 KB").arg(b.name).arg(n / 1024)))
                    << b.make(n) << b.tag;
    }
    void denseBodiesKeepTheirForm() {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        const qint64 bodyBytes = html.toUtf8().size();
        const qint64 bodyKb = bodyBytes / 1024;
        // The first cut of a process faults in the cutter's code and tables: not the body's.
        cutToMailHtml(html.left(4096));
        const HeapPeak peak;
        const QString cut = cutToMailHtml(html);
        const qint64 grown = peak.grownKb();
        QCOMPARE(cut.count(tag), html.count(tag));
        // Cut in pieces, inside an element that never closes as well: within cutBoundKb().
        QVERIFY2(grown < cutBoundKb(bodyBytes),
                 qPrintable(QStringLiteral("%1 kB for %2 kB").arg(grown).arg(bodyKb)));
    }

    // A body no piece can begin in (the start tag open around it is too long to open again), its
    // every element closed by its own end tag as a cut's are, is parsed whole, and keeps its form
    // with a tree of some forty times its 20 KB: a short body's cut parsed again must cut the same.
    void wellWrittenBodiesParsedWholeKeepTheirForm() {
        const QString html =
            QStringLiteral("<div title=\"") + QString(5000, QLatin1Char('x')) + QStringLiteral("\">") +
            repeatedTo(QStringLiteral("<p>w <b>v</b></p>"), 20 * 1024) + QStringLiteral("</div>");
        for (const auto cut : {&cutToMailHtml, &cutToEditorHtml}) {
            const QString once = cut(html);
            QCOMPARE(once.count(QLatin1String("<b>")), html.count(QLatin1String("<b>")));
            QCOMPARE(cut(once), once);
        }
    }

    // A cut is held twice while the pieces' cuts are joined: one that would be several times its
    // body (formatting left open in every list item, which the parser opens again with the three
    // alike it holds in each later one) is the body's text, and one about twice its body (a
    // paragraph of one letter each) keeps its form.
    void cutsFarLongerThanTheBodyAreItsText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("asText");
        for (const int n : {100 * 1024, 1 << 20}) {
            const QString kb = QString::number(n / 1024) + QStringLiteral(" KB");
            const QString openB = repeatedTo(QStringLiteral("<li><b>"), n);
            const QString found =
                QStringLiteral("<ul>").repeated(4) + repeatedTo(QStringLiteral("<li><b>t"), n);
            const QString letters = repeatedTo(QStringLiteral("<p>t"), n);
            QTest::newRow(qPrintable(QStringLiteral("bold left open in items, mail, ") + kb))
                << openB << false << true;
            QTest::newRow(qPrintable(QStringLiteral("bold left open in items, task, ") + kb))
                << openB << true << true;
            QTest::newRow(qPrintable(QStringLiteral("bold letters left open in a list, task, ") + kb))
                << found << true << true;
            QTest::newRow(qPrintable(QStringLiteral("paragraphs of one letter, mail, ") + kb))
                << letters << false << false;
        }
    }
    void cutsFarLongerThanTheBodyAreItsText() {
        QFETCH(QString, html);
        QFETCH(bool, editor);
        QFETCH(bool, asText);
        const QString cut = editor ? cutToEditorHtml(html) : cutToMailHtml(html);
        QCOMPARE(cut.contains(QLatin1Char('<')), !asText);
        QCOMPARE(cut.count(QLatin1Char('t')), html.count(QLatin1Char('t')));
        if (!asText)
            QCOMPARE(cut.count(QStringLiteral("<p>")), html.count(QStringLiteral("<p>")));
    }

    // What the cut holds beyond the parser's trees: the pieces' cuts added up, and the end tags the
    // first pass writes, which make the prepared body twice a body of formatting closed by list
    // items.
    void heldAtTheCutIsUnderTenTimesTheBody_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("editor");
        for (const char* name : {"formatting left open in every item", "formatting held across items"})
            for (const bool editor : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, editor ? "task" : "mail")))
                    << hostileShape(name, 1 << 20) << editor;
    }
    void heldAtTheCutIsUnderTenTimesTheBody() {
        QFETCH(QString, body);
        QFETCH(bool, editor);
        const qint64 bodyBytes = body.toUtf8().size();
        const qint64 bodyKb = bodyBytes / 1024;
        const HeapPeak peak;
        const QString cut = editor ? cutToEditorHtml(body) : cutToMailHtml(body);
        const qint64 grown = peak.grownKb();
        // Either its text or a cut within its bound of twice the body.
        QVERIFY(cut.size() <= 2 * body.size() + 16 * 1024);
        QVERIFY2(grown < cutBoundKb(bodyBytes),
                 qPrintable(QStringLiteral("%1 kB for %2 kB").arg(grown).arg(bodyKb)));
    }

    // A body the cut makes its text comes as that text where the caller takes text: the same as
    // the escaped cut, without the escape held whole (a megabyte of "&" escaped is ten megabytes).
    void bodiesCutToTextComeAsText_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("asText");
        const int n = 1 << 20;
        const QString bold = QStringLiteral("<b>x</b>");
        const struct {
            const char* name;
            QString body;
            bool asText;
        } rows[] = {
            {"ampersands after a tag", bold + QString(n, QLatin1Char('&')), true},
            {"quotes after a tag", bold + QString(n, QLatin1Char('"')), true},
            {"angle brackets after a tag", bold + QString(n, QLatin1Char('<')), true},
            {"bold letters left open in items", repeatedTo(QStringLiteral("<li><b>t"), n), true},
            {"nesting past the depth", QStringLiteral("<div>").repeated(2000) + QStringLiteral("a & b"),
             true},
            {"angle brackets alone", QString(n, QLatin1Char('<')), true},
            {"paragraphs", repeatedTo(QStringLiteral("<p>a &amp; b</p>"), n), false},
        };
        for (const auto& row : rows)
            for (const bool editor : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(row.name, editor ? "task" : "mail")))
                    << row.body << editor << row.asText;
    }
    void bodiesCutToTextComeAsText() {
        QFETCH(QString, body);
        QFETCH(bool, editor);
        QFETCH(bool, asText);
        const qint64 bodyBytes = body.toUtf8().size();
        const qint64 bodyKb = bodyBytes / 1024;
        bool text = false;
        // What the process sets up at its first cut of a shape is not what the cut holds.
        editor ? cutToEditorHtmlOrText(body.left(4096), &text) : cutToMailHtmlOrText(body.left(4096), &text);
        const HeapPeak peak;
        const QString got = editor ? cutToEditorHtmlOrText(body, &text) : cutToMailHtmlOrText(body, &text);
        const qint64 grown = peak.grownKb();
        QCOMPARE(text, asText);
        const QString cut = editor ? cutToEditorHtml(body) : cutToMailHtml(body);
        QCOMPARE(text ? escapeHtml(got) : got, cut);
        QVERIFY2(grown < cutBoundKb(bodyBytes),
                 qPrintable(QStringLiteral("%1 kB for %2 kB").arg(grown).arg(bodyKb)));
    }

    // A body cut to its text keeps only what a parse of that text keeps: cut again, it is what
    // it was.
    void textOfADeepBodyIsStable_data() {
        QTest::addColumn<QString>("html");
        const QString deep = QStringLiteral("<div>").repeated(300);
        QTest::newRow("NULs in SVG") << QStringLiteral("<svg><style>") + deep + QStringLiteral("a") +
                                            QChar(0) + QStringLiteral("b") + QChar(0);
        QTest::newRow("controls and line ends") << deep + QStringLiteral("a\r\nb\rc") + QChar(1) +
                                                       QChar(0x7F) + QChar(0xFFFD) + QStringLiteral("d");
        QTest::newRow("lone surrogate") << deep + QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b😀");
        QTest::newRow("entities of controls") << deep + QStringLiteral("&#1;&#x7f;&amp;lt;&#13;x");
        QTest::newRow("C1 controls and noncharacters") << deep + QStringLiteral("a") + QChar(0x85) +
                                                              QChar(0xFDD0) + QChar(0xFFFE) +
                                                              QStringLiteral("&#x85;&#xFDD0;b");
    }
    void textOfADeepBodyIsStable() {
        QFETCH(QString, html);
        const QString cut = cutToMailHtml(html);
        QVERIFY(!cut.startsWith(QLatin1Char('<')));
        QVERIFY2(cut.contains(QLatin1Char('a')) || cut.contains(QLatin1Char('x')), qPrintable(cut));
        QCOMPARE(cutToMailHtml(cut), cut);
    }

    // A body where no tag or character reference can begin is cut without the parser: what it
    // gives is what the parser's way gives the same text after a tag.
    void textWithoutMarkupCutsAsTheParserReadsIt_data() {
        QTest::addColumn<QString>("text");
        QStringList units;
        for (const QChar c : QStringLiteral("<<<{{ a中>\"'\t\n\r"))
            units << QString(c);
        units << QStringLiteral("\r\n") << QStringLiteral("😀");
        // Controls and noncharacters, which the parser reads as U+FFFD.
        for (const uint c :
             {0u, 1u, 0x7Fu, 0x85u, 0x9Fu, 0xA0u, 0xFFFDu, 0xFDD0u, 0xFDEFu, 0xFFFEu, 0x1FFFEu, 0x10FFFFu})
            units << QString::fromUcs4(&c, 1);
        QRandomGenerator random(52);
        for (int row = 0; row < 60; ++row) {
            QString t;
            const int length = row < 50 ? 1 + int(random.bounded(40)) : 40000 + int(random.bounded(1000));
            while (t.size() < length)
                t += units.at(int(random.bounded(units.size())));
            QTest::newRow(qPrintable(QString::number(row))) << t;
        }
        QTest::newRow("ends with <") << QStringLiteral("a<");
        QTest::newRow("only <") << QString(5000, QLatin1Char('<'));
        QTest::newRow("< before a digit or blank") << QStringLiteral("<1 < 2 <中");
    }
    void textWithoutMarkupCutsAsTheParserReadsIt() {
        QFETCH(QString, text);
        const QString cut = cutToMailHtml(text);
        QCOMPARE(cutToMailHtml(QStringLiteral("<b></b>") + text), QStringLiteral("<b></b>") + cut);
        QCOMPARE(cutToEditorHtml(text), cut);
        QCOMPARE(cutToMailHtml(cut), cut);
    }

    // Any body costs time and memory in proportion to its length: within cutBoundKb() beside it
    // (ten times a megabyte), at 100 KB as at a megabyte, through each of the three cutters, and far less
    // time than the square of a megabyte would take (the parser alone needs some 150-400 ms for a megabyte of
    // small elements on a loaded machine). A body inside elements that never close is cut in pieces as well;
    // one the pieces do not read as the whole (text the parser puts before a table) is parsed whole until its
    // tree holds five times the body, and then cut to its text.
    void hostileBodiesCostLittle_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cutter");
        for (const HostileShape& s : hostileShapes()) {
            const QString big = s.make(1 << 20);
            for (const char* cutter : {"mail", "task", "chat"})
                QTest::newRow(qPrintable(QStringLiteral("%1, 1 MB, %2").arg(s.name, cutter)))
                    << big << cutter;
            QTest::newRow(qPrintable(QStringLiteral("%1, 100 KB, mail").arg(s.name)))
                << s.make(100 * 1024) << "mail";
        }
    }
    void hostileBodiesCostLittle() {
        QFETCH(QString, body);
        QFETCH(QString, cutter);
        const auto cutOf = cutter == QLatin1String("mail")   ? &cutToMailHtml
                           : cutter == QLatin1String("task") ? &cutToEditorHtml
                                                             : &cutToAllowedHtml;
        const qint64 bodyBytes = body.toUtf8().size();
        const qint64 bodyKb = bodyBytes / 1024;
        // The lesser time of two runs: a library's data read the first time or another thread
        // of the process counts in one run only, while the cut's own cost shows in both. What
        // the heap holds is the cut's alone, the same in both.
        qint64 spent = std::numeric_limits<qint64>::max();
        qint64 grown = 0;
        QString cut;
        for (int run = 0; run < 2 && (spent >= 1500 || grown >= cutBoundKb(bodyBytes)); ++run) {
            // Warm: what the first cut of a shape sets up is not what the body costs.
            cutOf(body.left(4096));
            const HeapPeak peak;
            // The process's processor time, all its threads: the wall clock of a loaded machine
            // says more about the other builds than about the cut.
            const qint64 cpu = cpuMs();
            cut = cutOf(body);
            spent = qMin(spent, cpuMs() - cpu);
            grown = peak.grownKb();
        }
        QVERIFY2(spent < 1500, qPrintable(QString::number(spent) + " ms"));
        QVERIFY2(grown < cutBoundKb(bodyBytes),
                 qPrintable(QStringLiteral("%1 kB for %2 kB").arg(grown).arg(bodyKb)));
        if (cutOf != &cutToAllowedHtml)
            QCOMPARE(cutOf(cut), cut);
    }
};

QTEST_GUILESS_MAIN(TestSafeHtmlTree)
#include "tst_SafeHtmlTree.moc"
