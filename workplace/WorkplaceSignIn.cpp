#include "workplace/WorkplaceSignIn.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/Login.h"
#include "login/RunningAccount.h"
#include "login/ServerVerifyCodes.h"
#include "mainwindow/LegacyUserDb.h"
#include "mainwindow/StartPreparation.h"
#include "storage/DBManager.h"
#include "transfer/Downloader.h"
#include "zul/ZulHubEngineLink.h"
#include "zul/ZulMsgManager.h"

#include <QSharedMemory>

WorkplaceSignIn::WorkplaceSignIn(LoginWebWindows* loginPages, LastChatRecordLookup& chatRecords)
    : m_stores(std::make_unique<DBManager>(&m_storeResetNotice)) {
    StartPreparation::prepareProcess();
    // What the login window asks of its neighbours: the verification picture and the account
    // list's head pictures.
    m_verifyCodes = std::make_unique<ServerVerifyCodes>();
    m_downloader = std::make_unique<Downloader>();

    m_msgManager = std::make_unique<ZulMsgManager>(apiBuild());
    m_hubLink = std::make_unique<ZulHubEngineLink>(m_msgManager.get());
    m_publicSignal = std::make_unique<Qv_PublicSignal>(m_hubLink.get(), &chatRecords);

    m_ownSegment = new QSharedMemory;
    m_secondSegment = new QSharedMemory;
    m_msgManager->startService();
    LegacyUserDb::migrate(usersDir());
    // Segments of killed clients would otherwise be read as accounts signed in elsewhere.
    RunningAccount::removeLeftovers();
    m_login = new Login(m_ownSegment, m_secondSegment, m_msgManager.get(), m_processes, m_downloader.get(),
                        loginPages, m_verifyCodes.get());
    m_login->show();
    m_login->activateWindow();
}

WorkplaceSignIn::~WorkplaceSignIn() {
    if (!m_handedOver) {
        delete m_login.data();
        delete m_ownSegment.data();
        delete m_secondSegment.data();
    }
    destroyManagers();
}

Login* WorkplaceSignIn::login() const { return m_login; }
QSharedMemory* WorkplaceSignIn::ownSegment() const { return m_ownSegment; }
QSharedMemory* WorkplaceSignIn::secondSegment() const { return m_secondSegment; }

void WorkplaceSignIn::handOverLoginWindow() { m_handedOver = true; }

void WorkplaceSignIn::destroyManagers() {
    m_publicSignal.reset();
    m_hubLink.reset();
    m_msgManager.reset();
}
