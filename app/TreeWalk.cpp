#include "app/TreeWalk.h"

#include "app/BodyPreparer.h"
#include "app/CutBudgets.h"
#include "app/CutText.h"
#include "app/HtmlTagRules.h"
#include "app/ParserArena.h"

#include <QStringList>

#include <csetjmp>
#include <limits>

namespace HtmlCut {
namespace {

// The tree the parser builds may nest deeper than the preparing pass counted (formatting it
// reopens, say); an output that deep would be cut to its text the next time, so it is cut to its
// text now, and a cut cut again stays what it was. The margin covers what the pass counts of the
// output that the written tags do not show.
constexpr int kDeepestWritten = kDeepestNesting - 16;
constexpr int kMostWrittenFormatting = kMostActiveFormatting / 2;

// Whether a table part written under this parent stays there when the cut is parsed again: a
// section, caption or column group right in a table, a row in a section (or the table), a cell in
// a row, a column in its group. A stray one's start tag is ignored by the parser, so its content
// alone is what a parse of it gives.
bool isInItsPlace(GumboTag part, const GumboNode* parent) {
    const GumboTag above = htmlTagOf(parent);
    switch (part) {
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP:
        return above == GUMBO_TAG_TABLE;
    case GUMBO_TAG_TR:
        return above == GUMBO_TAG_TBODY || above == GUMBO_TAG_THEAD || above == GUMBO_TAG_TFOOT ||
               above == GUMBO_TAG_TABLE;
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return above == GUMBO_TAG_TR;
    case GUMBO_TAG_COL:
        return above == GUMBO_TAG_COLGROUP || above == GUMBO_TAG_TABLE;
    default:
        return true;
    }
}

// Whether all the element holds is table parts and white space: among a table's rows its content
// stays where it is without it.
bool holdsOnlyTableParts(const GumboNode* node) {
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* c = static_cast<const GumboNode*>(children.data[i]);
        if (c->type != GUMBO_NODE_WHITESPACE && !isTablePart(htmlTagOf(c)))
            return false;
    }
    return true;
}

// The tags that put content written right in a table, its section or its row in a cell of its own.
QLatin1String cellAround(GumboTag rows, bool opening) {
    switch (rows) {
    case GUMBO_TAG_TABLE:
        return opening ? QLatin1String("<tbody><tr><td>") : QLatin1String("</td></tr></tbody>");
    case GUMBO_TAG_TR:
        return opening ? QLatin1String("<td>") : QLatin1String("</td>");
    default:
        return opening ? QLatin1String("<tr><td>") : QLatin1String("</td></tr>");
    }
}

// True when nothing under the node shows (no text, not even white space, and no line break, rule
// or picture), looked for among a few elements only: a larger one counts as showing something.
bool showsNothing(const GumboNode* node) {
    constexpr int kMostLookedAt = 64;
    const GumboNode* todo[kMostLookedAt];
    int waiting = 0;
    int seen = 0;
    todo[waiting++] = node;
    while (waiting > 0) {
        const GumboNode* n = todo[--waiting];
        if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE)
            return false; // text, white space or CDATA
        if (isVoid(n->v.element.tag))
            return false;
        const GumboVector& children = n->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            if (++seen >= kMostLookedAt)
                return false;
            todo[waiting++] = static_cast<const GumboNode*>(children.data[i]);
        }
    }
    return true;
}

QLatin1String tagName(const GumboElement& e) { return QLatin1String(gumbo_normalized_tagname(e.tag)); }

// The parser's output, or null when its blocks went past the budget. Nothing here has a
// destructor to run when the arena jumps back. The budgets are of `budgetLength` bytes of the body
// as given: the first pass writes the end tags of what an end tag closes, which make a body of
// formatting closed by blocks some twice as long, and its tree may not grow with them. What the
// parser's bytes hold beyond the body's (`beside`, while they are held) counts as the tree does.
GumboOutput* parseWithin(const GumboOptions* options, const char* bytes, int length, ParserArena* arena,
                         int budgetLength, size_t held, size_t beside) {
    std::jmp_buf over;
    if (setjmp(over) != 0) {
        arena->limit(0, 0, nullptr);
        return nullptr;
    }
    arena->limit(parseBudget(budgetLength), longBlocksBudget(budgetLength), &over,
                 held - std::min(beside, held / 2));
    GumboOutput* out = gumbo_parse_with_options(options, bytes, size_t(length));
    arena->limit(0, 0, nullptr);
    return out;
}

} // namespace

