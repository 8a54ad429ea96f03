#pragma once
// The part of the chat record store that the customer-service welcome writes through; the store
// itself sits above these helpers and implements it. Record kinds: 1 private, 2 group,
// 3 application.

#include <QString>

struct MsgSendInfo;

class ChatRecordStore {
public:
    virtual ~ChatRecordStore() = default;
    virtual bool getRecordCount(int kind, const QString& chatObjectId, int& count) = 0;
    // `version` is left as it is when the table has no stored maximum.
    virtual bool getMaxVersion(int kind, qint64& version) = 0;
    virtual bool insertRecord(int kind, const MsgSendInfo& record) = 0;
};
