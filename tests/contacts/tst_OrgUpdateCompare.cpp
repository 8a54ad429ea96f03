// The organisation comparison: the exact differences per (hub, store) case, and the pass thread.
#include <QSignalSpy>
#include <QTest>

#include "HubFixture.h"
#include "contacts/OrgUpdateCompare.h"
#include "tests/support/TestStores.h"

using namespace OrgTestData;
using Diff = OrgUpdateCompare::Difference;
using Ev = OrgUpdateCompare::Event;
// QFETCH and addColumn carry values in QVariant, which needs these types declared. The macro must
// stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(OrgUpdateCompare::UserSnap)
Q_DECLARE_METATYPE(QList<OrgUpdateCompare::Difference>)
Q_DECLARE_METATYPE(QList<OrgUpdateCompare::UserSnap>)

namespace {
// The department is the user's own place; the wrapper list names the further departments where the
// user is shown too. Both sides default to status 0, so a row without a status has no status
// difference.
OrgUpdateCompare::UserSnap snapUser(const QString& id, const QString& dept, const QStringList& wrappers = {},
                                    int status = 0) {
    OrgUpdateCompare::UserSnap s;
    s.id = id;
    s.deptId = dept;
    s.wrapperDeptIds = wrappers;
    s.status = status;
    return s;
}

// The id doubles as the name, since the rows tell persons apart by id alone.
PersonInfo comparePerson(const QString& id, int status = 0) {
    PersonInfo p = person(id, id);
    p.status = status;
    return p;
}
} // namespace

class tst_OrgUpdateCompare : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void differences_data();
    void differences();
    void passRunsOnItsOwnThreadAndEndsIdle();
    void nothingPendingOrBusyStartsNoPass();
    void pendingRequestsDuringAPassDriveOneMore();
};

