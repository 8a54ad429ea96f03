#include "im/actions/ActIMSyncPrivateAllMsg.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

ActIMSyncPrivateAllMsg::ActIMSyncPrivateAllMsg() : ActIMSyncRetryBase("ActIMSyncPrivateAllMsg") {
    setTimeout(300000);
}

void ActIMSyncPrivateAllMsg::setParam(const ActIMSyncAllMsgReq& req, ResultFn fn, void* userData) {
    m_req = req;
    m_fn = fn;
    m_userData = userData;
}

bool ActIMSyncPrivateAllMsg::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActIMSyncPrivateAllMsg startAsync maxVersion = %lld",
                static_cast<long long>(m_req.version));
    sendForm(apiUrls().privateSyncAll, {{QStringLiteral("uuid"), m_req.uuid},
                                        {QStringLiteral("version"), QString::number(m_req.version)},
                                        {QStringLiteral("devtp"), QString::number(m_req.devType)}});
    return true;
}

void ActIMSyncPrivateAllMsg::handleResult() {
    if (dropCancelled())
        return;
    readAllMsgInPool(QStringLiteral("获取全部私聊信息失败！！！"), false,
                     [this](bool success, const QString& msg, const QList<ActRecordInfo>& records) {
                         ActIMSyncPrivateAllMsgRsp rsp;
                         rsp.success = success;
                         rsp.msg = msg;
                         rsp.records = records;
                         if (m_fn)
                             m_fn(rsp, m_userData);
                     });
}
