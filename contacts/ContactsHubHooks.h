#pragma once
// What the contacts hub still takes from hooks: its stores, requests, group actions and message
// boxes, which tests replace. What it needs of the program above it is ContactsHubOps. An empty
// request hook answers at once with nothing (the first load still completes). Stores and the
// organisation request fall back to the signed-in user's real ones. Main thread.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "api/ImRecords.h"
#include "contacts/HubRecords.h"
#include "login/UserRecords.h"

class DBOrg;
class QWidget;
struct ActOrgGetRsp;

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
    static bool askConfirm(const QString& title, const QString& text);
    static void showMessage(QWidget* parent, const QString& title, const QString& text);
    static QString actionsMissingText();
};
