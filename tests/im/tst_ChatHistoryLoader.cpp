// The history loader: the local page first, the server's page below it stored before it is
// handed on, per conversation kind.

#include <QTemporaryDir>
#include <QtTest>

#include "app/SessionValues.h"
#include "im/actions/ActGetChatRecord.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

// Collects what one loader reports. The address of an instance travels as userData, so it has to
// stay alive until the loader has delivered; the tests keep it on the stack and wait before
// returning.
struct Result {
    QList<ActGetChatRecordRsp> got;
    // What the store held for the first server record when the result arrived.
    bool storedFirst = false;
    // Table the callback looks in. It stays 0 in tests that get no server records, because the
    // lookup is skipped when records is empty.
    int kind = 0;
};

// Asks the store from inside the callback, since a check made after the wait could not tell
// whether the row was written before or after the delivery.
void onResult(const ActGetChatRecordRsp& rsp, void* userData) {
    auto* r = static_cast<Result*>(userData);
    if (!rsp.records.isEmpty()) {
        MsgSendInfo m;
        r->storedFirst =
            DBManager::instance()->chatRecordDb()->getRecordById(r->kind, rsp.records.first().id, m);
    }
    // Appending instead of overwriting lets a test notice a second delivery for the same request.
    r->got << rsp;
}

// A sent message from the other side. With serial false the row marks a gap: messages between it
// and the next older stored row may be missing.
MsgSendInfo row(const QString& id, qint64 version, const QString& chat, bool serial) {
    MsgSendInfo m;
    m.id = id;
    m.tempId = id;
    m.chatObjectId = chat;
    m.senderId = "peer";
    m.version = version;
    m.isSendSucc = true;
    m.isSerial = serial;
    return m;
}

} // namespace

class tst_ChatHistoryLoader : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    int m_chat = 0;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
    }
    // Drops the requests of the previous test or data row, so that requestCount() and
    // requests().first() speak of the current one.
    void init() { m_server.clear(); }

    void localPageFirst();
    void serverPageStoredBeforeDelivery_data();
    void serverPageStoredBeforeDelivery();
    void serverFailure();
};

void tst_ChatHistoryLoader::localPageFirst() {
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    // Versions 1 to 5 without a gap, so the store can answer the page alone.
    for (int v = 1; v <= 5; ++v)
        QVERIFY(store->insertRecord(1, row(QString("l%1").arg(v), v, "local", true)));
    ActGetChatRecord loader(m_stores);
    Result result;
    // Three records below the anchor l5 at version 5 are asked for: the page starts at l4 and ends
    // at l2, the anchor itself left out.
    loader.startAsync({"local", "l5", 5, 3, 10001}, &onResult, &result);
    QCOMPARE(result.got.size(), 1); // before startAsync returned
    const ActGetChatRecordRsp& rsp = result.got.first();
    QVERIFY(rsp.success && rsp.isLocal);
    QCOMPARE(rsp.msg, QString("成功"));
    QCOMPARE(rsp.localRecords.size(), 3);
    QCOMPARE(rsp.localRecords.first().id, QString("l4"));
    // Gives a request sent in the background time to reach the server before the count is taken.
    QTest::qWait(50);
    QCOMPARE(m_server.requestCount(), 0);
}

// Each row ties a session type to the server path, the form field that carries the conversation
// id, and the store table the page must land in.
void tst_ChatHistoryLoader::serverPageStoredBeforeDelivery_data() {
    QTest::addColumn<int>("sessionType");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<int>("kind");
    QTest::newRow("private") << 10001 << "/qmsg/private/get_lower_ver_msg"
                             << "chat_obj_uuid" << 1;
    QTest::newRow("department") << 20002 << "/qmsg/group/get_lower_ver_msg"
                                << "group_id" << 2;
    QTest::newRow("application") << 30001 << "/qmsg/comm/get_lower_ver_msg"
                                 << "contact_id" << 3;
    QTest::newRow("unknown kind as group") << 40001 << "/qmsg/group/get_lower_ver_msg"
                                           << "group_id" << 2;
}

