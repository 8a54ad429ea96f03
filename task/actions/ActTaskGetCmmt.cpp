#include "task/actions/ActTaskGetCmmt.h"

#include "api/ApiUrls.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskReplies.h"
#include "task/store/DBTask.h"

ActTaskGetCmmt::ActTaskGetCmmt(UserStoreSource& stores)
    : TaskQuery("ActTaskGetCmmt", StoreFallback), m_stores(stores) {}

void ActTaskGetCmmt::startAsync(const QString& taskId, int start, int limit, int mode, Callback callback,
                                void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    m_start = start;
    m_limit = limit;
    begin(taskId, mode, callback, userData);
}

QString ActTaskGetCmmt::requestUrl() const { return apiUrls().commentList; }

ParamList ActTaskGetCmmt::ownParams() const {
    return {qMakePair(QStringLiteral("subject_id"), m_input),
            qMakePair(QStringLiteral("start"), QString::number(m_start)),
            qMakePair(QStringLiteral("limit"), QString::number(m_limit))};
}

bool ActTaskGetCmmt::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::commentPage(body, m_rsp.page, m_rsp.msg);
    if (!m_rsp.isSucced)
        return false;
    DBTask* store = m_stores.taskDb();
    if (store && !m_rsp.page.comments.isEmpty() && store->bTaskExistLocal(m_input))
        store->addTaskComments(m_rsp.page.comments);
    return true;
}

bool ActTaskGetCmmt::readStore() {
    DBTask* store = m_stores.taskDb();
    m_rsp.isSucced = store && store->getCmmtByTaskId(m_input, m_start, m_limit, m_rsp.page);
    return m_rsp.isSucced;
}

void ActTaskGetCmmt::resetRecord() {
    m_rsp = ActTaskGetCmmtRsp();
    m_rsp.taskId = m_input;
    m_rsp.queryFlag = m_queryFlag;
    m_rsp.page.start = m_start;
}
