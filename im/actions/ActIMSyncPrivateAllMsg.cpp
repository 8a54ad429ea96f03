#include "im/actions/ActIMSyncPrivateAllMsg.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

ActIMSyncPrivateAllMsg::ActIMSyncPrivateAllMsg() : ActIMSyncRetryBase("ActIMSyncPrivateAllMsg")
{
    setTimeout(300000);
}

void ActIMSyncPrivateAllMsg::setParam(const ActIMSyncAllMsgReq& req, ResultFn fn, void* userData)
{
    m_req = req;
    m_fn = fn;
    m_userData = userData;
}

bool ActIMSyncPrivateAllMsg::startAsync()
{
    qvLog(LogName::Info)->print(3, "[Action] ActIMSyncPrivateAllMsg startAsync maxVersion = %lld", static_cast<long long>(m_req.version));
    sendForm(apiUrls().privateSyncAll, {{QStringLiteral("uuid"), m_req.uuid},
                                    {QStringLiteral("version"), QString::number(m_req.version)},
                                    {QStringLiteral("devtp"), QString::number(m_req.devType)}});
    return true;
}

void ActIMSyncPrivateAllMsg::handleResult()
{
    if (dropCancelled())
        return;
    ActIMSyncPrivateAllMsgRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
    } else {
        QJsonObject reply;
        rsp.success = readEnvelope(QStringLiteral("获取全部私聊信息失败！！！"), rsp.msg, reply);
        if (rsp.success)
            rsp.records = readRecords(reply, false);
    }
    logOutcome(rsp.success, rsp.msg);
    if (!deliverNow(rsp.success))
        return;
    if (m_fn)
        m_fn(rsp, m_userData);
}
