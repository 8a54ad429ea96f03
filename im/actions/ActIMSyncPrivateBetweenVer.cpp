#include "im/actions/ActIMSyncPrivateBetweenVer.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

#include <QTimer>

ActIMSyncPrivateBetweenVer::ActIMSyncPrivateBetweenVer() : ActIMSyncRetryBase("ActIMSyncPrivateBetweenVer") {}

void ActIMSyncPrivateBetweenVer::setParam(const ActIMSyncBetweenVerReq& req, ResultFn fn, void* userData) {
    m_req = req;
    m_fn = fn;
    m_userData = userData;
}

bool ActIMSyncPrivateBetweenVer::startLater() {
    QTimer::singleShot(0, this, &ActIMSyncPrivateBetweenVer::slotHttpRequest);
    return true;
}

void ActIMSyncPrivateBetweenVer::slotHttpRequest() { start(); }

bool ActIMSyncPrivateBetweenVer::startAsync() {
    sendBetweenVersions(apiUrls().privateGetLowerVerMsg, QStringLiteral("chat_obj_uuid"), m_req);
    return true;
}

void ActIMSyncPrivateBetweenVer::handleResult() {
    if (dropCancelled())
        return;
    ActIMSyncPrivateBetweenVerRsp rsp;
    if (readBetweenVersions(m_req, QStringLiteral("获取两个版本号之间的私聊信息失败！！！"), false, rsp) &&
        m_fn)
        m_fn(rsp, m_userData);
}
