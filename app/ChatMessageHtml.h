#pragma once
// Turns chat records into display records: sender name and head image from the contacts hub,
// identity, time and state, and the body as display HTML by message type. Every body is cut to
// the allow-list (app/SafeHtml.h) before any markup of the client is added. Main thread only:
// the contacts hub and the signal hub are main-thread objects.

#include "app/CommonTypes.h"

#include <QString>

class DirectoryLookup;
struct ActRecordInfo;
struct MsgSendInfo;
struct MsgInformation;
struct MsgFontInfo;

// True for types 1, 2, 5, 8 and a composed 10000 notice; false for the local types 100 to 104,
// which only the store may hand over, and for every other type. Names and head images are read
// from `directory`.
bool recordToMsgInformation(DirectoryLookup& directory, const ActRecordInfo& record, UserChatWidgetType kind,
                            MsgInformation& msg);
// As above, and true for the local types 100 to 104, whose stored body is shown as written.
bool storedRecordToMsgInformation(DirectoryLookup& directory, const MsgSendInfo& record,
                                  UserChatWidgetType kind, MsgInformation& msg);

// Characters of a text body that are drawn. A longer body is shown cut, with a closing line that
// says so; the store keeps the whole text.
constexpr int kMaxDrawnBodyChars = 100000;

// A text body to display HTML; `needDownload` becomes true when a web picture is not cached yet.
void messageBodyToHtml(const QString& body, QString& html, MsgFontInfo& font, bool& needDownload);
QString imagesToDisplayHtml(const QString& text, bool& needDownload);
