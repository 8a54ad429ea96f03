#include "task/actions/ActTaskRead.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskRead::ActTaskRead() : TaskQuery("ActTaskRead", BusyGuard | ServerOnly | FormContentType) {}

bool ActTaskRead::startAsync(const QString& taskId, Callback callback, void* userData) {
    logLine("startAsync%s");
    return begin(taskId, SourceServer, callback, userData);
}

QString ActTaskRead::requestUrl() const { return apiUrls().taskRead + segment(m_input); }

bool ActTaskRead::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::readIds(body, m_rsp.readIds, m_rsp.msg);
    return m_rsp.isSucced;
}

void ActTaskRead::resetRecord() {
    m_rsp = ActTaskReadRsp();
    m_rsp.requestKey = m_requestKey;
    m_rsp.taskId = m_input;
}
