#include "mainwindow/MainWindow.h"

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/ConfigXml.h"
#include "app/DepartedUser.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "login/ActVerifyCode.h"
#include "login/Login.h"
#include "login/RunningAccount.h"
#include "org/OrgStoreHooks.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "sync/SyncStartup.h"
#include "zul/ZulHubEngineLink.h"
#include "zul/ZulMsgManager.h"

#include <QApplication>
#include <QLabel>
#include <QSharedMemory>
#include <QThread>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    // First of all: actions and HTTP exchanges move themselves to this thread.
    *mainThreadHolder() = QThread::currentThread();
    setApiBuild(readConfigXmlElement(QStringLiteral("buildId")));
    initApiUrls();
    qRegisterMetaType<UserStatus>("UserStatus");
    qRegisterMetaType<SettingContactInfo>("SettingContactInfo");
    qRegisterMetaType<DBUserInfo>("DBUserInfo");
    registerHubMetaTypes();
    m_hub = new Qv_PublicSignal(this);

    setDepartedAccountDelete([](const QString& userId) {
        DBUsers* db = DBManager::instance()->userDb();
        return db && db->deleteUser(userId);
    });
    VerifyCodeGetFetcher::install();
    // The account actions read and write their one person in the organisation store.
    OrgStoreHooks::install();
    // The org store's groups for the engine layer, the task sync for the pushes.
    SyncStartup::install();

    m_zul = new ZulMsgManager(readAppVersion(), this);
    // Presence chosen through the hub reaches the engine, and its login result the hub.
    m_hubLink = std::make_unique<ZulHubEngineLink>(m_zul);
    installHubEngineLink(m_hubLink.get());
    m_zul->startService();
    // Group answers and pushes are taken off the engine's queues from the start; the pushes are
    // handled once the contacts are loaded.
    ZulInterfaceLayer::instance();
    m_push = new pushMsgManager(this, m_zul);

    // Segments of killed clients would otherwise be read as accounts signed in elsewhere.
    RunningAccount::removeLeftovers();
    m_ownSegment = new QSharedMemory(this);
    m_secondSegment = new QSharedMemory(this);
    m_login = new Login(m_ownSegment, m_secondSegment, m_zul, nullptr);
    connect(m_login, &Login::loginsuccess, this, &MainWindow::slotLoginSuccess);
    connect(m_login, &Login::sigMainQuit, this, &MainWindow::slotMainQuit);
    m_login->show();
    m_login->activateWindow();
}

MainWindow::~MainWindow()
{
    delete m_login;
    installHubEngineLink(nullptr);
    // The engine's threads end before the segments and the hub go.
    delete m_zul;
    m_zul = nullptr;
    m_ownSegment->detach();
    m_secondSegment->detach();
}

void MainWindow::slotLoginSuccess()
{
    if (m_login) {
        m_login->hide();
        m_login->deleteLater();
    }
    m_signedIn = true;
    if (!m_signedInLabel) {
        setWindowTitle(QStringLiteral("阔文"));
        auto* layout = new QVBoxLayout(this);
        m_signedInLabel = new QLabel(this);
        m_signedInLabel->setObjectName(QStringLiteral("signedInLabel"));
        m_signedInLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_signedInLabel);
        resize(480, 200);
    }
    m_signedInLabel->setText(QStringLiteral("%1（%2）已登录").arg(getUserName(), getCompanyName()));
    show();
    SyncStartup::afterLogin(m_zul);
    emit sigSignedIn();
}

void MainWindow::slotMainQuit() { qApp->quit(); }
