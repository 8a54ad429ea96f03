#include "task/actions/ActTaskGetChildDirect.h"

#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskReplies.h"
#include "task/store/DBTask.h"

ActTaskGetChildDirect::ActTaskGetChildDirect(UserStoreSource& stores) : m_stores(stores) {}

void ActTaskGetChildDirect::log(const char* step) {
    qvLog(LogName::Info)->print(3, "[Action] ActTaskGetChildDirect %s", step);
}

void ActTaskGetChildDirect::startAsync(const QString& taskId, const QString& loadType, int mode,
                                       Callback callback, void* userData) {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetChildDirect startAsync taskId=%s", taskId.toUtf8().constData());
    m_taskId = taskId;
    m_callback = callback;
    m_userData = userData;
    m_mode = mode;
    m_rsp.taskId = taskId;
    m_rsp.loadType = loadType;
    if ((mode & ~2) != 0)
        fromServer();
    else
        fromStore();
}

void ActTaskGetChildDirect::cancel() {
    m_callback = nullptr;
    m_userData = nullptr;
    m_tree.cancel();
}

void ActTaskGetChildDirect::fromStore() {
    log("GetDataFromLocal");
    DBTask* store = m_stores.taskDb();
    if (store && store->getTaskChildList(m_taskId, m_rsp.list)) {
        log("GetDataFromLocal succeed");
        m_rsp.isSucced = true;
        report();
        return;
    }
    log("GetDataFromLocal fail");
    if (m_mode == SourceLocalFirst) {
        fromServer();
        return;
    }
    m_rsp.isSucced = false;
    report();
}

void ActTaskGetChildDirect::fromServer() {
    log("GetDataFromServer");
    m_tree.startAsync(m_taskId, &ActTaskGetChildDirect::treeArrived, this);
}

void ActTaskGetChildDirect::treeArrived(ActTaskGetChildRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetChildDirect*>(me);
    if (!self)
        return;
    if (rsp->isSucced) {
        // The tree holds the task itself and its parents too: only its direct children are rows.
        for (const TaskBaseInfo& t : qAsConst(rsp->list)) {
            if (t.parentUuid != self->m_taskId)
                continue;
            ActTaskListItem item = TaskReplies::listItem(t);
            item.isFollower = rsp->followed.value(t.uuid, false);
            self->m_rsp.list.append(item);
        }
        self->m_rsp.isSucced = true;
    } else {
        self->m_rsp.isSucced = false;
        self->m_rsp.msg = rsp->msg;
    }
    self->report();
}

void ActTaskGetChildDirect::report() {
    if (m_callback)
        m_callback(&m_rsp, m_userData);
}
