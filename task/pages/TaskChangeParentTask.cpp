/*
 * Lets the user choose another parent for a task and sends the choice to the server. The
 * constructor opens the dialog at once. Choosing the task itself or the present parent, and
 * closing the dialog, end the operation without a request; another choice ends it when the server
 * has answered. These ways meet in end(), whose signal also reaches the standalone window
 * notifier.
 */
#include "task/pages/TaskChangeParentTask.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/dialogs/ParentTaskSearchDialog.h"
#include "ui/frame/MessageBoxes.h"

// After a change of a task: the store follows the server, another user's lists are asked again.
void afterTaskChange(const SessionSyncs* syncs, bool withComments) {
    // Both the source and the sync it returns may be null; the store is then left as it is.
    if (SyncManager* sync = syncs ? syncs->taskSync() : nullptr)
        sync->startSync(withComments, false);
    if (getViewedUserId() != getUserId())
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigRefreshTaskListForOther();
}

TaskChangeParentTask::TaskChangeParentTask(const QString& taskId, const QString& parentTaskId,
                                           UserStoreSource& stores, const SessionSyncs* syncs,
                                           QObject* parent)
    : QObject(parent), m_taskId(taskId), m_parentId(parentTaskId), m_stores(stores), m_syncs(syncs) {
    connect(this, &TaskChangeParentTask::sigChangeParentTaskEnd, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    showParentTaskDialog();
    // Connecting after the dialog has opened is early enough: open() does not wait, and the
    // request starts only from the user's choice.
    connect(&m_action, &ActTaskUpdateParent::sigGetHttpResult, this,
            &TaskChangeParentTask::slotActTaskUpdateParentFinish);
}

TaskChangeParentTask::~TaskChangeParentTask() {
    // The dialog has no parent, so this object has to delete it; the guarded pointer is null if it
    // has already gone.
    if (m_dialog)
        delete m_dialog.data();
}

ParentTaskSearchDialog* TaskChangeParentTask::dialog() const { return m_dialog; }

void TaskChangeParentTask::showParentTaskDialog() {
    if (m_dialog)
        return;
    m_dialog = new ParentTaskSearchDialog(m_taskId, m_stores, nullptr);
    connect(m_dialog, &ParentTaskSearchDialog::parentTaskSelected, this,
            &TaskChangeParentTask::slotSetParentTask);
    connect(m_dialog, &ParentTaskSearchDialog::sigCloseWin, this,
            &TaskChangeParentTask::slotCloseParentTaskSelectWin);
    m_dialog->open();
}

void TaskChangeParentTask::showParentTaskSelectWin() {
    // The dialog is gone once a choice was made or it was deleted, so a new one is opened instead
    // of raising it.
    if (!m_dialog) {
        showParentTaskDialog();
        return;
    }
    m_dialog->showNormal();
    m_dialog->activateWindow();
    m_dialog->raise();
}

void TaskChangeParentTask::end() { emit sigChangeParentTaskEnd(m_taskId); }

void TaskChangeParentTask::slotSetParentTask(QString id, QString, ETaskType, QString) {
    if (m_dialog) {
        // Cut off first: the closing signal would otherwise end the operation before the request
        // below is answered. The dialog is still emitting its selection, hence deleteLater().
        disconnect(m_dialog, &ParentTaskSearchDialog::sigCloseWin, this, nullptr);
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    // "0" stands for no parent and becomes an empty string, so that it compares with m_parentId.
    // With m_parentId empty, choosing "0" counts as unchanged and sends nothing.
    const QString parent = id == QLatin1String("0") ? QString() : id;
    if (parent == m_taskId) {
        execOkBoxForObject(nullptr, QStringLiteral("提示："),
                           QStringLiteral("重新选择父任务吧，不能将本任务设置为自己的父任务呦！"), 1);
        end();
        return;
    }
    if (parent == m_parentId) {
        end();
        return;
    }
    // No end() here: the object holds the running request and must live until
    // slotActTaskUpdateParentFinish().
    m_action.startRequest(m_taskId, parent);
}

void TaskChangeParentTask::slotActTaskUpdateParentFinish(ActTaskUpdateParentRsp rsp) {
    if (rsp.isSucced)
        afterTaskChange(m_syncs, false);
    else
        execOkBoxForObject(nullptr, QStringLiteral("提示："),
                           QStringLiteral("修改父任务失败，请重试！") + rsp.msg, 1);
    // Reached after a failure too, once its message is dismissed; the user has to start again to
    // retry.
    end();
}

void TaskChangeParentTask::slotCloseParentTaskSelectWin() { end(); }

void TaskChangeParentTask::raiseWindow() { showParentTaskSelectWin(); }
