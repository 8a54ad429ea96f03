#include "task/selectors/TaskSearchRelay.h"

TaskSearchRelay* TaskSearchRelay::instance() {
    static TaskSearchRelay* relay = [] {
        qRegisterMetaType<TaskPreviewRecords>("TaskPreviewRecords");
        return new TaskSearchRelay;
    }();
    return relay;
}

void TaskSearchRelay::openFullTaskSearch(const QString& keyword) { emit sigOpenFullTaskSearch(keyword); }

void TaskSearchRelay::makePreviewJson(const TaskPreviewRecords& records, TaskPreviewJson& json) {
    emit sigMakePreviewJson(records, &json);
}
