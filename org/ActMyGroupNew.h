#pragma once
// Creates a self-built group on the server, then synchronises the groups.

#include <QStringList>

#include "org/ActMyGroupChange.h"

struct ActMyGroupNewResp {
    bool isSuccess = false;
    QString msg;
    MyGroupInfo group;
};
Q_DECLARE_METATYPE(ActMyGroupNewResp)

class ActMyGroupNew : public ActMyGroupChange {
    Q_OBJECT
public:
    explicit ActMyGroupNew(UserStoreSource& stores);
    bool startAsync(const QString& name, const QStringList& memberIds);

signals:
    void sigGetHttpResult(ActMyGroupNewResp rsp);

protected:
    bool startAsync() override;
    void settleReply() override;
    void complete() override;

private:
    QString m_groupName;
    QStringList m_memberIds;
    ActMyGroupNewResp m_rsp;
};
