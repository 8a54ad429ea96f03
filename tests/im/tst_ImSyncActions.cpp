// The message sync calls: forms and endpoints per kind, reply parsing, the retries of the private
// and group calls, the application calls without retry, and the conversation sync.

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include "app/SessionValues.h"
#include "im/actions/ActIMSyncGroupAllMsg.h"
#include "im/actions/ActIMSyncGroupBetweenVer.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/actions/ActIMSyncPrivateBetweenVer.h"
#include "im/actions/ActImSyncContactInfo.h"
#include "im/actions/ActImSyncOAAllMsg.h"
#include "im/actions/ActImSyncOaBetweenVer.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

const QString kNet = QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。");

QByteArray ok(const QByteArray& result, const QByteArray& extra = QByteArray()) {
    return "{\"success\":true,\"result\":" + result + extra + "}";
}

// What the private calls hand to their result function.
template <class Rsp> struct Sink {
    QList<Rsp> got;
    static void take(const Rsp& rsp, void* self) { static_cast<Sink*>(self)->got << rsp; }
};

QStringList names(const QList<QPair<QString, QString>>& form) {
    QStringList out;
    for (const auto& p : form)
        out << p.first;
    return out;
}

} // namespace

class tst_ImSyncActions : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        qRegisterMetaType<ActIMSyncGroupAllMsgRsp>();
        qRegisterMetaType<ActIMSyncGroupBetweenVerRsp>();
        qRegisterMetaType<ActIMSyncContactRsp>();
    }
    void init() { m_server.clear(); }

    void formsAndEndpoints_data();
    void formsAndEndpoints();
    void privateAndGroupParsing_data();
    void privateAndGroupParsing();
    void fourAttemptsOneDelivery_data();
    void fourAttemptsOneDelivery();
    void failureThenSuccessDeliversOnce();
    void noRetriesWhenLimitIsZero();
    void timeoutIsAFailure();
    void cancelledDeliversNothing();
    void autoDeleteWaitsForTheRetries();
    void allMessagesPageIsReadInThePool();
    void applicationCatchUpAsksAboveStoredMax();
    void applicationParsing();
    void applicationWindowFailure();
    void conversationSyncForm();
    void conversationSyncParsing();
};

void tst_ImSyncActions::formsAndEndpoints_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("own"); // fields after the common ones, name=value
    QTest::newRow("private all") << "privateAll"
                                 << "/qmsg/private/sync_all"
                                 << QStringList{"uuid=me", "version=6000000001", "devtp=1"};
    QTest::newRow("group all") << "groupAll"
                               << "/qmsg/group/sync_all"
                               << QStringList{"uuid=me", "version=6000000001", "devtp=1"};
    QTest::newRow("private window") << "privateBetween"
                                    << "/qmsg/private/get_lower_ver_msg"
                                    << QStringList{"uuid=me",        "chat_obj_uuid=peer",
                                                   "left_version=3", "right_version=6000000001",
                                                   "limit=10",       "devtp=1"};
    QTest::newRow("group window") << "groupBetween"
                                  << "/qmsg/group/get_lower_ver_msg"
                                  << QStringList{"uuid=me",        "group_id=peer",
                                                 "left_version=3", "right_version=6000000001",
                                                 "limit=10",       "devtp=1"};
    QTest::newRow("application window")
        << "oaBetween"
        << "/qmsg/comm/get_lower_ver_msg"
        << QStringList{"uuid=me",  "contact_id=peer", "left_version=3", "right_version=6000000001",
                       "limit=10", "sstp=30001",      "devtp=1"};
}

