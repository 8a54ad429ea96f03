#include "mainwindow/MainWindow.h"

#include "api/ApiUrls.h"
#include "app/ClearLog.h"
#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/ConfigXml.h"
#include "app/DepartedUser.h"
#include "app/FileLogger.h"
#include "app/ImRecords.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/groupacts/ActQmsgSettingGet.h"
#include "im/store/DbMsgSetting.h"
#include "im/sync/pushMsgManager.h"
#include "login/Login.h"
#include "mail/client/EmailCtrlModel.h"
#include "mainwindow/AutoShowPageManager.h"
#include "mainwindow/ExitPaths.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/ManagerOwner.h"
#include "mainwindow/OnlineStateAutoChange.h"
#include "mainwindow/ProgramStarter.h"
#include "mainwindow/StartRules.h"
#include "mainwindow/Trayicon.h"
#include "mainwindow/UpdaterProcesses.h"
#include "org/DBOrg.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/OperatePanelWidget.h"
#include "personal/HotKeyManager.h"
#include "posts/ActGetAppUpdateInfo.h"
#include "posts/ActGetNotice.h"
#include "posts/ActHopeWordGet.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "sync/ImSyncMngr.h"
#include "sync/SyncManager.h"
#include "sync/SyncStartup.h"
#include "task/selectors/SearchBox.h"
#include "transfer/FileDownTransferManager.h"
#include "transfer/FileTransferManager.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "web/WebAppModule.h"
#include "zul/ZulHubEngineLink.h"
#include "zul/ZulMsgManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSharedMemory>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {
MainWindow* g_mainWindow = nullptr;

constexpr int kUnreadDelayMs = 30000;
constexpr int kFirstUpdateCheckMs = 600000;
constexpr int kUpdateCheckPeriodMs = 86400000;

QStringList schemeArgument() { return {useHttpsScheme() ? QStringLiteral("https") : QStringLiteral("http")}; }

QString settingsPath() { return userFilePath(1); }
} // namespace

MainWindow* MainWindow::instance() { return g_mainWindow; }

MainWindow::MainWindow(const MainWindowParts& parts, QWidget* parent)
    : WinMainWidget(parent), m_operatePanel(parts.operatePanel), m_collapsePanel(parts.collapsePanel),
      m_mainWork(parts.mainWork), m_owner(parts.owner), m_stores(*parts.stores), m_webViews(parts.webViews),
      m_programs(parts.programs), m_msgManager(parts.msgManager), m_eventManager(parts.eventManager),
      m_alonePageManager(parts.alonePages), m_authorityManager(parts.authorities),
      m_userListManager(parts.contactsHub), m_msgChatManager(parts.chatManager),
      m_autoShowPageManager(parts.autoShowPages), m_publicSignal(parts.publicSignal),
      m_pushMsgManager(parts.pushManager), m_hubLink(parts.hubLink), m_sharedMemory1(parts.ownSegment),
      m_sharedMemory2(parts.secondSegment), m_login(parts.login) {
    // The login window made by the program's sign-in comes with its segments.
    m_sharedMemory1->setParent(this);
    m_sharedMemory2->setParent(this);
    g_mainWindow = this;

    QWidget* content = centralWidget();
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("MainWindow"));
    resize(994, 700);
    setMinimumSize(994, 0);
    setMouseTracking(true);
    auto* vbox = new QVBoxLayout(content);
    vbox->setObjectName(QStringLiteral("verticalLayout_2"));
    vbox->setSpacing(0);
    vbox->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    vbox->addLayout(grid);
    setWindowTitle(QStringLiteral("阔文科技"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));

    m_operatePanel->setMinimumWidth(53);
    m_operatePanel->setMaximumWidth(300);
    m_collapsePanel->hide();
    m_splitter = new QSplitter(this);
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    m_collapseButton = new QPushButton(this);
    m_collapseButton->setObjectName(QStringLiteral("m_collapseButton"));
    m_collapseButton->setFixedSize(10, 31);
    m_collapseButton->setFocusPolicy(Qt::StrongFocus);
    m_collapseButton->setMouseTracking(true);
    m_titleStrip = new WinStyleTitleBarWidget(this, this);
    vbox->insertWidget(0, m_titleStrip);
    m_splitter->addWidget(m_operatePanel);
    m_splitter->addWidget(m_mainWork);
    grid->addWidget(m_collapsePanel, 0, 0);
    grid->addWidget(m_splitter, 0, 1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    hide();

    connect(m_mainWork, &MainWork::sig_sizeChange, this, &MainWindow::slotCollapseBtnShowPosition);
    connect(m_collapseButton, &QPushButton::clicked, this, &MainWindow::slotCollapseSingleView);
    connect(m_publicSignal, &Qv_PublicSignal::sigChangeUserLogin, this, &MainWindow::on_changeUserLogin);
    connect(m_publicSignal, &Qv_PublicSignal::sigUserInfoUpdate, this, &MainWindow::on_UserInfoUpdate);

    m_autoShowPageManager->setMainWork(m_mainWork);
    // There is no user guide to wait for: the culture wish follows the authorities.
    connect(m_authorityManager, &AuthorityManager::authGetFinish, m_autoShowPageManager,
            &AutoShowPageManager::slotAuthoritiesKnown);
    connect(m_autoShowPageManager, &AutoShowPageManager::cultureWishesDue, this,
            [this] { runMainMenuEntry(MainMenu::PresidentWishes); });
    connect(m_pushMsgManager, &pushMsgManager::sigNotifyEPersonStatus, this, &MainWindow::offNotifyQuit);
    // A setting changed on another client of this user applies now, not at the next sign-in.
    connect(m_pushMsgManager, &pushMsgManager::sigSessionSettingPushed, this,
            [this](const QString&, int) { startSessionSettingRequest(); });
    connect(m_pushMsgManager, &pushMsgManager::sigAdditionalReportContent, m_autoShowPageManager,
            &AutoShowPageManager::slotAdditionalReportContent);

    m_exit = new ExitPaths(this, this);

    connect(m_login, &Login::sigMainQuit, this, &MainWindow::on_MainQuit);
    connect(m_login, &Login::loginsuccess, this, &MainWindow::showTaskPage);
}

