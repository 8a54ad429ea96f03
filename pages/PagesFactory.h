#pragma once
// The requests and services that the standalone-window manager and the work-page bridge start
// but that belong to other subsystems. Each owner installs its entry at start-up; an empty entry
// turns the operation into a logged no-op. Tests install stubs. The manager owns what an entry
// returns (no parent) and deletes it deferred.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"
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

struct PagesFactory {
    // The discussion group of a task, opened by the group window itself; its end is its
    // notifier's closed(). The windows the manager opens come from its registry's makers.
    std::function<StandaloneWindow*(const GroupDetailInfo& group, const QList<GroupMemberInfo>& members)>
        groupManager;
    // Opens a page's picture or attachment; the operation ends itself.
    std::function<void(const QString& url)> openTaskResource;

    // Requests: each calls `done` once, on the main thread, possibly before it returns, and
    // returns the object doing the work (or null).
    std::function<QObject*(const QString& groupId, std::function<void(const PagesGroupMembers&)> done)>
        fetchGroupMembers;
    std::function<QObject*(const QString& taskId, std::function<void(const PagesTaskPeople&)> done)>
        fetchTaskPeople;
    std::function<QObject*(const QString& userId, const QString& chatObjId, int chatType,
                           std::function<void(const PagesChatDeleteResult&)> done)>
        deleteChatOnServer;
    std::function<QObject*(const QString& projectId, std::function<void(const PagesProjectDetail&)> done)>
        fetchProjectDetail;

    // Plain services.
    std::function<bool(int sessionType, const QString& chatObjId)> deleteLocalChatRecords;
    std::function<void(bool withComments, bool withUnread)> startTaskSync;
    std::function<void(const QString& projectId, const QString& projectName)> openProjectDetail;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PagesFactory& instance();
    // Logs the operation that an empty entry skipped.
    static void logMissing(const char* entry);
};
