#include "session/UserSession.h"

#include "im/chatmgr/ChatManagerTransferOps.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "session/SessionStores.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "transfer/FileTransferManager.h"

#include <utility>

namespace {
UserSession* g_current = nullptr;
} // namespace

UserSession* UserSession::current() { return g_current; }

UserSession::Values UserSession::signedInValues() { return {apiUserId(), apiCompanyId(), apiToken()}; }

UserSession::UserSession(DBManager& manager, const Values& values, const WebViewDeps& webViews,
                         DirectoryLookup* directory, Transfers transfers)
    : m_manager(manager), m_userId(values.userId), m_values(SignedInValues::takeGathered()) {
    g_current = this;
    m_values.token = values.token;
    m_values.apiUserId = values.userId;
    m_values.userId = values.userId;
    m_values.apiCompanyId = values.companyId;
    m_values.companyId = values.companyId;
    // Current before anything starts that builds a request or opens a file of the user.
    m_previousValues = SignedInValues::makeCurrent(&m_values);
    openStores();
    m_taskSync = std::make_unique<SyncManager>(*m_stores);
    m_mailSync = std::make_unique<SyncInBoxManager>(*m_stores);
    m_mailCuts = std::make_unique<MailBodyCuts>();
    m_mailWindows = std::make_unique<EmailCtrlModel>(webViews, m_manager, directory, m_mailSync.get());
    if (transfers == Transfers::Start) {
        m_transferChats = std::make_unique<ChatManagerTransferOps>(m_manager);
        m_transfers = new FileTransferManager(*m_transferChats, nullptr);
        m_transfers->startTransport();
    }
}

void UserSession::release() {
    if (std::exchange(m_released, true))
        return;
    // The transfers first: their transport's threads call back into the chat windows.
    delete m_transfers.data();
    m_mailWindows.reset();
    m_mailCuts.reset();
    m_mailSync.reset();
    m_taskSync.reset();
    closeStores();
}

UserSession::~UserSession() {
    release();
    // The threads that read the values have ended: from now on the accessors answer empty.
    SignedInValues::makeCurrent(m_previousValues);
    if (g_current == this)
        g_current = nullptr;
}

FileTransferManager* UserSession::transfers() const { return m_transfers.data(); }

void UserSession::openStores() {
    m_stores = std::make_unique<SessionStores>(m_userId);
    m_previousStores = m_manager.useStores(m_stores.get());
}

void UserSession::closeStores() {
    if (!m_stores)
        return;
    // The pool's jobs end first; then the getters answer what was in place before.
    m_manager.closeUserStores();
    m_manager.useStores(m_previousStores);
    m_stores.reset();
}
