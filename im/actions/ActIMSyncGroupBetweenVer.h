#pragma once
// At most `limit` group messages of one conversation between two versions, with the version
// of the next older message.

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"

class ActIMSyncGroupBetweenVer : public ActIMSyncRetryBase {
    Q_OBJECT
public:
    ActIMSyncGroupBetweenVer();
    void setParam(const ActIMSyncBetweenVerReq& req);
    QString groupId() const { return m_req.chatObjectId; }

signals:
    void sigGetHttpResult(ActIMSyncGroupBetweenVerRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActIMSyncBetweenVerReq m_req;
};
