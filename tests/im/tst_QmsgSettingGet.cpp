// The session-setting fetch: it asks from the stored settings version, reads loosely typed
// items, stores a successful list and reports every outcome once.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/SessionValues.h"
#include "im/groupacts/ActQmsgSettingGet.h"
#include "im/store/DbMsgSetting.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
// JSON written with single quotes, for readability.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }
} // namespace

// Parsing is tested directly through parseReply(), everything else through real requests to a
// scripted local server. The settings store is shared by the tests: the version test expects to
// start at -1, so the tests before it must leave the store empty.
class tst_QmsgSettingGet : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    // Runs one request to its end and returns the first result signalled. The spy is attached
    // before start(), so even an immediate result is caught. After five seconds without a signal a
    // default-constructed response is returned, and the caller's checks have to tell.
    ActQmsgSettingGetRsp fetch() {
        ActQmsgSettingGet a(m_stores);
        QSignalSpy spy(&a, &ActQmsgSettingGet::sigGetHttpResult);
        a.start();
        if (!spy.wait(5000))
            return ActQmsgSettingGetRsp();
        return spy.first().first().value<ActQmsgSettingGetRsp>();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        // The spy keeps signal arguments as QVariant, which needs this type to be registered
        // before the first fetch.
        qRegisterMetaType<ActQmsgSettingGetRsp>();
    }
    // Runs before each data row as well as each test function, so no row builds on the server
    // state of the one before.
    void init() { m_server.clear(); }

    void itemsAreReadLoosely_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("expected"); // contact|type|version|create|lastUp|user|noDisturb|common
        // pc is itself JSON inside a string. j() turns every single quote into a double one, so
        // \\' in the source becomes \" in the reply, an escaped quote within the pc text. The
        // version and times come as strings, the session type as a number.
        QTest::newRow("complete") << (j("{'common':'c','contact_id':'u1','create_time':'1700000000000', "
                                        "'last_up_time':'1700000000001','user_id':'me','session_type':20001,'"
                                        "version':'12', 'pc':'{\\'no_disturb\\':true}'}"))
                                  << "u1|20001|12|1700000000000|1700000000001|me|1|c";
        // The types are swapped here: numeric times and version, and a textual session type, all
        // read as 0 without rejecting the item. The absent user_id and common stay empty, and
        // no_disturb is still honoured.
        QTest::newRow("numbers where texts belong read 0")
            << (j("{'contact_id':'u2','create_time':1700000000000,'version':12,'session_type':'10001', "
                  "'pc':'{\\'no_disturb\\':true}'}"))
            << "u2|0|0|0|0||1|";
        // An unreadable pc only leaves the switch off; the item and its other fields are kept.
        QTest::newRow("pc not json") << (j("{'contact_id':'u3','session_type':10001,'pc':'no_disturb'}"))
                                     << "u3|10001|0|0|0||0|";
        QTest::newRow("pc without the switch")
            << (j("{'contact_id':'u4','session_type':10001,'pc':'{}'}")) << "u4|10001|0|0|0||0|";
    }
    void itemsAreReadLoosely() {
        QFETCH(QByteArray, item);
        QFETCH(QString, expected);
        // The row's item is wrapped in a successful reply with a one-element list, so no server is
        // involved.
        const ActQmsgSettingGetRsp rsp =
            ActQmsgSettingGet::parseReply("{\"success\":true,\"result\":[" + item + "]}");
        QVERIFY(rsp.success);
        QCOMPARE(rsp.list.size(), 1);
        const SessionSettingItem& i = rsp.list.first();
        // Each arg() fills the lowest marker left, so the calls must follow the column order given
        // at the "expected" column.
        const QString got = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                                .arg(i.contactId)
                                .arg(i.contactType)
                                .arg(i.version)
                                .arg(i.createTime)
                                .arg(i.lastUpTime)
                                .arg(i.userId)
                                .arg(i.isNoDisturb ? 1 : 0)
                                .arg(i.common);
        QCOMPARE(got, expected);
    }

    void failuresAreReported_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("msg");
        // On a refusal, result holds the message text instead of a list, and that text is passed
        // on unchanged.
        QTest::newRow("refusal") << HttpTestReply::json(j("{'success':false,'result':'不行'}")) << "不行";
        QTest::newRow("not json") << HttpTestReply::json("<html>") << "网络数据格式不匹配";
        // The body is valid JSON, yet the 502 reply must give the same message as an unparsable
        // one.
        QTest::newRow("transport failure") << HttpTestReply::json("{}", 502) << "网络数据格式不匹配";
    }
    void failuresAreReported() {
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, msg);
        m_server.script("/qmsg/ssetting/get", reply);
        // Compared with the version after the fetch, to show that a failed reply leaves the stored
        // version alone.
        const int before = DBManager::instance()->settingDb()->getSettingVersion();
        const ActQmsgSettingGetRsp rsp = fetch();
        QVERIFY(!rsp.success);
        QCOMPARE(rsp.msg, msg);
        QCOMPARE(DBManager::instance()->settingDb()->getSettingVersion(), before);
    }

    void fetchAsksFromTheStoredVersionAndStores() {
        DbMsgSetting* store = DBManager::instance()->settingDb();
        QVERIFY(store);
        // An empty store reports -1, and the first request below sends that value as it is.
        QCOMPARE(store->getSettingVersion(), -1);
        // An empty list keeps the store (and its version) as it is.
        m_server.script("/qmsg/ssetting/get", HttpTestReply::json(j("{'success':true,'result':[]}")));
        ActQmsgSettingGetRsp rsp = fetch();
        QVERIFY(rsp.success);
        QCOMPARE(m_server.requests().last().method, QByteArray("GET"));
        QCOMPARE(m_server.requests().last().queryValue("version"), QString("-1"));
        QCOMPARE(m_server.requests().last().queryValue("devtp"), QString("1"));
        QCOMPARE(m_server.requests().last().queryValue("uuid"), QString("me"));
        QCOMPARE(store->getSettingVersion(), -1);

        // The higher version comes first, so the 9 expected below cannot be just the version of
        // the last item.
        m_server.script(
            "/qmsg/ssetting/get",
            HttpTestReply::json(j(
                "{'success':true,'result':[ "
                "{'contact_id':'g1','session_type':20001,'version':'9','pc':'{\\'no_disturb\\':true}'}, "
                "{'contact_id':'u1','session_type':10001,'version':'4','pc':'{\\'no_disturb\\':false}'}]}")));
        rsp = fetch();
        QCOMPARE(rsp.list.size(), 2);
        QCOMPARE(store->getSettingVersion(), 9);
        SettingContactInfo g1;
        // A setting is looked up by contact id and session type together.
        QVERIFY(store->getSetting("g1", 20001, g1));
        QVERIFY(g1.isNoDisturb);
        // Only the request matters this time: it must carry the 9 stored by the previous fetch.
        rsp = fetch();
        QCOMPARE(m_server.requests().last().queryValue("version"), QString("9"));
    }

    void cancelledFetchDeliversNothing() {
        HttpTestReply slow = HttpTestReply::json(j("{'success':true,'result':[]}"));
        // The reply is held back for 300 ms, which leaves time to cancel while the request is
        // under way.
        slow.delayMs = 300;
        m_server.script("/qmsg/ssetting/get", slow);
        ActQmsgSettingGet a(m_stores);
        QSignalSpy spy(&a, &ActQmsgSettingGet::sigGetHttpResult);
        a.start();
        // Waits until the server has the request; cancelling earlier could stop it before it was
        // sent and would not test a late reply.
        QVERIFY(m_server.waitForRequests(1));
        a.cancel();
        // 600 ms is twice the reply delay, so a result delivered despite the cancel would be seen.
        // wait() returns false when no signal came.
        QVERIFY(!spy.wait(600));
    }
};

QTEST_GUILESS_MAIN(tst_QmsgSettingGet)
#include "tst_QmsgSettingGet.moc"
