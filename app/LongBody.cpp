#include "app/LongBody.h"

#include "app/SafeHtml.h"

#include <algorithm>
#include <limits>

#include <QStringList>
#include <QVector>

namespace {
// Elements without an end tag: they never stay open.
bool isVoid(const QString& name) {
    static const QStringList names{QStringLiteral("img"),  QStringLiteral("br"),    QStringLiteral("wbr"),
                                   QStringLiteral("hr"),   QStringLiteral("input"), QStringLiteral("meta"),
                                   QStringLiteral("link"), QStringLiteral("col"),   QStringLiteral("area"),
                                   QStringLiteral("base"), QStringLiteral("source")};
    return names.contains(name);
}

QString tagName(const QString& tag) {
    int i = tag.startsWith(QLatin1String("</")) ? 2 : 1;
    const int start = i;
    while (i < tag.size() && (tag.at(i).isLetterOrNumber()))
        ++i;
    return tag.mid(start, i - start).toLower();
}

// Length of the entity at `i` ("&amp;", "&#123;", "&CounterClockwiseContourIntegral;"), 0 when
// none starts there: read as the cut reads it, so a break never lands inside one it kept.
int entityLength(const QString& html, int i) { return htmlEntityLength(html, i); }

uint codePointAt(const QString& s, int i, int* units) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

bool isRegionalIndicator(uint u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }
bool isHangulLead(uint u) { return (u >= 0x1100 && u <= 0x115F) || (u >= 0xA960 && u <= 0xA97C); }
bool isHangulVowelOrTrail(uint u) { return (u >= 0x1160 && u <= 0x11FF) || (u >= 0xD7B0 && u <= 0xD7FB); }
bool isHangul(uint u) { return isHangulLead(u) || isHangulVowelOrTrail(u) || (u >= 0xAC00 && u <= 0xD7A3); }

// Whether `u` belongs to the grapheme cluster whose last code point is `prev`, of `count` code
// points so far: the extending characters of the extended clusters, enough for marks, joined
// emoji, flags and conjoining jamo.
bool extendsCluster(uint prev, uint u, int count) {
    switch (QChar::category(u)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    if (u == 0x200C || u == 0x200D)
        return true;
    if ((u >= 0x1F3FB && u <= 0x1F3FF) || (u >= 0xE0020 && u <= 0xE007F))
        return true; // skin tones, the tags of a subdivision flag
    if (prev == 0x200D)
        return u > 0x7F && !QChar::isSpace(u); // the next emoji of a joined sequence
    if (isRegionalIndicator(prev) && isRegionalIndicator(u))
        return count == 1; // a flag is a pair
    if (isHangulVowelOrTrail(u))
        return isHangul(prev);
    return isHangulLead(prev) && isHangul(u) && !isHangulVowelOrTrail(u);
}

// Code units of the grapheme cluster at `i`, one code point at least; `kept` of them are shown:
// at most LongBody::kClusterUnits, the marks beyond are dropped.
int clusterLength(const QString& s, int i, int* kept) {
    int len = 0;
    uint prev = codePointAt(s, i, &len);
    *kept = len;
    if (prev == '\n' || prev == '\r' || prev == '\t')
        return len; // nothing extends a control
    int count = 1;
    while (i + len < s.size()) {
        int units = 0;
        const uint u = codePointAt(s, i + len, &units);
        if (!extendsCluster(prev, u, count))
            break;
        len += units;
        if (*kept + units <= LongBody::kClusterUnits)
            *kept += units;
        prev = u;
        ++count;
    }
    return len;
}

// Characters the engine may break a line before or after anyway: spaces, and the ideographs,
// kana, Hangul syllables and full-width forms of East Asian text, which are written without
// spaces. A run of them needs no break point.
bool endsRun(uint u) {
    if (u == ' ' || u == '\t' || u == '\n')
        return true;
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x20000 && u <= 0x3FFFF);
}

// Whether the element of this start tag is seen to keep its white space as written (pre, or a
// style of "white-space: pre", "pre-wrap", "pre-line" or "break-spaces"): there a run of blanks
// is broken with a line break. Only the form of the break hangs on it.
bool keepsBlanks(const QString& name, const QString& tag) {
    if (name == QLatin1String("pre"))
        return true;
    const int at = tag.indexOf(QLatin1String("white-space"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    int v = at + 11;
    while (v < tag.size() && (tag.at(v) == QLatin1Char(':') || tag.at(v) == QLatin1Char(' ')))
        ++v;
    const QStringRef value = tag.midRef(v, 12);
    return value.startsWith(QLatin1String("pre"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("break-spaces"), Qt::CaseInsensitive);
}

// The characters of a cluster as HTML text: "<" always escaped (in HTML it has no tag after it),
// "&" and ">" too when the source is plain text.
void appendText(QString& out, const QStringRef& cluster, bool plain) {
    for (const QChar c : cluster) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (plain && c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (plain && c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
}

// The width of the text an element holds from `from` when it is one run of at most `run` units
// up to its end tag `</name>` (entities count one), else 0. Looks at a few runs' worth at most.
int shortWordWidth(const QString& html, int from, const QString& name, int run) {
    const int end = qMin(html.size(), from + run * 8);
    int width = 0;
    for (int j = from; j < end && width <= run;) {
        const QChar c = html.at(j);
        if (c == QLatin1Char('<')) {
            const bool closes = html.midRef(j, 2) == QLatin1String("</") &&
                                html.midRef(j + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0;
            return closes && width > 0 ? width : 0;
        }
        int units = 0;
        if (endsRun(codePointAt(html, j, &units)))
            return 0;
        const int entity = c == QLatin1Char('&') ? entityLength(html, j) : 0;
        j += entity > 0 ? entity : units;
        ++width;
    }
    return 0;
}

// Where a body is cut: its shown part, the index of the body where the rest begins (its length
// when nothing is cut), and the tags the rest opens again before it.
struct Split {
    QString shown;
    int restFrom = 0;
    QString reopened;
};

Split splitAny(const QString& html, int shown, int run, int markup, int tags, bool plain) {
    const int n = html.size();
    QString out;
    // A cut body needs room for its first part only: a cluster or an entity is a few units.
    const int expected = int(qMin<qint64>(n, qint64(shown) * 4));
    out.reserve(expected + expected / qMax(1, run) * 5 + 256);
    QStringList open;      // the opening tags, as written, of the elements open here
    QStringList names;     // and their names
    QVector<bool> keeping; // and whether each keeps its white space
    int keepers = 0;       // how many of them do
    int text = 0;
    int started = 0; // start tags in the part
    int inRun = 0;
    int inBlanks = 0; // blanks in a row
    bool noClose = plain;
    int i = 0;
    // Closed here, opened again at the start of the rest: both parts are whole. The rest is taken
    // as it is; its break points are made when it is shown.
    const auto cutHere = [&] {
        QString reopened;
        for (const QString& t : qAsConst(open))
            reopened += t;
        for (int k = names.size() - 1; k >= 0; --k)
            out += QLatin1String("</") + names.at(k) + QLatin1Char('>');
        return Split{out, i, reopened};
    };
    while (i < n) {
        const QChar c = html.at(i);
        // Once no ">" follows, every later "<" is text: looking again would cost the rest each time.
        const int close = c == QLatin1Char('<') && !noClose ? html.indexOf(QLatin1Char('>'), i) : -1;
        if (c == QLatin1Char('<') && close < 0)
            noClose = true;
        if (close >= 0) {
            // Before a start tag, so no element is closed only to be opened again empty.
            const bool starts = html.at(i + 1) != QLatin1Char('/');
            if (starts && (out.size() >= markup || started >= tags))
                return cutHere();
            const QString tag = html.mid(i, close - i + 1);
            const QString name = tagName(tag);
            // A task number or an address made a link is one word: when it would cross the end
            // of the line, the line breaks before it rather than inside it, and when it would
            // cross the end of the shown part, the part ends before it.
            const int width = starts && !isVoid(name) && (inRun > 0 || text > 0)
                                  ? shortWordWidth(html, close + 1, name, run)
                                  : 0;
            if (width > 0 && text > 0 && width > shown - text)
                return cutHere();
            if (starts)
                ++started;
            if (width > 0 && inRun > 0) {
                if (inRun + width > run) {
                    out += QLatin1String("<br>");
                    inRun = 0;
                    inBlanks = 0;
                }
            }
            if (tag.startsWith(QLatin1String("</"))) {
                // Only the innermost few: a stray end tag must not cost a walk of a deep stack.
                for (int k = names.size() - 1; k >= qMax(0, names.size() - 32); --k) {
                    if (names.at(k) == name) {
                        open.erase(open.begin() + k, open.end());
                        names.erase(names.begin() + k, names.end());
                        keepers -= int(std::count(keeping.cbegin() + k, keeping.cend(), true));
                        keeping.erase(keeping.begin() + k, keeping.end());
                        break;
                    }
                }
            } else if (!name.isEmpty() && !isVoid(name) && !tag.endsWith(QLatin1String("/>"))) {
                open.append(tag);
                names.append(name);
                keeping.append(keepsBlanks(name, tag));
                keepers += keeping.last() ? 1 : 0;
            }
            // A soft break point of the body's own (as U+200B below) is dropped: between
            // punctuation the engine lays a run of them out with the square of its length.
            if (name == QLatin1String("wbr")) {
                i = close + 1;
                continue;
            }
            if (name == QLatin1String("br")) {
                inRun = 0;
                inBlanks = 0;
            }
            out += tag;
            i = close + 1;
            continue;
        }
        if (text >= shown)
            return cutHere();
        if (c.unicode() == 0x200B) {
            ++i;
            continue;
        }
        const int entity = !plain && c == QLatin1Char('&') ? entityLength(html, i) : 0;
        int kept = entity;
        const int len = entity > 0 ? entity : clusterLength(html, i, &kept);
        int units = 0;
        const int width = entity > 0 ? 1 : kept;
        const uint u = entity == 0 ? codePointAt(html, i, &units) : 0;
        if (entity == 0 && endsRun(u)) {
            inRun = 0;
            // A run of blanks is broken as a word is, wherever it stands: before a tab or a space
            // more once the line is full of them. Inside an element seen to keep blanks with a
            // line break; elsewhere with a line end, which collapses with the blanks where they
            // collapse and ends the engine's piece where they are kept all the same (a style
            // written otherwise than read here, a sheet): telling the two apart by reading
            // styles read them otherwise than the engine does.
            const bool blank = u == ' ' || u == '\t';
            if (blank && inBlanks + 1 > run) {
                out += keepers > 0 ? QLatin1String("<br>") : QLatin1String("\n");
                inBlanks = 0;
            }
            inBlanks = blank ? inBlanks + 1 : 0;
        } else if (inRun + width > run) {
            out += QLatin1String("<br>");
            inRun = width;
            inBlanks = 0;
        } else {
            inRun += width;
            inBlanks = 0;
        }
        if (entity > 0)
            out += html.midRef(i, len);
        else
            appendText(out, html.midRef(i, kept), plain);
        i += len;
        text += width;
    }
    return {out, n, QString()};
}

LongBody::Parts partsOf(const Split& split, const QString& html) {
    if (split.restFrom >= html.size())
        return {split.shown, QString()};
    QString rest;
    rest.reserve(split.reopened.size() + html.size() - split.restFrom);
    rest += split.reopened;
    rest += html.midRef(split.restFrom);
    return {split.shown, rest};
}

LongBody::PackedParts packedOf(const Split& split, const QString& html, bool plain) {
    LongBody::PackedParts parts;
    parts.shown = split.shown;
    parts.restFrom = split.restFrom;
    if (split.restFrom < html.size()) {
        parts.rest = LongBody::Rest(split.reopened, QStringView(html).mid(split.restFrom), plain);
        parts.reopened = split.reopened.size();
    }
    return parts;
}

// A block of a packed text: its UTF-8 is made and compressed a block at a time, so that packing
// a long text costs a block beside it, not its whole UTF-8.
constexpr int kBlockUnits = 64 * 1024;
// Compressing harder gains little on text and costs the worker several times the time.
constexpr int kPackLevel = 1;

void packBlocks(QByteArray& out, QStringView text) {
    while (!text.isEmpty()) {
        int take = qMin(kBlockUnits, int(text.size()));
        if (take < text.size() && text.at(take - 1).isHighSurrogate())
            ++take; // a pair stays in one block
        const QByteArray utf8 = text.left(take).toUtf8();
        const QByteArray block = qCompress(utf8, kPackLevel);
        const quint32 len = quint32(block.size());
        const char header[4] = {char(len >> 24), char(len >> 16), char(len >> 8), char(len)};
        out.append(header, 4);
        out.append(block);
        text = text.mid(take);
    }
}

} // namespace

QString LongBody::showRestText() { return QStringLiteral("显示全部"); }

LongBody::Parts LongBody::prepare(const QString& html, int shown, int run, int markup, int tags) {
    return partsOf(splitAny(html, shown, run, markup, tags, false), html);
}

LongBody::Parts LongBody::prepareText(const QString& text, int shown, int run) {
    constexpr int all = std::numeric_limits<int>::max();
    return partsOf(splitAny(text, shown, run, all, all, true), text);
}

LongBody::PackedParts LongBody::preparePacked(const QString& html, int shown, int run, int markup, int tags) {
    return packedOf(splitAny(html, shown, run, markup, tags, false), html, false);
}

LongBody::PackedParts LongBody::preparePackedText(const QString& text, int shown, int run) {
    constexpr int all = std::numeric_limits<int>::max();
    return packedOf(splitAny(text, shown, run, all, all, true), text, true);
}

LongBody::Rest::Rest(QStringView reopened, QStringView rest, bool plain)
    : m_chars(int(reopened.size() + rest.size())), m_plain(plain) {
    packBlocks(m_packed, reopened);
    packBlocks(m_packed, rest);
    m_packed.squeeze();
}

QString LongBody::Rest::text() const {
    QString out;
    out.reserve(m_chars);
    const char* p = m_packed.constData();
    const char* const end = p + m_packed.size();
    while (end - p >= 4) {
        const auto byte = [p](int k) { return quint32(quint8(p[k])); };
        const int len = int(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
        p += 4;
        if (len > end - p)
            break;
        // With its size: a body's NUL would end the text there.
        const QByteArray utf8 = qUncompress(reinterpret_cast<const uchar*>(p), len);
        out += QString::fromUtf8(utf8.constData(), utf8.size());
        p += len;
    }
    return out;
}

QString LongBody::Rest::shown() const {
    if (m_chars == 0)
        return QString();
    const QString rest = text();
    return m_plain ? prepareText(rest, std::numeric_limits<int>::max()).shown
                   : prepare(rest, std::numeric_limits<int>::max()).shown;
}
