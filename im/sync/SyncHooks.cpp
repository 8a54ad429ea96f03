/*
 * Holds the one shared set of hooks, built on first use, and reports which are still empty.
 */
#include "im/sync/SyncHooks.h"

#include "app/HookSlots.h"

SyncHooks& SyncHooks::instance() {
    static SyncHooks hooks;
    return hooks;
}

// A hook left out of this list is never reported as empty.
QStringList SyncHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(startTaskSync),         QV_HOOK(syncInBox),           QV_HOOK(isNeedToDisplayNotice),
        QV_HOOK(taskCreatorAndManager), QV_HOOK(mailContactNickName), QV_HOOK(findUser),
        QV_HOOK(findUserByMail),        QV_HOOK(whenContactsLoaded),  QV_HOOK(showNotice),
        QV_HOOK(updateNotice),          QV_HOOK(openMailDetail),
    };
    return emptyHookNames<SyncHooks>(members);
}