MainWindow::~MainWindow() {
    // Written only while someone is signed in: a departed user's folder is gone for good.
    if (m_started && !getUserId().isEmpty() && m_splitter) {
        QVariantList sizes;
        for (int s : m_splitter->sizes())
            sizes << s;
        QSettings(settingsPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("navigationSplitterSizes"), sizes);
    }
    delete m_login;
    delete m_trayIcon;
    m_trayIcon = nullptr;
    delete m_onlineStateAutoChange;
    m_onlineStateAutoChange = nullptr;
    stopEngine();
    m_updaters.endAll();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

QWidget* MainWindow::operatePanel() const { return m_operatePanel; }
QWidget* MainWindow::collapsePanel() const { return m_collapsePanel; }

bool MainWindow::isQuitting() const { return m_exit && m_exit->isReleased(); }

QMenu* MainWindow::makeMainMenu() {
    auto* menu = new MainMenu(this);
    connect(menu, &MainMenu::entryChosen, this, &MainWindow::runMainMenuEntry);
    return menu->menu();
}

void MainWindow::runMainMenuEntry(int code) {
    if (code == MainMenu::OnlineUpgrade) {
        startUpdater();
        return;
    }
    if (code == MainMenu::KpiTemplate) {
        if (WebAppModule* module = WebAppModule::instance())
            module->openKpiTemplateEditor();
        return;
    }
    AlonePageManager* pages = m_alonePageManager;
    if (!pages)
        return;
    switch (code) {
    case MainMenu::SeparationMgr:
        pages->showSeparationMgr();
        break;
    case MainMenu::PresidentWishes:
        pages->showPresidentWishes();
        break;
    case MainMenu::ProductBlog:
        pages->openGuidePlat();
        break;
    case MainMenu::Advice:
        pages->showAdviceWin();
        break;
    case MainMenu::About:
        pages->showAboutWin();
        break;
    default:
        break;
    }
}

QWidget* MainWindow::makeSearchBox(QWidget* parent) { return new SearchBox(0, m_webViews, m_stores, parent); }

QWidget* MainWindow::makeHead(QWidget* parent) {
    auto* head = new MainHead(parent);
    head->setUserInfo(getUserName(), getUserHeadIco(), getUserStatus());
    return head;
}

void MainWindow::refreshHead(QWidget* head, const QString& name, const QString&, const QString& headImage) {
    if (auto* h = qobject_cast<MainHead*>(head))
        h->setUserNameAndPhoto(name, headImage);
}

void MainWindow::openDashBoard() {
    if (WebAppModule* module = WebAppModule::instance())
        module->openDashboard();
}

// ---- Start after login ------------------------------------------------------------------

void MainWindow::showTaskPage() {
    if (m_started)
        return;
    m_started = true;
    // The per-login services: the file transfers, the mail manager's log-in listener, the first
    // contact synchronisation.
    UserSession& session = m_owner->startSession();
    m_mainWork->makeWorkPages();

    auto* clearLog = new ClearLogThread;
    connect(clearLog, &ClearLogThread::ClearLogFinished, this, &MainWindow::slotDeleteClearLogThread);
    clearLog->start(QThread::InheritPriority);

    m_fileDownTransferManager = new FileDownTransferManager(this);
    if (m_userListManager)
        m_userListManager->createListViews();

    connect(m_msgManager, &ZulMsgManager::sigLogin, this, &MainWindow::loginResHandle);
    connect(m_msgManager, &ZulMsgManager::sigAnotherLogin, this, &MainWindow::on_AnotherLogin);
    connect(m_msgManager, &ZulMsgManager::sigChangeUserSatus, this, &MainWindow::slotReloadUserListData,
            Qt::QueuedConnection);
    // Each finished synchronisation step tells the task views what changed. The log-in
    // listeners of both synchronisation managers are connected with the catch-up below.
    session.taskSync()->setSyncFinishCallback([](ESyncType type, QStringList& ids) {
        StartRules::emitTaskChange(Qv_PublicSignal::instance(), int(type), ids);
    });
    connect(m_msgManager, &ZulMsgManager::sigLogin, session.mailWindows(), &EmailCtrlModel::on_userLogin,
            Qt::UniqueConnection);

    readNoticeSettings();

    m_trayIcon = new Trayicon(nullptr);
    connect(m_trayIcon, &Trayicon::sig_quit, this, &MainWindow::on_MainQuit);
    connect(m_trayIcon, &Trayicon::sig_openMainDisplay, this, &MainWindow::on_MainShow);

    m_hotKeyManager = new HotKeyManager(quintptr(winId()), this);
    m_onlineStateAutoChange = new OnlineStateAutoChange(nullptr);

    m_collapsePanel->initDragDropWidget();
    m_operatePanel->initFunctionTree();
    m_titleStrip->showSearchAndHead();

    QTimer::singleShot(0, this, &MainWindow::dataInitAfterShow);
    connect(m_publicSignal, &Qv_PublicSignal::sigAppIsUpdated, this,
            [this](EAppType type) { slotGetNavigationObjUnread(int(type)); });
    QTimer::singleShot(kUnreadDelayMs, this, [this] { slotGetNavigationObjUnread(0); });
    QTimer::singleShot(kFirstUpdateCheckMs, this, &MainWindow::appUpdateCheck);

    setWindowTitle(getCompanyName());
    setTitleText(getCompanyName());

    connect(m_publicSignal, &Qv_PublicSignal::sigTokenExpired, this, &MainWindow::slotTokenExpired);
    connect(m_publicSignal, &Qv_PublicSignal::sigForceUpdate, this, &MainWindow::slotForceUpdate);
    connect(m_pushMsgManager, &pushMsgManager::sigUpdateHopewords, this, &MainWindow::updateHopewords);

    if (m_login) {
        m_login->hide();
        m_login->deleteLater();
        m_login = nullptr;
    }
    // The stores catch up with what changed while the client was away.
    SyncStartup::afterLogin(m_msgManager, session.taskSync());
    showMaximized();
    activateWindow();

    const int width = QGuiApplication::primaryScreen()
                          ? QGuiApplication::primaryScreen()->availableGeometry().width()
                          : 1920;
    QVariantList fallback;
    for (int s : StartRules::defaultSplitterSizes(width))
        fallback << s;
    QList<int> sizes;
    const QVariantList stored = QSettings(settingsPath(), QSettings::IniFormat)
                                    .value(QStringLiteral("navigationSplitterSizes"), fallback)
                                    .toList();
    for (const QVariant& v : stored)
        sizes << v.toInt();
    m_splitter->setSizes(sizes);
    emit sigSignedIn();
}

void MainWindow::readNoticeSettings() {
    QSettings s(settingsPath(), QSettings::IniFormat);
    setAttnOnlineNotice(s.value(QStringLiteral("attnonlinenotice"), false).toBool());
    setHintVoiceNotice(s.value(QStringLiteral("hintvoicenotice"), false).toBool());
    setTaskUpdateNotice(s.value(QStringLiteral("taskupdatenotice"), true).toBool());
    setDisappearSecs(s.value(QStringLiteral("disappearsecs"), 5).toInt());
    setTransferSavePath(s.value(QStringLiteral("transfersavepath"), defaultFileRecvDir()).toString());
    rebuildSessionSettings();
    setShowSmsPrompt(s.value(QStringLiteral("IsShowSmsPrompt"), true).toBool());
}

void MainWindow::rebuildSessionSettings() {
    QList<SettingContactInfo> stored;
    if (DbMsgSetting* db = m_stores.settingDb())
        db->getSettings(stored);
    QList<SettingContactInfo> on;
    for (const SettingContactInfo& s : qAsConst(stored)) {
        if (s.isNoDisturb)
            on << s;
    }
    setSessionSettings(on);
}

void MainWindow::dataInitAfterShow() {
    // The managers are null once handed back: a quit may come before this runs.
    Im_UserListManager* hub = m_userListManager;
    if (hub)
        hub->loadInitialData();
    if (m_authorityManager) {
        if (hub)
            connect(m_authorityManager, &AuthorityManager::adminsGetFinish, hub,
                    [hub](QStringList& admins) { hub->createIsManager(admins); });
        m_authorityManager->startQueries();
    }
    if (ImSyncMngr* chatSync = ImSyncMngr::instance())
        chatSync->syncContact();
    m_mainWork->initTask();
    m_mainWork->initInbox();
    startHopeWordRequest();
    startSessionSettingRequest();
}

void MainWindow::startHopeWordRequest() {
    const int serial = ++m_hopeWordRequest;
    auto* act = new ActHopeWordGet(1);
    connect(act, &ActHopeWordGet::sigGetHttpResult, this, [this, serial](const ActHopeWordGetRsp& rsp) {
        if (serial != m_hopeWordRequest)
            return;
        QList<HopeWord> words;
        for (const HopeWordItem& w : rsp.list)
            words.append(HopeWord{w.uuid, w.content, w.speakerName, w.jobName});
        slotSetHopewordDisplay(rsp.error, words);
    });
    act->setAutoDelete(true);
    act->start();
}

void MainWindow::startSessionSettingRequest() {
    // The action also stores what it brings.
    const int serial = ++m_sessionSettingRequest;
    auto* act = new ActQmsgSettingGet(m_stores);
    connect(act, &ActQmsgSettingGet::sigGetHttpResult, this, [this, serial](const ActQmsgSettingGetRsp& rsp) {
        if (serial == m_sessionSettingRequest)
            slotGetSessionSetting(rsp.success, rsp.list);
    });
    act->setAutoDelete(true);
    act->start();
}

void MainWindow::slotSetHopewordDisplay(int result, const QList<HopeWord>& words) {
    m_titleStrip->setPromptText(StartRules::hopeWordText(result, words));
}

void MainWindow::updateHopewords(QString hwstr) { m_titleStrip->setPromptText(hwstr); }

void MainWindow::slotGetSessionSetting(bool ok, const QList<SettingContactInfo>& settings) {
    if (!ok)
        return;
    // A record of another account (a late answer after switching accounts) is not this user's.
    const QString me = getUserId();
    QList<SettingContactInfo> own;
    QList<SettingContactInfo> on;
    QList<SettingContactInfo> off;
    for (const SettingContactInfo& s : settings) {
        if (!s.userId.isEmpty() && s.userId != me)
            continue;
        own << s;
        (s.isNoDisturb ? on : off) << s;
    }
    addSessionSettings(on);
    removeSessionSettings(off);
    if (m_publicSignal)
        emit m_publicSignal->sigSessionSettingChanged(own);
}

void MainWindow::slotReloadUserListData(QString uid, int userstat, int devtp, bool notice) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (isUserListReloadPending() && userstat != 0 && uid == getUserId()) {
        if (hub)
            hub->slotUpdateData();
        setUserListReloadPending(false);
    }
    if (hub)
        hub->changeUserOnline(uid, userstat, devtp, notice);
}

