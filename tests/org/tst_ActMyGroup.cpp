// The self-built group actions against the HTTP test server.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <functional>

#include "OrgActionEnv.h"
#include "org/ActMyGroupAddMembers.h"
#include "org/ActMyGroupDelete.h"
#include "org/ActMyGroupDeleteMembers.h"
#include "org/ActMyGroupGetMembers.h"
#include "org/ActMyGroupModify.h"
#include "org/ActMyGroupNew.h"
#include "org/ActMyGroupSync.h"
#include "tests/support/TestStores.h"

namespace {
// The double slash is part of the expected request target; requestShapes checks that it reaches
// the server unchanged.
const QString kApi = QStringLiteral("/qtask/api//user/my_group");
// Has to stay below kApi: constants of one source file are initialised from top to bottom.
const QString kSync = kApi + QStringLiteral("/sync.json");

// The times are written as doubles because JSON numbers in Qt are doubles and the values do not
// fit a 32-bit int. A double holds them exactly, so a test can compare 1700000000123 to the last
// millisecond.
QJsonObject group(const QString& id, int version) {
    return {{"uuid", id},
            {"comp_id", "c-1"},
            {"name", "名单" + id},
            {"creator_id", "u-me"},
            {"version", version},
            {"last_up_date", 1700000000123.0},
            {"create_date", 1600000000000.0},
            {"is_delete", 0}};
}

// With more set to 1 the "continue" field asks the client for another page; the default 0 makes
// this the last one.
QByteArray syncPage(const QJsonArray& groups, int more = 0) {
    return QJsonDocument(QJsonObject{{"result", 0}, {"msg", "同步好"}, {"list", groups}, {"continue", more}})
        .toJson(QJsonDocument::Compact);
}

// The fields after the common ones.
QStringList ownFields(const QList<QPair<QString, QString>>& pairs) {
    // Keeps order and repeats, so a comparison also notices a field sent twice or in another
    // place.
    QStringList out;
    for (const auto& kv : pairs)
        if (kv.first != QLatin1String("app_key") && kv.first != QLatin1String("token") &&
            kv.first != QLatin1String("comp_id") && kv.first != QLatin1String("plat") &&
            kv.first != QLatin1String("build"))
            out << kv.first + QLatin1Char('=') + kv.second;
    return out;
}

using Starter = std::function<bool(QObject*& action)>;
} // namespace

// Lets a QTest data column hold the function and QFETCH read it back. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Starter)

class tst_ActMyGroup : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void initTestCase();
    void init();
    void requestShapes_data();
    void requestShapes();
    void refusedStartsSendNothing();
    void changeThenSyncThenOneReport();
    void failedSyncIsToldApartFromTheChange();
    void deleteReportsItsGroupId();
    void syncInTwoPagesWritesOnce();
    void membersActionDeletedWhileTheCacheIsReadHearsNothing();
    void membersFromCacheOrServer();

private:
    OrgActionEnv m_env;
    // Borrowed from m_env and set again in init, as each test gets a new store.
    OrgTestStore* m_store = nullptr;
};

void tst_ActMyGroup::initTestCase() {
    qRegisterMetaType<ActMyGroupNewResp>("ActMyGroupNewResp");
    qRegisterMetaType<ActMyGroupModeifyResp>("ActMyGroupModeifyResp");
    qRegisterMetaType<ActMyGroupSyncResp>("ActMyGroupSyncResp");
    QVERIFY(m_env.start());
}

void tst_ActMyGroup::init() {
    m_env.server.clear();
    m_store = &m_env.freshStore();
    // The change actions send a synchronisation after their own request, so an empty page is
    // scripted for each test; those that need another answer script over it.
    m_env.server.script(kSync, HttpTestReply::json(syncPage({})));
}

