#pragma once
// One attachment of a folder save.

#include <QString>

struct AttachSaveItem {
    QString fileId;
    QString fileName;
    qulonglong fileSize = 0;
    qint32 reserved = 0;
    QString url;
};
