#pragma once
// The hub's requests as the organisation and company actions and the messaging engine's group,
// session-setting and presence requests send them.

#include "contacts/HubRequests.h"

class IconDownloads;
class UserStoreSource;

class ServerHubRequests : public HubRequests {
public:
    // The organisation and company actions use the stores of `stores`; the uncached head icons
    // and company logo the answers name are queued in `icons` (null: nowhere). Both outlive this.
    ServerHubRequests(UserStoreSource& stores, IconDownloads* icons) : m_stores(stores), m_icons(icons) {}

    RunningRequest requestOrg(const QString& companyId, int mode, OrgDone done) override;
    RunningRequest requestGroupList(GroupListDone done) override;
    RunningRequest requestGroupDetail(const QString& groupId, int mode, GroupDetailDone done) override;
    RunningRequest requestCompany(CompanyDone done) override;
    void setNoDisturb(const QString& id, int type, bool on, std::function<void(bool ok)> done) override;
    void requestAllPresence() override;

    void groupNew(const QString& name, const QString& icon, const QString& summary, int type,
                  GroupActDone done) override;
    void groupAddMembers(const QString& groupId, const QStringList& ids, GroupActDone done) override;
    void groupUpdate(const QString& groupId, const QString& name, const QString& icon, const QString& summary,
                     int type, GroupActDone done) override;
    void groupUpdateMembers(const QString& groupId, const QStringList& newIds, const QStringList& oldIds,
                            GroupActDone done) override;

private:
    UserStoreSource& m_stores;
    IconDownloads* m_icons = nullptr;
};
