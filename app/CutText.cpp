#include "app/CutText.h"

#include "app/HtmlTagRules.h"
#include "app/SafeHtml.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

#include <gumbo.h>

namespace HtmlCut {
namespace {

// escapeHtml(plainText(t)) written straight onto the end of `out`: the cut of a large body
// makes one buffer instead of two copies of every text.
void appendTextPart(QString& out, const QString& t) {
    // Sized exactly first: room for the longest replacement of every character would be six
    // times a large text.
    int grows = 0;
    for (const QChar c : t) {
        switch (c.unicode()) {
        case '&':
            grows += 4;
            break;
        case '<':
        case '>':
            grows += 3;
            break;
        case '"':
        case '\'':
            grows += 5;
            break;
        default:
            break;
        }
    }
    const int start = out.size();
    out.resize(start + t.size() + grows);
    QChar* w = out.data() + start;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (putEntity(w, u))
            continue;
        if (u == '\r')
            *w++ = QLatin1Char('\n');
        else if ((u >= 0x20 && u != 0x7F && u != 0xFFFD) || u == '\n' || u == '\t')
            *w++ = c;
    }
    out.resize(int(w - out.constData()));
}

// Whether a character of text stays in the cut, as the parser and plainText() leave it: the
// parser reads control characters and noncharacters as U+FFFD, which plainText() drops with the
// C0 controls other than line feed and tab.
bool keptInText(uint c) {
    if (c < 0x20)
        return c == '\n' || c == '\t';
    return !(c >= 0x7F && c <= 0x9F) && !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE &&
           c != 0xFFFD;
}

// The element of a start tag written from `from` (its '<') whose content the parser reads as
// text the walk shows: xmp, iframe, noframes, plaintext; GUMBO_TAG_UNKNOWN for any other tag.
GumboTag shownRawTextOf(const QString& html, int from) {
    int end = from + 1;
    while (end < html.size() && end - from <= 9 && html.at(end).unicode() < 128 &&
           isAsciiAlpha(char(html.at(end).unicode())))
        ++end;
    const QByteArray name = html.mid(from + 1, end - from - 1).toLatin1().toLower();
    const GumboTag tag = gumbo_tag_enum(name.constData());
    return tag == GUMBO_TAG_XMP || tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOFRAMES ||
                   tag == GUMBO_TAG_PLAINTEXT
               ? tag
               : GUMBO_TAG_UNKNOWN;
}

} // namespace

QString plainText(const char* utf8) {
    QString t = QString::fromUtf8(utf8);
    // Filtered in place: what is dropped only ever shortens it.
    QChar* w = t.data();
    const QChar* end = w + t.size();
    for (const QChar* r = w; r < end; ++r) {
        const ushort u = r->unicode();
        if (u == '\r')
            *w++ = QLatin1Char('\n');
        else if ((u >= 0x20 && u != 0x7F && u != 0xFFFD) || u == '\n' || u == '\t')
            *w++ = *r;
    }
    t.truncate(int(w - t.constData()));
    return t;
}

bool appendText(QString& out, const char* utf8, qint64 limit) {
    constexpr size_t kPart = 64 * 1024;
    const size_t total = std::strlen(utf8);
    if (limit < std::numeric_limits<int>::max()) {
        // Measured before it is written: one text of escapes past the limit is not grown first.
        qint64 length = out.size();
        for (size_t i = 0; i < total; ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            length += b == '&'               ? 5
                      : b == '<' || b == '>' ? 4
                      : b == '"'             ? 6
                      : b == '\''            ? 5
                      : (b & 0xC0) == 0x80   ? 0
                      : b >= 0xF0            ? 2
                                             : 1;
        }
        if (length > limit)
            return false;
    }
    for (size_t at = 0; at < total;) {
        size_t len = std::min(total - at, kPart);
        while (at + len < total && len > 1 && (static_cast<unsigned char>(utf8[at + len]) & 0xC0) == 0x80)
            --len; // not inside a character
        appendTextPart(out, QString::fromUtf8(utf8 + at, int(len)));
        at += len;
        if (out.size() > limit)
            return false;
    }
    return true;
}

void appendEscaped(QString& out, const QString& value) {
    for (const QChar c : value) {
        if (const char* entity = entityOf(c.unicode()))
            out += QLatin1String(entity);
        else
            out += c;
    }
}

