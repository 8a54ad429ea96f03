#pragma once
// What the signal hub asks of the chat store's owner when it announces a conversation's newest
// record. Without one every conversation reads as empty.

#include "app/CommonTypes.h"

#include <QString>

// The newest stored record of a conversation, as the announcers need it.
struct LastChatRecord {
    QString senderId;
    QString body;
    UserChatMsgType msgType = MSG_TEXT;
};

class LastChatRecordLookup {
public:
    virtual ~LastChatRecordLookup() = default;

    // Reads the newest record of a conversation from the chat store table of `recordKind`
    // (1 private, 2 group, 3 application). Returns false when there is none.
    virtual bool newestRecord(int recordKind, const QString& chatObjId, LastChatRecord* out) = 0;
};
