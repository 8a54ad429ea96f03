#pragma once
// The readable line of a group or department system notice, and the HTML card of an application
// notice. Names, card fields and ids are escaped where they enter markup. Main thread only.

#include <QString>

class DirectoryLookup;
struct GroupNoticeInfo;
struct AppNoticeInfo;
struct MsgFontInfo;

// The line as display HTML (names escaped), the names read from `directory`; true when every
// name was found.
bool groupNoticeText(DirectoryLookup& directory, const QString& body, QString& line, GroupNoticeInfo& notice,
                     MsgFontInfo& font, const QString& chatObjId, bool companyWide);
// The same line as plain text, for summaries that escape it themselves.
bool groupNoticePlainText(DirectoryLookup& directory, const QString& body, QString& line,
                          GroupNoticeInfo& notice, MsgFontInfo& font, const QString& chatObjId,
                          bool companyWide);

// Appends the card's HTML to `html` and fills the card; nothing for a body that is not a card.
void appNoticeHtml(const QString& body, QString& html, AppNoticeInfo& card);
