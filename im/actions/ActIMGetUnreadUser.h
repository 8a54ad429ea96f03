#pragma once
// Which members have read each of a list of messages, and which have not.

#include "api/ActBase.h"
#include "im/actions/ImActionRecords.h"

#include <QStringList>

class ActIMGetUnreadUser : public ActBase {
    Q_OBJECT
public:
    ActIMGetUnreadUser() = default;
    void setParam(const QStringList& messageIds, int sessionType);

signals:
    void sigGetHttpResult(ActIMGetUnreadUserRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void parseReply(ActIMGetUnreadUserRsp& rsp) const;

    QStringList m_messageIds;
    int m_sessionType = 10001;
};
