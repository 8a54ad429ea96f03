#pragma once
// What closing a recent conversation for good needs of the subsystems above the frame: the chat
// manager's own close (which may ask the user to keep the conversation), the chat contact store
// and the contacts hub's recent list. Implemented by the program's root.

#include "app/CommonTypes.h"

#include <QString>

class ConversationCloseOps {
public:
    virtual ~ConversationCloseOps() = default;

    // Closes the conversation in the chat window; 2 when the user keeps it (running file
    // transfers), and then nothing more happens.
    virtual int closeChatItem(const QString& id, UserChatWidgetType type) = 0;
    // Out of the store; a failure still takes the entry off the list.
    virtual bool deleteChatContact(const QString& id, UserChatWidgetType type) = 0;
    virtual void removeLatelyNode(const QString& id, UserChatWidgetType type) = 0;
};
