#include "im/actions/ActGetChatRecord.h"

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "im/actions/ActImSyncOaBetweenVer.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

#include <QPointer>

namespace {
void logLine(const char* text) { qvLog(LogName::Info)->print(3, "%s", text); }
} // namespace

ActGetChatRecord::ActGetChatRecord(UserStoreSource& stores) : m_stores(stores) {
    connect(&m_groupAction, &ActIMSyncGroupBetweenVer::sigGetHttpResult, this,
            &ActGetChatRecord::slotGetGroupRecord);
}

void ActGetChatRecord::startAsync(const ActGetChatRecordReq& req, ResultFn fn, void* userData) {
    m_chatObjectId = req.chatObjectId;
    m_anchorMsgId = req.anchorMsgId;
    m_version = req.version;
    m_count = req.count;
    m_sessionType = req.sessionType;
    m_fn = fn;
    m_userData = userData;
    GetDataFromLocal();
}

void ActGetChatRecord::deliver(const ActGetChatRecordRsp& rsp) {
    if (m_fn)
        m_fn(rsp, m_userData);
}

void ActGetChatRecord::GetDataFromLocal() {
    logLine("[Action] ActGetChatRecord GetDataFromLocal");
    QList<MsgSendInfo> list;
    const int kind = chatTypeCategory(m_sessionType);
    if (kind >= 1 && kind <= 3) {
        if (DBChatRecord* store = m_stores.chatRecordDb())
            store->getRecordsBeforeVersion(kind, m_chatObjectId, m_anchorMsgId, m_version, m_count, list);
    }
    if (!list.isEmpty()) {
        logLine("[Action] ActGetChatRecord GetDataFromLocal success");
        ActGetChatRecordRsp rsp;
        rsp.success = true;
        rsp.isLocal = true;
        rsp.msg = QStringLiteral("成功");
        rsp.localRecords = list;
        deliver(rsp);
        return;
    }
    logLine("[Action] ActGetChatRecord GetDataFromLocal fail");
    GetDataFromServer();
}

void ActGetChatRecord::GetDataFromServer() {
    logLine("[Action] ActGetChatRecord GetDataFromServer");
    ActIMSyncBetweenVerReq req;
    req.uuid = getUserId();
    req.chatObjectId = m_chatObjectId;
    req.leftVersion = 0;
    req.rightVersion = m_version;
    req.limit = m_count;
    req.devType = 1;
    if (m_sessionType == USER_CHAT_WIDGET) {
        m_privateAction.setParam(req, &ActGetChatRecord::GetPrivateRecordCb, this);
        m_privateAction.start();
    } else if (m_sessionType == APP_CHAT_WIDGET) {
        auto* oa = new ActImSyncOaBetweenVer;
        oa->setAutoDelete(true);
        QPointer<ActGetChatRecord> self(this);
        oa->setParam(req, [self](const ActIMSyncOABetweenVerRsp& rsp) {
            if (self)
                self->onServerPage(rsp.success, rsp.msg, rsp.records, rsp.nextVersion, 3, "GetOARecordCb");
        });
        oa->start();
    } else {
        m_groupAction.setParam(req);
        m_groupAction.start();
    }
}

void ActGetChatRecord::GetPrivateRecordCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData) {
    auto* self = static_cast<ActGetChatRecord*>(userData);
    if (self)
        self->onServerPage(rsp.success, rsp.msg, rsp.records, rsp.nextVersion, 1, "GetPrivateRecordCb");
}

void ActGetChatRecord::slotGetGroupRecord(ActIMSyncGroupBetweenVerRsp rsp) {
    onServerPage(rsp.success, rsp.msg, rsp.records, rsp.nextVersion, 2, "GetGroupRecordCb");
}

void ActGetChatRecord::onServerPage(bool success, const QString& msg, const QList<ActRecordInfo>& records,
                                    qint64 nextVersion, int kind, const char* name) {
    ActGetChatRecordRsp rsp;
    rsp.msg = msg;
    if (success) {
        qvLog(LogName::Info)->print(3, "[Action] ActGetChatRecord %s success", name);
        // Stored first, so the next request for this history is served locally.
        if (!records.isEmpty()) {
            if (DBChatRecord* store = m_stores.chatRecordDb())
                store->updateEarlyRecord(records, nextVersion, m_version, kind);
        }
        rsp.success = true;
        rsp.records = records;
    } else {
        qvLog(LogName::Info)->print(3, "[Action] ActGetChatRecord %s fail", name);
    }
    deliver(rsp);
}
