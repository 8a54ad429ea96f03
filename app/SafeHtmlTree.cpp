// The editor allow-list: an HTML5 parse of the text and one walk of its body.
#include "app/SafeHtml.h"

#include "app/BodyPreparer.h"
#include "app/CutText.h"
#include "app/HeapTrim.h"
#include "app/HtmlTagRules.h"
#include "app/KeptValues.h"
#include "app/ParserArena.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <future>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <vector>

#include <gumbo.h>

namespace HtmlCut {
namespace {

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

} // namespace
} // namespace HtmlCut

bool isAllowedLinkTarget(const QString& href) {
    return href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

namespace HtmlCut {
namespace {

// One piece of a body (or all of it) through the parser and the allow-list walk.
// The tree the parser builds may nest deeper than the preparing pass counted (formatting it
// reopens, say); an output that deep would be cut to its text the next time, so it is cut to its
// text now, and a cut cut again stays what it was. The margin covers what the pass counts of the
// output that the written tags do not show.
constexpr int kDeepestWritten = kDeepestNesting - 16;
constexpr int kMostWrittenFormatting = kMostActiveFormatting / 2;

// What one parse's blocks may count (ParserArena::spent()): the parser's whole work, its nodes,
// vectors and copies of text, and the short-lived blocks of its tokeniser. A dense body of small
// elements takes some 30 to 106 times its length: a list 28, a megabyte of "<b>x</b>" 63,
// paragraphs of one letter each the most. Past it the parser is building far more than the body holds
// (formatting opened again at every block, with or without long attributes), and the body is cut to its text.
size_t parseBudget(int length) { return size_t(length) * 128 + 64 * 1024; }

// What the parser's long texts and attribute values may hold at once: copies of the body's own
// bytes, a few times its length at most with the buffers they grow in. Past it the parser is
// copying a long attribute of formatting it opens again at every block, a copy each time, which
// the whole budget would let grow far beyond the body first.
size_t longBlocksBudget(int length) { return size_t(length) * 4 + 1024 * 1024; }

// What the parser's blocks may hold at once: what the parse of one body costs the process, beside
// the prepared body and the cut (UTF-16, twice a body of markup). A body cut in pieces holds one
// small tree a thread and one grown piece at most; one parsed whole (one the pieces' parses did
// not read as the whole) holds its tree, some twenty to seventy times a body of small elements,
// and past it the body is cut to its text. For a body whose every element is closed by its own
// end tag, as a cut's are, five times the body and a megabyte: the parser builds an element for
// each of its tags and no more, and the megabyte keeps the form of a short or mid-length body
// and of a cut parsed again, which may be twice its body and must cut the same.
size_t heldBudget(int length) { return size_t(length) * 5 + 1024 * 1024; }

// ... and for a body the parser builds otherwise than its tags are written, under ten times the
// body from 100 KB on: where elements are closed by another's tag it opens formatting again at
// every later block or item, so that a few tags grow a tree many times the body, and what it puts
// before a table open around the rest is read by no piece, and the body is parsed whole. 640 KB
// up to some 100 KB keeps the form of a short body, the same for all of them.
size_t reshapedHeldBudget(int length) {
    return std::max<size_t>(640 * 1024, size_t(length) * 5 + 128 * 1024);
}

// What a piece's parse may hold: five times its bytes and a megabyte, within what its body may
// hold. A piece grown around an odd spot of a dense body (a link inside a link, text fostered out
// of a table) holds some thirty times its bytes, a megabyte when it has grown to 32 KB.
size_t pieceHeldBudget(int length, size_t bodyHeld) {
    return std::min(size_t(length) * 5 + 1024 * 1024, bodyHeld);
}

// How long the cut of a run of pieces of `length` bytes may grow, in characters: twice their
// length and 16 K. Each piece's tree goes before the next, but the cuts add up, and the runs'
// cuts are held beside the whole while it is joined: in UTF-16, eight times the body and 256 KB
// at most. Ordinary mail writes some 1.6 characters a byte at most (a list of open
// items, each given its end tag), paragraphs of one letter two; a formatting element left open
// in every list item, which the parser opens again with the three alike it holds in each later
// one, writes five. Past it the body is cut to its text.
qint64 cutBudget(int length) { return qint64(length) * 2 + 16 * 1024; }

// The parser's output, or null when its blocks went past the budget. Nothing here has a
// destructor to run when the arena jumps back. The budgets are of `budgetLength` bytes of the body
// as given: the first pass writes the end tags of what an end tag closes, which make a body of
// formatting closed by blocks some twice as long, and its tree may not grow with them. What the
// parser's bytes hold beyond the body's (`beside`, while they are held) counts as the tree does.
GumboOutput* parseWithin(const GumboOptions* options, const char* bytes, int length, ParserArena* arena,
                         int budgetLength, size_t held, size_t beside = 0) {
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

// A piece parsed after the start tags open where it begins (its prefix), which the walk reads as
// the elements they are but does not write, and whose elements still open at its end the walk does
// not close: joined, the pieces' cuts are the cut of the whole. The walk checks that the parser read
// the piece as the first pass modelled it, and says so when it did not: the prefix opened again as
// a chain of elements before anything of the piece, nothing put before or beside it (text fostered
// out of a table, an adoption of formatting), and open at the end exactly the elements the next
// piece's prefix opens.
struct PieceFrame {
    int prefixLength = 0;
    // The prefix and the piece's bytes in the body as given (at most as parsed), and the prepared
    // body's bytes beyond the body's, held beside the piece's tree.
    int budgetLength = 0;
    int beside = 0;
    size_t bodyHeld = 0;       // what the body's parses may hold
    QVector<int> prefixAt;     // each prefix tag in the parsed bytes
    QVector<int> prefixOrigin; // ... and in the prepared body
    int origin = 0;            // the piece's first byte in the prepared body
    bool last = true;
    QVector<int> openAtEnd; // the start tags open at its end in the prepared body, outermost first
    QVector<int> openAtEndSorted;

    // Where the tag at `offset` of the parsed bytes is in the prepared body.
    int originOf(unsigned offset) const {
        if (offset >= unsigned(prefixLength))
            return origin + int(offset) - prefixLength;
        const auto at = std::upper_bound(prefixAt.cbegin(), prefixAt.cend(), int(offset));
        return prefixOrigin.at(int(at - prefixAt.cbegin()) - 1);
    }
    bool openAtEndHas(int origin) const {
        return std::binary_search(openAtEndSorted.cbegin(), openAtEndSorted.cend(), origin);
    }
};

// Formatting the cut made alike. The parser keeps three elements alike (the same tag and set of
// attributes) since its last marker in its list of formatting to open again and puts the earliest
// out at a fourth, and the first pass begins a piece only where that list is what the open start
// tags make again. A cut that nests a fourth alike where the body's elements were not (the cut
// left out what told them apart: "<b c=1><b c=2>…") reads past it, cut again, as one piece, which
// for a long cut went past its budget: a cut that cost more to cut again than its body, and fell
// to its text. A long body's cut keeps the content of such a fourth only (`apply`), which shows
// the same, as does a short body's cut that met one (`met`) and grew long. A short cut is parsed
// whole again within its budget and keeps them. A cut of a cut keeps all it has: its elements
// alike were alike before.
struct AlikeFormatting {
    bool apply = false;
    std::atomic<bool> met{false};
};

// Null when the written nesting went past kDeepestWritten or the parser's blocks past their
// budget (then with `*over`); null with `*unsound` when a piece was not read as its frame says. `input`, when
// given, holds the bytes and is let go once they are parsed: the tree keeps copies of all the walk reads.
// Without a frame the parse may hold `bodyHeld`; a piece's frame holds its own.
QString cutPiece(const char* bytes, int length, Target target, QByteArray* input = nullptr,
                 const PieceFrame* frame = nullptr, bool* unsound = nullptr, bool* over = nullptr,
                 AlikeFormatting* alikeFormatting = nullptr, int budgetLength = 0, size_t bodyHeld = 0) {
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
    QString result;
    result.reserve(length);
    GumboNode* body = out->root && out->root->type == GUMBO_NODE_ELEMENT ? out->root : nullptr;
    // An explicit stack: a deeply nested body must not exhaust the call stack.
    struct Frame {
        GumboNode* node;
        unsigned next;
        bool open;                // the element's tag was written and must be closed
        int formattingAround = 0; // `formatting` outside it, for a cell or caption written
        bool prefix = false;      // opened by the piece's prefix
        bool keepOpen = false;    // open at the piece's end: its end tag is the next piece's
        bool inItem = false;      // a written list item encloses it, which an item's start tag closes
        // The table part written nearest around its content when that is a table, section or
        // row, where a parse puts what is not a table part before the table; else unknown.
        GumboTag rows = GUMBO_TAG_UNKNOWN;
    };
    QVector<Frame> stack;
    stack.reserve(64);
    if (body)
        stack.append({body, 0, false, 0});
    // The walk of a piece with a frame: prefix elements met and elements left open, whether
    // anything of the piece itself was met, how many of its elements enclose the walk, and whether
    // an element was left open (only the end tags of others so may follow).
    int prefixSeen = 0;
    int openSeen = 0;
    bool seenContent = false;
    int contentOpen = 0;
    bool ended = false;
    const auto notAsModelled = [&] {
        gumbo_destroy_output(&options, out);
        if (unsound)
            *unsound = true;
        return QString();
    };
    // A piece's cut is bounded by its run's (cutBudget()); the whole body's here, as it is written,
    // since the cut of one text of escapes is written at once (a megabyte of "&" is five million
    // characters).
    const qint64 cutLimit = frame ? std::numeric_limits<int>::max() : cutBudget(budgetBytes);
    const auto pastItsLimit = [&] {
        gumbo_destroy_output(&options, out);
        if (over)
            *over = true;
        return QString();
    };
    int written = 0; // open elements whose tags were written
    // Formatting elements written and open since the last cell or caption written: past
    // kMostWrittenFormatting the cut keeps their content only. The tree nests more of them than the
    // parser's list holds (what it drops from the list stays open), and a cut cut again must stay
    // well below the first pass's kMostActiveFormatting, or that pass would leave out some.
    int formatting = 0;
    // The formatting written and open since the last cell or caption written (null for each of
    // those), with its attributes as written and as the body had them, sorted, once asked for.
    struct Alike {
        const GumboElement* element;
        bool keyed;
        QString written;
        QString body;
    };
    std::vector<Alike> alike;
    KeptValues kept(target);
    const auto key = [&kept](Alike& a) {
        if (a.keyed)
            return;
        QStringList written;
        QStringList body;
        for (unsigned i = 0; i < a.element->attributes.length; ++i) {
            const auto* at = static_cast<const GumboAttribute*>(a.element->attributes.data[i]);
            const QString name = QString::fromUtf8(at->name).toLower();
            const QString value = kept.value(a.element->tag, name, at->value);
            body << name + QLatin1Char('=') + QString::fromUtf8(at->value);
            if (!value.isNull())
                written << name + QLatin1Char('=') + value;
        }
        written.sort();
        body.sort();
        a.written = written.join(QChar(0));
        a.body = body.join(QChar(0));
        a.keyed = true;
    };
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        const GumboVector& children = top.node->v.element.children;
        if (top.next >= children.length) {
            if (frame && stack.size() > 1) {
                if (ended && !top.keepOpen)
                    return notAsModelled();
                ended = ended || top.keepOpen;
                contentOpen -= top.prefix ? 0 : 1;
            }
            if (top.open) {
                if (!top.keepOpen) {
                    result += QLatin1String("</");
                    result += tagName(top.node->v.element);
                    result += QLatin1Char('>');
                }
                --written;
                if (has(top.node->v.element.tag, Marker))
                    formatting = top.formattingAround;
                else if (has(top.node->v.element.tag, Formatting))
                    --formatting;
                if (has(top.node->v.element.tag, Marker | Formatting))
                    alike.pop_back();
            }
            stack.removeLast();
            continue;
        }
        if (result.size() > cutLimit)
            return pastItsLimit();
        auto* child = static_cast<GumboNode*>(children.data[top.next++]);
        if (frame && ended)
            return notAsModelled();
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: {
            seenContent = true;
            // Text the tree holds among a table's rows (misnested formatting around a table, its
            // tag not written) would be put before the table by a parse of the cut: in a cell.
            const bool inCell = child->type != GUMBO_NODE_WHITESPACE && top.rows != GUMBO_TAG_UNKNOWN;
            if (inCell)
                result += cellAround(top.rows, true);
            if (!appendText(result, child->v.text.text, cutLimit) || result.size() > cutLimit)
                return pastItsLimit();
            if (inCell)
                result += cellAround(top.rows, false);
            break;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = child->v.element;
            bool fromPrefix = false;
            bool keepOpen = false;
            if (frame) {
                const bool copy = (child->parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                                                         GUMBO_INSERTION_ADOPTION_AGENCY_CLONED)) != 0;
                const bool implied = (child->parse_flags & GUMBO_INSERTION_IMPLIED) != 0;
                fromPrefix = !copy && e.start_pos.offset < unsigned(frame->prefixLength);
                if (fromPrefix) {
                    if (seenContent || contentOpen > 0 || e.end_pos.offset < unsigned(frame->prefixLength))
                        return notAsModelled();
                    prefixSeen += implied ? 0 : 1;
                } else {
                    seenContent = true;
                }
                keepOpen = !frame->last && !isVoid(e.tag) && e.end_pos.offset >= unsigned(length);
                if (keepOpen) {
                    // A section or row the parser implied for an earlier row outlives it; the
                    // next prefix's cell implies them again.
                    // The others are the next prefix's elements, nested in its order (an element
                    // the parser implied goes with the one it was implied for).
                    const bool section = implied && (e.tag == GUMBO_TAG_TBODY || e.tag == GUMBO_TAG_TR);
                    const int origin = frame->originOf(e.start_pos.offset);
                    if (implied
                            ? !section && !frame->openAtEndHas(origin)
                            : openSeen >= frame->openAtEnd.size() || frame->openAtEnd.at(openSeen) != origin)
                        return notAsModelled();
                    openSeen += implied ? 0 : 1;
                }
            }
            if (e.tag_namespace != GUMBO_NAMESPACE_HTML || child->type == GUMBO_NODE_TEMPLATE)
                break;
            const Rule rule = ruleFor(e.tag);
            if (rule == Rule::Drop)
                break;
            // Misnested formatting around a table can leave an element of another kind among its
            // rows, which a parse of the cut would move out before the table: one that shows
            // nothing is left out, so that the cut cut again is the same.
            const bool amongRows =
                (holdsRows(htmlTagOf(top.node)) || top.rows != GUMBO_TAG_UNKNOWN) && !isTablePart(e.tag);
            if (!fromPrefix && !keepOpen && amongRows && showsNothing(child))
                break;
            // Its content only, for the same reason: a table part out of its place (a stray one's
            // start tag is ignored), an element among rows that holds only table parts, and one
            // written among rows, whose text then goes in cells. A line break, rule or picture
            // among rows goes in a cell of its own.
            const bool voidInCell = top.rows != GUMBO_TAG_UNKNOWN && isVoid(e.tag);
            const bool contentOnly =
                (isTablePart(e.tag) && !((top.open || top.prefix) && isInItsPlace(e.tag, top.node))) ||
                (amongRows && !isVoid(e.tag) && holdsOnlyTableParts(child)) ||
                (top.rows != GUMBO_TAG_UNKNOWN && !voidInCell && !isTablePart(e.tag));
            // Across pieces, whether its parent's tag was written is the other piece's to know.
            if (contentOnly && frame && (fromPrefix || keepOpen))
                return notAsModelled();
            bool open = false;
            // Written in place and taken back when the element is not kept, or opened by the prefix.
            const int tagStart = result.size();
            Alike current{nullptr, false, QString(), QString()};
            // An item inside an item with nothing between that its start tag stops at (fostered
            // out of a table, say) would close the outer one when cut again: its content only.
            if (rule == Rule::Keep && !contentOnly &&
                !(has(e.tag, Formatting) && formatting >= kMostWrittenFormatting) &&
                !(e.tag == GUMBO_TAG_LI && top.inItem)) {
                if (voidInCell)
                    result += cellAround(top.rows, true);
                result += QLatin1Char('<');
                result += tagName(e);
                bool hasSrc = false;
                bool hasHref = false;
                for (unsigned i = 0; i < e.attributes.length; ++i) {
                    const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                    const QString name = QString::fromUtf8(a->name).toLower();
                    const QString value = kept.value(e.tag, name, a->value);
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
                bool fourthAlike = false;
                if (has(e.tag, Formatting)) {
                    current.element = &e;
                    // Open ones of its tag, written alike, and how many of those the body had alike.
                    int sameTag = 0;
                    for (auto a = alike.crbegin(); a != alike.crend() && a->element; ++a)
                        sameTag += a->element->tag == e.tag ? 1 : 0;
                    int same = 0;
                    int sameBefore = 0;
                    if (sameTag >= 3) {
                        key(current);
                        for (auto a = alike.rbegin(); a != alike.rend() && a->element; ++a) {
                            if (a->element->tag != e.tag)
                                continue;
                            key(*a);
                            if (a->written == current.written) {
                                ++same;
                                sameBefore += a->body == current.body ? 1 : 0;
                            }
                        }
                    }
                    fourthAlike = same >= 3 && sameBefore < 3 && alikeFormatting;
                    if (fourthAlike)
                        alikeFormatting->met = true;
                    fourthAlike = fourthAlike && alikeFormatting->apply;
                }
                if ((e.tag != GUMBO_TAG_A || hasHref) && !fourthAlike) {
                    result += QLatin1Char('>');
                    open = !isVoid(e.tag);
                    if (voidInCell)
                        result += cellAround(top.rows, false);
                    // A parser drops the first line break after <pre>; one more keeps a leading one.
                    if (e.tag == GUMBO_TAG_PRE && e.children.length > 0) {
                        const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
                        if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
                            first->v.text.text[0] == '\n')
                            result += QLatin1Char('\n');
                    }
                } else {
                    result.truncate(tagStart);
                }
            }
            if (fromPrefix)
                result.truncate(tagStart);
            if (!isVoid(e.tag)) {
                const bool stopsItemSearch =
                    open && has(e.tag, Special) && e.tag != GUMBO_TAG_DIV && e.tag != GUMBO_TAG_P;
                const bool inItem = (open && e.tag == GUMBO_TAG_LI) || (!stopsItemSearch && top.inItem);
                const GumboTag rows =
                    open || fromPrefix ? (holdsRows(e.tag) ? e.tag : GUMBO_TAG_UNKNOWN) : top.rows;
                stack.append({child, 0, open, formatting, fromPrefix, keepOpen, inItem, rows});
                contentOpen += frame && !fromPrefix ? 1 : 0;
                if (open && has(e.tag, Marker))
                    formatting = 0;
                else if (open && has(e.tag, Formatting))
                    ++formatting;
                if (open && has(e.tag, Marker | Formatting))
                    alike.push_back(std::move(current));
                if (open && ++written > kDeepestWritten) {
                    gumbo_destroy_output(&options, out);
                    return QString();
                }
            }
            break;
        }
        default: // comments, the document
            break;
        }
    }
    if (frame &&
        (prefixSeen != frame->prefixAt.size() || (!frame->last && openSeen != frame->openAtEnd.size())))
        return notAsModelled();
    gumbo_destroy_output(&options, out);
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

// A large body is cut piece by piece where the first pass found it may begin one (see
// PieceStart), so that only one piece's parse tree is in memory at a time (the tree of a body full
// of small elements is some forty times its size), and the runs of pieces on several threads; each
// piece parses as it does in the whole.
constexpr int kPieceBytes = 2 * 1024;
// A thread of its own for every 64 KB, up to four.
constexpr int kThreadBytes = 64 * 1024;
constexpr int kMostThreads = 4;

// A piece the parser did not read as the first pass modelled it (a link inside a link, text
// fostered out of a table open across pieces, a form) is parsed again joined with its neighbours,
// from a start whose prefix is known, and checked again, as long as the joined bytes stay within
// this: an odd spot costs a few pieces, not the whole body parsed at once.
constexpr int kMostJoinedBytes = 32 * 1024;

// The cut of a run of pieces: null when a piece nests too deep or the cut passes its
// cutBudget(), and `unsound` when one was not read as the first pass modelled it, even joined
// with its neighbours. `reached` is the piece it ended before: past its last where a joined
// piece grew beyond it. `marks` holds, for every piece the cut begins one at, the cut's length
// there.
struct RunCut {
    QString cut;
    bool unsound = false;
    bool firstUnsound = false; // a run of several: its first piece, not grown
    bool tooLong = false;      // past its cutBudget(): the body is its text
    int began = 0;             // the piece it begins at: before its first where one grew back
    int reached = 0;
    QVector<QPair<int, int>> marks;
};

// Pieces `from` to `to` (exclusive) parsed as one after the prefix of the first; null with
// `*unsound` when it was not read as the first pass modelled it, null with `*over` when the
// parse went past its budget, null alone when it nests too deep.
QString cutJoined(const char* bytes, const QVector<const PieceStart*>& bounds, int from, int to,
                  Target target, size_t bodyHeld, QByteArray& parsed, bool* unsound, bool* over,
                  AlikeFormatting* alike) {
    const int pieces = bounds.size() - 1;
    const PieceStart& start = *bounds.at(from);
    const PieceStart& end = *bounds.at(to);
    PieceFrame frame;
    frame.origin = start.at;
    frame.last = to == pieces;
    for (const auto& open : end.open)
        frame.openAtEnd.append(open.first);
    // Copies of held formatting repeat the start tags of earlier elements.
    frame.openAtEndSorted = frame.openAtEnd;
    std::sort(frame.openAtEndSorted.begin(), frame.openAtEndSorted.end());
    const int length = end.at - start.at;
    const char* piece = bytes + start.at;
    if (!start.open.isEmpty()) {
        parsed.clear();
        for (const auto& open : start.open) {
            frame.prefixAt.append(parsed.size());
            frame.prefixOrigin.append(open.first);
            parsed.append(bytes + open.first, open.second);
        }
        frame.prefixLength = parsed.size();
        parsed.append(piece, length);
    }
    frame.budgetLength = frame.prefixLength + qMin(length, end.sourceAt - start.sourceAt);
    frame.beside = qMax(0, bounds.last()->at - bounds.last()->sourceAt);
    frame.bodyHeld = bodyHeld;
    return start.open.isEmpty()
               ? cutPiece(piece, length, target, nullptr, &frame, unsound, over, alike)
               : cutPiece(parsed.constData(), parsed.size(), target, nullptr, &frame, unsound, over, alike);
}

// What the runs of one body on several threads share: one grows a piece at a time, so that the
// trees of joined pieces are not held side by side. A run's first piece may begin inside a spot
// that the run before covers as it grows, and is left to the merge. A run that gives up does not
// stop the others: what each run did then hangs on the threads' timing, and with it which of two
// runs' outcomes, a cut past its budget (the body is its text) or a piece no join reads as
// modelled (the body is parsed whole), would decide a body's cut.
struct RunsShared {
    std::mutex growing;
};

// Piece k runs from bounds[k] to bounds[k + 1]. A piece not read as modelled grows: joined with
// the pieces after it, 2, 4, 8 ... of them, and with as many before it less one, back to where
// this run's cut began a piece, until the joined piece reads as modelled, goes past its budget or
// passes kMostJoinedBytes. `before`, when given, are the marks of the cut before this run's, which
// a piece may grow back to: the run's cut then begins there.
RunCut cutPieces(const char* bytes, const QVector<const PieceStart*>& bounds, int from, int to, Target target,
                 size_t bodyHeld, AlikeFormatting* alike, RunsShared* runs = nullptr,
                 const QVector<QPair<int, int>>* before = nullptr) {
    RunCut run;
    run.began = from;
    QString& out = run.cut;
    if (before)
        for (const auto& mark : *before)
            run.marks.append({mark.first, -1});
    const int pieces = bounds.size() - 1;
    QByteArray parsed;
    int k = from;
    while (k < to) {
        run.marks.append({k, out.size()});
        bool unsound = false;
        bool over = false;
        // A single piece past its budget is a hostile body's: cut to its text.
        QString cut = cutJoined(bytes, bounds, k, k + 1, target, bodyHeld, parsed, &unsound, &over, alike);
        over = false;
        if (unsound && runs && k == from && from > 0) {
            run.unsound = true;
            run.firstUnsound = true;
            out = QString();
            return run;
        }
        std::unique_lock<std::mutex> growing;
        if (unsound && runs)
            growing = std::unique_lock<std::mutex>(runs->growing);
        int begin = k;
        int next = k + 1;
        for (int step = 1; unsound || over; ++step) {
            const int mark = qMax(0, run.marks.size() - 1 - ((1 << (step - 1)) - 1));
            const int end = qMin(pieces, k + (1 << step));
            // A joined piece past its budget would be past it grown as well: the whole parse,
            // under the body's own budget, decides.
            if (over || bounds.at(end)->at - bounds.at(run.marks.at(mark).first)->at > kMostJoinedBytes ||
                (begin == run.marks.at(mark).first && next == end)) {
                run.unsound = true;
                out = QString();
                return run;
            }
            begin = run.marks.at(mark).first;
            next = end;
            unsound = false;
            cut = cutJoined(bytes, bounds, begin, end, target, bodyHeld, parsed, &unsound, &over, alike);
            if (!unsound && !over) {
                if (run.marks.at(mark).second < 0) {
                    out.clear();
                    run.began = begin;
                    run.marks[mark].second = 0;
                }
                out.truncate(run.marks.at(mark).second);
                run.marks.resize(mark + 1);
            }
        }
        if (cut.isNull()) {
            out = QString();
            return run;
        }
        out += cut;
        k = next;
        if (out.size() > cutBudget(bounds.at(k)->at - bounds.at(run.began)->at)) {
            run.tooLong = true;
            out = QString();
            return run;
        }
    }
    run.reached = k;
    if (out.isNull())
        out = QLatin1String("");
    // Grown a piece at a time; a whole body's cut is kept as long as its mail is listed.
    out.squeeze();
    return run;
}

QString cutToAllowList(const QString& html, Target target, AlikeFormatting* alike, bool* plain) {
    if (html.isEmpty())
        return QString();
    // A body cut to its text is handed over as that text where the caller takes it so: escaped,
    // a megabyte of "&" is five million characters.
    const auto asText = [&html, plain] {
        if (plain)
            *plain = true;
        // What a parse given up held is in the heap's free pages: handed back, the text is not
        // made beside it.
        HeapTrim::now();
        return textOnly(html, !plain);
    };
    if (isTextOnly(html)) {
        if (plain)
            *plain = true;
        return cutTextOnly(html, !plain);
    }
    QByteArray utf8 = html.toUtf8();
    const int sourceBytes = utf8.size();
    const int pieceBytes = html.size() >= 2 * kPieceBytes ? kPieceBytes : 0;
    Prepared body = BodyPreparer(utf8, pieceBytes).run();
    // Where the strict pass leaves stretches no grown piece covers, the body would be parsed at
    // once, and past its budget be its text: formatting open around list items that left the
    // parser's list (items of three alike bolds) gives it no start, though the pieces of the body
    // such a cut was made of had some, so that the cut of the cut differed. The lenient pass's
    // pieces are taken where their longest stretch without a start is shorter, for a body whose
    // every element is closed by its own end tag, as in a cut, where they are exact.
    const auto longestStretch = [](const Prepared& p) {
        int last = 0;
        int most = 0;
        for (const PieceStart& start : p.starts) {
            most = qMax(most, start.at - last);
            last = start.at;
        }
        return qMax(most, int(p.bytes.size()) - last);
    };
    if (pieceBytes && !body.tooDeep && !body.implied && longestStretch(body) > kMostJoinedBytes) {
        Prepared lenient = BodyPreparer(utf8, pieceBytes, true).run();
        if (!lenient.tooDeep && longestStretch(lenient) < longestStretch(body))
            body = std::move(lenient);
    }
    QByteArray().swap(utf8);
    if (body.tooDeep)
        return asText();
    const int size = body.bytes.size();
    const PieceStart first{0, {}, 0};
    const PieceStart end{size, {}, sourceBytes};
    QVector<const PieceStart*> bounds{&first};
    for (const PieceStart& start : body.starts)
        if (size - start.at >= kPieceBytes / 2)
            bounds.append(&start);
    bounds.append(&end);
    const char* bytes = body.bytes.constData();
    const int pieces = bounds.size() - 1;
    const int budgetBytes = qMin(size, sourceBytes);
    const size_t bodyHeld =
        body.implied || body.fostered ? reshapedHeldBudget(budgetBytes) : heldBudget(budgetBytes);
    // As many runs whatever the machine's cores: where runs begin decides what a run may grow back
    // into and what its budget covers, and a body's cut is the same everywhere.
    const int threads = qMax(1, qMin(kMostThreads, size / kThreadBytes));
    // One tree of the whole body (a table that never closes, say, or pieces the parser did not
    // read as the first pass modelled them): the prepared copy goes once it is parsed, before the
    // cut is written beside the tree.
    const auto cutWhole = [&] {
        QString whole = cutPiece(bytes, size, target, &body.bytes, nullptr, nullptr, nullptr, alike,
                                 budgetBytes, bodyHeld);
        if (whole.isNull())
            return asText();
        whole.squeeze();
        return whole;
    };
    if (pieces == 1)
        return cutWhole();
    if (threads == 1) {
        const RunCut whole = cutPieces(bytes, bounds, 0, pieces, target, bodyHeld, alike);
        if (whole.unsound)
            return cutWhole();
        return whole.cut.isNull() ? asText() : whole.cut;
    }
    // Runs of consecutive pieces of about equal length, the first on this thread.
    QVector<int> runs{0};
    for (int k = 1, t = 1; k < pieces && t < threads; ++k)
        if (bounds.at(k)->at >= qint64(size) * t / threads) {
            runs.append(k);
            ++t;
        }
    runs.append(pieces);
    RunsShared shared;
    std::vector<std::future<RunCut>> rest;
    for (int r = 1; r + 1 < runs.size(); ++r)
        rest.push_back(
            std::async(std::launch::async, [bytes, &bounds, &runs, r, target, bodyHeld, alike, &shared] {
                return cutPieces(bytes, bounds, runs.at(r), runs.at(r + 1), target, bodyHeld, alike, &shared);
            }));
    QVector<RunCut> parts{cutPieces(bytes, bounds, runs.at(0), runs.at(1), target, bodyHeld, alike, &shared)};
    for (auto& run : rest)
        parts.append(run.get());
    if (std::any_of(parts.cbegin(), parts.cend(), [](const RunCut& run) { return run.tooLong; })) {
        parts.clear();
        return asText();
    }
    // A run whose joined piece grew past its end covers the next run's first pieces: that run's
    // cut is taken from where it began the piece the grown one ended before, or made again from
    // there (as is a run whose first piece was not read as modelled).
    // A run made again may grow back into the cut of the run before, which then ends there.
    QVector<int> skip(parts.size(), 0);
    QVector<int> ends(parts.size(), -1);
    for (int r = 0, k = 0, last = -1; r < parts.size(); ++r) {
        if (runs.at(r + 1) <= k) {
            skip[r] = -1;
            continue;
        }
        if (runs.at(r) == k && parts.at(r).firstUnsound) {
            QVector<QPair<int, int>> before;
            for (const auto& mark : parts.at(last).marks)
                if (mark.second >= skip.at(last))
                    before.append(mark);
            parts[r] = cutPieces(bytes, bounds, k, runs.at(r + 1), target, bodyHeld, alike, nullptr, &before);
            for (const auto& mark : before)
                if (!parts.at(r).unsound && mark.first == parts.at(r).began && mark.first < k)
                    ends[last] = mark.second;
        } else if (runs.at(r) < k) {
            const auto& marks = parts.at(r).marks;
            const auto at = std::find_if(marks.cbegin(), marks.cend(),
                                         [k](const QPair<int, int>& mark) { return mark.first == k; });
            if (parts.at(r).unsound || parts.at(r).cut.isNull() || at == marks.cend())
                parts[r] = cutPieces(bytes, bounds, k, runs.at(r + 1), target, bodyHeld, alike);
            else
                skip[r] = at->second;
        }
        if (parts.at(r).unsound) {
            parts.clear();
            // What the runs' trees held stays in their threads' heaps, beside the whole tree.
            HeapTrim::now();
            return cutWhole();
        }
        k = parts.at(r).reached;
        last = r;
    }
    // The prepared copy goes before the whole is written, and the whole is sized once: grown a
    // part at a time it reached twice its length, beside the parts.
    QByteArray().swap(body.bytes);
    qint64 whole = 0;
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) < 0)
            continue;
        if (parts.at(r).cut.isNull()) {
            parts.clear();
            return asText();
        }
        whole += (ends.at(r) < 0 ? parts.at(r).cut.size() : ends.at(r)) - skip.at(r);
    }
    // The runs' trees and buffers freed in their threads' heaps stay resident beside the parts and
    // the whole unless handed back first.
    HeapTrim::now();
    QString result;
    result.reserve(int(whole));
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) >= 0)
            result +=
                QStringView(parts.at(r).cut).mid(skip.at(r), ends.at(r) < 0 ? -1 : ends.at(r) - skip.at(r));
        QString().swap(parts[r].cut);
    }
    return result;
}

