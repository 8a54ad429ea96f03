#pragma once
// The one-line summary of a chat message for the recent-chat and contact lists and the new-message
// notices. The result is HTML-escaped plain text. Main thread only (the directory reads the contacts hub).

#include "app/CommonTypes.h"

#include <QString>

class DirectoryLookup;

// `full` false cuts the summary to 40 characters followed by "..."; names are read from `directory`.
QString messageSummaryText(DirectoryLookup& directory, UserChatWidgetType kind, UserChatMsgType type,
                           const QString& senderId, const QString& body, const QString& chatObjId, bool full);

// The summary as a line drawn as plain text shows it (the lists paint text, not HTML).
QString messageSummaryLine(const QString& summary);
