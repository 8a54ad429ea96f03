#pragma once
// The allow-list through which every chat body passes before the client adds its own markup, and
// the escaping of every value the client writes into markup or script. A body may come from any
// sender, so nothing of it may reach the transcript page as markup of its own: what is left is
// escaped text, "<br>" and picture tags whose source the client can vouch for.

#include <QString>

// "&", "<", ">", double and single quotes as entities: for values put into text or attributes.
QString escapeHtml(const QString& text);

// Message text: like escapeHtml, but a well-formed character entity ("&lt;", "&#39;") stays,
// since message HTML carries its typed "<" and "&" that way.
QString escapeHtmlText(const QString& text);

// Code units of the character reference at `pos` ("&amp;", "&#123;",
// "&CounterClockwiseContourIntegral;"), 0 when none begins there: the references the escapes
// keep, read alike wherever a body is cut or broken.
int htmlEntityLength(const QString& text, int pos);

// The common entities (the five of escapeHtml, "&nbsp;" and numeric ones) back to characters.
QString decodeHtmlEntities(const QString& html);

// A colour written as 3 to 6 hexadecimal digits.
bool isSafeColour(const QString& colour);

// A picture source the transcript may show: a built-in resource (":/", "qrc:/", an emoticon as
// sent, "faceimages/"), an http(s) address (the page itself never fetches it, see the transcript),
// or a file of the user's image or temporary folder, as "file:///" URL or plain path.
bool isAllowedImageSource(const QString& src);

// True when the path, made absolute and clean, lies inside one of the user's image, temporary or
// voice folders.
bool isInUserMediaFolder(const QString& path, bool withVoice = false);

// Code units (bytes of UTF-8 in the HTML5 cut) of the longest attribute value a cut keeps, far
// beyond any link, picture source, style or title an editor writes: a longer one goes, a link
// keeping its text. A megabyte of style or address went into the cut whole, and into the first
// part a pane shows, past the markup that part may hold.
constexpr int kLongestKeptValue = 4096;

// The body cut to the allow-list: text escaped (entities kept), every "<br ...>" as "<br>", every
// picture tag with an allowed source as <img src="..."> and nothing else of any tag.
QString cutToAllowedHtml(const QString& html);

// A value for a single- or double-quoted JavaScript string literal inside an HTML attribute.
QString jsEscape(const QString& text);

// Rich text of the editor (task descriptions and comments, later mail bodies) cut to an
// allow-list by a walk of its HTML5 parse tree: formatting elements and tables with a few plain
// attributes, inline styles of text and box properties only, links to http, https and mailto,
// pictures whose source isAllowedImageSource() accepts. Scripts, styles, frame sets, forms and
// their content go; other unknown elements leave their text, and the text the parser reads inside
// xmp, plaintext, iframe and noframes shows as text. Linear in the input.
QString cutToEditorHtml(const QString& html);
// cutToEditorHtml(html), or, where it cuts the body to its text, that text with *asText set:
// escapeHtml() of it is then the cut.
QString cutToEditorHtmlOrText(const QString& html, bool* asText);
// A link target the allow-list keeps: an http, https or mailto address.
bool isAllowedLinkTarget(const QString& href);

// A mail body or quoted mail: the same allow-list, but pictures only from http(s) addresses,
// never a file of this computer or a resource of the program.
QString cutToMailHtml(const QString& html);
// The same without any picture: for a place that would fetch a mail's pictures at once, when the
// user has not asked to see them.
QString cutToMailHtmlWithoutPictures(const QString& html);
// cutToMailHtml(html), or, when that holds no tag, the text it shows, with *asText set:
// escapeHtml() of the text is then the cut. A megabyte of "<" is a cut of four million
// characters and a text of one; a body the parser would read as one text is never escaped.
QString cutToMailHtmlOrText(const QString& html, bool* asText);
// A cut without tags as the text it shows: the cutter's five escapes undone, and the cut itself,
// shared, when nothing in it is escaped. A null string for markup, an empty cut or a reference
// the cutter never writes.
QString textOfCut(const QString& cut);
