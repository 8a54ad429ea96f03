/*
 * Builds the long-lived objects of the running program, wires their signals and takes them down
 * again. Both constructors end in build(), which passes finished objects into the constructors of
 * later ones, so the order of its statements is the dependency order; the main window comes last
 * because it is given pointers to what was made before it. The session is made on demand by
 * startSession(), and endSession() ends its work. destroyManagers() is reached by two paths,
 * queued from releaseManagers() and directly from the destructor, so its resets may find pointers
 * that are already null.
 */
#include "workplace/Workplace.h"

#include "app/AudioPlayManager.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/ServerHubRequests.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/history/HistoryWindowHost.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "login/Login.h"
#include "mainwindow/AutoShowPageManager.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/ItemMenuWidget.h"
#include "pages/OperatePanelWidget.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "task/selectors/TaskSearchRelay.h"
#include "tools/DialogPrompts.h"
#include "transfer/Downloader.h"
#include "transfer/VoiceDownload.h"
#include "ui/frame/EventHandlingManager.h"
#include "web/LoginWebPages.h"
#include "web/WebAppModule.h"
#include "web/WorkWebView.h"
#include "workplace/StandaloneWindowMakers.h"
#include "workplace/WorkplaceChatMenuOps.h"
#include "workplace/WorkplaceChatNoticeOps.h"
#include "workplace/WorkplaceChatPageOps.h"
#include "workplace/WorkplaceChatWindowOps.h"
#include "workplace/WorkplaceContactsHubOps.h"
#include "workplace/WorkplaceConversationOps.h"
#include "workplace/WorkplaceHistoryOps.h"
#include "workplace/WorkplaceMainPagesOps.h"
#include "workplace/WorkplacePageServices.h"
#include "workplace/WorkplacePanelOps.h"
#include "workplace/WorkplacePushOps.h"
#include "workplace/WorkplaceSignIn.h"
#include "zul/ZulMsgManager.h"

namespace {

// The operate panel's commands reach the work area as typed calls.
void connectPanel(OperatePanelWidget* panel, MainWork* work) {
    // Each connection has one of the two widgets as sender and the other as receiver, so Qt drops
    // it when either is destroyed and nothing has to disconnect them.
    QObject::connect(panel, &OperatePanelWidget::sigCurTabChanged, work, &MainWork::setCurWidget);
    QObject::connect(panel, &OperatePanelWidget::sigShowOtherPersonTask, work, &MainWork::setViewOtherTask);
    QObject::connect(panel, &OperatePanelWidget::sigCreateNewTask, work, &MainWork::slotCreateNewTask);
    QObject::connect(panel, &OperatePanelWidget::sigSortString, work, &MainWork::slotSortString);
    QObject::connect(panel, &OperatePanelWidget::sigSetTaskRead, work, &MainWork::slotAllReadTask);
    QObject::connect(panel, &OperatePanelWidget::sigViewDocCenterLog, work, &MainWork::slotViewDocCenterLog);
    // The slot takes a plain int, so the typed value is converted on the way; `work` as the
    // context object ends the connection with it.
    QObject::connect(panel, &OperatePanelWidget::sigNavigationItemRefresh, work,
                     [work](CheckType type) { work->slotNavigationItemRefresh(int(type)); });
    // The one connection from the work area back to the panel. It only ever hides a flag, as the
    // visible argument is fixed to false.
    QObject::connect(work, &MainWork::sig_unreadFlagCleared, panel,
                     [panel](CheckType type) { panel->setUnreadFlagVisible(type, false); });
}

// Head pictures, logos and application icons downloaded after the hub's first load replace its
// default pictures; the synchronisation's read counts reach it.
void connectContactsHub(Im_UserListManager* hub, Downloader* downloads, ImSyncMngr* sync) {
    // The downloads are started by the hub's own signal, so the connection has to stand before the
    // hub finishes its loading.
    QObject::connect(hub, &Im_UserListManager::sigInitFinish, downloads, &Downloader::start);
    // The path the download reports as real wins over the requested one: with savePath "a.png" and
    // realPath "a1.png" the hub gets "a1.png", with an empty realPath "a.png". The handlers
    // capture this helper by value because they run long after this function has returned.
    const auto fileOf = [](const DownloadRsp& rsp) {
        return rsp.realPath.isEmpty() ? rsp.savePath : rsp.realPath;
    };
    QObject::connect(downloads, &Downloader::userHeadicoDlFinish, hub,
                     [hub, fileOf](const QString& id, const DownloadRsp& rsp) {
                         // A failed download is not passed on, so the hub keeps the picture it
                         // has.
                         if (rsp.isSucceed)
                             hub->on_HeadImgUpdate(id, fileOf(rsp));
                     });
    QObject::connect(downloads, &Downloader::companyLogoDlFinish, hub,
                     [hub, fileOf](const QString& id, const DownloadRsp& rsp) {
                         if (rsp.isSucceed)
                             hub->on_CompanyImgUpdate(id, fileOf(rsp));
                     });
    QObject::connect(downloads, &Downloader::OAAppIconDlFinish, hub,
                     [hub, fileOf](const QString& id, const DownloadRsp& rsp) {
                         // Unlike the two handlers above, this one reports failures too: the hub
                         // gets the success flag and must check it before using the path.
                         hub->slotUpdateAppHeadImgLocalPath(id, rsp.isSucceed, fileOf(rsp));
                     });
    QObject::connect(sync, &ImSyncMngr::sigRecvContactInfo, hub, &Im_UserListManager::slotRecvContactInfo);
}

} // namespace

