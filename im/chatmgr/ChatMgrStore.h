#pragma once
// The chat manager's short ways into the signed-in user's chat stores.

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

namespace chatmgrstore {

// The store open now, else the getter's: the getter rebuilds the folder path and the key on every
// call, which the read mark of every received message would pay. No pointer is kept here, since a
// sign-in of another user closes the stores and opens that user's.
inline DBChatRecord* records() {
    if (DBChatRecord* db = DBChatRecord::opened())
        return db;
    return DBManager::instance()->chatRecordDb();
}

inline DBChatContact* contacts() {
    if (DBChatContact* db = DBChatContact::opened())
        return db;
    return DBManager::instance()->chatContactDb();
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
