// Task creation windows, the one-per-task change operations, the new task of a chat group and
// the discussion group of a task.
#include "pages/AlonePageManager.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include "app/SessionValues.h"
#include "pages/PagesFactory.h"
#include "pages/PagesPrompts.h"

namespace {
QString taskIdOf(QObject* o)
{
    QString id;
    if (o)
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(o, "taskId", Q_RETURN_ARG(QString, id)), "taskId");
    return id;
}

QObject* findByTask(const QList<QObject*>& list, const QString& taskId)
{
    for (QObject* o : list)
        if (taskIdOf(o) == taskId)
            return o;
    return nullptr;
}

// The first element with the task id goes; later ones with the same id stay.
void endFirstByTask(QList<QObject*>& list, const QString& taskId)
{
    for (int i = 0; i < list.size(); ++i) {
        if (taskIdOf(list.at(i)) == taskId) {
            list.takeAt(i)->deleteLater();
            return;
        }
    }
}

void setText(QWidget* w, const char* method, const QString& value)
{
    PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, method, Q_ARG(QString, value)), method);
}

void closeBox(const QString& text)
{
    if (PagesPrompts::instance().notice)
        PagesPrompts::instance().notice(QStringLiteral("提示"), text, QStringLiteral("关闭"));
}

// A request's done may run before the factory returns; the map slot is taken first so that a
// second request in the meantime is ignored, and an object whose result already came is let go.
void keepUnlessDone(QMap<QString, QObject*>& map, const QString& key, QObject* request)
{
    if (map.contains(key))
        map[key] = request;
    else if (request)
        request->deleteLater();
}
} // namespace

QWidget* AlonePageManager::newTaskWindow()
{
    const auto& make = PagesFactory::instance().createNewTask;
    if (!make) {
        PagesFactory::logMissing("createNewTask");
        return nullptr;
    }
    QWidget* w = make();
    connect(w, SIGNAL(winClosed()), this, SLOT(closeCreateNewTask()));
    m_newTasks.append(w);
    return w;
}

void AlonePageManager::showCreateNewTask(int templateType)
{
    Q_UNUSED(templateType)
    if (QWidget* w = newTaskWindow())
        w->show();
}

void AlonePageManager::showCreateTaskWithMembers(const QStringList& userIds)
{
    QWidget* w = newTaskWindow();
    if (!w)
        return;
    PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "setManagers", Q_ARG(QStringList, userIds)), "setManagers");
    w->show();
}

void AlonePageManager::showCreateChildTask(const QString& parentTaskId, const QString& parentName,
                                           int parentTaskType, const QString& parentShowId)
{
    Q_UNUSED(parentName)
    QWidget* w = newTaskWindow();
    if (!w)
        return;
    setText(w, "setParentTaskId", parentTaskId);
    PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "setParentTaskType", Q_ARG(int, parentTaskType)), "setParentTaskType");
    w->show();
    setText(w, "setWindowTitleText", QStringLiteral("编号") + parentShowId + QStringLiteral("添加子任务"));
}

void AlonePageManager::showCreateTaskFromText(const QString& subject, const QString& description, int templateType)
{
    Q_UNUSED(templateType)
    QWidget* w = newTaskWindow();
    if (!w)
        return;
    setText(w, "setWindowTitleText", QStringLiteral("新建任务：") + subject);
    setText(w, "setOperationName", QStringLiteral("新建任务："));
    setText(w, "setSubject", subject);
    setText(w, "setDescription", description);
    w->show();
}

void AlonePageManager::showCreateTaskFromMail(const QString& subject, const QString& content,
                                              const QList<AttachItemInfo>& attachments)
{
    QWidget* w = newTaskWindow();
    if (!w)
        return;
    setText(w, "setWindowTitleText", QStringLiteral("新建任务：") + subject);
    setText(w, "setOperationName", QStringLiteral("新建任务："));
    setText(w, "setSubject", subject);
    // The description is rich text: the subject is plain text from a mail and is escaped.
    setText(w, "setDescription", QStringLiteral("%1<br>%2").arg(subject.toHtmlEscaped(), content));
    PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "setAttachments", Q_ARG(QList<AttachItemInfo>, attachments)), "setAttachments");
    w->show();
}

void AlonePageManager::closeCreateNewTask()
{
    auto* w = qobject_cast<QWidget*>(sender());
    if (!w || !m_newTasks.contains(w))
        return;
    m_newTasks.removeAll(w);
    w->deleteLater();
}

