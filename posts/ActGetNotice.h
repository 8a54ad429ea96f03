#pragma once
// Which reminder kinds the operate panel marks for the user: kind 0 (or 5, or any unknown kind)
// asks for all of them. Usage: construct, connect sigGetHttpResult, setAutoDelete(true),
// setNoticeType(kind), ActBase::start(). Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActGetNotice : public ActBase {
    Q_OBJECT
public:
    ActGetNotice();

    void setNoticeType(int kind) { m_noticeType = kind; }
    int noticeType() const { return m_noticeType; }

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActGetNoticeRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    int m_noticeType = 0;
};
