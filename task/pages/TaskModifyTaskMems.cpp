/*
 * Lets the user change a task's members: it loads the task, opens an employee selector with the
 * current members chosen, and sends the new id list if it differs. The work starts by itself from
 * the constructor. Whether it ends in a failed load, a dismissed selector, an unchanged choice or
 * a finished update, sigCloseTaskModifyMems tells the owner that it is over.
 */
#include "task/pages/TaskModifyTaskMems.h"

#include "task/selectors/ES_EmployeeSelect.h"
#include "ui/frame/MessageBoxes.h"

void afterTaskChange(const SessionSyncs* syncs, bool withComments);

TaskModifyTaskMems::TaskModifyTaskMems(const QString& taskId, UserStoreSource& stores,
                                       const SessionSyncs* syncs, QObject* parent)
    : QObject(parent), m_taskId(taskId), m_stores(stores), m_syncs(syncs), m_detail(stores) {
    connect(this, &TaskModifyTaskMems::sigCloseTaskModifyMems, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    connect(&m_update, &ActTaskUpdateMember::sigGetHttpResult, this,
            &TaskModifyTaskMems::slotActTaskUpdateMemberFinish);
    // Queued: a store hit reports inside the start, before the owner has connected the end.
    QMetaObject::invokeMethod(
        this, [this] { m_detail.startAsync(m_taskId, 2, &TaskModifyTaskMems::detailDone, this); },
        Qt::QueuedConnection);
}

TaskModifyTaskMems::~TaskModifyTaskMems() {
    m_detail.cancel();
    // The selectors are created without a parent, so this list is what owns them.
    for (ES_EmployeeSelect* s : qAsConst(m_selectors))
        s->deleteLater();
}

void TaskModifyTaskMems::detailDone(ActTaskGetDetailCmmtRsp* rsp, void* self) {
    if (rsp && self)
        static_cast<TaskModifyTaskMems*>(self)->onDetail(*rsp);
}

void TaskModifyTaskMems::onDetail(const ActTaskGetDetailCmmtRsp& rsp) {
    if (!rsp.isSucced) {
        emit sigCloseTaskModifyMems();
        return;
    }
    m_members = rsp.task.partners;
    // Kept to tell later whether the choice changed anything.
    m_memberIds = QSet<QString>(m_members.keyBegin(), m_members.keyEnd());
    QList<ES_EmployeeDataStr> chosen;
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        ES_EmployeeDataStr e;
        e.id = it.key();
        chosen << e;
    }
    auto* selector = new ES_EmployeeSelect(2, m_stores, nullptr);
    selector->setChosenEmployees(chosen);
    selector->setWinTitle(tr("任务抄送人"));
    connect(selector, &ES_EmployeeSelect::sigChosenEmployees, this,
            &TaskModifyTaskMems::slotGetEmployeeChosen);
    connect(selector, &ES_EmployeeSelect::sigRelease, this, &TaskModifyTaskMems::slotEsRelease);
    selector->show();
    m_selectors.append(selector);
}

void TaskModifyTaskMems::dropSelector(QObject* selector) {
    for (int i = 0; i < m_selectors.size(); ++i) {
        if (m_selectors.at(i) == selector) {
            // Cut off first, so that nothing the selector emits before its deferred deletion
            // reaches the slots here. Deletion is deferred because this runs inside the selector's
            // own signal.
            disconnect(m_selectors.at(i), nullptr, this, nullptr);
            m_selectors.takeAt(i)->deleteLater();
            return;
        }
    }
}

void TaskModifyTaskMems::slotGetEmployeeChosen(QList<ES_EmployeeDataStr>& list) {
    QStringList ids;
    for (const ES_EmployeeDataStr& e : list)
        ids << e.id;
    QObject* from = sender();
    // Compared as sets: choosing u2, u1 when the members are u1, u2 sends nothing. Clearing a
    // non-empty list does count as a change and sends an empty one.
    if (QSet<QString>(ids.begin(), ids.end()) == m_memberIds) {
        dropSelector(from);
        emit sigCloseTaskModifyMems();
        return;
    }
    // No close signal on this path yet: slotActTaskUpdateMemberFinish() emits it once the update
    // has answered, and the owner has to keep this object until then.
    dropSelector(from);
    m_update.startRequest(m_taskId, ids);
}

void TaskModifyTaskMems::slotEsRelease() {
    dropSelector(sender());
    emit sigCloseTaskModifyMems();
}

// Failure closes as success does, after the message box; the selector is already gone, so another
// try starts anew.
void TaskModifyTaskMems::slotActTaskUpdateMemberFinish(ActTaskUpdateMemberRsp rsp) {
    if (rsp.isSucced)
        afterTaskChange(m_syncs, true);
    else
        execOkBoxForObject(nullptr, QStringLiteral("提示："),
                           QStringLiteral("修改任务参与人失败！") + rsp.msg, 1);
    emit sigCloseTaskModifyMems();
}
