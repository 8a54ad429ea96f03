#pragma once
// Asks whether a newer package of the client exists; the build compared is the common "build"
// parameter. Usage: construct, connect sigGetHttpResult, ActBase::start(). A newer build is
// status 0 with hasNewVersion set. Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActGetAppUpdateInfo : public ActBase {
    Q_OBJECT
public:
    ActGetAppUpdateInfo();

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActGetAppUpdateInfoRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};