void MainWindow::slotGetNavigationObjUnread(int appType) {
    auto* act = new ActGetNotice;
    connect(act, &ActGetNotice::sigGetHttpResult, this, [this](const ActGetNoticeRsp& rsp) {
        QHash<int, bool> flags;
        for (auto it = rsp.reminders.cbegin(); it != rsp.reminders.cend(); ++it)
            flags.insert(it.key(), it.value());
        slotDealNavigationUnread(rsp.isSucced, rsp.type, flags);
    });
    act->setAutoDelete(true);
    act->setNoticeType(appType);
    act->start();
}

void MainWindow::slotDealNavigationUnread(bool ok, int asked, const QHash<int, bool>& flags) {
    OperatePanelWidget* panel = m_operatePanel;
    if (!ok)
        return;
    const auto setFlag = [panel](int checkType, bool visible) {
        panel->setUnreadFlagVisible(CheckType(checkType), visible);
    };
    if (asked != 0) {
        setFlag(StartRules::checkTypeForAppType(asked), flags.value(asked, false));
        return;
    }
    for (int type = 1; type <= 6; ++type)
        setFlag(StartRules::checkTypeForAppType(type), flags.value(type, false));
}

void MainWindow::appUpdateCheck() {
    QTimer::singleShot(kUpdateCheckPeriodMs, this, &MainWindow::appUpdateCheck);
    auto* act = new ActGetAppUpdateInfo;
    connect(act, &ActGetAppUpdateInfo::sigGetHttpResult, this, [this](const ActGetAppUpdateInfoRsp& rsp) {
        slotActGetAppUpdateInfo(rsp.error, rsp.hasNewVersion);
    });
    act->setAutoDelete(true);
    act->start();
}

