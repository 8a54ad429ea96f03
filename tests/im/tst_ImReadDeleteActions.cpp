// Deletion on the server, unread counts per version range (written into the chat store) and the
// readers of messages.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/SessionValues.h"
#include "im/actions/ActIMDelete.h"
#include "im/actions/ActIMGetUnreadNum.h"
#include "im/actions/ActIMGetUnreadUser.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
const QString kReadDeleteNet = QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。");

QStringList ownFields(const HttpTestRequest& req) {
    QStringList out;
    bool past = false;
    for (const auto& p : req.form) {
        past = past || p.first == "uuid";
        if (past)
            out << p.first + "=" + p.second;
    }
    return out;
}
} // namespace

class tst_ImReadDeleteActions : public QObject {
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
        qRegisterMetaType<ActIMDeleteAllRsp>();
        qRegisterMetaType<ActIMGetUnreadNumRsp>();
        qRegisterMetaType<ActIMGetUnreadUserRsp>();
    }
    void init() { m_server.clear(); }

    void deletionEndpoints_data();
    void deletionEndpoints();
    void deletionOfUnknownKindFails();
    void unreadNumKinds_data();
    void unreadNumKinds();
    void unreadNumsParsedAndStored();
    void unreadNumFailureLeavesStore();
    void unreadUsers();
};

void tst_ImReadDeleteActions::deletionEndpoints_data() {
    QTest::addColumn<int>("sessionType");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("private one") << 10001 << "m1"
                                 << "/qmsg/private/del_one"
                                 << QStringList{"uuid=me", "devtp=1", "chat_obj_uuid=c", "message_id=m1"};
    QTest::newRow("private all") << 10001 << ""
                                 << "/qmsg/private/del_all"
                                 << QStringList{"uuid=me", "devtp=1", "chat_obj_uuid=c"};
    QTest::newRow("group one") << 20001 << "m1"
                               << "/qmsg/group/del_one"
                               << QStringList{"uuid=me", "devtp=1", "group_id=c", "message_id=m1"};
    QTest::newRow("department all") << 20002 << ""
                                    << "/qmsg/group/del_all"
                                    << QStringList{"uuid=me", "devtp=1", "group_id=c"};
    QTest::newRow("application one") << 30001 << "m1"
                                     << "/qmsg/comm/del_one"
                                     << QStringList{"uuid=me", "devtp=1", "contact_id=c", "sstp=30001",
                                                    "message_id=m1"};
    QTest::newRow("application all") << 30001 << ""
                                     << "/qmsg/comm/del_all"
                                     << QStringList{"uuid=me", "devtp=1", "contact_id=c", "sstp=30001"};
}

void tst_ImReadDeleteActions::deletionEndpoints() {
    QFETCH(int, sessionType);
    QFETCH(QString, messageId);
    QFETCH(QString, path);
    QFETCH(QStringList, fields);
    m_server.script(path, HttpTestReply::json("{\"success\":false}"));
    ActIMDelete a;
    QSignalSpy spy(&a, &ActIMDelete::sigGetHttpResult);
    a.setParam({"me", "c", messageId, sessionType, 1});
    a.start();
    QVERIFY(spy.wait(5000));
    const HttpTestRequest req = m_server.requests().first();
    QCOMPARE(req.path, path);
    QCOMPARE(ownFields(req), fields);
    QCOMPARE(req.formValue("token"), QString("tok")); // authenticated like every message call
    const auto rsp = spy.first().first().value<ActIMDeleteAllRsp>();
    QVERIFY(!rsp.success);
    QCOMPARE(rsp.msg, QString("删除聊天记录失败！！！"));
    QCOMPARE(rsp.chatObjectId, QString("c"));
    QCOMPARE(rsp.messageId, messageId);
    QCOMPARE(rsp.sessionType, sessionType);
}

void tst_ImReadDeleteActions::deletionOfUnknownKindFails() {
    ActIMDelete a;
    QSignalSpy spy(&a, &ActIMDelete::sigGetHttpResult);
    a.setParam({"me", "c", "m1", 40001, 1});
    a.start();
    QVERIFY(spy.count() == 1 || spy.wait(5000));
    const auto rsp = spy.first().first().value<ActIMDeleteAllRsp>();
    QVERIFY(!rsp.success);
    QCOMPARE(rsp.msg, kReadDeleteNet);
    QCOMPARE(rsp.sessionType, 40001);
    QCOMPARE(m_server.requestCount(), 0);
}

void tst_ImReadDeleteActions::unreadNumKinds_data() {
    QTest::addColumn<int>("sessionType");
    QTest::addColumn<QString>("sstp");
    QTest::newRow("private") << 10001 << "10001";
    QTest::newRow("group") << 20001 << "20001";
    QTest::newRow("department") << 20002 << "20002";
    QTest::newRow("application") << 30001 << "10001";
}

void tst_ImReadDeleteActions::unreadNumKinds() {
    QFETCH(int, sessionType);
    QFETCH(QString, sstp);
    m_server.script("/qmsg/read/get_num", HttpTestReply::json("{\"success\":true,\"result\":[]}"));
    m_server.script("/qmsg/read/get_user", HttpTestReply::json("{\"success\":true,\"result\":[]}"));
    ActIMGetUnreadNum num(m_stores);
    QSignalSpy numSpy(&num, &ActIMGetUnreadNum::sigGetHttpResult);
    num.setParam("c", sessionType);
    num.start();
    QVERIFY(numSpy.wait(5000));
    ActIMGetUnreadUser users;
    QSignalSpy userSpy(&users, &ActIMGetUnreadUser::sigGetHttpResult);
    users.setParam({}, sessionType);
    users.start();
    QVERIFY(userSpy.wait(5000));
    const HttpTestRequest n = m_server.requestsTo("/qmsg/read/get_num").first();
    QCOMPARE(ownFields(n), QStringList({"uuid=me", "chat_obj_uuid=c", "sstp=" + sstp}));
    const HttpTestRequest u = m_server.requestsTo("/qmsg/read/get_user").first();
    QCOMPARE(ownFields(u), QStringList({"uuid=me", "sstp=" + sstp, "data={\"message_ids\":[]}"}));
    const auto rsp = numSpy.first().first().value<ActIMGetUnreadNumRsp>();
    QVERIFY(rsp.success);
    QCOMPARE(rsp.msg, QString("success"));
    QVERIFY(rsp.listUnreadNum.isEmpty());
}

