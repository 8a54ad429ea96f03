#pragma once
// What the chat window tells its transfer list, in an object of its own: the window derives from
// its widget base, and the file transfers lie below its class.

#include <QObject>
#include <QString>

class TransferWindowNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The window switched to another conversation (empty when none is in view).
    void shownChatChanged(QString chatId);
    // The user asked to cancel the shown peer's transfers.
    void cancelShownPeerAsked();
};
