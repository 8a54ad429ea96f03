#include "im/chatview/ChatViewHooks.h"

#include "app/HookSlots.h"

ChatViewHooks& ChatViewHooks::instance() {
    static ChatViewHooks hooks;
    return hooks;
}

QStringList ChatViewHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(saveAttachmentAs),
        QV_HOOK(showGroupMsgUnreadList),
        QV_HOOK(showSmsPrompt),
        QV_HOOK(downloadFile),
    };
    // pictureStallMs is no function: an int, padded to the table's alignment.
    return emptyHookNames<ChatViewHooks, alignof(ChatViewHooks)>(members);
}
