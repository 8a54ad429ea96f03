#pragma once
// The file transfers' needs, met by the running chat manager and its window: it asks
// MsgChatManager::instance() on every call, so it outlives a chat manager or a window. The offered
// conversation is recorded in the chat contacts store of the stores it is given.

#include "transfer/TransferChatOps.h"

class UserStoreSource;

class ChatManagerTransferOps : public TransferChatOps {
public:
    // `stores` outlives it.
    explicit ChatManagerTransferOps(UserStoreSource& stores) : m_stores(stores) {}

    const ChatDirectory* directory() const override;
    QWidget* chatWindow() const override;
    TransferWindowNotifier* windowNotifier() const override;
    bool currentChat(int& chatType, QString& chatId) const override;
    QWidget* transferContainer() const override;
    void toggleTransferPanel(bool show) override;
    void setTransferPanelVisible(bool visible) override;
    void openOfferConversation(const QString& userId) override;

private:
    UserStoreSource& m_stores;
};
