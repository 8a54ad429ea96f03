#include "task/actions/TaskFieldChange.h"

#include "task/actions/TaskQueryAction.h"

TaskFieldChange::TaskFieldChange(const char* className, const char* failText, QString (*endpoint)())
    : TaskFormAction(className, failText), m_endpoint(endpoint) {}

bool TaskFieldChange::startFor(const QString& taskId) {
    logStart(taskId);
    m_taskId = taskId;
    emit sigStartAsync();
    return true;
}

QString TaskFieldChange::formUrl() const { return m_endpoint() + TaskQueryAction::segment(m_taskId); }
