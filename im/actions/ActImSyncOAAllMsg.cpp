#include "im/actions/ActImSyncOAAllMsg.h"

#include "api/ApiUrls.h"
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

ActImSyncOAAllMsg::ActImSyncOAAllMsg(UserStoreSource& stores)
    : ActImSyncOaBase("ActImSyncOAAllMsg"), m_stores(stores) {
    setTimeout(300000);
}

void ActImSyncOAAllMsg::setCallback(const Callback& callback) { m_callback = callback; }

bool ActImSyncOAAllMsg::startAsync() {
    qint64 version = 0;
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->getMaxVersion(3, version);
    postOaForm(apiUrls().commSyncAll, {{QStringLiteral("uuid"), getUserId()},
                                       {QStringLiteral("version"), QString::number(version)}});
    return true;
}

void ActImSyncOAAllMsg::handleResult() {
    if (m_cancelled)
        return;
    ActImSyncOAAllMsgRsp rsp;
    readOaReply(rsp.success, rsp.msg, rsp.records, nullptr);
    if (m_callback)
        m_callback(rsp);
}
