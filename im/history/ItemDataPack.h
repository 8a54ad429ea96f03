#pragma once
// What every item of the history window's conversation list carries, under role 257.

#include "app/CommonTypes.h"

#include <QMetaType>
#include <QString>

struct ItemDataPack {
    UserChatWidgetType type = USER_CHAT_WIDGET;
    QString id;
    QString name;
    bool isConversation = false;
};
Q_DECLARE_METATYPE(ItemDataPack)
