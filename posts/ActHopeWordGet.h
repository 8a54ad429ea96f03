#pragma once
// The company's culture wishes, newest first as the server lists them. The count is only
// logged: the request carries the common parameters alone and the whole list comes back.
// Usage: construct, connect sigGetHttpResult, ActBase::start(). Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActHopeWordGet : public ActBase {
    Q_OBJECT
public:
    ActHopeWordGet();
    explicit ActHopeWordGet(int count);

    void setCount(int count) { m_count = count; }
    int count() const { return m_count; }

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActHopeWordGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    int m_count = -1;
};
