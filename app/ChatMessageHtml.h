#pragma once
// Turns chat records into display records: sender name and head image from the contacts hub,
// identity, time and state, and the body as display HTML by message type. Every body is cut to
// the allow-list (app/SafeHtml.h) before any markup of the client is added. Main thread only:
// the contacts hub and the signal hub are main-thread objects.

#include "app/CommonTypes.h"

#include <QString>

#include <limits>
#include <memory>

class ChatBodyRest;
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

// Text units and line breaks or pictures of a text body's first page: a display record holds
// that page decorated, and the rest as its cut (MsgInformation::bodyRest), decorated a page at a
// time when the reader asks for it.
constexpr int kFirstPageChars = 800;
constexpr int kFirstPageTags = 32;

// A text body to display HTML; `needDownload` becomes true when a web picture is not cached yet.
void messageBodyToHtml(const QString& body, QString& html, MsgFontInfo& font, bool& needDownload);
// The same for its first page, the cut of the rest in `rest` (null when the page is the whole
// body) and, in `restPictures`, the rest's web pictures not cached yet, as picture tags.
void messageBodyToFirstPage(const QString& body, QString& html, std::shared_ptr<const ChatBodyRest>& rest,
                            QString& restPictures, MsgFontInfo& font, bool& needDownload);
// A text body's cut, before it is decorated: escaped text, "<br>" and picture tags as sent. Of
// its first `most` units where the cut of them is the first part of the cut of the whole.
QString messageBodyToCut(const QString& body, MsgFontInfo& font, int most = std::numeric_limits<int>::max());
// A page of a text body's cut (ChatBodyRest::take()) to display HTML.
QString cutPageToDisplayHtml(const QString& page, bool& needDownload);
// The display HTML of the whole message, its rest decorated too: for a copy or an export.
QString wholeDisplayHtml(const MsgInformation& msg);
QString imagesToDisplayHtml(const QString& text, bool& needDownload);
