#pragma once
// The contacts hub's neighbours above it, for tests: settable authorities, the windows it opened
// ("proinfo", "headImg", "person <id>", "history <id> <type>", "task <ids>", "groupTask <id>",
// "deleteRecords <id> <type>") in order, the online notices and sounds, and the application list
// requests, held until the test answers them.
#include "contacts/ContactsHubOps.h"

#include <QList>
#include <QSet>
#include <QStringList>

class FakeContactsHubOps : public ContactsHubOps {
public:
    using AppsDone = std::function<void(const QList<HubAppEntry>&)>;

    bool isAdminUser(const QString& userId) const override { return admins.contains(userId); }
    bool hasAuthority(const QString& userId) const override { return granting.contains(userId); }
    bool isManagerOf(const QString&, const QString&) const override { return managerOf; }

    void showProinfoPage() override { windows << QStringLiteral("proinfo"); }
    void showSetHeadImgWidget() override { windows << QStringLiteral("headImg"); }
    void showOtherPersonInfo(const QString& userId) override {
        windows << QStringLiteral("person ") + userId;
    }
    void showMessageManager(const QString& chatObjId, UserChatWidgetType type) override {
        windows << QStringLiteral("history %1 %2").arg(chatObjId).arg(int(type));
    }
    void showCreateTaskWithMembers(const QStringList& userIds) override {
        windows << QStringLiteral("task ") + userIds.join(QLatin1Char(','));
    }
    void createTaskForGroup(const QString& groupId) override {
        windows << QStringLiteral("groupTask ") + groupId;
    }
    void deleteAllChatRecords(const QString& chatObjId, UserChatWidgetType type) override {
        windows << QStringLiteral("deleteRecords %1 %2").arg(chatObjId).arg(int(type));
    }

    void showOnlineNotice(const HubOnlineNotice& notice) override { notices << notice.id; }
    void playSound(const QString& resource) override { sounds << resource; }

    RunningRequest requestAppList(AppsDone done) override {
        pendingApps << std::move(done);
        return {};
    }

    QSet<QString> admins;
    QSet<QString> granting;
    bool managerOf = false;
    QStringList windows;
    QStringList notices; // the ids
    QStringList sounds;
    QList<AppsDone> pendingApps;
};
