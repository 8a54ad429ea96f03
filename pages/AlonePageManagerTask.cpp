// Task creation windows, the one-per-task change operations, the new task of a chat group and
// the discussion group of a task.
#include "pages/AlonePageManager.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include "app/SessionValues.h"
#include "pages/PagePrompts.h"
#include "pages/PageServices.h"
#include "ui/frame/NewTaskWindow.h"
#include "ui/frame/StandaloneWindow.h"

namespace {
void closeBox(const QString& text) {
    PagePrompts::current().notice(QStringLiteral("提示"), text, QStringLiteral("关闭"));
}

// A request's done may run before the factory returns; the map slot is taken first so that a
// second request in the meantime is ignored, and an object whose result already came is let go.
void keepUnlessDone(QMap<QString, RunningRequest>& map, const QString& key, RunningRequest request) {
    if (map.contains(key))
        map[key] = request;
    else
        request.release();
}

void showWindow(StandaloneWindow* w) {
    if (QWidget* widget = w->windowWidget())
        widget->show();
}

StandaloneWindowRequest taskRequest(StandaloneWindowKind kind, const QString& taskId) {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(kind, taskId);
    return request;
}
} // namespace

NewTaskWindow* AlonePageManager::newTaskWindow() {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(StandaloneWindowKind::NewTask);
    return dynamic_cast<NewTaskWindow*>(m_windows.openAnother(request));
}

void AlonePageManager::showCreateNewTask(int templateType) {
    Q_UNUSED(templateType)
    if (NewTaskWindow* w = newTaskWindow())
        showWindow(w);
}

void AlonePageManager::showCreateTaskWithMembers(const QStringList& userIds) {
    NewTaskWindow* w = newTaskWindow();
    if (!w)
        return;
    w->setManagers(userIds);
    showWindow(w);
}

void AlonePageManager::showCreateChildTask(const QString& parentTaskId, const QString& parentName,
                                           int parentTaskType, const QString& parentShowId) {
    Q_UNUSED(parentName)
    NewTaskWindow* w = newTaskWindow();
    if (!w)
        return;
    w->setParentTaskId(parentTaskId);
    w->setParentTaskType(parentTaskType);
    showWindow(w);
    w->setWindowTitleText(QStringLiteral("编号") + parentShowId + QStringLiteral("添加子任务"));
}

void AlonePageManager::showCreateTaskFromText(const QString& subject, const QString& description,
                                              int templateType) {
    Q_UNUSED(templateType)
    NewTaskWindow* w = newTaskWindow();
    if (!w)
        return;
    w->setWindowTitleText(QStringLiteral("新建任务：") + subject);
    w->setOperationName(QStringLiteral("新建任务："));
    w->setSubject(subject);
    w->setDescription(description);
    showWindow(w);
}

void AlonePageManager::showCreateTaskFromMail(const QString& subject, const QString& content,
                                              const QList<AttachItemInfo>& attachments) {
    NewTaskWindow* w = newTaskWindow();
    if (!w)
        return;
    w->setWindowTitleText(QStringLiteral("新建任务：") + subject);
    w->setOperationName(QStringLiteral("新建任务："));
    w->setSubject(subject);
    // The description is rich text: the subject is plain text from a mail and is escaped.
    w->setDescription(QStringLiteral("%1<br>%2").arg(subject.toHtmlEscaped(), content));
    w->setAttachments(attachments);
    showWindow(w);
}

// The clone and the members change open their windows themselves, as many as asked for.
void AlonePageManager::showCloneTask(const QString& taskId, int groupType) {
    StandaloneWindowRequest request = taskRequest(StandaloneWindowKind::CloneTask, taskId);
    request.number = groupType;
    m_windows.openAnother(request);
}

void AlonePageManager::showModifyTaskMembers(const QString& taskId) {
    m_windows.openAnother(taskRequest(StandaloneWindowKind::TaskMembers, taskId));
}

void AlonePageManager::showChangeParentTask(const QString& taskId, const QString& parentTaskId,
                                            const QString& pageType) {
    Q_UNUSED(pageType)
    StandaloneWindowRequest request = taskRequest(StandaloneWindowKind::ChangeParentTask, taskId);
    request.secondId = parentTaskId;
    m_windows.open(request);
}

