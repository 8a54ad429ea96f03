#pragma once
// Stateless text transformations over chat message HTML: summaries, display lines, emoticons,
// clickable task numbers and addresses, and the readers of offline-file and voice bodies. The
// markup they add calls the transcript page's object "jsobject".

#include <QString>

struct MsgInformation;
struct MsgVoiceInfo;

// Patterns shared with the display conversion (minimal image tag, greedy font header).
QString imageTagPattern();
QString bodyHeaderPattern();

// The body without a leading match of the font header (the first match's length is cut).
QString stripBodyHeader(const QString& body);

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
