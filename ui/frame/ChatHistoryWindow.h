#pragma once
// The chat history: one window that shows the conversation it was last asked for. Its
// notifier's contentLoaded() says the page is ready for the conversation.

#include <QString>

#include "ui/frame/StandaloneWindow.h"

class ChatHistoryWindow : public virtual StandaloneWindow {
public:
    virtual void showConversation(const QString& chatObjId, int chatType) = 0;
    // All records of the shown conversation were deleted.
    virtual void reloadRecords() = 0;
};
