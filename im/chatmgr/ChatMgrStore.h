#pragma once
// The chat manager's short ways into the signed-in user's chat stores.

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

namespace chatmgrstore {

// The signed-in session's stores. No pointer is kept here, since a sign-in of another user
// closes the stores and opens that user's.
inline DBChatRecord* records() { return DBManager::instance()->chatRecordDb(); }

inline DBChatContact* contacts() { return DBManager::instance()->chatContactDb(); }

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
