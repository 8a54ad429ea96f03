/*
 * Sorts HTML tags in two independent ways: ruleFor() gives a tag's fate in the cut, and
 * makeTagTraits() builds a table of bits describing how the parser treats it. A tag the cut
 * removes still needs its traits, because it still shapes how the parser nests what surrounds it:
 * TT is unwrapped here and yet marked Formatting. The header's traitsOf() builds the table once,
 * on first use, and then reads it by tag number, so a change here reaches every has() test.
 */
#include "app/HtmlTagRules.h"

#include <initializer_list>

namespace HtmlCut {

// Elements kept with their allowed attributes; elements whose content goes with them.
Rule ruleFor(GumboTag tag) {
    // A tag in neither list is unwrapped, so an unknown element loses its markup but not its text.
    // HTML and BODY take that way too, while HEAD is dropped with everything in it. A newly listed
    // tag must go into exactly one of the two groups, as a repeated case label does not compile.
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_U:
    case GUMBO_TAG_S:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_INS:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_A:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CENTER:
        return Rule::Keep;
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_SOURCE:
        return Rule::Drop;
    default:
        // Also the elements whose content the parser reads as text (xmp, plaintext to the end,
        // iframe, noframes, textarea): it is what the sender wrote, shown escaped; and a list's
        // options, whose text the engine shows.
        return Rule::Unwrap;
    }
}

