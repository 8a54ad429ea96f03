#pragma once
// What the work area asks of the subsystems that make its pages: the task, mail and
// web-application pages and their commands, and the windows the pages' links open. The pages are
// the implementation's own widgets; the work area only lays them out and hands them back.
// Implemented by the program's root (workplace/WorkplaceMainPagesOps).

#include <QString>

class QWidget;

class MainPagesOps {
public:
    enum class TaskCommand { NewTask, Sort, ReadAll, ViewOther, Reload, FirstLoad, FocusPreviewed };

    virtual ~MainPagesOps() = default;
    virtual QWidget* makeTaskPage(QWidget* parent) = 0;
    virtual QWidget* makeMailPage(QWidget* parent) = 0;
    // Kinds of the web-application pages are the server's page kinds.
    virtual QWidget* makeAppPage(int kind, QWidget* parent) = 0;
    virtual void loadAppPage(QWidget* appPage) = 0;
    // `arg` is the sort key (Sort), the colleague (ViewOther) or the task (FocusPreviewed).
    virtual void taskCommand(QWidget* taskPage, TaskCommand command, const QString& arg) = 0;
    // Whether the task page previewed the task (then the list is to focus it).
    virtual bool previewTask(QWidget* taskPage, const QString& id) = 0;
    virtual void initMailPage(QWidget* mailPage) = 0;
    virtual void syncInBox() = 0;
    // Opens or selects a task's tab in the task-detail window; false when nothing was shown.
    virtual bool openTaskDetail(const QString& id, const QString& title) = 0;
    virtual void closeTaskDetail() = 0;
    virtual void openAppDetail(int kind, const QString& title, const QString& id) = 0;
    virtual void openAppWindow(int kind, const QString& url, const QString& title) = 0;
};
