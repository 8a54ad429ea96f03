#pragma once
// The requests the contacts hub and its discussion-group editor send to the servers: the
// organisation, the group list and details, the company, the no-disturb switch, everyone's
// presence and the four group actions. The hub sends them through ServerHubRequests unless it
// is given other ones (tests hold the answers back). Each calls its completion once, later or at
// once, on the main thread; a request that returns a running request leaves it to the caller to
// let go once answered. Main thread.

#include "app/ImRecords.h"
#include "app/RunningRequest.h"
#include "contacts/HubRecords.h"
#include "login/UserRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ActOrgGetRsp;

class HubRequests {
public:
    using OrgDone = std::function<void(const ActOrgGetRsp& result)>;
    using GroupListDone = std::function<void(const QList<HubGroupEntry>&)>;
    using GroupDetailDone = std::function<void(const HubGroupDetail&)>;
    using CompanyDone = std::function<void(bool ok, const CompanyInfo&)>;
    using GroupActDone = std::function<void(bool ok, const QString& msg, const QString& groupId)>;

    virtual ~HubRequests() = default;

    virtual RunningRequest requestOrg(const QString& companyId, int mode, OrgDone done) = 0;
    virtual RunningRequest requestGroupList(GroupListDone done) = 0;
    virtual RunningRequest requestGroupDetail(const QString& groupId, int mode, GroupDetailDone done) = 0;
    virtual RunningRequest requestCompany(CompanyDone done) = 0;
    // The no-disturb switch of one conversation on the server.
    virtual void setNoDisturb(const QString& id, int type, bool on, std::function<void(bool ok)> done) = 0;
    // Asks the messaging engine for everyone's presence; the answers arrive as presence changes.
    virtual void requestAllPresence() = 0;

    // The group actions; `done` gets the new group's id after a creation.
    virtual void groupNew(const QString& name, const QString& icon, const QString& summary, int type,
                          GroupActDone done) = 0;
    virtual void groupAddMembers(const QString& groupId, const QStringList& ids, GroupActDone done) = 0;
    virtual void groupUpdate(const QString& groupId, const QString& name, const QString& icon,
                             const QString& summary, int type, GroupActDone done) = 0;
    virtual void groupUpdateMembers(const QString& groupId, const QStringList& newIds,
                                    const QStringList& oldIds, GroupActDone done) = 0;
};
