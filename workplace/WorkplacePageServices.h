#pragma once
// The standalone windows' manager's and the work-page bridge's services, met by the subsystems
// built on the pages: the group, task, chat and project actions, the chat record store, the task
// synchronisation, the group window of the contacts, the task attachment operation and the web
// module's project detail.

#include "pages/PageServices.h"

class SessionSyncs;
class UserStoreSource;

class WorkplacePageServices : public PageServices {
public:
    // The task sync is the one `syncs` answers at the time (none outside a session); the chat
    // records are deleted from `stores`. Both outlive the services.
    WorkplacePageServices(const SessionSyncs& syncs, UserStoreSource& stores)
        : m_syncs(syncs), m_stores(stores) {}
    StandaloneWindow* makeTaskGroupWindow(const GroupDetailInfo& group,
                                          const QList<GroupMemberInfo>& members) override;
    void openTaskResource(const QString& url) override;
    RunningRequest fetchGroupMembers(const QString& groupId,
                                     std::function<void(const PagesGroupMembers&)> done) override;
    RunningRequest fetchTaskPeople(const QString& taskId,
                                   std::function<void(const PagesTaskPeople&)> done) override;
    RunningRequest deleteChatOnServer(const QString& userId, const QString& chatObjId, int chatType,
                                      std::function<void(const PagesChatDeleteResult&)> done) override;
    RunningRequest fetchProjectDetail(const QString& projectId,
                                      std::function<void(const PagesProjectDetail&)> done) override;
    bool deleteLocalChatRecords(int sessionType, const QString& chatObjId) override;
    void startTaskSync(bool withComments, bool withUnread) override;
    void openProjectDetail(const QString& projectId, const QString& projectName) override;

private:
    const SessionSyncs& m_syncs;
    UserStoreSource& m_stores;
};
