// The program's own root, built here against the local demo service: afterwards no hook of any
// table may be empty, except the few that a subsystem still under construction fills (named with
// the issue that fills each; a pending hook that got filled must leave the list), and the
// managers' global accessors name the root's members. The table helper itself: empty members are
// named, defaulted ones are not, filled ones are not. One walk signs in; only the quit follows it.
#include "mainwindow/StoreResetNotice.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "api/ApiUrls.h"
#include "app/AudioPlayManager.h"
#include "app/CustomerService.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/MediaCache.h"
#include "app/MessageSummary.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ContactsHubOps.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/GroupManager.h"
#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"
#include "im/actions/ActImSyncContactInfo.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/chatwin/ChatCarrier.h"
#include "im/chatwin/ChatCarrierTabs.h"
#include "im/chatwin/CustomerServiceInfoWidget.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/ServerChatWinRequests.h"
#include "im/chatwin/ShowGroupMsgUnReadUserList.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "im/history/HistoryWindowHost.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "im/store/ChatRecordHubLookup.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "login/ActUserGetAllMgr.h"
#include "login/ActVerifyCode.h"
#include "login/Login.h"
#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailWebview.h"
#include "mainwindow/AutoShowPageManager.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "org/OrgRecords.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/ItemMenuWidget.h"
#include "pages/MainIM.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PageServices.h"
#include "pages/WorkHtmlJS.h"
#include "pages/WorkHtmlJSMaker.h"
#include "personal/OtherPersonInformation.h"
#include "personal/PersonalInformation.h"
#include "personal/SetHeadImageWidget.h"
#include "posts/CreateNewPost.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "sync/OrgGroupStore.h"
#include "sync/SyncManager.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskDetailSubPage.h"
#include "task/pages/TaskPageTypes.h"
#include "task/pages/TaskWorkForm.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/SearchBox.h"
#include "task/selectors/TaskSearchRelay.h"
#include "tests/mainwindow/DemoWorkplace.h"
#include "tests/support/FakeDialogPrompts.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/MessageMenuAction.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "transfer/AttachmentOpener.h"
#include "transfer/Downloader.h"
#include "transfer/UploadAttachmentWidget.h"
#include "ui/frame/StandaloneWindow.h"
#include "ui/frame/VerifyCode.h"
#include "ui/frame/WebViewDialog.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "web/AppComWin.h"
#include "web/AppDetailTabWin.h"
#include "web/AppDetailWebview.h"
#include "web/BaseWebView.h"
#include "web/SourceImageOpener.h"
#include "web/WebAppModule.h"
#include "web/WebMemoryRelease.h"
#include "web/WorkWebView.h"
#include "workplace/StandaloneWindowMakers.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceChatMenuOps.h"
#include "workplace/WorkplaceChatPageOps.h"
#include "workplace/WorkplaceChatWindowOps.h"
#include "workplace/WorkplaceMainPagesOps.h"
#include "workplace/WorkplacePushOps.h"
#include "workplace/WorkplaceWebViewServices.h"
#include "zul/ZulHubEngineLink.h"
#include "zul/ZulMsgManager.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

#include <memory>

namespace {

// The number of connections to a signal, which QObject keeps to itself.
struct ConnectionCount : QObject {
    static int of(const QObject* sender, const char* signal) {
        return (sender->*(&ConnectionCount::receivers))(signal);
    }
};

// The number of unread messages the messaging server counts in one conversation of the signed-in
// user, as its conversation sync answers; -1 without an answer.
int serverUnreadCount(const QString& conversation) {
    ActImSyncContactInfo act;
    QSignalSpy answered(&act, &ActImSyncContactInfo::sigGetHttpResult);
    ActIMSyncContactReq req;
    req.uuid = apiUserId();
    act.setParam(req);
    act.start();
    if (!answered.wait(5000))
        return -1;
    const auto rsp = answered.first().first().value<ActIMSyncContactRsp>();
    for (const IMSyncContactInfo& c : rsp.listContactInfo)
        if (c.id == conversation && c.groupType == USER_CHAT_WIDGET)
            return c.msgNum;
    return -1;
}

// A colleague in the root's hub, as its organisation load places one.
void addColleague(const QString& id, const QString& name, const QString& managerId = QString()) {
    auto* user = new Im_UserItemData(id, name, QString(), QString(), QString(), QString(), 0);
    user->setManagerId(managerId);
    Im_UserListManager::instance()->userStore()->addItem(user);
}

} // namespace

class tst_ProgramWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void accessorsNameTheRootsManagers();
    void readListOfAGroupMessageIsAskedForThatMessage();
    void historyWindowShowsTheAskedConversation();
    void chatPicturesGoThroughTheProgramsDownloads();
    void pageSourceImageOpensThroughTheOpener();
    void lowerWindowsAskTheRootsStandaloneWindows();
    void voiceMessageNotYetDownloadedIsFetchedAndPlays();
    void receivedMessageMakesTheChatWindowAndTheNotice();
    void messageMenuForwardOpensTheColleagueSelector();
    void everyStandaloneWindowKindHasAMaker();
    void standaloneWindowOpenedTwiceIsRaisedOnce();
    void historyChatButtonOpensTheConversation();
    void chatPageButtonsOpenTheHistoryAndTheMailWindows();
    void historyDeletionAsksThroughTheStandaloneWindows();
    void appIconDownloadReachesTheHubOnce();
    void contactsHubOpensTheRootsWindows();
    void chatSummaryNamesTheSenderFromTheRootsHub();
    void signalHubReachesTheEngineAndTheChatStore();
    void superiorsWalkReadsTheRootsHub();
    void titleStripShowsTheProgramsSearchAndHead();
    void serviceTermsShowInTheGuardedWorkView();
    void mainMenuOpensTheTemplateEditorOnce();
    void detailLinkOpensItsApplicationsTab_data();
    void detailLinkOpensItsApplicationsTab();
    // Signs in: the walks after it see a signed-in user.
    void syncedUnreadMessagesShowInTheRecentList();
    void signedInLinksReachTheirFarEnds();
    void quitHandsTheManagersBackToTheRoot();

private:
    DemoServiceProcess m_service;
    FakeLoginPrompts m_loginPrompts; // the login window's notices are not shown
    QString m_settings;
    // A server for addresses that must not reach the demo service.
    HttpTestServer m_api;
    // The chat pictures' downloads the root is given: over HTTP, each request noted.
    HttpPictureDownloads m_http;
    FakePictureDownloads m_pictures;
    std::unique_ptr<Workplace> m_workplace;
    // The root's own; a test that makes a manager of its own takes the global accessor over.
    AlonePageManager* m_rootPages = nullptr;
};

void tst_ProgramWiring::initTestCase() {
    // The scripted colleague stays quiet: who writes to whom is up to the tests.
    m_settings = m_service.start(qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) +
                                     QStringLiteral("/program-wiring"),
                                 {QStringLiteral("--quiet-peer")});
    QVERIFY2(!m_settings.isEmpty(), qPrintable(m_service.error()));
    QVERIFY(m_api.start());
    InstallSettings::setFilePath(m_settings);
    setUseHttpsScheme(false);
    // The downloader and the stores' manager are the sign-in's: none before the root.
    QVERIFY(!Downloader::instance());
    QVERIFY(!DBManager::instance());
    m_pictures.onRequest = [this](const FakePictureDownloads::Request& r) {
        m_http.download(r.url, r.localPath, r.done);
    };
    m_workplace = std::make_unique<Workplace>(&m_pictures);
    m_rootPages = AlonePageManager::instance();
}

