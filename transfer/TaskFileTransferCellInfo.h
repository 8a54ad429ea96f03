#pragma once
// What the attachment download manager hands to the download window when it adds a row. The row
// keeps its own copy.

#include <QString>

enum TaskFileTransferState { Downloading = 0, Finished = 1, Deleted = 2, Failed = 3 };

struct TaskFileTransferCellInfo {
    int state = Downloading;
    QString iconPath; // empty: the default file picture
    QString fileName;
    QString totalSizeText;
    QString peerName; // on a hidden label
    QString timeText; // "hh:mm"
    QString directionText;
    QString stateText;
    QString openFileText;
    QString openFolderText;
    QString cancelText;
    QString cancelTipText;
    QString retryText;
};
