#include "im/actions/ActIMSyncGroupBetweenVer.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

ActIMSyncGroupBetweenVer::ActIMSyncGroupBetweenVer() : ActIMSyncRetryBase("ActIMSyncGroupBetweenVer") {}

void ActIMSyncGroupBetweenVer::setParam(const ActIMSyncBetweenVerReq& req) { m_req = req; }

bool ActIMSyncGroupBetweenVer::startAsync() {
    sendBetweenVersions(apiUrls().groupGetLowerVerMsg, QStringLiteral("group_id"), m_req);
    return true;
}

void ActIMSyncGroupBetweenVer::handleResult() {
    if (dropCancelled())
        return;
    ActIMSyncGroupBetweenVerRsp rsp;
    if (readBetweenVersions(m_req, QStringLiteral("获取两个版本号之间的群聊信息失败！！！"), true, rsp))
        emit sigGetHttpResult(rsp);
}