// Members are initialised in the order of their declaration, not of this list. The login pages can
// therefore call webViews() here: the members whose addresses it takes are declared earlier, and
// m_viewStores is still null. m_signIn is declared after m_ownSignIn, so it can take its pointer.
Workplace::Workplace(PictureDownloads* pictures, ProgramStarter* programs)
    : m_pictureDownloads(pictures ? *pictures : m_httpPictures),
      m_ownLoginPages(std::make_unique<LoginWebPages>(webViews())),
      m_ownSignIn(std::make_unique<WorkplaceSignIn>(m_ownLoginPages.get(), m_chatRecordLookup)),
      m_signIn(m_ownSignIn.get()), m_programs(programs), m_orgGroups(m_signIn->stores()),
      m_directory(m_signIn->stores()), m_taskPages(m_people) {
    // From here on webViews() carries the stores; build() relies on that, as it hands the result
    // to most of what it makes.
    m_viewStores = &m_signIn->stores();
    // The lookup and the sign-in need each other: the sign-in was constructed with the lookup,
    // which can be pointed at the stores only now that they exist.
    m_chatRecordLookup.readFrom(m_signIn->stores());
    build();
}

// m_ownSignIn and m_ownLoginPages stay null, so the destructor leaves the given sign-in alive.
// m_viewStores is set in the list already, since no login pages are made here.
Workplace::Workplace(WorkplaceSignIn& signIn)
    : m_viewStores(&signIn.stores()), m_signIn(&signIn), m_orgGroups(signIn.stores()),
      m_directory(signIn.stores()), m_taskPages(m_people) {
    build();
}

// Answers false while there is no window, which is the case during build() until the window is
// assigned.
bool Workplace::isQuitting() const { return m_mainWindow && m_mainWindow->isQuitting(); }

