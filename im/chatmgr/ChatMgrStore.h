#pragma once
// The chat manager's short ways into the signed-in user's chat stores.

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

#include <atomic>

namespace chatmgrstore {

// Each store is made once per process and never replaced, so the first one the getter answers is
// kept: the getter rebuilds the folder path and the key on every call, which the read mark of
// every received message would pay.
inline DBChatRecord* records() {
    static std::atomic<DBChatRecord*> kept{nullptr};
    DBChatRecord* db = kept.load(std::memory_order_acquire);
    if (!db) {
        db = DBManager::instance()->chatRecordDb();
        kept.store(db, std::memory_order_release);
    }
    return db;
}

inline DBChatContact* contacts() {
    static std::atomic<DBChatContact*> kept{nullptr};
    DBChatContact* db = kept.load(std::memory_order_acquire);
    if (!db) {
        db = DBManager::instance()->chatContactDb();
        kept.store(db, std::memory_order_release);
    }
    return db;
}

// The table's highest stored version; 0 without a store or a stored maximum.
inline qint64 maxVersion(int recordKind) {
    qint64 v = 0;
    if (DBChatRecord* db = records())
        db->getMaxVersion(recordKind, v);
    return v;
}

inline void updateContact(const QString& id, qint64 time, qint64 version, int unread, int kind) {
    ActContactInfo c;
    c.id = id;
    c.time = time;
    c.version = version;
    c.msgNum = unread;
    c.groupType = kind;
    if (DBChatContact* db = contacts())
        db->UpdateContact(c);
}

} // namespace chatmgrstore
