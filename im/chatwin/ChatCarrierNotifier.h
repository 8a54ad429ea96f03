#pragma once
// The chat window's notices to the chat manager, in an object of their own: the window derives
// from its widget base, and the manager sees it only through its faces (ChatCarrier).

#include <QObject>

class ChatCarrierNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The window has closed; its owner lets it go.
    void closed();
};
