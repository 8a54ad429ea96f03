#include "app/SafeHtml.h"

#include <algorithm>
#include <cstring>

#include "app/CutText.h"
#include "app/HtmlTagRules.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QRegExp>
#include <QUrl>

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isAsciiHex(QChar c) {
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// "&#123;", "&#x1F600;" or "&name;" exactly at pos. Looks at most 34 characters: a search from
// pos on would read to the end of the text for every "&" of a body full of them.
bool entityAt(const QString& text, int pos, int* length) {
    const int n = text.size();
    if (pos >= n || text.at(pos) != QLatin1Char('&'))
        return false;
    int i = pos + 1;
    auto run = [&](auto accepts, int most) {
        const int start = i;
        while (i < n && i - start < most && accepts(text.at(i)))
            ++i;
        return i - start;
    };
    int digits = 0;
    if (i < n && text.at(i) == QLatin1Char('#')) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
            ++i;
            digits = run(isAsciiHex, 6);
        } else {
            digits = run(isAsciiDigit, 7);
        }
    } else if (i < n && isAsciiLetter(text.at(i))) {
        ++i;
        digits = run([](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); }, 31);
    }
    if (digits == 0 || i >= n || text.at(i) != QLatin1Char(';'))
        return false;
    *length = i - pos + 1;
    return true;
}

// Where the content of the element whose start tag is at `from` (its ">" at `close`) ends with
// its end tag, when the cuts drop that element and the parser reads its content as text: past
// that end tag, or the body's end without one. 0 for any other tag.
int droppedRawTextEnd(const QString& html, int from, int close) {
    int end = from + 1;
    while (end < close && end - from <= 9 && html.at(end).unicode() < 128 &&
           HtmlCut::isAsciiAlpha(char(html.at(end).unicode())))
        ++end;
    const auto delimits = [&html](int at) {
        const ushort u = at < html.size() ? html.at(at).unicode() : ushort('>');
        return u == '>' || u == '/' || (u < 128 && HtmlCut::isBlank(char(u)));
    };
    if (end == from + 1 || !delimits(end))
        return 0;
    // Named on the stack: a body of small tags is mostly tags.
    char name[12] = {};
    for (int k = from + 1; k < end; ++k)
        name[k - from - 1] = char(html.at(k).toLower().unicode());
    const GumboTag tag = gumbo_tag_enum(name);
    if (tag == GUMBO_TAG_UNKNOWN || !HtmlCut::has(tag, HtmlCut::RawText) ||
        HtmlCut::ruleFor(tag) != HtmlCut::Rule::Drop)
        return 0;
    const QString endName = QLatin1String("</") + QLatin1String(name);
    int endTag = html.indexOf(endName, close + 1, Qt::CaseInsensitive);
    while (endTag >= 0 && !delimits(endTag + endName.size()))
        endTag = html.indexOf(endName, endTag + 1, Qt::CaseInsensitive);
    if (endTag < 0)
        return html.size();
    const int endClose = html.indexOf(QLatin1Char('>'), endTag);
    return endClose < 0 ? html.size() : endClose + 1;
}

bool underFolder(const QString& cleanPath, const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    return cleanPath.startsWith(base) && cleanPath.size() > base.size();
}

} // namespace

int htmlEntityLength(const QString& text, int pos) {
    int len = 0;
    return entityAt(text, pos, &len) ? len : 0;
}

QString escapeHtml(const QString& text) {
    // Sized exactly first: grown as it is written, a text of "<" would reach eight times its size;
    // a text with nothing to escape is handed back itself, shared.
    int grows = 0;
    for (const QChar c : text)
        if (const char* entity = HtmlCut::entityOf(c.unicode()))
            grows += int(std::strlen(entity)) - 1;
    if (grows == 0)
        return text;
    QString out(text.size() + grows, Qt::Uninitialized);
    QChar* w = out.data();
    for (const QChar c : text)
        if (!HtmlCut::putEntity(w, c.unicode()))
            *w++ = c;
    return out;
}

QString escapeHtmlText(const QString& text) {
    // Sized exactly first: grown as it is written, the escape of a megabyte of "<" (four
    // million characters) would reach twice that.
    const auto escaped = [](QChar c) { return QLatin1String(HtmlCut::entityOf(c.unicode())); };
    int size = 0;
    for (int i = 0; i < text.size(); ++i) {
        int len = 0;
        if (text.at(i) == QLatin1Char('&') && entityAt(text, i, &len)) {
            size += len;
            i += len - 1;
            continue;
        }
        const QLatin1String e = escaped(text.at(i));
        size += e.size() ? e.size() : 1;
    }
    QString out;
    out.reserve(size);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        int len = 0;
        if (c == QLatin1Char('&') && entityAt(text, i, &len)) {
            out += text.midRef(i, len);
            i += len - 1;
            continue;
        }
        const QLatin1String e = escaped(c);
        if (e.size())
            out += e;
        else
            out += c;
    }
    return out;
}