void tst_ImReadDeleteActions::unreadNumsParsedAndStored() {
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    QList<ActRecordInfo> own;
    for (qint64 v : {Q_INT64_C(6000000001), Q_INT64_C(6000000002), Q_INT64_C(6000000009)}) {
        ActRecordInfo r;
        r.id = QString("m%1").arg(v);
        r.chatObjectId = "grp";
        r.senderId = "me";
        r.version = v;
        r.sessionType = 20001;
        own << r;
    }
    QList<ActRecordInfo> fresh;
    QVERIFY(store->updateRecordForSync(own, 2, fresh));
    m_server.script(
        "/qmsg/read/get_num",
        HttpTestReply::json("{\"success\":true,\"result\":[{\"from\":\"6000000002\",\"to\":\"6000000001\","
                            "\"num\":4},{\"from\":6000000009,\"to\":6000000009,\"num\":1},"
                            "{\"from\":\"6000000009\",\"to\":\"6000000009\",\"num\":\"2\"}]}"));
    ActIMGetUnreadNum a(m_stores);
    QSignalSpy spy(&a, &ActIMGetUnreadNum::sigGetHttpResult);
    a.setParam("grp", 20001);
    a.start();
    QVERIFY(spy.wait(5000));
    const auto rsp = spy.first().first().value<ActIMGetUnreadNumRsp>();
    QCOMPARE(rsp.listUnreadNum.size(), 3);
    QCOMPARE(rsp.listUnreadNum[0].from, Q_INT64_C(6000000002));
    QCOMPARE(rsp.listUnreadNum[0].to, Q_INT64_C(6000000001));
    QCOMPARE(rsp.listUnreadNum[1].from, qint64(0)); // numbers where texts belong
    QCOMPARE(rsp.listUnreadNum[2].num, 0);          // a text where a number belongs
    QMap<QString, int> nums;
    QVERIFY(store->getUnreadNums({"m6000000001", "m6000000002", "m6000000009"}, nums));
    QCOMPARE(nums.value("m6000000001"), 4);
    QCOMPARE(nums.value("m6000000002"), 4);
    QCOMPARE(nums.value("m6000000009"), 0);
}

void tst_ImReadDeleteActions::unreadNumFailureLeavesStore() {
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    ActRecordInfo r;
    r.id = "keep";
    r.chatObjectId = "g2";
    r.senderId = "me";
    r.version = 10;
    r.unreadNum = 3;
    QList<ActRecordInfo> fresh;
    QVERIFY(store->updateRecordForSync({r}, 2, fresh));
    m_server.script(
        "/qmsg/read/get_num",
        HttpTestReply::json("{\"success\":false,\"result\":[{\"from\":\"10\",\"to\":\"1\",\"num\":0}]}"));
    ActIMGetUnreadNum a(m_stores);
    QSignalSpy spy(&a, &ActIMGetUnreadNum::sigGetHttpResult);
    a.setParam("g2", 20001);
    a.start();
    QVERIFY(spy.wait(5000));
    const auto rsp = spy.first().first().value<ActIMGetUnreadNumRsp>();
    QVERIFY(!rsp.success);
    QCOMPARE(rsp.msg, QString("获取消息未读人数失败！！！"));
    QVERIFY(rsp.listUnreadNum.isEmpty());
    QMap<QString, int> nums;
    QVERIFY(store->getUnreadNums({"keep"}, nums));
    QCOMPARE(nums.value("keep"), 3);
}

void tst_ImReadDeleteActions::unreadUsers() {
    m_server.script(
        "/qmsg/read/get_user",
        HttpTestReply::json("{\"success\":true,\"result\":[{\"message_id\":\"m1\",\"read\":[\"a\",\"b\"],"
                            "\"unread\":[\"c\"]},{\"message_id\":\"m2\",\"read\":[],\"unread\":[]}]}"));
    ActIMGetUnreadUser a;
    QSignalSpy spy(&a, &ActIMGetUnreadUser::sigGetHttpResult);
    a.setParam({"m1", "m2"}, 20001);
    a.start();
    QVERIFY(spy.wait(5000));
    QCOMPARE(m_server.requests().first().formValue("data"), QString("{\"message_ids\":[\"m1\",\"m2\"]}"));
    const auto rsp = spy.first().first().value<ActIMGetUnreadUserRsp>();
    QVERIFY(rsp.success);
    QCOMPARE(rsp.listUnreadUser.size(), 2);
    QCOMPARE(rsp.listUnreadUser[0].readUsers, QStringList({"a", "b"}));
    QCOMPARE(rsp.listUnreadUser[0].unreadUsers, QStringList({"c"}));
    QVERIFY(rsp.listUnreadUser[1].readUsers.isEmpty() && rsp.listUnreadUser[1].unreadUsers.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ImReadDeleteActions)
#include "tst_ImReadDeleteActions.moc"
