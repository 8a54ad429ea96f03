#pragma once
// What the file-transfer owners hand to the list when they add a row. The row keeps its own copy.

#include <QString>

enum FileTransferCellKind { OfflineSend = 0, OnlineSend = 1, OfflineReceive = 2, OnlineReceive = 3 };

struct FileTransferCellInfo {
    int kind = OfflineSend;
    QString iconPath; // empty: the default file picture
    QString fileName;
    QString totalSizeText;
    QString peerName;
    QString timeText; // "hh:mm"
    QString directionText;
    QString stateText;
    QString receiveText;
    QString saveAsText;
    QString modeText;
    QString cancelText;
    bool modeSwitchVisible = false;
};
