#include "task/selectors/MailContactReads.h"

#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"

namespace {

// Before sign-in there is no user folder: a read then must not make the process's store, or it
// would keep an empty path for the whole run.
DbInBoxContact* contactStore() {
    if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        return nullptr;
    return DBManager::instance()->inboxContactDb();
}

} // namespace

QList<InBoxContactInfo> mailContactsOfStore() {
    QList<InBoxContactInfo> contacts;
    if (DbInBoxContact* store = contactStore())
        store->getAllContacts(contacts);
    return contacts;
}

bool mailContactOfStore(const QString& id, InBoxContactInfo& out) {
    DbInBoxContact* store = contactStore();
    return store && store->getContactById(out, id);
}
