#include "task/actions/ActTaskGetCmmtForSyncTask.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "task/actions/TaskQueryAction.h"

ActTaskGetCmmtForSyncTask::ActTaskGetCmmtForSyncTask() : ActBase(nullptr) {
    setTimeout(TaskQueryAction::timeoutMs());
}

bool ActTaskGetCmmtForSyncTask::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetCmmtForSyncTask startAsync taskId=%s", m_taskId.toUtf8().constData());
    if (m_start < 0 || m_limit < 1) {
        // Nothing to ask for: the owner still gets its one report, so its queue moves on.
        m_busy = false;
        deliver(QByteArray());
        return true;
    }
    ParamList params;
    appendCommonParams(params);
    params << qMakePair(QStringLiteral("subject_id"), m_taskId)
           << qMakePair(QStringLiteral("start"), QString::number(m_start))
           << qMakePair(QStringLiteral("limit"), QString::number(m_limit));
    setTimeout(TaskQueryAction::timeoutMs());
    m_http.getForm(apiUrls().commentList, params);
    return true;
}

void ActTaskGetCmmtForSyncTask::handleResult() {
    if (m_cancelled) {
        qvLog(LogName::Info)->print(3, "[Action] ActTaskGetCmmtForSyncTask httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog(LogName::Info)
            ->print(3, "[Action] ActTaskGetCmmtForSyncTask httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    deliver(m_replyData);
}

void ActTaskGetCmmtForSyncTask::deliver(const QByteArray& data) {
    if (!m_callback)
        return;
    ActTaskGetCmmtForSyncTaskRsp rsp;
    rsp.taskId = m_taskId;
    rsp.data = data;
    m_callback(rsp);
}
