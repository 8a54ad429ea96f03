#pragma once
// While it lives, the task pages are wired to the program: the cron describer, the title strip's
// search relay it is given to answer and the wait for the diagram loaders at quit. `isQuitting` tells the
// detail tab window that the program is quitting. What it replaced comes back when it goes.

#include "task/pages/TaskMakeDetailInfoJson.h"

#include <QList>
#include <QMetaObject>

#include <functional>

class ContactPersons;
class TaskSearchRelay;
struct WebViewDeps;

class TaskPagesSetup {
public:
    // The search windows it opens read `people`, which outlives it.
    TaskPagesSetup(ContactPersons& people, std::function<bool()> isQuitting);
    // The title strip's search relay, made by its owner, is answered by the task pages from now;
    // their search windows' views are given `webViews`, which outlive them.
    void answer(TaskSearchRelay* relay, const WebViewDeps& webViews);
    ~TaskPagesSetup();
    TaskPagesSetup(const TaskPagesSetup&) = delete;
    TaskPagesSetup& operator=(const TaskPagesSetup&) = delete;

private:
    ContactPersons& m_people;
    std::function<bool()> m_previousProbe;
    CronDescriber m_previousDescriber;
    QList<QMetaObject::Connection> m_connections;
};
