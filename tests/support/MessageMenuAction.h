#pragma once
// The action of a transcript's message menu with the given text, as a right click on that
// message shows it; null when the menu has no such entry.

#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"

#include <QAction>
#include <QMenu>

inline QAction* messageMenuAction(MsgContentWebView& view, const QString& msgId, const QString& chatObjectId,
                                  const QString& text) {
    view.contentMenu()->slotRightClickedOnMsg(msgId, MSG_TEXT, chatObjectId, USER_CHAT_WIDGET);
    view.contentMenu()->slotRightClicked();
    for (QAction* a : view.contentMenu()->menu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
