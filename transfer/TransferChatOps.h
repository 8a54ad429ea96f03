#pragma once
// What the file-transfer manager asks of the chat side above it: the lookups of users, the one
// chat window's transfer panel and conversation in view, and the conversation an offer opens.
// Each call answers for the window open now: without a window the lookups give null or false and
// the panel calls do nothing.

#include <QString>

class ChatDirectory;
class QWidget;
class TransferWindowNotifier;

class TransferChatOps {
public:
    virtual ~TransferChatOps() = default;

    // Null without a chat manager.
    virtual const ChatDirectory* directory() const = 0;
    // The one chat window, null when none is open.
    virtual QWidget* chatWindow() const = 0;
    // What that window tells its transfer list; null when none is open.
    virtual TransferWindowNotifier* windowNotifier() const = 0;
    // False, leaving the values as they were, when no conversation is in view.
    virtual bool currentChat(int& chatType, QString& chatId) const = 0;

    // The panel whose vertical layout holds the transfer list.
    virtual QWidget* transferContainer() const = 0;
    virtual void toggleTransferPanel(bool show) = 0;
    virtual void setTransferPanelVisible(bool visible) = 0;

    // A colleague offers a file: the one-to-one conversation becomes the newest recent contact
    // with one unread and is shown.
    virtual void openOfferConversation(const QString& userId) = 0;
};
