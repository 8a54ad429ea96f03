// Long bodies built from a grammar of markup fragments through the mail or editor allow-list,
// failing on time or memory beyond the cutter's bound. The input is a small program: its first
// bytes give the body's length (100 KB to 1 MB) and the cutter, the rest a few units of
// fragments (formatting with short or long attributes, lists, tables, SVG and MathML, entities,
// text), the first repeated as a prefix and the others repeated interleaved up to the length. A
// number in a fragment counts up, so that formatting elements differ from each other as the
// parser's list of them tells them apart. Most programs also draw on runs of blanks in and out of
// pre and under styles of declarations in pairs (a property named twice, a property's name as
// another's value), of line ends, long attribute values and the elements whose content is raw
// text. Beside the cut's own cost, the first part the mail pane lays out of it may hold no tag
// longer than a few kept values, nor a run of blanks longer than a line where white space is
// kept, however the styles say so. A cost that grows faster than the body, the next shape to
// cut, shows here first; the safety and stability of cuts are the other targets' part.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "FuzzHeapPeak.h"
#include "FuzzHtmlCut.h"
#include "app/LongBody.h"

namespace {

// "@" is a number that counts up, "~" a run of 200 letters, "%" a value of 256 K characters, "`"
// a run of 200 blanks, "^" the declarations of a style that may name a property again (see
// appendUnit()).
const char* const kFragments[] = {
    "<b>", "</b>", "<i c=@>", "</i>", "<font color=red face=f@>", "</font>", "<a href=\"http://h/@\">",
    "</a>", "<u title=\"~\">", "<s x=@>", "<strong>", "</strong>", "<em x=@>", "<code>", "<nobr>",
    "<span style=\"color:red\">", "</span>", "<p>", "</p>", "<div>", "</div>", "<ul>", "</ul>", "<ol>",
    "<li>", "</li>", "<dl><dt>", "<dd>", "<table>", "</table>", "<tr>", "</tr>", "<td>", "</td>", "<caption>",
    "<svg>", "</svg>", "<math><mi>", "<foreignObject>", "<desc>", "&amp;", "&nbsp;", "&#x4e2d;", "&lt;b&gt;",
    "text ", "t", "中文", "<br>", "<img src=\"http://h/@.png\">", "<!-- c -->", "<blockquote>", "<h1>",
    "<pre>", "<select><option>", "<object>", "<marquee>", "<template>", "<button>", "<center>", "<hr>",
    "<big x=@>", "</big>", "<tt>", "\n",
    // Only in programs of the wider grammar (see read()).
    "\t\t\t\t\t\t\t\t", "        ", "&nbsp;&nbsp;&nbsp;&nbsp;", "\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0", "</pre>",
    "<span style=\"white-space:pre\">", "<pre>\t", "\r\n", "\r", "\n\n\n\n", "<br><br>", "<br/>\r\n",
    "<span style=\"%\">", "<a href=\"http://h/%\">", "<b title=\"%\">", "<img src=\"http://h/%.png\">",
    "<xmp>", "</xmp>", "<plaintext>", "<iframe>", "</iframe>", "<noframes>", "</noframes>", "<textarea>",
    "</textarea>", "<listing>", "<span style=\"^\">", "<div style=\"^\">", "`"};
constexpr int kFragmentCount = int(sizeof kFragments / sizeof kFragments[0]);
// The fragments of the first grammar, which the corpus's programs of it pick from.
constexpr int kFirstFragments = 64;

struct Program {
    int chars = 0;
    bool editor = false;
    int fragments = kFirstFragments; // the grammar's
    QVector<QByteArray> units;       // the first is the prefix
    QVector<int> repeats;            // per unit: the prefix's count, or the others' weight
};

Program read(const uint8_t* data, size_t size) {
    Program p;
    const auto at = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
    // Mostly the shorter lengths, which take less time each; the whole range all the same.
    p.chars = 100 * 1024 + int(qint64(at(0)) * at(0) * (924 * 1024) / (255 * 255));
    p.editor = at(1) & 1;
    // The second byte's next three bits pick the wider grammar but for 0 and 1, which the
    // programs of the corpus found with the first one hold.
    if (((at(1) >> 1) & 7) > 1)
        p.fragments = kFragmentCount;
    size_t i = 2;
    while (i < size && p.units.size() < 4) {
        const int repeats = 1 + at(i++);
        const int length = 1 + (at(i++) & 7);
        QByteArray unit;
        for (int k = 0; k < length && i < size; ++k)
            unit += kFragments[at(i++) % p.fragments];
        if (unit.isEmpty())
            break;
        p.units.append(unit);
        p.repeats.append(repeats);
    }
    return p;
}

// Declarations of a style, two at a time: with the counter each pair comes in turn, so a property
// named twice (the later one wins), a property's name as another's value and the kept white
// space of either place all turn up.
const char* const kDeclarations[] = {
    "white-space:pre", "white-space:normal", "font-family:white-space", "WHITE-SPACE:PRE-WRAP",
    "color:red",       "white-space:nowrap", "white-space:break-spaces"};
constexpr int kDeclarationCount = int(sizeof kDeclarations / sizeof kDeclarations[0]);

void appendUnit(QByteArray& body, const QByteArray& unit, int& counter) {
    for (const char c : unit) {
        if (c == '^') {
            const int n = counter++;
            body += kDeclarations[(n / kDeclarationCount) % kDeclarationCount];
            body += ';';
            body += kDeclarations[n % kDeclarationCount];
        } else if (c == '`') {
            body += QByteArray("\t \t\t").repeated(50);
        } else if (c == '@') {
            body += QByteArray::number(counter++);
        } else if (c == '~') {
            body += QByteArray(200, 'y');
        } else if (c == '%') {
            body += QByteArray("color:red;").repeated(26 * 1024);
        } else {
            body += c;
        }
    }
}

QByteArray build(const Program& p) {
    QByteArray body;
    body.reserve(p.chars + 4096);
    if (p.units.isEmpty())
        return body;
    int counter = 0;
    for (int r = 0; r < p.repeats.at(0) * 4 && body.size() < p.chars / 2; ++r)
        appendUnit(body, p.units.at(0), counter);
    if (p.units.size() == 1)
        return body;
    while (body.size() < p.chars)
        for (int u = 1; u < p.units.size() && body.size() < p.chars; ++u)
            for (int r = 0; r < p.repeats.at(u) % 8 + 1; ++r)
                appendUnit(body, p.units.at(u), counter);
    return body;
}

qint64 processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Processor time a byte of the costliest ordinary bodies takes to cut, now: dense small elements
// cut in pieces, and parsed whole inside one element. Measured in this process at about the
// length of the body (the cutter's threads and the sanitizers' cost depend on it: their locks slow
// the many small parses of pieces on four threads far more than one large parse), so that the
// bound holds alike with and without the sanitizers and on a loaded machine.
double referenceMsPerByte(qint64 bytes) {
    const int n = bytes < 256 * 1024 ? 128 * 1024 : 512 * 1024;
    const QString pieces = QStringLiteral("<b>t</b>").repeated(n / 8);
    const QString whole =
        QStringLiteral("<div>") + QStringLiteral("<p>a<b>b</b> <i>c</i></p>").repeated(n / 25);
    double worst = 0;
    for (const QString& dense : {pieces, whole}) {
        const qint64 cpu = processCpuMs();
        cutToMailHtml(dense);
        worst = qMax(worst, double(qMax<qint64>(processCpuMs() - cpu, 1)) / double(dense.size()));
    }
    return worst;
}

// The reference for a length, measured the first time it is asked for, or again.
double reference(qint64 bytes, bool again) {
    static double perByte[2] = {0, 0};
    double& r = perByte[bytes < 256 * 1024 ? 0 : 1];
    if (r == 0 || again)
        r = referenceMsPerByte(bytes);
    return r;
}

// The cutter's bound for a body of `bytes`, over all its threads: three times what the dense
// bodies take (the parser's budget lets a hostile one build about twice their tree), and ten times
// the body in memory (a piece's tree a thread, or a tree parsed whole of six times the body, the
// prepared body and the cut beside it; the runs' cuts and the whole joined from them, at most
// twice the body's length each, in UTF-16), with room for the threads' own heaps.
qint64 timeBoundMs(qint64 bytes, bool again) {
    return qint64(3 * reference(bytes, again) * double(bytes)) + 200;
}
qint64 memoryBoundBytes(qint64 bytes) { return 10 * bytes + (4 << 20); }

// The first part the mail pane lays out of a cut (MailCut's bounds) holds no tag longer than a
// few kept values, each escaped: a value kept whole put a megabyte of markup into it.
constexpr int kPaneChars = 16000;
constexpr int kLongestTag = 48 * kLongestKeptValue;
// Whether blanks are kept under a style, as the engine reads it: declarations apart at ";"
// outside strings and brackets, comments left out, names without case, the last valid one
// winning unless an earlier one is important; `inherited` without a white-space of its own.
bool styleKeepsBlanks(QString style, bool inherited) {
    for (int from = style.indexOf(QLatin1String("/*")); from >= 0;
         from = style.indexOf(QLatin1String("/*"))) {
        const int to = style.indexOf(QLatin1String("*/"), from + 2);
        style.remove(from, to < 0 ? style.size() - from : to + 2 - from);
    }
    QStringList declarations;
    QChar quote;
    int depth = 0;
    int start = 0;
    for (int i = 0; i <= style.size(); ++i) {
        const QChar c = i < style.size() ? style.at(i) : QLatin1Char(';');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\'))
                ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            declarations << style.mid(start, i - start);
            start = i + 1;
        }
    }
    bool kept = inherited;
    bool important = false;
    for (const QString& d : qAsConst(declarations)) {
        const int colon = d.indexOf(QLatin1Char(':'));
        if (colon < 0 ||
            d.left(colon).trimmed().compare(QLatin1String("white-space"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = d.mid(colon + 1).trimmed().toLower();
        const bool isImportant = value.endsWith(QLatin1String("!important"));
        if (isImportant)
            value = value.chopped(10).trimmed();
        if (important && !isImportant)
            continue;
        if (value == QLatin1String("pre") || value == QLatin1String("pre-wrap") ||
            value == QLatin1String("break-spaces"))
            kept = true;
        else if (value == QLatin1String("normal") || value == QLatin1String("nowrap") ||
                 value == QLatin1String("pre-line") || value == QLatin1String("initial"))
            kept = false;
        else if (value == QLatin1String("inherit"))
            kept = inherited;
        else
            continue; // not a value of it: the declaration is dropped
        important = isImportant;
    }
    return kept;
}

// The longest run of blanks of `html` that the engine lays out as one piece: blanks in a row
// where white space is kept (pre, a style on the element or an ancestor), across the tags
// between them, up to a line end or a line break. Where blanks collapse they are one space.
int longestKeptBlanks(const QString& html, int* endsAt) {
    struct Open {
        QString name;
        bool keeps;
    };
    QVector<Open> open;
    int run = 0;
    int longest = 0;
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int close = html.indexOf(QLatin1Char('>'), i);
            if (close < 0)
                break;
            const QString tag = html.mid(i + 1, close - i - 1);
            i = close;
            const bool end = tag.startsWith(QLatin1Char('/'));
            QString name = tag.mid(end ? 1 : 0).section(QLatin1Char(' '), 0, 0).toLower();
            if (name.endsWith(QLatin1Char('/')))
                name.chop(1);
            if (name == QLatin1String("br")) {
                run = 0;
                continue;
            }
            if (end) {
                for (int k = open.size() - 1; k >= 0; --k) {
                    if (open.at(k).name == name) {
                        open.resize(k);
                        break;
                    }
                }
                continue;
            }
            if (name == QLatin1String("img") || name == QLatin1String("hr") || tag.endsWith(QLatin1Char('/')))
                continue;
            bool keeps = open.isEmpty() ? false : open.last().keeps;
            if (name == QLatin1String("pre") || name == QLatin1String("listing") ||
                name == QLatin1String("xmp") || name == QLatin1String("plaintext") ||
                name == QLatin1String("textarea"))
                keeps = true;
            const int at = tag.indexOf(QLatin1String(" style=\""));
            if (at >= 0) {
                const int from = at + 8;
                const int to = tag.indexOf(QLatin1Char('"'), from);
                keeps = styleKeepsBlanks(tag.mid(from, to < 0 ? -1 : to - from), keeps);
            }
            open.append({name, keeps});
            continue;
        }
        const bool kept = !open.isEmpty() && open.last().keeps;
        if (kept && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (++run > longest) {
                longest = run;
                *endsAt = i;
            }
        } else {
            run = 0;
        }
    }
    return longest;
}

void checkFirstPart(const QString& cut) {
    const LongBody::Parts parts =
        LongBody::prepare(cut, kPaneChars, LongBody::kRunChars, kPaneChars * LongBody::kMarkupPerChar,
                          kPaneChars / LongBody::kCharsPerTag);
    int tagFrom = -1;
    for (int i = 0; i < parts.shown.size(); ++i) {
        const QChar c = parts.shown.at(i);
        if (c == QLatin1Char('<'))
            tagFrom = i;
        else if (c == QLatin1Char('>') && tagFrom >= 0 && i - tagFrom > kLongestTag)
            fuzzFail("a long tag in the first part",
                     QString::number(i - tagFrom) + " characters: " + parts.shown.mid(tagFrom, 300));
    }
    // Where white space is kept, blanks in a row are one piece for the engine: 16 000 tabs took
    // it over a second.
    int endsAt = 0;
    const int blanks = longestKeptBlanks(parts.shown, &endsAt);
    if (blanks > LongBody::kRunChars) {
        const int from = qMax(0, parts.shown.lastIndexOf(QLatin1Char('<'), endsAt - blanks) - 100);
        fuzzFail("a long run of kept blanks in the first part",
                 QString::number(blanks) + " blanks: " + parts.shown.mid(from, 400));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Program program = read(data, size);
    const QByteArray bytes = build(program);
    if (bytes.isEmpty())
        return 0;
    const QString body = QString::fromUtf8(bytes);
    const auto cut = program.editor ? &cutToEditorHtml : &cutToMailHtml;
    const FuzzHeapPeak heap;
    qint64 cpu = processCpuMs();
    const QString once = cut(body);
    qint64 spent = processCpuMs() - cpu;
    if (heap.known() && heap.grownBytes() > memoryBoundBytes(bytes.size()))
        fuzzFail("too much memory", QString::number(heap.grownBytes() >> 20) + " MB for " +
                                        QString::number(bytes.size() >> 10) + " KB");
    // A body that is really slow is slow again, beside the dense bodies measured again then.
    if (spent > timeBoundMs(bytes.size(), false)) {
        cpu = processCpuMs();
        cut(body);
        spent = processCpuMs() - cpu;
        if (spent > timeBoundMs(bytes.size(), true))
            fuzzFail("slow body", QString::number(spent) + " ms for " + QString::number(bytes.size() >> 10) +
                                      " KB: " + body.left(300));
    }
    if (once.isNull())
        fuzzFail("no cut", body.left(300));
    checkFirstPart(once);
    return 0;
}
