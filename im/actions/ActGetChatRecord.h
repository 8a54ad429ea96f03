#pragma once
// One page of older history of a conversation: from the chat store when it holds records that
// join the anchor without a gap, else from the server, whose page is stored before it is handed
// on. One loader per request; the caller deletes it (deferred) in its result function.

#include <QObject>

#include "im/actions/ActIMSyncGroupBetweenVer.h"
#include "im/actions/ActIMSyncPrivateBetweenVer.h"
#include "im/actions/ImActionRecords.h"

class UserStoreSource;

class ActGetChatRecord : public QObject {
    Q_OBJECT
public:
    using ResultFn = void (*)(const ActGetChatRecordRsp& rsp, void* userData);

    // Pages are read from and stored in `stores`, which outlives the loader.
    explicit ActGetChatRecord(UserStoreSource& stores);
    // A local page is delivered before this returns.
    void startAsync(const ActGetChatRecordReq& req, ResultFn fn, void* userData);

    static void GetPrivateRecordCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData);

public slots:
    void slotGetGroupRecord(ActIMSyncGroupBetweenVerRsp rsp);

private:
    void GetDataFromLocal();
    void GetDataFromServer();
    void onServerPage(bool success, const QString& msg, const QList<ActRecordInfo>& records,
                      qint64 nextVersion, int kind, const char* name);
    void deliver(const ActGetChatRecordRsp& rsp);

    UserStoreSource& m_stores;
    QString m_chatObjectId;
    QString m_anchorMsgId;
    qint64 m_version = 0;
    qint32 m_count = 0;
    qint32 m_sessionType = 10001;
    ResultFn m_fn = nullptr;
    void* m_userData = nullptr;
    ActIMSyncGroupBetweenVer m_groupAction;
    ActIMSyncPrivateBetweenVer m_privateAction;
};
