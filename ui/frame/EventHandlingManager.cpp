/*
 * Carries a delete request from the signal hub through three ordered steps: close the chat, drop
 * the stored contact, remove the list entry. The last two run only if the user lets the chat go.
 */
#include "ui/frame/EventHandlingManager.h"

#include "app/Qv_PublicSignal.h"
#include "ui/frame/ConversationCloseOps.h"

namespace {
EventHandlingManager* g_manager = nullptr;
}

EventHandlingManager::EventHandlingManager(ConversationCloseOps* ops, QObject* parent)
    : QObject(parent), m_ops(ops) {
    g_manager = this;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigDeleteLatestTreeItem, this,
                &EventHandlingManager::slotDeleteLatestTreeItem);
}

EventHandlingManager::~EventHandlingManager() {
    // A newer manager may have taken over g_manager; destroying the older one must then leave that
    // pointer alone.
    if (g_manager == this)
        g_manager = nullptr;
}

EventHandlingManager* EventHandlingManager::instance() { return g_manager; }

void EventHandlingManager::slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType) {
    if (!m_ops)
        return;
    // 2: the user keeps the conversation because of running file transfers.
    if (m_ops->closeChatItem(id, winType) == 2)
        return;
    m_ops->deleteChatContact(id, winType);
    m_ops->removeLatelyNode(id, winType);
}
