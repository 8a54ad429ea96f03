#include "task/actions/ActTaskSyncUnRead.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "task/actions/TaskQueryAction.h"

ActTaskSyncUnRead::ActTaskSyncUnRead(QObject* parent) : ActBase(parent) {
    setTimeout(TaskQueryAction::timeoutMs());
}

bool ActTaskSyncUnRead::startAsync() {
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().taskMyUnRead, params);
    return true;
}

void ActTaskSyncUnRead::handleResult() {
    if (m_cancelled) {
        qvLog(LogName::Info)->print(3, "[Action] ActTaskSyncUnRead httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog(LogName::Info)
            ->print(3, "[Action] ActTaskSyncUnRead httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    emit sigGetHttpResult(m_replyData);
}
