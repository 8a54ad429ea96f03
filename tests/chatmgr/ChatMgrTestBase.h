/*
 * Builds a chat manager on real record stores and fake surroundings before each test and takes it
 * apart afterwards. prepareProcess() sets process-wide state once; start() then empties the stores
 * and creates the objects in order of dependency, since the manager is handed raw pointers to the
 * hub and the synchronisation and a reference to the environment. stop() releases them in the
 * opposite order. The record builders are static and touch no store, so a test decides itself
 * whether to insert a record or hand it to the manager.
 */
#pragma once
// What every chat manager test sets up: a signed-in user "me" with empty chat stores, the signal
// hub, the chat synchronisation (without an engine), the fake environment and a manager whose
// contacts are loaded (unless a test says not).

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/chatmgr/ChatMgrFakes.h"
#include "tests/support/TestStores.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

// Members are destroyed from last to first, so even without stop() the manager goes before the
// environment, synchronisation and hub it uses, and the stores go last.
struct ChatMgrFixture {
    TestStores stores;
    std::unique_ptr<Qv_PublicSignal> hub;
    std::unique_ptr<ImSyncMngr> sync;
    std::unique_ptr<ChatMgrTestEnv> env;
    std::unique_ptr<MsgChatManager> mgr;

    static void prepareProcess() {
        registerHubMetaTypes();
        setUserId(QStringLiteral("me"));
        setApiUserId(QStringLiteral("me"));
        setUserStatus(UserStatus(1));
        setHintVoiceNotice(true);
        setGetMessageNotice(true);
    }
    static DBChatRecord* records() { return DBManager::instance()->chatRecordDb(); }
    static DBChatContact* contacts() { return DBManager::instance()->chatContactDb(); }

    void start(bool contactsReady = true) {
        // These are the store's table numbers, not conversation kinds such as 10001. A new
        // conversation id used by a test belongs in the list below, or its records stay for the
        // next test.
        for (int kind = 1; kind <= 3; ++kind) {
            for (const char* id : {"u1", "u2", "u9", "g1", "g2", "g3", "d1", "oa1"})
                records()->deleteChatRecords(kind, QString::fromLatin1(id));
            // Tests raise the highest version, for example to 99, and a failed send takes it over,
            // so it must not carry into the next test.
            records()->setMaxVersion(kind, 0);
        }
        contacts()->clearContacts();
        setSessionSettings({});
        hub.reset(new Qv_PublicSignal);
        sync.reset(new ImSyncMngr(stores, nullptr));
        env.reset(new ChatMgrTestEnv);
        env->addUser(QStringLiteral("me"), QStringLiteral("Me"));
        env->addUser(QStringLiteral("u1"), QStringLiteral("Zhang"));
        env->addUser(QStringLiteral("u2"), QStringLiteral("Li"));
        mgr.reset(new TestChatManager(*env, stores, {sync.get(), nullptr, hub.get()}));
        if (contactsReady)
            mgr->recvOrgTreeInitFinish();
    }
    void stop() {
        QApplication::setActiveWindow(nullptr);
        // The manager goes first, then flush() carries out the deleteLater() calls it left behind
        // while the environment still exists. The environment holds its windows by QPointer, so
        // one already deleted here is not deleted twice.
        mgr.reset();
        flush();
        env.reset();
        sync.reset();
        hub.reset();
    }
    // Deferred deletions normally wait for the event loop; sending them explicitly, for all
    // objects, makes them happen now.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Makes the conversation current in a shown, active window.
    FakeChatCarrier* openInFront(int kind, const QString& id) {
        mgr->recvShowUserChatWinSig(kind, id);
        FakeChatCarrier* w = env->window();
        if (w)
            QApplication::setActiveWindow(w);
        return w;
    }

    // The time doubles as the version, so a later record is also the newer one. Without a sender
    // the chat partner is taken, which suits a private chat; in a group the member has to be
    // named.
    static ActRecordInfo textRecord(const QString& id, const QString& chat, qint64 time, int kind = 10001,
                                    const QString& sender = QString(), bool read = false, int type = 1) {
        ActRecordInfo r;
        r.id = id;
        r.tempId = id;
        r.chatObjectId = chat;
        r.senderId = sender.isEmpty() ? chat : sender;
        r.body = QStringLiteral("hello ") + id;
        r.recordType = type;
        r.isReaded = read;
        r.isSendSucc = true;
        r.isSerial = true;
        r.recordTime = time;
        r.version = time;
        r.sessionType = kind;
        return r;
    }
    // An own message as the chat window stores it before sending.
    static MsgSendInfo ownMessage(const QString& id, const QString& chat, int kind, int type = 1) {
        // Both ids are the same until an acknowledgement brings the server's id. Tests compare
        // against the time 1000 and version 10 to see whether a record was touched.
        MsgSendInfo r;
        r.id = id;
        r.tempId = id;
        r.chatObjectId = chat;
        r.senderId = QStringLiteral("me");
        r.body = QStringLiteral("own ") + id;
        r.recordType = type;
        r.sessionType = kind;
        r.isSendSucc = false;
        r.isSerial = true;
        r.isReaded = true;
        r.recordTime = 1000;
        r.version = 10;
        r.unreadNum = -1;
        return r;
    }
};
