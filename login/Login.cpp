#include "login/Login.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSharedMemory>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/DepartedUser.h"
#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "login/LoginPrompts.h"
#include "login/LoginWebWindows.h"
#include "login/RunningAccount.h"
#include "login/Userframe.h"
#include "platform/ProcessList.h"
#include "storage/DBManager.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/VerifyCode.h"
#include "zul/ZulMsgManager.h"

namespace {

void loginResultCallback(ActLoginRsp* rsp, void* userData) {
    if (userData && rsp)
        static_cast<Login*>(userData)->loginResult(*rsp);
}

QFrame* plainFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QVBoxLayout* column(QWidget* w, int spacing, int l, int t, int r, int b) {
    auto* lay = new QVBoxLayout(w);
    lay->setSpacing(spacing);
    lay->setContentsMargins(l, t, r, b);
    return lay;
}

QHBoxLayout* row(QWidget* w, int spacing, int l, int t, int r, int b) {
    auto* lay = new QHBoxLayout(w);
    lay->setSpacing(spacing);
    lay->setContentsMargins(l, t, r, b);
    return lay;
}

} // namespace

void LoginForm::setupUi(QWidget* window) {
    window->setObjectName(QStringLiteral("Login"));
    window->resize(434, 455);
    window->setWindowTitle(QCoreApplication::translate("Login", "阔文软件"));

    login_border_frame = plainFrame(window, "login_border_frame");
    login_border_frame->setGeometry(0, 0, 429, 449);
    login_border_frame->setFixedSize(429, 449);
    QVBoxLayout* border = column(login_border_frame, 0, 5, 5, 5, 5);
    border->setObjectName(QStringLiteral("loginborderlayout"));

    upframe = plainFrame(login_border_frame, "upframe");
    upframe->setFixedHeight(208);
    border->addWidget(upframe);
    QHBoxLayout* upRow = row(upframe, 0, 0, 0, 0, 0);
    QFrame* allframe = plainFrame(upframe, "allframe");
    upRow->addWidget(allframe);
    QVBoxLayout* all = column(allframe, 0, 0, 0, 0, 0);

    QFrame* titleframe = plainFrame(allframe, "titleframe");
    titleframe->setFixedHeight(30);
    all->addWidget(titleframe);
    QHBoxLayout* title = row(titleframe, 6, 6, 0, 0, 0);
    auto* icon = new QLabel(titleframe);
    icon->setObjectName(QStringLiteral("label"));
    icon->setFixedSize(10, 20);
    icon->setPixmap(QPixmap(QStringLiteral(":/public/wintitleicon.png")));
    icon->setScaledContents(true);
    title->addWidget(icon);
    software_name = new QLabel(QCoreApplication::translate("Login", "阔文软件"), titleframe);
    software_name->setObjectName(QStringLiteral("software_name"));
    title->addWidget(software_name);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    minLogin = new QPushButton(titleframe);
    minLogin->setObjectName(QStringLiteral("minLogin"));
    closelogin = new QPushButton(titleframe);
    closelogin->setObjectName(QStringLiteral("closelogin"));
    for (QPushButton* b : {minLogin, closelogin}) {
        b->setFixedSize(25, 25);
        b->setCursor(Qt::PointingHandCursor);
        title->addWidget(b);
    }
    closelogin->setIconSize(QSize(36, 26));

    QFrame* infoframe = plainFrame(allframe, "infoframe");
    infoframe->setFixedHeight(80);
    all->addWidget(infoframe);
    QVBoxLayout* info = column(infoframe, 5, 0, 20, 0, 0);
    username = new QLabel(QStringLiteral("TextLabel"), infoframe);
    username->setObjectName(QStringLiteral("username"));
    company_name = new QLabel(QStringLiteral("TextLabel"), infoframe);
    company_name->setObjectName(QStringLiteral("company_name"));
    for (QLabel* l : {username, company_name}) {
        l->setFixedHeight(16);
        l->setAlignment(Qt::AlignCenter);
        info->addWidget(l);
    }
    info->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QFrame* iconframe = plainFrame(allframe, "iconframe");
    all->addWidget(iconframe);
    QVBoxLayout* iconLay = column(iconframe, 0, 0, 0, 0, 0);
    QFrame* iconpositionframe = plainFrame(iconframe, "iconpositionframe");
    iconLay->addWidget(iconpositionframe);
    movieLable = plainFrame(iconpositionframe, "movieLable");
    movieLable->setGeometry(164, 5, 90, 90);
    headiconframe = plainFrame(movieLable, "headiconframe");
    headiconframe->setGeometry(5, 5, 80, 80);
    headiconframe->setFixedSize(80, 80);
    statuspb = new QPushButton(iconpositionframe);
    statuspb->setObjectName(QStringLiteral("statuspb"));
    statuspb->setGeometry(203, 80, 18, 18);

    logintabwidget = new QTabWidget(login_border_frame);
    logintabwidget->setObjectName(QStringLiteral("logintabwidget"));
    auto* tabHolder = new QHBoxLayout;
    tabHolder->setContentsMargins(5, 0, 5, 0);
    tabHolder->addWidget(logintabwidget);
    border->addLayout(tabHolder);

    logintab = new QWidget;
    logintab->setObjectName(QStringLiteral("logintab"));
    QVBoxLayout* tabLay = column(logintab, 0, 0, 0, 0, 0);
    QFrame* functionframe = plainFrame(logintab, "functionframe");
    tabLay->addWidget(functionframe);
    QVBoxLayout* func = column(functionframe, 0, 0, 10, 0, 20);

    QFrame* inputframe = plainFrame(functionframe, "inputframe");
    func->addWidget(inputframe);
    QHBoxLayout* inputRow = row(inputframe, 0, 0, 0, 0, 0);
    inputRow->addItem(new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* inputCol = new QVBoxLayout;
    inputCol->setSpacing(0);
    inputRow->addLayout(inputCol);
    inputRow->addItem(new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QFrame* frame5 = plainFrame(inputframe, "frame_5");
    inputCol->addWidget(frame5);
    QVBoxLayout* f5 = column(frame5, 0, 0, 0, 0, 0);
    QFrame* logininputframe = plainFrame(frame5, "logininputframe");
    logininputframe->setFixedHeight(30);
    f5->addWidget(logininputframe);
    QHBoxLayout* acc = row(logininputframe, 0, 0, 0, 0, 0);
    login_account = new Userframe(logininputframe);
    login_account->setObjectName(QStringLiteral("login_account"));
    login_account->setFixedSize(200, 30);
    acc->addWidget(login_account);
    QFrame* passwdinputframe = plainFrame(frame5, "passwdinputframe");
    f5->addWidget(passwdinputframe);
    QHBoxLayout* pw = row(passwdinputframe, 4, 7, 0, 0, 0);
    passwdpushButton = new QPushButton(passwdinputframe);
    passwdpushButton->setObjectName(QStringLiteral("passwdpushButton"));
    passwdpushButton->setFixedSize(17, 18);
    passwdpushButton->setFocusPolicy(Qt::NoFocus);
    pw->addWidget(passwdpushButton);
    login_passwd = new QLineEdit(passwdinputframe);
    login_passwd->setObjectName(QStringLiteral("login_passwd"));
    login_passwd->setFixedHeight(30);
    pw->addWidget(login_passwd);
    loginentryinfoverticalLayout = new QVBoxLayout;
    loginentryinfoverticalLayout->setObjectName(QStringLiteral("loginentryinfoverticalLayout"));
    loginentryinfoverticalLayout->setSpacing(6);
    inputCol->addLayout(loginentryinfoverticalLayout);
    auto* verifycodeLayout = new QVBoxLayout;
    verifycodeLayout->setObjectName(QStringLiteral("verifycode_layout"));
    inputCol->addLayout(verifycodeLayout);

    auto* loginRow = new QHBoxLayout;
    loginRow->setObjectName(QStringLiteral("horizontalLayout_14"));
    loginRow->setContentsMargins(0, 10, 0, 10);
    loginRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    login_button = new QPushButton(QCoreApplication::translate("Login", "登录"), functionframe);
    login_button->setObjectName(QStringLiteral("login_button"));
    login_button->setToolTip(QCoreApplication::translate("Login", "登录"));
    login_button->setFixedSize(196, 30);
    login_button->setCursor(Qt::PointingHandCursor);
    login_button->setFocusPolicy(Qt::ClickFocus);
    loginRow->addWidget(login_button);
    loginRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    func->addLayout(loginRow);
    func->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QFrame* optionsframe = plainFrame(functionframe, "optionsframe");
    optionsframe->setFixedHeight(60);
    func->addWidget(optionsframe);
    checkBox_autologin = new QCheckBox(QCoreApplication::translate("Login", "自动登录"), optionsframe);
    checkBox_autologin->setObjectName(QStringLiteral("checkBox_autologin"));
    checkBox_autologin->setGeometry(110, 4, 71, 16);
    checkBox_remeberpasswd = new QCheckBox(QCoreApplication::translate("Login", "记住密码"), optionsframe);
    checkBox_remeberpasswd->setObjectName(QStringLiteral("checkBox_remeberpasswd"));
    checkBox_remeberpasswd->setGeometry(110, 24, 71, 16);
    register_account = new QPushButton(QCoreApplication::translate("Login", "新企业注册"), optionsframe);
    register_account->setObjectName(QStringLiteral("register_account"));
    register_account->setGeometry(250, 0, 98, 25);
    register_account->setFixedSize(98, 25);
    retrieve_passwd = new QPushButton(QCoreApplication::translate("Login", "找回密码"), optionsframe);
    retrieve_passwd->setObjectName(QStringLiteral("retrieve_passwd"));
    retrieve_passwd->setGeometry(250, 20, 75, 23);
    for (QWidget* w : std::initializer_list<QWidget*>{checkBox_autologin, checkBox_remeberpasswd,
                                                      register_account, retrieve_passwd})
        w->setFocusPolicy(Qt::ClickFocus);
    logintabwidget->addTab(logintab, QStringLiteral("Tab 1"));

    canceltab = new QWidget;
    canceltab->setObjectName(QStringLiteral("canceltab"));
    cancelbutton = new QPushButton(QCoreApplication::translate("Login", "取消"), canceltab);
    cancelbutton->setObjectName(QStringLiteral("cancelbutton"));
    cancelbutton->setGeometry(110, 130, 196, 30);
    cancelbutton->setFixedSize(196, 30);
    logintabwidget->addTab(canceltab, QStringLiteral("Tab 2"));
    logintabwidget->setCurrentIndex(0);

    QMetaObject::connectSlotsByName(window);
}

// ---- construction ----

Login::Login(QSharedMemory* ownSegment, QSharedMemory* secondSegment, ZulMsgManager* manager,
             const ProcessList& processes, IconDownloads* icons, LoginWebWindows* webWindows,
             VerifyCodeFetchers* verifyCodes, QWidget* parent)
    : QWidget(parent), m_actLogin(icons), m_manager(manager), m_webWindows(webWindows),
      m_processes(processes), m_ownSegment(ownSegment), m_secondSegment(secondSegment) {
    m_ui.setupUi(this);
    if (m_secondSegment)
        m_secondSegment->setKey(QStringLiteral("SharedMemoryTest"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/login.qss")));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui.logintabwidget->tabBar()->hide();
    m_ui.canceltab->hide();
    m_ui.minLogin->setFocusPolicy(Qt::NoFocus);
    m_ui.closelogin->setFocusPolicy(Qt::NoFocus);

    m_verifyCode = new VerifyCode(verifyCodes, this);
    m_verifyCode->setObjectName(QStringLiteral("verifyCode"));
    m_ui.loginentryinfoverticalLayout->addWidget(m_verifyCode);
    m_verifyCode->hide();

    m_movieTimer = new QTimer(this);
    m_movieTimer->setInterval(100);
    connect(m_movieTimer, &QTimer::timeout, this, &Login::slotLoadMovie);

    m_statusMenu = new QMenu(this);
    m_onlineAction =
        new QAction(QIcon(QStringLiteral(":/public/Online12.png")), QStringLiteral("在线"), this);
    m_leaveAction = new QAction(QIcon(QStringLiteral(":/public/Leave12.png")), QStringLiteral("离开"), this);
    m_busyAction = new QAction(QIcon(QStringLiteral(":/public/Busy12.png")), QStringLiteral("忙碌"), this);
    m_statusMenu->addAction(m_onlineAction);
    m_statusMenu->addAction(m_leaveAction);
    m_statusMenu->addAction(m_busyAction);
    connect(m_onlineAction, &QAction::triggered, this, &Login::on_onlineAction);
    connect(m_leaveAction, &QAction::triggered, this, &Login::on_leaveAction);
    connect(m_busyAction, &QAction::triggered, this, &Login::on_busyAction);
    m_ui.statuspb->setMenu(m_statusMenu);

    connect(m_ui.login_account, &Userframe::sigUserSelectChange, this, &Login::slotUserSelectChange);
    connect(m_ui.login_account, &Userframe::sigSwitchoverUser, this, &Login::slotUserSelectChange);
    connect(m_ui.cancelbutton, &QPushButton::clicked, this, &Login::slotCancelButtonClicked);
    m_loginCancelled = false;

    fadeIn();
    initLoginArea();
    if (m_manager)
        connect(m_manager, &ZulMsgManager::sigLogin, this, &Login::zulLoginStat);

    if (m_ui.checkBox_autologin->isChecked() && !m_current.loginId.isEmpty())
        on_login_button_clicked();

    setTabOrder(m_ui.login_account, m_ui.login_passwd);
    setTabOrder(m_ui.login_passwd, m_ui.login_button);
    setTabOrder(m_ui.login_button, m_ui.login_account);
    m_ui.login_button->setFocus();
    m_ui.checkBox_autologin->installEventFilter(this);
    m_ui.checkBox_remeberpasswd->installEventFilter(this);
    m_ui.statuspb->installEventFilter(this);
}

Login::~Login() {
    m_movieTimer->stop();
    if (m_findPswdWin)
        m_findPswdWin->deleteLater();
    delete m_head;
    m_head = nullptr;
}

void Login::initLoginArea() {
    loadRememberedAccounts();
    connect(m_ui.register_account, &QPushButton::clicked, this, &Login::registerCompany);
    connect(m_ui.retrieve_passwd, &QPushButton::clicked, this, &Login::retrievePasswd);
    m_ui.register_account->setCursor(Qt::PointingHandCursor);
    m_ui.retrieve_passwd->setCursor(Qt::PointingHandCursor);
    m_ui.login_passwd->setEchoMode(QLineEdit::Password);
    m_ui.login_passwd->setPlaceholderText(tr("密码"));
    showCurrentAccount();
}

void Login::fadeIn() {
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(500);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void Login::fadeOut() {
    m_fade->stop();
    m_fade->setDuration(500);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->start();
}

// ---- accounts shown ----

void Login::setDefaultAccount() {
    m_current.name = QStringLiteral("员工姓名");
    m_current.userIcon = QStringLiteral(":/defaultHeadImg/UnknownPerson.png");
    m_current.company = QStringLiteral("公司名称");
    m_current.companyIcon = QStringLiteral(":/public/DefaultLogo.png");
    m_current.loginState = 1;
    m_current.isSavePassword = true;
    m_current.password.clear();
    m_current.isAutoLogin = true;
}

void Login::loadRememberedAccounts() {
    m_users.clear();
    QStringList notices;
    if (DBUsers* db = DBManager::instance()->userDb()) {
        db->listUsers(m_users);
        notices << db->takeNotice();
    }
    notices << usersDirWriteProblem();
    notices.removeAll(QString());
    // Once the window is up: a reset store or a home where nothing can be saved is said, not
    // left for the user to find out at the next start.
    if (!notices.isEmpty())
        QTimer::singleShot(0, this, [this, notices] { message(notices.join(QLatin1Char('\n')), true); });
    if (m_users.isEmpty()) {
        setDefaultAccount();
        return;
    }
    m_current = m_users.first();
    if (m_current.loginState == 0)
        m_current.loginState = 1;
}

void Login::fillAccountBox() {
    m_ui.login_account->setAccountText(m_current.loginId);
    m_ui.login_account->setUserId(m_current.userId);
    m_ui.login_account->clearUsers();
    for (const DBUserInfo& u : qAsConst(m_users))
        m_ui.login_account->addUser(u);
}

void Login::showAccountValues(const DBUserInfo& a) {
    const QString company = a.company.isEmpty() ? QStringLiteral("公司名称") : a.company;
    m_ui.company_name->setText(m_ui.company_name->fontMetrics().elidedText(company, Qt::ElideRight, 182));
    const QString name = a.name.isEmpty() ? QStringLiteral("员工姓名") : a.name;
    m_ui.username->setText(m_ui.username->fontMetrics().elidedText(name, Qt::ElideRight, 182));
    const QString image = isFileEmpty(a.userIcon) ? defaultManHead() : a.userIcon;
    if (!m_head) {
        m_head = new RoundImageWidget(80, 80, image, a.name, m_ui.headiconframe);
        m_head->setBorder(3, Qt::white);
        m_head->show();
    } else {
        m_head->setImage(image, a.name);
    }
}

void Login::showCurrentAccount() {
    showAccountValues(m_current);
    fillAccountBox();
    setStatusIcon(m_current.loginState);
    if (m_current.isSavePassword)
        m_ui.login_passwd->setText(m_current.password);
    else
        m_ui.login_passwd->clear();
    m_ui.checkBox_remeberpasswd->setChecked(m_current.isSavePassword);
    m_ui.checkBox_autologin->setChecked(m_current.isAutoLogin);
}

void Login::setStatusIcon(int status) {
    m_ui.statuspb->setIconSize(QSize(14, 14));
    const char* path = nullptr;
    switch (status) {
    case 0:
        path = ":/public/Offline14.png";
        break;
    case 1:
        path = ":/public/Online14.png";
        break;
    case 3:
        path = ":/public/Busy14.png";
        break;
    case 4:
        path = ":/public/Leave14.png";
        break;
    default:
        return;
    }
    m_ui.statuspb->setIcon(QIcon(QString::fromLatin1(path)));
    m_ui.statuspb->setProperty("statusIcon", status);
}

void Login::slotUserSelectChange(DBUserInfo info) {
    m_current = info;
    showAccountValues(m_current);
    setStatusIcon(m_current.loginState);
    if (m_current.isSavePassword)
        m_ui.login_passwd->setText(m_current.password);
    else
        m_ui.login_passwd->clear();
    m_ui.checkBox_remeberpasswd->setChecked(m_current.isSavePassword);
    m_ui.checkBox_autologin->setChecked(m_current.isAutoLogin);
    updateVerifyCodeForAccount();
}

// ---- the login flow ----

void Login::message(const QString& text, bool withParent) {
    // Auto-login speaks before the window was ever shown (a saved password that can no longer be
    // read): the notice needs the window behind it, or the user is left with a box and nothing.
    if (withParent && !isVisible())
        show();
    LoginPrompts::current().notice(withParent ? this : nullptr, QStringLiteral("提示"), text);
}

bool Login::isShowingProgress() const { return !m_ui.canceltab->isHidden() && m_ui.logintab->isHidden(); }

void Login::restoreLoginControls() {
    m_waitingForServer = false;
    m_waitingForEngine = false;
    m_ui.canceltab->hide();
    m_ui.logintab->show();
    m_movieTimer->stop();
    m_ui.movieLable->setStyleSheet(QString());
}

void Login::showProgress() {
    m_ui.logintab->hide();
    m_ui.canceltab->show();
    m_movieTimer->start();
}

void Login::on_login_button_clicked() {
    const QString account = m_ui.login_account->accountText().trimmed();
    const QString password = m_ui.login_passwd->text().trimmed();
    if (account.isEmpty()) {
        message(QStringLiteral("请输入用户名后再登录！"));
        return;
    }
    if (password.isEmpty()) {
        message(QStringLiteral("请您输入密码后再登录！"));
        return;
    }
    if (m_waitingForServer || m_waitingForEngine)
        return; // one attempt at a time; the running one is cancelled by its own button
    if (isAccountRunning(account)) {
        message(QStringLiteral("用户已经登录！"));
        return;
    }
    m_loginCancelled = false;
    m_typedAccount = account;
    m_typedPassword = password;
    showProgress();
    m_loginInfo = LoginInfo();
    m_loginInfo.identify = account;
    m_loginInfo.password = password;
    m_loginInfo.code = m_verifyCode->codeText();
    m_loginInfo.loginState = m_current.loginState;
    m_loginInfo.isSavePassword = m_ui.checkBox_remeberpasswd->isChecked();
    m_loginInfo.isAutoLogin = m_ui.checkBox_autologin->isChecked();
    m_loginInfo.attempt = ++m_attempt;
    m_waitingForServer = true;
    m_actLogin.setLoginInfo(m_loginInfo, loginResultCallback, this);
    m_actLogin.start();
}

void Login::loginResult(const ActLoginRsp& rsp) {
    // A reply of an attempt this window has left (cancelled, or superseded) must not touch it.
    if (m_loginCancelled || !m_waitingForServer || rsp.attempt != m_attempt)
        return;
    m_waitingForServer = false;
    switch (rsp.status) {
    case 0:
        successSteps(rsp);
        break;
    case 1:
        removeResignedAccount();
        message(QStringLiteral("该账号当前为离职状态"), false);
        restoreLoginControls();
        break;
    case 3:
        message(rsp.msg);
        m_verifyCode->show();
        recordLoginFailure();
        m_ui.login_passwd->selectAll();
        m_ui.login_passwd->setFocus();
        restoreLoginControls();
        break;
    case 4:
        if (m_verifyCode->isHidden()) {
            m_verifyCode->show();
            recordLoginFailure();
        } else {
            message(rsp.msg);
            recordLoginFailure();
        }
        restoreLoginControls();
        break;
    case 5:
        updatePrompt();
        break;
    default:
        message(rsp.msg);
        restoreLoginControls();
        break;
    }
}

void Login::recoverLockedFile(const QString& path) {
    if (path.isEmpty())
        return;
    const QString lock = path + QStringLiteral(".lock");
    if (!QFile::exists(lock))
        return;
    if (QFile::exists(path))
        QFile::remove(lock);
    else
        QFile::rename(lock, path);
}

void Login::successSteps(const ActLoginRsp& rsp) {
    const UserInfo& u = rsp.user;
    const CompanyInfo& c = rsp.comp;
    // The user's values, gathered for the session the sign-in starts (the engine's login and the
    // user's folder read the ids before it); the token is handed to it with them.
    setApiUserId(u.uuid);
    setApiCompanyId(c.uuid);
    setUserId(u.uuid);
    setAccountId(u.id);
    setUserSignature(u.signature);
    setUserName(u.nick_name);
    setUserAuxText(u.email);
    setUserSex(u.sex);
    setUserHeadIco(u.ico_file);
    setCompanyName(c.full_name);
    setCompanyId(c.uuid);
    setCompanyLogo(c.logo_file);
    setUserEmail(u.f_email);
    setLoginName(u.login_name);
    setMobileClientInstalled(u.install_mobile);

    const QString userDir = currentUserDir();
    if (!userDir.isEmpty())
        recoverLockedFile(userDir + QStringLiteral("cacheData") + QStringLiteral(".ini"));
    recoverLockedFile(userFilePath(1));
    ensureUserSettingsFile();

    if (m_current.loginState == 0)
        m_current.loginState = 1;
    writeRunningAccount();
    if (m_manager) {
        m_waitingForEngine = true;
        m_manager->login(m_typedAccount, m_typedPassword, getUserId(), m_current.loginState);
    }
}

void Login::updatePrompt() {
    if (LoginPrompts::current().acceptUpdate(this)) {
        // Started by its full path in our own folder, never looked up by name.
        const QString updater = QCoreApplication::applicationDirPath() + QStringLiteral("/QuorVane-upd");
        LoginPrompts::current().startDetached(
            updater, QStringList() << (useHttpsScheme() ? QStringLiteral("https") : QStringLiteral("http")));
        close();
        return;
    }
    restoreLoginControls();
}

void Login::removeResignedAccount() {
    QString account = m_ui.login_account->accountText();
    DBUsers* db = DBManager::instance()->userDb();
    if (db && db->findUserId(account))
        removeDepartedUserDir(account, false);
}

void Login::zulLoginStat(int status, UserStatus loginstat, QString describe) {
    if (m_loginCancelled || !m_waitingForEngine)
        return;
    if (status == 0) {
        m_waitingForEngine = false;
        qvLog(LogName::Info)->print(3, "[StatusChange]: zulLoginStat status = %d ", int(loginstat));
        setUserStatus(loginstat);
        m_loginDone = true;
        emit loginsuccess();
        return;
    }
    if (!m_loginDone) {
        message(describe);
        restoreLoginControls();
    }
}

void Login::slotCancelButtonClicked() {
    m_loginCancelled = true;
    if (m_manager)
        m_manager->loginCancel();
    m_actLogin.cancelLogin();
    restoreLoginControls();
}

void Login::recordLoginFailure() {
    const QString account = m_ui.login_account->accountText();
    if (!m_failedAccounts.contains(account))
        m_failedAccounts.append(account);
    m_verifyCode->requestCode(account);
}

void Login::updateVerifyCodeForAccount() {
    m_verifyCode->hide();
    const QString account = m_ui.login_account->accountText();
    if (m_failedAccounts.contains(account)) {
        m_verifyCode->requestCode(account);
        m_verifyCode->show();
    }
}

void Login::on_onlineAction() {
    setStatusIcon(1);
    m_current.loginState = 1;
}

void Login::on_leaveAction() {
    setStatusIcon(4);
    m_current.loginState = 4;
}

void Login::on_busyAction() {
    setStatusIcon(3);
    m_current.loginState = 3;
}

void Login::on_checkBox_autologin_clicked(bool checked) {
    if (checked)
        m_ui.checkBox_remeberpasswd->setChecked(true);
}

void Login::on_checkBox_remeberpasswd_clicked(bool checked) {
    if (!checked)
        m_ui.checkBox_autologin->setChecked(false);
}

// ---- running accounts ----

bool Login::isAccountRunning(const QString& account) {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return RunningAccount::isRunning(m_ownSegment, account, m_processes, program);
}

bool Login::isAccountInProcess(const QString& pidText, const QString& account) {
    return RunningAccount::isInProcess(m_ownSegment, pidText, account);
}

void Login::writeRunningAccount() { RunningAccount::write(m_ownSegment, m_typedAccount); }

// ---- registration and password retrieval ----

void Login::registerCompany() {
    if (!m_webWindows)
        return;
    QPointer<Login> self(this);
    QWidget* win = m_webWindows->makeRegistrationWindow([self](const QString& accountId) {
        if (self)
            self->registrationClosed(accountId);
    });
    hide();
    win->show();
}

void Login::registrationClosed(const QString& accountId) {
    m_current.loginId = accountId;
    m_current.password.clear();
    if (!accountId.isEmpty()) {
        setDefaultAccount();
        showCurrentAccount();
        m_ui.login_passwd->clear();
        m_ui.checkBox_remeberpasswd->setChecked(true);
        m_ui.checkBox_autologin->setChecked(true);
    }
    show();
}

void Login::retrievePasswd() {
    if (m_findPswdWin) {
        m_findPswdWin->raise();
        m_findPswdWin->activateWindow();
        m_findPswdWin->show();
        return;
    }
    if (!m_webWindows)
        return;
    QPointer<Login> self(this);
    m_findPswdWin =
        m_webWindows->makePasswordWindow(apiUrls().passwordPageUrl, [self](const QString& accountId) {
            if (self)
                self->slotLoginAfterFindPswd(accountId);
        });
    connect(m_findPswdWin, &QObject::destroyed, this, &Login::slotDeleteFindPswdWin);
    m_findPswdWin->show();
}

void Login::slotLoginAfterFindPswd(QString accountId) {
    m_ui.login_account->setAccountText(accountId);
    m_ui.login_account->setUserId(accountId);
    DBUserInfo info;
    if (DBUsers* db = DBManager::instance()->userDb())
        db->getUserByLoginId(accountId, info);
    slotUserSelectChange(info);
    if (m_findPswdWin)
        m_findPswdWin->close();
    raise();
    activateWindow();
    show();
}

void Login::slotDeleteFindPswdWin() { m_findPswdWin = nullptr; }

// ---- window behaviour ----

void Login::slotLoadMovie() {
    ++m_movieFrame;
    if (m_movieFrame > 10)
        m_movieFrame = 1;
    m_ui.movieLable->setStyleSheet(
        QStringLiteral("QFrame{border-image: url(:/public/login%1.png);}").arg(m_movieFrame));
}

void Login::closeWidget() {
    fadeOut();
    connect(m_fade, &QPropertyAnimation::finished, this, &Login::sigMainQuit, Qt::UniqueConnection);
}

void Login::on_closelogin_clicked() { closeWidget(); }

void Login::on_minLogin_clicked() { showMinimized(); }

void Login::closeEvent(QCloseEvent* event) {
    closeWidget();
    event->ignore();
}

bool Login::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            on_login_button_clicked();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::WindowDeactivate)
        m_ui.login_account->setDownArrow();
    return QWidget::event(e);
}

bool Login::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress &&
        (watched == m_ui.checkBox_autologin || watched == m_ui.checkBox_remeberpasswd ||
         watched == m_ui.statuspb))
        m_ui.login_account->setDownArrow();
    return QWidget::eventFilter(watched, e);
}

void Login::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    setFocus();
    m_dragging = true;
    m_pressPos = e->pos();
}

void Login::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

void Login::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging)
        return;
    const QPoint g = e->globalPos();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->availableGeometry().contains(g)) {
        m_lastGlobal = g;
        move(g - m_pressPos);
    } else {
        QCursor::setPos(m_lastGlobal);
    }
}