void tst_ImSyncActions::formsAndEndpoints() {
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QStringList, own);
    m_server.script(path, HttpTestReply::json(ok("[]")));
    ActIMSyncAllMsgReq all;
    all.uuid = "me";
    all.version = Q_INT64_C(6000000001);
    ActIMSyncBetweenVerReq between;
    between.uuid = "me";
    between.chatObjectId = "peer";
    between.leftVersion = 3;
    between.rightVersion = Q_INT64_C(6000000001);
    between.limit = 10;
    Sink<ActIMSyncPrivateAllMsgRsp> privateAll;
    Sink<ActIMSyncPrivateBetweenVerRsp> privateBetween;
    ActIMSyncPrivateAllMsg a1;
    ActIMSyncGroupAllMsg a2;
    ActIMSyncPrivateBetweenVer a3;
    ActIMSyncGroupBetweenVer a4;
    ActImSyncOaBetweenVer a5;
    if (kind == "privateAll") {
        a1.setParam(all, &Sink<ActIMSyncPrivateAllMsgRsp>::take, &privateAll);
        a1.start();
    } else if (kind == "groupAll") {
        a2.setParam(all);
        a2.start();
    } else if (kind == "privateBetween") {
        a3.setParam(between, &Sink<ActIMSyncPrivateBetweenVerRsp>::take, &privateBetween);
        QVERIFY(a3.startLater());
    } else if (kind == "groupBetween") {
        a4.setParam(between);
        a4.start();
    } else {
        a5.setParam(between, nullptr);
        a5.start();
    }
    QVERIFY(m_server.waitForRequests(1));
    const HttpTestRequest req = m_server.requests().first();
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.path, path);
    QVERIFY(req.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    QStringList got;
    bool pastCommon = false;
    for (const auto& p : req.form) {
        pastCommon = pastCommon || p.first == "uuid";
        if (pastCommon)
            got << p.first + "=" + p.second;
    }
    QCOMPARE(got, own);
    QCOMPARE(names(req.form).mid(0, 2), QStringList({"app_key", "token"}));
    QCOMPARE(req.formValue("token"), QString("tok"));
}

void tst_ImSyncActions::privateAndGroupParsing_data() {
    QTest::addColumn<bool>("group");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("firstSender");
    QTest::addColumn<qint64>("firstVersion");
    QTest::addColumn<int>("firstSession");
    QTest::addColumn<qint64>("nextVersion");
    const QByteArray pri =
        "{\"message_id\":\"m1\",\"chat_object_id\":\"peer\",\"chat_object_type\":1,"
        "\"message_owner_id\":\"owner\",\"version\":\"6000000007\",\"create_time\":\"1700000000000\","
        "\"message_type\":1,\"recver_unread_num\":2}";
    const QByteArray local = "{\"message_id\":\"l1\",\"message_type\":101,\"version\":\"8\"}";
    QTest::newRow("private, text next version")
        << false << ok("[" + pri + "," + local + "]", ",\"next_version\":\"1523\"") << QStringList{"m1"}
        << "peer" << Q_INT64_C(6000000007) << 10001 << qint64(1523);
    QTest::newRow("private, owner sends, number next version")
        << false
        << ok("[{\"message_id\":\"m2\",\"chat_object_id\":\"peer\",\"message_owner_id\":\"owner\","
              "\"version\":7}]",
              ",\"next_version\":1523")
        << QStringList{"m2"} << "owner" << qint64(0) << 10001 << qint64(0);
    QTest::newRow("group, department, no next version")
        << true
        << ok("[{\"message_id\":\"g1\",\"group_id\":\"grp\",\"sender_id\":\"s\",\"group_type\":100,"
              "\"version\":\"12\"}," +
              local + "]")
        << QStringList{"g1"} << "s" << qint64(12) << 20002 << qint64(-1);
    QTest::newRow("group, ordinary") << true
                                     << ok("[{\"message_id\":\"g2\",\"sender_id\":\"s\",\"version\":\"3\"}]")
                                     << QStringList{"g2"} << "s" << qint64(3) << 20001 << qint64(-1);
}