QString TreeWalk::cutPiece(const char* bytes, int length, Target target, QByteArray* input,
                           const PieceFrame* frame, bool* unsound, bool* over,
                           AlikeFormatting* alikeFormatting, int budgetLength, size_t bodyHeld) {
    // Parsed as the content of an element, so that what the page gets is read the same way (a
    // leading blank, for one, is content there and not the document's preamble).
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    // The parser would keep every error with a copy of its open elements: memory and time that
    // grow with the square of a hostile body, for a list nobody reads.
    options.max_errors = 0;
    // The parser's blocks come zeroed: it reads a fragment's document mode without ever writing
    // it, and left to what malloc hands back, a table after an open paragraph nested in it or
    // closed it depending on what an earlier parse had left there. Zero is the standards mode of
    // our pages.
    ParserArena arena;
    options.allocator = &ParserArena::allocateIn;
    options.deallocator = &ParserArena::releaseIn;
    options.userdata = &arena;
    const int budgetBytes = frame ? frame->budgetLength : budgetLength > 0 ? budgetLength : length;
    const int beside = frame ? frame->beside : input ? length - budgetBytes : 0;
    const size_t held = frame ? pieceHeldBudget(budgetBytes, frame->bodyHeld) : bodyHeld;
    GumboOutput* out = parseWithin(&options, bytes, length, &arena, budgetBytes, held, size_t(beside));
    if (!out) {
        if (over)
            *over = true;
        return QString();
    }
    if (input)
        QByteArray().swap(*input);
    // A piece's cut is bounded by its run's (cutBudget()); the whole body's here, as it is written,
    // since the cut of one text of escapes is written at once (a megabyte of "&" is five million
    // characters).
    const qint64 cutLimit = frame ? std::numeric_limits<int>::max() : cutBudget(budgetBytes);
    TreeWalk walk(length, target, frame, alikeFormatting, cutLimit);
    const Outcome outcome =
        walk.walk(out->root && out->root->type == GUMBO_NODE_ELEMENT ? out->root : nullptr);
    gumbo_destroy_output(&options, out);
    switch (outcome) {
    case Outcome::Written:
        break;
    case Outcome::NotAsModelled:
        if (unsound)
            *unsound = true;
        return QString();
    case Outcome::PastItsLimit:
        if (over)
            *over = true;
        return QString();
    case Outcome::TooDeep:
        return QString();
    }
    if (walk.m_result.isNull())
        walk.m_result = QLatin1String("");
    return std::move(walk.m_result);
}

TreeWalk::TreeWalk(int length, Target target, const PieceFrame* frame, AlikeFormatting* alikeFormatting,
                   qint64 cutLimit)
    : m_length(length), m_frame(frame), m_alikeFormatting(alikeFormatting), m_cutLimit(cutLimit),
      m_kept(target) {
    m_result.reserve(length);
    m_stack.reserve(64);
}

TreeWalk::Outcome TreeWalk::walk(GumboNode* body) {
    if (body)
        m_stack.append({body, 0, false, 0});
    while (!m_stack.isEmpty()) {
        Frame& top = m_stack.last();
        const GumboVector& children = top.node->v.element.children;
        if (top.next >= children.length) {
            const Outcome left = leave();
            if (left != Outcome::Written)
                return left;
            continue;
        }
        if (m_result.size() > m_cutLimit)
            return Outcome::PastItsLimit;
        auto* child = static_cast<GumboNode*>(children.data[top.next++]);
        if (m_frame && m_ended)
            return Outcome::NotAsModelled;
        Outcome step = Outcome::Written;
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            step = writeText(child, top.rows);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            step = element(child, Frame(top));
            break;
        default: // comments, the document
            break;
        }
        if (step != Outcome::Written)
            return step;
    }
    return m_frame && !endsAsFramed() ? Outcome::NotAsModelled : Outcome::Written;
}

TreeWalk::Outcome TreeWalk::leave() {
    const Frame& top = m_stack.last();
    if (m_frame && m_stack.size() > 1) {
        if (m_ended && !top.keepOpen)
            return Outcome::NotAsModelled;
        m_ended = m_ended || top.keepOpen;
        m_contentOpen -= top.prefix ? 0 : 1;
    }
    if (top.open) {
        if (!top.keepOpen) {
            m_result += QLatin1String("</");
            m_result += tagName(top.node->v.element);
            m_result += QLatin1Char('>');
        }
        --m_written;
        const GumboTag tag = top.node->v.element.tag;
        if (has(tag, Marker))
            m_formatting = top.formattingAround;
        else if (has(tag, Formatting))
            --m_formatting;
        if (has(tag, Marker | Formatting))
            m_alike.pop_back();
    }
    m_stack.removeLast();
    return Outcome::Written;
}

TreeWalk::Outcome TreeWalk::writeText(const GumboNode* text, GumboTag rows) {
    m_seenContent = true;
    // Text the tree holds among a table's rows (misnested formatting around a table, its
    // tag not written) would be put before the table by a parse of the cut: in a cell.
    const bool inCell = text->type != GUMBO_NODE_WHITESPACE && rows != GUMBO_TAG_UNKNOWN;
    if (inCell)
        m_result += cellAround(rows, true);
    if (!appendText(m_result, text->v.text.text, m_cutLimit) || m_result.size() > m_cutLimit)
        return Outcome::PastItsLimit;
    if (inCell)
        m_result += cellAround(rows, false);
    return Outcome::Written;
}