// The first two columns are the hub's side, the next three the store's, and the last the
// differences that bring the hub in line with the store. Order is part of the expectation:
// department events come before user events.
void tst_OrgUpdateCompare::differences_data() {
    QTest::addColumn<QList<OrgUpdateCompare::UserSnap>>("users");
    QTest::addColumn<QStringList>("depts");
    QTest::addColumn<QList<DeptInfo>>("storeDepts");
    QTest::addColumn<QList<PersonInfo>>("persons");
    QTest::addColumn<QList<DeptMemInfo>>("mems");
    QTest::addColumn<QList<Diff>>("expected");

    QTest::newRow("empty store removes everything")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1"), snapUser("u2", "d2")}
        << QStringList{"d1", "d2"} << QList<DeptInfo>{} << QList<PersonInfo>{} << QList<DeptMemInfo>{}
        << QList<Diff>{{Ev::DelDept, "d1", {}},
                       {Ev::DelDept, "d2", {}},
                       {Ev::DelUser, "u1", {}},
                       {Ev::DelUser, "u2", {}}};
    QTest::newRow("equal") << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1")} << QStringList{"d1"}
                           << QList<DeptInfo>{dept("d1", "c1", "a")} << QList<PersonInfo>{comparePerson("u1")}
                           << QList<DeptMemInfo>{mem("u1", "d1")} << QList<Diff>{};
    // The user's own department d1 needs no wrapper. Only the further membership in d2 is new, so
    // a single AddWrapper comes out and the user is not added again.
    QTest::newRow("second membership gains one wrapper")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1")} << QStringList{"d1", "d2"}
        << QList<DeptInfo>{dept("d1", "c1", "a"), dept("d2", "c1", "b")}
        << QList<PersonInfo>{comparePerson("u1")}
        << QList<DeptMemInfo>{mem("u1", "d1"), mem("u1", "d2", false)}
        << QList<Diff>{{Ev::AddWrapper, "u1", "d2"}};
    // The hub shows u1 in d1 with wrappers in d2 and d3, while the store lists d1 and d3. Only d2
    // is left over, so that wrapper goes and both the user and the d3 wrapper stay.
    QTest::newRow("lost membership drops the wrapper only")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1", {"d2", "d3"})}
        << QStringList{"d1", "d2", "d3"}
        << QList<DeptInfo>{dept("d1", "c1", "a"), dept("d2", "c1", "b"), dept("d3", "c1", "c")}
        << QList<PersonInfo>{comparePerson("u1")}
        << QList<DeptMemInfo>{mem("u1", "d1"), mem("u1", "d3", false)}
        << QList<Diff>{{Ev::DelWrapper, "u1", "d2"}};
    // An empty department id equals no membership, so the wrapper is reported for removal with the
    // empty id passed on as it is.
    QTest::newRow("unplaced wrapper matches nothing")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1", {""})} << QStringList{"d1"}
        << QList<DeptInfo>{dept("d1", "c1", "a")} << QList<PersonInfo>{comparePerson("u1")}
        << QList<DeptMemInfo>{mem("u1", "d1")} << QList<Diff>{{Ev::DelWrapper, "u1", ""}};
    // AddUser stands for the person together with the membership in d9; no AddWrapper accompanies
    // it.
    QTest::newRow("new person and department")
        << QList<OrgUpdateCompare::UserSnap>{} << QStringList{} << QList<DeptInfo>{dept("d9", "c1", "n")}
        << QList<PersonInfo>{comparePerson("u9")} << QList<DeptMemInfo>{mem("u9", "d9")}
        << QList<Diff>{{Ev::AddDept, "d9", {}}, {Ev::AddUser, "u9", {}}};
    // Status 1 alone causes no event: with no user in the hub there is nothing to remove, and a
    // resigned person is not added.
    QTest::newRow("resigned person not in the hub yields nothing")
        << QList<OrgUpdateCompare::UserSnap>{} << QStringList{} << QList<DeptInfo>{}
        << QList<PersonInfo>{comparePerson("r", 1)} << QList<DeptMemInfo>{} << QList<Diff>{};
    // The person's record is still in the store, but its status went from 0 to 1, which counts
    // like a missing record: u1 is removed.
    QTest::newRow("status change to resigned removes the user")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "c1")} << QStringList{} << QList<DeptInfo>{}
        << QList<PersonInfo>{comparePerson("u1", 1)} << QList<DeptMemInfo>{}
        << QList<Diff>{{Ev::DelUser, "u1", {}}};
    // Records out of id order still meet their users; additions come in read order, removals in
    // id order, and of two records of one id the later one counts.
    QTest::newRow("records out of id order, one id twice")
        << QList<OrgUpdateCompare::UserSnap>{snapUser("u1", "d1"), snapUser("u3", "d1"), snapUser("u5", "d1")}
        << QStringList{"d1"} << QList<DeptInfo>{dept("d1", "c1", "a")}
        << QList<PersonInfo>{comparePerson("u5"), comparePerson("u4"), comparePerson("u1"),
                             comparePerson("u2"), comparePerson("u3"), comparePerson("u5", 2)}
        << QList<DeptMemInfo>{mem("u1", "d1"), mem("u3", "d1"), mem("u5", "d1"), mem("u1", "d2", false)}
        << QList<Diff>{{Ev::AddUser, "u4", {}},
                       {Ev::AddWrapper, "u1", "d2"},
                       {Ev::AddUser, "u2", {}},
                       {Ev::DelUser, "u5", {}}};
}

// Calls the comparison directly with a hand-built snapshot, so no thread, signal or stored data is
// involved and the result can be checked entry by entry.
void tst_OrgUpdateCompare::differences() {
    QFETCH(QList<OrgUpdateCompare::UserSnap>, users);
    QFETCH(QStringList, depts);
    QFETCH(QList<DeptMemInfo>, mems);
    OrgUpdateCompare::Snapshot snap;
    for (const auto& u : users)
        snap.users.append(u); // the rows list them in id order, as the hub's map does
    snap.deptIds = depts;
    DeptMemHash hash;
    // A multi-hash returns the latest insert for a key first. With u1 in d1 and then d2, the
    // backward loop inserts d2 first and d1 last, so reading u1 gives d1, d2 again.
    for (auto it = mems.crbegin(); it != mems.crend(); ++it)
        hash.insert(it->userId, *it); // the store's read order comes back first
    QFETCH(QList<DeptInfo>, storeDepts);
    QFETCH(QList<PersonInfo>, persons);
    const QList<Diff> got = OrgUpdateCompare::compare(snap, storeDepts, persons, hash);
    QFETCH(QList<Diff>, expected);
    // QCOMPARE leaves the function when it fails, so the sizes must match before the loop indexes
    // both lists with one counter.
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(int(got[i].event), int(expected[i].event));
        QCOMPARE(got[i].id, expected[i].id);
        QCOMPARE(got[i].deptId, expected[i].deptId);
    }
}

