// Against the local demo service: lina forwards a stored message of her conversation with
// zhangwei from the transcript's menu to the demo group; the chat manager looks the group up,
// sends through her engine, the acknowledgement gives the stored copy its server id, and
// wangfang, a member of the group, gets the message from the service's group sync.

#include "tests/chatmgr/ChatMgrFakes.h"
#include "tests/support/FakeDirectoryLookup.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/actions/ActIMSyncGroupAllMsg.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "sync/OrgGroupStore.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeChatMenuOps.h"
#include "tests/support/MessageMenuAction.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/sync/SyncDemoClient.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct ForwardDemoPrivateSink {
    QList<ActIMSyncPrivateAllMsgRsp> got;
    static void take(const ActIMSyncPrivateAllMsgRsp& rsp, void* self) {
        static_cast<ForwardDemoPrivateSink*>(self)->got << rsp;
    }
};

// The group messages the service holds for the signed-in user.
QList<ActRecordInfo> groupMessagesOfSignedInUser() {
    ActIMSyncGroupAllMsg act;
    QList<ActRecordInfo> out;
    bool answered = false;
    QObject::connect(&act, &ActIMSyncGroupAllMsg::sigGetHttpResult, [&](const ActIMSyncGroupAllMsgRsp& rsp) {
        answered = true;
        if (rsp.success)
            out = rsp.records;
    });
    act.setParam({apiUserId(), 0, 1});
    act.start();
    if (!QTest::qWaitFor([&] { return answered; }, 5000))
        return {};
    return out;
}

} // namespace

class tst_ChatMgrDemoForward : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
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

    void forwardToTheDemoGroupReachesWangfang() {
        const DemoPerson* lina = m_service.findByAccount("lina");
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* wangfang = m_service.findByAccount("wangfang");
        QVERIFY(lina && zhangwei && wangfang);
        signInHttp(m_service, *lina);
        setUserStatus(ONLINE);

        // lina's stored conversation with zhangwei.
        ForwardDemoPrivateSink sink;
        ActIMSyncPrivateAllMsg sync;
        sync.setParam({lina->uuid, 0, 1}, &ForwardDemoPrivateSink::take, &sink);
        sync.start();
        QVERIFY(QTest::qWaitFor([&] { return !sink.got.isEmpty(); }, 5000) && sink.got.first().success);
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        QList<ActRecordInfo> fresh;
        QVERIFY(store->updateRecordForSync(sink.got.first().records, 1, fresh));
        ActRecordInfo source;
        for (const ActRecordInfo& r : sink.got.first().records)
            if (r.recordType == 1 && r.senderId == zhangwei->uuid && r.chatObjectId == zhangwei->uuid)
                source = r;
        QVERIFY(!source.id.isEmpty());

        ZulMsgManager engine(QStringLiteral("1.0.7"), nullptr, syncDemoTimings());
        // Group details come from the messaging server into the organisation's group store.
        OrgGroupStore groups(m_stores);
        const ZulInterfaceLayer layer(&engine, &groups);
        QSignalSpy login(&engine, &ZulMsgManager::sigLogin);
        QSignalSpy acked(&engine, &ZulMsgManager::sigGroupChatResp);
        engine.startService();
        engine.login(lina->loginName, lina->password, lina->uuid, ONLINE);
        QVERIFY(login.wait(5000));
        QCOMPARE(login.first().first().toInt(), 0);

        ChatMgrTestEnv env;
        env.addUser(lina->uuid, lina->nickName);
        env.addUser(zhangwei->uuid, zhangwei->nickName);
        env.addUser(wangfang->uuid, wangfang->nickName);
        env.addGroup(DemoChatApi::groupId(), DemoChatApi::groupName());
        // The real engine and the manager's own group request instead of the recording fakes.
        TestChatManager mgr(env, m_stores, {nullptr, &engine, &m_hub}, &engine,
                            TestChatManager::ServerGroupDetail);
        mgr.recvOrgTreeInitFinish();

        // The menu forwards through the manager as the program's does; the selector answers with
        // the demo group.
        struct ForwardToGroup : FakeChatMenuOps {
            void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                                     std::function<void()>) override {
                ForwardChoice group;
                group.chatType = 20001;
                group.id = DemoChatApi::groupId();
                chosen({group});
            }
            void forwardMsg(const QString& msgId, int sourceKind, int targetKind,
                            const QString& targetId) override {
                if (MsgChatManager* m = MsgChatManager::instance())
                    m->forwardMsg(msgId, sourceKind, targetKind, targetId);
            }
        } menuOps;
        FakeDirectoryLookup names; // the menu's copies name nobody
        MsgContentWebView view({WebViewDeps{}, names, m_pictures, m_stores, &menuOps});
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        QAction* forward = messageMenuAction(view, source.id, source.chatObjectId, QStringLiteral("转发"));
        QVERIFY(forward);
        forward->trigger();

        QVERIFY(acked.wait(10000));
        QCOMPARE(acked.first().at(1).toInt(), 0);
        QVERIFY(env.boxes().isEmpty());

        // The service took it from lina into the group, and the stored copy has the server's id.
        ZulTestServer::Chat sent;
        for (const ZulTestServer::Chat& c : m_service.msg()->chats())
            if (c.from == lina->uuid && c.to == DemoChatApi::groupId())
                sent = c;
        QCOMPARE(sent.sessionType, 20001);
        QCOMPARE(QString::fromUtf8(sent.content), source.body);
        MsgSendInfo copy;
        QTRY_VERIFY_WITH_TIMEOUT(store->getRecordById(2, sent.serverMsgId, copy), 5000);
        QCOMPARE(copy.chatObjectId, DemoChatApi::groupId());
        QCOMPARE(copy.body, source.body);
        QVERIFY(copy.isSendSucc);

        // wangfang's group sync brings it.
        signInHttp(m_service, *wangfang);
        bool reached = false;
        for (const ActRecordInfo& r : groupMessagesOfSignedInUser())
            reached = reached || (r.id == sent.serverMsgId && r.senderId == lina->uuid &&
                                  r.body == source.body && r.chatObjectId == DemoChatApi::groupId());
        QVERIFY(reached);

        engine.stop();
        signInHttp(m_service, *lina);
    }
};

QTEST_MAIN(tst_ChatMgrDemoForward)
#include "tst_ChatMgrDemoForward.moc"
