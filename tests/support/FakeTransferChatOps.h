#pragma once
// The file transfers' chat side for tests: a filled directory, a window the test gives (none
// unless told) with its notifier, the conversation in view it sets, and every panel call and
// opened offer asked for.

#include "tests/support/FakeChatDirectory.h"
#include "transfer/TransferChatOps.h"
#include "transfer/TransferWindowNotifier.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FakeTransferChatOps : public TransferChatOps {
public:
    const ChatDirectory* directory() const override { return &chats; }
    QWidget* chatWindow() const override { return window.data(); }
    TransferWindowNotifier* windowNotifier() const override { return window ? &notifier : nullptr; }
    bool currentChat(int& chatType, QString& chatId) const override {
        if (!window || currentId.isEmpty())
            return false;
        chatType = currentType;
        chatId = currentId;
        return true;
    }
    QWidget* transferContainer() const override { return window.data(); }
    void toggleTransferPanel(bool show) override { panelCalls << (show ? "open" : "close"); }
    void setTransferPanelVisible(bool visible) override { panelCalls << (visible ? "show" : "hide"); }
    void openOfferConversation(const QString& userId) override { openedOffers << userId; }

    FakeChatDirectory chats;
    QPointer<QWidget> window;
    mutable TransferWindowNotifier notifier;
    int currentType = 10001;
    QString currentId;
    QStringList panelCalls;
    QStringList openedOffers;
};
