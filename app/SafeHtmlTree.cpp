// The editor allow-list: an HTML5 parse of the text and one walk of its body.
#include "app/SafeHtml.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <future>
#include <vector>

#include <gumbo.h>

namespace {

enum class Rule { Keep, Unwrap, Drop };

// Elements kept with their allowed attributes; elements whose content goes with them.
Rule ruleFor(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_BR: case GUMBO_TAG_DIV: case GUMBO_TAG_SPAN: case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG: case GUMBO_TAG_I: case GUMBO_TAG_EM: case GUMBO_TAG_U: case GUMBO_TAG_S:
    case GUMBO_TAG_STRIKE: case GUMBO_TAG_DEL: case GUMBO_TAG_INS: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP:
    case GUMBO_TAG_FONT: case GUMBO_TAG_UL: case GUMBO_TAG_OL: case GUMBO_TAG_LI: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE: case GUMBO_TAG_CODE: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
    case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_TABLE: case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION: case GUMBO_TAG_HR: case GUMBO_TAG_A: case GUMBO_TAG_IMG: case GUMBO_TAG_SMALL:
    case GUMBO_TAG_BIG: case GUMBO_TAG_CENTER:
        return Rule::Keep;
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED: case GUMBO_TAG_APPLET:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT: case GUMBO_TAG_OPTION: case GUMBO_TAG_BUTTON: case GUMBO_TAG_INPUT:
    case GUMBO_TAG_FORM: case GUMBO_TAG_TITLE: case GUMBO_TAG_HEAD: case GUMBO_TAG_META: case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE: case GUMBO_TAG_SVG: case GUMBO_TAG_MATH: case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_SOURCE: case GUMBO_TAG_XMP: case GUMBO_TAG_PLAINTEXT:
        return Rule::Drop;
    default:
        return Rule::Unwrap;
    }
}

bool isVoid(GumboTag tag) { return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR || tag == GUMBO_TAG_IMG; }

bool allDigits(const QString& v, int maxLen)
{
    if (v.isEmpty() || v.size() > maxLen)
        return false;
    for (const QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A colour: "#" and 3 to 6 hex digits, or a plain colour word.
bool isColourValue(const QString& v)
{
    if (v.startsWith(QLatin1Char('#')))
        return isSafeColour(v.mid(1));
    if (v.isEmpty() || v.size() > 20)
        return false;
    for (const QChar c : v)
        if (!c.isLetter() || c.unicode() > 0x7F)
            return false;
    return true;
}

// A font family list: letters (any script), digits, blanks, commas, hyphens and quotes.
bool isFontFace(const QString& v)
{
    if (v.isEmpty() || v.size() > 100)
        return false;
    for (const QChar c : v)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-')
              || c == QLatin1Char('_')))
            return false;
    return true;
}

// One declaration value of the kept properties: lengths, numbers, colours and keywords, never a
// function (url(), expression()), an escape or a comment.
bool isPlainCssValue(const QString& v)
{
    if (v.isEmpty() || v.size() > 120)
        return false;
    for (const QChar c : v) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            continue;
        if (QStringLiteral(" #.,%-+").contains(c))
            continue;
        return false;
    }
    return true;
}

QString cleanStyle(const QString& style)
{
    static const QSet<QString> allowed{
        QStringLiteral("color"), QStringLiteral("background-color"), QStringLiteral("font-size"),
        QStringLiteral("font-family"), QStringLiteral("font-weight"), QStringLiteral("font-style"),
        QStringLiteral("text-decoration"), QStringLiteral("text-align"), QStringLiteral("text-indent"),
        QStringLiteral("line-height"), QStringLiteral("margin"), QStringLiteral("margin-left"),
        QStringLiteral("margin-right"), QStringLiteral("margin-top"), QStringLiteral("margin-bottom"),
        QStringLiteral("padding"), QStringLiteral("padding-left"), QStringLiteral("padding-right"),
        QStringLiteral("padding-top"), QStringLiteral("padding-bottom"), QStringLiteral("border"),
        QStringLiteral("border-collapse"), QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("vertical-align"), QStringLiteral("white-space")};
    QStringList kept;
    for (const QString& decl : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = decl.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = decl.left(colon).trimmed().toLower();
        const QString value = decl.mid(colon + 1).trimmed();
        if (!allowed.contains(name))
            continue;
        const bool ok = name == QLatin1String("font-family") ? isFontFace(QString(value).remove(QLatin1Char('\'')).remove(QLatin1Char('"')))
                                                            : isPlainCssValue(value);
        if (ok)
            kept << name + QLatin1String(": ") + (name == QLatin1String("font-family")
                                                       ? QString(value).remove(QLatin1Char('\'')).remove(QLatin1Char('"'))
                                                       : value);
    }
    return kept.join(QLatin1String("; "));
}

