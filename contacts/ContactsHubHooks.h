#pragma once
// What the contacts hub needs of neighbours that are built elsewhere or that tests replace. Each
// owner installs its hook at start-up. An empty request hook answers at once with nothing (the
// first load still completes); an empty query hook finds nothing; an empty window hook does
// nothing. Stores and the organisation request fall back to the signed-in user's real ones.
// Main thread.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/ImRecords.h"
#include "login/UserRecords.h"

class DBOrg;
class QWidget;
struct ActOrgGetRsp;

// One joined group of the group list.
struct HubGroupEntry {
    QString id;
    QString name;
};

// A group's detail with its members, as the group detail request answers it.
struct HubGroupDetail {
    bool success = false;
    QString id;
    QString name;
    int groupType = 1;
    bool deleted = false;
    QStringList memberIds;
};

// One application of the application list.
struct HubAppEntry {
    QString iconUrl;
    QString id;
    QString name;
    QString localIconPath; // empty while the icon is still to be downloaded
};

// The pop-up shown when a colleague comes online.
struct HubOnlineNotice {
    QString id;
    int type = 10001;
    QString photo;
    QString title;
    QString firstLine;
    QString secondLine;
};

struct ContactsHubHooks {
    // Stores. Empty: the signed-in user's stores.
    std::function<DBOrg*()> orgStore;
    std::function<void(QList<ActContactInfo>& rows)> recentContacts; // newest first
    std::function<bool(const QString& id, int type, ActContactInfo& row)> recentContact;
    std::function<void(const QString& id, int type)> deleteRecentContact;
    // Newest stored message per conversation of a record kind (1 users, 2 groups and
    // departments, 3 OA), keyed by chat object id.
    std::function<void(int kind, QMap<QString, MsgSendInfo>& out)> lastRecordsPerChat;

    // Requests. Each calls its completion once, later or at once, on the main thread, and may
    // return the object doing the work, which the hub releases (deferred) afterwards.
    using OrgDone = std::function<void(const ActOrgGetRsp& result)>;
    std::function<QObject*(const QString& companyId, int mode, OrgDone done)>
        requestOrg; // empty: the real request
    std::function<QObject*(std::function<void(const QList<HubGroupEntry>&)> done)> requestGroupList;
    std::function<QObject*(const QString& groupId, int mode, std::function<void(const HubGroupDetail&)> done)>
        requestGroupDetail; // empty: an unsuccessful detail
    std::function<QObject*(std::function<void(const QList<HubAppEntry>&)> done)> requestAppList;
    std::function<QObject*(std::function<void(bool ok, const CompanyInfo&)> done)>
        requestCompany; // empty: the real request
    // The no-disturb switch of one conversation on the server; empty: fails at once.
    std::function<void(const QString& id, int type, bool on, std::function<void(bool ok)> done)> setNoDisturb;
    // Asks the messaging engine for everyone's presence. Empty: the running engine, if any.
    std::function<void()> requestAllPresence;
    // Relays a pushed group detail to its listeners.
    std::function<void(const HubGroupDetail&)> pushGroupChange;

    // Group actions of the discussion-group controller. Each calls `done` once; empty: fails
    // with a plain message.
    using GroupActDone = std::function<void(bool ok, const QString& msg, const QString& groupId)>;
    std::function<void(const QString& name, const QString& icon, const QString& summary, int type,
                       GroupActDone done)>
        groupNew;
    std::function<void(const QString& groupId, const QStringList& ids, GroupActDone done)> groupAddMembers;
    std::function<void(const QString& groupId, const QString& name, const QString& icon,
                       const QString& summary, int type, GroupActDone done)>
        groupUpdate;
    std::function<void(const QString& groupId, const QStringList& newIds, const QStringList& oldIds,
                       GroupActDone done)>
        groupUpdateMembers;

    // Message boxes. Empty: the modal boxes of the frame.
    std::function<bool(const QString& title, const QString& text)> confirm; // true when confirmed
    std::function<void(QWidget* parent, const QString& title, const QString& text)> message;

    // Authorities.
    std::function<bool(const QString& userId)> isAdminUser;
    std::function<bool(const QString& userId)> hasAuthority; // the user granted authority to us
    std::function<bool(const QString& userId, const QString& candidateId)> isManagerOf;

    // Standalone windows.
    std::function<void()> showProinfoPage;
    std::function<void()> showSetHeadImgWidget;
    std::function<void(const QString& userId)> showOtherPersonInfo;
    std::function<void(const QString& id, int type)> showMessageManager;
    std::function<void(const QStringList& userIds)> showCreateTaskWithMembers;
    std::function<void(const QString& groupId)> createTaskForGroup;
    std::function<void(const QString& id, int type)> deleteAllChatRecords;

    // Notices and sounds.
    std::function<void(const HubOnlineNotice& notice)> showOnlineNotice;
    std::function<void(const QString& resource)> playSound; // empty: plays it

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ContactsHubHooks& instance();

    // The calls with their fallbacks.
    static DBOrg* org();
    static void getRecentContacts(QList<ActContactInfo>& rows);
    static ActContactInfo getRecentContact(const QString& id, int type);
    static void removeRecentContact(const QString& id, int type);
    static void getLastRecordsPerChat(int kind, QMap<QString, MsgSendInfo>& out);
    static bool getLastRecord(int kind, const QString& id, MsgSendInfo& out);
    static bool checkAdminUser(const QString& userId);
    static bool checkAuthority(const QString& userId);
    static bool checkManagerOf(const QString& userId, const QString& candidateId);
    static void play(const QString& resource);
    static bool askConfirm(const QString& title, const QString& text);
    static void showMessage(QWidget* parent, const QString& title, const QString& text);
    static QString actionsMissingText();
};
