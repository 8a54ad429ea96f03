#include "im/actions/ActIMSyncPrivateBetweenVer.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

#include <QTimer>

ActIMSyncPrivateBetweenVer::ActIMSyncPrivateBetweenVer() : ActIMSyncRetryBase("ActIMSyncPrivateBetweenVer") {}

void ActIMSyncPrivateBetweenVer::setParam(const ActIMSyncBetweenVerReq& req, ResultFn fn, void* userData)
{
    m_req = req;
    m_fn = fn;
    m_userData = userData;
}

bool ActIMSyncPrivateBetweenVer::startLater()
{
    QTimer::singleShot(0, this, &ActIMSyncPrivateBetweenVer::slotHttpRequest);
    return true;
}

void ActIMSyncPrivateBetweenVer::slotHttpRequest()
{
    start();
}

bool ActIMSyncPrivateBetweenVer::startAsync()
{
    qvLog(LogName::Info)->print(3, "[Action] ActIMSyncPrivateBetweenVer startAsync version %lld -> %lld",
                                static_cast<long long>(m_req.leftVersion), static_cast<long long>(m_req.rightVersion));
    sendForm(apiUrls().privateGetLowerVerMsg, {{QStringLiteral("uuid"), m_req.uuid},
                                    {QStringLiteral("chat_obj_uuid"), m_req.chatObjectId},
                                    {QStringLiteral("left_version"), QString::number(m_req.leftVersion)},
                                    {QStringLiteral("right_version"), QString::number(m_req.rightVersion)},
                                    {QStringLiteral("limit"), QString::number(m_req.limit)},
                                    {QStringLiteral("devtp"), QString::number(m_req.devType)}});
    return true;
}

void ActIMSyncPrivateBetweenVer::handleResult()
{
    if (dropCancelled())
        return;
    ActIMSyncPrivateBetweenVerRsp rsp;
    rsp.chatObjectId = m_req.chatObjectId;
    rsp.rightVersion = m_req.rightVersion;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
    } else {
        QJsonObject reply;
        rsp.success = readEnvelope(QStringLiteral("获取两个版本号之间的私聊信息失败！！！"), rsp.msg, reply);
        if (rsp.success) {
            rsp.records = readRecords(reply, false);
            rsp.nextVersion = readNextVersion(reply);
        }
    }
    logOutcome(rsp.success, rsp.msg);
    if (!deliverNow(rsp.success))
        return;
    if (m_fn)
        m_fn(rsp, m_userData);
}
