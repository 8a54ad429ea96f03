// Long bodies built from a grammar of markup fragments through the mail or editor allow-list,
// failing on time or memory beyond the cutter's bound. The input is a small program: its first
// bytes give the body's length (100 KB to 1 MB) and the cutter, the rest a few units of
// fragments (formatting with short or long attributes, lists, tables, SVG and MathML, entities,
// text), the first repeated as a prefix and the others repeated interleaved up to the length. A
// number in a fragment counts up, so that formatting elements differ from each other as the
// parser's list of them tells them apart. Most programs also draw on runs of blanks in and out of
// pre, of line ends, long attribute values and the elements whose content is raw text. Beside
// the cut's own cost, the first part the mail pane lays out of it may hold no tag longer than a
// few kept values. A cost that grows faster than the body, the next shape to cut, shows here
// first; the safety and stability of cuts are the other targets' part.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "FuzzHeapPeak.h"
#include "FuzzHtmlCut.h"
#include "app/LongBody.h"

namespace {

// "@" is a number that counts up, "~" a run of 200 letters, "%" a value of 256 K characters.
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
    "</textarea>", "<listing>"};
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

void appendUnit(QByteArray& body, const QByteArray& unit, int& counter) {
    for (const char c : unit) {
        if (c == '@')
            body += QByteArray::number(counter++);
        else if (c == '~')
            body += QByteArray(200, 'y');
        else if (c == '%')
            body += QByteArray("color:red;").repeated(26 * 1024);
        else
            body += c;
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
