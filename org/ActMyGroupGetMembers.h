#pragma once
// The members of one self-built group: from the store's member cache when it holds them (read on
// a pool thread, reported on the action's thread), else from the server, whose answer is then
// cached.

#include <QList>
#include <QString>

#include "api/ActBase.h"
#include "org/MyGroupRecords.h"

class UserStoreSource;

struct ActMyGroupGetMembersResp {
    QList<MyGroupMemberInfo> members;
    bool isSuccess = false;
    QString msg;
    int count = 0; // the server's "count"; 0 from the cache
};
Q_DECLARE_METATYPE(ActMyGroupGetMembersResp)

class ActMyGroupGetMembers : public ActBase {
    Q_OBJECT
public:
    // The members are cached in the org store of `stores`, which outlive the action and the
    // threads that read for it.
    explicit ActMyGroupGetMembers(UserStoreSource& stores);
    // False when the group id is empty; otherwise the cache job starts.
    bool startAsync(const QString& groupId);

signals:
    void sigGetHttpResult(ActMyGroupGetMembersResp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void cacheRead(bool cached, const QList<MyGroupMemberInfo>& members);

    UserStoreSource& m_stores;
    QString m_groupId;
};
