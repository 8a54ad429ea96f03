// Against the local demo service: zhangwei sends lina a message through the messaging server;
// lina's conversation sync and message sync store it; the history below it comes from the
// server, is stored, and is then read locally.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/actions/ActGetChatRecord.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/actions/ActImSyncContactInfo.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulMsgManager.h"

namespace {
struct Pages {
    QList<ActGetChatRecordRsp> got;
    static void take(const ActGetChatRecordRsp& rsp, void* self) { static_cast<Pages*>(self)->got << rsp; }
};
struct AllMsg {
    QList<ActIMSyncPrivateAllMsgRsp> got;
    static void take(const ActIMSyncPrivateAllMsgRsp& rsp, void* self) {
        static_cast<AllMsg*>(self)->got << rsp;
    }
};

// Signs `who` in to the messaging server through the engine; true once it said yes.
bool signIn(ZulMsgManager& engine, const DemoPerson& who) {
    QSignalSpy login(&engine, &ZulMsgManager::sigLogin);
    engine.startService();
    engine.login(who.loginName, who.password, who.uuid, ONLINE);
    return QTest::qWaitFor([&] { return !login.isEmpty(); }, 5000) && login.first().first().toInt() == 0;
}
} // namespace

class tst_ChatDemoEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    Qv_PublicSignal m_hub;

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        qRegisterMetaType<ActIMSyncContactRsp>();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
    }

    void messageTravelsAndHistoryIsFilled();
    void groupAckCountsTheMembersWhoHaveNotRead();
    void deletionNeedsTheToken();
};

void tst_ChatDemoEndToEnd::messageTravelsAndHistoryIsFilled() {
    const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
    const DemoPerson* lina = m_service.findByAccount("lina");
    QVERIFY(zhangwei && lina);

    // zhangwei writes through the messaging server.
    setApiUserId(zhangwei->uuid);
    {
        ZulMsgManager engine(QStringLiteral("1.0.7"));
        QSignalSpy acked(&engine, &ZulMsgManager::sigUserChatResp);
        QVERIFY(signIn(engine, *zhangwei));
        engine.sendPrivateChat(lina->uuid, 1, QStringLiteral("client-e2e-1"),
                               QStringLiteral("李娜，下午的评审改到三点。"));
        QTRY_VERIFY_WITH_TIMEOUT(!acked.isEmpty(), 5000);
        QCOMPARE(acked.first().at(1).toInt(), 0);
        engine.stop();
    }

    // lina signs in over HTTP only.
    setApiToken(m_service.tokenFor(*lina));
    setApiUserId(lina->uuid);
    setUserId(lina->uuid);
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    QVERIFY(store);

    ActImSyncContactInfo contacts;
    QSignalSpy contactSpy(&contacts, &ActImSyncContactInfo::sigGetHttpResult);
    contacts.setParam({-1, lina->uuid, {}});
    contacts.start();
    QVERIFY(contactSpy.wait(5000));
    const auto contactRsp = contactSpy.first().first().value<ActIMSyncContactRsp>();
    QVERIFY(contactRsp.success);
    QList<ActLastRecordInfo> lastPrivate;
    ActRecordInfo fromZhangwei;
    for (const IMSyncContactInfo& c : contactRsp.listContactInfo) {
        if (c.groupType != 10001)
            continue;
        ActLastRecordInfo last;
        static_cast<ActRecordInfo&>(last) = c.lastRecord;
        last.prevVersion = c.prevVersion;
        lastPrivate << last;
        if (c.id == zhangwei->uuid)
            fromZhangwei = c.lastRecord;
    }
    QCOMPARE(fromZhangwei.tempId, QString("client-e2e-1"));
    QVERIFY(fromZhangwei.body.contains(QStringLiteral("三点")));
    QVERIFY(store->updateLastRecordForSync(lastPrivate, 1));

    // Only the newest record is stored, above a gap: the page below comes from the server.
    Pages first;
    ActGetChatRecord loader(m_stores);
    loader.startAsync({zhangwei->uuid, fromZhangwei.id, fromZhangwei.version, 10, 10001}, &Pages::take,
                      &first);
    QTRY_COMPARE_WITH_TIMEOUT(first.got.size(), 1, 5000);
    QVERIFY(first.got.first().success);
    QVERIFY(!first.got.first().isLocal);
    QCOMPARE(first.got.first().records.size(), 10);
    for (const ActRecordInfo& r : first.got.first().records) {
        QVERIFY(r.version < fromZhangwei.version);
        QVERIFY(r.senderId == zhangwei->uuid || r.senderId == lina->uuid);
    }
    // Stored, and joined to the record above it: the same request is now answered locally.
    Pages second;
    ActGetChatRecord again(m_stores);
    again.startAsync({zhangwei->uuid, fromZhangwei.id, fromZhangwei.version, 10, 10001}, &Pages::take,
                     &second);
    QCOMPARE(second.got.size(), 1);
    QVERIFY(second.got.first().isLocal);
    QCOMPARE(second.got.first().localRecords.size(), 10);

    // The message sync brings the rest of lina's private history; the relayed message is not new.
    AllMsg all;
    ActIMSyncPrivateAllMsg sync;
    sync.setParam({lina->uuid, 0, 1}, &AllMsg::take, &all);
    sync.start();
    QTRY_COMPARE_WITH_TIMEOUT(all.got.size(), 1, 5000);
    QVERIFY(all.got.first().success);
    QVERIFY(all.got.first().records.size() > 100);
    QList<ActRecordInfo> fresh;
    QVERIFY(store->updateRecordForSync(all.got.first().records, 1, fresh));
    QVERIFY(!fresh.isEmpty());
    for (const ActRecordInfo& r : fresh)
        QVERIFY(r.id != fromZhangwei.id);
    qint64 max = 0;
    QVERIFY(store->getMaxVersion(1, max));
    QCOMPARE(max, fromZhangwei.version);
}