void MainWindow::slotActGetAppUpdateInfo(int result, bool newer) {
    if (result == 0 && newer)
        startUpdater();
}

void MainWindow::slotDeleteClearLogThread() {
    if (QObject* thread = sender())
        thread->deleteLater();
}

// ---- Window -------------------------------------------------------------------------------

void MainWindow::on_MainShow() {
    if (isMinimized())
        showNormal();
    else
        show();
    activateWindow();
    raise();
}

void MainWindow::on_MainHide() { hide(); }

void MainWindow::on_UserInfoUpdate(QString id) {
    if (id != getUserId() || !m_titleStrip->head())
        return;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (const Im_UserItemData* user = hub ? hub->findUserItem(id) : nullptr)
        m_titleStrip->refreshHead(user->name(), QString(), user->headImage());
}

void MainWindow::slotCollapseBtnShowPosition(QSize size) {
    m_collapseButton->move(width() - size.width(), size.height() + 25);
}

void MainWindow::slotCollapseSingleView() {
    if (getViewedUserId() != getUserId())
        return;
    m_collapsePanel->setVisible(!m_collapsed);
    m_operatePanel->setVisible(m_collapsed);
    m_collapsed = !m_collapsed;
    // Its arrow points the way the next click folds the panel.
    m_collapseButton->setProperty("collapsed", m_collapsed);
    m_collapseButton->style()->unpolish(m_collapseButton);
    m_collapseButton->style()->polish(m_collapseButton);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (QSettings(settingsPath(), QSettings::IniFormat)
            .value(QStringLiteral("offplatedisplay"), false)
            .toBool()) {
        log(3, QStringLiteral("closeEvent 2*****************************************"));
        on_MainQuit();
        return;
    }
    // Without a notification area a hidden window could not be found again.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

// ---- Ways out ------------------------------------------------------------------------------

void MainWindow::on_MainQuit() { m_exit->onMainQuit(); }
void MainWindow::on_LogOut() { m_exit->onLogOut(); }
void MainWindow::on_AnotherLogin() { m_exit->onAnotherLogin(); }
void MainWindow::on_changeUserLogin() { m_exit->onChangeUserLogin(); }
void MainWindow::offNotifyQuit() { m_exit->offNotifyQuit(); }
void MainWindow::slotTokenExpired() { m_exit->onTokenExpired(); }
void MainWindow::slotForceUpdate() { m_exit->onForceUpdate(); }
void MainWindow::slotShowForceUpdate() { m_exit->showForceUpdate(); }

void MainWindow::loginResHandle(int status, UserStatus, QString describe) {
    if (m_exit->loginResult(status, describe)) {
        startHopeWordRequest();
        startSessionSettingRequest();
    }
}

int MainWindow::ask(Prompt prompt, const QString& text) {
    switch (prompt) {
    case Prompt::TokenExpired:
        return askYesNoBox(this, QStringLiteral("阔文任务管理软件"), text, QStringLiteral("重新登录"),
                           QStringLiteral("稍后询问"), 0)
                   ? kNo
                   : kYes;
    case Prompt::AnotherLogin:
        return execTwoButtonBoxNoParent(nullptr, QStringLiteral("下线通知"), QIcon(), text,
                                        QStringLiteral("重新登录"), QStringLiteral("退出程序"), 0);
    case Prompt::LoginVerdict:
        return execOneButtonBox(this, QStringLiteral("下线通知"), text, QStringLiteral("确定"), 0);
    case Prompt::AccountRemoved:
        return execCloseBox(this, QStringLiteral("提示"), text, 1);
    case Prompt::ForceUpdate:
        return execOneButtonBox(this, QStringLiteral("软件升级"), text, QStringLiteral("立即升级"), 0);
    case Prompt::SwitchStartFailed:
        return execCloseBox(nullptr, QStringLiteral("切换用户"), text, 1);
    case Prompt::ReloginStartFailed:
        return execCloseBox(nullptr, QStringLiteral("重新登录"), text, 1);
    }
    return 0;
}

void MainWindow::log(int level, const QString& line) {
    LoggerRegistry::instance()
        ->getLogger(QString::fromLatin1(LogName::Info), QString())
        ->print(level, "%s", line.toUtf8().constData());
}

void MainWindow::hideWindows() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        w->hide();
    hide();
}

