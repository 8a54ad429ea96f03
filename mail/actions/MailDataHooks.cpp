#include "mail/actions/MailDataHooks.h"

#include "mail/actions/ActInboxSync.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DbInBoxContact.h"

#include "im/sync/SyncHooks.h"
#include "storage/DBManager.h"
#include "sync/InboxSyncResult.h"
#include "sync/MailSyncHooks.h"

#include <QCoreApplication>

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
    MailSyncHooks& sync = MailSyncHooks::instance();
    if (!sync.startInboxSync)
        sync.startInboxSync = [](MailSyncHooks::ReplyCallback callback, void* userData) {
            if (DBManager::perUserDbPath(DBFile::Inbox).isEmpty()) {
                // Nobody signed in: an empty answer, later, as a request would give it.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [callback, userData] { callback(QByteArray(), userData); },
                    Qt::QueuedConnection);
                return;
            }
            auto* action = new ActInboxSync;
            action->setAutoDelete(true);
            action->setCallback(callback, userData);
            action->start();
        };
    if (!sync.storeInboxPage)
        sync.storeInboxPage = [](const InboxSyncResult& page) {
            if (DBManager::perUserDbPath(DBFile::Inbox).isEmpty())
                return false;
            return DBManager::instance()->inboxDb()->syncInBox(page);
        };

    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = [](const QString& address) {
            DbInBoxContact* store = contactStore();
            return store ? store->getContactByAddress(address).nickName : QString();
        };
}