void tst_ImSyncActions::privateAndGroupParsing() {
    QFETCH(bool, group);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, ids);
    QFETCH(QString, firstSender);
    QFETCH(qint64, firstVersion);
    QFETCH(int, firstSession);
    QFETCH(qint64, nextVersion);
    ActIMSyncBetweenVerReq req;
    req.chatObjectId = "peer";
    req.rightVersion = 99;
    QList<ActRecordInfo> records;
    qint64 next = -2;
    QString chat;
    qint64 right = 0;
    if (group) {
        m_server.script("/qmsg/group/get_lower_ver_msg", HttpTestReply::json(reply));
        ActIMSyncGroupBetweenVer a;
        QSignalSpy spy(&a, &ActIMSyncGroupBetweenVer::sigGetHttpResult);
        a.setParam(req);
        a.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.first().first().value<ActIMSyncGroupBetweenVerRsp>();
        QVERIFY(rsp.success);
        QCOMPARE(rsp.msg, QString("success"));
        records = rsp.records;
        next = rsp.nextVersion;
        chat = rsp.chatObjectId;
        right = rsp.rightVersion;
    } else {
        m_server.script("/qmsg/private/get_lower_ver_msg", HttpTestReply::json(reply));
        Sink<ActIMSyncPrivateBetweenVerRsp> sink;
        ActIMSyncPrivateBetweenVer a;
        a.setParam(req, &Sink<ActIMSyncPrivateBetweenVerRsp>::take, &sink);
        a.start();
        QTRY_COMPARE(sink.got.size(), 1);
        QVERIFY(sink.got.first().success);
        records = sink.got.first().records;
        next = sink.got.first().nextVersion;
        chat = sink.got.first().chatObjectId;
        right = sink.got.first().rightVersion;
    }
    QStringList got;
    for (const ActRecordInfo& r : records)
        got << r.id;
    QCOMPARE(got, ids);
    const ActRecordInfo& r = records.first();
    QCOMPARE(r.senderId, firstSender);
    QCOMPARE(r.version, firstVersion);
    QCOMPARE(r.sessionType, firstSession);
    QVERIFY(r.isSendSucc && r.isSerial);
    QCOMPARE(next, nextVersion);
    QCOMPARE(chat, QString("peer"));
    QCOMPARE(right, qint64(99));
}

void tst_ImSyncActions::fourAttemptsOneDelivery_data() {
    QTest::addColumn<HttpTestReply>("failure");
    QTest::addColumn<QString>("msg");
    QTest::newRow("server reason") << HttpTestReply::json("{\"success\":false,\"result\":\"库忙\"}")
                                   << "库忙";
    QTest::newRow("no reason") << HttpTestReply::json("{\"success\":false}") << "获取全部群聊信息失败！！！";
    QTest::newRow("not json") << HttpTestReply::json("<html>") << "";
    QTest::newRow("server error status") << HttpTestReply::json("{}", 503) << kNet;
}

void tst_ImSyncActions::fourAttemptsOneDelivery() {
    QFETCH(HttpTestReply, failure);
    QFETCH(QString, msg);
    m_server.script("/qmsg/group/sync_all", failure);
    ActIMSyncGroupAllMsg a;
    QSignalSpy spy(&a, &ActIMSyncGroupAllMsg::sigGetHttpResult);
    a.setParam(ActIMSyncAllMsgReq());
    a.start();
    QVERIFY(spy.wait(5000));
    QTest::qWait(100);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_server.requestsTo("/qmsg/group/sync_all").size(), 4);
    const auto rsp = spy.first().first().value<ActIMSyncGroupAllMsgRsp>();
    QVERIFY(!rsp.success);
    QCOMPARE(rsp.msg, msg);
    QVERIFY(rsp.records.isEmpty());
    // Every retry sends the first request again.
    const auto sent = m_server.requestsTo("/qmsg/group/sync_all");
    QCOMPARE(sent.last().form, sent.first().form);
}

void tst_ImSyncActions::failureThenSuccessDeliversOnce() {
    m_server.scriptSequence("/qmsg/private/sync_all",
                            {HttpTestReply::json("{\"success\":false}"),
                             HttpTestReply::json(ok("[{\"message_id\":\"m1\",\"version\":\"5\"}]"))});
    Sink<ActIMSyncPrivateAllMsgRsp> sink;
    ActIMSyncPrivateAllMsg a;
    a.setParam(ActIMSyncAllMsgReq(), &Sink<ActIMSyncPrivateAllMsgRsp>::take, &sink);
    a.start();
    QTRY_COMPARE(sink.got.size(), 1);
    QTest::qWait(100);
    QCOMPARE(sink.got.size(), 1);
    QVERIFY(sink.got.first().success);
    QCOMPARE(sink.got.first().records.size(), 1);
    QCOMPARE(m_server.requestCount(), 2);
}

