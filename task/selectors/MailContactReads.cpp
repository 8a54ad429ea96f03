#include "task/selectors/MailContactReads.h"

#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"

namespace {

// Before sign-in there is no user folder: a read then must not make the process's store, or it
// would keep an empty path for the whole run.
DbInBoxContact* contactStore(UserStoreSource& stores) {
    if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        return nullptr;
    return stores.inboxContactDb();
}

} // namespace

QList<InBoxContactInfo> mailContactsOfStore(UserStoreSource& stores) {
    QList<InBoxContactInfo> contacts;
    if (DbInBoxContact* store = contactStore(stores))
        store->getAllContacts(contacts);
    return contacts;
}

bool mailContactOfStore(UserStoreSource& stores, const QString& id, InBoxContactInfo& out) {
    DbInBoxContact* store = contactStore(stores);
    return store && store->getContactById(out, id);
}
