#pragma once
// The signal hub's reader of a conversation's newest record in the signed-in user's chat store;
// each read reaches the store of the moment, so it may be made before any store is open. It is
// made before the stores' manager it reads through (the sign-in makes that), and is told of it
// once that exists.

#include "app/LastChatRecordLookup.h"

#include <atomic>

class UserStoreSource;

class ChatRecordHubLookup : public LastChatRecordLookup {
public:
    // Reads the chat store of `stores` from now on; it outlives every read. Until then every
    // conversation reads as empty.
    void readFrom(UserStoreSource& stores) { m_stores = &stores; }

    bool newestRecord(int kind, const QString& chatObjId, LastChatRecord* out) override;

private:
    // Set on the GUI thread; the hub may ask from others.
    std::atomic<UserStoreSource*> m_stores{nullptr};
};
