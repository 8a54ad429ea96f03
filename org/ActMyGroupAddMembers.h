#pragma once
// Adds members to a self-built group on the server, then synchronises the groups.

#include <QStringList>

#include "org/ActMyGroupChange.h"

class ActMyGroupAddMembers : public ActMyGroupChange {
    Q_OBJECT
public:
    explicit ActMyGroupAddMembers(UserStoreSource& stores);
    // False, sending nothing, when the group id or the id list is empty.
    bool startAsync(const QString& groupId, const QStringList& memberIds);

signals:
    void sigGetHttpResult(bool isSuccess, QString msg);

protected:
    bool startAsync() override;
    void complete() override;

private:
    QString m_groupId;
    QStringList m_memberIds;
};
