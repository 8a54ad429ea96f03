#pragma once
// The file transfers' needs, met by the running chat manager and its window: it keeps no state
// and asks MsgChatManager::instance() on every call, so it outlives a chat manager or a window.

#include "transfer/TransferChatOps.h"

class ChatManagerTransferOps : public TransferChatOps {
public:
    const ChatDirectory* directory() const override;
    QWidget* chatWindow() const override;
    TransferWindowNotifier* windowNotifier() const override;
    bool currentChat(int& chatType, QString& chatId) const override;
    QWidget* transferContainer() const override;
    void toggleTransferPanel(bool show) override;
    void setTransferPanelVisible(bool visible) override;
    void openOfferConversation(const QString& userId) override;
};