// The cut, without a fourth formatting alike that only the cut made alike where the body or the
// cut is as long as a body cut in pieces (see AlikeFormatting).
// With `plain`, a body cut to its text comes as that text, not escaped, and *plain is set.
QString cutToAllowList(const QString& html, Target target, bool* plain = nullptr) {
    AlikeFormatting alike;
    alike.apply = html.size() >= 2 * kPieceBytes;
    const QString cut = cutToAllowList(html, target, &alike, plain);
    if (alike.apply || !alike.met || cut.size() < 2 * kPieceBytes || (plain && *plain))
        return cut;
    AlikeFormatting again;
    again.apply = true;
    return cutToAllowList(html, target, &again, plain);
}

// The cut, or the body's text, not escaped, where the cut makes the body its text (*asText).
QString cutOrText(const QString& html, Target target, bool* asText) {
    *asText = false;
    const QString cut = cutToAllowList(html, target, asText);
    if (cut.isEmpty())
        *asText = false;
    return cut;
}

} // namespace
} // namespace HtmlCut

QString cutToEditorHtml(const QString& html) {
    return HtmlCut::cutToAllowList(html, HtmlCut::Target::Editor);
}

QString cutToEditorHtmlOrText(const QString& html, bool* asText) {
    return HtmlCut::cutOrText(html, HtmlCut::Target::Editor, asText);
}

