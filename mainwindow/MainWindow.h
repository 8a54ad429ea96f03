#pragma once
// The client's one top-level window. Its owner builds it hidden, last of the long-lived managers
// it is given (see MainWindowParts); it lays out the workplace (title strip, operate panel, work
// area) and takes the login window over. After a successful login it has its owner start the
// user's session, starts the per-login services and shows itself maximised. Every way out ends
// in one release sequence.

#include "app/SessionValues.h"
#include "login/Login.h"
#include "mainwindow/ExitHost.h"
#include "mainwindow/HopeWord.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/UpdaterProcesses.h"
#include "ui/frame/TitleStripOps.h"
#include "ui/frame/WinMainWidget.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>

class AlonePageManager;
class AuthorityManager;
class AutoShowPageManager;
class CollapseOperatePanelWidget;
class DBManager;
class EventHandlingManager;
class ExitPaths;
class FileDownTransferManager;
class HotKeyManager;
class ImSyncMngr;
class Im_UserListManager;
class MainWork;
class MsgChatManager;
class OnlineStateAutoChange;
class OperatePanelWidget;
class ProgramStarter;
class QPushButton;
class QSharedMemory;
class QSplitter;
class Qv_PublicSignal;
class Trayicon;
class WinStyleTitleBarWidget;
class ZulHubEngineLink;
class ZulMsgManager;
class pushMsgManager;

class MainWindow : public WinMainWidget, private ExitHost, private TitleStripOps {
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowParts& parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    static MainWindow* instance();
    bool isQuitting() const;

    Login* loginWindow() const { return m_login; }
    ZulMsgManager* msgManager() const { return m_msgManager; }
    bool isSignedIn() const { return m_started; }
    MainWork* mainWork() const { return m_mainWork; }
    WinStyleTitleBarWidget* titleStrip() const { return m_titleStrip; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* operatePanel() const;
    QWidget* collapsePanel() const;
    QPushButton* collapseButton() const { return m_collapseButton; }
    bool isCollapsed() const { return m_collapsed; }
    Trayicon* trayIcon() const { return m_trayIcon; }
    HotKeyManager* hotKeyManager() const { return m_hotKeyManager; }
    OnlineStateAutoChange* onlineStateAutoChange() const { return m_onlineStateAutoChange; }
    ExitPaths* exitPaths() const { return m_exit; }
    AutoShowPageManager* autoShowPageManager() const { return m_autoShowPageManager; }

signals:
    void sigSignedIn();

public slots:
    void showTaskPage();
    void on_MainQuit();
    void on_LogOut();
    void on_AnotherLogin();
    void on_changeUserLogin();
    void offNotifyQuit();
    void loginResHandle(int status, UserStatus loginstat, QString describe);
    void slotTokenExpired();
    void slotForceUpdate();
    void slotShowForceUpdate();
    void appUpdateCheck();
    void slotActGetAppUpdateInfo(int result, bool newer);
    void dataInitAfterShow();
    void slotGetNavigationObjUnread(int appType = 0);
    void slotDealNavigationUnread(bool ok, int asked, const QHash<int, bool>& flags);
    void slotSetHopewordDisplay(int result, const QList<HopeWord>& words);
    void updateHopewords(QString hwstr);
    void slotGetSessionSetting(bool ok, const QList<SettingContactInfo>& settings);
    void slotReloadUserListData(QString uid, int userstat, int devtp, bool notice = false);
    void slotDeleteClearLogThread();
    void on_MainShow();
    void on_MainHide();
    void on_UserInfoUpdate(QString id);
    void slotCollapseBtnShowPosition(QSize size);
    void slotCollapseSingleView();
    // Carries out a drop-down menu entry the menu itself does not (MainMenu::entryChosen).
    void runMainMenuEntry(int code);

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* makeMainMenu() override;

private:
    // The title strip's search box, head and dash-board.
    QWidget* makeSearchBox(QWidget* parent) override;
    QWidget* makeHead(QWidget* parent) override;
    void refreshHead(QWidget* head, const QString& name, const QString& second,
                     const QString& headImage) override;
    void openDashBoard() override;

    // Ways out.
    int ask(Prompt prompt, const QString& text) override;
    void log(int level, const QString& line) override;
    void hideWindows() override;
    bool loginWindowExists() const override;
    void saveDeptOpenStates() override;
    void sendLogout(bool awaitAnswer) override;
    void reconnectEngine() override;
    void clearAutoLogin() override;
    void removeUserData() override;
    void releaseManagers() override;
    void releaseRest() override;
    bool startNewInstance() override;
    bool startUpdater() override;
    QString programPath() const override;

    // Unhooks and stops the engine (its owner deletes it), then detaches the running-account
    // segments.
    void stopEngine();
    void startHopeWordRequest();
    void startSessionSettingRequest();
    void rebuildSessionSettings();
    void readNoticeSettings();

    OperatePanelWidget* m_operatePanel = nullptr;
    CollapseOperatePanelWidget* m_collapsePanel = nullptr;
    MainWork* m_mainWork = nullptr;
    WinStyleTitleBarWidget* m_titleStrip = nullptr;
    QPushButton* m_collapseButton = nullptr;
    bool m_collapsed = false;
    // Deletes the managers at the release; never null.
    ManagerOwner* m_owner = nullptr;
    DBManager& m_stores;
    WebViewDeps m_webViews;
    ProgramStarter* m_programs = nullptr;
    ZulMsgManager* m_msgManager = nullptr;
    EventHandlingManager* m_eventManager = nullptr;
    AlonePageManager* m_alonePageManager = nullptr;
    AuthorityManager* m_authorityManager = nullptr;
    Im_UserListManager* m_userListManager = nullptr;
    MsgChatManager* m_msgChatManager = nullptr;
    AutoShowPageManager* m_autoShowPageManager = nullptr;
    FileDownTransferManager* m_fileDownTransferManager = nullptr; // attachment downloads, after login
    Qv_PublicSignal* m_publicSignal = nullptr;
    Trayicon* m_trayIcon = nullptr;
    pushMsgManager* m_pushMsgManager = nullptr;
    // The owner's link of the engine to the signal hub, detached when the engine stops.
    ZulHubEngineLink* m_hubLink = nullptr;
    // The updaters this window started; ended at quit.
    UpdaterProcesses m_updaters;
    HotKeyManager* m_hotKeyManager = nullptr;
    OnlineStateAutoChange* m_onlineStateAutoChange = nullptr;
    QSharedMemory* m_sharedMemory1 = nullptr;
    QSharedMemory* m_sharedMemory2 = nullptr;
    QSplitter* m_splitter = nullptr;
    QPointer<Login> m_login;
    bool m_started = false;
    ExitPaths* m_exit = nullptr;
    // Answers of a request started before the last one are dropped.
    int m_hopeWordRequest = 0;
    int m_sessionSettingRequest = 0;
};
