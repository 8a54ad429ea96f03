/*
 * Reads external contacts through two replaceable functions held in one process-wide object,
 * created on first use.
 */
#include "task/selectors/MailContactHooks.h"

#include "app/HookSlots.h"

MailContactHooks& MailContactHooks::instance() {
    static MailContactHooks hooks;
    return hooks;
}

QList<InBoxContactInfo> mailContactsOfStore() {
    const MailContactHooks& h = MailContactHooks::instance();
    // Calling an empty std::function throws, so an unfilled hook gives an empty list instead.
    return h.allContacts ? h.allContacts() : QList<InBoxContactInfo>();
}

bool mailContactOfStore(const QString& id, InBoxContactInfo& out) {
    const MailContactHooks& h = MailContactHooks::instance();
    // Without the hook, out stays untouched.
    return h.contactById && h.contactById(id, out);
}

QStringList MailContactHooks::emptyHooks() const
{
    const HookSlot members[] = {
        QV_HOOK(allContacts),
        QV_HOOK(contactById),
    };
    return emptyHookNames<MailContactHooks>(members);
}
