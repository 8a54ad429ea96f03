#include "task/actions/ActTaskGetLock.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskReplies.h"
#include "task/store/DBTask.h"

ActTaskGetLock::ActTaskGetLock(UserStoreSource& stores)
    : TaskQuery("ActTaskGetLock", BusyGuard | ServerOnly), m_stores(stores) {}

bool ActTaskGetLock::startAsync(const QString& taskId, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    return begin(taskId, SourceServer, callback, userData);
}

QString ActTaskGetLock::requestUrl() const { return apiUrls().taskGetModifyLock + segment(m_input); }

bool ActTaskGetLock::parseReply(const QByteArray& body) {
    QString key;
    m_rsp.isSucced = TaskReplies::lock(body, m_rsp.task, key, m_rsp.msg);
    if (!m_rsp.isSucced) {
        m_refusedKey = key;
        return false;
    }
    m_rsp.lockKey = key;
    if (DBTask* store = m_stores.taskDb())
        store->addOrUpdateTask(m_rsp.task);
    return true;
}

void ActTaskGetLock::resetRecord() {
    m_rsp = ActTaskGetLockRsp();
    m_refusedKey.clear();
}

void ActTaskGetLock::report() {
    if (!m_refusedKey.isEmpty() &&
        m_release.startAsync(m_input, m_refusedKey, &ActTaskGetLock::released, this)) {
        m_keepBusy = true; // the report follows the give-up
        return;
    }
    TaskQuery::report();
}

void ActTaskGetLock::released(ActTaskReleaseLockRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetLock*>(me);
    if (!self)
        return;
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetLock released refused lock isSucced=%d msg=%s", rsp->isSucced ? 1 : 0,
                rsp->msg.toUtf8().constData());
    self->m_refusedKey.clear();
    self->TaskQuery::report();
    self->endBusy();
}
