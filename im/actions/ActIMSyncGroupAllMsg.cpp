#include "im/actions/ActIMSyncGroupAllMsg.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

ActIMSyncGroupAllMsg::ActIMSyncGroupAllMsg() : ActIMSyncRetryBase("ActIMSyncGroupAllMsg") {
    setTimeout(300000);
}

void ActIMSyncGroupAllMsg::setParam(const ActIMSyncAllMsgReq& req) { m_req = req; }

bool ActIMSyncGroupAllMsg::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActIMSyncGroupAllMsg startAsync maxVersion = %lld",
                static_cast<long long>(m_req.version));
    sendForm(apiUrls().groupSyncAll, {{QStringLiteral("uuid"), m_req.uuid},
                                      {QStringLiteral("version"), QString::number(m_req.version)},
                                      {QStringLiteral("devtp"), QString::number(m_req.devType)}});
    return true;
}

void ActIMSyncGroupAllMsg::handleResult() {
    if (dropCancelled())
        return;
    readAllMsgInPool(QStringLiteral("获取全部群聊信息失败！！！"), true,
                     [this](bool success, const QString& msg, const QList<ActRecordInfo>& records) {
                         ActIMSyncGroupAllMsgRsp rsp;
                         rsp.success = success;
                         rsp.msg = msg;
                         rsp.records = records;
                         emit sigGetHttpResult(rsp);
                     });
}
