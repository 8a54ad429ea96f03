#pragma once
// The first pass of the allow-list cut over a body's UTF-8, before the parser sees it.

#include "app/HtmlTagRules.h"

#include <QByteArray>
#include <QPair>
#include <QVector>

#include <initializer_list>
#include <vector>

#include <gumbo.h>

namespace HtmlCut {

// What the parser is handed. Its tree building costs about the depth of its open elements for
// every tag, and it keeps elements open that a naive count of start and end tags would close
// ("<div></q>" nests as deep as "<div>"), so the body passes first through one pass that keeps
// its own stack of open elements the way the parser would, leaning always to the deeper side:
// - an end tag closes only what the parser would close (the same scope rules); everything still
//   open above its element is closed explicitly first, so the parser meets closes in order and
//   never re-opens formatting it had to close by itself;
// - an end tag the parser would ignore is left out (it would only cost the parser a walk);
// - a tag with more attributes than any editor writes keeps the first ones (the parser checks
//   each new attribute against all earlier ones);
// - comments, raw text and a tag cut off by the end are copied unread, as the parser reads them;
// - a formatting start tag is left out (with its end tag) while kMostActiveFormatting others may
//   be in the parser's list of active formatting elements since its last marker: the parser opens
//   all of them again at every text after a block closed them, and a body of many distinct ones,
//   each opened again at every later block or list item, grew its tree with the square of its
//   length. The pass counts what the list may hold, never less: every formatting start tag kept,
//   until its end tag closes it or a cell, caption or object clears the list back to its marker.
// A body whose stack would grow deeper than kDeepestNesting is cut to its text instead. At a start
// tag (or, with nothing open, a comment) the body may fall into pieces that parse alone as in the
// whole: a piece begins with the start tags of what is open there, which the parser opens again
// and the walk does not write (see PieceFrame).
constexpr int kDeepestNesting = 256;
constexpr int kMostAttributes = 64;
constexpr int kMostActiveFormatting = 64;
// The start tags open at a piece's start, parsed again before it, at most this long: the piece is
// at least twice as long, so that the parser reads each byte of the body three times at most.
constexpr int kMostPrefixBytes = 4 * 1024;
constexpr int kMostReopened = 8;
constexpr int kListCheckBytes = 1024;

// Where a piece may begin, and the start tags open there (offsets and lengths into the prepared
// bytes, outermost first).
struct PieceStart {
    int at;
    QVector<QPair<int, int>> open;
    int sourceAt = 0; // where it begins in the body as given
};

struct Prepared {
    QByteArray bytes;
    QVector<PieceStart> starts; // by offset
    bool tooDeep = false;
    bool implied = false;  // an element closed by another's tag, not by its own end tag
    bool fostered = false; // text or an element the parser puts before the table it is in
};

class BodyPreparer {
public:
    // `lenientList`: a piece may also begin where formatting still open has left the parser's
    // list (three alike came after it and were closed), which the prefix puts in the list again.
    // Exact for a body whose every end tag closes what it names, as a cut's output does.
    BodyPreparer(const QByteArray& in, int pieceBytes, bool lenientList = false);

    Prepared run();

private:
    struct Open {
        GumboTag tag;
        int nameAt; // the name as written, for elements the parser does not know
        int nameLength;
        int previousSame;       // the next open element of the same tag below, or -1
        int serial;             // names its entry in m_active, for formatting and markers
        int topOf[kScopeKinds]; // per tracked trait, the highest element at or below with it
        int outAt = 0;          // its start tag in the prepared bytes
        int outLength = 0;
        bool copy = false; // opened again by the parser from formatting it held
    };

    // Text opens held formatting again; in a table (not in its cells), only text that is not blank,
    // which the parser puts before the table.
    void textBetweenTags(int from, int to);

    // In a table, its section or row, outside its cells and captions, where the parser puts
    // what is not a part of the table before it.
    bool inTableItself() const;

    // A tag or comment at `at` begins a piece, a kPieceBytes after the last one at least: with
    // nothing open, or at a start tag inside elements the parser reads as the pass does (in a
    // table only inside a section, row or cell, nothing the walk drops, no SVG or MathML), while
    // the start tags open there are short enough. Text the parser puts before a table a piece is
    // in shows in that piece's walk, which then has the body parsed whole. Not while the parser
    // holds formatting (closed by itself and not opened again since), which it would open at the
    // piece's first text.
    void markPieceStart(int at, bool startTag);

    // The parser's list as the start tags of what is open make it again: the open markers and
    // formatting in order, three alike at most since a marker (as `keepThreeAlike` keeps them).
    // Identical formatting nested four deep leaves its outermost out of the list both ways.
    bool listIsWhatPrefixMakes() const;

    void copyUpTo(int end);

