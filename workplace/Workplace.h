#pragma once
// The running program's one owner, above every subsystem. It takes over what the sign-in made
// (the first managers and the login window, see WorkplaceSignIn), puts the process-wide services
// and settings of the subsystems in place as its first members, then makes the other long-lived
// managers in dependency order as its members, each given what it needs, and the main window last
// of all. They go in reverse: at quit the window's release sequence hands them back (deleted when
// control is back in the event loop), and whatever is left goes with the workplace, the window
// first, the services last, the sign-in's managers after them. The global accessors return these
// members.

#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/store/ChatRecordHubLookup.h"
#include "mainwindow/ManagerOwner.h"
#include "pages/WorkHtmlJSMaker.h"
#include "sync/OrgGroupStore.h"
#include "sync/SessionSyncs.h"
#include "task/pages/ProgramQuitting.h"
#include "task/pages/TaskPagesSetup.h"
#include "web/WebMemoryRelease.h"
#include "web/WebViewDeps.h"
#include "workplace/WorkplaceWebViewServices.h"

#include <QObject>

#include <memory>

class AlonePageManager;
class AudioPlayManager;
class AuthorityManager;
class AutoShowPageManager;
class CollapseOperatePanelWidget;
class Dg_InnerSignal;
class EventHandlingManager;
class HistoryWindowHost;
class ImSyncMngr;
class Im_UserListManager;
class ItemMenuWidget;
class LoginWebPages;
class MainWindow;
class MainWork;
class MsgChatManager;
class OperatePanelWidget;
class ProgramStarter;
class ServerHubRequests;
class TaskSearchRelay;
class UserSession;
class UserStoreSource;
class WebAppModule;
class WorkplaceChatMenuOps;
class WorkplaceChatNoticeOps;
class WorkplaceChatPageOps;
class WorkplaceChatWindowOps;
class WorkplaceContactsHubOps;
class WorkplaceConversationOps;
class WorkplaceHistoryOps;
class WorkplaceMainPagesOps;
class WorkplacePageServices;
class WorkplacePanelOps;
class WorkplacePushOps;
class WorkplaceSignIn;
class ZulInterfaceLayer;
class pushMsgManager;

class Workplace : private ManagerOwner, private ProgramQuitting, private SessionSyncs {
public:
    // With a sign-in of its own, its login window's pages made here (the tests' workplace); its chat
    // pictures go through `pictures` (null: over HTTP) and the window starts the new client and the
    // updater through `programs` (null: the system starts them); both outlive it.
    explicit Workplace(PictureDownloads* pictures = nullptr, ProgramStarter* programs = nullptr);
    // Over the program's sign-in, which outlives it.
    explicit Workplace(WorkplaceSignIn& signIn);
    ~Workplace() override;
    Workplace(const Workplace&) = delete;
    Workplace& operator=(const Workplace&) = delete;

    MainWindow& mainWindow() const { return *m_mainWindow; }
    // What every web view made under the workplace is given.
    WebViewDeps webViews() {
        return {&m_dispatchers, &m_webServices, &m_webServices, &m_webServices,
                &m_webServices, &m_webServices, &m_webMemory,   m_viewStores};
    }

private:
    void build();
    // The main window is quitting (a detail tab window then closes without asking).
    bool isQuitting() const override;
    void releaseManagers() override;
    UserSession& startSession() override;
    void endSession() override;
    // The session's synchronisations while its work runs, null before and after.
    SyncManager* taskSync() const override;
    SyncInBoxManager* mailSync() const override;
    // Every manager but the window, in reverse order of their making.
    void destroyManagers();

