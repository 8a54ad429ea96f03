#include "task/actions/ActTaskGetLockInfo.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskGetLockInfo::ActTaskGetLockInfo(QObject* parent)
    : TaskQuery("ActTaskGetLockInfo", ServerOnly, parent) {}

void ActTaskGetLockInfo::startAsync(const QString& taskId, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    begin(taskId, SourceServer, callback, userData);
}

QString ActTaskGetLockInfo::requestUrl() const { return apiUrls().taskGetLockInfoByRes + segment(m_input); }

bool ActTaskGetLockInfo::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::lockHolder(body, m_rsp.creatorId, m_rsp.msg);
    return m_rsp.isSucced;
}
