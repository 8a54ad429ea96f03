#include "ui/frame/EventHandlingManager.h"

#include "ui/frame/FrameHooks.h"

namespace {
EventHandlingManager* g_manager = nullptr;
}

EventHandlingManager::EventHandlingManager(QObject* parent) : QObject(parent) { g_manager = this; }

EventHandlingManager::~EventHandlingManager() {
    if (g_manager == this)
        g_manager = nullptr;
}

EventHandlingManager* EventHandlingManager::instance() { return g_manager; }

void EventHandlingManager::slotDeleteLatestTreeItem(QString id, int winType) {
    const FrameHooks& hooks = FrameHooks::instance();
    // 2: the user keeps the conversation because of running file transfers.
    if (hooks.closeChatItem && hooks.closeChatItem(id, winType) == 2)
        return;
    if (hooks.deleteChatContact)
        hooks.deleteChatContact(id, winType);
    if (hooks.removeLatelyNode)
        hooks.removeLatelyNode(id, winType);
}
