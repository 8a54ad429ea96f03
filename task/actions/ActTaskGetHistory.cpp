#include "task/actions/ActTaskGetHistory.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskGetHistory::ActTaskGetHistory(QObject* parent)
    : TaskQuery("ActTaskGetHistory", BusyGuard | ServerOnly, parent) {}

bool ActTaskGetHistory::startAsync(const QString& taskId, Callback callback, void* userData, int start,
                                   int limit) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    if (!canStart())
        return false;
    m_start = start;
    m_limit = limit;
    return begin(taskId, SourceServer, callback, userData);
}

QString ActTaskGetHistory::requestUrl() const { return apiUrls().logListByRes; }

ParamList ActTaskGetHistory::ownParams() const {
    ParamList params{qMakePair(QStringLiteral("subject_id"), m_input)};
    if (m_start >= 0)
        params << qMakePair(QStringLiteral("start"), QString::number(m_start))
               << qMakePair(QStringLiteral("limit"), QString::number(m_limit));
    return params;
}

bool ActTaskGetHistory::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::history(body, m_rsp.logs, m_rsp.msg);
    return m_rsp.isSucced;
}

void ActTaskGetHistory::resetRecord() {
    m_rsp = ActTaskGetHistoryRsp();
    m_rsp.taskId = m_input;
}
