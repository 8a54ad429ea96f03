#pragma once
// The private messages above the highest version the client holds, in one unpaged reply.

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"

class ActIMSyncPrivateAllMsg : public ActIMSyncRetryBase {
    Q_OBJECT
public:
    using ResultFn = void (*)(const ActIMSyncPrivateAllMsgRsp& rsp, void* userData);

    ActIMSyncPrivateAllMsg();
    void setParam(const ActIMSyncAllMsgReq& req, ResultFn fn, void* userData);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActIMSyncAllMsgReq m_req;
    ResultFn m_fn = nullptr;
    void* m_userData = nullptr;
};
