// Against the local demo service: zhangwei writes to lina while she is signed out; when her
// engine logs in, the chat sync brings every message of the conversation into her store exactly
// once, the newest ones reach the chat view as new, and a message written while she is online
// arrives through its notice. A change zhangwei makes to their group reaches lina's copy through
// the group push.

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserListManager.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "storage/SqliteHelperV2.h"
#include "sync/OrgGroupStore.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/sync/SyncDemoClient.h"

class tst_SyncDemoEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    Qv_PublicSignal m_hub;

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
    }

    // First: the engine interface layer is made for lina's engine here.
    void groupChangeReachesHerCopyThroughThePush() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && lina);
        signInHttp(m_service, *lina);
        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        OrgGroupStore groups(m_stores);
        const ZulInterfaceLayer layer(&engine, &groups);
        pushMsgManager push(m_stores, nullptr, &engine);
        QSignalSpy login(&engine, &ZulMsgManager::sigLogin);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QVERIFY(login.wait(5000));

        // The contacts hub itself, sending its own requests to the servers: it reads a changed
        // group again from the server.
        FakeDirectoryLookup names; // the summaries name nobody
        Im_UserListManager hub(nullptr, names, m_stores);
        QSignalSpy loaded(&hub, &Im_UserListManager::sigInitFinish);
        hub.loadInitialData();
        QVERIFY(loaded.wait(10000));
        QVERIFY(hub.findGroupItem(DemoChatApi::groupId()));
        QCOMPARE(hub.findGroupItem(DemoChatApi::groupId())->name(), DemoChatApi::groupName());
        // The group's other fields, for zhangwei's change below.
        struct Read {
            int answers = 0;
            static void done(const ActGroupDetailMemRsp* rsp, void* self) {
                static_cast<Read*>(self)->answers += rsp->isSucceed;
            }
        } read;
        ActGroupDetailMem first;
        first.startAsync(DemoChatApi::groupId(), 1, &Read::done, &read);
        QTRY_COMPARE_WITH_TIMEOUT(read.answers, 1, 5000);
        ZulGroupStore::Detail stored;
        QVERIFY(groups.getGroupDetail(DemoChatApi::groupId(), &stored));
        QVERIFY(stored.name != QStringLiteral("评审小组"));

        {
            ZulMsgManager other(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
            QSignalSpy otherLogin(&other, &ZulMsgManager::sigLogin);
            other.startService();
            other.login(zhangwei->loginName, zhangwei->password, zhangwei->uuid, ONLINE);
            QVERIFY(otherLogin.wait(5000));
            ZulInterfaceLayer his(&other, nullptr);
            QSignalSpy updated(&his, &ZulInterfaceLayer::sigGrpUpdate);
            QVERIFY(his.sendGroupUpdate({DemoChatApi::groupId(), QStringLiteral("评审小组"), stored.ico,
                                         stored.summary, stored.type}) > 0);
            QVERIFY(updated.wait(5000));
            QCOMPARE(updated.first().at(1).toInt(), 0);
            other.stop();
        }
        QTRY_COMPARE_WITH_TIMEOUT(hub.findGroupItem(DemoChatApi::groupId())->name(),
                                  QStringLiteral("评审小组"), 5000);
        QVERIFY(groups.getGroupDetail(DemoChatApi::groupId(), &stored));
        QCOMPARE(stored.name, QStringLiteral("评审小组"));
        engine.stop();
    }

    void messagesWrittenWhileAwayArriveAfterLogin() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && lina);
        const QStringList texts{"李娜，评审改到三点。", "材料我放共享盘了。", "有问题随时找我。"};
        QVERIFY(sendAs(m_service, *zhangwei, lina->uuid, texts));

        signInHttp(m_service, *lina);
        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        ImSyncMngr mgr(m_stores, &engine);
        connect(&engine, &ZulMsgManager::sigLogin, &mgr, &ImSyncMngr::on_userLogin);
        mgr.syncInit();
        QSignalSpy got(&mgr, &ImSyncMngr::sigRecvMsg);
        QSignalSpy finished(&mgr, &ImSyncMngr::sigGetContactFinish);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(mgr.earlyQueueSize(), 0, 15000);

        const QList<ActRecordInfo> server = serverConversation(zhangwei->uuid);
        QVERIFY(server.size() > 50); // the demo history and the three new ones, over several pages
        QStringList serverIds;
        for (const ActRecordInfo& r : server)
            serverIds << r.id;
        QStringList stored = storedIds(zhangwei->uuid);
        QCOMPARE(stored.size(), QSet<QString>(stored.begin(), stored.end()).size()); // each once
        std::sort(stored.begin(), stored.end());
        std::sort(serverIds.begin(), serverIds.end());
        QCOMPARE(stored, serverIds);

        // The three new messages reached the chat view as new ones, once each.
        QStringList newOnes;
        for (const QList<QVariant>& call : got) {
            if (call.at(1).value<MsgOriginProperty>() != MSG_ORIGIN_SYNC)
                continue;
            for (const ActRecordInfo& r : call.at(0).value<QList<ActRecordInfo>>())
                if (r.chatObjectId == zhangwei->uuid)
                    newOnes << r.body;
        }
        for (const QString& t : texts)
            QVERIFY2(newOnes.join('\n').contains(t), qPrintable(t));

        // Online now: a new message comes through its notice and the message sync.
        got.clear();
        QVERIFY(sendAs(m_service, *zhangwei, lina->uuid, {"会后见。"}));
        QTRY_VERIFY_WITH_TIMEOUT(storedIds(zhangwei->uuid).size() == server.size() + 1, 10000);
        int seen = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty(), 5000);
        for (const QList<QVariant>& call : got)
            for (const ActRecordInfo& r : call.at(0).value<QList<ActRecordInfo>>())
                seen += r.body.contains("会后见。");
        QCOMPARE(seen, 1);
        engine.stop();
    }

    // A chat store deleted while signed out (or set aside as damaged) comes back empty; the
    // conversation versions of the contact store still say everything was fetched. The next
    // sign-in fetches the history again, each message once.
    void deletedChatStoreIsFilledAgainAtTheNextSignIn() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && lina);
        signInHttp(m_service, *lina);
        QVERIFY(storedIds(zhangwei->uuid).size() > 50); // filled by the sign-in before
        SqliteHelperV2::closeThreadConnections();
        const QString path = DBManager::perUserDbPath(DBFile::ChatRecord);
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        QVERIFY(!QFile::exists(path));
        QVERIFY(storedIds(zhangwei->uuid).isEmpty());

        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        ImSyncMngr mgr(m_stores, &engine);
        connect(&engine, &ZulMsgManager::sigLogin, &mgr, &ImSyncMngr::on_userLogin);
        mgr.syncInit();
        QSignalSpy finished(&mgr, &ImSyncMngr::sigGetContactFinish);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(mgr.earlyQueueSize(), 0, 15000);

        QStringList serverIds;
        for (const ActRecordInfo& r : serverConversation(zhangwei->uuid))
            serverIds << r.id;
        QTRY_COMPARE_WITH_TIMEOUT(storedIds(zhangwei->uuid).size(), serverIds.size(), 10000);
        QStringList stored = storedIds(zhangwei->uuid);
        std::sort(stored.begin(), stored.end());
        std::sort(serverIds.begin(), serverIds.end());
        QCOMPARE(stored, serverIds);
        engine.stop();
    }
};

QTEST_MAIN(tst_SyncDemoEndToEnd)
#include "tst_SyncDemoEndToEnd.moc"
