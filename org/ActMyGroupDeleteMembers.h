#pragma once
// Removes members from a self-built group on the server, then synchronises the groups.

#include <QStringList>

#include "org/ActMyGroupChange.h"

class ActMyGroupDeleteMembers : public ActMyGroupChange {
    Q_OBJECT
public:
    explicit ActMyGroupDeleteMembers(UserStoreSource& stores);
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
