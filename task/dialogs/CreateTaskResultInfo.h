#pragma once
// What the hub's sigCreateNewTaskRes carries after every answer to a create request.

#include <QMetaType>
#include <QString>

struct CreateTaskResultInfo {
    QString taskId;
    QString message;
    bool success = false;
};

Q_DECLARE_METATYPE(CreateTaskResultInfo)
