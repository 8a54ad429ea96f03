#pragma once
// The signal hub's reader of a conversation's newest record in the signed-in user's chat store;
// each read reaches the store of the moment, so it may be made before any store is open.

#include "app/LastChatRecordLookup.h"

class ChatRecordHubLookup : public LastChatRecordLookup {
public:
    bool newestRecord(int kind, const QString& chatObjId, LastChatRecord* out) override;
};
