/*
 * Holds the one shared set of hooks and names those left unfilled. The list in emptyHooks() is
 * written by hand, so a new hook is reported only once it is added there.
 */
#include "im/chatmgr/ChatMgrHooks.h"

#include "app/HookSlots.h"

// Built on the first call; callers get a reference to the same object and can change it.
ChatMgrHooks& ChatMgrHooks::instance() {
    static ChatMgrHooks hooks;
    return hooks;
}

QStringList ChatMgrHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(makeCarrierForm),
        QV_HOOK(makeNoticePopup),
        QV_DEFAULTED_HOOK(playSound),
        QV_DEFAULTED_HOOK(okBox),
        QV_DEFAULTED_HOOK(closeBox),
        QV_HOOK(contactsLoaded),
        QV_HOOK(findUser),
        QV_HOOK(getUser),
        QV_HOOK(findGroup),
        QV_HOOK(getGroup),
        QV_HOOK(findDept),
        QV_HOOK(findOA),
        QV_HOOK(findApp),
        QV_HOOK(selectLatelyEntry),
        QV_HOOK(engineRunning),
        QV_HOOK(sendPrivateChat),
        QV_HOOK(sendGroupChat),
        QV_HOOK(sendDeptChat),
        QV_HOOK(sendMessageReaded),
        QV_DEFAULTED_HOOK(startGroupDetail),
    };
    return emptyHookNames<ChatMgrHooks>(members);
}
