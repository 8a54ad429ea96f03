#include "session/UserSession.h"

#include "im/chatmgr/ChatManagerTransferOps.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "im/store/DbMsgSetting.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "org/DBOrg.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "task/store/DBTask.h"
#include "task/store/DBTaskDraft.h"
#include "transfer/FileTransferManager.h"

#include <utility>

namespace {
UserSession* g_current = nullptr;
} // namespace

UserSession* UserSession::current() { return g_current; }

UserSession::Values UserSession::signedInValues() { return {apiUserId(), apiCompanyId(), apiToken()}; }

UserSession::UserSession(const Values& values, const WebViewDeps& webViews, DirectoryLookup* directory,
                         Transfers transfers)
    : m_userId(values.userId), m_values(SignedInValues::takeGathered()) {
    g_current = this;
    m_values.token = values.token;
    m_values.apiUserId = values.userId;
    m_values.userId = values.userId;
    m_values.apiCompanyId = values.companyId;
    m_values.companyId = values.companyId;
    // Current before anything starts that builds a request or opens a file of the user.
    m_previousValues = SignedInValues::makeCurrent(&m_values);
    openStores();
    m_taskSync = std::make_unique<SyncManager>();
    m_mailSync = std::make_unique<SyncInBoxManager>();
    m_mailCuts = std::make_unique<MailBodyCuts>();
    m_mailWindows = std::make_unique<EmailCtrlModel>(webViews, directory, m_mailSync.get());
    if (transfers == Transfers::Start) {
        m_transferChats = std::make_unique<ChatManagerTransferOps>();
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
    if (DBManager* db = DBManager::instance())
        db->closeUserStores();
}

UserSession::~UserSession() {
    release();
    // What went after the release may have opened a store of the user again.
    if (DBManager* db = DBManager::instance())
        db->closeUserStores();
    // The threads that read the values have ended: from now on the accessors answer empty.
    SignedInValues::makeCurrent(m_previousValues);
    if (g_current == this)
        g_current = nullptr;
}

FileTransferManager* UserSession::transfers() const { return m_transfers.data(); }

void UserSession::openStores() {
    DBManager* db = DBManager::instance();
    // Stores opened before this session for another user (or before sign-in, in no folder)
    // would keep their files; those of this very user stay, with whatever holds them.
    if (db->hasOpenUserStores() && db->storesOpenedFor() != m_userId)
        db->closeUserStores();
    db->openUserStore<DBOrg>(m_userId, DBFile::Org);
    db->openUserStore<DBTask>(m_userId, DBFile::Task);
    db->openUserStore<DBTaskDraft>(m_userId, DBFile::TaskDraft);
    db->openUserStore<DBChatRecord>(m_userId, DBFile::ChatRecord);
    db->openUserStore<DBChatContact>(m_userId, DBFile::ChatContact);
    db->openUserStore<DBInbox>(m_userId, DBFile::Inbox);
    db->openUserStore<DbInBoxContact>(m_userId, DBFile::InboxContact);
    db->openUserStore<DBMailDraft>(m_userId, DBFile::MailDraft);
    db->openUserStore<DbMsgSetting>(m_userId, DBFile::Setting);
    db->openGroupsStore(m_userId);
}
