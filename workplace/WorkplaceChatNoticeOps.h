#pragma once
// The chat manager's alerts: the main window's message notice pop-up and the built-in sounds.

#include "im/chatmgr/ChatNoticeOps.h"

class WorkplaceChatNoticeOps : public ChatNoticeOps {
public:
    ChatNoticePopup* makeNoticePopup() override;
    void playSound(const QString& resource) override;
};
