/*
 * Forwards the transfers' calls to the running chat manager or, through carrier(), to the widget,
 * tabs and transfers of its carrier form. A missing manager or form gives null or false, or makes
 * the call do nothing. openOfferConversation() also writes the contact to the store before it asks
 * the manager for the window.
 */
#include "im/chatmgr/ChatManagerTransferOps.h"

#include "app/CommonTypes.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/ChatCarrierTabs.h"
#include "im/chatwin/ChatCarrierTransfers.h"
#include "im/store/DBChatContact.h"
#include "storage/UserStoreSource.h"

#include <QDateTime>

namespace {

// Null both without a manager and while the manager has no form. Fetched anew each time, so the
// pointer should not be kept beyond the call.
const ChatCarrier* carrier() {
    MsgChatManager* chats = MsgChatManager::instance();
    return chats ? chats->carrierForm() : nullptr;
}

} // namespace

const ChatDirectory* ChatManagerTransferOps::directory() const {
    const MsgChatManager* chats = MsgChatManager::instance();
    return chats ? &chats->directory() : nullptr;
}

QWidget* ChatManagerTransferOps::chatWindow() const {
    const ChatCarrier* w = carrier();
    return w ? w->widget : nullptr;
}

TransferWindowNotifier* ChatManagerTransferOps::windowNotifier() const {
    const ChatCarrier* w = carrier();
    return w ? w->transfers->transferNotifier() : nullptr;
}

bool ChatManagerTransferOps::currentChat(int& chatType, QString& chatId) const {
    const ChatCarrier* w = carrier();
    // Without a form the outputs are left as the caller set them.
    return w && w->tabs->currentChatObj(chatType, chatId);
}

QWidget* ChatManagerTransferOps::transferContainer() const {
    const ChatCarrier* w = carrier();
    return w ? w->transfers->fileTransferContainer() : nullptr;
}

void ChatManagerTransferOps::toggleTransferPanel(bool show) {
    if (const ChatCarrier* w = carrier())
        w->transfers->toggleFileTransferPanel(show);
}

void ChatManagerTransferOps::setTransferPanelVisible(bool visible) {
    if (const ChatCarrier* w = carrier())
        w->transfers->setFileTransferPanelVisible(visible);
}

void ChatManagerTransferOps::openOfferConversation(const QString& userId) {
    MsgChatManager* chats = MsgChatManager::instance();
    if (!chats)
        return;
    // Without a store the contact is not recorded, but the conversation is still opened below.
    if (DBChatContact* db = m_stores.chatContactDb()) {
        ActContactInfo c;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (db->getContact(userId, USER_CHAT_WIDGET, c)) {
            // A contact already stored keeps its other fields, version included; a new one starts
            // at version 0.
            c.time = now;
            c.msgNum = 1;
        } else {
            c.id = userId;
            c.groupType = USER_CHAT_WIDGET;
            c.time = now;
            c.version = 0;
            c.msgNum = 1;
        }
        db->UpdateContact(c);
    }
    // Required as an output argument; the answer is not used here.
    bool wasOpen = false;
    chats->showChatWinForRecvChatMsg(USER_CHAT_WIDGET, userId, wasOpen);
}
