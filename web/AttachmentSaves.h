#pragma once
// Where the web views save an attachment: the standalone windows above them, which count the
// download for its source module (1 task attachments, 2 document centre, 3 page links).

#include <QList>
#include <QString>

#include "web/AttachSaveItem.h"

class AttachmentSaves {
public:
    virtual ~AttachmentSaves() = default;

    virtual void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, qint64 size,
                                  int module) = 0;
    // The attachments saved into a folder the user picks (one: a file the user names).
    virtual void saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) = 0;
};
