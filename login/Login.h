#pragma once
// The login window and the controller of one login: checks the typed input, refuses an account
// that another running client holds, runs the login action, reacts to each reply status,
// stores the session values, starts the messaging-engine login and announces success.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/SessionValues.h"
#include "login/ActLogin.h"
#include "storage/DBUsers.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPropertyAnimation;
class QPushButton;
class QSharedMemory;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class RoundImageWidget;
class Userframe;
class VerifyCode;
class VerifyCodeFetchers;

class IconDownloads;
class LoginWebWindows;
class ProcessList;
class ZulMsgManager;

// The widgets of the login window, by the names the style sheet and the tests use.
struct LoginForm {
    QFrame* login_border_frame = nullptr;
    QFrame* upframe = nullptr;
    QLabel* software_name = nullptr;
    QPushButton* minLogin = nullptr;
    QPushButton* closelogin = nullptr;
    QLabel* username = nullptr;
    QLabel* company_name = nullptr;
    QFrame* movieLable = nullptr;
    QFrame* headiconframe = nullptr;
    QPushButton* statuspb = nullptr;
    QTabWidget* logintabwidget = nullptr;
    QWidget* logintab = nullptr;
    QWidget* canceltab = nullptr;
    Userframe* login_account = nullptr;
    QPushButton* passwdpushButton = nullptr;
    QLineEdit* login_passwd = nullptr;
    QVBoxLayout* loginentryinfoverticalLayout = nullptr;
    QPushButton* login_button = nullptr;
    QCheckBox* checkBox_autologin = nullptr;
    QCheckBox* checkBox_remeberpasswd = nullptr;
    QPushButton* register_account = nullptr;
    QPushButton* retrieve_passwd = nullptr;
    QPushButton* cancelbutton = nullptr;
    void setupUi(QWidget* window);
};

class Login : public QWidget {
    Q_OBJECT
public:
    // `processes` finds the clients running an account and `icons` (null: none) fetches the
    // uncached pictures of a sign-in's reply; both outlive the window. Without `webWindows` the
    // registration and the password retrieval open nothing; without `verifyCodes` (which outlives
    // the window too) the verification strip fetches no pictures.
    Login(QSharedMemory* ownSegment, QSharedMemory* secondSegment, ZulMsgManager* manager,
          const ProcessList& processes, IconDownloads* icons, LoginWebWindows* webWindows = nullptr,
          VerifyCodeFetchers* verifyCodes = nullptr, QWidget* parent = nullptr);
    ~Login() override;

    void loginResult(const ActLoginRsp& rsp);

    void showCurrentAccount();
    void setDefaultAccount();
    void loadRememberedAccounts();
    void fillAccountBox();
    void setStatusIcon(int status);
    bool isAccountRunning(const QString& account);
    bool isAccountInProcess(const QString& pidText, const QString& account);
    void writeRunningAccount();
    void removeResignedAccount();
    void recordLoginFailure();
    void updateVerifyCodeForAccount();

    // State seen by tests and the main window.
    const DBUserInfo& currentAccount() const { return m_current; }
    const QList<DBUserInfo>& rememberedAccounts() const { return m_users; }
    const QStringList& failedAccounts() const { return m_failedAccounts; }
    bool isLoginDone() const { return m_loginDone; }
    bool isLoginCancelled() const { return m_loginCancelled; }
    bool isShowingProgress() const;
    int movieFrame() const { return m_movieFrame; }
    ActLogin& loginAction() { return m_actLogin; }
    const LoginForm& form() const { return m_ui; }
    VerifyCode* verifyCode() const { return m_verifyCode; }
    QWidget* findPasswordWindow() const { return m_findPswdWin; }

signals:
    void loginsuccess();
    void sigMainQuit();

public slots:
    void on_login_button_clicked();
    void slotCancelButtonClicked();
    void zulLoginStat(int status, UserStatus loginstat, QString describe);
    void on_onlineAction();
    void on_leaveAction();
    void on_busyAction();
    void on_checkBox_autologin_clicked(bool checked);
    void on_checkBox_remeberpasswd_clicked(bool checked);
    void slotUserSelectChange(DBUserInfo info);
    void slotLoadMovie();
    void closeWidget();
    void on_closelogin_clicked();
    void on_minLogin_clicked();
    void registerCompany();
    void registrationClosed(const QString& accountId);
    void retrievePasswd();
    void slotLoginAfterFindPswd(QString accountId);
    void slotDeleteFindPswdWin();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void message(const QString& text, bool withParent = true);
    void restoreLoginControls();
    void showProgress();
    void successSteps(const ActLoginRsp& rsp);
    void updatePrompt();
    void fadeIn();
    void fadeOut();
    void initLoginArea();
    void showAccountValues(const DBUserInfo& account);
    static void recoverLockedFile(const QString& path);

    ActLogin m_actLogin;
    LoginForm m_ui;
    ZulMsgManager* m_manager = nullptr;
    LoginWebWindows* m_webWindows = nullptr;
    const ProcessList& m_processes;
    QSharedMemory* m_ownSegment = nullptr;
    QSharedMemory* m_secondSegment = nullptr;
    QString m_typedAccount;
    QString m_typedPassword;
    LoginInfo m_loginInfo;
    DBUserInfo m_current;
    QList<DBUserInfo> m_users;
    QMenu* m_statusMenu = nullptr;
    QAction* m_onlineAction = nullptr;
    QAction* m_leaveAction = nullptr;
    QAction* m_busyAction = nullptr;
    VerifyCode* m_verifyCode = nullptr;
    QStringList m_failedAccounts;
    QTimer* m_movieTimer = nullptr;
    int m_movieFrame = 0;
    bool m_loginDone = false;
    bool m_loginCancelled = false;
    bool m_waitingForServer = false;
    bool m_waitingForEngine = false;
    int m_attempt = 0;
    QPropertyAnimation* m_fade = nullptr;
    RoundImageWidget* m_head = nullptr;
    QPointer<QWidget> m_findPswdWin;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_lastGlobal;
};
