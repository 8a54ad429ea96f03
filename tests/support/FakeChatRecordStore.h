#pragma once
// A chat record store in memory for tests: what was inserted, by kind, in order. A failing
// store answers false to every call and keeps nothing.
#include "app/ChatRecordStore.h"
#include "app/ImRecords.h"

#include <QList>
#include <QPair>

class FakeChatRecordStore : public ChatRecordStore {
public:
    bool getRecordCount(int kind, const QString& chatObjectId, int& count) override {
        if (failing)
            return false;
        count = 0;
        for (const auto& r : stored)
            count += r.first == kind && r.second.chatObjectId == chatObjectId;
        return true;
    }
    bool getMaxVersion(int, qint64& version) override {
        if (failing)
            return false;
        version = maxVersion;
        return true;
    }
    bool insertRecord(int kind, const MsgSendInfo& record) override {
        if (failing)
            return false;
        stored.append(qMakePair(kind, record));
        return true;
    }

    QList<QPair<int, MsgSendInfo>> stored;
    qint64 maxVersion = 0;
    bool failing = false;
};
