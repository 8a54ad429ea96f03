#pragma once
// The walk of the parser's tree of a body, or of a piece of it, that writes the allow-list cut.

#include "app/KeptValues.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include <gumbo.h>

namespace HtmlCut {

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

// One piece of a body (or all of it) through the parser and the allow-list walk.
class TreeWalk {
public:
    // Null when the written nesting went past kDeepestWritten or the parser's blocks past their
    // budget (then with `*over`); null with `*unsound` when a piece was not read as its frame
    // says. `input`, when given, holds the bytes and is let go once they are parsed: the tree
    // keeps copies of all the walk reads. Without a frame the parse may hold `bodyHeld`; a
    // piece's frame holds its own.
    static QString cutPiece(const char* bytes, int length, Target target, QByteArray* input = nullptr,
                            const PieceFrame* frame = nullptr, bool* unsound = nullptr, bool* over = nullptr,
                            AlikeFormatting* alikeFormatting = nullptr, int budgetLength = 0,
                            size_t bodyHeld = 0);

private:
    // How a walk ended, or, step by step, that it goes on.
    enum class Outcome { Written, TooDeep, PastItsLimit, NotAsModelled };

    // An element being walked: an explicit stack, so that a deeply nested body does not exhaust
    // the call stack.
    struct Frame {
        GumboNode* node;
        unsigned next;
        bool open;                // the element's tag was written and must be closed
        int formattingAround = 0; // `m_formatting` outside it, for a cell or caption written
        bool prefix = false;      // opened by the piece's prefix
        bool keepOpen = false;    // open at the piece's end: its end tag is the next piece's
        bool inItem = false;      // a written list item encloses it, which an item's start tag closes
        // The table part written nearest around its content when that is a table, section or
        // row, where a parse puts what is not a table part before the table; else unknown.
        GumboTag rows = GUMBO_TAG_UNKNOWN;
    };

    // A formatting element written and open (null for a cell or caption), with its attributes as
    // written and as the body had them, sorted, once asked for (`keyed`).
    struct Alike {
        const GumboElement* element;
        bool keyed;
        QString written;
        QString body;
    };

    // What the attributes written of a start tag held.
    struct WrittenAttributes {
        bool src = false;
        bool href = false;
    };

    TreeWalk(int length, Target target, const PieceFrame* frame, AlikeFormatting* alikeFormatting,
             qint64 cutLimit);

    // The walk of the tree under `body` (none without one), writing m_result.
    Outcome walk(GumboNode* body);
    // The top element's children are walked: its end tag, unless it stays open for the next piece.
    Outcome leave();
    // A text, white space or CDATA under an element whose content is among rows `rows`.
    Outcome writeText(const GumboNode* text, GumboTag rows);
    // An element under `parent`: its tag written where the allow-list keeps it, its content
    // walked next.
    Outcome element(GumboNode* child, const Frame& parent);
    // For a piece: whether the element is where the frame says, and whether it is one of the
    // prefix's (`fromPrefix`) or stays open for the next piece (`keepOpen`).
    bool readAsFramed(const GumboNode* child, bool* fromPrefix, bool* keepOpen);
    // "<tag" and the attributes the element keeps.
    WrittenAttributes writeTagAndAttributes(const GumboElement& e);
    // Whether the formatting element is a fourth alike that only the cut made alike, to be left
    // out (see AlikeFormatting); `current` becomes its entry of m_alike.
    bool isFourthAlike(const GumboElement& e, Alike& current);
    void keyAlike(Alike& a);
    // The end of a start tag kept; whether the element is open.
    bool closeStartTag(const GumboElement& e, GumboTag rows, bool voidInCell);
    // The element's content is walked next.
    Outcome enter(GumboNode* child, const Frame& parent, bool open, bool fromPrefix, bool keepOpen,
                  Alike&& current);
    // Whether the piece's end is as the frame says: every prefix element met, the elements left
    // open the next prefix's.
    bool endsAsFramed() const;

    const int m_length;
    const PieceFrame* const m_frame;
    AlikeFormatting* const m_alikeFormatting;
    const qint64 m_cutLimit;
    KeptValues m_kept;
    QString m_result;
    QVector<Frame> m_stack;
    // The walk of a piece with a frame: prefix elements met and elements left open, whether
    // anything of the piece itself was met, how many of its elements enclose the walk, and whether
    // an element was left open (only the end tags of others so may follow).
    int m_prefixSeen = 0;
    int m_openSeen = 0;
    bool m_seenContent = false;
    int m_contentOpen = 0;
    bool m_ended = false;
    int m_written = 0; // open elements whose tags were written
    // Formatting elements written and open since the last cell or caption written: past
    // kMostWrittenFormatting the cut keeps their content only. The tree nests more of them than the
    // parser's list holds (what it drops from the list stays open), and a cut cut again must stay
    // well below the first pass's kMostActiveFormatting, or that pass would leave out some.
    int m_formatting = 0;
    // The formatting written and open since the last cell or caption written.
    std::vector<Alike> m_alike;
};

} // namespace HtmlCut