void tst_ProgramWiring::cleanupTestCase() {
    m_workplace.reset();
    InstallSettings::setFilePath(QString());
    m_service.stop();
}

void tst_ProgramWiring::accessorsNameTheRootsManagers() {
    MainWindow& main = m_workplace->mainWindow();
    QCOMPARE(MainWindow::instance(), &main);
    QVERIFY(main.msgManager());
    QCOMPARE(ZulMsgManager::instance(), main.msgManager());
    QVERIFY(AlonePageManager::instance());
    QVERIFY(AuthorityManager::instance());
    QVERIFY(Im_UserListManager::instance());
    QVERIFY(MsgChatManager::instance());
    // The push manager's syncs, people, notices and mail window are the root's.
    QVERIFY(pushMsgManager::instance());
    QVERIFY(dynamic_cast<WorkplacePushOps*>(pushMsgManager::instance()->ops()));
    // One directory of the root's serves the hub, the chat manager and the push manager.
    DirectoryLookup& directory = Im_UserListManager::instance()->directoryLookup();
    QVERIFY(dynamic_cast<HubDirectoryLookup*>(&directory));
    QCOMPARE(&MsgChatManager::instance()->directoryLookup(), &directory);
    QCOMPARE(pushMsgManager::instance()->directory(), &directory);
    // The program-wide objects the root owns, none made by a first call.
    QVERIFY(AudioPlayManager::instance());
    QVERIFY(ZulInterfaceLayer::instance());
    QVERIFY(ImSyncMngr::instance());
    QVERIFY(TaskSearchRelay::instance());
    QVERIFY(WebAppModule::instance());
    QVERIFY(Dg_InnerSignal::instance());
    QVERIFY(HistoryWindowHost::instance());
    QVERIFY(ItemMenuWidget::instance());
    // The modules' menus were made after the panel, whose mail commands they reach.
    QCOMPARE(ConnectionCount::of(ItemMenuWidget::instance(), SIGNAL(sigMailCommand(int))), 1);
    // The task pages answer the title strip's full search.
    QCOMPARE(ConnectionCount::of(TaskSearchRelay::instance(), SIGNAL(sigOpenFullTaskSearch(QString))), 1);
    // The engine layer and the group actions keep the signed-in user's groups in the org store.
    QVERIFY(OrgGroupStore::instance());
    QCOMPARE(ZulInterfaceLayer::instance()->groupStore(),
             static_cast<ZulGroupStore*>(OrgGroupStore::instance()));
    // The panels and the work area are laid out in the window.
    QCOMPARE(main.splitter()->widget(1), main.mainWork());
    QVERIFY(main.operatePanel()->inherits("OperatePanelWidget"));
    // The work area's pages come from the root's page makers; a chosen page clears the panel's flag.
    QVERIFY(dynamic_cast<WorkplaceMainPagesOps*>(main.mainWork()->pagesOps()));
    QCOMPARE(ConnectionCount::of(main.mainWork(), SIGNAL(sig_unreadFlagCleared(CheckType))), 1);
    // The culture-wish prompt's editor is opened by the window.
    QCOMPARE(ConnectionCount::of(main.autoShowPageManager(), SIGNAL(cultureWishesDue())), 1);
    // The login window's verification strip fetches its pictures from the server, through the
    // sign-in's fetchers.
    QVERIFY(main.loginWindow());
    QVERIFY(qobject_cast<VerifyCodeGetFetcher*>(main.loginWindow()->verifyCode()->fetcher()));
    // A store found damaged and set aside is told to the user by the sign-in's notice.
    QVERIFY(DBManager::instance());
    QVERIFY(dynamic_cast<StoreResetNotice*>(DBManager::instance()->damageNotice()));
}

// The standalone windows' manager reaches the chat window's read list through a typed call: a
// by-name call with another argument type did nothing. The read count of the history window's
// transcript reaches it through the program's menu steps. The list asks the test service and
// deals with its answer.
void tst_ProgramWiring::readListOfAGroupMessageIsAskedForThatMessage() {
    QStringList asked;
    ShowGroupMsgUnReadUserList* list = nullptr;
    auto noteAsked = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((list = qobject_cast<ShowGroupMsgUnReadUserList*>(w)) ||
                (list = w->findChild<ShowGroupMsgUnReadUserList*>()))
                break;
        if (list)
            asked << list->msgId() + QLatin1Char('|') + list->chatObjId() + QLatin1Char('|') +
                         QString::number(list->chatType());
    };
    ModalBoxAnswerer boxes(QString(), nullptr);
    QVERIFY(m_rootPages);
    m_rootPages->showGroupMsgUnreadList(QStringLiteral("m1"), QStringLiteral("g1"), 20001);
    noteAsked();
    m_rootPages->showGroupMsgUnreadList(QStringLiteral("m2"), QStringLiteral("g1"), 20001);
    noteAsked();
    m_rootPages->showMessageManager(QStringLiteral("g1"), GROUP_CHAT_WIDGET);
    auto* history = qobject_cast<Message_manager*>(m_rootPages->historyWindow());
    QVERIFY(history);
    history->page()->view()->jsObject()->openUnreadUserWin(
        QString::fromLatin1(QByteArray(R"({"msgId":"m3","chatObjId":"g1","winType":20001})").toBase64()));
    // Gone at once: the next tests look for the history window among the top-level ones.
    QPointer<Message_manager> closed(history);
    history->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    noteAsked();
    QCOMPARE(asked, QStringList({QStringLiteral("m1|g1|20001"), QStringLiteral("m2|g1|20001"),
                                 QStringLiteral("m3|g1|20001")}));
    // The service knows no such message: its refusal is shown and closes the list.
    QPointer<ShowGroupMsgUnReadUserList> shown(list);
    QTRY_VERIFY_WITH_TIMEOUT(boxes.count() >= 1, 5000);
    QVERIFY2(boxes.lastHas(QStringLiteral("获取消息未读人员失败")), qPrintable(boxes.seen().join('\n')));
    QVERIFY(!shown || !shown->isVisible());
}

void tst_ProgramWiring::historyWindowShowsTheAskedConversation() {
    QVERIFY(m_rootPages);
    AlonePageManager& pages = *m_rootPages;
    pages.showMessageManager(QStringLiteral("u-0003"), 10001);
    Message_manager* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((window = qobject_cast<Message_manager*>(w)))
            break;
    QVERIFY(window);
    // The page loads first; the conversation follows.
    QTRY_COMPARE_WITH_TIMEOUT(window->chatObjectId(), QStringLiteral("u-0003"), 5000);
    // Its transcript's menu and bridge hand their steps to the program's.
    MsgContentWebView* view = window->page()->view();
    QVERIFY(dynamic_cast<WorkplaceChatMenuOps*>(view->contentMenu()->menuOps()));
    QCOMPARE(view->jsObject()->menuOps(), view->contentMenu()->menuOps());
    pages.showMessageManager(QStringLiteral("u-0001"), 10001);
    QTRY_COMPARE_WITH_TIMEOUT(window->chatObjectId(), QStringLiteral("u-0001"), 5000);
    window->close();
}

