// Long bodies before a web view draws them: break points in long runs, grapheme clusters kept
// whole but bounded, a long body cut into a shown part and a rest that are both whole HTML, plain
// text escaped on the way, and every hostile shape prepared in linear time.
#include <QtTest>

#include <limits>

#include "app/LongBody.h"
#include "tests/app/HostileHtml.h"
#include "tests/fuzz/FuzzCpuTimer.h"

namespace {
// The text a page shows of HTML: tags dropped, break points dropped, entities as one character.
QString textOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

QString marks(int n) { return QString(n, QChar(0x0301)); }

// About `n` code units of words picked at random (a fixed seed) from `words`: text that does not
// repeat itself, as a long letter does not.
QString randomWords(const QStringList& words, int n, const QString& between) {
    QString out;
    quint32 seed = 12345;
    while (out.size() < n) {
        seed = seed * 1103515245u + 12345u;
        out += words.at(int((seed >> 8) % quint32(words.size()))) + between;
    }
    return out;
}
} // namespace

class TestLongBody : public QObject {
    Q_OBJECT
private slots:
    void prepare_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("expectedShown");
        QTest::addColumn<QString>("expectedRest");
        QTest::newRow("short, unchanged") << "ab<br>cd" << 10 << 4 << "ab<br>cd"
                                          << "";
        QTest::newRow("run broken") << "abcdefghij" << 100 << 4 << "abcd<br>efgh<br>ij"
                                    << "";
        QTest::newRow("spaces and line breaks end a run") << "abc def<br>ghi" << 100 << 4 << "abc def<br>ghi"
                                                          << "";
        QTest::newRow("entity is one character, never split")
            << "&lt;&lt;&lt;&lt;&lt;" << 100 << 2 << "&lt;&lt;<br>&lt;&lt;<br>&lt;"
            << "";
        QTest::newRow("a long named reference is one character, never split")
            << "&CounterClockwiseContourIntegral;&CounterClockwiseContourIntegral;&"
               "CounterClockwiseContourIntegral;"
            << 100 << 2
            << "&CounterClockwiseContourIntegral;&CounterClockwiseContourIntegral;<br>&"
               "CounterClockwiseContourIntegral;"
            << "";
        // A task number or an address made a link goes to the next line whole; a link longer
        // than a line is broken as any run is.
        QTest::newRow("a short link goes to the next line whole")
            << "abc,<span title='w0020'>w0020</span>," << 100 << 6
            << "abc,<br><span title='w0020'>w0020</span>,"
            << "";
        QTest::newRow("a link that fits the line stays on it")
            << "ab<a href=\"x\">cd</a>" << 100 << 6 << "ab<a href=\"x\">cd</a>"
            << "";
        QTest::newRow("a link longer than a line is broken inside")
            << "ab<a href=\"x\">cdefghij</a>" << 100 << 4 << "ab<a href=\"x\">cd<br>efgh<br>ij</a>"
            << "";
        QTest::newRow("tag attributes untouched")
            << "<a href=\"http://h/abcdefgh\">ab</a>" << 100 << 4 << "<a href=\"http://h/abcdefgh\">ab</a>"
            << "";
        QTest::newRow("surrogate pair is one character")
            << QString::fromUtf8("😀😀😀") << 100 << 4 << QString::fromUtf8("😀😀<br>😀") << "";
        QTest::newRow("cut, nothing open") << "abcdef" << 3 << 100 << "abc"
                                           << "def";
        QTest::newRow("cut inside a link: closed, opened again in the rest")
            << "x<a href=\"u\"><b>ab cd</b></a>y" << 3 << 100 << "x<a href=\"u\"><b>ab</b></a>"
            << "<a href=\"u\"><b> cd</b></a>y";
        QTest::newRow("a short link across the cut goes to the rest whole")
            << "x,<span title='w0020'>w0020</span>" << 4 << 100 << "x,"
            << "<span title='w0020'>w0020</span>";
        QTest::newRow("exactly the shown length, not cut") << "abc" << 3 << 100 << "abc"
                                                           << "";
        QTest::newRow("angle bracket without close is text") << "ab<cd<e" << 100 << 100 << "ab&lt;cd&lt;e"
                                                             << "";
        QTest::newRow("rest taken as it came") << "ab<i>cdefgh</i>" << 2 << 3 << "ab<i></i>"
                                               << "<i>cdefgh</i>";
        // A break point or a cut between a letter and its marks would show the marks on nothing.
        const QString e = QStringLiteral("e") + marks(1);
        QTest::newRow("a letter with its mark is one character")
            << e.repeated(3) << 100 << 4 << e + e + "<br>" + e << "";
        QTest::newRow("cut between clusters, not inside one") << e + e << 1 << 100 << e << e;
        QTest::newRow("shown counts code units") << e + e << 2 << 100 << e << e;
        const QString family = QString::fromUtf8("👨\u200d👩\u200d👧");
        QTest::newRow("joined emoji are one character")
            << family.repeated(3) << 100 << 16 << family + family + "<br>" + family << "";
        const QString flag = QString::fromUtf8("🇨🇳");
        // Where white space is kept, the engine lays blanks in a row out as one piece, with the
        // square of its length; elsewhere it lays them out as one space.
        const auto tabs = [](int n) { return QString(n, QLatin1Char('\t')); };
        QTest::newRow("tabs in pre broken")
            << "<pre>a" + tabs(9) + "b</pre>" << 100 << 4
            << "<pre>a" + tabs(4) + "<br>" + tabs(4) + "<br>" + tabs(1) + "b</pre>"
            << "";
        QTest::newRow("spaces kept by a style broken")
            << "<span style=\"white-space: pre-wrap\">     </span>" << 100 << 4
            << "<span style=\"white-space: pre-wrap\">    <br> </span>"
            << "";
        QTest::newRow("blanks across elements in pre")
            << "<pre><b>\t\t\t</b>\t\t</pre>" << 100 << 4 << "<pre><b>\t\t\t</b>\t<br>\t</pre>"
            << "";
        QTest::newRow("a line end in pre ends the blanks")
            << "<pre>" + tabs(3) + "\n" + tabs(3) + "</pre>" << 100 << 4
            << "<pre>" + tabs(3) + "\n" + tabs(3) + "</pre>"
            << "";
        // Elsewhere a line end breaks them: it collapses with blanks that collapse, and ends the
        // piece where a style keeps them all the same.
        const QString ended = tabs(4) + "\n" + tabs(4) + "\n" + tabs(1);
        QTest::newRow("blanks that collapse get a line end")
            << "<p>" + tabs(9) + "</p><pre>x</pre>" + tabs(9) << 100 << 4
            << "<p>" + ended + "</p><pre>x</pre>" + ended << "";
        QTest::newRow("a style without kept blanks")
            << "<div style=\"white-space: normal\">" + tabs(9) + "</div>" << 100 << 4
            << "<div style=\"white-space: normal\">" + ended + "</div>"
            << "";
        QTest::newRow("a style naming white-space twice")
            << "<div style=\"white-space:normal;white-space:pre\">" + tabs(9) + "</div>" << 100 << 4
            << "<div style=\"white-space:normal;white-space:pre\">" + ended + "</div>"
            << "";
        QTest::newRow("a flag is a pair of indicators")
            << flag.repeated(3) << 100 << 8 << flag + flag + "<br>" + flag << "";
        const QString thumb = QString::fromUtf8("👍🏽");
        QTest::newRow("a skin tone stays with its emoji")
            << thumb.repeated(3) << 100 << 8 << thumb + thumb + "<br>" + thumb << "";
        const QString syllable = QString::fromUtf8("\u1100\u1161\u11a8");
        QTest::newRow("conjoining jamo are one syllable")
            << syllable.repeated(3) << 100 << 6 << syllable + syllable + "<br>" + syllable << "";
        // One letter under thousands of marks was one piece of 25 s for the engine.
        QTest::newRow("a cluster keeps its first marks only")
            << "a" + marks(70) + "b" << 100 << 100 << "a" + marks(LongBody::kClusterUnits - 1) + "b"
            << "";
        QTest::newRow("East Asian text and spaces end a run")
            << QStringLiteral("中文").repeated(10) + " " + QString(4, QLatin1Char('x')) << 100 << 4
            << QStringLiteral("中文").repeated(10) + " xxxx"
            << "";
        // Between punctuation the engine lays soft break points out with the square of the run.
        QTest::newRow("soft break points of the body dropped")
            << QString::fromUtf8("{{<wbr>{{\u200b{{") << 100 << 4 << "{{{{<br>{{"
            << "";
        QTest::newRow("a mark after a bracket without close stays, the bracket escaped")
            << "x<" + marks(1) << 100 << 100 << "x&lt;" + marks(1) << "";
    }
    void prepare() {
        QFETCH(QString, html);
        QFETCH(int, shown);
        QFETCH(int, run);
        const LongBody::Parts parts = LongBody::prepare(html, shown, run);
        QTEST(parts.shown, "expectedShown");
        QTEST(parts.rest, "expectedRest");
    }

    // However a style names white-space, and whatever a sheet says, no run of blanks in a row
    // is longer than a line: the engine lays such a run out as one piece where it keeps blanks.
    void blankRunsBrokenWhateverTheStyle_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("twice, the later kept") << "white-space:normal;white-space:pre";
        QTest::newRow("as another's value") << "font-family:white-space;white-space:pre";
        QTest::newRow("in a string") << "content:'white-space:normal';white-space:pre-wrap";
        QTest::newRow("in a comment") << "/* white-space:normal */white-space:pre";
        QTest::newRow("escaped") << "white-\\73pace:pre";
        QTest::newRow("important") << "white-space:pre!important;white-space:normal";
        QTest::newRow("in capitals") << "WHITE-SPACE : PRE-WRAP";
        QTest::newRow("none: a sheet's class") << "";
    }
    void blankRunsBrokenWhateverTheStyle() {
        QFETCH(QString, style);
        const QString html = "<style>.k{white-space:pre}</style><div class=\"k\" style=\"" + style + "\">" +
                             QString(1000, QLatin1Char('\t')) + " " + QString(1000, QLatin1Char(' ')) +
                             "</div>";
        const QString shown = LongBody::prepare(html, std::numeric_limits<int>::max()).shown;
        int longest = 0;
        int blanks = 0;
        for (int i = 0; i < shown.size(); ++i) {
            const QChar c = shown.at(i);
            if (c == QLatin1Char('<') && shown.midRef(i, 4) == QLatin1String("<br>"))
                blanks = 0;
            else if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
                longest = qMax(longest, ++blanks);
            else if (c == QLatin1Char('\n') || c != QLatin1Char('<'))
                blanks = 0;
            if (c == QLatin1Char('<'))
                i = shown.indexOf(QLatin1Char('>'), i);
        }
        QVERIFY2(longest <= LongBody::kRunChars, qPrintable(QString::number(longest)));
        QCOMPARE(QString(shown).remove(QLatin1String("<br>")).remove(QLatin1Char('\n')), html);
    }

    // A first part is also bounded by its markup where the caller asks: a megabyte of rows without
    // cells showed whole in the task page, laid out for more than a second.
    void cutByMarkup_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expectedShown");
        QTest::addColumn<QString>("expectedRest");
        QTest::newRow("markup without text")
            << QStringLiteral("<table></table>").repeated(10) << QStringLiteral("<table></table>").repeated(2)
            << QStringLiteral("<table></table>").repeated(8);
        QTest::newRow("at a start tag, the open ones closed and opened again")
            << "<p>" + QStringLiteral("<b></b>").repeated(4) << "<p><b></b><b></b></p>"
            << "<p>" + QStringLiteral("<b></b>").repeated(2);
        QTest::newRow("text within the markup, not cut") << "<i>abc</i>"
                                                         << "<i>abc</i>"
                                                         << "";
    }
    void cutByMarkup() {
        QFETCH(QString, html);
        const LongBody::Parts parts = LongBody::prepare(html, 100, 100, 16);
        QTEST(parts.shown, "expectedShown");
        QTEST(parts.rest, "expectedRest");
        // Without a bound on markup, such a body shows whole.
        QCOMPARE(LongBody::prepare(html, 100, 100).rest, QString());
    }

    void prepareText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("expectedShown");
        QTest::addColumn<QString>("expectedRest");
        QTest::newRow("escaped") << "a<b&c>d" << 100 << 100 << "a&lt;b&amp;c&gt;d"
                                 << "";
        QTest::newRow("markup in text stays text") << "<b>bold</b>" << 100 << 100 << "&lt;b&gt;bold&lt;/b&gt;"
                                                   << "";
        QTest::newRow("entity in text stays text") << "&lt;" << 100 << 100 << "&amp;lt;"
                                                   << "";
        QTest::newRow("run of brackets broken") << "<<<<<" << 100 << 2 << "&lt;&lt;<br>&lt;&lt;<br>&lt;"
                                                << "";
        QTest::newRow("cut, the rest plain") << "a<bc" << 2 << 100 << "a&lt;"
                                             << "bc";
    }
    void prepareText() {
        QFETCH(QString, text);
        QFETCH(int, shown);
        QFETCH(int, run);
        const LongBody::Parts parts = LongBody::prepareText(text, shown, run);
        QTEST(parts.shown, "expectedShown");
        QTEST(parts.rest, "expectedRest");
        // Shown and the rest, prepared again, are the whole text but for the line breaks.
        QCOMPARE(
            textOf(parts.shown + LongBody::prepareText(parts.rest, std::numeric_limits<int>::max()).shown)
                .remove(QLatin1Char('\n')),
            text);
    }

    // What was cut is all still there: shown part and rest together are the whole text.
    void cutKeepsTheWholeText() {
        QString html;
        for (int i = 0; i < 300; ++i)
            html += QStringLiteral("<a href=\"http://h/%1\">link%1</a>&amp;text%1 <br>").arg(i);
        const LongBody::Parts parts = LongBody::prepare(html, 800);
        QVERIFY(!parts.rest.isEmpty());
        QCOMPARE(textOf(parts.shown + parts.rest), textOf(html));
    }

    void hostileBodiesArePreparedInLinearTime_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("plain");
        const int n = 1 << 20;
        QTest::newRow("open braces") << QString(n, QLatin1Char('{')) << false;
        QTest::newRow("escaped angle brackets") << QString(QStringLiteral("&lt;")).repeated(n / 4) << false;
        QTest::newRow("deep spans") << QString(QStringLiteral("<span>")).repeated(n / 12) +
                                           QString(QStringLiteral("</b>")).repeated(n / 8)
                                    << false;
        QTest::newRow("brackets without close") << QString(n, QLatin1Char('<')) << false;
        QTest::newRow("ampersands") << QString(n, QLatin1Char('&')) << false;
        QTest::newRow("one letter under marks") << "a" + marks(n / 2) << false;
        QTest::newRow("one letter") << QString(n, QLatin1Char('a')) << false;
        QTest::newRow("text of brackets") << QString(n, QLatin1Char('<')) << true;
    }
    void hostileBodiesArePreparedInLinearTime() {
        QFETCH(QString, html);
        QFETCH(bool, plain);
        const auto prepare = [&](int shown) {
            return plain ? LongBody::prepareText(html, shown) : LongBody::prepare(html, shown);
        };
        // The thread's CPU time: a loaded machine stretched the wall clock past the bound.
        FuzzCpuTimer t;
        const LongBody::Parts cut = prepare(800);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed()) + " ms"));
        QVERIFY(!cut.shown.isEmpty());
        FuzzCpuTimer whole;
        const LongBody::Parts all = prepare(std::numeric_limits<int>::max());
        QVERIFY2(whole.elapsed() < 1000, qPrintable(QString::number(whole.elapsed()) + " ms"));
        QVERIFY(all.rest.isEmpty());
    }

    // A rest packed as it is cut is the rest exactly, and shown it is what the rest prepared
    // whole shows: the panes keep it packed until the reader asks for it. Bodies across the
    // blocks it is packed in, with a pair or a letter's marks at a block's end, and every
    // hostile shape.
    void packedPartsAreTheParts_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("shown");
        const int block = 64 * 1024;
        QTest::newRow("cut inside open elements") << QStringLiteral("<div><a href=\"u\"><b>") +
                                                         QString(200000, QLatin1Char('x')) + "</b></a>y</div>"
                                                  << false << 1000;
        QTest::newRow("pairs across blocks") << QString::fromUtf8("😀").repeated(block) << false << 100;
        QTest::newRow("a pair at a block's end")
            << QString(block + 99, QLatin1Char('a')) + QString::fromUtf8("😀") + "b" << false << 100;
        QTest::newRow("marks across blocks") << "a" + marks(3 * block) + "bcd" << false << 1;
        QTest::newRow("letters of East Asia")
            << QStringLiteral("各位同事：本周项目进展如下。").repeated(30000) << false << 8000;
        QTest::newRow("text of brackets, quotes and ampersands")
            << QStringLiteral("a<'b'&\"c\">").repeated(40000) << true << 16000;
        QTest::newRow("text of letters of East Asia")
            << QStringLiteral("中文邮件正文").repeated(40000) << true << 16000;
        QTest::newRow("short, nothing cut") << QStringLiteral("<p>short</p>") << false << 1000;
        // A chat body keeps its NULs: the rest went on after the first one.
        QTest::newRow("NULs") << QString::fromUtf8("a\0b ", 4).repeated(50000) << false << 1000;
        for (const HostileShape& s : hostileShapes())
            QTest::newRow(s.name) << s.make(300 * 1024) << false << 2000;
    }
    void packedPartsAreTheParts() {
        QFETCH(QString, html);
        QFETCH(bool, plain);
        QFETCH(int, shown);
        constexpr int all = std::numeric_limits<int>::max();
        const int markup = plain ? all : shown * LongBody::kMarkupPerChar;
        const int tags = plain ? all : shown / LongBody::kCharsPerTag;
        const LongBody::Parts parts = plain
                                          ? LongBody::prepareText(html, shown)
                                          : LongBody::prepare(html, shown, LongBody::kRunChars, markup, tags);
        const LongBody::PackedParts packed =
            plain ? LongBody::preparePackedText(html, shown)
                  : LongBody::preparePacked(html, shown, LongBody::kRunChars, markup, tags);
        QCOMPARE(packed.shown, parts.shown);
        QCOMPARE(packed.rest.isEmpty(), parts.rest.isEmpty());
        QCOMPARE(packed.rest.size(), parts.rest.size());
        QCOMPARE(packed.rest.isPlain(), plain && !parts.rest.isEmpty());
        const QString rest = packed.rest.text();
        QVERIFY(rest == parts.rest); // not QCOMPARE: a megabyte's difference is not printed
        const QString restShown = parts.rest.isEmpty() ? QString()
                                  : plain              ? LongBody::prepareText(parts.rest, all).shown
                                                       : LongBody::prepare(parts.rest, all).shown;
        QVERIFY(packed.rest.shown() == restShown);
        // The body goes on where the tags it opens again end.
        if (!parts.rest.isEmpty())
            QVERIFY(QStringView(rest).mid(packed.reopened) == QStringView(html).mid(packed.restFrom));
        else
            QCOMPARE(packed.restFrom, html.size());
    }

    // What a packed rest keeps: a small part of its UTF-16 for text and markup alike, and next to
    // nothing for a run of one escape (a megabyte of "<" cut is four million characters).
    void aPackedRestKeepsLittle_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<double>("most"); // of the rest's UTF-16 bytes
        const int n = 1 << 20;
        QTest::newRow("escaped brackets") << QStringLiteral("&lt;").repeated(n) << 0.01;
        QStringList english;
        for (const QString& w : QStringLiteral("the of and to in is was for on that with as by at from his "
                                               "project meeting report please review schedule test release "
                                               "deploy server client module interface budget quarter team")
                                    .split(QLatin1Char(' ')))
            for (const QString& end :
                 {QString(), QStringLiteral("s"), QStringLiteral("ed"), QStringLiteral("ing")})
                english << w + end;
        QTest::newRow("words in markup")
            << "<p>" + randomWords(english, n, QStringLiteral(" <b>x</b> ")) + "</p>" << 0.35;
        const QString han =
            QStringLiteral("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发"
                           "年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如"
                           "水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然");
        QStringList letters;
        for (const QChar c : han)
            letters << QString(c);
        QTest::newRow("letters of East Asia") << randomWords(letters, n, QString()) << 0.9;
    }
    void aPackedRestKeepsLittle() {
        QFETCH(QString, html);
        QFETCH(double, most);
        FuzzCpuTimer packing;
        const LongBody::PackedParts packed = LongBody::preparePacked(html, 16000);
        const qint64 ms = packing.elapsed();
        QVERIFY(!packed.rest.isEmpty());
        const double bytes = packed.rest.size() * 2.0;
        qInfo("%d code units: rest packed to %lld bytes (%.3f of its UTF-16) in %lld ms", int(html.size()),
              static_cast<long long>(packed.rest.keptBytes()), packed.rest.keptBytes() / bytes,
              static_cast<long long>(ms));
        QVERIFY2(packed.rest.keptBytes() < most * bytes,
                 qPrintable(QString::number(packed.rest.keptBytes())));
        // Packing costs the worker a few times the cut's own pass, not more.
        QVERIFY2(ms < 500, qPrintable(QString::number(ms) + " ms"));
    }
};

QTEST_MAIN(TestLongBody)
#include "tst_LongBody.moc"