bool MainWindow::loginWindowExists() const { return !m_login.isNull(); }

void MainWindow::saveDeptOpenStates() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return;
    QHash<QString, bool> states;
    for (auto it = hub->allDeptItems().cbegin(); it != hub->allDeptItems().cend(); ++it)
        states.insert(it.key(), it.value()->isExpanded());
    if (DBOrg* db = m_stores.orgDb())
        db->saveDeptOpenStates(states);
}

void MainWindow::sendLogout(bool awaitAnswer) {
    if (!m_msgManager) {
        if (awaitAnswer)
            QTimer::singleShot(0, this, &MainWindow::on_LogOut);
        return;
    }
    if (awaitAnswer)
        connect(m_msgManager, &ZulMsgManager::sigUserLogout, this, &MainWindow::on_LogOut,
                Qt::UniqueConnection);
    m_msgManager->sendLogout();
}

void MainWindow::reconnectEngine() {
    if (m_msgManager)
        m_msgManager->reconnect(12);
}

void MainWindow::clearAutoLogin() {
    DBUsers* db = m_stores.userDb();
    DBUserInfo info;
    if (db && db->getUserById(getUserId(), info)) {
        info.isAutoLogin = false;
        db->saveUser(info);
    }
}

void MainWindow::removeUserData() {
    removeDepartedUserDir(getUserId(), true);
    setUserId(QString());
}

