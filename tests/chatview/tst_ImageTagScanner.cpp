// The picture-tag scanner finds what the backtracking pattern finds, tag for tag, and stays
// linear on bodies of tags that never close.
#include <QtTest>

#include "app/ChatTextHelpers.h"
#include "app/ImageTagScanner.h"
#include "tests/fuzz/FuzzCpuTimer.h"

#include <QRegExp>

namespace {

// "position length source tag" of every tag, as the callers walk them.
QStringList scannerTags(const QString& text) {
    QStringList out;
    ImageTagScanner tags(text);
    int pos = 0;
    while (tags.next(pos)) {
        // Source and tag share one arg() call, so a percent sign in a source is not taken for a
        // placeholder.
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(tags.position())
                   .arg(tags.length())
                   .arg(tags.source(), tags.tag());
        // Searching goes on behind the whole tag, so a tag start inside a source is not reported a
        // second time.
        pos = tags.position() + tags.length();
    }
    return out;
}

// The reference: it builds the same strings with the regular expression, so the two lists can be
// compared directly.
QStringList patternTags(const QString& text) {
    QStringList out;
    QRegExp re(imageTagPattern(), Qt::CaseInsensitive);
    // Without minimal matching, one match could run from the first tag to the end of the last.
    re.setMinimal(true);
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        out << QStringLiteral("%1 %2 %3 %4").arg(at).arg(re.matchedLength()).arg(re.cap(1), re.cap(0));
        pos = at + re.matchedLength();
    }
    return out;
}

} // namespace

class tst_ImageTagScanner : public QObject {
    Q_OBJECT
private slots:
    void findsWhatThePatternFinds_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("tags");
        QTest::newRow("one") << "a<img src=\"x.png\">b" << 1;
        QTest::newRow("capitals and blanks") << "<IMG  SRC = \"x\" />" << 1;
        QTest::newRow("tab and line feed around =") << "<img src\t=\n\"x\">" << 1;
        QTest::newRow("no blank after img") << "<imgsrc=\"x\">" << 1;
        QTest::newRow("attributes before and after") << "<img width=3 src=\"x\" alt=\"y\">" << 1;
        // The first closing bracket belongs to the quoted source and must not end the tag.
        QTest::newRow("> inside the source") << "<img src=\"a>b\" t>" << 1;
        QTest::newRow("> before src") << "<img a>src=\"x\"><img src=\"y\">" << 1;
        QTest::newRow("first src decides") << "<img src=\"a\" src=\"b\">" << 1;
        QTest::newRow("src without quotes") << "<img src=x><img src=\"y\">" << 1;
        QTest::newRow("single quotes") << "<img src='x'>" << 0;
        QTest::newRow("empty source") << "<img src=\"\">" << 1;
        QTest::newRow("unclosed quote") << "<img src=\"x><img src=\"y\">" << 1;
        // The source is complete but the tag never closes, so it does not count.
        QTest::newRow("no > after the source") << "<img src=\"x\"" << 0;
        QTest::newRow("start inside a start") << "<img <img src=\"x\">" << 1;
        QTest::newRow("start inside a source") << "<img src=\"<img src=\">\">" << 1;
        // The text ends right after the name, where a scanner looking ahead must stop.
        QTest::newRow("img at the end") << "text<img" << 0;
        QTest::newRow("two in a row") << "<img src=\"a\"><img src=\"b\">" << 2;
        QTest::newRow("srcset first") << "<img srcset=\"a\" src=\"b\">" << 1;
        QTest::newRow("CJK around") << QStringLiteral("图<img src=\"图.png\">文") << 1;
        QTest::newRow("none") << "plain <b>text</b>" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void findsWhatThePatternFinds() {
        QFETCH(QString, html);
        QFETCH(int, tags);
        const QStringList found = scannerTags(html);
        // Equal strings mean equal position, length, source and tag text for every picture.
        QCOMPARE(found, patternTags(html));
        // The fixed count catches the case where both sides agree but are wrong, such as two empty
        // lists.
        QCOMPARE(found.size(), tags);
    }

