// Against the local demo service: lina has her conversation with zhangwei open; a message he
// writes reaches her window through her engine's notice, the chat sync and the chat manager,
// drawn once.

#include "tests/chatmgr/ChatMgrFakes.h"

#include "app/Qv_PublicSignal.h"
#include "im/chatmgr/MsgChatManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/sync/SyncDemoClient.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real engine and sync manager against the demo service and watches what comes out at a
// fake chat window. The test stacks engine, sync manager and chat manager, opens the conversation,
// and logs in last. Zhangwei's message goes out after the login sync has settled and the recorded
// calls are cleared, so what is drawn, sounded or popped up from then on is put down to that
// message.
class tst_ChatMgrDemoEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Declared before the service, so it is destroyed after it: the service's data directory lies
    // inside this one.
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    Qv_PublicSignal m_hub;

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        setHintVoiceNotice(true);
        setGetMessageNotice(true);
    }

    void messageReachesTheOpenWindow() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && lina);
        signInHttp(m_service, *lina);
        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        ImSyncMngr syncManager(m_stores, &engine);
        ImSyncMngr* sync = &syncManager;
        // Must be connected before the login below, because the sync manager learns of the sign-in
        // through this signal.
        connect(&engine, &ZulMsgManager::sigLogin, sync, &ImSyncMngr::on_userLogin);
        sync->syncInit();

        ChatMgrTestEnv env;
        env.addUser(zhangwei->uuid, zhangwei->nickName);
        env.addUser(lina->uuid, lina->nickName);
        TestChatManager mgr(env, m_stores, {sync, &engine, &m_hub});
        mgr.recvOrgTreeInitFinish();
        mgr.recvShowUserChatWinSig(10001, zhangwei->uuid);
        FakeChatCarrier* w = env.window();
        QVERIFY(w && w->isVisible());

        QSignalSpy finished(sync, &ImSyncMngr::sigGetContactFinish);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QVERIFY(finished.wait(10000));
        // Records still queued from the login would be drawn later and blur the counts, so the
        // queue has to be empty before the calls are cleared.
        QTRY_COMPARE_WITH_TIMEOUT(sync->earlyQueueSize(), 0, 15000);
        w->calls.clear();
        env.sounds.clear();
        const int popupsBefore = env.popups.size();

        QVERIFY(sendAs(m_service, *zhangwei, lina->uuid, {QStringLiteral("评审材料已更新。")}));
        auto drawn = [&] {
            int n = 0;
            // Adds one for each matching call, so a message drawn twice gives 2 and fails the
            // comparison.
            for (const FakeChatCarrier::Call& c : w->callsOf(QStringLiteral("showRecvMsg")))
                n += c.msg.body.contains(QStringLiteral("评审材料已更新。")) && c.id == zhangwei->uuid;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(drawn(), 1, 10000);
        // The wait above ends at the first drawing; this pause gives a repeated delivery time to
        // show up before the count is checked again.
        QTest::qWait(300);
        QCOMPARE(drawn(), 1);
        QCOMPARE(env.windows.size(), 1);
        QCOMPARE(env.sounds, QStringList({":/sound/msg.wav"}));
        QCOMPARE(env.popups.size(), popupsBefore); // the conversation had its tab
        engine.stop();
    }
};

QTEST_MAIN(tst_ChatMgrDemoEndToEnd)
#include "tst_ChatMgrDemoEndToEnd.moc"
