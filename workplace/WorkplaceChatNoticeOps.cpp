/*
 * Fills in the notice template with the main window's widget and info types, and hands sound
 * resources straight to SoundServer.
 */
#include "workplace/WorkplaceChatNoticeOps.h"

#include "im/chatmgr/ChatNoticePopupOf.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "platform/SoundServer.h"

ChatNoticePopup* WorkplaceChatNoticeOps::makeNoticePopup() {
    return makeChatNoticePopup<MessageNoticeWidget, MessageNoticeInfo>();
}

void WorkplaceChatNoticeOps::playSound(const QString& resource) { SoundServer::play(resource); }
