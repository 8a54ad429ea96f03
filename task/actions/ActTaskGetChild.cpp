#include "task/actions/ActTaskGetChild.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskGetChild::ActTaskGetChild() : TaskQuery("ActTaskGetChild", BusyGuard | ServerOnly) {}

bool ActTaskGetChild::startAsync(const QString& taskId, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    return begin(taskId, SourceServer, callback, userData);
}

QString ActTaskGetChild::requestUrl() const { return apiUrls().taskGetParentAndChild + segment(m_input); }

bool ActTaskGetChild::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::tree(body, m_rsp.list, m_rsp.followed, m_rsp.msg);
    return m_rsp.isSucced;
}

void ActTaskGetChild::resetRecord() {
    m_rsp = ActTaskGetChildRsp();
    m_rsp.taskId = m_input;
}
