#pragma once
// Installs, once at start-up, what the chat manager needs of the landed subsystems (contacts hub,
// messaging engine, notice pop-ups) and what others need of it: the frame's closeChatItem. The pop-up factory
// comes from the main window's side, which owns the pop-up widget (see ChatNoticePopupOf.h).

#include <QObject>

#include <functional>

class ChatNoticePopup;

void installChatManagerHooks(std::function<ChatNoticePopup*()> makeNoticePopup);
