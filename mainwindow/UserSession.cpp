/*
 * Sets up one user's share of the process and takes it down again. The constructor writes the
 * login values to the session values, opens the stores, then makes the managers and installs the
 * two synchronisations as the process's instances, keeping the ones they replace. The destructor
 * ends the transfers first, puts the replaced instances back and closes the stores last, when the
 * managers that it resets are gone.
 */
#include "mainwindow/UserSession.h"

#include "app/SessionValues.h"
#include "im/chatmgr/ChatManagerTransferOps.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "transfer/FileTransferManager.h"

namespace {
UserSession* g_current = nullptr;
} // namespace

UserSession::Values UserSession::signedInValues() { return {apiUserId(), apiCompanyId(), apiToken()}; }

UserSession* UserSession::current() { return g_current; }

UserSession::UserSession(const Values& values, const WebViewDeps& webViews, DirectoryLookup* directory,
                         Transfers transfers)
    : m_values(values) {
    g_current = this;
    setApiUserId(values.userId);
    setUserId(values.userId);
    setApiCompanyId(values.companyId);
    setCompanyId(values.companyId);
    setApiToken(values.token);
    openStores();
    m_taskSync = std::make_unique<SyncManager>();
    m_previousTaskSync = SyncManager::install(m_taskSync.get());
    m_mailSync = std::make_unique<SyncInBoxManager>();
    m_previousMailSync = SyncInBoxManager::install(m_mailSync.get());
    m_mailCuts = std::make_unique<MailBodyCuts>();
    m_mailWindows = std::make_unique<EmailCtrlModel>(webViews, directory);
    if (transfers == Transfers::Start) {
        m_transferChats = std::make_unique<ChatManagerTransferOps>();
        // Has no parent and is held by a QPointer, so it may be deleted before the session ends;
        // the destructor then deletes null, which does nothing.
        m_transfers = new FileTransferManager(*m_transferChats, nullptr);
        m_transfers->startTransport();
    }
}

UserSession::~UserSession() {
    // The transfers first: their transport's threads call back into the chat windows.
    delete m_transfers.data();
    m_mailWindows.reset();
    m_mailCuts.reset();
    // The previous instance goes back in before the manager is destroyed, so that the installed
    // one is not a deleted object.
    SyncInBoxManager::install(m_previousMailSync);
    m_mailSync.reset();
    SyncManager::install(m_previousTaskSync);
    m_taskSync.reset();
    DBManager::instance()->closeUserStores();
    // A session made while this one lived has taken g_current over and keeps it.
    if (g_current == this)
        g_current = nullptr;
}

FileTransferManager* UserSession::transfers() const { return m_transfers.data(); }

void UserSession::openStores() {
    DBManager* db = DBManager::instance();
    // Stores opened before this session for another user (or before sign-in, in no folder)
    // would keep their files; those of this very user stay, with whatever holds them.
    if (db->hasOpenUserStores() && db->storesOpenedFor() != m_values.userId)
        db->closeUserStores();
    // The returned stores are not used here: the calls only get them opened now.
    db->orgDb();
    db->taskDb();
    db->taskDraftDb();
    db->chatRecordDb();
    db->chatContactDb();
    db->inboxDb();
    db->inboxContactDb();
    db->mailDraftDb();
    db->settingDb();
    db->groupsStore();
}