// The pictures of a received message and those opened from the history window's transcript are
// fetched through the downloads the root was given.
void tst_ProgramWiring::chatPicturesGoThroughTheProgramsDownloads() {
    const QString received = m_api.baseUrl() + QStringLiteral("/wiring/received.png");
    const QString opened = m_api.baseUrl() + QStringLiteral("/wiring/opened.png");
    QFile::remove(imageCachePath(received));
    QFile::remove(imageCachePath(opened));
    const auto asked = [this](const QString& url) {
        for (const FakePictureDownloads::Request& r : m_pictures.requests)
            if (r.url == url)
                return true;
        return false;
    };
    MsgInformation msg;
    msg.msgId = QStringLiteral("m-wiring-picture");
    msg.chatObjId = QStringLiteral("u-0003");
    msg.body = msg.displayHtml = QStringLiteral("<img src=\"%1\"/>").arg(received);
    emit Qv_PublicSignal::instance()->sigDlImgInTextMsg(msg);
    QTRY_VERIFY_WITH_TIMEOUT(asked(received), 5000);

    QVERIFY(m_rootPages);
    m_rootPages->showMessageManager(QStringLiteral("u-0003"), 10001);
    Message_manager* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((window = qobject_cast<Message_manager*>(w)))
            break;
    QVERIFY(window);
    window->page()->view()->jsObject()->imageDoubleClick(opened);
    QVERIFY(asked(opened));
    window->close();
}

// "view_source_image" of a work page reaches the task attachment operation, whose opener hands
// the cached picture to the desktop: a by-name call of a method that is no slot did nothing.
void tst_ProgramWiring::pageSourceImageOpensThroughTheOpener() {
    setApiUserId(QStringLiteral("u-wiring"));
    setUserId(QStringLiteral("u-wiring"));
    initApiUrls();
    const QString url = getApiBaseUrl(0) + QStringLiteral("files/shot.png");
    const QString cached = SourceImageOpener::cachePath(url);
    QVERIFY(!cached.isEmpty());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(cached, "PNG"));
    FakeUrlOpener urls;
    const QList<QUrl>& opened = urls.opened;
    const QString request =
        QStringLiteral("{\"apiName\":\"view_source_image\",\"params\":{\"url\":\"%1\"}}").arg(url);
    WorkHtmlJS bridge;
    QVERIFY(bridge.notify(request));
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 3000);
    // A web view's request goes through the services the workplace gives its views.
    const WebViewDeps views = m_workplace->webViews();
    QVERIFY(dynamic_cast<WorkplaceWebViewServices*>(views.resources));
    // Their heap trims first ask the root's release of the web engine's memory.
    QVERIFY(dynamic_cast<WebMemoryRelease*>(views.memory));
    // And a work page view's requests reach the work-page bridge.
    {
        WorkWebView workView{views};
        QVERIFY(qobject_cast<WorkHtmlJS*>(workView.htmlJs()));
    }
    BaseWebView view{views};
    QVERIFY(view.notify(request));
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, 3000);
    for (const QUrl& u : opened)
        QCOMPARE(QFileInfo(u.toLocalFile()).canonicalFilePath(), QFileInfo(cached).canonicalFilePath());
}

// The profile's head picture opens the root's head image editor, and an editor's upload list
// opens its attachments through the workplace's web-view services.
void tst_ProgramWiring::lowerWindowsAskTheRootsStandaloneWindows() {
    QVERIFY(m_rootPages);
    AlonePageManager& pages = *m_rootPages;
    pages.showProinfoPage();
    auto* profile = dynamic_cast<PersonalInformation*>(
        pages.windows().find(StandaloneWindowKey(StandaloneWindowKind::Profile)));
    QVERIFY(profile);
    const StandaloneWindowKey head(StandaloneWindowKind::HeadImage);
    QVERIFY(!pages.windows().find(head));
    emit profile->headImageAsked();
    auto* editor = dynamic_cast<SetHeadImageWidget*>(pages.windows().find(head));
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    editor->close();
    profile->close();
    pages.showCreatePost(0);
    CreateNewPost* post = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CreateNewPost*>(w))
            post = p;
    QVERIFY(post);
    post->openUploadWindow({});
    QVERIFY(post->uploadWindow());
    QCOMPARE(post->uploadWindow()->opener(), m_workplace->webViews().attachments);
    delete post; // its upload list goes with it
    // A post changed in the root's editors refreshes the application pages as a pushed one does.
    pushMsgManager* push = pushMsgManager::instance();
    QVERIFY(push);
    QSignalSpy refreshes(push, &pushMsgManager::sigRefreshPostList);
    emit pages.sigrefreshPostPage();
    QCOMPARE(refreshes.count(), 1);
}

// A voice message whose file is not in the sound folder yet: the player the start-up made
// fetches it from the message's address and plays the saved file.
void tst_ProgramWiring::voiceMessageNotYetDownloadedIsFetchedAndPlays() {
    QTemporaryDir dir;
    const QString player = QFINDTESTDATA("../app/fake_player.sh");
    QVERIFY(!player.isEmpty());
    QFile ini(dir.filePath("install.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[audio]\nplayerProgram=" + player.toUtf8() + "\n");
    ini.close();
    InstallSettings::setFilePath(ini.fileName());
    const QString log = dir.filePath("player.log");
    qputenv("QV_FAKE_PLAYER_LOG", log.toLocal8Bit());
    setApiUserId(QStringLiteral("u-wiring"));
    setUserId(QStringLiteral("u-wiring"));

    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestReply voice;
    voice.body = QByteArray("#!AMR\n") + QByteArray(2000, 'v');
    voice.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/amr")));
    server.script(QStringLiteral("/voice/hello.amr"), voice);
    const QString url = server.baseUrl() + QStringLiteral("/voice/hello.amr");
    const QString saved = AudioPlayManager::soundFilePath(url);
    QFile::remove(saved);

    AudioPlayManager* manager = AudioPlayManager::instance();
    QSignalSpy started(manager, &AudioPlayManager::sigPlayStart);
    QSignalSpy ended(manager, &AudioPlayManager::sigPlayEnd);
    // A failure is told through the program's prompts, here recorded instead of shown.
    FakeDialogPrompts prompts;
    manager->play(QStringLiteral("u-0003"), USER_CHAT_WIDGET, QStringLiteral("m-voice"), url, true);
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1 || !prompts.boxes.isEmpty(), 5000);
    // Back to the demo service: later walks rebuild the addresses from these settings.
    InstallSettings::setFilePath(m_settings);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(2).toString(), QStringLiteral("m-voice"));
    QCOMPARE(server.requestsTo(QStringLiteral("/voice/hello.amr")).size(), 1);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), voice.body);
    QFile runs(log);
    QVERIFY(runs.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(runs.readAll()), "-autoexit\n-nodisp\n" + saved + "\n--\n");
    // A voice file the server does not have is told to the user, and nothing plays.
    manager->play(QStringLiteral("u-0003"), USER_CHAT_WIDGET, QStringLiteral("m-gone"),
                  server.baseUrl() + QStringLiteral("/voice/gone.amr"), true);
    QTRY_COMPARE_WITH_TIMEOUT(prompts.texts(), QStringList{QStringLiteral("声音文件下载失败！")}, 5000);
    QCOMPARE(started.count(), 1);
}

