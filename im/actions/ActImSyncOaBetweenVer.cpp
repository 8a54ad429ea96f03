#include "im/actions/ActImSyncOaBetweenVer.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"

ActImSyncOaBetweenVer::ActImSyncOaBetweenVer() : ActImSyncOaBase("ActImSyncOaBetweenVer") {}

void ActImSyncOaBetweenVer::setParam(const ActIMSyncBetweenVerReq& req, const Callback& callback) {
    m_uuid = req.uuid;
    m_chatObjectId = req.chatObjectId;
    m_leftVersion = req.leftVersion;
    m_rightVersion = req.rightVersion;
    m_limit = req.limit;
    m_callback = callback;
}

bool ActImSyncOaBetweenVer::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActImSyncOaBetweenVer startAsync version %lld -> %lld",
                static_cast<long long>(m_leftVersion), static_cast<long long>(m_rightVersion));
    postOaForm(apiUrls().commGetLowerVerMsg,
               {{QStringLiteral("uuid"), m_uuid},
                {QStringLiteral("contact_id"), m_chatObjectId},
                {QStringLiteral("left_version"), QString::number(m_leftVersion)},
                {QStringLiteral("right_version"), QString::number(m_rightVersion)},
                {QStringLiteral("limit"), QString::number(m_limit)}});
    return true;
}

void ActImSyncOaBetweenVer::handleResult() {
    if (m_cancelled)
        return;
    ActIMSyncOABetweenVerRsp rsp;
    readOaReply(rsp.success, rsp.msg, rsp.records, &rsp.nextVersion);
    if (m_http.errorCode() == 0) {
        rsp.chatObjectId = m_chatObjectId;
        rsp.rightVersion = m_rightVersion;
    }
    if (m_callback)
        m_callback(rsp);
}
