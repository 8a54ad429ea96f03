#pragma once
// Stateless text transformations over chat message HTML: summaries, display lines, emoticons,
// clickable task numbers and addresses, and the readers of offline-file and voice bodies. The
// markup they add calls the transcript page's object "jsobject".

#include <QString>

#include <functional>

struct MsgInformation;
struct MsgVoiceInfo;

// Pattern shared with the display conversion (minimal image tag).
QString imageTagPattern();

// Length of the font header "{…}*" that opens a body, 0 when the body does not open with one.
int bodyHeaderLength(const QString& body);
// The body without its font header.
QString stripBodyHeader(const QString& body);

// Every picture tag of the HTML replaced by what `rewrite` makes of it (given the whole tag and
// its source), in one pass: replacing tag after tag in the whole text would cost the text's
// length for every picture.
QString rewriteImageTags(const QString& html,
                         const std::function<QString(const QString& tag, const QString& src)>& rewrite);

// One-line text: tags dropped, emoticons as "[表情]", other pictures as "[图片]".
QString htmlToPlainSummary(const QString& html);
// Body without its header, line breaks as "<br>"; true when no picture tag is left.
bool bodyToDisplayLines(const QString& body, QString& html);
// Emoticons as sent ("faceimages/[000]") pointed at the built-in ".gif" resources.
QString faceImagesToResources(const QString& html);
QString removeFaceImages(const QString& html);
// True when some picture is neither a resource, an emoticon nor a web address.
bool classifyMessageImages(const QString& html);
QString linkTaskIds(const QString& text);
QString linkUrls(const QString& text);
// Display form of a message being sent; the message is cut to the allow-list first.
QString imagesAndLinksToDisplayHtml(const QString& html);
void appendOfflineFileHtml(MsgInformation& msg);
void parseVoiceMessage(const QString& body, QString& displayText, MsgVoiceInfo& voice);
