#pragma once
// What the work area asks of the subsystems that make its pages: the task, mail and
// web-application pages, the mail synchronisation, and the windows the pages' links open. The
// work area lays the pages out and drives them through their own interfaces.
// Implemented by the program's root (workplace/WorkplaceMainPagesOps).

#include <QString>

class QWidget;
class WorkAppPage;
class WorkMailPage;
class WorkTaskPage;

class MainPagesOps {
public:
    virtual ~MainPagesOps() = default;
    virtual WorkTaskPage* makeTaskPage(QWidget* parent) = 0;
    virtual WorkMailPage* makeMailPage(QWidget* parent) = 0;
    // Kinds of the web-application pages are the server's page kinds.
    virtual WorkAppPage* makeAppPage(int kind, QWidget* parent) = 0;
    virtual void syncInBox() = 0;
    // Opens or selects a task's tab in the task-detail window; false when nothing was shown.
    virtual bool openTaskDetail(const QString& id, const QString& title) = 0;
    virtual void closeTaskDetail() = 0;
    virtual void openAppDetail(int kind, const QString& title, const QString& id) = 0;
    virtual void openAppWindow(int kind, const QString& url, const QString& title) = 0;
};
