#pragma once
// How the chat manager alerts the user, which belongs to the main window's side: the message
// notice pop-up (its widget lives above the manager) and the built-in sounds. The root's
// WorkplaceChatNoticeOps is the program's; tests record.

#include <QString>

class ChatNoticePopup;

class ChatNoticeOps {
public:
    virtual ~ChatNoticeOps() = default;

    // A pop-up made without parent; the manager deletes it. Null: no pop-up is shown.
    virtual ChatNoticePopup* makeNoticePopup() = 0;
    // A built-in sound (":/sound/...").
    virtual void playSound(const QString& resource) = 0;
};