void MainWindow::releaseManagers() {
    // An updater window left open would outlive the client for good.
    m_updaters.endAll();
    delete FileTransferManager::instance();
    if (m_mainWork)
        m_mainWork->closeSubPage();
    delete m_trayIcon;
    m_trayIcon = nullptr;
    // Its signal may be what brought us here: the engine goes once control is back in the loop.
    stopEngine();
    if (m_login) {
        m_login->hide();
        m_login->deleteLater();
        m_login = nullptr;
    }
    // Its synchronisation threads report through the signal hub: they end before the hub goes.
    m_owner->endSession();
    m_msgChatManager = nullptr;
    m_alonePageManager = nullptr;
    m_eventManager = nullptr;
    m_userListManager = nullptr;
    m_authorityManager = nullptr;
    m_publicSignal = nullptr;
    m_pushMsgManager = nullptr;
    m_autoShowPageManager = nullptr;
    m_owner->releaseManagers();
}

void MainWindow::stopEngine() {
    // Once: an owner's link goes with its managers, which may be released before the window.
    if (m_hubLink)
        std::exchange(m_hubLink, nullptr)->detach();
    if (m_msgManager) {
        // The stop waits a bounded time for the engine's threads; the engine is its owner's to delete.
        m_msgManager->stop();
        m_msgManager = nullptr;
    }
    // Only after the engine's threads ended. A new instance's login window must not find this
    // client's account still running.
    m_sharedMemory2->detach();
    m_sharedMemory1->detach();
}

void MainWindow::releaseRest() {
    if (m_onlineStateAutoChange)
        m_onlineStateAutoChange->deleteLater();
    m_onlineStateAutoChange = nullptr;
    QCoreApplication::quit();
}

QString MainWindow::programPath() const { return QCoreApplication::applicationFilePath(); }

bool MainWindow::startNewInstance() {
    if (m_programs)
        return m_programs->startDetached(programPath(), schemeArgument());
    return QProcess::startDetached(programPath(), schemeArgument());
}

bool MainWindow::startUpdater() {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/QuorVane-upd");
    if (m_programs)
        return m_programs->startDetached(program, schemeArgument());
    return m_updaters.start(program, schemeArgument());
}