void tst_ImSyncActions::noRetriesWhenLimitIsZero() {
    m_server.script("/qmsg/group/sync_all", HttpTestReply::json("{\"success\":false}"));
    ActIMSyncGroupAllMsg a;
    QSignalSpy spy(&a, &ActIMSyncGroupAllMsg::sigGetHttpResult);
    a.setRetryTimes(0);
    a.setParam(ActIMSyncAllMsgReq());
    a.start();
    QVERIFY(spy.wait(5000));
    QTest::qWait(100);
    QCOMPARE(m_server.requestCount(), 1);
}

void tst_ImSyncActions::timeoutIsAFailure() {
    HttpTestReply stall;
    stall.stallAfter = 0;
    m_server.script("/qmsg/group/get_lower_ver_msg", stall);
    ActIMSyncGroupBetweenVer a;
    QSignalSpy spy(&a, &ActIMSyncGroupBetweenVer::sigGetHttpResult);
    a.setTimeout(150);
    a.setRetryTimes(1);
    a.setParam(ActIMSyncBetweenVerReq());
    a.start();
    QVERIFY(spy.wait(5000));
    const auto rsp = spy.first().first().value<ActIMSyncGroupBetweenVerRsp>();
    QVERIFY(!rsp.success);
    QCOMPARE(rsp.msg, kNet);
    QCOMPARE(rsp.nextVersion, qint64(-1));
    QCOMPARE(m_server.requestCount(), 2);
}

void tst_ImSyncActions::cancelledDeliversNothing() {
    HttpTestReply slow = HttpTestReply::json(ok("[]"));
    slow.delayMs = 300;
    m_server.script("/qmsg/group/sync_all", slow);
    ActIMSyncGroupAllMsg a;
    QSignalSpy spy(&a, &ActIMSyncGroupAllMsg::sigGetHttpResult);
    a.setParam(ActIMSyncAllMsgReq());
    a.start();
    QVERIFY(m_server.waitForRequests(1));
    a.cancel();
    QTest::qWait(500);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_server.requestCount(), 1);
}

void tst_ImSyncActions::autoDeleteWaitsForTheRetries() {
    m_server.scriptSequence("/qmsg/group/get_lower_ver_msg",
                            {HttpTestReply::json("{\"success\":false}"), HttpTestReply::json(ok("[]"))});
    auto* a = new ActIMSyncGroupBetweenVer;
    QPointer<ActIMSyncGroupBetweenVer> alive(a);
    int delivered = 0;
    connect(a, &ActIMSyncGroupBetweenVer::sigGetHttpResult, this, [&](ActIMSyncGroupBetweenVerRsp rsp) {
        QVERIFY(rsp.success);
        ++delivered;
    });
    a->setAutoDelete(true);
    a->setParam(ActIMSyncBetweenVerReq());
    a->start();
    QTRY_COMPARE(delivered, 1);
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(m_server.requestCount(), 2);
}

void tst_ImSyncActions::allMessagesPageIsReadInThePool() {
    m_server.script("/qmsg/private/sync_all",
                    HttpTestReply::json(ok("[{\"message_id\":\"m1\",\"version\":\"5\"}]")));
    // Hold the pool so that the page waits to be read.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore hold;
    pool->start([&hold] { hold.acquire(); });
    Sink<ActIMSyncPrivateAllMsgRsp> sink;
    {
        ActIMSyncPrivateAllMsg a;
        a.setParam(ActIMSyncAllMsgReq(), &Sink<ActIMSyncPrivateAllMsgRsp>::take, &sink);
        a.start();
        QVERIFY(m_server.waitForRequests(1));
        QTest::qWait(200); // the reply is in, its reading queued
        QVERIFY(a.isBusy());
        QVERIFY(sink.got.isEmpty());
        a.cancel();
        hold.release();
        QVERIFY(pool->waitForDone(5000));
        QTest::qWait(50);
        QVERIFY(sink.got.isEmpty()); // cancelled while being read
        QVERIFY(!a.isBusy());
    }
    // An auto-delete action lives until its page is delivered, then goes.
    pool->start([&hold] { hold.acquire(); });
    auto* b = new ActIMSyncPrivateAllMsg;
    QPointer<ActIMSyncPrivateAllMsg> alive(b);
    b->setAutoDelete(true);
    b->setParam(ActIMSyncAllMsgReq(), &Sink<ActIMSyncPrivateAllMsgRsp>::take, &sink);
    b->start();
    QVERIFY(m_server.waitForRequests(2));
    QTest::qWait(200);
    QVERIFY(alive);
    hold.release();
    QTRY_COMPARE(sink.got.size(), 1);
    QCOMPARE(sink.got.first().records.size(), 1);
    QTRY_VERIFY(alive.isNull());
    pool->setMaxThreadCount(threads);
}

