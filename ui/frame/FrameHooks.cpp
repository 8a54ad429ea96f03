/*
 * Gives the one shared set of hooks, created on first call, and reports by name those still empty.
 */
#include "ui/frame/FrameHooks.h"

#include "app/HookSlots.h"

FrameHooks& FrameHooks::instance() {
    static FrameHooks hooks;
    return hooks;
}

QStringList FrameHooks::emptyHooks() const {
    // Written out by hand: a hook without an entry here is not reported.
    const HookSlot members[] = {
        QV_HOOK(showProinfoPage),   QV_HOOK(showSetHeadImgWidget),
        QV_HOOK(makeMainMenu),      QV_HOOK(openCustomerServiceChat),
        QV_HOOK(makeSearchBox),     QV_HOOK(makeHead),
        QV_HOOK(refreshHead),       QV_HOOK(openDashBoard),
        QV_HOOK(makeWorkWebView),   QV_HOOK(closeChatItem),
        QV_HOOK(deleteChatContact), QV_HOOK(removeLatelyNode),
    };
    return emptyHookNames<FrameHooks>(members);
}
