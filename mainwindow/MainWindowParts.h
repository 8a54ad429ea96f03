#pragma once
// The long-lived managers a main window is given, made in this order by their owner. The window
// lays out the panels and the work area (which become its children) and connects to the rest; it
// does not delete the others, it asks the owner to. A window given no owner (a test's bare window)
// makes the engine, the signal hub, the event manager, the work area, the push manager and the
// auto-show pages itself, links no engine to the hub and has no standalone windows, authorities,
// contacts hub or chat manager.

#include "web/WebViewDeps.h"

class AlonePageManager;
class AuthorityManager;
class AutoShowPageManager;
class DirectoryLookup;
class EventHandlingManager;
class Im_UserListManager;
class MainWork;
class Login;
class ManagerOwner;
class MsgChatManager;
class ProgramStarter;
class QSharedMemory;
class QWidget;
class Qv_PublicSignal;
class VerifyCodeFetchers;
class ZulGroupStore;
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
    QWidget* operatePanel = nullptr;
    QWidget* collapsePanel = nullptr;
    MainWork* mainWork = nullptr;
    MsgChatManager* chatManager = nullptr;
    pushMsgManager* pushManager = nullptr;
    AutoShowPageManager* autoShowPages = nullptr;
    // What the web views the window makes are given (the title strip's search, the session's mail
    // windows, a bare window's login pages); they outlive the window.
    WebViewDeps webViews;
    // A login window already shown, with the two segments it was given; the window takes them
    // over (and the engine was started with it). Without one the window makes and shows its own.
    Login* login = nullptr;
    QSharedMemory* ownSegment = nullptr;
    QSharedMemory* secondSegment = nullptr;
    // Where the sessions' mail windows and a window's own push manager name colleagues (none
    // when null).
    DirectoryLookup* directory = nullptr;
    // Only for a window given no owner: the groups its own engine layer keeps (none when null).
    ZulGroupStore* groupStore = nullptr;
    // Only for a window given no owner: where its own login window's verification strip gets its
    // fetchers (none when null).
    VerifyCodeFetchers* verifyCodes = nullptr;
    // Starts the new client and the updater; outlives the window (null: the system starts them,
    // and the window ends at quit the updaters it started).
    ProgramStarter* programs = nullptr;
};
