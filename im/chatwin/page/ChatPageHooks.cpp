#include "im/chatwin/page/ChatPageHooks.h"

#include "app/HookSlots.h"

ChatPageHooks& ChatPageHooks::instance() {
    static ChatPageHooks hooks;
    return hooks;
}

QStringList ChatPageHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(isCurrentWhisperWith), QV_HOOK(createMemberList),   QV_HOOK(createCustomerServicePanel),
        QV_HOOK(uploadMessageImages),  QV_HOOK(startScreenshot),    QV_HOOK(showSendSmsDialog),
        QV_HOOK(composeMail),          QV_HOOK(showMessageManager), QV_DEFAULTED_HOOK(sendChat),
        QV_DEFAULTED_HOOK(sendShake),
    };
    return emptyHookNames<ChatPageHooks, sizeof(Clock*)>(members);
}
