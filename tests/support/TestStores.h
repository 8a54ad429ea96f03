#pragma once
// The stores' manager for a test's lifetime, as the program's sign-in holds it for the program's:
// DBManager::instance() is this one while it lives (unless one made earlier is still alive).
// Hold one as a member of each test class that reaches the stores, declared first so that it
// outlives the test's other objects.
//
// Outside a session it is also the source of the per-user stores: the first kind asked for opens
// them, as a session does (SessionStores), in the folder of the request user of the moment; a
// kind answers only while that user's file is asked (another user's, or no user's: null, until
// closeUserStores). A store a test
// gives with override() is answered for its kind instead, by any holder alive.

#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"

#include <QAtomicPointer>
#include <QMutex>

#include <memory>

class SelfGroupFile;
class SessionStores;

class TestStores : public UserStoreSource {
public:
    // `damage` (may be null) hears of every store set aside while the manager lives.
    explicit TestStores(StoreDamageNotice* damage = nullptr);
    ~TestStores() override;
    TestStores(const TestStores&) = delete;
    TestStores& operator=(const TestStores&) = delete;

    // Makes `store` the one answered for its kind (null: the one opened for the user again) and
    // hands back the previous override.
    template <class Store> static Store* override(Store* store) {
        return slot<Store>().fetchAndStoreOrdered(store);
    }

    DBOrg* orgDb() override;
    DBTask* taskDb() override;
    DBTaskDraft* taskDraftDb() override;
    DBChatRecord* chatRecordDb() override;
    DBChatContact* chatContactDb() override;
    DBInbox* inboxDb() override;
    DbInBoxContact* inboxContactDb() override;
    DBMailDraft* mailDraftDb() override;
    DbMsgSetting* settingDb() override;
    SelfGroupFile* groupsFile() override;
    void closeStores() override;

    // The stores' manager, for what a test makes that is handed it (a session).
    DBManager& manager() { return m_manager; }

private:
    template <class Store> static QAtomicPointer<Store>& slot() {
        static QAtomicPointer<Store> given;
        return given;
    }
    template <class Store> Store* answer(Store* (SessionStores::*kind)(), const char* fileName);

    DBManager m_manager;
    UserStoreSource* m_previous = nullptr;
    QMutex m_mutex;
    // Opened as a session opens them, for the first user asked for since the last close.
    std::unique_ptr<SessionStores> m_opened;
    // For the first user asked for since the last close.
    std::unique_ptr<SelfGroupFile> m_groups;
};
