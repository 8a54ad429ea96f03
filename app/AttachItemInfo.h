#pragma once
// One attached file of a task comment or web page: what the pages exchange and the draft store keeps.

#include <QDateTime>
#include <QMetaType>
#include <QString>

struct AttachItemInfo {
    QString id;
    QString name;
    qint64 fileSize = 0;
    // The file on this computer.
    QString localPath;
    // The uploaded file's address on the server.
    QString path;
    QDateTime time;
};

Q_DECLARE_METATYPE(AttachItemInfo)

// Which files an attachment window offers: 1 images only (jpg, jpeg, png), 0 all files.
enum FileFilterE : int {
    FileFilterAll = 0,
    FileFilterImages = 1,
};