void tst_ChatHistoryLoader::serverPageStoredBeforeDelivery() {
    QFETCH(int, sessionType);
    QFETCH(QString, path);
    QFETCH(QString, idField);
    QFETCH(int, kind);
    // The store keeps its rows from one data row to the next, and two of them write to table 2; a
    // new conversation id keeps their records and ids apart.
    const QString chat = QString("chat%1").arg(++m_chat);
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    // The anchor sits on an open gap: the older rows stored below it must not be shown.
    QVERIFY(store->insertRecord(kind, row(chat + "-old", 10, chat, true)));
    QVERIFY(store->insertRecord(kind, row(chat + "-anchor", 40, chat, false)));
    // Two records come back: version 39, an ordinary message, and version 38, whose type 102 must
    // be dropped. next_version is 10, the version of the "-old" row, which is how the page joins
    // the stored history.
    const QByteArray records =
        "[{\"message_id\":\"" + chat.toUtf8() + "-39\",\"contact_id\":\"" + chat.toUtf8() +
        "\",\"group_id\":\"" + chat.toUtf8() + "\",\"chat_object_id\":\"" + chat.toUtf8() +
        "\",\"version\":\"39\",\"message_type\":1},{\"message_id\":\"x\",\"message_type\":102,"
        "\"version\":\"38\"}]";
    m_server.script(
        path, HttpTestReply::json("{\"success\":true,\"next_version\":\"10\",\"result\":" + records + "}"));

    ActGetChatRecord loader(m_stores);
    Result result;
    result.kind = kind;
    loader.startAsync({chat, chat + "-anchor", 40, 10, sessionType}, &onResult, &result);
    QTRY_COMPARE(result.got.size(), 1);
    const ActGetChatRecordRsp& rsp = result.got.first();
    QVERIFY(rsp.success);
    QVERIFY(!rsp.isLocal);
    QCOMPARE(rsp.records.size(), 1); // the local notice type is not taken from a server
    QVERIFY(result.storedFirst);

    // The anchor's version 40 goes out as the upper bound, with 0 as the lower one.
    const HttpTestRequest req = m_server.requests().first();
    QCOMPARE(req.formValue(idField), chat);
    QCOMPARE(req.formValue("left_version"), QString("0"));
    QCOMPARE(req.formValue("right_version"), QString("40"));
    QCOMPARE(req.formValue("limit"), QString("10"));

    // The page joined the stored history and closed the gap: the next request is served locally.
    ActGetChatRecord again(m_stores);
    Result local;
    // Same question as before, with a fresh loader. For kinds 1 to 3 the result is compared
    // without waiting, so it has to be there when startAsync returns.
    again.startAsync({chat, chat + "-anchor", 40, 10, sessionType}, &onResult, &local);
    if (sessionType == 40001) {
        QTRY_COMPARE(local.got.size(), 1); // no table for the kind: always the server
        QVERIFY(!local.got.first().isLocal);
    } else {
        QCOMPARE(local.got.size(), 1);
        QVERIFY(local.got.first().isLocal);
        QStringList ids;
        for (const MsgSendInfo& m : local.got.first().localRecords)
            ids << m.id;
        QCOMPARE(ids, QStringList({chat + "-39", chat + "-old"}));
    }
}

void tst_ChatHistoryLoader::serverFailure() {
    m_server.script("/qmsg/comm/get_lower_ver_msg",
                    HttpTestReply::json("{\"success\":false,\"result\":\"x\"}"));
    ActGetChatRecord loader(m_stores);
    Result result;
    // Neither an anchor nor stored rows exist for this conversation, so the request goes to the
    // server with right_version 0.
    loader.startAsync({"nothing-here", QString(), 0, 10, 30001}, &onResult, &result);
    QTRY_COMPARE(result.got.size(), 1);
    // A late second delivery or a retry would show up within this wait; one result and one request
    // must remain.
    QTest::qWait(50);
    QCOMPARE(result.got.size(), 1);
    QCOMPARE(m_server.requestCount(), 1);
    const ActGetChatRecordRsp& rsp = result.got.first();
    QVERIFY(!rsp.success);
    QVERIFY(!rsp.isLocal);
    QCOMPARE(rsp.msg, QString()); // the application call reads no text
    QCOMPARE(m_server.requests().first().formValue("right_version"), QString("0"));
}

QTEST_GUILESS_MAIN(tst_ChatHistoryLoader)
#include "tst_ChatHistoryLoader.moc"
