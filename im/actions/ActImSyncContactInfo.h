#pragma once
// The conversations that changed on the server since the last sync (each with its latest
// message, version and unread count) and how far the user has read in the conversations that
// still show unread messages.

#include "api/ActBase.h"
#include "im/actions/ImActionRecords.h"

class ActImSyncContactInfo : public ActBase {
    Q_OBJECT
public:
    ActImSyncContactInfo();
    ~ActImSyncContactInfo() override;
    void setParam(const ActIMSyncContactReq& req);

signals:
    void sigGetHttpResult(ActIMSyncContactRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString buildUsersData() const;
    ActIMSyncContactRsp parseReply() const;
    static ActContactInfo parseContact(const QJsonObject& item);
    static ActRecordInfo parseRecord(const QJsonObject& item, qint64& prevVersion);

    ActIMSyncContactReq m_req;
};