// Each row starts one action and states the request expected from it. The starter hands the new
// action out through its reference parameter before starting it, so the test can delete it later.
// Member ids go out as one "members" field each, in the given order.
void tst_ActMyGroup::requestShapes_data() {
    QTest::addColumn<Starter>("start");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("fields");
    const QStringList three{"members=a", "members=b", "members=c"};
    QTest::newRow("new") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupNew(m_stores);
        a = x;
        return x->startAsync("组 一", {"a", "b", "c"});
    }) << QByteArray("POST")
                         << kApi + ".json" << QStringList{"name=组 一"} + three;
    // A new group may go out with an empty name and no members, and the name field is still sent.
    // Modify, in contrast, refuses an empty name.
    QTest::newRow("new, nothing given") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupNew(m_stores);
        a = x;
        return x->startAsync("", {});
    }) << QByteArray("POST") << kApi + ".json"
                                        << QStringList{"name="};
    QTest::newRow("modify") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupModify(m_stores);
        a = x;
        return x->startAsync("g1", "新名", {});
    }) << QByteArray("POST") << kApi + "/g1.json"
                            << QStringList{"name=新名"};
    QTest::newRow("delete") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupDelete(m_stores);
        a = x;
        return x->startAsync("g1");
    }) << QByteArray("DELETE")
                            << kApi + "/g1.json" << QStringList();
    QTest::newRow("add members") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupAddMembers(m_stores);
        a = x;
        return x->startAsync("g1", {"a", "b", "c"});
    }) << QByteArray("POST") << kApi + "/g1/members.json"
                                 << three;
    // Same path and fields as adding, but with DELETE the fields are read from the query string
    // instead of a form body.
    QTest::newRow("delete members") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupDeleteMembers(m_stores);
        a = x;
        return x->startAsync("g1", {"a", "b", "c"});
    }) << QByteArray("DELETE") << kApi + "/g1/members.json"
                                    << three;
    // A slash or question mark in the id must not split the path or start a query. The server's
    // decoded path shows "../x?y.json", while the raw target has to carry "..%2Fx%3Fy.json".
    QTest::newRow("group id stays one path segment") << Starter([this](QObject*& a) {
        auto* x = new ActMyGroupDelete(m_stores);
        a = x;
        return x->startAsync("../x?y");
    }) << QByteArray("DELETE") << kApi + "/../x?y.json"
                                                     << QStringList();
}

void tst_ActMyGroup::requestShapes() {
    QFETCH(Starter, start);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QStringList, fields);
    m_env.server.script(path, HttpTestReply::json(R"({"result":0,"msg":"好"})"));
    QObject* action = nullptr;
    QVERIFY(start(action));
    // The change itself is the first request and the synchronisation that follows it the second.
    QVERIFY(m_env.server.waitForRequests(2));
    const HttpTestRequest r = m_env.server.requests().first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.path, path);
    QVERIFY(r.rawTarget.startsWith("/qtask/api//user/my_group"));
    if (path.contains(QLatin1String("..")))
        QVERIFY2(r.rawTarget.contains("..%2Fx%3Fy.json"), r.rawTarget.constData());
    // POST fields travel in the body and DELETE fields in the query.
    QCOMPARE(ownFields(method == "POST" ? r.form : r.query), fields);
    if (method == "POST" && !path.contains("members"))
        QCOMPARE(r.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
    QCOMPARE(m_env.server.requests().at(1).path, kSync);
    // Lets the answer to the synchronisation be handled before the action is deleted.
    QTest::qWait(50);
    delete action;
}

// Empty group ids, an empty new name and an empty member list are each refused by the return value
// of startAsync. The short wait gives a request sent in spite of that time to reach the server, so
// the count of 0 means something.
void tst_ActMyGroup::refusedStartsSendNothing() {
    ActMyGroupModify modify(m_stores);
    QVERIFY(!modify.startAsync("", "名", {}));
    QVERIFY(!modify.startAsync("g1", "", {}));
    ActMyGroupDelete del(m_stores);
    QVERIFY(!del.startAsync(""));
    ActMyGroupAddMembers add(m_stores);
    QVERIFY(!add.startAsync("g1", {}));
    ActMyGroupDeleteMembers remove(m_stores);
    QVERIFY(!remove.startAsync("", {"a"}));
    ActMyGroupGetMembers members(m_stores);
    QVERIFY(!members.startAsync(""));
    QTest::qWait(100);
    QCOMPARE(m_env.server.requestCount(), 0);
}