void AlonePageManager::showCloneTask(const QString& taskId, int groupType)
{
    const auto& make = PagesFactory::instance().cloneTask;
    if (!make)
        return PagesFactory::logMissing("cloneTask");
    QObject* clone = make(taskId, groupType);
    connect(clone, SIGNAL(winClosed()), this, SLOT(slotDestroyCloneTask()));
}

void AlonePageManager::showModifyTaskMembers(const QString& taskId)
{
    const auto& make = PagesFactory::instance().modifyTaskMembers;
    if (!make)
        return PagesFactory::logMissing("modifyTaskMembers");
    QObject* op = make(taskId);
    connect(op, SIGNAL(sigCloseTaskModifyMems()), this, SLOT(slotCloseModifyTaskMems()));
}

void AlonePageManager::slotDestroyCloneTask()
{
    if (QObject* o = sender())
        o->deleteLater();
}

void AlonePageManager::slotCloseModifyTaskMems()
{
    if (QObject* o = sender())
        o->deleteLater();
}

void AlonePageManager::showChangeParentTask(const QString& taskId, const QString& parentTaskId,
                                            const QString& pageType)
{
    Q_UNUSED(pageType)
    if (QObject* open = findByTask(m_changeParents, taskId)) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(open, "showParentTaskSelectWin"), "showParentTaskSelectWin");
        return;
    }
    const auto& make = PagesFactory::instance().changeParentTask;
    if (!make)
        return PagesFactory::logMissing("changeParentTask");
    QObject* op = make(taskId, parentTaskId);
    m_changeParents.append(op);
    connect(op, SIGNAL(sigChangeParentTaskEnd(QString)), this, SLOT(slotChangeParentTaskEnd(QString)));
}

void AlonePageManager::showChangePlanEndDate(const QString& taskId, double dateTime)
{
    if (QObject* open = findByTask(m_planEndDates, taskId)) {
        auto* w = qobject_cast<QWidget*>(open);
        if (w) {
            if (w->windowState() == Qt::WindowMinimized)
                PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "showNormal"), "showNormal");
            w->activateWindow();
            w->raise();
        }
        return;
    }
    const auto& make = PagesFactory::instance().changePlanEndDate;
    if (!make)
        return PagesFactory::logMissing("changePlanEndDate");
    QWidget* dialog = make(taskId, dateTime);
    m_planEndDates.append(dialog);
    dialog->show();
    connect(dialog, SIGNAL(closeChangePlanEndDateWin()), this, SLOT(slotCloseTaskPlanEndDateChangeWin()));
}

void AlonePageManager::showTaskTransfer(const QString& taskId, const QString& managerId)
{
    if (QObject* open = findByTask(m_transfers, taskId)) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(open, "showPersonSingleSelectWin"), "showPersonSingleSelectWin");
        return;
    }
    const auto& make = PagesFactory::instance().taskTransfer;
    if (!make)
        return PagesFactory::logMissing("taskTransfer");
    QObject* op = make(taskId, managerId);
    m_transfers.append(op);
    connect(op, SIGNAL(sigTaskMgrTransferEnd(QString)), this, SLOT(slotTaskMgrTransferEnd(QString)));
}

void AlonePageManager::showTaskModify(const QString& taskId)
{
    if (QObject* open = findByTask(m_modifies, taskId)) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(open, "raiseModifyWindow"), "raiseModifyWindow");
        return;
    }
    const auto& make = PagesFactory::instance().taskModify;
    if (!make)
        return PagesFactory::logMissing("taskModify");
    QObject* op = make(taskId);
    m_modifies.append(op);
    connect(op, SIGNAL(sigCloseTaskModify(QString)), this, SLOT(slotCloseTaskModify(QString)));
}

void AlonePageManager::slotChangeParentTaskEnd(QString taskid) { endFirstByTask(m_changeParents, taskid); }
void AlonePageManager::slotTaskMgrTransferEnd(QString taskid) { endFirstByTask(m_transfers, taskid); }
void AlonePageManager::slotCloseTaskModify(QString taskid) { endFirstByTask(m_modifies, taskid); }

void AlonePageManager::slotCloseTaskPlanEndDateChangeWin()
{
    auto* w = qobject_cast<QWidget*>(sender());
    if (!w || !m_planEndDates.contains(w))
        return;
    m_planEndDates.removeAll(w);
    w->deleteLater();
}

