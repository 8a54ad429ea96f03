#pragma once
// What the chat window asks of a conversation page's input: the focus, what the window's emoticon
// panel and screenshot hotkey insert, and the send key. The page implements it itself.

#include "im/chatwin/page/ChatPageTypes.h"

#include <QPoint>
#include <QString>

class ChatPageInput {
public:
    virtual ~ChatPageInput() = default;

    virtual void setFocusReset() = 0;
    virtual void pasteScreenshot() = 0;
    virtual void insertEmoticon(const QString& iconPath) = 0;
    virtual void setSendKeyMode(ESendShortcutKeyType mode) = 0;
    // Where the page's tool bar starts, in the page's coordinates: the emoticon panel opens there.
    virtual QPoint toolBarPos() const = 0;
};
