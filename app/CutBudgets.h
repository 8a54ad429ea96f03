#pragma once
// The bounds of one cut, each proportional to its body: what the parser may spend and hold, and
// how long the cut may grow. Past any of them the body is cut to its text.

#include <QtGlobal>

#include <algorithm>
#include <cstddef>

namespace HtmlCut {

// What one parse's blocks may count (ParserArena::spent()): the parser's whole work, its nodes,
// vectors and copies of text, and the short-lived blocks of its tokeniser. A dense body of small
// elements takes some 30 to 106 times its length: a list 28, a megabyte of "<b>x</b>" 63,
// paragraphs of one letter each the most. Past it the parser is building far more than the body holds
// (formatting opened again at every block, with or without long attributes), and the body is cut to its text.
inline size_t parseBudget(int length) { return size_t(length) * 128 + 64 * 1024; }

// What the parser's long texts and attribute values may hold at once: copies of the body's own
// bytes, a few times its length at most with the buffers they grow in. Past it the parser is
// copying a long attribute of formatting it opens again at every block, a copy each time, which
// the whole budget would let grow far beyond the body first.
inline size_t longBlocksBudget(int length) { return size_t(length) * 4 + 1024 * 1024; }

// What the parser's blocks may hold at once: what the parse of one body costs the process, beside
// the prepared body and the cut (UTF-16, twice a body of markup). A body cut in pieces holds one
// small tree a thread and one grown piece at most; one parsed whole (one the pieces' parses did
// not read as the whole) holds its tree, some twenty to seventy times a body of small elements,
// and past it the body is cut to its text. For a body whose every element is closed by its own
// end tag, as a cut's are, five times the body and a megabyte: the parser builds an element for
// each of its tags and no more, and the megabyte keeps the form of a short or mid-length body
// and of a cut parsed again, which may be twice its body and must cut the same.
inline size_t heldBudget(int length) { return size_t(length) * 5 + 1024 * 1024; }

// ... and for a body the parser builds otherwise than its tags are written, under ten times the
// body from 100 KB on: where elements are closed by another's tag it opens formatting again at
// every later block or item, so that a few tags grow a tree many times the body, and what it puts
// before a table open around the rest is read by no piece, and the body is parsed whole. 640 KB
// up to some 100 KB keeps the form of a short body, the same for all of them.
inline size_t reshapedHeldBudget(int length) {
    return std::max<size_t>(640 * 1024, size_t(length) * 5 + 128 * 1024);
}

// What a piece's parse may hold: five times its bytes and a megabyte, within what its body may
// hold. A piece grown around an odd spot of a dense body (a link inside a link, text fostered out
// of a table) holds some thirty times its bytes, a megabyte when it has grown to 32 KB.
inline size_t pieceHeldBudget(int length, size_t bodyHeld) {
    return std::min(size_t(length) * 5 + 1024 * 1024, bodyHeld);
}

// How long the cut of a run of pieces of `length` bytes may grow, in characters: twice their
// length and 16 K. Each piece's tree goes before the next, but the cuts add up, and the runs'
// cuts are held beside the whole while it is joined: in UTF-16, eight times the body and 256 KB
// at most. Ordinary mail writes some 1.6 characters a byte at most (a list of open
// items, each given its end tag), paragraphs of one letter two; a formatting element left open
// in every list item, which the parser opens again with the three alike it holds in each later
// one, writes five. Past it the body is cut to its text.
inline qint64 cutBudget(int length) { return qint64(length) * 2 + 16 * 1024; }

} // namespace HtmlCut
