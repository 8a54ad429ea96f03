#pragma once
// How an attachment upload list is opened.

#include <QList>
#include <QString>

#include "app/AttachItemInfo.h"

struct UploadAttachConfig {
    // The caller's name for this window, handed back unchanged by requestId().
    QString requestId;
    // Most rows the list may hold; 0 or less: no limit.
    int maxCount = 0;
    // 0 normal, 1 large (temporary-file endpoint), 2 generic.
    int mode = 2;
    // True: every accepted file uploads at once; false: the files are only listed.
    bool uploadNow = false;
    FileFilterE fileFilter = FileFilterAll;
    // Attachments already attached, listed when the window opens and never uploaded again.
    QList<AttachItemInfo> attachList;
};
