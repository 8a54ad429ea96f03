/*
 * Posts the feedback form and reports the outcome as a single ActAdviceRsp. setContent only stores
 * the text, startAsync reads it when the form is built, and handleResult fills the result from
 * either the transport error or the server's reply.
 */
#include "posts/ActAdvice.h"

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "posts/PostReplies.h"

ActAdvice::ActAdvice() { setTimeout(PostReplies::kTimeoutMs); }

// The service files feedback by the same platform as every other request's "plat" names.
QString ActAdvice::platformName() { return QStringLiteral("windows"); }

void ActAdvice::setContent(const QString& text) {
    qvLog()->print(3, "[Action] ActAdvice startAsync");
    m_content = text;
}

bool ActAdvice::startAsync() {
    ParamList params;
    appendCommonParams(params);
    // Empty text drops the key altogether instead of sending an empty value.
    if (!m_content.isEmpty())
        params.append({QStringLiteral("content"), m_content});
    params.append({QStringLiteral("contact"), apiUserId()});
    params.append({QStringLiteral("plat_os"), platformName()});
    params.append({QStringLiteral("plat_ver"), readAppVersion()});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().advice, params);
    return true;
}

void ActAdvice::handleResult() {
    if (m_cancelled)
        return;
    ActAdviceRsp rsp;
    // The reply is parsed only when the transport succeeded, so a network error is not covered up
    // by the fallback text meant for a rejected feedback.
    if (m_http.errorCode() != 0)
        PostReplies::setTransportFailure(rsp, m_http.errorCode(), m_http.errorString());
    else
        PostReplies::readHeader(m_replyData, QStringLiteral("意见反馈失败！！！"), rsp);
    qvLog()->print(3, "[Action] ActAdvice httpFinished error=%d msg=%s errorNo=%d innerMsg=%s", rsp.error,
                   rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData());
    emit sigGetHttpResult(rsp);
}