TreeWalk::Outcome TreeWalk::element(GumboNode* child, const Frame& parent) {
    const GumboElement& e = child->v.element;
    bool fromPrefix = false;
    bool keepOpen = false;
    if (m_frame && !readAsFramed(child, &fromPrefix, &keepOpen))
        return Outcome::NotAsModelled;
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML || child->type == GUMBO_NODE_TEMPLATE)
        return Outcome::Written;
    const Rule rule = ruleFor(e.tag);
    if (rule == Rule::Drop)
        return Outcome::Written;
    // Misnested formatting around a table can leave an element of another kind among its
    // rows, which a parse of the cut would move out before the table: one that shows
    // nothing is left out, so that the cut cut again is the same.
    const bool amongRows =
        (holdsRows(htmlTagOf(parent.node)) || parent.rows != GUMBO_TAG_UNKNOWN) && !isTablePart(e.tag);
    if (!fromPrefix && !keepOpen && amongRows && showsNothing(child))
        return Outcome::Written;
    // Its content only, for the same reason: a table part out of its place (a stray one's
    // start tag is ignored), an element among rows that holds only table parts, and one
    // written among rows, whose text then goes in cells. A line break, rule or picture
    // among rows goes in a cell of its own.
    const bool voidInCell = parent.rows != GUMBO_TAG_UNKNOWN && isVoid(e.tag);
    const bool contentOnly =
        (isTablePart(e.tag) && !((parent.open || parent.prefix) && isInItsPlace(e.tag, parent.node))) ||
        (amongRows && !isVoid(e.tag) && holdsOnlyTableParts(child)) ||
        (parent.rows != GUMBO_TAG_UNKNOWN && !voidInCell && !isTablePart(e.tag));
    // Across pieces, whether its parent's tag was written is the other piece's to know.
    if (contentOnly && m_frame && (fromPrefix || keepOpen))
        return Outcome::NotAsModelled;
    bool open = false;
    // Written in place and taken back when the element is not kept, or opened by the prefix.
    const int tagStart = m_result.size();
    Alike current{nullptr, false, QString(), QString()};
    // An item inside an item with nothing between that its start tag stops at (fostered
    // out of a table, say) would close the outer one when cut again: its content only.
    if (rule == Rule::Keep && !contentOnly &&
        !(has(e.tag, Formatting) && m_formatting >= kMostWrittenFormatting) &&
        !(e.tag == GUMBO_TAG_LI && parent.inItem)) {
        if (voidInCell)
            m_result += cellAround(parent.rows, true);
        const WrittenAttributes written = writeTagAndAttributes(e);
        // A picture without an allowed source is no picture; a link without an allowed
        // target keeps only its text.
        if (e.tag == GUMBO_TAG_IMG && !written.src) {
            m_result.truncate(tagStart);
            return Outcome::Written;
        }
        const bool fourthAlike = has(e.tag, Formatting) && isFourthAlike(e, current);
        if ((e.tag != GUMBO_TAG_A || written.href) && !fourthAlike)
            open = closeStartTag(e, parent.rows, voidInCell);
        else
            m_result.truncate(tagStart);
    }
    if (fromPrefix)
        m_result.truncate(tagStart);
    if (isVoid(e.tag))
        return Outcome::Written;
    return enter(child, parent, open, fromPrefix, keepOpen, std::move(current));
}

bool TreeWalk::readAsFramed(const GumboNode* child, bool* fromPrefix, bool* keepOpen) {
    const GumboElement& e = child->v.element;
    const bool copy = (child->parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                                             GUMBO_INSERTION_ADOPTION_AGENCY_CLONED)) != 0;
    const bool implied = (child->parse_flags & GUMBO_INSERTION_IMPLIED) != 0;
    *fromPrefix = !copy && e.start_pos.offset < unsigned(m_frame->prefixLength);
    if (*fromPrefix) {
        if (m_seenContent || m_contentOpen > 0 || e.end_pos.offset < unsigned(m_frame->prefixLength))
            return false;
        m_prefixSeen += implied ? 0 : 1;
    } else {
        m_seenContent = true;
    }
    *keepOpen = !m_frame->last && !isVoid(e.tag) && e.end_pos.offset >= unsigned(m_length);
    if (*keepOpen) {
        // A section or row the parser implied for an earlier row outlives it; the
        // next prefix's cell implies them again.
        // The others are the next prefix's elements, nested in its order (an element
        // the parser implied goes with the one it was implied for).
        const bool section = implied && (e.tag == GUMBO_TAG_TBODY || e.tag == GUMBO_TAG_TR);
        const int origin = m_frame->originOf(e.start_pos.offset);
        if (implied ? !section && !m_frame->openAtEndHas(origin)
                    : m_openSeen >= m_frame->openAtEnd.size() || m_frame->openAtEnd.at(m_openSeen) != origin)
            return false;
        m_openSeen += implied ? 0 : 1;
    }
    return true;
}

