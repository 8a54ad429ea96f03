// The organisation synchronisation against the HTTP test server.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "OrgActionEnv.h"
#include "OrgTestData.h"
#include "app/CommonHelpers.h"
#include "app/UserPaths.h"
#include "org/ActOrgGet.h"
#include "tests/support/TestStores.h"

using namespace OrgTestData;

namespace {

const QString kSyncPath = QStringLiteral("/qtask/proxy/comp/list_dept_member/sync.json");

struct Calls {
    QList<ActOrgGetRsp> results;
};

void collect(ActOrgGetRsp* rsp, void* userData) { static_cast<Calls*>(userData)->results << *rsp; }

QByteArray page(const QJsonObject& lists, int more) {
    QJsonObject o = lists;
    o.insert(QStringLiteral("result"), 0);
    o.insert(QStringLiteral("msg"), QStringLiteral("ok"));
    o.insert(QStringLiteral("continue"), more);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject user(const QString& id, int version, const QString& ico = QString(), int sex = 2) {
    return {{"uuid", id},         {"id", 1000 + version}, {"nick_name", "人" + id},
            {"version", version}, {"ico", ico},           {"sex", sex},
            {"delete", 0}};
}

QStringList askedVersions(const HttpTestRequest& r) {
    return {r.queryValue("dept_version"), r.queryValue("user_version"), r.queryValue("dept_user_rel_version"),
            r.queryValue("user_rel_version")};
}

} // namespace

class tst_ActOrgGet : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void initTestCase();
    void init();
    void versionsAsked_data();
    void versionsAsked();
    void pageReading();
    void twoPagesOneWrite();
    void failureGivesOneCallback_data();
    void failureGivesOneCallback();
    void headImagesResolvedAndQueued();

private:
    OrgActionEnv m_env;
    OrgTestStore* m_store = nullptr;
};

void tst_ActOrgGet::initTestCase() { QVERIFY(m_env.start()); }

void tst_ActOrgGet::init() {
    m_env.server.clear();
    m_store = &m_env.freshStore();
}

void tst_ActOrgGet::versionsAsked_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QByteArray>("firstPage");
    QTest::addColumn<QStringList>("firstAsk");
    QTest::addColumn<QStringList>("secondAsk");

    QTest::newRow("first synchronisation")
        << QStringList() << page({}, 0) << QStringList{"-1", "-1", "-1", "-1"} << QStringList();
    QTest::newRow("some tables stored: the others 0")
        << QStringList{"INSERT INTO ORG_VERSION VALUES('DEPT',4)",
                       "INSERT INTO ORG_VERSION VALUES('PERSON',6)"}
        << page({}, 0) << QStringList{"4", "6", "0", "0"} << QStringList();
    QTest::newRow("first synchronisation, a table absent from page 1 stays -1")
        << QStringList() << page({{"user_list", QJsonArray{user("u1", 3)}}}, 1)
        << QStringList{"-1", "-1", "-1", "-1"} << QStringList{"-1", "3", "-1", "-1"};
    QTest::newRow("a table absent from page 1 asks its stored version")
        << QStringList{"INSERT INTO ORG_VERSION VALUES('DEPT',5)",
                       "INSERT INTO ORG_VERSION VALUES('PERSON',5)",
                       "INSERT INTO ORG_VERSION VALUES('DEPT_MEM',5)",
                       "INSERT INTO ORG_VERSION VALUES('USER_REL',5)"}
        << page({{"user_list", QJsonArray{user("u1", 8), user("u2", 6)}}}, 1)
        << QStringList{"5", "5", "5", "5"} << QStringList{"5", "8", "5", "5"};
}