void AlonePageManager::showChangePlanEndDate(const QString& taskId, double dateTime) {
    StandaloneWindowRequest request = taskRequest(StandaloneWindowKind::ChangePlanEndDate, taskId);
    request.dateTime = dateTime;
    bool made = false;
    StandaloneWindow* w = m_windows.open(request, &made);
    if (made)
        showWindow(w);
}

void AlonePageManager::showTaskTransfer(const QString& taskId, const QString& managerId) {
    StandaloneWindowRequest request = taskRequest(StandaloneWindowKind::TaskTransfer, taskId);
    request.secondId = managerId;
    m_windows.open(request);
}

void AlonePageManager::showTaskModify(const QString& taskId) {
    m_windows.open(taskRequest(StandaloneWindowKind::TaskModify, taskId));
}

// The targets window places, shows and loads itself.
void AlonePageManager::showQuorTargetWidget(int type) {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(StandaloneWindowKind::TaskTargets);
    request.number = type;
    m_windows.openAnother(request);
}

// The one task diagram page: its maker shows it maximised and starts its first load.
void AlonePageManager::showQuorWidget() {
    bool made = false;
    StandaloneWindow* w = openWindow(StandaloneWindowKind::TaskDiagram, QString(), &made);
    if (made && w->windowWidget())
        w->windowWidget()->setAttribute(Qt::WA_DeleteOnClose);
}

QWidget* AlonePageManager::quorWidget() const {
    StandaloneWindow* w = m_windows.find(StandaloneWindowKey(StandaloneWindowKind::TaskDiagram));
    return w ? w->windowWidget() : nullptr;
}

void AlonePageManager::createTaskForGroup(const QString& groupId) {
    if (m_memberFetches.contains(groupId))
        return;
    if (!m_services)
        return PageServices::logMissing("fetchGroupMembers");
    m_memberFetches.insert(groupId, RunningRequest());
    QPointer<AlonePageManager> self(this);
    const RunningRequest request =
        m_services->fetchGroupMembers(groupId, [self, groupId](const PagesGroupMembers& result) {
            if (!self)
                return;
            PagesGroupMembers r = result;
            r.groupId = groupId;
            self->onGroupMembersForTask(r);
        });
    keepUnlessDone(m_memberFetches, groupId, request);
}

void AlonePageManager::onGroupMembersForTask(const PagesGroupMembers& result) {
    m_memberFetches.take(result.groupId).release();
    if (!result.ok)
        closeBox(result.msg);
    else if (result.memberIds.isEmpty())
        closeBox(QStringLiteral("群组无成员。"));
    else
        showCreateTaskWithMembers(result.memberIds);
}

void AlonePageManager::createTaskDiscussGroup(const QString& taskId) {
    if (m_taskFetches.contains(taskId))
        return;
    const StandaloneWindowKey key(StandaloneWindowKind::TaskDiscussionGroup, taskId);
    if (StandaloneWindow* group = m_windows.find(key)) {
        group->raiseWindow();
        return;
    }
    if (!m_services)
        return PageServices::logMissing("fetchTaskPeople");
    m_taskFetches.insert(taskId, RunningRequest());
    QPointer<AlonePageManager> self(this);
    const RunningRequest request =
        m_services->fetchTaskPeople(taskId, [self, taskId](const PagesTaskPeople& task) {
            if (self)
                self->onTaskDetailForGroup(taskId, task);
        });
    keepUnlessDone(m_taskFetches, taskId, request);
}

void AlonePageManager::onTaskDetailForGroup(const QString& taskId, const PagesTaskPeople& task) {
    const StandaloneWindowKey key(StandaloneWindowKind::TaskDiscussionGroup, taskId);
    if (StandaloneWindow* group = m_windows.find(key)) {
        group->raiseWindow();
    } else if (m_services) {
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
        m_windows.adopt(key, m_services->makeTaskGroupWindow(group, members));
    } else {
        PageServices::logMissing("makeTaskGroupWindow");
    }
    m_taskFetches.take(taskId).release();
}