void tst_OrgUpdateCompare::passRunsOnItsOwnThreadAndEndsIdle() {
    HubFixture f;
    // The rows are written before the pass starts. Since startCompare below gets an empty hub
    // side, everything written counts as new: one department and one user.
    QVERIFY(f.write(batch({dept("d1", "c1", "研发")}, {person("u1", "甲")}, {mem("u1", "d1")})));
    OrgUpdateCompare compare(nullptr, m_stores);
    // The spies are attached before the start, because a pass on another thread may emit at once.
    QSignalSpy addDept(&compare, &OrgUpdateCompare::sigAddDept);
    QSignalSpy addUser(&compare, &OrgUpdateCompare::sigAddUserItem);
    QSignalSpy finished(&compare, &OrgUpdateCompare::sigCompFinish);
    // A pass needs a pending request; without this call startCompare would do nothing, as the next
    // test shows.
    compare.addPending();
    compare.startCompare({}, {});
    QVERIFY(compare.isBusy());
    // wait runs the event loop for up to 5000 ms, which lets the end of the pass be handled on
    // this thread. A bare sleep would not.
    QVERIFY(finished.wait(5000));
    QCOMPARE(addDept.size(), 1);
    QCOMPARE(addDept.first().first().toString(), QStringLiteral("d1"));
    QCOMPARE(addUser.size(), 1);
    QVERIFY(!compare.isBusy());
    QCOMPARE(compare.pendingCount(), 0);
    // The object is back on the test's thread after the pass, so the test may use and destroy it
    // here.
    QCOMPARE(compare.thread(), QThread::currentThread());
}

void tst_OrgUpdateCompare::nothingPendingOrBusyStartsNoPass() {
    HubFixture f;
    OrgUpdateCompare compare(nullptr, m_stores);
    QSignalSpy finished(&compare, &OrgUpdateCompare::sigCompFinish);
    // No request is pending, so the object does not even become busy.
    compare.startCompare({}, {});
    QVERIFY(!compare.isBusy());
    compare.addPending();
    compare.setBusy(true);
    compare.startCompare({}, {});
    // A request is pending now, but the busy flag holds the pass back. The unchanged thread shows
    // that the object was not handed to a worker.
    QCOMPARE(compare.thread(), QThread::currentThread());
    compare.setBusy(false);
    // Clearing the flag does not start the waiting request by itself; another startCompare call
    // would be needed. The short wait gives a wrongly started pass time to show up.
    QVERIFY(!finished.wait(100));
}

void tst_OrgUpdateCompare::pendingRequestsDuringAPassDriveOneMore() {
    HubFixture f;
    QVERIFY(f.write(batch({dept("d1", "c1", "研发")}, {person("u1", "甲")}, {mem("u1", "d1")})));
    // Here the hub's own comparison object is used, since the hub is what reacts to the end of a
    // pass and starts the next.
    Im_UserListManager* hub = f.loaded();
    OrgUpdateCompare* compare = hub->orgCompare();
    QSignalSpy finished(compare, &OrgUpdateCompare::sigCompFinish);
    compare->addPending();
    hub->startOrgCompare();
    // Two more requests arrive after the first pass was started. They are not merged: with the
    // first they make three, and each gets a pass of its own, hence the three finish signals
    // expected below.
    compare->addPending();
    compare->addPending();
    hub->startOrgCompare(); // busy: only counted
    QVERIFY(finished.wait(5000));
    // The hub's end-of-pass slot starts the next pass while requests remain.
    QTRY_COMPARE_WITH_TIMEOUT(compare->pendingCount(), 0, 5000);
    // Passes follow one another through the event loop, so idle state and signal count are polled
    // instead of read once; between passes the values may still change.
    QTRY_VERIFY_WITH_TIMEOUT(!compare->isBusy(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 5000);
    // After three passes over the same data, d1 and u1 each appear once, so repeating a pass adds
    // nothing twice. The counts read none online of one member, and the leading space marks d1 as
    // lying below c1.
    QCOMPARE(treeOf(hub), (QStringList{"c1[0/1]: d1", " d1[0/1]: u1"}));
}

// This main also creates the application object whose event loop the waits above depend on.
QTEST_MAIN(tst_OrgUpdateCompare)
#include "tst_OrgUpdateCompare.moc"