// Runs once, from a constructor, and needs m_signIn and m_viewStores set. Moving a statement up
// can pass a null pointer or dereference one, as the members made further down are still empty.
void Workplace::build() {
    m_audioPlayer = std::make_unique<AudioPlayManager>(&VoiceDownload::start, [] {
        DialogPrompts::show(DialogPrompts::OkBoxForObject, nullptr, QStringLiteral("提示"),
                            QStringLiteral("声音文件下载失败！"));
    });
    m_taskSearch = std::make_unique<TaskSearchRelay>();
    m_taskPages.answer(m_taskSearch.get(), webViews(), m_signIn->stores());
    m_webApps = std::make_unique<WebAppModule>(webViews());
    m_discussSignals = std::make_unique<Dg_InnerSignal>();

    m_conversationOps = std::make_unique<WorkplaceConversationOps>(m_signIn->stores());
    m_eventManager = std::make_unique<EventHandlingManager>(m_conversationOps.get());
    // The cast is made here because SessionSyncs is a private base: only the class's own code may
    // convert to it, and make_unique, converting a Workplace itself, would not compile.
    m_pageServices =
        std::make_unique<WorkplacePageServices>(*static_cast<SessionSyncs*>(this), m_signIn->stores());
    // The factory keeps its own copy of the web view dependencies, whose pointers lead to members
    // and to the sign-in's stores. Each call makes a new view without a parent, so the caller has
    // to take ownership.
    m_alonePages =
        std::make_unique<AlonePageManager>(m_pageServices.get(), [views = webViews()]() -> QWebView* {
            return new WorkWebView(views, nullptr);
        });
    m_historyOps = std::make_unique<WorkplaceHistoryOps>(m_alonePages.get());
    m_chatMenuOps = std::make_unique<WorkplaceChatMenuOps>(m_signIn->stores());
    // The chat window, the history windows and their transcripts are made with the same context.
    const ChatViewContext chatViews{webViews(), m_directory, m_pictureQueue, m_signIn->stores(),
                                    m_chatMenuOps.get()};
    m_historyHost = std::make_unique<HistoryWindowHost>(chatViews, m_historyOps.get());
    registerStandaloneWindowMakers(m_alonePages->windows(), webViews(), m_directory, m_pictureQueue,
                                   m_chatMenuOps.get(), *static_cast<SessionSyncs*>(this), m_signIn->stores(),
                                   m_historyOps.get());
    registerProfileAndPostWindowMakers(m_alonePages->windows(), webViews(), m_signIn->stores(),
                                       m_signIn->downloader());
    QObject::connect(m_signIn->publicSignal(), &Qv_PublicSignal::sigGuideHelpClicked, m_alonePages.get(),
                     &AlonePageManager::openGuidePlat);
    m_authorities = std::make_unique<AuthorityManager>(m_signIn->stores());
    m_contactsHubOps = std::make_unique<WorkplaceContactsHubOps>(m_alonePages.get(), m_authorities.get(),
                                                                 m_signIn->stores());
    // Made before the hub, although the hub does not take it as an argument: connectContactsHub()
    // below needs both ends of the connection to exist.
    m_chatSync = std::make_unique<ImSyncMngr>(m_signIn->stores(), m_signIn->msgManager());
    m_hubRequests = std::make_unique<ServerHubRequests>(m_signIn->stores(), m_signIn->downloader());
    m_contactsHub = std::make_unique<Im_UserListManager>(
        m_contactsHubOps.get(), m_directory, m_signIn->stores(), m_hubRequests.get(), &m_webMemory);
    connectContactsHub(m_contactsHub.get(), m_signIn->downloader(), m_chatSync.get());
    m_panelOps = std::make_unique<WorkplacePanelOps>();
    // Both panels, and the work area further down, start without a parent. As the main window
    // becomes their owner, they are plain pointers and destroyManagers() does not touch them.
    m_operatePanel = new OperatePanelWidget(m_panelOps.get());
    m_collapsePanel = new CollapseOperatePanelWidget;
    m_itemMenus = std::make_unique<ItemMenuWidget>();
    m_mainPagesOps = std::make_unique<WorkplaceMainPagesOps>(webViews(), m_people, m_signIn->stores(),
                                                             static_cast<ProgramQuitting*>(this),
                                                             *static_cast<SessionSyncs*>(this));
    m_mainWork = new MainWork(m_mainPagesOps.get());
    connectPanel(m_operatePanel, m_mainWork);
    m_chatNoticeOps = std::make_unique<WorkplaceChatNoticeOps>();
    m_chatPageOps = std::make_unique<WorkplaceChatPageOps>(m_signIn->stores());
    m_chatWindowOps = std::make_unique<WorkplaceChatWindowOps>();
    // The addresses are read once, here, so each of these objects has to exist by this point.
    const MsgChatManager::Sources chatSources{m_chatSync.get(), m_signIn->msgManager(),
                                              m_signIn->publicSignal(), m_contactsHub.get(),
                                              m_signIn->downloader()};
    m_chatManager =
        std::make_unique<MsgChatManager>(m_chatNoticeOps.get(), chatViews, m_chatPageOps.get(),
                                         m_chatWindowOps.get(), chatSources, m_signIn->downloader());
    // A conversation's history deleted from the history window leaves no records in its open page.
    QObject::connect(m_alonePages.get(), &AlonePageManager::sigDeleteChatRecordSuccess, m_chatManager.get(),
                     [chats = m_chatManager.get()](const QString& chatObjId, UserChatWidgetType) {
                         // The signal's window type is dropped, as the chat manager finds the
                         // conversation by its id alone.
                         chats->slotChatRecordDeleted(chatObjId);
                     });
    // Group answers and pushes are taken off the engine's queues from the start.
    m_groupLayer = std::make_unique<ZulInterfaceLayer>(m_signIn->msgManager(), &m_orgGroups);
    m_pushOps = std::make_unique<WorkplacePushOps>(*static_cast<SessionSyncs*>(this));
    m_pushManager = std::make_unique<pushMsgManager>(m_signIn->stores(), nullptr, m_signIn->msgManager(),
                                                     m_pushOps.get(), &m_directory);
    // A post the standalone windows' editors changed refreshes the application pages as a pushed one does.
    QObject::connect(m_alonePages.get(), &AlonePageManager::sigrefreshPostPage, m_pushManager.get(),
                     &pushMsgManager::sigRefreshPostList);
    m_autoShowPages = std::make_unique<AutoShowPageManager>();

    // The parts only carry pointers and values into the window's constructor; filling them
    // transfers nothing by itself.
    MainWindowParts parts;
    parts.owner = this;
    parts.msgManager = m_signIn->msgManager();
    parts.hubLink = m_signIn->hubLink();
    parts.publicSignal = m_signIn->publicSignal();
    parts.eventManager = m_eventManager.get();
    parts.alonePages = m_alonePages.get();
    parts.authorities = m_authorities.get();
    parts.contactsHub = m_contactsHub.get();
    parts.operatePanel = m_operatePanel;
    parts.collapsePanel = m_collapsePanel;
    parts.mainWork = m_mainWork;
    parts.chatManager = m_chatManager.get();
    parts.pushManager = m_pushManager.get();
    parts.autoShowPages = m_autoShowPages.get();
    parts.stores = &m_signIn->stores();
    parts.webViews = webViews();
    parts.login = m_signIn->login();
    parts.ownSegment = m_signIn->ownSegment();
    parts.secondSegment = m_signIn->secondSegment();
    parts.programs = m_programs;
    // The hand-over stands between reading login() into the parts and constructing the window that
    // receives it.
    m_signIn->handOverLoginWindow();
    m_mainWindow = std::make_unique<MainWindow>(parts);
    // A style sheet set on the window cascades to its child widgets, so every QFrame in it, labels
    // included, loses its border unless a closer style sheet sets one.
    m_mainWindow->setStyleSheet(QStringLiteral("QFrame{border: none;}"));
}

