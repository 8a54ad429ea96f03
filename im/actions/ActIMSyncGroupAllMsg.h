#pragma once
// The group messages above the highest version the client holds, in one unpaged reply.

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"

class ActIMSyncGroupAllMsg : public ActIMSyncRetryBase {
    Q_OBJECT
public:
    ActIMSyncGroupAllMsg();
    void setParam(const ActIMSyncAllMsgReq& req);

signals:
    void sigGetHttpResult(ActIMSyncGroupAllMsgRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActIMSyncAllMsgReq m_req;
};
