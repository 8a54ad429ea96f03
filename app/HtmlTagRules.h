#pragma once
// What the allow-list cut knows of each HTML element: the rule of the walk that writes the cut,
// and the parser's own rules that the first pass (BodyPreparer) models. Shared by the first pass,
// the walk of the parse tree and the text-only cut.

#include <gumbo.h>

#include <vector>

namespace HtmlCut {

enum class Rule { Keep, Unwrap, Drop };

// Elements kept with their allowed attributes; elements whose content goes with them.
Rule ruleFor(GumboTag tag);

inline bool isVoid(GumboTag tag) {
    return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR || tag == GUMBO_TAG_IMG;
}

// The tag of an HTML element; GUMBO_TAG_UNKNOWN for anything else.
inline GumboTag htmlTagOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML
               ? node->v.element.tag
               : GUMBO_TAG_UNKNOWN;
}

// A table or a part of it that holds rows or cells, where the parser puts nothing of other kinds.
inline bool holdsRows(GumboTag tag) {
    return tag == GUMBO_TAG_TABLE || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD ||
           tag == GUMBO_TAG_TFOOT || tag == GUMBO_TAG_TR;
}

inline bool isTablePart(GumboTag tag) {
    return tag == GUMBO_TAG_CAPTION || tag == GUMBO_TAG_COLGROUP || tag == GUMBO_TAG_COL ||
           tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT ||
           tag == GUMBO_TAG_TR || tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH;
}

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
inline bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Whether a '<' followed by `next` can begin a tag, a comment or a declaration for the parser.
inline bool beginsTag(unsigned short next) {
    return next == '/' || next == '!' || next == '?' || (next < 128 && isAsciiAlpha(char(next)));
}

// What the pass needs to know of each element, one bit a property.
enum TagTrait : unsigned {
    Special = 1u << 0,        // an end tag of another kind stops at it
    ScopeBoundary = 1u << 1,  // limits the parser's default scope
    ListBoundary = 1u << 2,   // ... and its list item scope
    ButtonBoundary = 1u << 3, // ... and its button scope
    TableBoundary = 1u << 4,  // limits its table scope
    ItemStop = 1u << 5,       // stops the search for an open list item
    NeverOpen = 1u << 6,      // void, or a start tag the parser ignores inside a body
    ClosesP = 1u << 7,        // its start tag closes an open paragraph
    RawText = 1u << 8,        // its content is text up to its own end tag
    Heading = 1u << 9,
    TablePart = 1u << 10,
    Formatting = 1u << 11, // kept in the parser's list of active formatting elements
    Marker = 1u << 12,     // puts a marker in that list, which its close clears back to
};
constexpr int kScopeKinds = 6; // the first six traits, each tracked down the open stack

// The traits of every tag, indexed by tag; made once.
std::vector<unsigned> makeTagTraits();

inline unsigned traitsOf(GumboTag tag) {
    static const std::vector<unsigned> traits = makeTagTraits();
    return traits[size_t(tag)];
}

inline bool has(GumboTag tag, unsigned trait) { return (traitsOf(tag) & trait) != 0; }

} // namespace HtmlCut