// The unread mark of an own group message counts people: in the group of three, every message
// lina sends is unread by the two others, however many messages they have not read.
void tst_ChatDemoEndToEnd::groupAckCountsTheMembersWhoHaveNotRead() {
    const DemoPerson* lina = m_service.findByAccount("lina");
    QVERIFY(lina);
    setApiUserId(lina->uuid);
    ZulMsgManager engine(QStringLiteral("1.0.7"));
    QSignalSpy acked(&engine, &ZulMsgManager::sigGroupChatResp);
    QVERIFY(signIn(engine, *lina));
    for (int i = 0; i < 4; ++i)
        engine.sendGroupChat(lina->uuid, DemoChatApi::groupId(), 1, QStringLiteral("client-grp-%1").arg(i),
                             QStringLiteral("第%1条").arg(i));
    QTRY_COMPARE_WITH_TIMEOUT(acked.size(), 4, 5000);
    for (const QList<QVariant>& a : qAsConst(acked)) {
        QCOMPARE(a.at(1).toInt(), 0);
        QCOMPARE(a.at(6).toInt(), 2);
    }
    engine.stop();
}

void tst_ChatDemoEndToEnd::deletionNeedsTheToken() {
    HttpTestServer* http = m_service.http();
    const int before = http->requestCount();
    // The demo service answers every message call made without a valid token as expired.
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(m_service.http()->baseUrl() + "/qmsg/private/del_all"));
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = nam.post(req, QByteArray("uuid=u-0002&devtp=1&chat_obj_uuid=u-0001"));
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(5000));
    QVERIFY(reply->readAll().contains("-10001"));
    reply->deleteLater();
    QCOMPARE(http->requestCount(), before + 1);
}

QTEST_GUILESS_MAIN(tst_ChatDemoEndToEnd)
#include "tst_ChatDemoEndToEnd.moc"
