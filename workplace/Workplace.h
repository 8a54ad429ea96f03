#pragma once
// The running program's one owner, above every subsystem: it prepares the process, installs the
// neighbours' hooks once, then makes the long-lived managers in dependency order as its members,
// each given what it needs, and the main window last of all. They go in reverse: at quit the
// window's release sequence hands them back (deleted when control is back in the event loop), and
// whatever is left goes with the workplace, the window first. The managers' global accessors
// return these members.

#include "mainwindow/ManagerOwner.h"

#include <QObject>

#include <memory>

class AlonePageManager;
class AuthorityManager;
class AutoShowPageManager;
class CollapseOperatePanelWidget;
class EventHandlingManager;
class Im_UserListManager;
class MainWindow;
class MainWork;
class MsgChatManager;
class OperatePanelWidget;
class WorkplaceConversationOps;
class WorkplacePanelOps;
class Qv_PublicSignal;
class ZulHubEngineLink;
class ZulMsgManager;
class pushMsgManager;

class Workplace : private ManagerOwner {
public:
    Workplace();
    ~Workplace() override;
    Workplace(const Workplace&) = delete;
    Workplace& operator=(const Workplace&) = delete;

    MainWindow& mainWindow() const { return *m_mainWindow; }

private:
    void releaseManagers() override;
    // Every manager but the window, in reverse order of their making.
    void destroyManagers();

    // Carries the queued release; it outlives every manager.
    QObject m_context;
    // In the order of their making; destroyed from the bottom up.
    std::unique_ptr<ZulMsgManager> m_msgManager;
    std::unique_ptr<Qv_PublicSignal> m_publicSignal;
    std::unique_ptr<ZulHubEngineLink> m_hubLink;
    std::unique_ptr<WorkplaceConversationOps> m_conversationOps;
    std::unique_ptr<EventHandlingManager> m_eventManager;
    std::unique_ptr<AlonePageManager> m_alonePages;
    std::unique_ptr<AuthorityManager> m_authorities;
    std::unique_ptr<Im_UserListManager> m_contactsHub;
    std::unique_ptr<WorkplacePanelOps> m_panelOps;
    // The panels and the work area are laid out in the main window, which owns them from then on.
    OperatePanelWidget* m_operatePanel = nullptr;
    CollapseOperatePanelWidget* m_collapsePanel = nullptr;
    MainWork* m_mainWork = nullptr;
    std::unique_ptr<MsgChatManager> m_chatManager;
    std::unique_ptr<pushMsgManager> m_pushManager;
    std::unique_ptr<AutoShowPageManager> m_autoShowPages;
    std::unique_ptr<MainWindow> m_mainWindow;
};