// Every kind the manager opens through its registry has a maker at start-up (the discussion
// group of a task comes with its members from the pages' factory).
// An unread message of a conversation without a window, through the root's chat manager: the
// contacts hub knows the sender, the real chat window is made with the conversation, and the
// main window's notice pop-up names it. The conversation's history deleted in the history
// window empties its open page.
void tst_ProgramWiring::receivedMessageMakesTheChatWindowAndTheNotice() {
    setApiUserId(QStringLiteral("u-wiring"));
    setUserId(QStringLiteral("u-wiring"));
    setGetMessageNotice(true);
    MsgChatManager* chats = MsgChatManager::instance();
    QVERIFY(chats);
    QVERIFY(!chats->carrierForm());
    PersonInfo colleague;
    colleague.id = QStringLiteral("u-0007");
    colleague.name = QStringLiteral("赵敏");
    QVERIFY(Im_UserListManager::instance()->userStore()->createUser(colleague));
    chats->recvOrgTreeInitFinish();
    ActRecordInfo r;
    r.id = r.tempId = QStringLiteral("m-wiring");
    r.chatObjectId = r.senderId = QStringLiteral("u-0007");
    r.body = QStringLiteral("你好");
    r.isSendSucc = r.isSerial = true;
    r.recordTime = r.version = 100;
    chats->slotRecvMsg({r}, MSG_ORIGIN_SYNC);

    const ChatCarrier* window = chats->carrierForm();
    QVERIFY(window);
    QVERIFY(qobject_cast<MsgCarrierForm*>(window->widget));
    QVERIFY(window->tabs->hasChat(USER_CHAT_WIDGET, QStringLiteral("u-0007")));
    QPointer<MessageNoticeWidget> notice;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<MessageNoticeWidget*>(w))
            if (n->noticeInfo().id == QStringLiteral("u-0007"))
                notice = n;
    QVERIFY(notice);
    QCOMPARE(notice->noticeInfo().type, int(USER_CHAT_WIDGET));
    QCOMPARE(notice->noticeInfo().title, QStringLiteral("赵敏"));
    emit notice->releaseSelf();
    auto* form = qobject_cast<MsgCarrierForm*>(window->widget);
    MsgChatEntry* entry = form->findChat(QStringLiteral("u-0007"), USER_CHAT_WIDGET);
    QVERIFY(entry);
    // The window waits minimised in the task bar; its conversation's page comes when it is shown.
    QVERIFY(form->isMinimized());
    QVERIFY(!qobject_cast<MsgChatBaseControl*>(entry->page.data()));
    form->showNormal();
    auto* page = qobject_cast<MsgChatBaseControl*>(entry->page.data());
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page->contentWidget()->records().isEmpty(), 10000);
    // Its transcript's menu and bridge hand their steps to the program's, the one the history
    // windows' host gives its windows too.
    MsgContentWebView* view = page->contentWidget()->webView();
    QVERIFY(dynamic_cast<WorkplaceChatMenuOps*>(view->contentMenu()->menuOps()));
    QCOMPARE(view->jsObject()->menuOps(), view->contentMenu()->menuOps());
    HistoryWindowHost& host = *HistoryWindowHost::instance();
    host.showMessageManager(QStringLiteral("u-0007"), USER_CHAT_WIDGET);
    QVERIFY(host.window());
    QCOMPARE(host.window()->page()->view()->contentMenu()->menuOps(), view->contentMenu()->menuOps());
    QPointer<Message_manager> closed(host.window());
    host.closeMessagemanager();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(m_rootPages);
    emit m_rootPages->sigDeleteChatRecordSuccess(QStringLiteral("u-0007"), USER_CHAT_WIDGET);
    QVERIFY(page->contentWidget()->records().isEmpty());
    window->widget->close();
    QTRY_VERIFY(!chats->carrierForm());
}

// "转发" in the message menu of the history window's transcript opens the program's colleague
// selector.
void tst_ProgramWiring::messageMenuForwardOpensTheColleagueSelector() {
    HistoryWindowHost& host = *HistoryWindowHost::instance();
    host.showMessageManager(QStringLiteral("u-0007"), USER_CHAT_WIDGET);
    QVERIFY(host.window());
    MsgContentWebView& view = *host.window()->page()->view();
    QTRY_VERIFY_WITH_TIMEOUT(view.isLoaded(), 10000);
    QAction* forward = messageMenuAction(view, QStringLiteral("m-forward"), QStringLiteral("u-0007"),
                                         QStringLiteral("转发"));
    QVERIFY(forward);
    forward->trigger();
    QPointer<ES_EmployeeSelect> selector;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ES_EmployeeSelect*>(w))
            selector = s;
    QVERIFY(selector);
    QCOMPARE(view.contentMenu()->openSelectorCount(), 1);
    delete selector.data();
    QPointer<Message_manager> closed(host.window());
    host.closeMessagemanager();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
}

