#pragma once
// What the contacts hub needs of the program above it: the authorities (administrators, who
// granted us authority, whose manager one is), the standalone windows its menus open, the
// pop-up and sound of a colleague coming online, and the application list, whose request lies
// above the hub. The program's owner implements it (workplace/WorkplaceContactsHubOps) and gives
// it to the hub's constructor; a hub without it grants nothing, opens nothing, stays silent and
// loads an empty application list. Main thread.

#include "app/CommonTypes.h"
#include "app/RunningRequest.h"
#include "contacts/HubRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ContactsHubOps {
public:
    virtual ~ContactsHubOps() = default;

    virtual bool isAdminUser(const QString& userId) const = 0;
    virtual bool hasAuthority(const QString& userId) const = 0; // the user granted authority to us
    virtual bool isManagerOf(const QString& userId, const QString& candidateId) const = 0;

    virtual void showProinfoPage() = 0;
    virtual void showSetHeadImgWidget() = 0;
    virtual void showOtherPersonInfo(const QString& userId) = 0;
    virtual void showMessageManager(const QString& chatObjId, UserChatWidgetType type) = 0;
    virtual void showCreateTaskWithMembers(const QStringList& userIds) = 0;
    virtual void createTaskForGroup(const QString& groupId) = 0;
    virtual void deleteAllChatRecords(const QString& chatObjId, UserChatWidgetType type) = 0;

    virtual void showOnlineNotice(const HubOnlineNotice& notice) = 0;
    virtual void playSound(const QString& resource) = 0;

    // Calls `done` once, later or at once, on the main thread; may return the request running,
    // which the hub lets go afterwards.
    virtual RunningRequest requestAppList(std::function<void(const QList<HubAppEntry>&)> done) = 0;
};
