/*
 * Routes the contacts hub's history requests to the window host, turning the plain int into the
 * conversation type.
 */
#include "im/history/HistorySetup.h"

#include "contacts/ContactsHubHooks.h"
#include "im/history/HistoryWindowHost.h"

void installHistoryHooks() {
    ContactsHubHooks::instance().showMessageManager = [](const QString& id, int type) {
        HistoryWindowHost::instance().showMessageManager(id, static_cast<UserChatWidgetType>(type));
    };
}
