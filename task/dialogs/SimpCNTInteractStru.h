#pragma once
// What the quick-create window takes and hands back for one diagram node.

#include "task/dialogs/TaskFinishTime.h"

#include <QList>
#include <QMetaType>
#include <QString>

struct StaffSelectStru {
    QString managerId;   // the principal; empty when none is chosen
    QString managerName; // from the contacts hub; empty when it does not know the principal
    QList<QString> followers;
};

struct SimpCNTInteractStru {
    QString theme;
    QString details;
    StaffSelectStru staff;
    TaskFinishTime finishTime;
    int level = 0;
};

Q_DECLARE_METATYPE(StaffSelectStru)
Q_DECLARE_METATYPE(SimpCNTInteractStru)