    // The summary drops every other tag as "<[^img][^>]*>" would.
    void summaryDropsOtherTagsAsThePatternDoes_data() {
        QTest::addColumn<QString>("html");
        QTest::newRow("bold") << "<b>x</b>y";
        // The opening i, mark and g tags start with a spared letter and stay; the closing ones
        // start with a slash and go.
        QTest::newRow("italic and mark kept") << "<i>a</i><mark>b</mark><g>c";
        // The second bracket counts as the one character after the first, so all four characters
        // go and b is left.
        QTest::newRow("< after <") << "<<a>b";
        // The first closing bracket is taken as the character after the opening one, so the tag
        // ends only at the second and x remains.
        QTest::newRow("> right after <") << "<>>x";
        QTest::newRow("unclosed") << "a<b c";
        // The match runs from the first opening bracket to the nearest closing one, inner start
        // included, and leaves y, the second closing bracket and z.
        QTest::newRow("closed later") << "<a <b x>y>z";
        QTest::newRow("capital I") << "<I>a<B>b";
        QTest::newRow("< at the end") << "ab<";
        QTest::newRow("CJK inside") << QStringLiteral("<p 字>文</p>");
    }
    void summaryDropsOtherTagsAsThePatternDoes() {
        QFETCH(QString, html);
        QString expected = html;
        // The rows contain no picture tags, so this one removal is all the summary should do to
        // them.
        expected.remove(QRegExp(QStringLiteral("<[^img][^>]*>"), Qt::CaseInsensitive));
        QCOMPARE(htmlToPlainSummary(html), expected);
    }

    // A colleague's body of a megabyte of tags that never close: every pass over it grows with
    // its length, not its square.
    void openTagsCostLinearTime_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("last");
        // Each of the four pieces runs twice. With no closing bracket, every tag start could
        // search to the end in vain; with a single one at the very end, it could find it only
        // there.
        for (const char* last : {"", ">"}) {
            const QByteArray end = *last ? " and one > at the end" : "";
            // The attribute is not a source, so a search for one from any start finds nothing in
            // the whole body.
            QTest::newRow((QByteArray("attribute") + end).constData()) << "<img mntag=\"a\" " << last;
            QTest::newRow((QByteArray("source, no closing quote") + end).constData())
                << "<img src=\"" << last;
            QTest::newRow((QByteArray("source") + end).constData()) << "<img src=\"a\" " << last;
            QTest::newRow((QByteArray("other tags") + end).constData()) << "<a " << last;
        }
    }
    void openTagsCostLinearTime() {
        QFETCH(QString, piece);
        QFETCH(QString, last);
        // Repeats the piece up to about 1048576 characters, whatever its length.
        const QString whole = piece.repeated((1 << 20) / piece.size()) + last;
        // Taken from the right so that the quarter keeps the same ending as the whole.
        const QString quarter = whole.right(whole.size() / 4);
        const auto passesMs = [](const QString& body) {
            FuzzCpuTimer timer;
            QString html;
            bodyToDisplayLines(body, html);
            removeFaceImages(body);
            htmlToPlainSummary(body);
            classifyMessageImages(body);
            return timer.elapsed();
        };
        // The floor of 20 ms keeps a very short measurement from making the limit tiny; the whole
        // body always has at least 160 ms.
        const qint64 quarterMs = qMax<qint64>(passesMs(quarter), 20);
        const qint64 wholeMs = passesMs(whole);
        // Four times the length costs about 4 times as much when linear and 16 times when
        // quadratic. The limit of 8 lies between, with room for noise.
        QVERIFY2(wholeMs <= 8 * quarterMs,
                 qPrintable(QStringLiteral("%1 ms, a quarter %2 ms").arg(wholeMs).arg(quarterMs)));
    }
};

QTEST_MAIN(tst_ImageTagScanner)
#include "tst_ImageTagScanner.moc"
