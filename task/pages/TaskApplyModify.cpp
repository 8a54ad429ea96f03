/*
 * Runs the modification of a task as a chain of asynchronous steps: the lock with the task's data,
 * then the parent's type if there is a parent, then the filled window. The static callbacks
 * receive a bare pointer and look it up in liveModifies() before using it. A refused lock or
 * parent request shows a message and ends with sigCloseTaskModify(). After a failed parent
 * request, m_releasing and m_failureShown together decide when that signal may go out.
 */
#include "task/pages/TaskApplyModify.h"

#include <QSet>

#include "app/AttachItemInfo.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "ui/frame/MessageBoxes.h"

namespace {
// Operations alive: an answer after the operation went is dropped.
QSet<const void*>& liveModifies() {
    // The set has no mutex: operations must be made and destroyed, and their callbacks run, on one
    // thread.
    static QSet<const void*> set;
    return set;
}
} // namespace

TaskApplyModify::TaskApplyModify(const QString& taskId, const WebViewDeps& deps, UserStoreSource& stores,
                                 const SessionSyncs* syncs, QObject* parent)
    : QObject(parent), m_taskId(taskId), m_stores(stores), m_lock(stores), m_parent(stores), m_webViews(deps),
      m_syncs(syncs) {
    connect(this, &TaskApplyModify::sigCloseTaskModify, windowNotifier(), &StandaloneWindowNotifier::closed);
    // Entered before the request starts, because an answer that finds no entry is dropped.
    liveModifies().insert(this);
    m_lock.startAsync(taskId, &TaskApplyModify::lockDone, this);
}

TaskApplyModify::~TaskApplyModify() {
    // From here on a late answer fails the lookup and does not reach a deleted object.
    liveModifies().remove(this);
    m_parent.cancel();
    m_release.cancel();
    if (m_window)
        m_window->deleteLater();
}

CreateNewTaskEx* TaskApplyModify::modifyWindow() const { return m_window; }

void TaskApplyModify::raiseModifyWindow() {
    // While the lock or the parent is still being asked for there is no window yet, and raising
    // does nothing.
    if (!m_window)
        return;
    m_window->activateWindow();
    m_window->raise();
    m_window->showNormal();
}

void TaskApplyModify::closeModifyTask() { emit sigCloseTaskModify(m_taskId); }

void TaskApplyModify::lockDone(ActTaskGetLockDetailRsp* rsp, void* self) {
    // The lookup compares the address alone; the cast and the call come only once the object is
    // known to exist.
    if (rsp && liveModifies().contains(self))
        static_cast<TaskApplyModify*>(self)->onLock(*rsp);
}

void TaskApplyModify::onLock(const ActTaskGetLockDetailRsp& rsp) {
    // Runs for a refusal as well as for a success, ahead of the test.
    syncTasksOnly();
    if (!rsp.isSucced) {
        execOkBoxForObject(nullptr, QStringLiteral("提示："), QStringLiteral("任务信息获取失败！") + rsp.msg,
                           1);
        emit sigCloseTaskModify(m_taskId);
        return;
    }
    m_task = rsp.task;
    m_lockKey = rsp.lockKey;
    // A task without a parent needs no second request, and m_parentType stays 0.
    if (m_task.parentUuid.isEmpty()) {
        openWindow();
        return;
    }
    m_parent.startAsync(m_task.parentUuid, 2, &TaskApplyModify::parentDone, this);
}

void TaskApplyModify::parentDone(ActTaskGetSimpleRsp* rsp, void* self) {
    if (rsp && liveModifies().contains(self))
        static_cast<TaskApplyModify*>(self)->onParent(*rsp);
}

void TaskApplyModify::releaseDone(ActTaskReleaseLockRsp* rsp, void* self) {
    // The operation cancels its release when it goes, so the answer finds it alive.
    if (!liveModifies().contains(self))
        return;
    auto* op = static_cast<TaskApplyModify*>(self);
    if (rsp && rsp->isSucced)
        op->syncTasksOnly();
    // Called for a failed or missing answer too: m_releasing would otherwise stay set and the
    // operation would not end.
    op->onReleased();
}

void TaskApplyModify::syncTasksOnly() const {
    if (SyncManager* sync = m_syncs ? m_syncs->taskSync() : nullptr)
        sync->startSync(false, false);
}

void TaskApplyModify::onReleased() {
    m_releasing = false;
    endAfterRelease();
}

void TaskApplyModify::endAfterRelease() {
    // The owner deletes the operation on its end signal, which would cancel a release still
    // running: the end waits for the release and for the message.
    if (!m_releasing && m_failureShown)
        emit sigCloseTaskModify(m_taskId);
}

void TaskApplyModify::onParent(const ActTaskGetSimpleRsp& rsp) {
    if (rsp.isSucced) {
        m_parentType = rsp.groupType;
        openWindow();
        return;
    }
    // The flag is set before the release starts, and the release before the message, whose event
    // loop can deliver the answer while the box is open. If the answer comes first, onReleased()
    // finds m_failureShown false and leaves the end to the last line here; if the user is quicker,
    // m_releasing holds the end back until the answer. A release that could not start brings no
    // answer, so the flag is taken back.
    m_releasing = true;
    if (!m_release.startAsync(m_taskId, m_lockKey, &TaskApplyModify::releaseDone, this))
        m_releasing = false;
    execOkBoxForObject(nullptr, QStringLiteral("提示："), QStringLiteral("任务信息获取失败！") + rsp.msg, 1);
    // The operation may have been deleted while the message was open, so no member may be touched
    // before this test.
    if (!liveModifies().contains(this))
        return;
    m_failureShown = true;
    endAfterRelease();
}

void TaskApplyModify::openWindow() {
    m_window = new CreateNewTaskEx(1, m_taskId, m_task.showId, m_task.status, m_lockKey, m_webViews, m_stores,
                                   m_syncs, nullptr);
    // From now on the closing of the window is what ends the operation.
    connect(m_window, &CreateNewTaskEx::winClosed, this, &TaskApplyModify::closeModifyTask);
    m_window->setDescription(m_task.detail);
    m_window->setSummary(m_task.summary);
    m_window->show();
    m_window->setFollowers(m_task.followers);
    m_window->setTaskKind(m_task.groupType);
    // The type was read by onParent(), which runs only for a task with a parent, so both values
    // are set together or not at all.
    if (!m_task.parentUuid.isEmpty()) {
        m_window->setParentTaskId(m_task.parentUuid);
        m_window->setParentTaskType(m_parentType);
    }
    m_window->setSubject(m_task.name);
    m_window->setPriority(m_task.priority);
    m_window->setTaskTime(m_task.planStartDate, m_task.planEndDate, m_task.cronExpression, m_task.lifecycle,
                          0, 2);
    m_window->setManagers({m_task.managerId});
    m_window->setMembers(m_task.partners.keys());
    m_window->setWindowTitleText(QStringLiteral("修改任务：") + m_task.name);
    m_window->setOperationName(QStringLiteral("修改任务："));
    QList<AttachItemInfo> files;
    // qAsConst keeps the loop from detaching the shared list, which could copy it.
    for (const TaskAttachInfo& f : qAsConst(m_task.attachments)) {
        AttachItemInfo a;
        a.id = f.uuid;
        a.name = f.name;
        a.fileSize = f.size;
        a.path = f.url;
        files << a;
    }
    m_window->setAttachments(files);
}

void TaskApplyModify::raiseWindow() { raiseModifyWindow(); }
