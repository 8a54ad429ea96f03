/*
 * Each request first records the wanted conversation, then either switches the open window at once
 * or builds one, which gets its conversation when its page reports a successful load. The window's
 * close signal leads back to closeMessagemanager, after which the next request starts afresh.
 */
#include "im/history/HistoryWindowHost.h"

#include "app/FileLogger.h"
#include "contacts/Im_UserListManager.h"
#include "im/history/Message_manager.h"

namespace {
HistoryWindowHost* g_host = nullptr;
} // namespace

HistoryWindowHost::HistoryWindowHost(const ChatViewContext& windows, HistoryOps* ops, QObject* parent)
    : QObject(parent), m_windows(windows), m_ops(ops) {
    if (!g_host)
        g_host = this;
}

HistoryWindowHost::~HistoryWindowHost() {
    closeMessagemanager();
    if (g_host == this)
        g_host = nullptr;
}

HistoryWindowHost* HistoryWindowHost::instance() { return g_host; }

Message_manager* HistoryWindowHost::window() const { return m_window.data(); }

void HistoryWindowHost::showMessageManager(const QString& chatObjId, UserChatWidgetType type) {
    m_pendingId = chatObjId;
    m_pendingType = type;
    if (m_window) {
        m_window->setChatObject(chatObjId, type);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window = new Message_manager(m_ops, m_windows);
    connect(m_window, &Message_manager::deleteMessageManagerSelf, this,
            &HistoryWindowHost::closeMessagemanager);
    // The pending pair is read when the page is ready, not when the window is made, so a later
    // request during loading wins.
    connect(m_window, &Message_manager::sigMsgContentWebLoaded, this, [this](bool ok) {
        if (ok && m_window)
            m_window->setChatObject(m_pendingId, m_pendingType);
    });
    connect(m_window, &Message_manager::showChatWindow, this, [](UserChatWidgetType t, const QString& id) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            emit hub->sigChatTo(t, id);
        else
            qvLog()->print(3, "[im] history: no contacts hub to open a chat window");
    });
    m_window->show();
}

// This can run inside the window's own close event, so the deletion waits for the event loop.
// Clearing the pointer at once lets a new request build another window meanwhile.
void HistoryWindowHost::closeMessagemanager() {
    if (m_window)
        m_window->deleteLater();
    m_window = nullptr;
}
