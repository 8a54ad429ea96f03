#pragma once
// While it lives, the task pages are wired to the program: the cron describer, the title strip's
// search relays and the wait for the diagram loaders at quit. `isQuitting` tells the detail tab
// window that the program is quitting. What it replaced comes back when it goes.

#include "task/pages/TaskMakeDetailInfoJson.h"

#include <QList>
#include <QMetaObject>

#include <functional>

class TaskPagesSetup {
public:
    explicit TaskPagesSetup(std::function<bool()> isQuitting);
    ~TaskPagesSetup();
    TaskPagesSetup(const TaskPagesSetup&) = delete;
    TaskPagesSetup& operator=(const TaskPagesSetup&) = delete;

private:
    std::function<bool()> m_previousProbe;
    CronDescriber m_previousDescriber;
    QList<QMetaObject::Connection> m_connections;
};
