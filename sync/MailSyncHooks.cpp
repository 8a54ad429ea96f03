#include "sync/MailSyncHooks.h"

#include "app/HookSlots.h"

MailSyncHooks& MailSyncHooks::instance() {
    static MailSyncHooks hooks;
    return hooks;
}

QStringList MailSyncHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(startInboxSync),
        QV_HOOK(storeInboxPage),
    };
    return emptyHookNames<MailSyncHooks>(members);
}
