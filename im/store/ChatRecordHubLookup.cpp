/*
 * Copies sender, body and type of a conversation's newest stored record into the hub's struct, and
 * answers false while no store is open or no record is found.
 */
#include "im/store/ChatRecordHubLookup.h"

#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

bool ChatRecordHubLookup::newestRecord(int kind, const QString& chatObjId, LastChatRecord* out) {
    // Loads the atomic once, so the null test and the use see the same pointer.
    UserStoreSource* stores = m_stores;
    DBChatRecord* store = stores ? stores->chatRecordDb() : nullptr;
    MsgSendInfo rec;
    if (!store || !store->getLastRecord(kind, chatObjId, rec))
        return false;
    if (out) {
        out->senderId = rec.senderId;
        out->body = rec.body;
        out->msgType = static_cast<UserChatMsgType>(rec.recordType);
    }
    return true;
}
