#pragma once
// Brings the organisation store in step with the server by versioned, paged synchronisation and
// hands the whole stored organisation to its caller through a plain callback, exactly once per
// run, on the main thread.
//
// Modes: 0 store only, 1 server only, 2 store then server, 3 server then store. All pages of a
// run are written in one batch after the last; a failed page writes nothing.

#include <QList>
#include <QMap>
#include <QString>

#include "api/ActBase.h"
#include "org/OrgRecords.h"

class IconDownloads;
class UserStoreSource;

struct ActOrgGetRsp {
    bool isSucced = false;
    QString msg;
    QList<DeptInfo> depts;
    QList<PersonInfo> persons; // head images resolved
    DeptMemHash deptMems;
};
Q_DECLARE_METATYPE(ActOrgGetRsp)

using ActOrgGetCallback = void (*)(ActOrgGetRsp* rsp, void* userData);

class ActOrgGet : public ActBase {
    Q_OBJECT
public:
    // The organisation is read from and written to the org store of `stores`. An uncached head
    // icon of the stored people is queued in `icons` (null: not queued). Both outlive the action.
    ActOrgGet(UserStoreSource& stores, const QString& companyId, ActOrgGetCallback callback, void* userData,
              IconDownloads* icons);

    void setCompanyId(const QString& companyId) { m_companyId = companyId; }

    // One object serves one synchronisation: pages accumulate in it.
    void startAsync(int mode);
    void GetDataFromServer();
    void GetDataFromLocal();

signals:
    // Declared like the other actions; results travel through the callback only.
    void sigGetHttpResult(ActOrgGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    bool parseReply(ActOrgGetRsp& rsp);
    bool readLocalOrg(ActOrgGetRsp& rsp);
    void invokeCallback(ActOrgGetRsp* rsp);

    UserStoreSource& m_stores;
    OrgSyncData m_syncData;
    ActOrgGetCallback m_callback = nullptr;
    void* m_userData = nullptr;
    IconDownloads* m_icons = nullptr;
    QString m_companyId;
    int m_mode = 0;
    QMap<QString, int> m_versions;
};