    int upToGreaterThan(int from);

    int find(const char* what, int from) const;

    // A comment ends at the first place the tokeniser could end it: "-->", "--!>", or at once for
    // "<!-->" and "<!--->". Ending it early only makes the pass read more tags than the parser.
    int skipMarkupDeclaration(int at);

    // One tag from its name on: the name, where its attributes pass the limit, and where it ends
    // (-1: cut off by the end of the body).
    struct Tag {
        int nameAt = 0;
        int nameLength = 0;
        GumboTag tag = GUMBO_TAG_UNKNOWN;
        int cutAt = -1;
        int end = -1;
    };

    Tag readTag(int nameAt) const;

    int top(unsigned trait) const;

    // The highest open element of one of the tags, unless an element with the stopping trait
    // lies above it: -1 then, as when none is open.
    int nearest(std::initializer_list<GumboTag> tags, unsigned stop) const;

    // An entry of the parser's list of active formatting elements as the pass counts it: a
    // formatting element (open, or closed by the parser and held to open again) or a marker.
    struct Active {
        GumboTag tag;
        int serial;
        bool marker;
        bool held;
        int outAt; // the start tag of the element, which a copy opened again repeats
        int outLength;
    };

    bool holdsFormatting() const;
    void hold(Active& a);

    // The parser opens the formatting it holds again, as copies of the elements, at the next text
    // and at most start tags: every entry held since the last marker or entry still open. The
    // pass opens them too, so that it knows what is open where a piece may begin; more than
    // kMostReopened at once it leaves to the parser, and the body falls into no more pieces.
    void reopenFormatting();

    int activeSinceMarker() const;

    // The last entry since the last marker with the serial, or with the tag when serial < 0.
    int activeIndex(GumboTag tag, int serial) const;

    // The close of an element that put a marker clears the list back to it. Inside SVG and
    // MathML a cell is no cell to the parser and put none.
    void clearToMarkerOf(int serial);

    // The parser keeps three entries alike since the last marker at most (the same tag and
    // attributes): a fourth takes the place of the earliest. Alike here is written alike.
    // A start tag as the pass wrote it, and whether its element puts a marker in the list.
    struct Written {
        GumboTag tag;
        bool marker;
        int at;
        int length;
    };

    // In `entries` (oldest first), the earliest of three written alike to the start tag since the
    // last marker (the same tag and attributes), which a fourth puts out of the parser's list; -1
    // while fewer are there.
    template <typename Entries, typename Of>
    int earliestOfThreeAlike(const Entries& entries, Of of, GumboTag tag, int at, int length) const;

    void keepThreeAlike(GumboTag tag, int outAt, int outLength);

    // `entry`: a new element, with its entry in the list when it has one; not a copy of one held.
    void push(GumboTag tag, int nameAt, int nameLength, int outAt, int outLength, bool entry = true);

    // Pops down to k (kept open below), writing the end tags when asked. Formatting the parser
    // closes by itself stays in its list of active formatting elements and opens again at the next
    // text, unless the close is a cell's, which clears the list back to the cell (`cell`). A copy
    // the parser opened again above k is left to the parser to close, and held again, as it was
    // before the pass knew of copies.
    void popTo(int k, bool write, bool cell = false);

    // What the parser closes by itself before the element of a start tag: an open list item,
    // paragraph, cell or row, or a table right inside a table. Only closes it makes whatever
    // else is open; it writes their end tags itself.
    void implicitCloses(GumboTag tag);
    void implicitClosesOf(GumboTag tag);

    int startTag(int at);

    // Raw text runs to the first "</name" followed by a blank, '/' or '>'.
    int skipRawText(int from, GumboTag tag);

    int endTag(int at);

    const char* m_s;
    const int m_n;
    const int m_pieceBytes; // zero: no pieces
    int m_copied = 0;
    int m_foreign = 0;
    bool m_hasForm = false; // the parser's form, open or not, until its end tag
    // The pass popped formatting without its end tag, which the parser keeps to open again.
    bool m_formattingHeld = false;
    int m_serial = 0;
    std::vector<Active> m_active;
    int m_listCheckedAt = -kListCheckBytes;
    bool m_lenientList = false;
    int m_held = 0;            // entries of m_active held
    int m_markers = 0;         // entries of m_active that are markers
    bool m_unmodelled = false; // the parser opened again more than the pass follows
    // Per tag, where formatting was left out: its depth and the serial of the element it was in.
    struct Dropped {
        int depth;
        int parent;
    };
    bool stillIn(const Dropped& d) const;
    std::vector<std::vector<Dropped>> m_dropped;
    QVector<Open> m_stack;
    std::vector<int> m_lastOpen; // per tag, the highest open element, or -1
    Prepared m_out;
};

} // namespace HtmlCut
