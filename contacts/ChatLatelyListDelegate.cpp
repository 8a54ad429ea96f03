/*
 * Supplies the colours and offsets with which the inherited delegate paints its rows in the chat
 * windows.
 */
#include "contacts/ChatLatelyListDelegate.h"

// chatLook() is static, so it can run before the base is constructed.
ChatLatelyListDelegate::ChatLatelyListDelegate(QObject* parent) : Im_LatelyListDelegate(parent, chatLook()) {}

Im_LatelyListDelegate::Look ChatLatelyListDelegate::chatLook() {
    Look look;
    look.delIconOffset = 2;
    look.selectedBrush = QColor("#E8E8E8");
    look.hoveredBrush = QColor("#E8E8E8");
    look.otherBrush = QColor("#F7F7F7");
    look.headX = 10;
    look.textX = 52;
    look.nameColor = QColor("#686767");
    look.secondColor = QColor("#b2b2b2");
    look.badgeRight = 4;
    look.badgeOnRowBrush = true;
    look.noDisturbRight = 18;
    return look;
}
