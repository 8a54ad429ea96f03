#include "mail/actions/MailDataHooks.h"

#include "mail/storage/DbInBoxContact.h"

#include "im/sync/SyncHooks.h"
#include "storage/DBManager.h"

namespace {

// Before sign-in there is no user folder: a lookup then must not make the process's store, or
// it would keep an empty path for the whole run.
DbInBoxContact* contactStore() {
    if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        return nullptr;
    return DBManager::instance()->inboxContactDb();
}

} // namespace

void installMailDataHooks() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = [](const QString& address) {
            DbInBoxContact* store = contactStore();
            return store ? store->getContactByAddress(address).nickName : QString();
        };
}