void tst_ImSyncActions::applicationCatchUpAsksAboveStoredMax() {
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    QVERIFY(store);
    QVERIFY(store->setMaxVersion(3, Q_INT64_C(7000000000)));
    m_server.script("/qmsg/comm/sync_all", HttpTestReply::json("{\"success\":false,\"result\":\"no\"}"));
    ActImSyncOAAllMsg a(m_stores);
    QList<ActImSyncOAAllMsgRsp> got;
    a.setCallback([&](const ActImSyncOAAllMsgRsp& rsp) { got << rsp; });
    a.start();
    QTRY_COMPARE(got.size(), 1);
    QTest::qWait(100);
    QCOMPARE(m_server.requestCount(), 1); // no retry
    const HttpTestRequest req = m_server.requests().first();
    QCOMPARE(req.formValue("version"), QString("7000000000"));
    QCOMPARE(req.formValue("sstp"), QString("30001"));
    QCOMPARE(req.formValue("uuid"), QString("me"));
    QVERIFY(!got.first().success);
    QCOMPARE(got.first().msg, QString());
}

void tst_ImSyncActions::applicationParsing() {
    QByteArray body = "{\"success\":true,\"next_version\":\"41\",\"result\":["
                      "{\"message_id\":\"a1\",\"contact_id\":\"app\",\"message_readed\":2,\"message_type\":8,"
                      "\"session_type\":30001,\"version\":\"6000000042\",\"create_time\":17},"
                      "{\"message_id\":\"a2\",\"message_type\":1},"
                      "{\"message_id\":\"skip\",\"message_type\":100},"
                      "{},5]}";
    body.insert(body.size(), QByteArray("\0{\"junk\"", 8));
    m_server.script("/qmsg/comm/get_lower_ver_msg", HttpTestReply::json(body));
    ActImSyncOaBetweenVer a;
    ActIMSyncBetweenVerReq req;
    req.chatObjectId = "app";
    req.rightVersion = 50;
    QList<ActIMSyncOABetweenVerRsp> got;
    a.setParam(req, [&](const ActIMSyncOABetweenVerRsp& rsp) { got << rsp; });
    a.start();
    QTRY_COMPARE(got.size(), 1);
    const ActIMSyncOABetweenVerRsp& rsp = got.first();
    QVERIFY(rsp.success);
    QCOMPARE(rsp.nextVersion, qint64(41));
    QCOMPARE(rsp.chatObjectId, QString("app"));
    QCOMPARE(rsp.rightVersion, qint64(50));
    QCOMPARE(rsp.records.size(), 4); // the local type is left out; empty objects are read
    QVERIFY(rsp.records[0].isReaded);
    QCOMPARE(rsp.records[0].version, Q_INT64_C(6000000042));
    QCOMPARE(rsp.records[0].recordTime, qint64(0)); // a number, not a text
    QCOMPARE(rsp.records[0].unreadNum, -1);
    QCOMPARE(rsp.records[1].sessionType, 0);
    QCOMPARE(rsp.records[2].recordType, 0);
    QVERIFY(rsp.records[3].isSendSucc && rsp.records[3].isSerial);
}

void tst_ImSyncActions::applicationWindowFailure() {
    m_server.script("/qmsg/comm/get_lower_ver_msg", HttpTestReply::json("{\"success\":true}", 502));
    ActImSyncOaBetweenVer a;
    ActIMSyncBetweenVerReq req;
    req.chatObjectId = "app";
    req.rightVersion = 50;
    QList<ActIMSyncOABetweenVerRsp> got;
    a.setParam(req, [&](const ActIMSyncOABetweenVerRsp& rsp) { got << rsp; });
    a.start();
    QTRY_COMPARE(got.size(), 1);
    QTest::qWait(100);
    QCOMPARE(got.size(), 1);
    QCOMPARE(m_server.requestCount(), 1);
    QCOMPARE(got.first().msg, kNet);
    QCOMPARE(got.first().chatObjectId, QString());
    QCOMPARE(got.first().nextVersion, qint64(0));
}

