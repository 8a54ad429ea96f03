#pragma once
// The text the allow-list cut writes: the escaped text of the parser's tree, written straight onto
// the cut, and the cut of a body in which no tag can begin, made without a parse. The escapes are
// escapeHtml()'s own (entityOf), so that every way of writing a text escapes it alike.

#include <QString>

#include <limits>

namespace HtmlCut {

// The entity escapeHtml() writes for a character, or null for one it writes as it is.
inline const char* entityOf(unsigned short u) {
    switch (u) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// The entity of `u` written at `w`, which moves past it; false, with nothing written, for a
// character written as it is.
inline bool putEntity(QChar*& w, unsigned short u) {
    const char* entity = entityOf(u);
    if (!entity)
        return false;
    while (*entity)
        *w++ = QLatin1Char(*entity++);
    return true;
}

// Text as the parser hands it, without the control characters a second parse would read
// differently (NUL, CR and the like): what is cut once stays the same when cut again.
QString plainText(const char* utf8);

// escapeHtml(plainText(utf8)) written straight onto the end of `out`, a part at a time: one text
// of a large body decoded whole would be a second copy of it. False, with the text not all
// written, once `out` is longer than `limit`.
bool appendText(QString& out, const char* utf8, qint64 limit = std::numeric_limits<int>::max());

// escapeHtml(value) onto the end of `out`.
void appendEscaped(QString& out, const QString& value);

// The text of a body without any tag, in one pass. What xmp, iframe and noframes hold (up to
// their end tag) and everything after plaintext is text as written, tags and entities alike.
QString textOnly(const QString& html, bool escaped = true);

// A body in which no tag, comment or character reference can begin: the parser would read it
// as one text. Without a UTF-8 copy and a parse tree its cut is its escaped text alone (for a
// body of "<", eight times its size already). A lone surrogate or a byte-order mark, which the
// way through UTF-8 and the parser changes, takes the parser's way.
bool isTextOnly(const QString& html);

// The cut of a body isTextOnly() accepts, as the parser and appendText() make it: line ends as
// "\n", the characters plainText() drops left out, the rest escaped (or, for its text, not);
// sized exactly first.
QString cutTextOnly(const QString& html, bool escaped);

} // namespace HtmlCut
