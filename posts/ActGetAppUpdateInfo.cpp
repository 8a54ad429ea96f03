/*
 * Requests the upgrade check with the common parameters alone and emits one result for it.
 * startAsync sends, and handleResult fills the result from the transport error or from the reply.
 */
#include "posts/ActGetAppUpdateInfo.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActGetAppUpdateInfo::ActGetAppUpdateInfo() { setTimeout(PostReplies::kTimeoutMs); }

bool ActGetAppUpdateInfo::startAsync() {
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().appCheckUpgrade, params);
    return true;
}

void ActGetAppUpdateInfo::handleResult() {
    // A cancelled request ends here silently, without a log line or a signal.
    if (m_cancelled)
        return;
    ActGetAppUpdateInfoRsp rsp;
    if (m_http.errorCode() != 0)
        PostReplies::setTransportFailure(rsp, m_http.errorCode(), m_http.errorString());
    else
        PostReplies::readAppUpdate(m_replyData, rsp);
    qvLog()->print(3, "[Action] ActGetAppUpdateInfo httpFinished error=%d msg=%s errorNo=%d innerMsg=%s",
                   rsp.error, rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData());
    emit sigGetHttpResult(rsp);
}
