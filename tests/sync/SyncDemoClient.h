#pragma once
// A signed-in demo account as the sync tests need it: its engine, its chat sync manager
// (connected as the main window connects it) and the server's own view of a conversation.

#include <QEventLoop>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <memory>

#include "app/SessionValues.h"
#include "im/actions/ActIMSyncPrivateBetweenVer.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "zul/ZulMsgManager.h"

inline ZulTimings syncDemoTimings() {
    ZulTimings t;
    t.heartbeatIntervalMs = 600000;
    t.reloginDelayMs = 100;
    t.reloginRetryDelayMs = 200;
    t.normalTimeoutMs = 2000;
    t.longTimeoutMs = 3000;
    return t;
}

// Makes `p` the session's user (HTTP token, ids) without touching any engine.
inline void signInHttp(LocalDemoService& service, const DemoPerson& p) {
    setApiToken(service.tokenFor(p));
    setApiUserId(p.uuid);
    setUserId(p.uuid);
}

// Every message of one private conversation as the server holds it for the signed-in user,
// newest first.
inline QList<ActRecordInfo> serverConversation(const QString& peer) {
    struct Sink {
        QList<ActIMSyncPrivateBetweenVerRsp> got;
        static void take(const ActIMSyncPrivateBetweenVerRsp& rsp, void* self) {
            static_cast<Sink*>(self)->got << rsp;
        }
    } sink;
    ActIMSyncPrivateBetweenVer act;
    ActIMSyncBetweenVerReq req;
    req.uuid = apiUserId();
    req.chatObjectId = peer;
    req.limit = 1000000;
    act.setParam(req, &Sink::take, &sink);
    act.start();
    for (int i = 0; i < 200 && sink.got.isEmpty(); ++i)
        QTest::qWait(50);
    return sink.got.isEmpty() ? QList<ActRecordInfo>() : sink.got.first().records;
}

// Stored ids of one private conversation.
inline QStringList storedIds(const QString& peer) {
    QList<MsgSendInfo> rows;
    if (DBChatRecord* store = DBManager::instance()->chatRecordDb())
        store->getRecordsOfChat(1, peer, rows);
    QStringList ids;
    for (const MsgSendInfo& r : rows)
        ids << r.id;
    return ids;
}

// One account's engine (logged in from `send`), for writing messages.
inline bool sendAs(LocalDemoService& service, const DemoPerson& from, const QString& to,
                   const QStringList& texts) {
    ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
    QSignalSpy login(&engine, &ZulMsgManager::sigLogin);
    QSignalSpy acked(&engine, &ZulMsgManager::sigUserChatResp);
    engine.startService();
    engine.login(from.loginName, from.password, from.uuid, ONLINE);
    if (!login.wait(5000) || login.first().first().toInt() != 0)
        return false;
    for (int i = 0; i < texts.size(); ++i)
        engine.sendPrivateChat(to, 1, QUuid::createUuid().toString(QUuid::WithoutBraces), texts.at(i));
    for (int i = 0; i < 100 && acked.size() < texts.size(); ++i)
        acked.wait(100);
    engine.stop();
    Q_UNUSED(service);
    return acked.size() == texts.size();
}