    // Carries the queued release; it outlives every manager.
    QObject m_context;
    // The chat pictures are fetched over HTTP, a few at a time through the one queue that the
    // chat pages, the history windows, the chat manager and the web views' picture jobs share.
    HttpPictureDownloads m_httpPictures;
    PictureDownloads& m_pictureDownloads{m_httpPictures};
    MsgImageDownloadQueue m_pictureQueue{m_pictureDownloads};
    // The web engine's release before the views' heap trims; given to the views, and made before
    // them so that it outlives every view.
    WebMemoryRelease m_webMemory;
    // The web views reach the standalone windows, the source-image opener and the picture jobs
    // through it, and the upload lists made by the views and editors open their
    // attachments through it; the work and task page views hand their pages' requests to the work-page
    // bridge. Made first, as the login pages of a workplace's own sign-in are given them too.
    WorkplaceWebViewServices m_webServices{m_pictureQueue};
    WorkHtmlJSMaker m_dispatchers;
    // The sign-in's stores, which the web views are given once it is in place (the login pages
    // of a workplace's own sign-in are made before it, without them).
    UserStoreSource* m_viewStores = nullptr;
    // The hub's reader of the newest chat records, given to the workplace's own sign-in (the
    // program's sign-in has the program's); it outlives that sign-in.
    ChatRecordHubLookup m_chatRecordLookup;
    std::unique_ptr<LoginWebPages> m_ownLoginPages;
    std::unique_ptr<WorkplaceSignIn> m_ownSignIn;
    WorkplaceSignIn* m_signIn = nullptr;
    ProgramStarter* m_programs = nullptr;
    // What the subsystems read through their current() or settings, in place before any manager
    // is made and taken away (what was there before restored) after the last one went.
    // The engine layer and the group actions keep the signed-in user's groups in the org store;
    // given to the group layer.
    OrgGroupStore m_orgGroups;
    // The chat text helpers read names from the hub of the moment and the organisation store;
    // given to the hub, the chat manager, the history windows, the push manager and the window.
    HubDirectoryLookup m_directory;
    // The superiors' walk of the task details reads the hub's people; given to the task pages.
    HubContactPersons m_people;
    TaskPagesSetup m_taskPages;
    // Program-wide objects whose instance() returns them, made where the managers first need
    // them and destroyed with the managers, in reverse order.
    std::unique_ptr<AudioPlayManager> m_audioPlayer;
    std::unique_ptr<TaskSearchRelay> m_taskSearch;
    // Before the work area, whose application pages hear its refresh requests.
    std::unique_ptr<WebAppModule> m_webApps;
    // What the open discussion editors and their pickers tell each other.
    std::unique_ptr<Dg_InnerSignal> m_discussSignals;
    // Takes the group answers off the engine's queue; made before the push manager.
    std::unique_ptr<ZulInterfaceLayer> m_groupLayer;
    // Keeps the chat stores in step; made before the contacts hub, which hears its counts.
    std::unique_ptr<ImSyncMngr> m_chatSync;
    // Given to the standalone windows' manager; it outlives it.
    std::unique_ptr<WorkplacePageServices> m_pageServices;
    // Given to the history windows' host and makers and to the chat manager, which pass it down
    // to every transcript's menu and bridge; the menus of open history windows may outlive the
    // managers, so it outlives them too.
    std::unique_ptr<WorkplaceChatMenuOps> m_chatMenuOps;
    // Given to the history windows, which may outlive the managers; it outlives them too.
    std::unique_ptr<WorkplaceHistoryOps> m_historyOps;
    // The one history window's keeper; it and its window go after the managers.
    std::unique_ptr<HistoryWindowHost> m_historyHost;
    // Given to the event manager, which is destroyed after the other managers.
    std::unique_ptr<WorkplaceConversationOps> m_conversationOps;
    std::unique_ptr<EventHandlingManager> m_eventManager;
    // In the order of their making; destroyed from the bottom up.
    std::unique_ptr<AlonePageManager> m_alonePages;
    std::unique_ptr<AuthorityManager> m_authorities;
    std::unique_ptr<WorkplaceContactsHubOps> m_contactsHubOps;
    // The hub's requests, which queue the icons they find uncached in the sign-in's downloader.
    std::unique_ptr<ServerHubRequests> m_hubRequests;
    std::unique_ptr<Im_UserListManager> m_contactsHub;
    std::unique_ptr<WorkplacePanelOps> m_panelOps;
    // The panels and the work area are laid out in the main window, which owns them from then on.
    OperatePanelWidget* m_operatePanel = nullptr;
    CollapseOperatePanelWidget* m_collapsePanel = nullptr;
    // The modules' menus join the panel and the authorities, so they come after both.
    std::unique_ptr<ItemMenuWidget> m_itemMenus;
    std::unique_ptr<WorkplaceMainPagesOps> m_mainPagesOps;
    MainWork* m_mainWork = nullptr;
    std::unique_ptr<WorkplaceChatNoticeOps> m_chatNoticeOps;
    std::unique_ptr<WorkplaceChatPageOps> m_chatPageOps;
    std::unique_ptr<WorkplaceChatWindowOps> m_chatWindowOps;
    std::unique_ptr<MsgChatManager> m_chatManager;
    std::unique_ptr<WorkplacePushOps> m_pushOps;
    std::unique_ptr<pushMsgManager> m_pushManager;
    std::unique_ptr<AutoShowPageManager> m_autoShowPages;
    std::unique_ptr<MainWindow> m_mainWindow;
    // The signed-in user's session, from the window's start after the login to the workplace's end;
    // its work ends at the window's release (or after the window, before the managers).
    std::unique_ptr<UserSession> m_session;
};
