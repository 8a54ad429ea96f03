#pragma once
// Deletes a self-built group on the server, then synchronises the groups; reports the group id
// it was started with, also on failure.

#include "org/ActMyGroupChange.h"

class ActMyGroupDelete : public ActMyGroupChange {
    Q_OBJECT
public:
    explicit ActMyGroupDelete(UserStoreSource& stores);
    // False, sending nothing, when the group id is empty.
    bool startAsync(const QString& groupId);

signals:
    void sigGetHttpResult(bool isSuccess, QString msg, QString groupid);

protected:
    bool startAsync() override;
    void complete() override;

private:
    QString m_groupId;
};
