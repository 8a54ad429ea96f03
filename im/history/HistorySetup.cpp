#include "im/history/HistorySetup.h"

#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/history/HistoryHooks.h"
#include "im/history/HistoryWindowHost.h"

void installHistoryHooks() {
    HistoryHooks& h = HistoryHooks::instance();
    h.latelyUsers = [] {
        QList<DirectoryItem> out;
        if (const Im_UserListManager* hub = Im_UserListManager::instance())
            for (const Im_UserItemData* user : hub->latelyUserItems())
                out << DirectoryItem{user->id(), user->name(), user->headImage()};
        return out;
    };
    h.latelyGroups = [] {
        QList<DirectoryItem> out;
        if (const Im_UserListManager* hub = Im_UserListManager::instance())
            for (const Im_GroupItem* group : hub->latelyGroupItems())
                out << DirectoryItem{group->id(), group->name(), group->headImage()};
        return out;
    };
    ContactsHubHooks::instance().showMessageManager = [](const QString& id, int type) {
        HistoryWindowHost::instance().showMessageManager(id, static_cast<UserChatWidgetType>(type));
    };
    HistoryWindowHost::instance().openChat = [](UserChatWidgetType type, const QString& id) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            emit hub->sigChatTo(type, id);
    };
}
