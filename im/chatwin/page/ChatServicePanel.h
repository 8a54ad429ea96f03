#pragma once
// The panel beside the customer-service conversation, as the page sees it: a widget that asks
// for the conversation to end. The chat window's panel derives from it.

#include "app/CommonTypes.h"

#include <QWidget>

class ChatServicePanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void endSession(UserChatWidgetType winType, QString uid);
};
