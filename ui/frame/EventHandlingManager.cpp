#include "ui/frame/EventHandlingManager.h"

#include "app/Qv_PublicSignal.h"
#include "ui/frame/FrameHooks.h"

namespace {
EventHandlingManager* g_manager = nullptr;
}

EventHandlingManager::EventHandlingManager(QObject* parent) : QObject(parent) {
    g_manager = this;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigDeleteLatestTreeItem, this,
                &EventHandlingManager::slotDeleteLatestTreeItem);
}

EventHandlingManager::~EventHandlingManager() {
    if (g_manager == this)
        g_manager = nullptr;
}

EventHandlingManager* EventHandlingManager::instance() { return g_manager; }

void EventHandlingManager::slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType) {
    const FrameHooks& hooks = FrameHooks::instance();
    // 2: the user keeps the conversation because of running file transfers.
    if (hooks.closeChatItem && hooks.closeChatItem(id, winType) == 2)
        return;
    if (hooks.deleteChatContact)
        hooks.deleteChatContact(id, winType);
    if (hooks.removeLatelyNode)
        hooks.removeLatelyNode(id, winType);
}
