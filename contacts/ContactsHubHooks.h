#pragma once
// The contacts hub's chat stores (recent conversations, last messages), which tests replace;
// empty, they are the signed-in user's real ones. The organisation store it reads directly, its
// requests are HubRequests, what it needs of the program above it ContactsHubOps.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/ImRecords.h"
#include "login/UserRecords.h"

struct ContactsHubHooks {
    // Chat stores. Empty: the signed-in user's stores.
    std::function<void(QList<ActContactInfo>& rows)> recentContacts; // newest first
    std::function<bool(const QString& id, int type, ActContactInfo& row)> recentContact;
    std::function<void(const QString& id, int type)> deleteRecentContact;
    // Newest stored message per conversation of a record kind (1 users, 2 groups and
    // departments, 3 OA), keyed by chat object id.
    std::function<void(int kind, QMap<QString, MsgSendInfo>& out)> lastRecordsPerChat;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ContactsHubHooks& instance();

    // The calls with their fallbacks.
    static void getRecentContacts(QList<ActContactInfo>& rows);
    static ActContactInfo getRecentContact(const QString& id, int type);
    static void removeRecentContact(const QString& id, int type);
    static void getLastRecordsPerChat(int kind, QMap<QString, MsgSendInfo>& out);
    static bool getLastRecord(int kind, const QString& id, MsgSendInfo& out);
};