Workplace::~Workplace() {
    // The window first: it stops the engine and unhooks it. The session's threads report through
    // the signal hub: they end before the managers go. Its values go last, after everything that
    // writes the user's settings as it goes.
    m_mainWindow.reset();
    // The window's release may have ended the session already; a second pass finds m_chatSync null
    // and skips it.
    endSession();
    // Called directly, not queued: a release still waiting in the event queue is discarded when
    // m_context is destroyed, so this call covers the managers it would have deleted.
    destroyManagers();
    m_historyHost.reset();
    m_session.reset();
}

// Makes the session on the first call and returns the same one afterwards. endSession() keeps the
// object, so a call after it returns the released session, not a new one.
UserSession& Workplace::startSession() {
    if (!m_session) {
        // The token and ids the login accepted (without a login, those the sign-in gathered).
        UserSession::Values values = UserSession::signedInValues();
        // The login's values replace the gathered ones only together and only with a token: an
        // accepted token "T" for user "u1" of company "c1" gives {u1, c1, T}, while an empty token
        // leaves all three as they were, so ids and token of two sources never mix.
        if (Login* login = m_signIn->login()) {
            const ActLogin::Accepted& accepted = login->loginAction().accepted();
            if (!accepted.token.isEmpty())
                values = {accepted.userId, accepted.companyId, accepted.token};
        }
        m_session = std::make_unique<UserSession>(m_signIn->stores(), values, webViews(), &m_directory,
                                                  UserSession::Transfers::Start);
    }
    return *m_session;
}

void Workplace::endSession() {
    // The chat synchronisation writes the session's chat stores from a pool of its own, which
    // the closing of the stores does not wait for: it ends first.
    m_chatSync.reset();
    // There is no session when startSession() was never called. Otherwise it is released but not
    // deleted, so references handed out by startSession() stay valid until the destructor.
    if (m_session)
        m_session->release();
}

// Looked up in the session on each call, so callers should ask again instead of keeping the
// pointer across the session's end.
SyncManager* Workplace::taskSync() const { return m_session ? m_session->taskSync() : nullptr; }

SyncInBoxManager* Workplace::mailSync() const { return m_session ? m_session->mailSync() : nullptr; }

// Returns at once, with the managers still alive until the event loop runs the call. Tying the
// call to m_context means it cannot run on a workplace that is already gone.
void Workplace::releaseManagers() {
    // Queued rather than now: a manager's own signal may be what started the release.
    QMetaObject::invokeMethod(
        &m_context, [this] { destroyManagers(); }, Qt::QueuedConnection);
}

// Resetting an empty pointer does nothing, so these resets may run twice. The ops objects are left
// out on purpose: managers hold plain pointers to them, and they go later with the other members.
void Workplace::destroyManagers() {
    m_autoShowPages.reset();
    m_pushManager.reset();
    m_groupLayer.reset();
    // Goes before the hub and the chat synchronisation, since it was given plain pointers to both.
    m_chatManager.reset();
    m_itemMenus.reset();
    // Goes before the authorities and the standalone windows' manager, which its ops object points
    // to.
    m_contactsHub.reset();
    m_chatSync.reset();
    m_authorities.reset();
    m_alonePages.reset();
    m_discussSignals.reset();
    m_webApps.reset();
    m_taskSearch.reset();
    m_audioPlayer.reset();
    m_eventManager.reset();
    // Last, because the managers above were given the sign-in's message manager, downloader and
    // signal hub as plain pointers.
    m_signIn->destroyManagers();
}
