/*
 * Passes each call straight to the callable a test stored in the matching member, looked up at the
 * moment of the call, so a test can set or swap behaviour between calls. Requests hand their
 * completion on to that callable and wrap the object it returns in a RunningRequest. Nothing is
 * recorded here; a test that wants a log writes it in its own callable.
 */
#pragma once
// The standalone windows' manager's services for tests: each step does what the test put in its
// member (a request may answer at once, later or never); a step the test left empty does nothing,
// and a request then returns null.
#include "pages/PageServices.h"

#include <QObject>

class FakePageServices : public PageServices {
public:
    StandaloneWindow* makeTaskGroupWindow(const GroupDetailInfo& group,
                                          const QList<GroupMemberInfo>& members) override {
        return groupWindow ? groupWindow(group, members) : nullptr;
    }
    void openTaskResource(const QString& url) override {
        // Calling an empty std::function throws std::bad_function_call, hence the test before each
        // call.
        if (taskResource)
            taskResource(url);
    }
    // The tests' requests are plain objects standing for the actions.
    RunningRequest fetchGroupMembers(const QString& groupId,
                                     std::function<void(const PagesGroupMembers&)> done) override {
        // With no callable set, `done` is dropped uncalled, so the caller gets no answer. A
        // callable that answers at once runs `done` before the caller has the RunningRequest in
        // hand.
        return RunningRequest(groupMembers ? groupMembers(groupId, std::move(done)) : nullptr);
    }
    RunningRequest fetchTaskPeople(const QString& taskId,
                                   std::function<void(const PagesTaskPeople&)> done) override {
        return RunningRequest(taskPeople ? taskPeople(taskId, std::move(done)) : nullptr);
    }
    RunningRequest deleteChatOnServer(const QString& userId, const QString& chatObjId, int chatType,
                                      std::function<void(const PagesChatDeleteResult&)> done) override {
        return RunningRequest(serverDeletion ? serverDeletion(userId, chatObjId, chatType, std::move(done))
                                             : nullptr);
    }
    RunningRequest fetchProjectDetail(const QString& projectId,
                                      std::function<void(const PagesProjectDetail&)> done) override {
        return RunningRequest(projectDetail ? projectDetail(projectId, std::move(done)) : nullptr);
    }
    bool deleteLocalChatRecords(int sessionType, const QString& chatObjId) override {
        // An empty member gives false, which the caller cannot tell from a callable that reports
        // failure.
        return localDeletion && localDeletion(sessionType, chatObjId);
    }
    void startTaskSync(bool withComments, bool withUnread) override {
        if (taskSync)
            taskSync(withComments, withUnread);
    }
    void openProjectDetail(const QString& projectId, const QString& projectName) override {
        if (projectOpened)
            projectOpened(projectId, projectName);
    }

    // Both arguments are references; a callable that keeps them beyond the call must copy them.
    std::function<StandaloneWindow*(const GroupDetailInfo&, const QList<GroupMemberInfo>&)> groupWindow;
    std::function<void(const QString& url)> taskResource;
    // The callable receives the completion by value and must store it to answer later.
    std::function<QObject*(const QString&, std::function<void(const PagesGroupMembers&)>)> groupMembers;
    std::function<QObject*(const QString&, std::function<void(const PagesTaskPeople&)>)> taskPeople;
    // The user id comes before the chat object id; both are strings, so a swap still compiles.
    std::function<QObject*(const QString& userId, const QString& chatObjId, int chatType,
                           std::function<void(const PagesChatDeleteResult&)>)>
        serverDeletion;
    std::function<QObject*(const QString&, std::function<void(const PagesProjectDetail&)>)> projectDetail;
    std::function<bool(int sessionType, const QString& chatObjId)> localDeletion;
    // Comments first, then unread: two bools the compiler will not tell apart.
    std::function<void(bool withComments, bool withUnread)> taskSync;
    std::function<void(const QString& id, const QString& name)> projectOpened;
};