// Where the cut text goes: the editor's own pages, or a mail frame that loads nothing but
// pictures from the web, and those only when the user asks.
enum class Target { Editor, Mail };

bool isWebPicture(const QString& src)
{
    return src.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || src.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The value of an attribute the element keeps, or a null string.
QString keptAttribute(GumboTag tag, const QString& name, const QString& value, Target target)
{
    if (name == QLatin1String("style")) {
        const QString s = cleanStyle(value);
        return s.isEmpty() ? QString() : s;
    }
    if (name == QLatin1String("align"))
        return QStringList{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                           QStringLiteral("justify")}
                       .contains(value.toLower())
                   ? value.toLower()
                   : QString();
    switch (tag) {
    case GUMBO_TAG_A:
        if (name == QLatin1String("href"))
            return isAllowedLinkTarget(value.trimmed()) ? value.trimmed() : QString();
        if (name == QLatin1String("title"))
            return value;
        return QString();
    case GUMBO_TAG_IMG:
        if (name == QLatin1String("src")) {
            const QString src = value.trimmed();
            if (target == Target::Mail)
                return isWebPicture(src) ? src : QString();
            return isAllowedImageSource(src) && !value.startsWith(QLatin1String("faceimages/")) ? src : QString();
        }
        if (name == QLatin1String("width") || name == QLatin1String("height"))
            return allDigits(value, 5) ? value : QString();
        if (name == QLatin1String("alt") || name == QLatin1String("title"))
            return value;
        return QString();
    case GUMBO_TAG_FONT:
        if (name == QLatin1String("color"))
            return isColourValue(value) ? value : QString();
        if (name == QLatin1String("size"))
            return allDigits(value, 1) ? value : QString();
        if (name == QLatin1String("face"))
            return isFontFace(value) ? value : QString();
        return QString();
    case GUMBO_TAG_TD: case GUMBO_TAG_TH:
        if (name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
            return allDigits(value, 3) ? value : QString();
        if (name == QLatin1String("width") || name == QLatin1String("valign"))
            return isPlainCssValue(value) ? value : QString();
        return QString();
    case GUMBO_TAG_TABLE:
        if (name == QLatin1String("border") || name == QLatin1String("cellpadding")
            || name == QLatin1String("cellspacing"))
            return allDigits(value, 3) ? value : QString();
        if (name == QLatin1String("width"))
            return isPlainCssValue(value) ? value : QString();
        return QString();
    case GUMBO_TAG_OL:
        return name == QLatin1String("start") && allDigits(value, 6) ? value : QString();
    default:
        return QString();
    }
}

// Text as the parser hands it, without the control characters a second parse would read
// differently (NUL, CR and the like): what is cut once stays the same when cut again.
QString plainText(const char* utf8)
{
    QString t = QString::fromUtf8(utf8);
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u == '\r')
            out += QLatin1Char('\n');
        else if ((u >= 0x20 && u != 0x7F && u != 0xFFFD) || u == '\n' || u == '\t')
            out += c;
    }
    return out;
}

QLatin1String tagName(const GumboElement& e) { return QLatin1String(gumbo_normalized_tagname(e.tag)); }

// escapeHtml(plainText(utf8)) written straight onto the end of `out`: the cut of a large body
// makes one buffer instead of two copies of every text.
void appendText(QString& out, const char* utf8)
{
    const QString t = QString::fromUtf8(utf8);
    if (t.isEmpty())
        return;
    const int start = out.size();
    out.resize(start + t.size() * 6); // "&quot;" is the longest replacement
    QChar* w = out.data() + start;
    const auto put = [&w](const char* s) {
        while (*s)
            *w++ = QLatin1Char(*s++);
    };
    for (const QChar c : t) {
        const ushort u = c.unicode();
        switch (u) {
        case '&': put("&amp;"); break;
        case '<': put("&lt;"); break;
        case '>': put("&gt;"); break;
        case '"': put("&quot;"); break;
        case '\'': put("&#39;"); break;
        case '\r': *w++ = QLatin1Char('\n'); break;
        default:
            if ((u >= 0x20 && u != 0x7F && u != 0xFFFD) || u == '\n' || u == '\t')
                *w++ = c;
        }
    }
    out.resize(int(w - out.constData()));
}

