#pragma once
// Renames a self-built group and sets its members on the server, then synchronises the groups.

#include <QStringList>

#include "org/ActMyGroupChange.h"

struct ActMyGroupModeifyResp {
    bool isSuccess = false;
    QString msg;
    MyGroupInfo group;
};
Q_DECLARE_METATYPE(ActMyGroupModeifyResp)

class ActMyGroupModify : public ActMyGroupChange {
    Q_OBJECT
public:
    explicit ActMyGroupModify(UserStoreSource& stores);
    // False, sending nothing, when the group id or the name is empty.
    bool startAsync(const QString& groupId, const QString& name, const QStringList& memberIds);

signals:
    void sigGetHttpResult(ActMyGroupModeifyResp rsp);

protected:
    bool startAsync() override;
    void settleReply() override;
    void complete() override;

private:
    QString m_groupId;
    QString m_groupName;
    QStringList m_memberIds;
    ActMyGroupModeifyResp m_rsp;
};