std::vector<unsigned> makeTagTraits() {
    // One entry per tag number up to and including GUMBO_TAG_LAST, so that GUMBO_TAG_UNKNOWN,
    // which htmlTagOf() returns for foreign nodes, can be looked up as well. A tag that no list
    // names keeps 0, no trait at all.
    std::vector<unsigned> t(GUMBO_TAG_LAST + 1, 0);
    // Adds bits and clears none, so a tag may stand in several lists. TABLE, for example, ends
    // with Special 1, the four boundaries 2 + 4 + 8 + 16, ItemStop 32 and TablePart 1024, together
    // 1087.
    const auto mark = [&t](unsigned bit, std::initializer_list<GumboTag> tags) {
        for (const GumboTag g : tags)
            t[g] |= bit;
    };
    // In <span><div></span> the search for the span meets the open DIV first and stops there, so
    // the end tag is ignored. Inline tags such as SPAN or B are left out, since an end tag's
    // search passes over them.
    mark(Special, {GUMBO_TAG_ADDRESS,    GUMBO_TAG_APPLET,     GUMBO_TAG_AREA,     GUMBO_TAG_ARTICLE,
                   GUMBO_TAG_ASIDE,      GUMBO_TAG_BASE,       GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND,
                   GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BODY,       GUMBO_TAG_BR,       GUMBO_TAG_BUTTON,
                   GUMBO_TAG_CAPTION,    GUMBO_TAG_CENTER,     GUMBO_TAG_COL,      GUMBO_TAG_COLGROUP,
                   GUMBO_TAG_MENUITEM,   GUMBO_TAG_DD,         GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,
                   GUMBO_TAG_DIV,        GUMBO_TAG_DL,         GUMBO_TAG_DT,       GUMBO_TAG_EMBED,
                   GUMBO_TAG_FIELDSET,   GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,   GUMBO_TAG_FOOTER,
                   GUMBO_TAG_FORM,       GUMBO_TAG_FRAME,      GUMBO_TAG_FRAMESET, GUMBO_TAG_H1,
                   GUMBO_TAG_H2,         GUMBO_TAG_H3,         GUMBO_TAG_H4,       GUMBO_TAG_H5,
                   GUMBO_TAG_H6,         GUMBO_TAG_HEAD,       GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,
                   GUMBO_TAG_HR,         GUMBO_TAG_HTML,       GUMBO_TAG_IFRAME,   GUMBO_TAG_IMG,
                   GUMBO_TAG_INPUT,      GUMBO_TAG_ISINDEX,    GUMBO_TAG_LI,       GUMBO_TAG_LINK,
                   GUMBO_TAG_LISTING,    GUMBO_TAG_MAIN,       GUMBO_TAG_MARQUEE,  GUMBO_TAG_MENU,
                   GUMBO_TAG_META,       GUMBO_TAG_NAV,        GUMBO_TAG_NOEMBED,  GUMBO_TAG_NOFRAMES,
                   GUMBO_TAG_NOSCRIPT,   GUMBO_TAG_OBJECT,     GUMBO_TAG_OL,       GUMBO_TAG_P,
                   GUMBO_TAG_PARAM,      GUMBO_TAG_PLAINTEXT,  GUMBO_TAG_PRE,      GUMBO_TAG_SCRIPT,
                   GUMBO_TAG_SECTION,    GUMBO_TAG_SELECT,     GUMBO_TAG_SOURCE,   GUMBO_TAG_STYLE,
                   GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,      GUMBO_TAG_TBODY,    GUMBO_TAG_TD,
                   GUMBO_TAG_TEMPLATE,   GUMBO_TAG_TEXTAREA,   GUMBO_TAG_TFOOT,    GUMBO_TAG_TH,
                   GUMBO_TAG_THEAD,      GUMBO_TAG_TITLE,      GUMBO_TAG_TR,       GUMBO_TAG_TRACK,
                   GUMBO_TAG_UL,         GUMBO_TAG_WBR,        GUMBO_TAG_XMP,      GUMBO_TAG_SVG,
                   GUMBO_TAG_MATH});
    // What limits the default scope limits the list item and button scopes too, so the three bits
    // are set together. The next two lists hold the tags that limit just one of the narrower
    // scopes.
    mark(ScopeBoundary | ListBoundary | ButtonBoundary,
         {GUMBO_TAG_APPLET, GUMBO_TAG_CAPTION, GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH,
          GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT, GUMBO_TAG_TEMPLATE, GUMBO_TAG_SVG, GUMBO_TAG_MATH,
          GUMBO_TAG_SELECT});
    mark(ListBoundary, {GUMBO_TAG_OL, GUMBO_TAG_UL});
    // A paragraph open outside a button is not in button scope inside it, so a block start tag
    // within the button leaves that paragraph open.
    mark(ButtonBoundary, {GUMBO_TAG_BUTTON});
    // Cells and captions are not listed: the search for an open table has to pass through them, or
    // </table> inside a TD would not find its table.
    mark(TableBoundary, {GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TEMPLATE});
    // Copies Special into ItemStop, so it has to follow the Special list; a tag marked Special
    // after this loop would not stop the item search.
    for (unsigned& v : t)
        if (v & Special)
            v |= ItemStop;
    // The parser's three exceptions, taken out again after the loop above has set them. In
    // <li><div><li> the search passes the DIV and finds the open item, which the second LI then
    // closes. The mask clears just this bit; DIV stays Special.
    for (const GumboTag g : {GUMBO_TAG_ADDRESS, GUMBO_TAG_DIV, GUMBO_TAG_P})
        t[g] &= ~unsigned(ItemStop);
    // Wider than isVoid(), which knows just the three void tags that the cut keeps. IMAGE stands
    // beside IMG because the parser turns it into one; HTML, HEAD, BODY and FRAMESET are the
    // ignored start tags.
    mark(NeverOpen,
         {GUMBO_TAG_AREA,  GUMBO_TAG_BASE,   GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_BR,
          GUMBO_TAG_COL,   GUMBO_TAG_EMBED,  GUMBO_TAG_FRAME,    GUMBO_TAG_HR,      GUMBO_TAG_IMAGE,
          GUMBO_TAG_IMG,   GUMBO_TAG_INPUT,  GUMBO_TAG_KEYGEN,   GUMBO_TAG_LINK,    GUMBO_TAG_META,
          GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK,    GUMBO_TAG_WBR,     GUMBO_TAG_HTML,
          GUMBO_TAG_HEAD,  GUMBO_TAG_BODY,   GUMBO_TAG_FRAMESET});
    // The six share one bit because the end tag of one heading also closes another: </h2> ends an
    // open H1.
    mark(Heading, {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6});
    mark(ClosesP,
         {GUMBO_TAG_H1,       GUMBO_TAG_H2,         GUMBO_TAG_H3,      GUMBO_TAG_H4,     GUMBO_TAG_H5,
          GUMBO_TAG_H6,       GUMBO_TAG_ADDRESS,    GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,  GUMBO_TAG_BLOCKQUOTE,
          GUMBO_TAG_CENTER,   GUMBO_TAG_DETAILS,    GUMBO_TAG_DIR,     GUMBO_TAG_DIV,    GUMBO_TAG_DL,
          GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,  GUMBO_TAG_FOOTER, GUMBO_TAG_HEADER,
          GUMBO_TAG_HGROUP,   GUMBO_TAG_MAIN,       GUMBO_TAG_MENU,    GUMBO_TAG_NAV,    GUMBO_TAG_OL,
          GUMBO_TAG_P,        GUMBO_TAG_SECTION,    GUMBO_TAG_SUMMARY, GUMBO_TAG_UL,     GUMBO_TAG_PRE,
          GUMBO_TAG_LISTING,  GUMBO_TAG_FORM,       GUMBO_TAG_HR,      GUMBO_TAG_XMP,    GUMBO_TAG_LI,
          GUMBO_TAG_DD,       GUMBO_TAG_DT});
    // Markup inside these makes no elements: <textarea><b> opens no B. PLAINTEXT is not listed, as
    // it has no end tag that could finish it.
    mark(RawText, {GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_XMP, GUMBO_TAG_IFRAME, GUMBO_TAG_NOEMBED,
                   GUMBO_TAG_NOFRAMES, GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE});
    // The parser opens these again after a block has cut them off: in <p><b>x</p><p>y the second
    // paragraph is bold too.
    mark(Formatting, {GUMBO_TAG_A, GUMBO_TAG_B, GUMBO_TAG_BIG, GUMBO_TAG_CODE, GUMBO_TAG_EM, GUMBO_TAG_FONT,
                      GUMBO_TAG_I, GUMBO_TAG_NOBR, GUMBO_TAG_S, GUMBO_TAG_SMALL, GUMBO_TAG_STRIKE,
                      GUMBO_TAG_STRONG, GUMBO_TAG_TT, GUMBO_TAG_U});
    // Not a marquee, which the cut leaves out but keeps the content of: cut again, the
    // formatting inside it would count with what is outside.
    mark(Marker, {GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION, GUMBO_TAG_APPLET, GUMBO_TAG_OBJECT,
                  GUMBO_TAG_TEMPLATE});
    // Not the same set as isTablePart() in the header: TABLE itself is in this one, and COL, which
    // never stays open, is in that one alone.
    mark(TablePart, {GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TR,
                     GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP});
    return t;
}

} // namespace HtmlCut
