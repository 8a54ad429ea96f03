#pragma once
// The reply of the task-detail endpoint: accepted only for a task of the signed-in company.

#include "api/TaskRecords.h"

#include <QByteArray>
#include <QString>

// Fills `detail` and `msg`; true only for an accepted task.
bool parseTaskDetailReply(const QByteArray& body, TaskDetailInfo& detail, QString& msg);
