// Drop test: while lina's chat sync fills her history, the messaging server drops her engine's
// connection and one history reply is cut off mid-body. After the engine's new login the store
// holds every message of the conversation exactly once, and the chat view was handed each new
// message once, also one written after the new login.

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/sync/SyncDemoClient.h"

class tst_SyncDrop : public QObject {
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

    void droppedEngineAndCutReplyLoseAndRepeatNothing() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && lina);
        for (int i = 0; i < 600; ++i)
            m_service.msg()->storeChat(zhangwei->uuid, lina->uuid, 10001,
                                       QByteArray("离线消息 ") + QByteArray::number(i));

        // The first history page: its reply is cut and the engine loses its connection.
        bool struck = false;
        HttpTestServer* http = m_service.http();
        connect(
            http, &HttpTestServer::requestReceived, this,
            [&, http](int index) {
                const HttpTestRequest req = http->requests().at(index);
                if (struck || req.path != QLatin1String("/qmsg/private/get_lower_ver_msg") ||
                    req.formValue("limit") != "50")
                    return;
                struck = true;
                HttpTestReply cut =
                    HttpTestReply::json("{\"success\":true,\"result\":[{\"message_id\":\"x\"");
                cut.body += QByteArray(400, ' ');
                cut.cutAfter = 60;
                http->script(req.path, cut);
                QTimer::singleShot(0, m_service.msg(), [this] { m_service.msg()->dropConnections(); });
            },
            Qt::DirectConnection);

        signInHttp(m_service, *lina);
        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        ImSyncMngr mgr(m_stores, &engine);
        connect(&engine, &ZulMsgManager::sigLogin, &mgr, &ImSyncMngr::on_userLogin);
        mgr.syncInit();
        QSignalSpy logins(&engine, &ZulMsgManager::sigLogin);
        QSignalSpy got(&mgr, &ImSyncMngr::sigRecvMsg);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QTRY_VERIFY_WITH_TIMEOUT(struck, 10000);
        // A new login follows the drop and starts the sync again.
        QTRY_VERIFY_WITH_TIMEOUT(logins.size() >= 2, 10000);
        QVERIFY(sendAs(m_service, *zhangwei, lina->uuid, {"重新上线后的消息"}));
        QTRY_COMPARE_WITH_TIMEOUT(mgr.earlyQueueSize(), 0, 20000);

        const QList<ActRecordInfo> server = serverConversation(zhangwei->uuid);
        QVERIFY(server.size() > 600 + 1); // the demo history with zhangwei, the offline and the live messages
        QStringList serverIds;
        for (const ActRecordInfo& r : server)
            serverIds << r.id;
        QTRY_COMPARE_WITH_TIMEOUT(storedIds(zhangwei->uuid).size(), server.size(), 10000);
        QStringList stored = storedIds(zhangwei->uuid);
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), stored.size());
        std::sort(stored.begin(), stored.end());
        std::sort(serverIds.begin(), serverIds.end());
        QCOMPARE(stored, serverIds);

        QStringList handedAsNew;
        for (const QList<QVariant>& call : got) {
            if (call.at(1).value<MsgOriginProperty>() != MSG_ORIGIN_SYNC)
                continue;
            for (const ActRecordInfo& r : call.at(0).value<QList<ActRecordInfo>>())
                handedAsNew << r.id;
        }
        QCOMPARE(QSet<QString>(handedAsNew.begin(), handedAsNew.end()).size(), handedAsNew.size());
        int live = 0;
        for (const QList<QVariant>& call : got)
            for (const ActRecordInfo& r : call.at(0).value<QList<ActRecordInfo>>())
                live += r.body.contains("重新上线后的消息") &&
                        call.at(1).value<MsgOriginProperty>() == MSG_ORIGIN_SYNC;
        QCOMPARE(live, 1);
        engine.stop();
    }
};

QTEST_MAIN(tst_SyncDrop)
#include "tst_SyncDrop.moc"