void tst_ActOrgGet::versionsAsked() {
    QFETCH(QStringList, stored);
    QFETCH(QByteArray, firstPage);
    QFETCH(QStringList, firstAsk);
    QFETCH(QStringList, secondAsk);
    QVERIFY(m_store->exec(stored));
    m_env.server.scriptSequence(kSyncPath,
                                {HttpTestReply::json(firstPage), HttpTestReply::json(page({}, 0))});

    Calls calls;
    ActOrgGet act(m_stores, QStringLiteral("c-1"), &collect, &calls, nullptr);
    act.startAsync(1);
    QTRY_COMPARE(calls.results.size(), 1);
    QVERIFY(calls.results.first().isSucced);
    const QList<HttpTestRequest> reqs = m_env.server.requestsTo(kSyncPath);
    QCOMPARE(reqs.size(), secondAsk.isEmpty() ? 1 : 2);
    QCOMPARE(askedVersions(reqs.at(0)), firstAsk);
    if (!secondAsk.isEmpty())
        QCOMPARE(askedVersions(reqs.at(1)), secondAsk);
    const HttpTestRequest& r = reqs.at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.queryValue("limit"), QStringLiteral("100"));
    QCOMPARE(r.queryValue("token"), QStringLiteral("tok-org"));
    int compIds = 0;
    for (const auto& kv : r.query)
        compIds += kv.first == QLatin1String("comp_id");
    QCOMPARE(compIds, 2);
    QVERIFY(m_env.server.mismatches().isEmpty());
    // What was asked last is what the store keeps.
    if (!secondAsk.isEmpty())
        QCOMPARE(treeDump(**m_store).filter("V PERSON"), QStringList{"V PERSON=" + secondAsk.at(1)});
}

void tst_ActOrgGet::pageReading() {
    const QJsonObject lists{
        {"dept_list",
         QJsonArray{QJsonObject{{"uuid", "d1"}, {"parent_uuid", "c-1"}, {"name", "部'门"}, {"version", 4}},
                    QJsonObject{{"uuid", "d2"}, {"name", 7}, {"delete", 2}, {"version", "9"}}}},
        {"dept_user_rel_list",
         QJsonArray{
             QJsonObject{{"user_id", "u1"}, {"dept_id", "d1"}, {"is_main", 1}, {"version", 2}},
             QJsonObject{
                 {"user_id", "u1"}, {"dept_id", "d2"}, {"is_main", 2}, {"delete", 2}, {"version", 3}}}},
        {"user_list",
         QJsonArray{
             QJsonObject{
                 {"uuid", "u1"}, {"nick_name", "先"}, {"status", 2}, {"install_mobile", 1}, {"version", 1}},
             QJsonObject{{"uuid", "u1"},
                         {"nick_name", "后"},
                         {"status", 0},
                         {"install_mobile", 1},
                         {"version", 5},
                         {"birthday", 86400000.0}},
             QJsonObject{
                 {"uuid", "u0"}, {"nick_name", "离"}, {"status", 2}, {"install_mobile", 1}, {"version", 2}}}},
        {"user_rel_list",
         QJsonArray{QJsonObject{{"source_uid", "u1"}, {"target_uid", "u0"}, {"delete", 0}, {"version", 6}}}},
    };
    m_env.server.script(kSyncPath, HttpTestReply::json(page(lists, 0)));
    Calls calls;
    ActOrgGet act(m_stores, QStringLiteral("c-1"), &collect, &calls, nullptr);
    act.startAsync(1);
    QTRY_COMPARE(calls.results.size(), 1);
    const ActOrgGetRsp& rsp = calls.results.first();
    QVERIFY(rsp.isSucced);
    QCOMPARE(rsp.msg, QStringLiteral("ok"));
    // "delete" 2 deletes a department; for a membership only 1 counts, as for "is_main".
    QCOMPARE(treeDump(**m_store), (QStringList{"D d1<c-1 部'门 v4", "P u0 离 first= mgr= v2",
                                               "P u1 后 first= mgr=u0 v5", "M u1@d1 main", "M u1@d2",
                                               "V DEPT=4", "V DEPT_MEM=3", "V PERSON=5", "V USER_REL=6"}));
    QCOMPARE(rsp.persons.size(), 2);
    QVERIFY(!rsp.persons.at(0).isInstallMobile); // status 2
    QVERIFY(rsp.persons.at(1).isInstallMobile);
    PersonInfo u1;
    QVERIFY((*m_store)->getPerson("u1", u1));
    QCOMPARE(u1.birthday.toMSecsSinceEpoch(), 86400000LL);
}

