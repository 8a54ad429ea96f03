#pragma once
// The organisation store and the server requests the chat window's widgets start. An empty
// hook falls back to the real store or action, so tests replace only what they need.

#include "app/CommonTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class DBOrg;
class QObject;
struct ActGroupDetailMemRsp;
struct ActIMGetUnreadUserRsp;
struct ActUserGetRsp;
struct GroupUpdateParam;

struct ChatWinHooks {
    // The organisation store; empty: the logged-in user's store.
    std::function<DBOrg*()> orgStore;

    // Server requests (empty: the real action). Each returns the object running the request (deleted later by
    // the caller, may be null) and calls `done` once, possibly before it returns.
    std::function<QObject*(const QString& userId, std::function<void(const ActUserGetRsp&)> done)>
        startUserGet;
    std::function<QObject*(const QString& groupId, int mode,
                           std::function<void(const ActGroupDetailMemRsp&)> done)>
        startGroupDetail;
    std::function<QObject*(const GroupUpdateParam& param,
                           std::function<void(bool ok, const QString& msg)> done)>
        startGroupRename;
    std::function<QObject*(const QStringList& msgIds, const QString& chatObjId, int chatType,
                           std::function<void(const ActIMGetUnreadUserRsp&)> done)>
        startUnreadUsers;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatWinHooks& instance();
};

// The organisation store the widgets read (null when none is open).
DBOrg* chatWinOrgStore();
// Starts the request through the hook, or with the real action when the hook is empty.
QObject* chatWinStartUserGet(const QString& userId, std::function<void(const ActUserGetRsp&)> done);
QObject* chatWinStartGroupDetail(const QString& groupId, int mode,
                                 std::function<void(const ActGroupDetailMemRsp&)> done);
QObject* chatWinStartGroupRename(const GroupUpdateParam& param,
                                 std::function<void(bool, const QString&)> done);
