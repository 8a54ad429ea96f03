#pragma once
// Deletes one message of a conversation on the server, or all of them when no message is named.

#include "api/ActBase.h"
#include "im/actions/ImActionRecords.h"

class ActIMDelete : public ActBase {
    Q_OBJECT
public:
    ActIMDelete() = default;
    void setParam(const ActIMDeleteAllReq& req);

signals:
    void sigGetHttpResult(ActIMDeleteAllRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void parseReply(ActIMDeleteAllRsp& rsp) const;

    ActIMDeleteAllReq m_req;
};