void tst_ActMyGroup::changeThenSyncThenOneReport() {
    m_env.server.script(
        kApi + ".json",
        HttpTestReply::json(
            QJsonDocument(QJsonObject{{"result", 0}, {"msg", "建好了"}, {"group", group("g7", 7)}})
                .toJson()));
    HttpTestReply sync = HttpTestReply::json(syncPage({group("g7", 7)}));
    // Holds the synchronisation open for 200 ms, so the test can look at the moment when both
    // requests are out but the second has no answer. The action must still be alive then and must
    // not have reported.
    sync.delayMs = 200;
    m_env.server.script(kSync, sync);
    // A QPointer turns null when its object is deleted, which is how the test sees the automatic
    // deletion after the report.
    QPointer<ActMyGroupNew> act = new ActMyGroupNew(m_stores);
    act->setAutoDelete(true);
    QSignalSpy spy(act.data(), &ActMyGroupNew::sigGetHttpResult);
    QList<MyGroupInfo> seenAtReport;
    // Reads the store from inside the signal: the new group has to be there already when a
    // listener hears of it, not some time later.
    connect(act.data(), &ActMyGroupNew::sigGetHttpResult, this,
            [&] { m_store->get()->getMyGroups(seenAtReport); });
    QVERIFY(act->startAsync("七", {"a"}));
    QVERIFY(m_env.server.waitForRequests(2));
    QVERIFY(spy.isEmpty());
    QVERIFY(act);
    QTRY_COMPARE(spy.size(), 1);
    const ActMyGroupNewResp rsp = spy.first().first().value<ActMyGroupNewResp>();
    QVERIFY(rsp.isSuccess);
    QCOMPARE(rsp.msg, QStringLiteral("建好了"));
    QCOMPARE(rsp.group.id, QStringLiteral("g7"));
    QCOMPARE(rsp.group.lastUpdate, 1700000000123LL);
    QCOMPARE(seenAtReport.size(), 1);
    // Deletion may come after the report, so it is polled for rather than checked at once.
    QTRY_VERIFY(!act);
    // The stored list version is that of the group the synchronisation brought, 7.
    QCOMPARE(m_store->rows("SELECT VERSION FROM ORG_VERSION WHERE TABLENAME='MY_GROUP_LIST'"),
             QStringList{"7"});
}

