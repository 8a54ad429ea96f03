#include "tests/support/TestStores.h"

#include "app/SessionValues.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "im/store/DbMsgSetting.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "org/DBOrg.h"
#include "task/store/DBTask.h"
#include "task/store/DBTaskDraft.h"

#include <QMutexLocker>

TestStores::TestStores(StoreDamageNotice* damage) : m_manager(damage) {
    if (DBManager* db = DBManager::instance())
        m_previous = db->useStores(this);
}

TestStores::~TestStores() {
    closeStores();
    if (DBManager* db = DBManager::instance())
        db->useStores(m_previous);
}

template <class Store> Store* TestStores::open(std::unique_ptr<Store>& held, const char* fileName) {
    if (Store* given = slot<Store>().loadAcquire())
        return given;
    const QString path = DBManager::perUserDbPath(fileName);
    // No user, no folder: as outside a session, nothing to answer.
    if (path.isEmpty())
        return nullptr;
    QMutexLocker locker(&m_mutex);
    if (!held)
        held = std::make_unique<Store>(path, DBManager::databasePasswordFor(apiUserId()));
    return held->dbPath() == path ? held.get() : nullptr;
}

DBOrg* TestStores::orgDb() { return open(m_org, DBFile::Org); }
DBTask* TestStores::taskDb() { return open(m_task, DBFile::Task); }
DBTaskDraft* TestStores::taskDraftDb() { return open(m_taskDraft, DBFile::TaskDraft); }
DBChatRecord* TestStores::chatRecordDb() { return open(m_chatRecord, DBFile::ChatRecord); }
DBChatContact* TestStores::chatContactDb() { return open(m_chatContact, DBFile::ChatContact); }
DBInbox* TestStores::inboxDb() { return open(m_inbox, DBFile::Inbox); }
DbInBoxContact* TestStores::inboxContactDb() { return open(m_inboxContact, DBFile::InboxContact); }
DBMailDraft* TestStores::mailDraftDb() { return open(m_mailDraft, DBFile::MailDraft); }
DbMsgSetting* TestStores::settingDb() { return open(m_setting, DBFile::Setting); }

void TestStores::closeStores() {
    QMutexLocker locker(&m_mutex);
    m_org.reset();
    m_task.reset();
    m_taskDraft.reset();
    m_chatRecord.reset();
    m_chatContact.reset();
    m_inbox.reset();
    m_inboxContact.reset();
    m_mailDraft.reset();
    m_setting.reset();
}
