#include "app/ChatStoreHooks.h"

#include "app/HookSlots.h"

ChatStoreHooks& ChatStoreHooks::instance() {
    static ChatStoreHooks hooks;
    return hooks;
}

QStringList ChatStoreHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(getRecordCount),
        QV_HOOK(getMaxVersion),
        QV_HOOK(insertRecord),
        QV_HOOK(setReadedByIds),
    };
    return emptyHookNames<ChatStoreHooks>(members);
}
