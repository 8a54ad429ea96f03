#pragma once
// The contacts hub's needs, met by the authorities, the standalone windows' manager, the history
// window, the main window's corner notices and the posts' application list request. Either
// manager may be gone before the hub; then its answers are "no" and its windows stay shut.

#include "contacts/ContactsHubOps.h"

#include <QPointer>

class AlonePageManager;
class AuthorityManager;
class UserStoreSource;

class WorkplaceContactsHubOps : public ContactsHubOps {
public:
    // The application list is kept in the organisation store of `stores`, which outlive the ops.
    WorkplaceContactsHubOps(AlonePageManager* pages, AuthorityManager* authorities, UserStoreSource& stores);
    ~WorkplaceContactsHubOps() override;

    bool isAdminUser(const QString& userId) const override;
    bool hasAuthority(const QString& userId) const override;
    bool isManagerOf(const QString& userId, const QString& candidateId) const override;

    void showProinfoPage() override;
    void showSetHeadImgWidget() override;
    void showOtherPersonInfo(const QString& userId) override;
    void showMessageManager(const QString& chatObjId, UserChatWidgetType type) override;
    void showCreateTaskWithMembers(const QStringList& userIds) override;
    void createTaskForGroup(const QString& groupId) override;
    void deleteAllChatRecords(const QString& chatObjId, UserChatWidgetType type) override;

    void showOnlineNotice(const HubOnlineNotice& notice) override;
    void playSound(const QString& resource) override;

    RunningRequest requestAppList(std::function<void(const QList<HubAppEntry>&)> done) override;

private:
    QPointer<AlonePageManager> m_pages;
    QPointer<AuthorityManager> m_authorities;
    UserStoreSource& m_stores;
};