// Three cases: a group made but not synchronised, members added but not synchronised, and a change
// that fails itself. Only the last may be reported as a failure; the first also tells of the
// failed synchronisation through sigGroupsSynced.
void tst_ActMyGroup::failedSyncIsToldApartFromTheChange() {
    m_env.server.script(kApi + ".json",
                        HttpTestReply::json(R"({"result":0,"msg":"建好了","group":{"uuid":"g1"}})"));
    m_env.server.script(kSync, HttpTestReply::json(R"({"result":-2,"msg":"同步失败"})"));
    ActMyGroupNew act(m_stores);
    QSignalSpy spy(&act, &ActMyGroupNew::sigGetHttpResult);
    QSignalSpy synced(&act, &ActMyGroupNew::sigGroupsSynced);
    QVERIFY(act.startAsync("一", {}));
    // Waits for the synchronisation's signal and then expects the change's own report to be there
    // already, exactly once.
    QTRY_COMPARE(synced.size(), 1);
    // The server made the group: reported as made, or a retry would make a second one.
    QCOMPARE(spy.size(), 1);
    const ActMyGroupNewResp rsp = spy.first().first().value<ActMyGroupNewResp>();
    QVERIFY(rsp.isSuccess);
    QCOMPARE(rsp.msg, QStringLiteral("建好了"));
    QCOMPARE(rsp.group.id, QStringLiteral("g1"));
    QCOMPARE(synced.first().at(0).toBool(), false);
    QCOMPARE(synced.first().at(1).toString(), QStringLiteral("同步失败"));

    // The synchronisation is still scripted to be refused, so the success expected below is that
    // of the change alone.
    m_env.server.script(kApi + "/g1/members.json", HttpTestReply::json(R"({"result":0,"msg":"加了"})"));
    ActMyGroupAddMembers add(m_stores);
    QSignalSpy added(&add, &ActMyGroupAddMembers::sigGetHttpResult);
    QVERIFY(add.startAsync("g1", {"a"}));
    QTRY_COMPARE(added.size(), 1);
    QCOMPARE(added.first().at(0).toBool(), true);
    QCOMPARE(added.first().at(1).toString(), QStringLiteral("加了"));

    HttpTestReply down;
    down.closeWithoutReply = true;
    m_env.server.script(kApi + "/g1.json", down);
    // The synchronisation works again, so the failure reported can only come from the lost
    // connection of the change.
    m_env.server.script(kSync, HttpTestReply::json(syncPage({})));
    ActMyGroupModify modify(m_stores);
    QSignalSpy modified(&modify, &ActMyGroupModify::sigGetHttpResult);
    QVERIFY(modify.startAsync("g1", "名", {}));
    QTRY_COMPARE(modified.size(), 1);
    const ActMyGroupModeifyResp m = modified.first().first().value<ActMyGroupModeifyResp>();
    QVERIFY(!m.isSuccess);
    QCOMPARE(m.msg, QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。"));
}

// The id comes from the start call, as neither a lost connection nor the successful reply, which
// holds only result and message, could supply it. A lost connection leaves the message empty here,
// unlike the text that modify gives.
void tst_ActMyGroup::deleteReportsItsGroupId() {
    HttpTestReply down;
    down.closeWithoutReply = true;
    m_env.server.script(kApi + "/g5.json", down);
    ActMyGroupDelete del(m_stores);
    QSignalSpy spy(&del, &ActMyGroupDelete::sigGetHttpResult);
    QVERIFY(del.startAsync("g5"));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), QString());
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("g5"));

    m_env.server.script(kApi + "/g6.json", HttpTestReply::json(R"({"result":0,"msg":"删了"})"));
    ActMyGroupDelete ok(m_stores);
    QSignalSpy okSpy(&ok, &ActMyGroupDelete::sigGetHttpResult);
    QVERIFY(ok.startAsync("g6"));
    QTRY_COMPARE(okSpy.size(), 1);
    QCOMPARE(okSpy.first().at(0).toBool(), true);
    QCOMPARE(okSpy.first().at(1).toString(), QStringLiteral("删了"));
    QCOMPARE(okSpy.first().at(2).toString(), QStringLiteral("g6"));
}

void tst_ActMyGroup::syncInTwoPagesWritesOnce() {
    // The store starts at list version 4, which is the version the first request has to ask from.
    QVERIFY(m_store->exec({"INSERT INTO ORG_VERSION VALUES('MY_GROUP_LIST', 4)"}));
    QJsonArray first;
    // Page one holds g1 to g100 with versions 5 to 104 and page two g101 to g130 with versions 105
    // to 134.
    for (int i = 1; i <= 100; ++i)
        first.append(group(QStringLiteral("g%1").arg(i), 4 + i));
    QJsonArray second;
    for (int i = 101; i <= 130; ++i)
        second.append(group(QStringLiteral("g%1").arg(i), 4 + i));
    HttpTestReply last = HttpTestReply::json(syncPage(second));
    // Delays the last page, so the store can be looked at while one page has been read and the
    // other is still on its way.
    last.delayMs = 300;
    m_env.server.scriptSequence(kSync, {HttpTestReply::json(syncPage(first, 1)), last});

    QPointer<ActMyGroupSync> sync = new ActMyGroupSync(m_stores);
    sync->setAutoDelete(true);
    QSignalSpy spy(sync.data(), &ActMyGroupSync::sigGetHttpResult);
    sync->startSync();
    QVERIFY(m_env.server.waitForRequests(2));
    QVERIFY(sync);
    // Page one has arrived but must not be written yet; otherwise an interruption here would leave
    // half a list in the store.
    QCOMPARE(m_store->rows("SELECT count(*) FROM MY_GROUP_LIST"), QStringList{"0"});
    QTRY_COMPARE(spy.size(), 1);
    const ActMyGroupSyncResp rsp = spy.first().first().value<ActMyGroupSyncResp>();
    QVERIFY(rsp.isSuccess);
    QCOMPARE(rsp.groups.size(), 130);
    // The response carries 104, the version the second request was sent with, while the store ends
    // at 134, the highest version of the last page.
    QCOMPARE(rsp.version, 104);
    const QList<HttpTestRequest> reqs = m_env.server.requestsTo(kSync);
    QCOMPARE(reqs.size(), 2);
    QCOMPARE(reqs.at(0).queryValue("version"), QStringLiteral("4"));
    // The second request goes on from the highest version of page one, 4 + 100 = 104, although
    // nothing has been stored so far.
    QCOMPARE(reqs.at(1).queryValue("version"), QStringLiteral("104"));
    QCOMPARE(reqs.at(1).queryValue("limit"), QStringLiteral("100"));
    QCOMPARE(m_store->rows("SELECT count(*) FROM MY_GROUP_LIST"), QStringList{"130"});
    QCOMPARE(m_store->rows("SELECT VERSION FROM ORG_VERSION WHERE TABLENAME='MY_GROUP_LIST'"),
             QStringList{"134"});
    QTRY_VERIFY(!sync);
}

