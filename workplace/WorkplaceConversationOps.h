#pragma once
// Closing a recent conversation for good: the chat manager closes it in the chat window, then it
// goes out of the chat contact store and off the contacts hub's recent list.

#include "ui/frame/ConversationCloseOps.h"

class UserStoreSource;

class WorkplaceConversationOps : public ConversationCloseOps {
public:
    // The conversations are deleted from the chat contact store of `stores`, which outlives it.
    explicit WorkplaceConversationOps(UserStoreSource& stores) : m_stores(stores) {}
    int closeChatItem(const QString& id, UserChatWidgetType type) override;
    bool deleteChatContact(const QString& id, UserChatWidgetType type) override;
    void removeLatelyNode(const QString& id, UserChatWidgetType type) override;

private:
    UserStoreSource& m_stores;
};
