#include "task/pages/TaskWorkInnerSingal.h"

namespace {
TaskWorkInnerSingal* g_hub = nullptr;
}

TaskWorkInnerSingal::TaskWorkInnerSingal(QObject* parent) : QObject(parent) {
    qRegisterMetaType<UnCommitOperFrom>("UnCommitOperFrom");
    g_hub = this;
}

TaskWorkInnerSingal::~TaskWorkInnerSingal() {
    if (g_hub == this)
        g_hub = nullptr;
}

TaskWorkInnerSingal* TaskWorkInnerSingal::instance() { return g_hub; }
