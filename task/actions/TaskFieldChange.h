#pragma once
// A change of one field of a task, without the edit lock: the task id goes into the address,
// the value into the form.

#include "task/actions/TaskFormAction.h"

class TaskFieldChange : public TaskFormAction {
    Q_OBJECT
protected:
    // `endpoint` is the address the task id and ".json" follow.
    TaskFieldChange(const char* className, const char* failText, QString (*endpoint)());

    // Logs, keeps the task id and starts; always true.
    bool startFor(const QString& taskId);
    QString formUrl() const override;

    QString m_taskId;

private:
    QString (*m_endpoint)();
};