TreeWalk::WrittenAttributes TreeWalk::writeTagAndAttributes(const GumboElement& e) {
    WrittenAttributes written;
    m_result += QLatin1Char('<');
    m_result += tagName(e);
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        const QString name = QString::fromUtf8(a->name).toLower();
        const QString value = m_kept.value(e.tag, name, a->value);
        if (value.isNull())
            continue;
        written.src = written.src || name == QLatin1String("src");
        written.href = written.href || name == QLatin1String("href");
        m_result += QLatin1Char(' ');
        m_result += name;
        m_result += QLatin1String("=\"");
        appendEscaped(m_result, value);
        m_result += QLatin1Char('"');
    }
    return written;
}

bool TreeWalk::isFourthAlike(const GumboElement& e, Alike& current) {
    current.element = &e;
    // Open ones of its tag, written alike, and how many of those the body had alike.
    int sameTag = 0;
    for (auto a = m_alike.crbegin(); a != m_alike.crend() && a->element; ++a)
        sameTag += a->element->tag == e.tag ? 1 : 0;
    int same = 0;
    int sameBefore = 0;
    if (sameTag >= 3) {
        keyAlike(current);
        for (auto a = m_alike.rbegin(); a != m_alike.rend() && a->element; ++a) {
            if (a->element->tag != e.tag)
                continue;
            keyAlike(*a);
            if (a->written == current.written) {
                ++same;
                sameBefore += a->body == current.body ? 1 : 0;
            }
        }
    }
    const bool fourthAlike = same >= 3 && sameBefore < 3 && m_alikeFormatting;
    if (fourthAlike)
        m_alikeFormatting->met = true;
    return fourthAlike && m_alikeFormatting->apply;
}

void TreeWalk::keyAlike(Alike& a) {
    if (a.keyed)
        return;
    QStringList written;
    QStringList body;
    for (unsigned i = 0; i < a.element->attributes.length; ++i) {
        const auto* at = static_cast<const GumboAttribute*>(a.element->attributes.data[i]);
        const QString name = QString::fromUtf8(at->name).toLower();
        const QString value = m_kept.value(a.element->tag, name, at->value);
        body << name + QLatin1Char('=') + QString::fromUtf8(at->value);
        if (!value.isNull())
            written << name + QLatin1Char('=') + value;
    }
    written.sort();
    body.sort();
    a.written = written.join(QChar(0));
    a.body = body.join(QChar(0));
    a.keyed = true;
}

bool TreeWalk::closeStartTag(const GumboElement& e, GumboTag rows, bool voidInCell) {
    m_result += QLatin1Char('>');
    if (voidInCell)
        m_result += cellAround(rows, false);
    // A parser drops the first line break after <pre>; one more keeps a leading one.
    if (e.tag == GUMBO_TAG_PRE && e.children.length > 0) {
        const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
        if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
            first->v.text.text[0] == '\n')
            m_result += QLatin1Char('\n');
    }
    return !isVoid(e.tag);
}

TreeWalk::Outcome TreeWalk::enter(GumboNode* child, const Frame& parent, bool open, bool fromPrefix,
                                  bool keepOpen, Alike&& current) {
    const GumboElement& e = child->v.element;
    const bool stopsItemSearch =
        open && has(e.tag, Special) && e.tag != GUMBO_TAG_DIV && e.tag != GUMBO_TAG_P;
    const bool inItem = (open && e.tag == GUMBO_TAG_LI) || (!stopsItemSearch && parent.inItem);
    const GumboTag rows = open || fromPrefix ? (holdsRows(e.tag) ? e.tag : GUMBO_TAG_UNKNOWN) : parent.rows;
    m_stack.append({child, 0, open, m_formatting, fromPrefix, keepOpen, inItem, rows});
    m_contentOpen += m_frame && !fromPrefix ? 1 : 0;
    if (open && has(e.tag, Marker))
        m_formatting = 0;
    else if (open && has(e.tag, Formatting))
        ++m_formatting;
    if (open && has(e.tag, Marker | Formatting))
        m_alike.push_back(std::move(current));
    if (open && ++m_written > kDeepestWritten)
        return Outcome::TooDeep;
    return Outcome::Written;
}

bool TreeWalk::endsAsFramed() const {
    return m_prefixSeen == m_frame->prefixAt.size() &&
           (m_frame->last || m_openSeen == m_frame->openAtEnd.size());
}

} // namespace HtmlCut
