/*
 * Each store call goes to its hook when one is set and otherwise to the signed-in user's database.
 * With neither, the call does nothing, so output arguments stay as the caller passed them.
 */
#include "contacts/ContactsHubHooks.h"

#include "app/HookSlots.h"
#include "contacts/Im_Item.h"

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

ContactsHubHooks& ContactsHubHooks::instance() {
    static ContactsHubHooks hooks;
    return hooks;
}

void ContactsHubHooks::getRecentContacts(QList<ActContactInfo>& rows) {
    if (instance().recentContacts) {
        instance().recentContacts(rows);
        return;
    }
    if (DBChatContact* db = DBManager::instance()->chatContactDb())
        db->getContacts(rows);
}

// Id and type are filled in before the lookup, so a conversation with no stored row still comes
// back identifiable, with its other fields at their defaults. The hook's bool result is not passed
// on.
ActContactInfo ContactsHubHooks::getRecentContact(const QString& id, int type) {
    ActContactInfo row;
    row.id = id;
    row.groupType = type;
    if (instance().recentContact) {
        instance().recentContact(id, type, row);
        return row;
    }
    if (DBChatContact* db = DBManager::instance()->chatContactDb())
        db->getContact(id, type, row);
    return row;
}

void ContactsHubHooks::removeRecentContact(const QString& id, int type) {
    if (instance().deleteRecentContact) {
        instance().deleteRecentContact(id, type);
        return;
    }
    if (DBChatContact* db = DBManager::instance()->chatContactDb())
        db->deleteContact(id, type);
}

void ContactsHubHooks::getLastRecordsPerChat(int kind, QMap<QString, MsgSendInfo>& out) {
    if (instance().lastRecordsPerChat) {
        instance().lastRecordsPerChat(kind, out);
        return;
    }
    if (DBChatRecord* db = DBManager::instance()->chatRecordDb())
        db->getLastRecordPerChat(kind, out);
}

// Loads the newest messages of the whole kind and picks one, so a loop over many ids does better
// with a single getLastRecordsPerChat. On false `out` is untouched.
bool ContactsHubHooks::getLastRecord(int kind, const QString& id, MsgSendInfo& out) {
    QMap<QString, MsgSendInfo> all;
    getLastRecordsPerChat(kind, all);
    auto it = all.constFind(id);
    if (it == all.constEnd())
        return false;
    out = it.value();
    return true;
}

QStringList ContactsHubHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_DEFAULTED_HOOK(recentContacts),
        QV_DEFAULTED_HOOK(recentContact),
        QV_DEFAULTED_HOOK(deleteRecentContact),
        QV_DEFAULTED_HOOK(lastRecordsPerChat),
    };
    return emptyHookNames<ContactsHubHooks>(members);
}
