#include "task/actions/ActTaskGetDetail.h"

#include "api/ApiUrls.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskDetailReply.h"
#include "task/store/DBTask.h"

ActTaskGetDetail::ActTaskGetDetail(UserStoreSource& stores)
    : TaskQuery("ActTaskGetDetail", StoreFallback), m_stores(stores) {}

void ActTaskGetDetail::startAsync(const QString& taskId, int mode, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    begin(taskId, mode, callback, userData);
}

QString ActTaskGetDetail::requestUrl() const { return apiUrls().taskDetail + segment(m_input); }

bool ActTaskGetDetail::parseReply(const QByteArray& body) {
    m_rsp.isSucced = parseTaskDetailReply(body, m_rsp.detail, m_rsp.msg);
    return m_rsp.isSucced;
}

bool ActTaskGetDetail::readStore() {
    DBTask* store = m_stores.taskDb();
    m_rsp.isSucced = store && store->getTaskDetailByTaskId(m_input, m_rsp.detail);
    return m_rsp.isSucced;
}

void ActTaskGetDetail::resetRecord() {
    m_rsp = ActTaskGetDetailRsp();
    m_rsp.taskId = m_input;
}