void AlonePageManager::showQuorTargetWidget(int type)
{
    const auto& make = PagesFactory::instance().quorTarget;
    if (!make)
        return PagesFactory::logMissing("quorTarget");
    QWidget* w = make(type);
    w->resize(1000, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.width() / 2 - w->width() / 2, area.height() / 2 - w->height() / 2);
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "loadTemplate"), "loadTemplate");
}

void AlonePageManager::showQuorWidget()
{
    if (m_quorWidget) {
        if (m_quorWidget->isMinimized())
            m_quorWidget->showNormal();
        m_quorWidget->activateWindow();
        m_quorWidget->raise();
        return;
    }
    const auto& make = PagesFactory::instance().quorDiagram;
    if (!make)
        return PagesFactory::logMissing("quorDiagram");
    QWidget* w = make();
    if (!w)
        return;
    m_quorWidget = w;
    w->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &QObject::destroyed, this, &AlonePageManager::slotQvDiagramDestroyed);
}

void AlonePageManager::slotQvDiagramDestroyed() { m_quorWidget = nullptr; }

void AlonePageManager::createTaskForGroup(const QString& groupId)
{
    if (m_memberFetches.contains(groupId))
        return;
    const auto& fetch = PagesFactory::instance().fetchGroupMembers;
    if (!fetch)
        return PagesFactory::logMissing("fetchGroupMembers");
    m_memberFetches.insert(groupId, nullptr);
    QPointer<AlonePageManager> self(this);
    QObject* request = fetch(groupId, [self, groupId](const PagesGroupMembers& result) {
        if (!self)
            return;
        PagesGroupMembers r = result;
        r.groupId = groupId;
        self->onGroupMembersForTask(r);
    });
    keepUnlessDone(m_memberFetches, groupId, request);
}

void AlonePageManager::onGroupMembersForTask(const PagesGroupMembers& result)
{
    if (QObject* request = m_memberFetches.take(result.groupId))
        request->deleteLater();
    if (!result.ok)
        closeBox(result.msg);
    else if (result.memberIds.isEmpty())
        closeBox(QStringLiteral("群组无成员。"));
    else
        showCreateTaskWithMembers(result.memberIds);
}

void AlonePageManager::createTaskDiscussGroup(const QString& taskId)
{
    if (m_taskFetches.contains(taskId))
        return;
    if (QObject* group = m_taskGroups.value(taskId)) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(group, "showOperateWindow"), "showOperateWindow");
        return;
    }
    const auto& fetch = PagesFactory::instance().fetchTaskPeople;
    if (!fetch)
        return PagesFactory::logMissing("fetchTaskPeople");
    m_taskFetches.insert(taskId, nullptr);
    QPointer<AlonePageManager> self(this);
    QObject* request = fetch(taskId, [self, taskId](const PagesTaskPeople& task) {
        if (self)
            self->onTaskDetailForGroup(taskId, task);
    });
    keepUnlessDone(m_taskFetches, taskId, request);
}

void AlonePageManager::onTaskDetailForGroup(const QString& taskId, const PagesTaskPeople& task)
{
    if (QObject* group = m_taskGroups.value(taskId)) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(group, "showOperateWindow"), "showOperateWindow");
    } else if (PagesFactory::instance().groupManager) {
        const QString me = getUserId();
        QStringList ids{me};
        if (task.ok)
            ids << task.creatorId << task.managerId << task.partnerIds;
        QList<GroupMemberInfo> members;
        QSet<QString> seen;
        for (const QString& id : qAsConst(ids)) {
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            GroupMemberInfo m;
            m.userId = id;
            m.role = id == me ? GROUP_ROLE_CREATOR : GROUP_ROLE_MEMBER;
            members.append(m);
        }
        GroupDetailInfo group;
        group.name = task.ok ? QStringLiteral("任务") + task.showId + task.name : QString();
        group.type = 1;
        group.isDelete = false;
        QObject* op = PagesFactory::instance().groupManager(group, members);
        if (op) {
            m_taskGroups.insert(taskId, op);
            connect(op, SIGNAL(sig_groupOperateFinished(bool, QString)), this, SLOT(slotGroupOperateFinished()));
        }
    } else {
        PagesFactory::logMissing("groupManager");
    }
    if (QObject* request = m_taskFetches.take(taskId))
        request->deleteLater();
}

void AlonePageManager::slotGroupOperateFinished()
{
    QObject* op = sender();
    const QMap<QString, QObject*> groups = m_taskGroups;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it.value() == op) {
            m_taskGroups.remove(it.key());
            op->deleteLater();
            return;
        }
    }
}
