#pragma once
// Versioned synchronisation of the user's server-side self-built groups into the organisation
// store: page after page from the stored version, then one write of all groups and one report.
// An action set to delete itself stays alive until that report.

#include <QList>
#include <QString>

#include "api/ActBase.h"
#include "org/MyGroupRecords.h"

class UserStoreSource;

struct ActMyGroupSyncResp {
    bool isSuccess = false; // outcome of the last page
    QString msg;
    QList<MyGroupInfo> groups; // all pages, in the order received
    int version = -1;          // what the last request asked from
};
Q_DECLARE_METATYPE(ActMyGroupSyncResp)

class ActMyGroupSync : public ActBase {
    Q_OBJECT
public:
    // The groups' version is read from and the groups written to the org store of `stores`, which
    // outlive the action.
    explicit ActMyGroupSync(UserStoreSource& stores) : m_stores(stores) {}
    void startSync();

signals:
    void sigGetHttpResult(ActMyGroupSyncResp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    ActMyGroupSyncResp m_rsp;
    bool m_deleteWhenDone = false;
};
