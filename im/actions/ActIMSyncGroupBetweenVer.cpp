#include "im/actions/ActIMSyncGroupBetweenVer.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

ActIMSyncGroupBetweenVer::ActIMSyncGroupBetweenVer() : ActIMSyncRetryBase("ActIMSyncGroupBetweenVer") {}

void ActIMSyncGroupBetweenVer::setParam(const ActIMSyncBetweenVerReq& req)
{
    m_req = req;
}

bool ActIMSyncGroupBetweenVer::startAsync()
{
    qvLog(LogName::Info)->print(3, "[Action] ActIMSyncGroupBetweenVer startAsyncOnThread version %lld -> %lld",
                                static_cast<long long>(m_req.leftVersion), static_cast<long long>(m_req.rightVersion));
    sendForm(apiUrls().groupGetLowerVerMsg, {{QStringLiteral("uuid"), m_req.uuid},
                                    {QStringLiteral("group_id"), m_req.chatObjectId},
                                    {QStringLiteral("left_version"), QString::number(m_req.leftVersion)},
                                    {QStringLiteral("right_version"), QString::number(m_req.rightVersion)},
                                    {QStringLiteral("limit"), QString::number(m_req.limit)},
                                    {QStringLiteral("devtp"), QString::number(m_req.devType)}});
    return true;
}

void ActIMSyncGroupBetweenVer::handleResult()
{
    if (dropCancelled())
        return;
    ActIMSyncGroupBetweenVerRsp rsp;
    rsp.chatObjectId = m_req.chatObjectId;
    rsp.rightVersion = m_req.rightVersion;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
    } else {
        QJsonObject reply;
        rsp.success = readEnvelope(QStringLiteral("获取两个版本号之间的群聊信息失败！！！"), rsp.msg, reply);
        if (rsp.success) {
            rsp.records = readRecords(reply, true);
            rsp.nextVersion = readNextVersion(reply);
        }
    }
    logOutcome(rsp.success, rsp.msg);
    if (!deliverNow(rsp.success))
        return;
    emit sigGetHttpResult(rsp);
}