void tst_ActOrgGet::twoPagesOneWrite() {
    HttpTestReply second = HttpTestReply::json(
        page({{"user_list", QJsonArray{user("u2", 7)}},
              {"dept_user_rel_list",
               QJsonArray{QJsonObject{{"user_id", "u2"}, {"dept_id", "d1"}, {"is_main", 1}, {"version", 2}}}},
              {"user_rel_list",
               QJsonArray{QJsonObject{{"source_uid", "u2"}, {"target_uid", "u1"}, {"version", 4}}}}},
             0));
    second.delayMs = 400;
    m_env.server.scriptSequence(
        kSyncPath,
        {HttpTestReply::json(
             page({{"dept_list", QJsonArray{QJsonObject{{"uuid", "d1"}, {"name", "一"}, {"version", 3}}}},
                   {"user_list", QJsonArray{user("u1", 9)}}},
                  1)),
         second});
    Calls calls;
    ActOrgGet act(m_stores, QStringLiteral("c-1"), &collect, &calls, nullptr);
    act.startAsync(1);
    QVERIFY(m_env.server.waitForRequests(2));
    QCOMPARE(treeDump(**m_store), QStringList());
    QCOMPARE(calls.results.size(), 0);
    QTRY_COMPARE(calls.results.size(), 1);
    QCOMPARE(treeDump(**m_store),
             (QStringList{"D d1< 一 v3", "P u1 人u1 first= mgr= v9", "P u2 人u2 first= mgr=u1 v7",
                          "M u2@d1 main", "V DEPT=3", "V DEPT_MEM=2", "V PERSON=9", "V USER_REL=4"}));
    QCOMPARE(calls.results.first().persons.size(), 2);
    QCOMPARE(calls.results.first().depts.size(), 1);
    QCOMPARE(calls.results.first().deptMems.size(), 1);
}

void tst_ActOrgGet::failureGivesOneCallback_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("store");  // "data", "junk"
    QTest::addColumn<QString>("server"); // "ok", "down", "refused"
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("requests");

    const QString net = QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。");
    QTest::newRow("mode 0, store read") << 0 << "data"
                                        << "ok" << true << "" << 1 << 0;
    QTest::newRow("mode 0, unreadable store") << 0 << "junk"
                                              << "ok" << false << "" << 0 << 0;
    QTest::newRow("mode 1, network failure") << 1 << "data"
                                             << "down" << false << net << 0 << 1;
    QTest::newRow("mode 1, refused") << 1 << "data"
                                     << "refused" << false << "不行" << 0 << 1;
    QTest::newRow("mode 2, unreadable store, server") << 2 << "junk"
                                                      << "ok" << true << "ok" << 0 << 1;
    QTest::newRow("mode 2, unreadable store, network failure") << 2 << "junk"
                                                               << "down" << false << net << 0 << 1;
    QTest::newRow("mode 3, network failure, store") << 3 << "data"
                                                    << "down" << true << "" << 1 << 1;
    QTest::newRow("mode 3, network failure, unreadable store") << 3 << "junk"
                                                               << "down" << false << "" << 0 << 1;
}

