#pragma once
// Kinds of the task synchronisation reports; the busy states travel as SyncStatus
// (app/CommonTypes.h).

#include <QMetaType>

enum ESyncType : qint32 {
    ESyncType_Task = 0,       // changed tasks (also one task fetched again by the total check)
    ESyncType_Comment = 1,    // tasks whose comments were written
    ESyncType_TaskDel = 2,    // tasks removed
    ESyncType_TaskUnRead = 3, // tasks whose unread mark changed
    // The total check's own reply kinds: they name log lines only and never travel with a report.
    ESyncType_TaskCheckTotal = 4,
    ESyncType_TaskCheck = 5,
};
Q_DECLARE_METATYPE(ESyncType)
