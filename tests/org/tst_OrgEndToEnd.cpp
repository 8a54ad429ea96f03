// The demo company of the local demo service synchronised into a fresh store, and a membership
// change that the next synchronisation brings.
#include <QTemporaryDir>
#include <QTest>

#include "OrgTestData.h"
#include "OrgTestStore.h"
#include "app/SessionValues.h"
#include "org/ActCompanyGetMy.h"
#include "org/ActOrgAddMember.h"
#include "org/ActOrgDeleteMember.h"
#include "org/ActOrgGet.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoOrgApi.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {
struct OrgEndToEndCalls {
    QList<ActOrgGetRsp> org;
    QList<ActOrgMemberRsp> members;
};
void onOrg(ActOrgGetRsp* rsp, void* data) { static_cast<OrgEndToEndCalls*>(data)->org << *rsp; }
void onMembers(ActOrgMemberRsp* rsp, void* data) { static_cast<OrgEndToEndCalls*>(data)->members << *rsp; }

QStringList membershipsOf(const ActOrgGetRsp& rsp, const QString& user) {
    QStringList out;
    for (const DeptMemInfo& m : rsp.deptMems.values(user))
        out << m.deptId + (m.isMain ? "*" : "");
    out.sort();
    return out;
}
} // namespace

class tst_OrgEndToEnd : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void demoCompanySyncsAndMembershipChangesArrive();
    void generatedOrganisationIsDeterministic();

private:
    ActOrgGetRsp sync(OrgEndToEndCalls& calls);
};

ActOrgGetRsp tst_OrgEndToEnd::sync(OrgEndToEndCalls& calls) {
    calls.org.clear();
    ActOrgGet act(m_stores, LocalDemoService::companyId(), &onOrg, &calls, nullptr);
    act.startAsync(1);
    if (!QTest::qWaitFor([&] { return !calls.org.isEmpty(); }, 10000))
        return ActOrgGetRsp();
    return calls.org.first();
}

void tst_OrgEndToEnd::demoCompanySyncsAndMembershipChangesArrive() {
    QTemporaryDir dir;
    LocalDemoService service;
    QVERIFY(service.start(dir.path()));
    pointClientAt(dir.path(), service.http()->hostAndPort());
    const DemoPerson* me = service.findById(QStringLiteral("u-0002"));
    QVERIFY(me);
    setApiToken(service.tokenFor(*me));
    setApiUserId(me->uuid);
    setUserId(me->uuid);
    OrgTestStore store;
    TestStores::override<DBOrg>(store.get());

    OrgEndToEndCalls calls;
    ActOrgGetRsp rsp = sync(calls);
    QVERIFY2(rsp.isSucced, qPrintable(rsp.msg));
    QCOMPARE(rsp.depts.size(), 3);
    QCOMPARE(rsp.persons.size(), 4);
    QCOMPARE(membershipsOf(rsp, "u-0002"), QStringList{"d-0002*"});
    PersonInfo lina;
    QVERIFY(store->getPerson(QStringLiteral("u-0003"), lina));
    QCOMPARE(lina.managerId, QStringLiteral("u-0002"));
    QCOMPARE(lina.name, QStringLiteral("王芳"));
    for (const DeptInfo& d : rsp.depts)
        QCOMPARE(d.parentId, LocalDemoService::companyId());

    ActOrgAddMember add;
    QVERIFY(add.startAsync(QStringLiteral("d-0003"), {"u-0002"}, &onMembers, &calls));
    QTRY_COMPARE(calls.members.size(), 1);
    QVERIFY2(calls.members.first().isSucced, qPrintable(calls.members.first().msg));
    rsp = sync(calls);
    QVERIFY(rsp.isSucced);
    QCOMPARE(membershipsOf(rsp, "u-0002"), (QStringList{"d-0002*", "d-0003"}));

    ActOrgDeleteMember remove;
    QVERIFY(remove.startAsync(QStringLiteral("d-0002"), {"u-0002"}, &onMembers, &calls));
    QTRY_COMPARE(calls.members.size(), 2);
    QVERIFY(calls.members.at(1).isSucced);
    rsp = sync(calls);
    QCOMPARE(membershipsOf(rsp, "u-0002"), QStringList{"d-0003"});
    QCOMPARE(rsp.persons.size(), 4);

    // The company list serves the demo company and makes it the session's.
    ActCompanyGetMy company(m_stores, nullptr);
    QList<ActCompanyGetMyRsp> companies;
    connect(&company, &ActCompanyGetMy::sigGetHttpResult, this,
            [&](const ActCompanyGetMyRsp& r) { companies << r; });
    company.startAsync(1);
    QTRY_COMPARE(companies.size(), 1);
    QCOMPARE(companies.first().company.full_name, LocalDemoService::companyName());
    QCOMPARE(apiCompanyId(), LocalDemoService::companyId());
    TestStores::override<DBOrg>(nullptr);
}

void tst_OrgEndToEnd::generatedOrganisationIsDeterministic() {
    QList<DemoPerson> a;
    QList<DemoDepartment> ad;
    QList<DemoPerson> b;
    QList<DemoDepartment> bd;
    DemoOrgApi::generate(1000, 100, a, ad);
    DemoOrgApi::generate(1000, 100, b, bd);
    QCOMPARE(a.size(), 1000);
    QCOMPARE(ad.size(), 100);
    int second = 0;
    int depth = 0;
    QHash<QString, QString> parents;
    for (const DemoDepartment& d : ad)
        parents.insert(d.uuid, d.parentId);
    for (const DemoDepartment& d : ad) {
        int n = 1;
        for (QString p = d.parentId; !p.isEmpty(); p = parents.value(p))
            ++n;
        depth = qMax(depth, n);
    }
    QVERIFY2(depth >= 3 && depth <= 4, qPrintable(QString::number(depth)));
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(a.at(i).nickName, b.at(i).nickName);
        QCOMPARE(a.at(i).managerId, b.at(i).managerId);
        second += !a.at(i).secondDeptId.isEmpty();
        QVERIFY(a.at(i).secondDeptId != a.at(i).deptId);
    }
    QCOMPARE(second, 100);
}

QTEST_GUILESS_MAIN(tst_OrgEndToEnd)
#include "tst_OrgEndToEnd.moc"
