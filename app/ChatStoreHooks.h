#pragma once
// What the chat helpers and the transcript use of the chat record store, which is built elsewhere.
// Record kinds: 1 private, 2 group, 3 application. Empty hooks answer at once with nothing.

#include <QString>
#include <QStringList>

#include <functional>

struct MsgSendInfo;

struct ChatStoreHooks {
    std::function<bool(int recordKind, const QString& chatObjId, int* count)> getRecordCount;
    std::function<bool(int recordKind, qint64* version)> getMaxVersion;
    std::function<bool(int recordKind, const MsgSendInfo& record)> insertRecord;
    std::function<bool(int recordKind, const QStringList& ids)> setReadedByIds;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatStoreHooks& instance();
};