QString textOnly(const QString& html, bool escaped) {
    QString text;
    text.reserve(html.size());
    bool inTag = false;
    int tagFrom = 0;
    // Its "&" escaped, so that the entities decoded below are only those of the text outside.
    const auto appendRaw = [&text](QStringView raw) {
        for (const QChar c : raw) {
            if (c == QLatin1Char('&'))
                text += QLatin1String("&amp;");
            else
                text += c;
        }
    };
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (inTag) {
            inTag = c != QLatin1Char('>');
            const GumboTag raw = inTag ? GUMBO_TAG_UNKNOWN : shownRawTextOf(html, tagFrom);
            if (raw == GUMBO_TAG_PLAINTEXT) {
                appendRaw(QStringView(html).mid(i + 1));
                break;
            }
            if (raw != GUMBO_TAG_UNKNOWN) {
                const QString close = QLatin1String("</") + QLatin1String(gumbo_normalized_tagname(raw));
                int end = html.indexOf(close, i + 1, Qt::CaseInsensitive);
                if (end < 0)
                    end = html.size();
                appendRaw(QStringView(html).mid(i + 1, end - i - 1));
                i = end - 1;
            }
            continue;
        }
        // As the parser reads it: a '<' that can begin no tag is text ("a < b", a run of "<").
        const ushort next = i + 1 < html.size() ? html.at(i + 1).unicode() : 0;
        if (c == QLatin1Char('<') && beginsTag(next)) {
            inTag = true;
            tagFrom = i;
        } else {
            text += c;
        }
    }
    // Only what a parse of the cut keeps: a NUL, a lone surrogate or a bare CR left in would be
    // read otherwise when the cut is cut again.
    const QString decoded = decodeHtmlEntities(text);
    QString().swap(text);
    QString kept;
    kept.reserve(decoded.size());
    for (int i = 0; i < decoded.size(); ++i) {
        const ushort u = decoded.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < decoded.size() &&
            QChar::isLowSurrogate(decoded.at(i + 1).unicode())) {
            if (keptInText(QChar::surrogateToUcs4(u, decoded.at(i + 1).unicode())))
                kept += decoded.midRef(i, 2);
            ++i;
        } else if (u == '\r') {
            if (i + 1 >= decoded.size() || decoded.at(i + 1) != QLatin1Char('\n'))
                kept += QLatin1Char('\n');
        } else if (!QChar::isSurrogate(u) && keptInText(u)) {
            kept += QChar(u);
        }
    }
    return escaped ? escapeHtml(kept) : kept;
}

bool isTextOnly(const QString& html) {
    const QChar* p = html.constData();
    const int n = html.size();
    for (int i = 0; i < n; ++i) {
        const ushort u = p[i].unicode();
        if (u == '&' || u == 0xFEFF)
            return false;
        if (u == '<' && i + 1 < n) {
            const ushort next = p[i + 1].unicode();
            if (beginsTag(next))
                return false;
        }
        if (QChar::isSurrogate(u)) {
            if (!QChar::isHighSurrogate(u) || i + 1 >= n || !QChar::isLowSurrogate(p[i + 1].unicode()))
                return false;
            ++i;
        }
    }
    return true;
}

QString cutTextOnly(const QString& html, bool escaped) {
    const QChar* p = html.constData();
    const int n = html.size();
    // The length of what character i (and its low surrogate) becomes; `pair` when it has one.
    const auto lengthAt = [p, n, escaped](int i, bool& pair) -> int {
        const ushort u = p[i].unicode();
        pair = false;
        switch (u) {
        case '&':
        case '\'':
            return escaped ? 5 : 1; // "&amp;", "&#39;"
        case '<':
        case '>':
            return escaped ? 4 : 1;
        case '"':
            return escaped ? 6 : 1;
        case '\r':
            return (i + 1 < n && p[i + 1].unicode() == '\n') ? 0 : 1;
        default:
            if (QChar::isHighSurrogate(u)) { // isTextOnly() let only whole pairs through
                pair = true;
                return keptInText(QChar::surrogateToUcs4(u, p[i + 1].unicode())) ? 2 : 0;
            }
            return keptInText(u) ? 1 : 0;
        }
    };
    qint64 size = 0;
    bool pair = false;
    for (int i = 0; i < n; ++i) {
        size += lengthAt(i, pair);
        i += pair ? 1 : 0;
    }
    QString out(int(size), Qt::Uninitialized);
    QChar* w = out.data();
    for (int i = 0; i < n; ++i) {
        const int length = lengthAt(i, pair);
        const ushort u = p[i].unicode();
        if (!escaped && u != '\r') {
            for (int k = 0; k < length; ++k)
                *w++ = p[i + k];
            i += pair ? 1 : 0;
            continue;
        }
        if (u == '\r') {
            if (length)
                *w++ = QLatin1Char('\n');
        } else if (!putEntity(w, u)) {
            for (int k = 0; k < length; ++k)
                *w++ = p[i + k];
        }
        i += pair ? 1 : 0;
    }
    return out;
}

} // namespace HtmlCut