void tst_ActOrgGet::failureGivesOneCallback() {
    QFETCH(int, mode);
    QFETCH(QString, store);
    QFETCH(QString, server);
    QFETCH(bool, succeeded);
    QFETCH(QString, msg);
    QFETCH(int, persons);
    QFETCH(int, requests);
    QVERIFY((*m_store)->applyOrgSync(batch({}, {person("u1", "甲")}, {}, {}, 1)));
    if (store == QLatin1String("junk"))
        m_env.unreadableStore();
    HttpTestReply reply = HttpTestReply::json(page({}, 0));
    if (server == QLatin1String("down"))
        reply.closeWithoutReply = true;
    else if (server == QLatin1String("refused"))
        reply = HttpTestReply::json(R"({"result":-3,"msg":"不行","user_list":[{"uuid":"u9","version":99}]})");
    m_env.server.script(kSyncPath, reply);

    Calls calls;
    ActOrgGet act(m_stores, QStringLiteral("c-1"), &collect, &calls, nullptr);
    act.startAsync(mode);
    if (requests == 0)
        QCOMPARE(calls.results.size(), 1); // within the start call
    QTRY_COMPARE(calls.results.size(), 1);
    QTest::qWait(100);
    QCOMPARE(calls.results.size(), 1);
    const ActOrgGetRsp& rsp = calls.results.first();
    QCOMPARE(rsp.isSucced, succeeded);
    QCOMPARE(rsp.msg, msg);
    QCOMPARE(rsp.persons.size(), persons);
    if (!succeeded)
        QVERIFY(rsp.depts.isEmpty() && rsp.deptMems.isEmpty());
    // Qt's access manager sends an idempotent request again once when the connection closes
    // without a reply; the action still ends with one callback.
    if (server == QLatin1String("down") && requests > 0)
        QVERIFY(m_env.server.requestsTo(kSyncPath).size() >= requests);
    else
        QCOMPARE(m_env.server.requestsTo(kSyncPath).size(), requests);
    m_env.useStore(m_store);
    QCOMPARE(treeDump(**m_store).filter("V PERSON"), QStringList{"V PERSON=1"});
}

void tst_ActOrgGet::headImagesResolvedAndQueued() {
    FakeIconDownloads downloads;
    const QString cached = QStringLiteral("https://img.local/h/c.png");
    QFile existing(userHeadIcoDir() + md5Hex(cached) + ".png");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString missing = QStringLiteral("https://img.local/h/m.png");
    const QString missingToo = QStringLiteral("https://img.local/h/%E5%BC%A0.jpg?v=2");
    m_env.server.script(
        kSyncPath,
        HttpTestReply::json(page(
            {{"user_list", QJsonArray{user("u1", 1, missing, 1), user("u2", 1, "http://img.local/noext", 2),
                                      user("u3", 1, "img/u3.png", 1), user("u4", 1, cached, 2),
                                      user("u5", 1, missingToo, 2)}}},
            0)));
    Calls calls;
    ActOrgGet act(m_stores, QStringLiteral("c-1"), &collect, &calls, &downloads);
    act.startAsync(1);
    QTRY_COMPARE(calls.results.size(), 1);
    QStringList heads;
    for (const PersonInfo& p : calls.results.first().persons)
        heads << p.headImagePath;
    QCOMPARE(heads,
             (QStringList{":/defaultHeadImg/Woman.png", ":/defaultHeadImg/Man.png",
                          ":/defaultHeadImg/Woman.png", existing.fileName(), ":/defaultHeadImg/Man.png"}));
    QCOMPARE(
        downloads.lines,
        (QStringList{"head u1 " + missing + " " + userHeadIcoDir() + md5Hex(missing) + ".png",
                     "head u5 " + missingToo + " " + userHeadIcoDir() + md5Hex(missingToo) + ".jpg?v=2"}));
    // The queued pictures hold one folder string between them and each its own file name.
    QCOMPARE(downloads.heads.size(), 2);
    QCOMPARE(downloads.heads.at(0).folder().constData(), downloads.heads.at(1).folder().constData());
    QCOMPARE(downloads.heads.at(1).name(), md5Hex(missingToo) + ".jpg?v=2");
}

QTEST_GUILESS_MAIN(tst_ActOrgGet)
#include "tst_ActOrgGet.moc"
