#pragma once
// What the chat window and its widgets use of neighbours that are not linked here (the chat
// manager, the standalone windows, the search field, the file-transfer manager) and the server
// requests they start. The owner of a service installs its function at start-up. An empty
// neighbour hook answers at once with nothing; an empty request hook falls back to the real
// action, so tests replace only what they need.

#include "app/CommonTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class DBOrg;
class QObject;
class QWidget;
struct ActGroupDetailMemRsp;
struct ActIMGetUnreadUserRsp;
struct ActUserGetRsp;
struct ChatGroupInfo;
struct GroupUpdateParam;

struct ChatWinHooks {
    // Chat manager: the cached record of a group; false when the group is not cached.
    std::function<bool(const QString& groupId, ChatGroupInfo& out)> groupInfoFor;

    // Standalone windows.
    std::function<void()> showProinfoPage;
    std::function<void(const QString& uid)> showOtherPersonInfo;
    std::function<void()> showAdviceWin;

    // The quick-search field of the chat window. The widget it returns emits
    // sigSearchSelected(int type, QString uid). Empty: no field.
    std::function<QWidget*(const QString& placeholder, int scope, QWidget* parent)> makeSearchWidget;

    // File-transfer manager; empty hooks mean there is none (nothing to cancel, answer 1).
    std::function<int(const QString& peerId)> cancelUserFileTransferJob;
    std::function<int()> cancelAllFileTransferJob;
    std::function<void()> resetTransferPanel;

    // The emoticon panel, a widget with the signals focusOutSignal() and oneFaceLabelPressed(QString).
    std::function<QWidget*()> makeEmoticonPopup;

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
bool chatWinGroupInfo(const QString& groupId, ChatGroupInfo& out);
