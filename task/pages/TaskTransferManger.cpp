/*
 * Opens a person picker preset to the task's current principal and turns the choice into an update
 * request. An empty choice brings the picker back with a message, the unchanged principal ends the
 * transfer without a request, and another person goes to m_action, whose answer arrives in
 * slotActTaskUpdateManagerFinish. Success, failure, an unchanged choice and closing the picker all
 * end in one signal, which the constructor also forwards to the window notifier.
 */
#include "task/pages/TaskTransferManger.h"

#include "task/selectors/TaskPersonSingleSelectWin.h"
#include "ui/frame/MessageBoxes.h"

void afterTaskChange(const SessionSyncs* syncs, bool withComments);

TaskTransferManger::TaskTransferManger(const QString& taskId, const QString& managerId,
                                       const SessionSyncs* syncs, QObject* parent)
    : QObject(parent), m_taskId(taskId), m_managerId(managerId), m_syncs(syncs) {
    connect(this, &TaskTransferManger::sigTaskMgrTransferEnd, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    m_picker = new TaskPersonSingleSelectWin(nullptr);
    m_picker->setExcludedUsers({});
    m_picker->setWinTitle(QStringLiteral("移交任务负责人"));
    connect(m_picker, &TaskPersonSingleSelectWin::sigClosePersonSingleSelectWin, this,
            &TaskTransferManger::slotClosePersonSingleSelectWin);
    connect(m_picker, &TaskPersonSingleSelectWin::sigSelectPersonChange, this,
            &TaskTransferManger::slotMgrChange);
    connect(&m_action, &ActTaskUpdateManager::sigGetHttpResult, this,
            &TaskTransferManger::slotActTaskUpdateManagerFinish);
    m_picker->setSelectedUserId(managerId);
    m_picker->show();
}

TaskTransferManger::~TaskTransferManger() {
    // The picker has no parent widget, so it is released here; the guarded pointer is null if it
    // was destroyed earlier. Disconnecting first keeps its closing signals from reaching an object
    // already being destroyed.
    if (m_picker) {
        disconnect(m_picker, nullptr, this, nullptr);
        m_picker->deleteLater();
    }
}

TaskPersonSingleSelectWin* TaskTransferManger::picker() const { return m_picker; }

void TaskTransferManger::showPersonSingleSelectWin() {
    if (!m_picker)
        return;
    m_picker->show();
    m_picker->showNormal();
    m_picker->activateWindow();
    m_picker->raise();
}

void TaskTransferManger::slotMgrChange() {
    const QString id = m_picker ? m_picker->getSelectedUserId() : QString();
    if (id.isEmpty()) {
        showPersonSingleSelectWin();
        execOkBoxForObject(m_picker, QStringLiteral("提示："), QStringLiteral("负责人不能为空！"), 1);
        return;
    }
    if (id == m_managerId) {
        emit sigTaskMgrTransferEnd(m_taskId);
        return;
    }
    m_action.startRequest(m_taskId, id);
}

void TaskTransferManger::slotActTaskUpdateManagerFinish(ActTaskUpdateManagerRsp rsp) {
    if (rsp.isSucced)
        afterTaskChange(m_syncs, true);
    else
        execOkBoxForObject(m_picker, QStringLiteral("提示："),
                           QStringLiteral("修改移交任务负责人失败！") + rsp.msg, 1);
    // Sent after a failed request too: a failure ends this transfer instead of returning to the
    // picker.
    emit sigTaskMgrTransferEnd(m_taskId);
}

void TaskTransferManger::slotClosePersonSingleSelectWin() { emit sigTaskMgrTransferEnd(m_taskId); }

void TaskTransferManger::raiseWindow() { showPersonSingleSelectWin(); }
