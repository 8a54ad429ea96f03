/*
 * Sends one culture wish as a form and emits the server's answer. startNew keeps the three texts
 * in fields, startAsync turns them into the form, and handleResult fills the result from the
 * transport error or from the reply.
 */
#include "posts/ActHopewordNew.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActHopewordNew::ActHopewordNew() { setTimeout(PostReplies::kTimeoutMs); }

bool ActHopewordNew::startNew(const QString& content, const QString& speakerName, const QString& jobName) {
    qvLog()->print(3, "[Action] ActHopewordNew startAsync");
    // The fields are set before start(), since startAsync has no arguments and reads them from the
    // object.
    m_content = content;
    m_speakerName = speakerName;
    m_jobName = jobName;
    return start();
}

bool ActHopewordNew::startAsync() {
    ParamList params;
    appendCommonParams(params);
    // The three keys are always present; an empty text goes out as an empty value and is left to
    // the server to judge.
    params.append({QStringLiteral("content"), m_content});
    params.append({QStringLiteral("speaker_name"), m_speakerName});
    params.append({QStringLiteral("job_name"), m_jobName});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().hopeNew, params);
    return true;
}

void ActHopewordNew::handleResult() {
    if (m_cancelled)
        return;
    ActHopewordNewRsp rsp;
    if (m_http.errorCode() != 0)
        PostReplies::setTransportFailure(rsp, m_http.errorCode(), m_http.errorString());
    else
        PostReplies::readHopeNew(m_replyData, rsp);
    qvLog()->print(3, "[Action] ActHopewordNew httpFinished error=%d msg=%s errorNo=%d innerMsg=%s",
                   rsp.error, rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData());
    emit sigGetHttpResult(rsp);
}
