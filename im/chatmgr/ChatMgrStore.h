#pragma once
// The chat manager's short ways into the signed-in user's chat stores. The stores are asked on
// every call, since a sign-in of another user closes them and opens that user's.

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

namespace chatmgrstore {

// The table's highest stored version; 0 without a store or a stored maximum.
inline qint64 maxVersion(UserStoreSource& stores, int recordKind) {
    qint64 v = 0;
    if (DBChatRecord* db = stores.chatRecordDb())
        db->getMaxVersion(recordKind, v);
    return v;
}

inline void updateContact(UserStoreSource& stores, const QString& id, qint64 time, qint64 version, int unread,
                          int kind) {
    ActContactInfo c;
    c.id = id;
    c.time = time;
    c.version = version;
    c.msgNum = unread;
    c.groupType = kind;
    if (DBChatContact* db = stores.chatContactDb())
        db->UpdateContact(c);
}

} // namespace chatmgrstore
