#pragma once
// What the standalone windows' manager and the work-page bridge start in subsystems built on top
// of this folder: the reads of a group's members, a task's people and a project, the server and
// local deletion of a conversation's records, the task synchronisation, the discussion-group
// window of a task, the opener of a page's picture or attachment and the project detail. The
// program's owner implements it and gives it to the manager; the bridge reaches it through the
// manager. Without it each such step is logged and skipped.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/RunningRequest.h"
#include "org/GroupRecords.h"

class StandaloneWindow;

// A chat group's members as the member read answers.
struct PagesGroupMembers {
    bool ok = false;
    QString msg;
    QString groupId;
    QStringList memberIds;
};

// What the discussion group of a task needs of the task.
struct PagesTaskPeople {
    bool ok = false;
    QString taskId;
    QString showId;
    QString name;
    QString creatorId;
    QString managerId;
    QStringList partnerIds;
};

// The server's answer to the deletion of all records of a conversation.
struct PagesChatDeleteResult {
    bool ok = false;
    QString chatObjId;
    int chatType = 0;
};

struct PagesProjectDetail {
    bool ok = false;
    QString msg;
    QString uuid;
    QString name;
    QString creatorId;
    QStringList partnerIds;
};

class PageServices {
public:
    virtual ~PageServices() = default;

    // The discussion group of a task, made without parent and opened by the group window itself;
    // its end is its notifier's closed().
    virtual StandaloneWindow* makeTaskGroupWindow(const GroupDetailInfo& group,
                                                  const QList<GroupMemberInfo>& members) = 0;
    // Opens a page's picture or attachment; the operation ends itself.
    virtual void openTaskResource(const QString& url) = 0;

    // Requests: each calls `done` once, on the main thread, possibly before it returns, and
    // returns the request in flight (empty when none), which the caller lets go.
    virtual RunningRequest fetchGroupMembers(const QString& groupId,
                                             std::function<void(const PagesGroupMembers&)> done) = 0;
    virtual RunningRequest fetchTaskPeople(const QString& taskId,
                                           std::function<void(const PagesTaskPeople&)> done) = 0;
    virtual RunningRequest deleteChatOnServer(const QString& userId, const QString& chatObjId, int chatType,
                                              std::function<void(const PagesChatDeleteResult&)> done) = 0;
    // The request deletes itself after its result.
    virtual RunningRequest fetchProjectDetail(const QString& projectId,
                                              std::function<void(const PagesProjectDetail&)> done) = 0;

    // True when the records are gone from the local store.
    virtual bool deleteLocalChatRecords(int sessionType, const QString& chatObjId) = 0;
    virtual void startTaskSync(bool withComments, bool withUnread) = 0;
    virtual void openProjectDetail(const QString& projectId, const QString& projectName) = 0;

    // Logs a step skipped for want of the services.
    static void logMissing(const char* step);
};
