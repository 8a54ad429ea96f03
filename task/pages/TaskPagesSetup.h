#pragma once
// While it lives, the task pages are wired to the program: the title strip's search relay it is
// given to answer (the search preview, its long bodies cut on the task pages' worker) and the wait
// for the diagram loaders at quit.

#include <QList>
#include <QMetaObject>

#include <memory>

class ContactPersons;
class TaskBodyCuts;
class TaskSearchRelay;
class UserStoreSource;
struct WebViewDeps;

class TaskPagesSetup {
public:
    // The search windows it opens read `people`, which outlives it.
    explicit TaskPagesSetup(ContactPersons& people);
    // The title strip's search relay, made by its owner, is answered by the task pages from now;
    // their search windows' views are given `webViews`, and the windows search the task store of
    // `stores`; both outlive them.
    void answer(TaskSearchRelay* relay, const WebViewDeps& webViews, UserStoreSource& stores);
    ~TaskPagesSetup();
    TaskPagesSetup(const TaskPagesSetup&) = delete;
    TaskPagesSetup& operator=(const TaskPagesSetup&) = delete;

private:
    ContactPersons& m_people;
    QList<QMetaObject::Connection> m_connections;
    std::unique_ptr<TaskBodyCuts> m_cuts; // the preview's; a cut still on its way goes with it
};
