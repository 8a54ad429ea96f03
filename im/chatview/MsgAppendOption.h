#pragma once
// How one block is placed in the transcript.

#include <QDateTime>
#include <QString>

struct MsgAppendOption {
    // 0 and 3 follow the bottom only when the view is there, 1 and 2 always; others leave it.
    qint32 placementKind = 0;
    // 1 append, 2 prepend, 3 replace; anything else inserts nothing.
    qint32 insertMode = 1;
    QString anchorId;
    // Time of the message shown just before; null when there is none.
    QDateTime previousTime;
    QString replacedId;
};
