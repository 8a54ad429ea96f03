/*
 * Carries out the separate steps of closing a recent conversation, each against its own manager or
 * store. The steps do not call one another, so their order and the reaction to a result are the
 * caller's.
 */
#include "workplace/WorkplaceConversationOps.h"

#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/store/DBChatContact.h"
#include "storage/UserStoreSource.h"

int WorkplaceConversationOps::closeChatItem(const QString& id, UserChatWidgetType type) {
    // Without a chat manager nothing is open to keep.
    MsgChatManager* mgr = MsgChatManager::instance();
    return mgr ? mgr->closeChatItem(id, int(type), 0) : 1;
}

bool WorkplaceConversationOps::deleteChatContact(const QString& id, UserChatWidgetType type) {
    DBChatContact* store = m_stores.chatContactDb();
    // False means either that there is no store to delete from or that the store reported failure.
    return store && store->deleteContact(id, int(type));
}

void WorkplaceConversationOps::removeLatelyNode(const QString& id, UserChatWidgetType type) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->removeLatelyNode(id, int(type));
}