QString decodeHtmlEntities(const QString& html) {
    QString out;
    out.reserve(html.size());
    for (int i = 0; i < html.size(); ++i) {
        int len = 0;
        if (html.at(i) != QLatin1Char('&') || !entityAt(html, i, &len)) {
            out += html.at(i);
            continue;
        }
        const QString name = html.mid(i + 1, len - 2);
        QString decoded;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code =
                (name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')))
                    ? name.midRef(2).toUInt(&ok, 16)
                    : name.midRef(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                decoded = QString::fromUcs4(&code, 1);
        } else if (name == QLatin1String("amp")) {
            decoded = QStringLiteral("&");
        } else if (name == QLatin1String("lt")) {
            decoded = QStringLiteral("<");
        } else if (name == QLatin1String("gt")) {
            decoded = QStringLiteral(">");
        } else if (name == QLatin1String("quot")) {
            decoded = QStringLiteral("\"");
        } else if (name == QLatin1String("apos")) {
            decoded = QStringLiteral("'");
        } else if (name == QLatin1String("nbsp")) {
            decoded = QChar(0xA0);
        }
        if (decoded.isEmpty()) {
            out += html.at(i);
            continue;
        }
        out += decoded;
        i += len - 1;
    }
    return out;
}

bool isSafeColour(const QString& colour) {
    static const QRegExp re(QStringLiteral("[0-9A-Fa-f]{3,6}"));
    return re.exactMatch(colour);
}

bool isInUserMediaFolder(const QString& path, bool withVoice) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!QDir::isAbsolutePath(clean) || clean.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return false;
    return underFolder(clean, userImageDir()) || underFolder(clean, userTempDir()) ||
           (withVoice && underFolder(clean, soundDir()));
}

bool isAllowedImageSource(const QString& src) {
    if (src.startsWith(QLatin1String(":/")) || src.startsWith(QLatin1String("qrc:/")) ||
        src.startsWith(QLatin1String("faceimages/")))
        return true;
    if (src.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        src.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return true;
    if (src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(src);
        return url.isLocalFile() && isInUserMediaFolder(url.toLocalFile());
    }
    if (src.contains(QLatin1Char(':')) && !QDir::isAbsolutePath(src))
        return false; // some other scheme
    return isInUserMediaFolder(src);
}

QString cutToAllowedHtml(const QString& html) {
    static const QRegExp brTag(QStringLiteral("<br(\\s[^>]*)?/?>"), Qt::CaseInsensitive);
    static const QRegExp imgTag(QStringLiteral("<img\\s[^>]*>"), Qt::CaseInsensitive);
    static const QRegExp srcAttr(QStringLiteral("\\ssrc\\s*=\\s*\"([^\"]*)\""), Qt::CaseInsensitive);

    QString out; // sized once a tag is found: a body of text alone is its escape
    int textStart = 0;
    auto flushText = [&](int end) {
        if (end <= textStart)
            return;
        // A body that is all text is its escape: no copy of it, and no second buffer grown to
        // the escape's length (a megabyte of "<" is four million characters).
        if (textStart == 0 && end == html.size() && out.isEmpty())
            out = escapeHtmlText(html);
        else
            out += escapeHtmlText(html.mid(textStart, end - textStart));
    };
    int i = 0;
    while (i < html.size()) {
        if (html.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        const int close = html.indexOf(QLatin1Char('>'), i + 1);
        if (close < 0)
            break; // the rest is text, "<" escaped with it
        if (out.capacity() == 0)
            out.reserve(html.size());
        flushText(i);
        // Only line breaks and pictures are kept: any other tag is dropped unread, without a copy
        // of it or a pattern run over it (a body of small tags is mostly tags), and a bare line
        // break needs no pattern either.
        const QStringView whole = QStringView(html).mid(i, close - i + 1);
        const QStringView name = whole.mid(1, 3);
        const bool mayBeKept = name.startsWith(QLatin1String("br"), Qt::CaseInsensitive) ||
                               name.startsWith(QLatin1String("img"), Qt::CaseInsensitive);
        const bool bareBreak = whole.compare(QLatin1String("<br>"), Qt::CaseInsensitive) == 0 ||
                               whole.compare(QLatin1String("<br/>"), Qt::CaseInsensitive) == 0;
        const QString tag = mayBeKept && !bareBreak ? whole.toString() : QString();
        // What the editor and mail cuts drop with its element (a style sheet, a script, a
        // title) goes here too; the parser reads it as text up to its own end tag.
        const int dropped = droppedRawTextEnd(html, i, close);
        if (dropped > 0) {
            i = dropped;
            textStart = i;
            continue;
        }
        if (bareBreak || (mayBeKept && brTag.exactMatch(tag))) {
            out += QLatin1String("<br>");
        } else if (mayBeKept && imgTag.exactMatch(tag)) {
            QRegExp src = srcAttr;
            // The source holds neither '"' nor '>', so it cannot leave its attribute; it stays
            // as written, because the image cache is keyed by the address exactly. No address
            // holds '<' or a control character, and the line ends that follow would become tags
            // inside the attribute.
            const QString address = src.indexIn(tag) >= 0 ? src.cap(1) : QString();
            if (!address.isEmpty() && address.size() <= kLongestKeptValue && isAllowedImageSource(address) &&
                std::none_of(address.cbegin(), address.cend(),
                             [](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char('<'); }))
                out += QLatin1String("<img src=\"") + address + QLatin1String("\">");
        }
        i = close + 1;
        textStart = i;
    }
    flushText(html.size());
    return out;
}

QString jsEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '\'' || u == '"' || u == '<' || u == '>' || u == '&' || u < 0x20 ||
            u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