void tst_ProgramWiring::everyStandaloneWindowKindHasAMaker() {
    QVERIFY(m_rootPages);
    AlonePageManager& pages = *m_rootPages;
    QStringList missing;
    for (int k = 0; k < int(StandaloneWindowKind::TaskDiscussionGroup); ++k)
        if (!pages.windows().hasMaker(StandaloneWindowKind(k)))
            missing << QString::number(k);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

// A colleague's card the program makes, asked for twice, is one window brought back from
// minimised; once it ends, the next request makes a new one.
void tst_ProgramWiring::standaloneWindowOpenedTwiceIsRaisedOnce() {
    QVERIFY(m_rootPages);
    AlonePageManager& pages = *m_rootPages;
    const StandaloneWindowKey key(StandaloneWindowKind::PersonCard, QStringLiteral("u-0003"));
    pages.showOtherPersonInfo(QStringLiteral("u-0003"));
    auto* card = dynamic_cast<OtherPersonInformation*>(pages.windows().find(key));
    QVERIFY(card);
    QVERIFY(card->isVisible());
    card->showMinimized();
    QVERIFY(card->isMinimized());
    pages.showOtherPersonInfo(QStringLiteral("u-0003"));
    QCOMPARE(pages.heldCount(QStringLiteral("otherPersons")), 1);
    QCOMPARE(dynamic_cast<OtherPersonInformation*>(pages.windows().find(key)), card);
    QVERIFY(!card->isMinimized());
    QPointer<OtherPersonInformation> gone(card);
    emit card->sigCloseOtherPersonInfoWidget(QStringLiteral("u-0003"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    pages.showOtherPersonInfo(QStringLiteral("u-0003"));
    QVERIFY(pages.windows().find(key));
    QCOMPARE(pages.heldCount(QStringLiteral("otherPersons")), 1);
    if (auto* again = dynamic_cast<QWidget*>(pages.windows().find(key)))
        again->close();
}

// The history's chat button opens the conversation through the contacts hub.
void tst_ProgramWiring::historyChatButtonOpensTheConversation() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    QVERIFY(hub);
    qRegisterMetaType<UserChatWidgetType>("UserChatWidgetType");
    QSignalSpy chats(hub, &Im_UserListManager::sigChatTo);
    QVERIFY(m_rootPages);
    m_rootPages->showMessageManager(QStringLiteral("g-1"), GROUP_CHAT_WIDGET);
    auto* history = qobject_cast<Message_manager*>(m_rootPages->historyWindow());
    QVERIFY(history);
    emit history->showChatWindow(GROUP_CHAT_WIDGET, QStringLiteral("g-1"));
    QCOMPARE(chats.count(), 1);
    QCOMPARE(chats.at(0).at(0).value<UserChatWidgetType>(), GROUP_CHAT_WIDGET);
    QCOMPARE(chats.at(0).at(1).toString(), QStringLiteral("g-1"));
    history->close();
}

// A page of the chat window the program makes for its chat manager reaches the program's
// windows: its record button opens the history window on its conversation, its mail button a
// new mail; the customer-service page gets its panel, whose feedback link opens the feedback
// window; a colleague's head opens the card.
void tst_ProgramWiring::chatPageButtonsOpenTheHistoryAndTheMailWindows() {
    // The services the root gives its chat manager's window keep no state: the program's own kind.
    QVERIFY(dynamic_cast<WorkplaceChatWindowOps*>(MsgChatManager::instance()->windowOps()));
    // Not signed in here: the mail windows a session would bring, without its mail sync.
    const EmailCtrlModel mailWindows(m_workplace->webViews(), *DBManager::instance(),
                                     &Im_UserListManager::instance()->directoryLookup(), nullptr);
    WorkplaceChatPageOps pageOps(*DBManager::instance());
    WorkplaceChatWindowOps windowOps;
    ServerChatWinRequests requests(*DBManager::instance(), nullptr);
    std::unique_ptr<QObject> carrier(
        new MsgCarrierForm(pageOps, windowOps, requests,
                           {m_workplace->webViews(), Im_UserListManager::instance()->directoryLookup(),
                            m_pictures.queue, *DBManager::instance(), nullptr},
                           nullptr));
    auto* form = qobject_cast<MsgCarrierForm*>(carrier.get());
    QVERIFY(form);
    // Pages are made for the conversation in view of a shown window.
    form->show();
    form->addNewUserChatWinItem(USER_CHAT_WIDGET, QStringLiteral("u-0002"));
    QCOMPARE(form->entries().size(), 1);
    auto* page = qobject_cast<MsgChatBaseControl*>(form->entries().first()->page.data());
    QVERIFY(page);
    page->handleRecordBtnClicked();
    Message_manager* history = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((history = qobject_cast<Message_manager*>(w)))
            break;
    QVERIFY(history);
    QTRY_COMPARE_WITH_TIMEOUT(history->chatObjectId(), QStringLiteral("u-0002"), 5000);
    history->close();
    const auto composeWindows = [] {
        QList<QPointer<CreateNewMailWid>> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<CreateNewMailWid*>(w))
                if (c->isVisible())
                    out << c;
        return out;
    };
    QCOMPARE(composeWindows().size(), 0);
    page->handleSendEmailBtnClicked();
    const QList<QPointer<CreateNewMailWid>> mails = composeWindows();
    QCOMPARE(mails.size(), 1);
    // Deleted rather than closed: closing a changed mail asks whether to keep it.
    for (const QPointer<CreateNewMailWid>& m : mails)
        delete m.data(); // The customer-service conversation gets the chat window's panel beside it.
    form->addNewUserChatWinItem(USER_CHAT_WIDGET, CustomerService::customerServiceChatId());
    QCOMPARE(form->entries().size(), 2);
    form->changeChatStackSelectIndex(0);
    MsgChatEntry* serviceEntry = form->findChat(CustomerService::customerServiceChatId(), USER_CHAT_WIDGET);
    QVERIFY(serviceEntry);
    auto* service = qobject_cast<MsgWhisperWidget*>(serviceEntry->page.data());
    QVERIFY(service);
    auto* panel = qobject_cast<CustomerServiceInfoWidget*>(service->customerServicePanel());
    QVERIFY(panel);
    QVERIFY(m_rootPages);
    const StandaloneWindowKey advice(StandaloneWindowKind::Advice);
    QVERIFY(!m_rootPages->windows().find(advice));
    QTest::mousePress(panel->feedbackLabel(), Qt::LeftButton);
    QVERIFY(m_rootPages->windows().find(advice));
    if (auto* w = dynamic_cast<QWidget*>(m_rootPages->windows().find(advice)))
        w->close();
    const StandaloneWindowKey card(StandaloneWindowKind::PersonCard, QStringLiteral("u-0003"));
    form->showUserInfoWin(QStringLiteral("u-0003"));
    QVERIFY(m_rootPages->windows().find(card));
    if (auto* w = dynamic_cast<QWidget*>(m_rootPages->windows().find(card)))
        w->close();
}

// "删除" of the history window the contacts hub opens asks the standalone windows' manager, which
// confirms first; declined, nothing more happens.
void tst_ProgramWiring::historyDeletionAsksThroughTheStandaloneWindows() {
    HistoryWindowHost& host = *HistoryWindowHost::instance();
    host.showMessageManager(QStringLiteral("u-0003"), USER_CHAT_WIDGET);
    Message_manager* window = host.window();
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->chatObjectId(), QStringLiteral("u-0003"), 5000);
    ModalBoxAnswerer answer(QStringLiteral("取消"), nullptr);
    window->getMessLogOperate(MoDelete);
    QVERIFY(answer.count() >= 1);
    QVERIFY2(answer.lastHas(QStringLiteral("删除消息记录|删除后将无法找回")),
             qPrintable(answer.seen().join('\n')));
    host.closeMessagemanager();
}

// The contacts hub the program makes hears of each finished application icon once, also after
// it asked for the application list.
void tst_ProgramWiring::appIconDownloadReachesTheHubOnce() {
    const char* finished = SIGNAL(OAAppIconDlFinish(QString, DownloadRsp));
    QVERIFY(Im_UserListManager::instance() && Im_UserListManager::instance()->ops());
    RunningRequest request =
        Im_UserListManager::instance()->ops()->requestAppList([](const QList<HubAppEntry>&) {});
    QVERIFY(Downloader::instance());
    QCOMPARE(ConnectionCount::of(Downloader::instance(), finished), 1);
    request.release();
}

