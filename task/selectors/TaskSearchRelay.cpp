#include "task/selectors/TaskSearchRelay.h"

namespace {
TaskSearchRelay* g_relay = nullptr;
} // namespace

TaskSearchRelay::TaskSearchRelay(QObject* parent) : QObject(parent) {
    qRegisterMetaType<TaskPreviewRecords>("TaskPreviewRecords");
    if (!g_relay)
        g_relay = this;
}

TaskSearchRelay::~TaskSearchRelay() {
    if (g_relay == this)
        g_relay = nullptr;
}

TaskSearchRelay* TaskSearchRelay::instance() { return g_relay; }

void TaskSearchRelay::openFullTaskSearch(const QString& keyword) { emit sigOpenFullTaskSearch(keyword); }

void TaskSearchRelay::makePreviewJson(const TaskPreviewRecords& records, TaskPreviewJson& json) {
    emit sigMakePreviewJson(records, &json);
}
