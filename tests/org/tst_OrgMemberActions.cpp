// The department member actions against the HTTP test server.
#include <QTest>

#include "OrgActionEnv.h"
#include "org/ActOrgAddMember.h"
#include "org/ActOrgUpdateMem.h"

namespace {
const QString kAdd = QStringLiteral("/qtask/proxy/dept/add_member.json");
const QString kRemove = QStringLiteral("/qtask/proxy/dept/delete_member.json");

struct Results {
    QList<ActOrgMemberRsp> list;
};
void collect(ActOrgMemberRsp* rsp, void* data) { static_cast<Results*>(data)->list << *rsp; }

QByteArray ok(const char* msg) { return QByteArray(R"({"result":0,"msg":")") + msg + "\"}"; }

// "path: dept, ids" of every member request, in order.
QStringList sent(const HttpTestServer& server) {
    QStringList out;
    for (const HttpTestRequest& r : server.requests()) {
        QStringList ids;
        for (const auto& kv : r.form)
            if (kv.first == QLatin1String("user_id"))
                ids << kv.second;
        out << QStringLiteral("%1 %2: %3")
                   .arg(r.path == kAdd      ? "add"
                        : r.path == kRemove ? "remove"
                                            : r.path,
                        r.formValue("dept_id"), ids.join(','));
    }
    return out;
}
} // namespace

class tst_OrgMemberActions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void updateDiffs_data();
    void updateDiffs();
    void requestForm();
    void busyActionRefusesAStart();
    void cancelEndsWithoutCallback();

private:
    OrgActionEnv m_env;
};

void tst_OrgMemberActions::initTestCase() { QVERIFY(m_env.start()); }
void tst_OrgMemberActions::init() { m_env.server.clear(); }

void tst_OrgMemberActions::updateDiffs_data() {
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QByteArray>("addReply");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("msg");

    QTest::newRow("nothing to do") << QStringList{"a", "b"} << QStringList{"b", "a"} << ok("x")
                                   << QStringList() << true << "没有要添加或删除的成员！！！";
    QTest::newRow("both empty") << QStringList() << QStringList() << ok("x") << QStringList() << true
                                << "没有要添加或删除的成员！！！";
    QTest::newRow("add then remove, the removal reports")
        << QStringList{"a", "b", "d"} << QStringList{"b", "c", "e"} << ok("加了")
        << QStringList{"add d1: a,d", "remove d1: c,e"} << true << "删了";
    QTest::newRow("only removals") << QStringList{"b"} << QStringList{"B", "b"} << ok("x")
                                   << QStringList{"remove d1: B"} << true << "删了";
    QTest::newRow("refused add, no removal")
        << QStringList{"a"} << QStringList{"c"} << QByteArray(R"({"result":-5,"msg":"无权限"})")
        << QStringList{"add d1: a"} << false << "无权限";
    QTest::newRow("unreadable add reply") << QStringList{"a"} << QStringList() << QByteArray("oops")
                                          << QStringList{"add d1: a"} << false << "添加成员失败！！！";
}

void tst_OrgMemberActions::updateDiffs() {
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, current);
    QFETCH(QByteArray, addReply);
    QFETCH(QStringList, requests);
    QFETCH(bool, succeeded);
    QFETCH(QString, msg);
    m_env.server.script(kAdd, HttpTestReply::json(addReply));
    m_env.server.script(kRemove, HttpTestReply::json(ok("删了")));
    Results results;
    ActOrgUpdateMem update;
    update.startAsync(QStringLiteral("d1"), wanted, current, &collect, &results);
    QTRY_COMPARE(results.list.size(), 1);
    QTest::qWait(100);
    QCOMPARE(results.list.size(), 1);
    QCOMPARE(results.list.first().isSucced, succeeded);
    QCOMPARE(results.list.first().msg, msg);
    QCOMPARE(sent(m_env.server), requests);
    QCOMPARE(update.groupId(), QStringLiteral("d1"));
}

void tst_OrgMemberActions::requestForm() {
    m_env.server.script(kAdd, HttpTestReply::json(ok("x")));
    Results results;
    ActOrgAddMember add;
    QVERIFY(!add.startAsync(QStringLiteral("d1"), {}, &collect, &results));
    QVERIFY(add.startAsync(QStringLiteral("d&1"), {"u 1", "u=2"}, &collect, &results));
    QTRY_COMPARE(results.list.size(), 1);
    const HttpTestRequest r = m_env.server.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
    QStringList names = r.formNames();
    QCOMPARE(names.mid(names.size() - 3), (QStringList{"dept_id", "user_id", "user_id"}));
    QCOMPARE(r.formValue("dept_id"), QStringLiteral("d&1"));
    QCOMPARE(sent(m_env.server), QStringList{"add d&1: u 1,u=2"});
    QCOMPARE(r.formValue("token"), QStringLiteral("tok-org"));
}

void tst_OrgMemberActions::busyActionRefusesAStart() {
    HttpTestReply slow = HttpTestReply::json(ok("第一"));
    slow.delayMs = 300;
    m_env.server.script(kAdd, slow);
    Results results;
    ActOrgAddMember add;
    QVERIFY(add.startAsync(QStringLiteral("d1"), {"a"}, &collect, &results));
    QVERIFY(add.isBusy());
    QVERIFY(!add.startAsync(QStringLiteral("d2"), {"b"}, &collect, &results));
    QTRY_COMPARE(results.list.size(), 1);
    QCOMPARE(results.list.first().msg, QStringLiteral("第一"));
    QVERIFY(!add.isBusy());
    QCOMPARE(sent(m_env.server), QStringList{"add d1: a"});
}

void tst_OrgMemberActions::cancelEndsWithoutCallback() {
    HttpTestReply stalled = HttpTestReply::json(ok("x"));
    stalled.stallAfter = 0;
    m_env.server.script(kAdd, stalled);
    Results results;
    ActOrgAddMember add;
    QVERIFY(add.startAsync(QStringLiteral("d1"), {"a"}, &collect, &results));
    QVERIFY(m_env.server.waitForRequests(1));
    add.cancel();
    QVERIFY(!add.isBusy());
    QTest::qWait(100);
    QVERIFY(results.list.isEmpty());
}

QTEST_GUILESS_MAIN(tst_OrgMemberActions)
#include "tst_OrgMemberActions.moc"
