/*
 * Connects the mail side to the SyncHooks singleton: the nickname lookup of the contact store and
 * the opening of a mail through EmailCtrlModel. Members already set are left alone.
 */
#include "workplace/MailPagesFills.h"

#include "im/sync/SyncHooks.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DbInBoxContact.h"

void fillFromMailData() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = &DbInBoxContact::signedInNickName;
}

void fillFromMailClient() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.openMailDetail)
        push.openMailDetail = [](const QString& mailId, const QString& title) {
            EmailCtrlModel::instance()->openMailDetail(mailId, title);
        };
}
