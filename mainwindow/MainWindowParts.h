#pragma once
// The long-lived managers a main window is given, made in this order by their owner. The window
// lays out the panels and the work area (which become its children) and connects to the rest; it
// does not delete the others, it asks the owner to. None of them is null but the directory and
// the program starter.

#include "web/WebViewDeps.h"

class AlonePageManager;
class AuthorityManager;
class AutoShowPageManager;
class CollapseOperatePanelWidget;
class DBManager;
class EventHandlingManager;
class Im_UserListManager;
class MainWork;
class Login;
class ManagerOwner;
class MsgChatManager;
class OperatePanelWidget;
class ProgramStarter;
class QSharedMemory;
class Qv_PublicSignal;
class ZulHubEngineLink;
class ZulMsgManager;
class pushMsgManager;

struct MainWindowParts {
    ManagerOwner* owner = nullptr;
    ZulMsgManager* msgManager = nullptr;
    // The engine's link to the signal hub, in place while its owner lives; detached at the stop.
    ZulHubEngineLink* hubLink = nullptr;
    Qv_PublicSignal* publicSignal = nullptr;
    EventHandlingManager* eventManager = nullptr;
    AlonePageManager* alonePages = nullptr;
    AuthorityManager* authorities = nullptr;
    Im_UserListManager* contactsHub = nullptr;
    OperatePanelWidget* operatePanel = nullptr;
    CollapseOperatePanelWidget* collapsePanel = nullptr;
    MainWork* mainWork = nullptr;
    MsgChatManager* chatManager = nullptr;
    pushMsgManager* pushManager = nullptr;
    AutoShowPageManager* autoShowPages = nullptr;
    // The stores' manager: the session's stores in place and the remembered accounts; it outlives
    // the window.
    DBManager* stores = nullptr;
    // What the web views the window makes are given (the title strip's search, the session's mail
    // windows); they outlive the window.
    WebViewDeps webViews;
    // The login window the sign-in made and showed, with the two segments it was given; the window
    // takes them over (and the engine was started with it).
    Login* login = nullptr;
    QSharedMemory* ownSegment = nullptr;
    QSharedMemory* secondSegment = nullptr;
    // Starts the new client and the updater; outlives the window (null: the system starts them,
    // and the window ends at quit the updaters it started).
    ProgramStarter* programs = nullptr;
};
