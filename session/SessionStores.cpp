#include "session/SessionStores.h"

#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "im/store/DbMsgSetting.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "org/DBOrg.h"
#include "org/SelfGroupFile.h"
#include "storage/DBManager.h"
#include "task/store/DBTask.h"
#include "task/store/DBTaskDraft.h"

namespace {
template <class Store> std::unique_ptr<Store> openFor(const QString& userId, const char* fileName) {
    return std::make_unique<Store>(DBManager::perUserDbPathFor(userId, fileName),
                                   DBManager::databasePasswordFor(userId));
}
} // namespace

SessionStores::SessionStores(const QString& userId)
    : m_org(openFor<DBOrg>(userId, DBFile::Org)), m_task(openFor<DBTask>(userId, DBFile::Task)),
      m_taskDraft(openFor<DBTaskDraft>(userId, DBFile::TaskDraft)),
      m_chatRecord(openFor<DBChatRecord>(userId, DBFile::ChatRecord)),
      m_chatContact(openFor<DBChatContact>(userId, DBFile::ChatContact)),
      m_inbox(openFor<DBInbox>(userId, DBFile::Inbox)),
      m_inboxContact(openFor<DbInBoxContact>(userId, DBFile::InboxContact)),
      m_mailDraft(openFor<DBMailDraft>(userId, DBFile::MailDraft)),
      m_setting(openFor<DbMsgSetting>(userId, DBFile::Setting)),
      m_groupsPath(DBManager::perUserDbPathFor(userId, DBFile::Groups)) {}

SessionStores::~SessionStores() { closeStores(); }

SelfGroupFile* SessionStores::groupsFile() {
    QMutexLocker locker(&m_groupsMutex);
    if (!m_groups && !m_groupsPath.isEmpty())
        m_groups = std::make_unique<SelfGroupFile>(m_groupsPath, *this);
    return m_groups.get();
}

void SessionStores::closeStores() {
    {
        QMutexLocker locker(&m_groupsMutex);
        m_groups.reset();
        m_groupsPath.clear();
    }
    m_setting.reset();
    m_mailDraft.reset();
    m_inboxContact.reset();
    m_inbox.reset();
    m_chatContact.reset();
    m_chatRecord.reset();
    m_taskDraft.reset();
    m_task.reset();
    m_org.reset();
}
