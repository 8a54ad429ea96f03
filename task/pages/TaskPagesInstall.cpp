/*
 * Connects the task pages to the main window by filling the function slots of MainWindowHooks, and
 * to the title strip's search by answering the signals of TaskSearchRelay. The hooks receive plain
 * widgets and do nothing for one that is not a TaskWorkForm. Task details share a single tab
 * window, remembered in detailWindow() and created on first need, while each full search gets a
 * window of its own.
 */
#include "task/pages/TaskPagesInstall.h"

#include <QCoreApplication>
#include <QPointer>

#include "mainwindow/MainWindowHooks.h"
#include "task/dialogs/CycleRule.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskDetailSubPage.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskWorkForm.h"
#include "task/pages/TaskWorkSearchPage.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/selectors/TaskSearchRelay.h"

namespace {
// The QPointer turns null when the window is destroyed elsewhere, so the next open makes a new one
// instead of using a dead pointer.
QPointer<TaskDetailSubPage>& detailWindow() {
    static QPointer<TaskDetailSubPage> window;
    return window;
}

void closeDetailWindow() {
    if (TaskDetailSubPage* w = detailWindow()) {
        // Forgotten before it is closed: if closing emits lastTabClosed, the handler finds another
        // pointer and does not release the window a second time.
        detailWindow() = nullptr;
        w->close();
        w->deleteLater();
    }
}

void openDetailWindow(const QString& id, const QString& title) {
    TaskDetailSubPage* w = detailWindow();
    if (!w) {
        w = new TaskDetailSubPage(nullptr);
        detailWindow() = w;
        QObject::connect(w, &TaskDetailSubPage::lastTabClosed, w, [w] {
            // Acts just for the window still remembered, so a late signal from an earlier one
            // cannot clear its successor.
            if (detailWindow() == w) {
                detailWindow() = nullptr;
                w->deleteLater();
            }
        });
        // Only a new window is maximised; one already open keeps its size, unless it is minimised
        // and has to be restored below.
        w->showMaximized();
    }
    w->openTaskTab(id, title);
    if (w->isMinimized())
        w->showNormal();
    w->activateWindow();
    w->raise();
}

TaskWorkForm* taskPage(QWidget* w) { return qobject_cast<TaskWorkForm*>(w); }

// The title strip's "more" opens a search window of its own each time.
void openFullSearch(const QString& keyword) {
    auto* w = new TaskWorkSearchPage(nullptr);
    // The window has no parent and nobody keeps its pointer, so it must delete itself on closing.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->startSearch(keyword);
    w->show();
}

// The preview of the title strip's search: the objects the detail page takes.
void fillPreview(const TaskPreviewRecords& records, TaskPreviewJson* json) {
    if (!json)
        return;
    QJsonObject task = TaskMakeDetailInfoJson::taskInfoToJson(&records.task);
    task.insert(QStringLiteral("parent"), QJsonObject());
    json->taskInfo.insert(QStringLiteral("task"), task);
    json->taskInfo.insert(QStringLiteral("mgrsLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.managerLeaders));
    json->taskInfo.insert(QStringLiteral("ctorLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.creatorLeaders));
    QString cron;
    // A rule that cannot be described is shown as empty text, whatever the failed call left in
    // cron.
    if (!describeCronExpression(records.task.cronExpression, cron, records.task.lifecycle))
        cron.clear();
    json->taskInfo.insert(QStringLiteral("cronExpression"), cron);
    json->commentInfo = commentListToJson(records.comments.total, records.comments.start,
                                          records.comments.comments, QStringLiteral("change"));
    json->childTaskInfo = childTaskListToJson(records.children, QStringLiteral("load"));
}
} // namespace

void installTaskPagesHooks(std::function<bool()> isQuitting) {
    TaskDetailSubPage::setQuittingProbe(std::move(isQuitting));
    MainWindowHooks& h = MainWindowHooks::instance();
    h.makeTaskPage = [](QWidget* parent) -> QWidget* { return new TaskWorkForm(parent); };
    h.taskCommand = [](QWidget* page, int command, const QString& arg) {
        TaskWorkForm* form = taskPage(page);
        if (!form)
            return;
        // The numbers are the contract with the callers of the hook, so a case must keep its
        // number. Commands 1, 3 and 6 read arg, the others ignore it, and an unknown number does
        // nothing.
        switch (command) {
        case 0:
            form->slotAddTask();
            break;
        case 1:
            form->slotSortTaskList(arg);
            break;
        case 2:
            form->slotReadAllBtnClick();
            break;
        case 3:
            form->slotViewOtherTask(arg);
            break;
        case 4:
            form->slotReloadTaskPage();
            break;
        case 5:
            form->initTaskPage();
            break;
        case 6:
            form->focusTaskInList(arg);
            break;
        default:
            break;
        }
    };
    // Also answers false when the page is not a TaskWorkForm.
    h.previewTask = [](QWidget* page, const QString& id) {
        TaskWorkForm* form = taskPage(page);
        return form && form->previewTask(id);
    };
    h.openTaskDetail = &openDetailWindow;
    h.closeTaskDetail = &closeDetailWindow;

    setCronDescriber(&describeCronExpression);
    TaskSearchRelay* relay = TaskSearchRelay::instance();
    QObject::connect(relay, &TaskSearchRelay::sigOpenFullTaskSearch, relay, &openFullSearch,
                     Qt::UniqueConnection);
    // Direct, so json is filled before the emit returns and the sender can read it on its next
    // line; a queued call could find the pointer dangling.
    QObject::connect(relay, &TaskSearchRelay::sigMakePreviewJson, relay, &fillPreview,
                     Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));

    // A diagram loader still writing its file is waited for before the program goes.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(
            app, &QCoreApplication::aboutToQuit, app, [] { QuorLoadWorker::waitForAll(); },
            Qt::UniqueConnection);
}