// Deletes the action right after its start, when the cache read may be waiting, running or done;
// twenty rounds give those timings a chance to occur.
void tst_ActMyGroup::membersActionDeletedWhileTheCacheIsReadHearsNothing() {
    int reports = 0;
    for (int i = 0; i < 20; ++i) {
        auto* act = new ActMyGroupGetMembers(m_stores);
        connect(act, &ActMyGroupGetMembers::sigGetHttpResult, this, [&reports] { ++reports; });
        QVERIFY(act->startAsync("g1"));
        delete act;
    }
    // First the pool's workers finish, then the events they may have queued are delivered. The
    // other way round, a late result could still be under way when the reports are counted.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(reports, 0);
}

void tst_ActMyGroup::membersFromCacheOrServer() {
    const QString path = kApi + "/g1/members.json";
    m_env.server.script(
        path,
        HttpTestReply::json(
            R"({"result":0,"msg":"","count":2,"list":[{"uuid":"m1","nick_name":"一","status":1},{"uuid":"m2","ico":"http://h/2.png"}]})"));
    // Runs one fetch with a new action that deletes itself, so the pointer is not used after the
    // wait. The caller's members are replaced only once a result has come; a refused start or a
    // timeout leaves them as they were.
    auto fetch = [&](QList<MyGroupMemberInfo>& members) {
        auto* act = new ActMyGroupGetMembers(m_stores);
        act->setAutoDelete(true);
        QSignalSpy spy(act, &ActMyGroupGetMembers::sigGetHttpResult);
        if (!act->startAsync("g1"))
            return ActMyGroupGetMembersResp();
        if (!spy.wait(5000))
            return ActMyGroupGetMembersResp();
        const ActMyGroupGetMembersResp rsp = spy.first().first().value<ActMyGroupGetMembersResp>();
        members = rsp.members;
        return rsp;
    };
    QList<MyGroupMemberInfo> members;
    ActMyGroupGetMembersResp rsp = fetch(members);
    QVERIFY(rsp.isSuccess);
    QCOMPARE(rsp.count, 2);
    QCOMPARE(members.size(), 2);
    // The cache was empty, so this fetch had to ask the server; the counts of requests below show
    // where each later answer came from.
    QCOMPARE(m_env.server.requestsTo(path).size(), 1);

    rsp = fetch(members);
    QVERIFY(rsp.isSuccess);
    // An answer from the cache has the members but a count of 0, so the size of the list is the
    // number to rely on.
    QCOMPARE(rsp.count, 0);
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(0).nickName, QStringLiteral("一"));
    QCOMPARE(m_env.server.requestsTo(path).size(), 1);

    // A synchronisation that brings the group drops its cached members.
    m_env.server.script(kSync, HttpTestReply::json(syncPage({group("g1", 3)})));
    ActMyGroupSync sync(m_stores);
    QSignalSpy synced(&sync, &ActMyGroupSync::sigGetHttpResult);
    sync.startSync();
    // The fetch below must start after the synchronisation has reported, or it could still find
    // the old cached members.
    QVERIFY(synced.wait(5000));
    rsp = fetch(members);
    QVERIFY(rsp.isSuccess);
    // One request more than before: with its cache dropped, the group is read from the server
    // again.
    QCOMPARE(m_env.server.requestsTo(path).size(), 2);
}

QTEST_GUILESS_MAIN(tst_ActMyGroup)
#include "tst_ActMyGroup.moc"
