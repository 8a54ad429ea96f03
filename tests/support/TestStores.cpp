/*
 * Answers each per-user store from one of two places: the override a test has set for that kind,
 * or a SessionStores opened on first demand for the current user. The per-kind methods only hand a
 * member pointer and a file name to answer(), which does the choosing. The constructor puts the
 * object in place as DBManager's source and the destructor puts the former one back. One mutex
 * guards the two lazily made objects, the opened session stores and the groups file.
 */
#include "tests/support/TestStores.h"

#include "app/SessionValues.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "im/store/DbMsgSetting.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "org/DBOrg.h"
#include "org/SelfGroupFile.h"
#include "session/SessionStores.h"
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

template <class Store> Store* TestStores::answer(Store* (SessionStores::*kind)(), const char* fileName) {
    // An override wins before the user, the lock or the opened stores are looked at, so it answers
    // even with no user.
    if (Store* given = slot<Store>().loadAcquire())
        return given;
    const QString path = DBManager::perUserDbPath(fileName);
    // No user, no folder: as outside a session, nothing to answer.
    if (path.isEmpty())
        return nullptr;
    QMutexLocker locker(&m_mutex);
    if (!m_opened)
        m_opened = std::make_unique<SessionStores>(apiUserId());
    Store* store = (m_opened.get()->*kind)();
    // The opened stores stay with the user they were made for. Once the request user changes, the
    // two paths differ and the answer is null rather than another user's store.
    return store && store->dbPath() == path ? store : nullptr;
}

DBOrg* TestStores::orgDb() { return answer(&SessionStores::orgDb, DBFile::Org); }
DBTask* TestStores::taskDb() { return answer(&SessionStores::taskDb, DBFile::Task); }
DBTaskDraft* TestStores::taskDraftDb() { return answer(&SessionStores::taskDraftDb, DBFile::TaskDraft); }
DBChatRecord* TestStores::chatRecordDb() { return answer(&SessionStores::chatRecordDb, DBFile::ChatRecord); }
DBChatContact* TestStores::chatContactDb() {
    return answer(&SessionStores::chatContactDb, DBFile::ChatContact);
}
DBInbox* TestStores::inboxDb() { return answer(&SessionStores::inboxDb, DBFile::Inbox); }
DbInBoxContact* TestStores::inboxContactDb() {
    return answer(&SessionStores::inboxContactDb, DBFile::InboxContact);
}
DBMailDraft* TestStores::mailDraftDb() { return answer(&SessionStores::mailDraftDb, DBFile::MailDraft); }
DbMsgSetting* TestStores::settingDb() { return answer(&SessionStores::settingDb, DBFile::Setting); }

// Its own file rather than the opened session's, so that the members are read from the org
// store this answers (an override included).
SelfGroupFile* TestStores::groupsFile() {
    const QString path = DBManager::perUserDbPath(DBFile::Groups);
    if (path.isEmpty())
        return nullptr;
    // The lock is held while SelfGroupFile is made and is not recursive, so that constructor must
    // not ask this object for a store that has no override.
    QMutexLocker locker(&m_mutex);
    if (!m_groups)
        m_groups = std::make_unique<SelfGroupFile>(path, *this);
    return m_groups->path() == path ? m_groups.get() : nullptr;
}

void TestStores::closeStores() {
    QMutexLocker locker(&m_mutex);
    // The groups file goes first, as it was made to read through this source.
    m_groups.reset();
    m_opened.reset();
}
