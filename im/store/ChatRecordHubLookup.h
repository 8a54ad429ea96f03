#pragma once
// While it lives, the signal hub reads the newest record of a conversation from the signed-in
// user's chat store; each read reaches the store of the moment, so it may be made before any
// store is open. The lookup it replaced comes back when it goes.

#include "app/Qv_PublicSignal.h"

class ChatRecordHubLookup {
public:
    ChatRecordHubLookup();
    ~ChatRecordHubLookup();
    ChatRecordHubLookup(const ChatRecordHubLookup&) = delete;
    ChatRecordHubLookup& operator=(const ChatRecordHubLookup&) = delete;

private:
    LastChatRecordLookup m_previous;
};
