#pragma once
// Closing a recent conversation for good: the chat manager closes it in the chat window, then it
// goes out of the chat contact store and off the contacts hub's recent list.

#include "ui/frame/ConversationCloseOps.h"

class WorkplaceConversationOps : public ConversationCloseOps {
public:
    int closeChatItem(const QString& id, UserChatWidgetType type) override;
    bool deleteChatContact(const QString& id, UserChatWidgetType type) override;
    void removeLatelyNode(const QString& id, UserChatWidgetType type) override;
};