// The hub the root made is given the root's neighbours: a colleague's card and the history window
// it asks for are the program's.
void tst_ProgramWiring::contactsHubOpensTheRootsWindows() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    QVERIFY(hub && hub->ops());
    QVERIFY(m_rootPages);
    const StandaloneWindowKey key(StandaloneWindowKind::PersonCard, QStringLiteral("u-0003"));
    hub->ops()->showOtherPersonInfo(QStringLiteral("u-0003"));
    auto* card = dynamic_cast<OtherPersonInformation*>(m_rootPages->windows().find(key));
    QVERIFY(card);
    QPointer<OtherPersonInformation> gone(card);
    emit card->sigCloseOtherPersonInfoWidget(QStringLiteral("u-0003"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    HistoryWindowHost& host = *HistoryWindowHost::instance();
    hub->ops()->showMessageManager(QStringLiteral("u-0001"), USER_CHAT_WIDGET);
    QVERIFY(host.window());
    QTRY_COMPARE_WITH_TIMEOUT(host.window()->chatObjectId(), QStringLiteral("u-0001"), 5000);
    host.closeMessagemanager();
}

// The chat text helpers below the contacts hub read the sender's name, through the directory the
// root gives the hub, from the hub the root made.
void tst_ProgramWiring::chatSummaryNamesTheSenderFromTheRootsHub() {
    QVERIFY(Im_UserListManager::instance());
    DirectoryLookup& directory = Im_UserListManager::instance()->directoryLookup();
    QVERIFY(dynamic_cast<HubDirectoryLookup*>(&directory));
    addColleague(QStringLiteral("u-wiring-sender"), QStringLiteral("周敏"));
    const QString summary =
        messageSummaryText(directory, GROUP_CHAT_WIDGET, MSG_TEXT, QStringLiteral("u-wiring-sender"),
                           QStringLiteral("下午开会"), QStringLiteral("g-1"), false);
    QCOMPARE(summary, QStringLiteral("周敏:下午开会"));
}

// The signal hub the sign-in made asks the program's engine through the sign-in's link, connected to
// the engine's login result, and reads the newest chat records through the root's reader.
void tst_ProgramWiring::signalHubReachesTheEngineAndTheChatStore() {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    QVERIFY(hub);
    QVERIFY(dynamic_cast<ZulHubEngineLink*>(hub->engineLink()));
    ZulMsgManager* engine = m_workplace->mainWindow().msgManager();
    QVERIFY(engine);
    // Told by taking the connection away, then putting it back through the link.
    QVERIFY(QObject::disconnect(engine, &ZulMsgManager::sigLogin, hub, &Qv_PublicSignal::on_userLogin));
    hub->engineLink()->connectHub(hub);
    QVERIFY(dynamic_cast<ChatRecordHubLookup*>(hub->recordLookup()));
}

// The task details' walk up a user's superiors reads the people of the hub the root made, which
// the root's task pages are given.
void tst_ProgramWiring::superiorsWalkReadsTheRootsHub() {
    QVERIFY(Im_UserListManager::instance());
    addColleague(QStringLiteral("u-wiring-staff"), QStringLiteral("吴昊"), QStringLiteral("u-wiring-boss"));
    addColleague(QStringLiteral("u-wiring-boss"), QStringLiteral("郑洁"));
    auto* pagesOps = dynamic_cast<WorkplaceMainPagesOps*>(m_workplace->mainWindow().mainWork()->pagesOps());
    QVERIFY(pagesOps);
    std::unique_ptr<WorkTaskPage> page(pagesOps->makeTaskPage(nullptr));
    auto* form = qobject_cast<TaskWorkForm*>(page.get());
    QVERIFY(form);
    ContactPersons& people = form->detailPage()->people();
    QVERIFY(dynamic_cast<HubContactPersons*>(&people));
    ActUserGetAllMgr walk(people);
    QList<ActUserGetAllMgrRsp> answers;
    connect(&walk, &ActUserGetAllMgr::sigGetHttpResult, this,
            [&answers](const ActUserGetAllMgrRsp& rsp) { answers << rsp; });
    walk.start(QStringLiteral("u-wiring-staff"), 0);
    QCOMPARE(answers.size(), 1);
    const ActUserGetAllMgrRsp rsp = answers.first();
    QVERIFY(rsp.isSucced);
    QCOMPARE(rsp.managers,
             (QMap<QString, QString>{{QStringLiteral("u-wiring-boss"), QStringLiteral("郑洁")}}));
}

// The main window's title strip, once shown, holds the task search box and the user's head; the
// box's popup is sized by the main window.
void tst_ProgramWiring::titleStripShowsTheProgramsSearchAndHead() {
    WinStyleTitleBarWidget* strip = m_workplace->mainWindow().titleStrip();
    strip->showSearchAndHead();
    auto* box = qobject_cast<SearchBox*>(strip->searchBox());
    QVERIFY(box);
    QVERIFY(qobject_cast<MainHead*>(strip->head()));
    box->lineEdit()->setText(QStringLiteral("z"));
    QVERIFY(box->popup());
    QCOMPARE(box->popup()->hostSize(), m_workplace->mainWindow().size());
    box->lineEdit()->clear();
}

// A page's service-terms link opens the frame's web dialog with the web pages' guarded view; the
// terms of another site go to the desktop's browser instead.
void tst_ProgramWiring::serviceTermsShowInTheGuardedWorkView() {
    QVERIFY(m_rootPages);
    const auto termsDialog = []() -> WebViewDialog* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<WebViewDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    };
    FakeUrlOpener urls;
    m_rootPages->showServiceTerms(QStringLiteral("http://terms.example.com/terms.html"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://terms.example.com/terms.html"))});
    QVERIFY(!termsDialog());
    m_rootPages->showServiceTerms(getApiBaseUrl(0) + QStringLiteral("qtask/html/terms.html"));
    WebViewDialog* dialog = termsDialog();
    QVERIFY(dialog);
    QVERIFY(qobject_cast<WorkWebView*>(dialog->webView()));
    QCOMPARE(urls.opened.size(), 1);
    dialog->close();
}

// A user who may edit the assessment template finds "编辑考核模板" in the main menu's more
// settings; it opens the editor window, and a second time raises the same one.
void tst_ProgramWiring::mainMenuOpensTheTemplateEditorOnce() {
    ActAuthUserAuthRsp authorities;
    authorities.header.error = 0;
    AuthorityRecord kpi;
    kpi.code = 100009;
    authorities.list << kpi;
    AuthorityManager::instance()->slotGetUserAuthInit(authorities);
    // The window carries out what its menu's entries ask.
    MainMenu menu;
    QObject::connect(&menu, &MainMenu::entryChosen, &m_workplace->mainWindow(),
                     &MainWindow::runMainMenuEntry);
    QAction* entry = nullptr;
    for (QAction* a : menu.menu()->actions())
        if (a->menu())
            for (QAction* sub : a->menu()->actions())
                if (sub->text() == QStringLiteral("编辑考核模板"))
                    entry = sub;
    QVERIFY(entry);
    const auto editors = [] {
        QList<AppComWin*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<AppComWin*>(w))
                if (win->windowTitle() == QStringLiteral("编辑考核模板") && win->isVisible())
                    found << win;
        return found;
    };
    QVERIFY(editors().isEmpty());
    entry->trigger();
    QCOMPARE(editors().size(), 1);
    entry->trigger();
    QCOMPARE(editors().size(), 1);
    editors().first()->close();
}

// A work page's link to a report, a cultural wall post or an assessment opens that item's tab in
// its application's detail window: the link runs from the signal hub through the work area to
// the web module.
void tst_ProgramWiring::detailLinkOpensItsApplicationsTab_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("kind");
    QTest::newRow("report") << "report_detail" << 2;
    QTest::newRow("cultural wall") << "culturalwall_detail" << 0;
    QTest::newRow("assessment") << "kpi_detail" << 7;
}

