#include "im/chatview/MsgHtmlNormalize.h"

#include <QRegExp>

namespace {

QRegExp ci(const QString& pattern) { return QRegExp(pattern, Qt::CaseInsensitive); }

bool isLower(QChar c, char lower) { return c.toLower() == QLatin1Char(lower); }

// What the pattern "(<body[^>]*>)(.*)(</body>)" captures between the tags, without searching to
// the end of the text from every "<body". A later start has its ">" no earlier, so only the first
// can match.
QString bodyPart(const QString& html) {
    const int open = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const int gt = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open + 5);
    const int close = gt < 0 ? -1 : html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    return close > gt ? html.mid(gt + 1, close - gt - 1) : html;
}

// Replaces what the pattern "<…[^>]*>" (or "<…[^>]*/>" when `slashed`) matches with `with`,
// where `opens(i)` tells whether the "<" at i begins the "<…" of `skip` characters. A pattern
// searches to the end of the text from every start, the square of a run of unclosed starts; here
// the first ">" is found once for all the starts before it.
template <typename Opens>
QString replaceTags(const QString& text, int skip, Opens opens, bool slashed, QLatin1String with) {
    QString out;
    out.reserve(text.size());
    int pos = 0;
    int gt = -1; // the first ">" at or after the last place looked from
    for (int i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        if (!opens(i))
            continue;
        if (gt < i + skip)
            gt = text.indexOf(QLatin1Char('>'), i + skip);
        if (gt < 0)
            break; // no tag can close after this or any later start
        if (slashed && (gt - 1 < i + skip || text.at(gt - 1) != QLatin1Char('/')))
            continue;
        out += text.midRef(pos, i - pos);
        out += with;
        pos = gt + 1;
        i = gt;
    }
    out += text.midRef(pos);
    return out;
}

// The break tags, as "<br[^>]*/>" and then "<br[^>]*>" replaced by a line end.
QString breaksToLineEnds(const QString& text) {
    const auto br = [](const QString& t) {
        return [&t](int i) {
            return i + 2 < t.size() && isLower(t.at(i + 1), 'b') && isLower(t.at(i + 2), 'r');
        };
    };
    const QString slashed = replaceTags(text, 3, br(text), true, QLatin1String("\r\n"));
    return replaceTags(slashed, 3, br(slashed), false, QLatin1String("\r\n"));
}

// The end tags of blocks, as "</p>", "</div>", … replaced one after another by a line end. A
// match holds one "<" and none can overlap another, so one pass over the "<" finds them all,
// where a search per tag costs twelve passes over a body of "<".
QString blockEndsToLineEnds(const QString& text) {
    static const char* const names[] = {"p",  "div", "dl", "h1", "h2", "h3",
                                        "h4", "h5",  "h6", "ol", "ul", "blockquote"};
    const int n = text.size();
    QString out;
    out.reserve(n);
    int pos = 0;
    for (int i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        if (i + 1 >= n || text.at(i + 1) != QLatin1Char('/'))
            continue;
        for (const char* name : names) {
            const int len = int(qstrlen(name));
            if (i + 2 + len >= n || text.at(i + 2 + len) != QLatin1Char('>'))
                continue;
            int k = 0;
            while (k < len && isLower(text.at(i + 2 + k), name[k]))
                ++k;
            if (k < len)
                continue;
            out += text.midRef(pos, i - pos);
            out += QLatin1String("\r\n");
            pos = i + 3 + len;
            i = pos - 1;
            break;
        }
    }
    out += text.midRef(pos);
    return out;
}

bool isImgLetter(QChar c) { return isLower(c, 'i') || isLower(c, 'm') || isLower(c, 'g'); }

// Every tag but the picture tag goes: the plain expression keeps any tag whose name begins with
// i, m or g, which would let an iframe, a meta refresh or an input through. The same as removing
// "<[^img][^>]*>" and then "<(?!img[\s/>])[img][^>]*>".
void stripTags(QString& text) {
    const QLatin1String none("");
    const auto notImgLetter = [&text](int i) { return i + 1 < text.size() && !isImgLetter(text.at(i + 1)); };
    text = replaceTags(text, 2, notImgLetter, false, none);
    const auto notPicture = [&text](int i) {
        const int n = text.size();
        if (i + 1 >= n || !isImgLetter(text.at(i + 1)))
            return false;
        const QChar after = i + 4 < n ? text.at(i + 4) : QChar();
        const bool img = i + 4 < n && isLower(text.at(i + 1), 'i') && isLower(text.at(i + 2), 'm') &&
                         isLower(text.at(i + 3), 'g') &&
                         (after.isSpace() || after == QLatin1Char('/') || after == QLatin1Char('>'));
        return !img;
    };
    text = replaceTags(text, 2, notPicture, false, none);
}

void cutTrailingBreak(QString& text) {
    if (text.endsWith(QLatin1String("<br>")))
        text.truncate(text.lastIndexOf(QLatin1String("<br>")));
}

} // namespace

QString msgHtmlFromPaste(const QString& html) {
    QString text = bodyPart(html);
    text = breaksToLineEnds(text);
    text = blockEndsToLineEnds(text);
    stripTags(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.remove(ci(QStringLiteral("\r|\n")));
    text.replace(ci(QStringLiteral("(<br>)+")), QStringLiteral("<br>"));
    cutTrailingBreak(text);
    return text;
}

QString msgHtmlFromEditor(const QString& html) {
    QString text = bodyPart(html);
    text = breaksToLineEnds(text);
    stripTags(text);
    text.replace(QLatin1String("\r\n\n"), QLatin1String("<br>"));
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(ci(QStringLiteral("\r|\n")), QStringLiteral("<br>"));
    if (text.startsWith(QLatin1String("<br>")))
        text.remove(0, 4);
    cutTrailingBreak(text);
    return text;
}
