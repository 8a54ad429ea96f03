#pragma once
// How many receivers have not read the user's messages of one conversation, per range of
// versions. A successful answer is written into the chat record store before it is reported.

#include "api/ActBase.h"
#include "im/actions/ImActionRecords.h"

class UserStoreSource;

class ActIMGetUnreadNum : public ActBase {
    Q_OBJECT
public:
    // A successful answer is written into `stores`, which outlives the action.
    explicit ActIMGetUnreadNum(UserStoreSource& stores) : m_stores(stores) {}
    void setParam(const QString& chatObjectId, int sessionType);

signals:
    void sigGetHttpResult(ActIMGetUnreadNumRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void parseReply(ActIMGetUnreadNumRsp& rsp) const;

    UserStoreSource& m_stores;
    QString m_chatObjectId;
    int m_sessionType = 10001;
};
