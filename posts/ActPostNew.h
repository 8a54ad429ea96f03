#pragma once
// Creates one post: a plain share, a notice, a vote with its options or an activity with an
// optional sign-up limit, shown to the whole company or to listed people, with attachments.
// Usage: construct, connect sigGetHttpResult, start(req). One request at a time: a start while
// one runs only replaces the fields kept for the next one. Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActPostNew : public ActBase {
    Q_OBJECT
public:
    ActPostNew();

    // Keeps a copy of the request and starts it; always true. Nothing is checked here.
    bool start(const ActPostNewReq& req);
    const ActPostNewReq& request() const { return m_req; }

    // The form in the order the server pairs its repeated keys by, common parameters first.
    static ParamList formOf(const ActPostNewReq& req);

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActPostNewRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActPostNewReq m_req;
};