void tst_ImSyncActions::conversationSyncForm() {
    m_server.script("/qmsg/comm/contact", HttpTestReply::json("{\"success\":true,\"result\":[]}"));
    for (bool withUsers : {false, true}) {
        m_server.clear();
        m_server.script("/qmsg/comm/contact", HttpTestReply::json("{\"success\":true,\"result\":[]}"));
        ActImSyncContactInfo a;
        QSignalSpy spy(&a, &ActImSyncContactInfo::sigGetHttpResult);
        ActIMSyncContactReq req;
        req.uuid = "me";
        if (withUsers) {
            req.version = Q_INT64_C(8000000000);
            req.users = {{"u1", 10001}, {"g1", 20002}};
        }
        a.setParam(req);
        a.start();
        QVERIFY(spy.wait(5000));
        const HttpTestRequest r = m_server.requests().first();
        QCOMPARE(r.path, QString("/qmsg/comm/contact"));
        QCOMPARE(r.formValue("version"), withUsers ? QString("8000000000") : QString("-1"));
        QCOMPARE(r.formValue("data"),
                 withUsers ? QString("{\"users\":[{\"id\":\"u1\",\"sstp\":10001},{\"id\":\"g1\","
                                     "\"sstp\":20002}]}")
                           : QString("{\"users\":[]}"));
        QCOMPARE(r.formValue("sstp"), QString("0"));
        QCOMPARE(r.formValue("devtp"), QString("1"));
    }
}

void tst_ImSyncActions::conversationSyncParsing() {
    const QByteArray body =
        "{\"success\":true,\"result\":[{\"contact_id\":\"g1\",\"session_type\":20001,\"un_readed_number\":-3,"
        "\"version\":\"9000000001\",\"create_time\":\"1700000000001\",\"message_id\":\"m9\","
        "\"message_version\":\"9000000001\",\"prev_version\":\"9000000000\",\"sender_id\":\"s\","
        "\"message_readed\":2},{\"contact_id\":\"u1\",\"version\":5,\"prev_version\":4}],"
        "\"readed\":[{\"contact_id\":\"u2\",\"readed_version\":\"0012\",\"un_readed_number\":-1,"
        "\"session_type\":10001}]}";
    m_server.script("/qmsg/comm/contact", HttpTestReply::json(body));
    ActImSyncContactInfo a;
    QSignalSpy spy(&a, &ActImSyncContactInfo::sigGetHttpResult);
    a.setParam(ActIMSyncContactReq());
    a.start();
    QVERIFY(spy.wait(5000));
    const auto rsp = spy.first().first().value<ActIMSyncContactRsp>();
    QVERIFY(rsp.success);
    QCOMPARE(rsp.listContactInfo.size(), 2);
    const IMSyncContactInfo& g = rsp.listContactInfo[0];
    QCOMPARE(g.id, QString("g1"));
    QCOMPARE(g.msgNum, 0);
    QCOMPARE(g.version, Q_INT64_C(9000000001));
    QCOMPARE(g.time, Q_INT64_C(1700000000001));
    QCOMPARE(g.prevVersion, Q_INT64_C(9000000000));
    QCOMPARE(g.lastRecord.sessionType, 20001);
    QCOMPARE(g.lastRecord.chatObjectId, QString("g1"));
    QVERIFY(g.lastRecord.isReaded);
    QCOMPARE(g.lastRecord.unreadNum, -1);
    const IMSyncContactInfo& u = rsp.listContactInfo[1];
    QCOMPARE(u.version, qint64(0));
    QCOMPARE(u.prevVersion, qint64(0));
    QCOMPARE(u.lastRecord.sessionType, 0);
    QCOMPARE(rsp.listReadedInfo.size(), 1);
    QCOMPARE(rsp.listReadedInfo[0].readedVersion, QString("0012"));
    QCOMPARE(rsp.listReadedInfo[0].unreadNum, 0);
}

QTEST_GUILESS_MAIN(tst_ImSyncActions)
#include "tst_ImSyncActions.moc"
