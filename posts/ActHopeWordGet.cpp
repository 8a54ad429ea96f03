/*
 * Fetches the wish list and emits one result, filled from the transport error or from the reply.
 * Neither the request nor the reading of the reply depends on the count, which appears only in the
 * start log line.
 */
#include "posts/ActHopeWordGet.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActHopeWordGet::ActHopeWordGet() { setTimeout(PostReplies::kTimeoutMs); }

// Without this constructor or setCount the log shows -1, the field's initial value.
ActHopeWordGet::ActHopeWordGet(int count) : m_count(count) { setTimeout(PostReplies::kTimeoutMs); }

bool ActHopeWordGet::startAsync() {
    qvLog()->print(3, "[Action] ActHopeWordGet startAsync count=%d", m_count);
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().hopeList, params);
    return true;
}

void ActHopeWordGet::handleResult() {
    if (m_cancelled)
        return;
    ActHopeWordGetRsp rsp;
    if (m_http.errorCode() != 0)
        PostReplies::setTransportFailure(rsp, m_http.errorCode(), m_http.errorString());
    else
        PostReplies::readHopeList(m_replyData, rsp);
    qvLog()->print(3, "[Action] ActHopeWordGet httpFinished error=%d msg=%s errorNo=%d innerMsg=%s",
                   rsp.error, rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData());
    emit sigGetHttpResult(rsp);
}
