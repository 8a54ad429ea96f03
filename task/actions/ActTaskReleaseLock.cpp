#include "task/actions/ActTaskReleaseLock.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskReleaseLock::ActTaskReleaseLock()
    : TaskQuery("ActTaskReleaseLock", BusyGuard | ServerOnly | PostForm) {}

bool ActTaskReleaseLock::startAsync(const QString& taskId, const QString& lockKey, Callback callback,
                                    void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    if (!canStart())
        return false;
    m_lockKey = lockKey;
    return begin(taskId, SourceServer, callback, userData);
}

QString ActTaskReleaseLock::requestUrl() const { return apiUrls().taskGiveUpModifyLock + segment(m_input); }

ParamList ActTaskReleaseLock::ownParams() const { return {qMakePair(QStringLiteral("lock.key"), m_lockKey)}; }

bool ActTaskReleaseLock::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::envelope(body, QStringLiteral("释放编辑锁失败！！！"), m_rsp.msg);
    return m_rsp.isSucced;
}
