/*
 * Runs a chain of one or two reads and ends it by opening the create window. Each read answers
 * through a static callback that finds the object again in its context pointer and hands the
 * answer to a member method. A failed read goes to fail; otherwise openCreateNewTask works from
 * m_task and m_parentId, so both have to be final before it runs.
 */
#include "task/dialogs/CloneNewTask.h"

#include "task/dialogs/CreateNewTaskEx.h"
#include "ui/frame/MessageBoxes.h"

#include <QMetaObject>

CloneNewTask::CloneNewTask(const QString& taskId, int groupType, const WebViewDeps& deps,
                           UserStoreSource& stores, const SessionSyncs* syncs, QObject* parent)
    : QObject(parent), m_stores(stores), m_detail(new ActTaskGetDetail(stores)), m_simple(stores),
      m_groupType(groupType), m_webViews(deps), m_syncs(syncs) {
    connect(this, &CloneNewTask::winClosed, windowNotifier(), &StandaloneWindowNotifier::closed);
    // The store answers before startAsync returns: started from the constructor, a failure's
    // winClosed would come before the owner could connect to it.
    QMetaObject::invokeMethod(
        this,
        [this, taskId] {
            // The queued call has this object as its context, so Qt drops it if the object is
            // deleted before the event loop gets there.
            m_detail->startAsync(taskId, SourceLocalFirst, &CloneNewTask::cloneDetailCallback, this);
        },
        Qt::QueuedConnection);
}

CloneNewTask::~CloneNewTask() { delete m_detail; }

void CloneNewTask::cloneDetailCallback(ActTaskGetDetailRsp* rsp, void* context) {
    if (context && rsp)
        static_cast<CloneNewTask*>(context)->onTaskDetail(*rsp);
}

void CloneNewTask::cloneSimpleCallback(ActTaskGetSimpleRsp* rsp, void* context) {
    if (context && rsp)
        static_cast<CloneNewTask*>(context)->onParentSimple(*rsp);
}

// The signal comes last, since the owner ends this object's life on it.
void CloneNewTask::fail(const QString& message) {
    execOkBoxForObject(nullptr, QStringLiteral("提示："), QStringLiteral("任务信息获取失败！") + message, 1);
    emit winClosed();
}

void CloneNewTask::onTaskDetail(const ActTaskGetDetailRsp& rsp) {
    if (!rsp.isSucced)
        return fail(rsp.msg);
    m_task = rsp.detail;
    if (m_task.parentUuid.isEmpty())
        return openCreateNewTask();
    m_simple.startAsync(m_task.parentUuid, SourceLocalFirst, &CloneNewTask::cloneSimpleCallback, this);
}

void CloneNewTask::onParentSimple(const ActTaskGetSimpleRsp& rsp) {
    if (!rsp.isSucced)
        return fail(rsp.msg);
    // The parent's id is preferred; taskId stands in when id is empty.
    m_parentId = rsp.id.isEmpty() ? rsp.taskId : rsp.id;
    // The parent's own kind decides what the clone becomes under it; the clone's kind is not it.
    m_groupType = rsp.groupType;
    openCreateNewTask();
}

void CloneNewTask::openCreateNewTask() {
    // Mode 0 modifies no stored task, so task id, show id, status and lock key stay empty.
    m_window = new CreateNewTaskEx(0, QString(), QString(), QString(), QString(), m_webViews, m_stores,
                                   m_syncs, nullptr);
    connect(m_window, &CreateNewTaskEx::winClosed, this, &CloneNewTask::closeCloneCreateNewTask);
    m_window->setSubject(m_task.name);
    m_window->setParentTaskId(m_parentId);
    // Without a parent the type is 0, whatever m_groupType holds.
    m_window->setParentTaskType(m_parentId.isEmpty() ? 0 : m_groupType);
    m_window->setPriority(m_task.priority);
    m_window->setDescription(m_task.detail);
    m_window->setSummary(m_task.summary);
    m_window->setTaskTime(m_task.planStartDate, m_task.planEndDate, m_task.cronExpression, m_task.lifecycle,
                          0, 2);
    m_window->show();
    // Has to follow setSubject: that call changes the subject text, whose handler writes a title
    // of its own and would replace this one.
    m_window->setWindowTitleText(QStringLiteral("新建任务：") + m_task.name);
    // An empty manager id gives an empty list, not a list holding one empty id.
    m_window->setManagers(m_task.managerId.isEmpty() ? QStringList() : QStringList{m_task.managerId});
    m_window->setMembers(m_task.partners.keys());
    m_window->setAttachments(CreateNewTaskEx::attachmentsOf(m_task.attachments));
    m_window->setTemplateType(m_task.cronExpression.isEmpty() ? 0 : 2);
}

// The sender is the window, still inside its closeEvent while it emits winClosed, so it may only
// be deleted later.
void CloneNewTask::closeCloneCreateNewTask() {
    if (QObject* w = sender())
        w->deleteLater();
    emit winClosed();
}