// escapeHtml(value) onto the end of `out`.
void appendEscaped(QString& out, const QString& value)
{
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
}


// The deepest nesting the text could build, by counting start and end tags in one pass (void
// elements and "/>" do not nest). The parser's tree building costs about the square of the
// depth, so a body that could nest deeper than any editor writes keeps its text only.
// With `topLevel`, the same pass also lists where a start tag opens with every earlier tag
// closed: places where the body falls into pieces that parse alone as they parse in the whole.
// Anything the count may read wrongly (comments, raw text, quotes around "<" or ">", "/>" on an
// element that nests) leaves the list empty.
int nestingBound(const QString& html, QVector<int>* topLevel = nullptr)
{
    static const QSet<QString> voids{QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"),
                                     QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link"),
                                     QStringLiteral("wbr"), QStringLiteral("col"), QStringLiteral("area"),
                                     QStringLiteral("base"), QStringLiteral("embed"), QStringLiteral("param"),
                                     QStringLiteral("source"), QStringLiteral("track")};
    static const QSet<QString> rawText{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("textarea"),
                                       QStringLiteral("title"), QStringLiteral("xmp"), QStringLiteral("plaintext"),
                                       QStringLiteral("noscript"), QStringLiteral("noembed"), QStringLiteral("noframes"),
                                       QStringLiteral("iframe"), QStringLiteral("template"), QStringLiteral("svg"),
                                       QStringLiteral("math"), QStringLiteral("select")};
    bool splittable = topLevel != nullptr;
    int depth = 0;
    int deepest = 0;
    const int n = html.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (html.at(i) != QLatin1Char('<'))
            continue;
        if (html.at(i + 1) == QLatin1Char('/')) {
            depth = qMax(0, depth - 1);
            continue;
        }
        if (!html.at(i + 1).isLetter()) {
            splittable = splittable && html.at(i + 1) != QLatin1Char('!') && html.at(i + 1) != QLatin1Char('?');
            continue;
        }
        int j = i + 1;
        while (j < n && html.at(j).isLetterOrNumber() && j - i <= 12)
            ++j;
        const QString name = html.mid(i + 1, j - i - 1).toLower();
        int close = j;
        int quotes = 0;
        while (close < n && html.at(close) != QLatin1Char('>') && html.at(close) != QLatin1Char('<')) {
            quotes += html.at(close) == QLatin1Char('"') || html.at(close) == QLatin1Char('\'');
            ++close;
        }
        const bool selfClosed = close < n && html.at(close) == QLatin1Char('>') && html.at(close - 1) == QLatin1Char('/');
        const bool isVoidName = voids.contains(name);
        if (splittable) {
            if (close >= n || html.at(close) != QLatin1Char('>') || (quotes & 1) || (selfClosed && !isVoidName)
                || rawText.contains(name))
                splittable = false;
            else if (depth == 0 && i > 0)
                topLevel->append(i);
        }
        if (!isVoidName && !selfClosed)
            deepest = qMax(deepest, ++depth);
        i = close - 1;
    }
    if (topLevel && !splittable)
        topLevel->clear();
    return deepest;
}

// The text of a body without any tag, in one pass.
QString textOnly(const QString& html)
{
    QString text;
    text.reserve(html.size());
    bool inTag = false;
    for (const QChar c : html) {
        if (inTag) {
            inTag = c != QLatin1Char('>');
            continue;
        }
        if (c == QLatin1Char('<'))
            inTag = true;
        else
            text += c;
    }
    return escapeHtml(decodeHtmlEntities(text));
}

constexpr int kDeepestNesting = 256;

} // namespace