void tst_ProgramWiring::detailLinkOpensItsApplicationsTab() {
    QFETCH(QString, view);
    QFETCH(int, kind);
    WebAppModule* module = WebAppModule::instance();
    QVERIFY(!module->detailTabWindow(kind));
    emit Qv_PublicSignal::instance()->link_to(QStringLiteral("第一项"), QStringLiteral("d-1"), view);
    QPointer<AppDetailTabWin> window = module->detailTabWindow(kind);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pages().size(), 1);
    QCOMPARE(window->pages().first()->detailKey(), QStringLiteral("d-1"));
    // The workplace's web module gives its pages the workplace's services.
    QCOMPARE(window->pages().first()->saves(), m_workplace->webViews().saves);
    QCOMPARE(window->tabs()->tabText(0), QStringLiteral("第一项"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// The user signed in, a colleague writes three messages: the message sync brings them, and the
// recent conversations show that conversation first with the server's unread count.
void tst_ProgramWiring::syncedUnreadMessagesShowInTheRecentList() {
    // A walk above set the settings aside.
    InstallSettings::setFilePath(m_settings);
    initApiUrls();
    MainWindow& main = m_workplace->mainWindow();
    QVERIFY(Downloader::instance());
    QSignalSpy heads(Downloader::instance(), &Downloader::userHeadicoDlFinish);
    QVERIFY(DemoWorkplace::signIn(main, QStringLiteral("lina")));
    // At sign-in the work area made the task pages' form and the mail client's box.
    QVERIFY(qobject_cast<TaskWorkForm*>(main.mainWork()->taskPage()));
    QVERIFY(qobject_cast<EmailBoxForm*>(main.mainWork()->mailPage()));
    // The task page's "新建任务" opens a new-task window of the standalone windows.
    AlonePageManager* pages = AlonePageManager::instance();
    QVERIFY(pages);
    const int newTasks = pages->heldCount(QStringLiteral("newTasks"));
    qobject_cast<TaskWorkForm*>(main.mainWork()->taskPage())->slotAddTask();
    QCOMPARE(pages->heldCount(QStringLiteral("newTasks")), newTasks + 1);
    Im_UserListManager* hub = Im_UserListManager::instance();
    QVERIFY(hub);
    QTRY_VERIFY_WITH_TIMEOUT(hub->isDataLoaded(), 10000);
    QVERIFY(hub->latelyListView());
    Im_LatelyListModel* recent = hub->latelyListView()->latelyModel();
    const QString wangfang = QStringLiteral("u-0003");
    // The heads the sign-in's and the hub's readers find uncached come through the program's
    // downloader.
    const auto headArrived = [&heads](const QString& id) {
        for (const QList<QVariant>& h : heads)
            if (h.first().toString() == id && h.at(1).value<DownloadRsp>().isSucceed)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(headArrived(getUserId()), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(headArrived(wangfang), 10000);
    const auto rowOf = [recent, &wangfang] {
        for (int row = 0; row < recent->rowCount(); ++row)
            if (recent->nodeAt(row)->chatObjectId() == wangfang &&
                recent->nodeAt(row)->chatType() == USER_CHAT_WIDGET)
                return row;
        return -1;
    };
    // Her stored conversation is listed before anything new comes: the new messages must update
    // the entry, not make it.
    QTRY_VERIFY_WITH_TIMEOUT(rowOf() >= 0, 10000);
    const int before = recent->nodeAt(rowOf())->unreadCount();

    ZulMsgManager colleague(QStringLiteral("1.0.7"));
    QSignalSpy in(&colleague, &ZulMsgManager::sigLogin);
    QSignalSpy acked(&colleague, &ZulMsgManager::sigUserChatResp);
    colleague.startService();
    colleague.login(QStringLiteral("wangfang"), QStringLiteral("Demo@2026"), wangfang, ONLINE);
    QTRY_VERIFY_WITH_TIMEOUT(!in.isEmpty(), 5000);
    QCOMPARE(in.first().first().toInt(), 0);
    const QStringList texts = {QStringLiteral("周报发你邮箱了"), QStringLiteral("第三页的数字再核对一下"),
                               QStringLiteral("明早九点前给我回复")};
    for (const QString& text : texts)
        colleague.sendPrivateChat(QStringLiteral("u-0002"), 1,
                                  QUuid::createUuid().toString(QUuid::WithoutBraces), text);
    QTRY_COMPARE_WITH_TIMEOUT(acked.size(), texts.size(), 5000);
    colleague.stop();

    const int expected = serverUnreadCount(wangfang);
    QCOMPARE(expected, before + int(texts.size()));
    QTRY_COMPARE_WITH_TIMEOUT(rowOf(), 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(recent->nodeAt(0)->unreadCount(), expected, 10000);
    QVERIFY(recent->nodeAt(0)->badgeEnabled());
    QCOMPARE(Im_LatelyListDelegate::badgeText(recent->nodeAt(0)->unreadCount()), QString::number(expected));
}

// Each link the root makes between two of its managers, fired at its near end once the user is
// signed in (the test above signed lina in), must change its far end: a link left out of the
// root's build leaves the far end as it was.
void tst_ProgramWiring::signedInLinksReachTheirFarEnds() {
    MainWindow& main = m_workplace->mainWindow();
    Im_UserListManager* hub = Im_UserListManager::instance();
    AlonePageManager* pages = AlonePageManager::instance();
    auto* tasks = qobject_cast<TaskWorkForm*>(main.mainWork()->taskPage());
    auto* panel = qobject_cast<OperatePanelWidget*>(main.operatePanel());
    QVERIFY(hub && hub->latelyListView() && pages && tasks && panel && ImSyncMngr::instance());
    Im_LatelyListModel* recent = hub->latelyListView()->latelyModel();
    QVERIFY(recent->rowCount() > 1);
    LatelyListNode* first = recent->nodeAt(0);
    const int counted = first->unreadCount() + 17;
    // The last conversation is the one closed, so that the first keeps its row for the counts.
    LatelyListNode* last = recent->nodeAt(recent->rowCount() - 1);
    const QString closedId = last->chatObjectId();
    const int closedType = last->chatType();
    const int targetWindows = pages->heldCount(QStringLiteral("taskTargets"));
    QSignalSpy listsRead(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigTaskListReaded);
    // Whatever box a window opened by a link raises is closed, so that a link waits for no one.
    ModalBoxAnswerer boxes(QString(), nullptr);
    // The peer of a window shake is signed in on an engine of its own.
    QVERIFY(MsgChatManager::instance() && MsgChatManager::instance()->pageOps());
    const QString wangfang = QStringLiteral("u-0003");
    ZulMsgManager colleague(QStringLiteral("1.0.7"));
    QSignalSpy in(&colleague, &ZulMsgManager::sigLogin);
    QSignalSpy shaken(&colleague, &ZulMsgManager::sigRemindMsg);
    colleague.startService();
    colleague.login(QStringLiteral("wangfang"), QStringLiteral("Demo@2026"), wangfang, ONLINE);
    QTRY_VERIFY_WITH_TIMEOUT(!in.isEmpty(), 5000);
    // A task sync the pages ask for starts only from an idle one.
    QVERIFY(UserSession::current()->taskSync() && pages->services());
    QTRY_VERIFY_WITH_TIMEOUT(UserSession::current()->taskSync()->isTaskSyncIdle(), 10000);
    QSignalSpy syncStates(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigSyncStatusChange);
    const int wishWindows = pages->heldCount(QStringLiteral("presidentWishes"));
    const auto topLevelsOf = [](const char* windowClass) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->inherits(windowClass) && w->isVisible() ? 1 : 0;
        return n;
    };
    const int searchWindows = topLevelsOf("TaskWorkSearchPage");
    auto* mailBox = qobject_cast<EmailBoxForm*>(main.mainWork()->mailPage());
    QVERIFY(mailBox);
    // Two near ends open a new-task window: each row counts from its own start.
    int newTaskWindows = 0;
    const auto countNewTaskWindows = [&] { newTaskWindows = pages->heldCount(QStringLiteral("newTasks")); };
    const auto newTaskWindowOpened = [&] {
        return pages->heldCount(QStringLiteral("newTasks")) == newTaskWindows + 1;
    };
    // The post bar's unread dot, shown, is cleared when its page is chosen in the work area.
    FunctionTreeItem* postBar = FunctionTreeWidget::findItem(panel->ownRoot(), CheckPostBar);
    QVERIFY(postBar && postBar->itemWidget());
    panel->setUnreadFlagVisible(CheckPostBar, true);
    QVERIFY(!postBar->itemWidget()->unreadLabel()->isHidden());
    // The item menu's sort by priority, descending on its first choice.
    QAction* prioritySort = nullptr;
    for (QAction* a : ItemMenuWidget::instance()->taskActions())
        if (a->data().toInt() == 9)
            prioritySort = a;
    QVERIFY(prioritySort && !prioritySort->isChecked());
    const int prioritySortType = TaskListNames::sortTypeOfKey(QStringLiteral("PriorityDesc"));
    QVERIFY(tasks->sortType() != prioritySortType);
    // What the chat manager announces of a colleague's window shake. The colleague's engine runs
    // in this process and names the signed-in user as its sender.
    QSignalSpy lastChats(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigLastSimpleChatMsg);
    const auto shakeAnnounced = [&] {
        for (const QList<QVariant>& last : lastChats)
            if (last.at(3).toString().contains(QStringLiteral("窗口抖动")))
                return true;
        return false;
    };

    struct Link {
        const char* name;
        std::function<void()> fire;
        std::function<bool()> arrived;
    };
    const Link links[] = {
        {"the chat sync's unread counts reach the recent conversations",
         [&] {
             IMSyncContactInfo info;
             info.id = first->chatObjectId();
             info.groupType = first->chatType();
             info.msgNum = counted;
             emit ImSyncMngr::instance()->sigRecvContactInfo({info}, {});
         },
         [&] { return first->unreadCount() == counted; }},
        {"a plan template of the task page opens the task targets window",
         [&] { tasks->slotTemplateSelected(TARGET_PROJECT_PLAN); },
         [&] { return pages->heldCount(QStringLiteral("taskTargets")) == targetWindows + 1; }},
        {"the panel's read-all reaches the task page of the work area", [&] { emit panel->sigSetTaskRead(); },
         [&] { return !listsRead.isEmpty(); }},
        {"closing a recent conversation removes its row",
         [&] {
             emit Qv_PublicSignal::instance()->sigDeleteLatestTreeItem(closedId,
                                                                       UserChatWidgetType(closedType));
         },
         [&] { return !hub->findLatelyNode(closedId, closedType); }},
        {"a work page's finished task change starts the task sync",
         [&] { pages->services()->startTaskSync(false, false); },
         [&] {
             for (const QList<QVariant>& state : syncStates)
                 if (state.first().value<SyncStatus>() == SYNC_TASK_START)
                     return true;
             return false;
         }},
        {"the title strip's full search opens the task search window",
         [&] { TaskSearchRelay::instance()->openFullTaskSearch(QStringLiteral("预算")); },
         [&] { return topLevelsOf("TaskWorkSearchPage") == searchWindows + 1; }},
        {"the mail box's \"转为任务\" opens a new-task window",
         [&] {
             const QJsonObject request{{"apiName", "transfer_task"},
                                       {"type", ""},
                                       {"params", QJsonObject{{"uuid", "m-wiring"},
                                                              {"title", QStringLiteral("周报")},
                                                              {"content", QStringLiteral("<p>进度</p>")}}}};
             countNewTaskWindows();
             mailBox->webView()->notify(
                 QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
         },
         newTaskWindowOpened},
        {"the panel's \"新建任务\" opens a new-task window",
         [&] {
             countNewTaskWindows();
             panel->createButton()->click();
         },
         newTaskWindowOpened},
        {"the item menu's sort reaches the task page of the work area", [&] { prioritySort->trigger(); },
         [&] { return tasks->sortType() == prioritySortType; }},
        {"a chosen page clears its unread dot in the panel", [&] { main.mainWork()->setCurWidget(4); },
         [&] { return postBar->itemWidget()->unreadLabel()->isHidden(); }},
        {"a culture wish falling due opens its editor",
         [&] { emit main.autoShowPageManager()->cultureWishesDue(); },
         [&] { return pages->heldCount(QStringLiteral("presidentWishes")) == wishWindows + 1; }},
        {"a chat page's window shake reaches its peer",
         [&] { MsgChatManager::instance()->pageOps()->sendShake(wangfang); },
         [&] { return !shaken.isEmpty() && shaken.first().first().toString() == getUserId(); }},
        {"a colleague's window shake reaches the chat manager through the engine",
         [&] { colleague.sendRemind(getUserId(), 1); }, shakeAnnounced},
        // Last: the task page shows a colleague's lists from here on.
        {"a subordinate chosen in the panel shows their tasks in the work area",
         [&] { panel->slotSelectSubordinateSelect(QStringLiteral("王芳"), wangfang); },
         [&] { return tasks->viewedUserId() == wangfang; }},
    };
    // Every row is fired, so that a failure names each link that did not arrive.
    QStringList missed;
    for (const Link& link : links) {
        link.fire();
        if (!QTest::qWaitFor(link.arrived, 5000))
            missed << QString::fromUtf8(link.name);
    }
    colleague.stop();
    panel->slotSelectSubordinateSelect(QString(), getUserId());
    QVERIFY2(missed.isEmpty(),
             qPrintable(QStringLiteral("not arrived: ") + missed.join(QStringLiteral("; "))));
}

// Quitting with the user set offline: the window stops the engine and its owner deletes every
// manager once control is back in the event loop; the window itself stays until the root goes.
// A task detail window of two tabs, which asks before it closes them, goes without asking.
void tst_ProgramWiring::quitHandsTheManagersBackToTheRoot() {
    MainWindow& main = m_workplace->mainWindow();
    main.mainWork()->on_Linkto(QStringLiteral("周报"), QStringLiteral("t-wiring-1"),
                               QStringLiteral("detail"));
    main.mainWork()->on_Linkto(QStringLiteral("月报"), QStringLiteral("t-wiring-2"),
                               QStringLiteral("detail"));
    QPointer<TaskDetailSubPage> detail;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<TaskDetailSubPage*>(w))
            detail = page;
    QVERIFY(detail);
    QCOMPARE(detail->tabCount(), 2);
    ModalBoxAnswerer boxes(QStringLiteral("取消"));
    setUserStatus(OFFLINE);
    main.on_MainQuit();
    QVERIFY(main.isQuitting());
    QVERIFY(!ZulMsgManager::instance());
    QTRY_VERIFY(!Im_UserListManager::instance());
    QTRY_VERIFY(!detail);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!AuthorityManager::instance());
    QVERIFY(!MsgChatManager::instance());
    QVERIFY(!Qv_PublicSignal::instance());
    QVERIFY(!AudioPlayManager::instance());
    QVERIFY(!ZulInterfaceLayer::instance());
    QVERIFY(!ImSyncMngr::instance());
    QVERIFY(!TaskSearchRelay::instance());
    QVERIFY(!WebAppModule::instance());
    QVERIFY(!Dg_InnerSignal::instance());
    QVERIFY(!ItemMenuWidget::instance());
    QVERIFY(!EmailCtrlModel::instance()); // the session's, gone with it
    QCOMPARE(MainWindow::instance(), &main);
    m_workplace.reset();
    QVERIFY(!MainWindow::instance());
    QVERIFY(!HistoryWindowHost::instance());
    QVERIFY(!Downloader::instance());
    QVERIFY(!OrgGroupStore::instance());
    QVERIFY(!DBManager::instance());
}

QTEST_MAIN(tst_ProgramWiring)
#include "tst_ProgramWiring.moc"
