#pragma once
// One parsed page of the mail sync: made on a pool thread, handed to the mail store, then dropped.

#include <QMap>
#include <QString>

#include "api/MailRecords.h"

struct InboxSyncResult {
    int total = 0;                      // "total"
    int result = 0;                     // "result"; 0 is success
    QString msg;                        // "msg", logged on failure
    bool isContinue = false;            // "continue" is the text "true"; carried along, does not steer paging
    QMap<QString, InboxMailInfo> mails; // by mail id; a later mail of the same id replaces the earlier
};
// The mail store's name for the same page.
using InboxSyncReply = InboxSyncResult;