bool isAllowedLinkTarget(const QString& href)
{
    return href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

namespace {

// One piece of a body (or all of it) through the parser and the allow-list walk.
QString cutPiece(const QString& html, Target target)
{
    const QByteArray bytes = html.toUtf8();
    // Parsed as the content of an element, so that what the page gets is read the same way (a
    // leading blank, for one, is content there and not the document's preamble).
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    GumboOutput* out = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
    QString result;
    result.reserve(html.size());
    GumboNode* body = out->root && out->root->type == GUMBO_NODE_ELEMENT ? out->root : nullptr;
    // An explicit stack: a deeply nested body must not exhaust the call stack.
    struct Frame {
        GumboNode* node;
        unsigned next;
        bool open; // the element's tag was written and must be closed
    };
    QVector<Frame> stack;
    stack.reserve(64);
    if (body)
        stack.append({body, 0, false});
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        const GumboVector& children = top.node->v.element.children;
        if (top.next >= children.length) {
            if (top.open) {
                result += QLatin1String("</");
                result += tagName(top.node->v.element);
                result += QLatin1Char('>');
            }
            stack.removeLast();
            continue;
        }
        auto* child = static_cast<GumboNode*>(children.data[top.next++]);
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            appendText(result, child->v.text.text);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = child->v.element;
            if (e.tag_namespace != GUMBO_NAMESPACE_HTML || child->type == GUMBO_NODE_TEMPLATE)
                break;
            const Rule rule = ruleFor(e.tag);
            if (rule == Rule::Drop)
                break;
            bool open = false;
            if (rule == Rule::Keep) {
                // Written in place and taken back when the element is not kept.
                const int tagStart = result.size();
                result += QLatin1Char('<');
                result += tagName(e);
                bool hasSrc = false;
                bool hasHref = false;
                for (unsigned i = 0; i < e.attributes.length; ++i) {
                    const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                    const QString name = QString::fromUtf8(a->name).toLower();
                    const QString value = keptAttribute(e.tag, name, plainText(a->value), target);
                    if (value.isNull())
                        continue;
                    hasSrc = hasSrc || name == QLatin1String("src");
                    hasHref = hasHref || name == QLatin1String("href");
                    result += QLatin1Char(' ');
                    result += name;
                    result += QLatin1String("=\"");
                    appendEscaped(result, value);
                    result += QLatin1Char('"');
                }
                // A picture without an allowed source is no picture; a link without an allowed
                // target keeps only its text.
                if (e.tag == GUMBO_TAG_IMG && !hasSrc) {
                    result.truncate(tagStart);
                    break;
                }
                if (e.tag != GUMBO_TAG_A || hasHref) {
                    result += QLatin1Char('>');
                    open = !isVoid(e.tag);
                    // A parser drops the first line break after <pre>; one more keeps a leading one.
                    if (e.tag == GUMBO_TAG_PRE && e.children.length > 0) {
                        const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
                        if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE)
                            && first->v.text.text[0] == '\n')
                            result += QLatin1Char('\n');
                    }
                } else {
                    result.truncate(tagStart);
                }
            }
            if (!isVoid(e.tag))
                stack.append({child, 0, open});
            break;
        }
        default: // comments, the document
            break;
        }
    }
    gumbo_destroy_output(&options, out);
    return result;
}

// A large body whose top level falls into pieces is cut on several threads; the parser holds
// most of the time and each piece parses as it does in the whole.
constexpr int kPieceChars = 64 * 1024;
constexpr int kMostPieces = 4;

QString cutToAllowList(const QString& html, Target target)
{
    if (html.isEmpty())
        return QString();
    QVector<int> topLevel;
    if (nestingBound(html, html.size() >= 2 * kPieceChars ? &topLevel : nullptr) > kDeepestNesting)
        return textOnly(html);
    const int pieces = qMin(qMin(kMostPieces, QThread::idealThreadCount()), html.size() / kPieceChars);
    QVector<int> starts{0};
    for (int k = 1, at = 0; k < pieces; ++k) {
        const int want = int(qint64(html.size()) * k / pieces);
        while (at < topLevel.size() && topLevel.at(at) < want)
            ++at;
        if (at < topLevel.size() && topLevel.at(at) - starts.last() >= kPieceChars / 2)
            starts.append(topLevel.at(at));
    }
    if (starts.size() == 1)
        return cutPiece(html, target);
    starts.append(html.size());
    std::vector<std::future<QString>> rest;
    for (int k = 1; k + 1 < starts.size(); ++k)
        rest.push_back(std::async(std::launch::async, [&html, &starts, k, target] {
            return cutPiece(html.mid(starts.at(k), starts.at(k + 1) - starts.at(k)), target);
        }));
    QString result = cutPiece(html.left(starts.at(1)), target);
    for (auto& piece : rest)
        result += piece.get();
    return result;
}

} // namespace

QString cutToEditorHtml(const QString& html) { return cutToAllowList(html, Target::Editor); }

QString cutToMailHtml(const QString& html) { return cutToAllowList(html, Target::Mail); }
