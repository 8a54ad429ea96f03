#pragma once
// At most `limit` private messages of one conversation between two versions, with the version
// of the next older message.

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"

class ActIMSyncPrivateBetweenVer : public ActIMSyncRetryBase {
    Q_OBJECT
public:
    using ResultFn = void (*)(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData);

    ActIMSyncPrivateBetweenVer();
    void setParam(const ActIMSyncBetweenVerReq& req, ResultFn fn, void* userData);
    QString chatObjId() const { return m_req.chatObjectId; }
    // Starts on the next turn of the event loop.
    bool startLater();

public slots:
    void slotHttpRequest();

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActIMSyncBetweenVerReq m_req;
    ResultFn m_fn = nullptr;
    void* m_userData = nullptr;
};