QString cutToMailHtml(const QString& html) { return HtmlCut::cutToAllowList(html, HtmlCut::Target::Mail); }

QString cutToMailHtmlWithoutPictures(const QString& html) {
    return HtmlCut::cutToAllowList(html, HtmlCut::Target::MailWithoutPictures);
}

QString cutToMailHtmlOrText(const QString& html, bool* asText) {
    const QString cut = HtmlCut::cutOrText(html, HtmlCut::Target::Mail, asText);
    if (*asText)
        return cut;
    const QString text = textOfCut(cut);
    if (text.isNull())
        return cut;
    *asText = true;
    return text;
}

QString textOfCut(const QString& cut) {
    if (cut.isEmpty() || cut.contains(QLatin1Char('<')))
        return QString();
    static const struct {
        const char* entity;
        int length;
        char c;
    } entities[] = {
        {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&#39;", 5, '\''}};
    // The entity at p, or null for some other reference: not the cutter's escaped text.
    const auto entityAt = [](const QChar* p, const QChar* end) -> decltype(&entities[0]) {
        for (const auto& e : entities) {
            if (end - p < e.length)
                continue;
            bool same = true;
            for (int i = 1; same && i < e.length; ++i)
                same = p[i] == QLatin1Char(e.entity[i]);
            if (same)
                return &e;
        }
        return nullptr;
    };
    const QChar* const begin = cut.constData();
    const QChar* const end = begin + cut.size();
    // Sized before it is written: a megabyte of "<" is a cut of four million characters and a
    // text of one.
    int size = 0;
    for (const QChar* p = begin; p < end; ++size) {
        if (*p != QLatin1Char('&')) {
            ++p;
            continue;
        }
        const auto* e = entityAt(p, end);
        if (!e)
            return QString();
        p += e->length;
    }
    if (size == cut.size())
        return cut;
    QString out(size, Qt::Uninitialized);
    QChar* w = out.data();
    for (const QChar* p = begin; p < end;) {
        if (*p != QLatin1Char('&')) {
            *w++ = *p++;
            continue;
        }
        const auto* e = entityAt(p, end);
        *w++ = QLatin1Char(e->c);
        p += e->length;
    }
    return out;
}
