// The contacts hub: first load, lookups, placement, organisation pushes, presence.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "HubFixture.h"
#include "app/CacheRelease.h"
#include "app/CustomerService.h"
#include "app/HeapTrim.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "contacts/OrgUpdateCompare.h"
#include "tests/support/FakeCacheRelease.h"
#include "tests/support/TestStores.h"

using namespace OrgTestData;
// Lets an OrgSyncData travel through a test data column. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(OrgSyncData)

namespace {
// Builds a push with one operation code. Pushes about a department leave the user empty and give
// the department as target, as in orgPush(4, {}, "d3").
OrgPushParam orgPush(int op, const QString& user = {}, const QString& target = {}) {
    OrgPushParam p;
    p.operation = op;
    p.userId = user;
    p.targetId = target;
    return p;
}

// Organisation with two departments below the company and one below the first.
OrgSyncData smallOrg() {
    return batch({dept("d1", "c1", "研发"), dept("d2", "c1", "运营"), dept("d11", "d1", "前端")},
                 {person("u1", "甲"), person("u2", "乙"), person("u3", "丙"), person("me", "我")},
                 {mem("u1", "d1"), mem("u2", "d11"), mem("u2", "d2", false), mem("me", "d2")});
}
} // namespace

// Each test builds its own HubFixture. Requests of the hub wait there as callbacks in the pending
// lists until the test takes one and calls it, which lets a test choose when and in what order
// answers arrive. With answerOrgAtOnce set, organisation requests are answered without that step.
class tst_UserListManager : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void completionsInAnyOrderBuildTheRecentListOnce_data();
    void completionsInAnyOrderBuildTheRecentListOnce();
    void failedFirstLoadReportsAndCanBeRetried();
    void placementByMemberships();
    void lookups();
    void recentRowsOfEachKind();
    void pendingGroupsAreFetchedOneByOne();
    void pushesRunInOrderOneRequestAtATime();
    void pushesBeforeTheFirstLoadAreDropped();
    void pushOperations_data();
    void pushOperations();
    void repeatedAddUpdatesTheUser();
    void removingADepartmentFreesItsRows();
    void bulkPushMatchesAFreshLoad();
    void presence_data();
    void presence();
    void ownOfflineClearsEveryone();
    void customerServicePresenceCountsNowhere();
    void firstLoadIsOneResetOfTheOpenTree();
    void departmentsOpenAsTheirRowsAreShown();
    void cachesGoBeforeTheTrimAfterTheFirstLoad();
    void headPicturesInABurstRepaintTheTreeOnce();
};

void tst_UserListManager::completionsInAnyOrderBuildTheRecentListOnce_data() {
    QTest::addColumn<QString>("order");
    // The letters stand for the answers: o for organisation, g for groups, a for apps. Each kind
    // comes first in one of the three rows, so all three requests must already be out when
    // loadInitialData returns; a load that waited for one answer before asking for the next would
    // find an empty list in takeFirst().
    QTest::newRow("org groups apps") << "oga";
    QTest::newRow("apps groups org") << "ago";
    QTest::newRow("groups org apps") << "goa";
}

void tst_UserListManager::completionsInAnyOrderBuildTheRecentListOnce() {
    QFETCH(QString, order);
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    // The third argument orders the rows, larger being newer, so g1 with 9 goes ahead of u1 with
    // 5.
    QVERIFY(f.setRecent({recentRow("u1", 10001, 5), recentRow("g1", 20001, 9)}));
    Im_UserListManager* hub = f.make();
    QSignalSpy init(hub, &Im_UserListManager::sigInitFinish);
    hub->loadInitialData();
    QCOMPARE(f.orgModes, QList<int>{3});
    for (QChar c : order) {
        // Checked before each answer, so finishing after one or two of them fails here.
        QCOMPARE(init.size(), 0);
        if (c == 'o')
            f.pendingOrg.takeFirst()(f.storeResult());
        else if (c == 'g')
            f.pendingGroups.takeFirst()({{QStringLiteral("g1"), QStringLiteral("群一")}});
        else
            f.ops.pendingApps.takeFirst()({});
    }
    // The third answer finishes the load within its own callback, with no turn of the event loop,
    // and the signal comes once.
    QCOMPARE(init.size(), 1);
    QVERIFY(hub->isInitFinished());
    QCOMPARE(hub->latelyCount(), 2);
    QString id;
    int type = 0;
    QVERIFY(hub->firstLatelyEntry(id, type));
    QCOMPARE(id, QStringLiteral("g1")); // newest first
    // Presence is asked for once per load, not once per answer.
    QCOMPARE(f.presenceRequests, 1);
    QVERIFY(hub->findOAItem(QStringLiteral("c1"))); // the application notices
}

void tst_UserListManager::failedFirstLoadReportsAndCanBeRetried() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.make();
    QSignalSpy failed(hub, &Im_UserListManager::sigInitFailed);
    QSignalSpy init(hub, &Im_UserListManager::sigInitFinish);
    hub->loadInitialData();
    // A default-constructed response counts as a failed organisation load.
    f.pendingOrg.takeFirst()(ActOrgGetRsp());
    // The other two requests still get their answers; the failure is nevertheless reported once
    // and the load does not count as finished.
    f.answerAllFirstLoad();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(init.size(), 0);
    QVERIFY(!hub->isOrgReady());
    hub->slotOrgTGet(orgPush(0, "u1")); // dropped while not ready
    QCOMPARE(hub->orgPushQueueLength(), 0);
    hub->loadInitialData(); // the "刷新" of the prompt
    // The retry does not repeat what already succeeded: no group request is pending, and the
    // organisation's answer alone completes the load.
    QVERIFY(f.pendingGroups.isEmpty());
    f.pendingOrg.takeFirst()(f.storeResult());
    QCOMPARE(init.size(), 1);
    QVERIFY(hub->isOrgReady());
    // Counts people, not rows: u1, u2, u3 and me, although u2 has two rows in the tree.
    QCOMPARE(hub->allUserItems().size(), 4);
}

void tst_UserListManager::placementByMemberships() {
    HubFixture f;
    // u3 has none (company), u4 an unknown department only (nowhere), u2 two (item and wrapper).
    OrgSyncData org = smallOrg();
    org.persons << person("u4", "丁");
    org.deptMems.insert("u4", mem("u4", "zz"));
    // Status 1 marks a person who has left: u5 gets no item but stays among the search keys, as
    // checked below.
    PersonInfo left = person("u5", "戊");
    left.status = 1;
    org.persons << left;
    QVERIFY(f.write(org));
    Im_UserListManager* hub = f.loaded();
    // treeOf prints one line per department, indented by depth: id, [online/total], then the
    // children, with * for a wrapper. A total takes in the departments below: d1 has u1 plus the
    // one of d11, which is 2, and the company has u3 plus 2 plus 2, which is 5. The unplaced u4 is
    // not counted.
    QCOMPARE(treeOf(hub),
             (QStringList{"c1[0/5]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2", " d2[0/2]: me,u2*"}));
    QVERIFY(hub->findUserItem("u4"));
    // A user whose department is unknown still has an item; it just hangs nowhere, so callers have
    // to expect a null parent.
    QCOMPARE(hub->findUserItem("u4")->parentItem(0), nullptr);
    QCOMPARE(hub->findUserItem("u5"), nullptr);
    QVERIFY(hub->userSearchKeys().contains("u5"));
    QVERIFY(counterFaults(hub->companyRootItem()).isEmpty());
    QCOMPARE(hub->findDeptItemById("d11")->listLabel(), QStringLiteral("  -前端[0/1]"));
}

void tst_UserListManager::lookups() {
    HubFixture f;
    Im_UserListManager* bare = f.make();
    // Before any load there is no company root, and asking for it gives null.
    QCOMPARE(bare->companyRootItem(), nullptr);
    QVERIFY(f.write(smallOrg()));
    // Destroys the first hub before loaded() makes another; "bare" must not be used from here on.
    f.hub.reset();
    Im_UserListManager* hub = f.loaded();
    // The two lookups differ on the company's id: findDeptItem returns the root for it,
    // findDeptItemById knows departments alone.
    QCOMPARE(hub->findDeptItem("c1"), hub->companyRootItem());
    QCOMPARE(hub->findDeptItemById("c1"), nullptr);
    // The type code picks the kind of object: 10001 a user, 20002 a department.
    QCOMPARE(hub->findChatObject(10001, "u1"), hub->findUserItem("u1"));
    QCOMPARE(hub->findChatObject(20002, "d1"), hub->findDeptItem("d1"));
    QCOMPARE(hub->findChatObject(0, "u1"), nullptr); // a kind is no type code
    QCOMPARE(hub->findChatObject(12345, "u1"), nullptr);
    // Membership reaches down the tree: u2 sits in d11, which lies below d1.
    QVERIFY(hub->isUserInDept("d1", "u2"));
    QVERIFY(!hub->isUserInDept("d2", "u1"));
    QStringList ids;
    hub->collectDeptUserIdsFallback("c1", ids);
    // u2 is met in both d11 and d2 but collected once, so five rows give four ids.
    QCOMPARE(ids.size(), 4);
    // The customer service contact is present although the organisation data does not mention it.
    QVERIFY(hub->userSearchKeys2().contains(CustomerService::customerServiceChatId()));
}

void tst_UserListManager::recentRowsOfEachKind() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    // Six entries, of which four survive: "gone" is a user nobody knows, and "x" carries a type
    // code the list does not take. The optional fourth argument is the unread count, here 5 for
    // u1.
    QVERIFY(
        f.setRecent({recentRow("u1", 10001, 50, 5), recentRow("d1", 20002, 40), recentRow("c1", 30001, 30),
                     recentRow("gone", 10001, 20), recentRow("x", 40001, 10), recentRow("g1", 20001, 60)}));
    Im_UserListManager* hub = f.make();
    hub->loadInitialData();
    f.answerAllFirstLoad({{QStringLiteral("g1"), QStringLiteral("群")}});
    QStringList rows;
    for (LatelyListBase* b : hub->latelyRoot()->children) {
        auto* n = static_cast<LatelyListNode*>(b);
        rows << QStringLiteral("%1/%2/%3").arg(n->chatObjectId()).arg(n->chatType()).arg(n->unreadCount());
    }
    // The order follows the third argument of recentRow: 60, 50, 40, 30.
    QCOMPARE(rows, (QStringList{"g1/20001/0", "u1/10001/5", "d1/20002/0", "c1/30001/0"}));
    QCOMPARE(hub->latelyUserItems().size(), 1);
    QCOMPARE(hub->latelyGroupItems().size(), 1);
}

void tst_UserListManager::pendingGroupsAreFetchedOneByOne() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    QVERIFY(f.setRecent({recentRow("g8", 20001, 9), recentRow("g9", 20001, 8)}));
    Im_UserListManager* hub = f.loaded();
    // The groups answer held neither g8 nor g9, so their rows wait for details instead of showing
    // at once.
    QCOMPARE(hub->latelyCount(), 0);
    // One request at a time, starting with the newer entry.
    QCOMPARE(f.detailRequests, QStringList{"g8"});
    HubGroupDetail d;
    d.success = true;
    // A deleted group still gets its row in the recent list and is kept among the retired groups,
    // so its history entry does not vanish.
    d.deleted = true;
    d.id = QStringLiteral("g8");
    d.name = QStringLiteral("旧群");
    f.pendingDetails.takeFirst()(d);
    QCOMPARE(hub->latelyCount(), 1);
    QVERIFY(hub->retiredGroupItems().contains("g8"));
    // The next request may come from a later turn of the event loop, hence the waiting form of the
    // comparison.
    QTRY_COMPARE(f.detailRequests, (QStringList{"g8", "g9"}));
    d.id = QStringLiteral("g9");
    d.deleted = false; // still joined elsewhere: no entry
    f.pendingDetails.takeFirst()(d);
    QCOMPARE(hub->latelyCount(), 1);
}

void tst_UserListManager::pushesRunInOrderOneRequestAtATime() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    // The new people go into the store first, because storeResult() answers the pushes from there.
    QVERIFY(f.write(
        batch({}, {person("n1", "新一"), person("n2", "新二")}, {mem("n1", "d1"), mem("n2", "d1")}, {}, 2)));
    hub->slotOrgTGet(orgPush(0, "n1"));
    hub->slotOrgTGet(orgPush(0, "n2"));
    QCOMPARE(f.pendingOrg.size(), 1); // the second waits for the first
    // The push being handled is no longer in the queue: two were sent, one is running, one is
    // left.
    QCOMPARE(hub->orgPushQueueLength(), 1);
    QVERIFY(hub->isOrgPushBusy());
    f.pendingOrg.takeFirst()(f.storeResult());
    QVERIFY(hub->findUserItem("n1"));
    QVERIFY(!hub->findUserItem("n2"));
    // Applying the first answer sends the second request straight away, without a turn of the
    // event loop.
    QCOMPARE(f.pendingOrg.size(), 1);
    f.pendingOrg.takeFirst()(f.storeResult());
    QVERIFY(hub->findUserItem("n2"));
    QVERIFY(!hub->isOrgPushBusy());
    // Four rows count for d1: u1, n1, n2 and, through d11, u2.
    QCOMPARE(hub->findDeptItem("d1")->countText(), QStringLiteral("[0/4]"));
}

// A push that comes before loadInitialData is neither queued for later nor turned into a request.
void tst_UserListManager::pushesBeforeTheFirstLoadAreDropped() {
    HubFixture f;
    Im_UserListManager* hub = f.make();
    hub->slotOrgTGet(orgPush(0, "u1"));
    QCOMPARE(hub->orgPushQueueLength(), 0);
    QVERIFY(f.pendingOrg.isEmpty());
}

// Each row gives a change to write to the store, the push that announces it, and the tree expected
// afterwards. All start from smallOrg(), whose company total is 5.
void tst_UserListManager::pushOperations_data() {
    QTest::addColumn<OrgSyncData>("change");
    QTest::addColumn<OrgPushParam>("push");
    QTest::addColumn<QStringList>("tree");

    // A move names its people in userIds. From the company itself it carries a source type and no
    // source id; between departments, as in moveWrapper, it carries the source id.
    OrgPushParam move = orgPush(7);
    move.sourceType = QStringLiteral("comp");
    move.targetId = QStringLiteral("d2");
    move.userIds = QStringList{"u3"};
    OrgPushParam moveWrapper = orgPush(7);
    moveWrapper.sourceId = QStringLiteral("d2");
    moveWrapper.targetId = QStringLiteral("d1");
    moveWrapper.userIds = QStringList{"u2"};
    PersonInfo leaving = person("u1", "甲", 2);
    leaving.status = 1;

    // One more row in d2 raises its total from 2 to 3 and the company's from 5 to 6.
    QTest::newRow("0 person added") << batch({}, {person("n1", "新")}, {mem("n1", "d2")}, {}, 2)
                                    << orgPush(0, "n1")
                                    << QStringList{"c1[0/6]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2",
                                                   " d2[0/3]: me,n1,u2*"};
    QTest::newRow("1 person left") << batch({}, {leaving}, {}, {}, 2) << orgPush(1, "u1")
                                   << QStringList{"c1[0/4]: u3,d1,d2", " d1[0/1]: d11", "  d11[0/1]: u2",
                                                  " d2[0/2]: me,u2*"};
    // Only the user named by the push is brought up to date. u1 gains a wrapper in d2, while the
    // change to u2's membership in the same batch leaves its row as it was.
    QTest::newRow("2 departments changed")
        << batch({}, {}, {mem("u2", "d2", false, true), mem("u1", "d2", false)}, {}, 2) << orgPush(2, "u1")
        << QStringList{"c1[0/6]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2", " d2[0/3]: u1*,me,u2*"};
    // Nothing in the tree changes, yet the test still expects both signals.
    QTest::newRow("3 manager changed")
        << OrgSyncData() << orgPush(3, "u1")
        << QStringList{"c1[0/5]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2", " d2[0/2]: me,u2*"};
    QTest::newRow("4 department added")
        << batch({dept("d3", "d2", "新部")}, {}, {}, {}, 2) << orgPush(4, {}, "d3")
        << QStringList{"c1[0/5]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2", " d2[0/2]: me,u2*,d3",
                       "  d3[0/0]: "};
    // u2's own item goes with d11, but its wrapper in d2 stays. The totals of d1 and of the
    // company drop by one, that of d2 holds.
    QTest::newRow("5 department removed")
        << batch({dept("d11", "d1", "前端", 2, true)}, {}, {}, {}, 2) << orgPush(5, {}, "d11")
        << QStringList{"c1[0/4]: u3,d1,d2", " d1[0/1]: u1", " d2[0/2]: me,u2*"};
    // The department moves with its people: d1 falls from 2 to 1, d2 rises from 2 to 3, and the
    // company stays at 5.
    QTest::newRow("6 department updated")
        << batch({dept("d11", "d2", "改名", 2)}, {}, {}, {}, 2) << orgPush(6, {}, "d11")
        << QStringList{"c1[0/5]: u3,d1,d2", " d1[0/1]: u1", " d2[0/3]: me,u2*,d11", "  d11[0/1]: u2"};
    QTest::newRow("7 move from the company")
        << OrgSyncData() << move
        << QStringList{"c1[0/5]: d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2", " d2[0/3]: u3,me,u2*"};
    // The wrapper alone moves; u2's own item remains in d11. Since d11 lies below d1, u2 now
    // counts twice there, giving 3.
    QTest::newRow("7 move of a wrapper")
        << OrgSyncData() << moveWrapper
        << QStringList{"c1[0/5]: u3,d1,d2", " d1[0/3]: u1,u2*,d11", "  d11[0/1]: u2", " d2[0/1]: me"};
    // An unknown code leaves the tree alone but has to finish like the others, or the pushes
    // behind it would wait for good.
    QTest::newRow("unknown code") << OrgSyncData() << orgPush(42, "u1")
                                  << QStringList{"c1[0/5]: u3,d1,d2", " d1[0/2]: u1,d11", "  d11[0/1]: u2",
                                                 " d2[0/2]: me,u2*"};
}

void tst_UserListManager::pushOperations() {
    QFETCH(OrgSyncData, change);
    QFETCH(OrgPushParam, push);
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    // Rows without a change, such as a move, skip the write and rely on the push alone.
    if (!change.persons.isEmpty() || !change.depts.isEmpty() || !change.deptMems.isEmpty())
        QVERIFY(f.write(change));
    // The spies are created after the load, so its own signals do not enter the counts below.
    QSignalSpy counters(hub, &Im_UserListManager::sigcompanyTotalAndOnlineNum);
    QSignalSpy updated(hub, &Im_UserListManager::sigUpdateOrgGroup);
    // With the answer given at once, the whole operation runs inside slotOrgTGet, and the results
    // can be compared without waiting.
    f.answerOrgAtOnce = true;
    hub->slotOrgTGet(push);
    QTEST(treeOf(hub), "tree");
    QVERIFY2(counterFaults(hub->companyRootItem()).isEmpty(),
             qPrintable(counterFaults(hub->companyRootItem()).join('\n')));
    // Exactly one of each signal per push, whatever the operation did to the tree.
    QCOMPARE(counters.size(), 1);
    QCOMPARE(updated.size(), 1);
    QVERIFY(!hub->isOrgPushBusy());
}

void tst_UserListManager::repeatedAddUpdatesTheUser() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    f.answerOrgAtOnce = true;
    QVERIFY(f.write(batch({}, {person("u1", "甲改", 2)}, {}, {}, 2)));
    hub->slotOrgTGet(orgPush(0, "u1"));
    QCOMPARE(hub->findUserItem("u1")->name(), QStringLiteral("甲改"));
    // An "add" for a known user changes the existing item: the name is new, but d1 still counts u1
    // and, through d11, u2.
    QCOMPARE(hub->findDeptItem("d1")->countText(), QStringLiteral("[0/2]"));
    QCOMPARE(hub->findDeptItem("d1")->childCount(), 2);
}

void tst_UserListManager::removingADepartmentFreesItsRows() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    // Gives d1 a row in the recent list too, so the removal happens while that list refers to the
    // department.
    QVERIFY(f.setRecent({recentRow("d1", 20002, 1)}));
    Im_UserListManager* hub = f.loaded();
    f.answerOrgAtOnce = true;
    hub->slotDelDeptFromMagr("d1");
    QCOMPARE(hub->findDeptItemById("d1"), nullptr);
    // Removing d1 takes away the department, not what was in it: u1 and d11 remain known to the
    // hub, detached from any parent.
    QCOMPARE(hub->findUserItem("u1")->parentItem(0), nullptr);
    QCOMPARE(hub->findDeptItemById("d11")->parentItem(0), nullptr);
    QVERIFY(counterFaults(hub->companyRootItem()).isEmpty());
    // Presence of an unplaced user reads no freed parent.
    hub->changeUserOnline("u1", 1, 1, false);
    QCOMPARE(hub->companyRootItem()->onlineCount(), 0);
    QCOMPARE(hub->findChatObject(20002, "d1"), nullptr);
}

void tst_UserListManager::bulkPushMatchesAFreshLoad() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    // Presence set before the push has to survive it; the fresh hub below gets the same, so online
    // counts and row order are compared as well.
    hub->changeUserOnline("u2", 1, 1, false);
    // One batch mixes the cases: a new department with a new person, an updated person, a changed
    // second membership for u2 and an additional one for u1.
    QVERIFY(f.write(batch({dept("d4", "c1", "新部")}, {person("n1", "新"), person("u3", "丙", 2)},
                          {mem("n1", "d4"), mem("u2", "d2", false, true), mem("u1", "d4", false)}, {}, 2)));
    f.answerOrgAtOnce = true;
    // The spy has to exist before the push, and the busy check after it shows that the comparison
    // is still running when the slot returns.
    QSignalSpy finished(hub->orgCompare(), &OrgUpdateCompare::sigCompFinish);
    hub->slotOrgTGet(orgPush(8));
    QVERIFY(hub->isOrgPushBusy());
    QVERIFY(finished.wait(5000));
    // The hub may stay busy for a while after the comparison signals its end, so the tree is read
    // once the busy state is over.
    QTRY_VERIFY(!hub->isOrgPushBusy());
    QVERIFY2(counterFaults(hub->companyRootItem()).isEmpty(),
             qPrintable(counterFaults(hub->companyRootItem()).join('\n')));
    const QStringList afterPush = treeOf(hub);

    // The yardstick: a second hub that gets both writes before its first load, so it builds the
    // final state without any push. The incremental path has to end in the same tree.
    HubFixture fresh;
    QVERIFY(fresh.write(smallOrg()));
    QVERIFY(
        fresh.write(batch({dept("d4", "c1", "新部")}, {person("n1", "新"), person("u3", "丙", 2)},
                          {mem("n1", "d4"), mem("u2", "d2", false, true), mem("u1", "d4", false)}, {}, 2)));
    Im_UserListManager* other = fresh.loaded();
    other->changeUserOnline("u2", 1, 1, false);
    QCOMPARE(afterPush, treeOf(other));
}

void tst_UserListManager::presence_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("d1");    // counters of the user's first department
    QTest::addColumn<bool>("notified"); // counters signal
    QTest::newRow("0 to n") << 0 << 1 << 1 << "[1/2]" << true;
    QTest::newRow("n to 0") << 1 << 0 << 1 << "[0/2]" << true;
    // Another non-zero value is still online, so no counter changes and none is announced.
    QTest::newRow("n to m") << 1 << 3 << 1 << "[1/2]" << false;
    QTest::newRow("device only, online") << 1 << 1 << 2 << "[1/2]" << false;
    QTest::newRow("device only, offline") << 0 << 0 << 2 << "[0/2]" << false;
}

void tst_UserListManager::presence() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, device);
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    // u2 sits in d11 and, through a wrapper, in d2.
    if (from)
        hub->changeUserOnline("u2", from, 1, false);
    // Created after the starting presence is set, so that the preparing call is not counted.
    QSignalSpy counters(hub, &Im_UserListManager::sigcompanyTotalAndOnlineNum);
    hub->changeUserOnline("u2", to, device, true);
    QTEST(hub->findDeptItem("d1")->countText(), "d1");
    QTEST(counters.size() == 1, "notified");
    QCOMPARE(hub->findUserItem("u2")->presence(), to);
    QVERIFY(counterFaults(hub->companyRootItem()).isEmpty());
    // The company counts both rows of u2.
    QCOMPARE(hub->companyRootItem()->onlineCount(), to ? 2 : 0);
    // An online user moves ahead of the offline ones.
    if (to)
        QCOMPARE(hub->findDeptItem("d2")->childAt(0)->id(), QStringLiteral("u2"));
}

void tst_UserListManager::ownOfflineClearsEveryone() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    setAttnOnlineNotice(true);
    setHintVoiceNotice(true);
    hub->changeUserOnline("u1", 1, 1, true);
    // Any non-zero value makes a user online, and 4 brings a notice just as 1 does.
    hub->changeUserOnline("u2", 4, 1, true);
    QCOMPARE(f.ops.notices, (QStringList{"u1", "u2"}));
    QCOMPARE(f.ops.sounds.size(), 2);
    // Going offline oneself resets everybody's presence and the counters, but brings no notices:
    // the count of 2 below is unchanged.
    hub->on_changeOnline(OFFLINE);
    QCOMPARE(hub->companyRootItem()->onlineCount(), 0);
    QCOMPARE(hub->findUserItem("u2")->presence(), 0);
    QVERIFY(counterFaults(hub->companyRootItem()).isEmpty());
    QCOMPARE(f.ops.notices.size(), 2);
    setAttnOnlineNotice(false);
    hub->changeUserOnline("u1", 1, 1, true);
    QCOMPARE(f.ops.notices.size(), 2); // the sound alone
    QCOMPARE(f.ops.sounds.size(), 3);
    // An id without a user is ignored. The sound count is what shows it, since notices are
    // switched off at this point.
    hub->changeUserOnline("nobody", 1, 1, true);
    QCOMPARE(f.ops.sounds.size(), 3);
}

void tst_UserListManager::customerServicePresenceCountsNowhere() {
    HubFixture f;
    QVERIFY(f.write(smallOrg()));
    Im_UserListManager* hub = f.loaded();
    // Notices are switched on so that the empty list below means that the contact was left out,
    // not that the feature was off.
    setAttnOnlineNotice(true);
    QSignalSpy counters(hub, &Im_UserListManager::sigcompanyTotalAndOnlineNum);
    const QString cs = CustomerService::customerServiceChatId();
    hub->changeUserOnline(cs, 1, 2, true);
    // The presence is still recorded, on the contact's entry among the search keys.
    QCOMPARE(hub->userSearchKeys2().value(cs)->presence(), 1);
    QCOMPARE(counters.size(), 0);
    QVERIFY(f.ops.notices.isEmpty());
    // The switch is not part of the fixture, so it is put back for the tests that follow.
    setAttnOnlineNotice(false);
}

// The organisation's first load frees far more than the hub keeps: the web engine's caches are let
// go of before that trim too, as before any other.
void tst_UserListManager::cachesGoBeforeTheTrimAfterTheFirstLoad() {
    // Declared before the fixture, so it is destroyed after it; the fixture holds a pointer to it.
    FakeCacheRelease release;
    HubFixture f;
    f.beforeTrim = &release;
    // Lets a trim that an earlier test may have scheduled run out first. The trim counter is
    // shared by the whole process, and a late one would be taken for this load's.
    QTest::qWait(HeapTrim::kDelayMs + 200);
    const int trims = HeapTrim::trims();
    f.loaded();
    QTRY_VERIFY_WITH_TIMEOUT(HeapTrim::trims() > trims, HeapTrim::kDelayMs + 3000);
    // Once for the one trim: the release neither fails to come nor repeats.
    QCOMPARE(release.calls, 1);
}

// A first sign-in brings a head picture every few milliseconds: each reaches its person at once,
// the tree is drawn again for all of them together, not once for each.
void tst_UserListManager::headPicturesInABurstRepaintTheTreeOnce() {
    HubFixture f;
    QList<PersonInfo> persons{person("me", "我")};
    QList<DeptMemInfo> mems{mem("me", "d1")};
    for (int k = 0; k < 30; ++k) {
        // Kept in a variable because constData() points into it, and both calls below use that
        // pointer.
        const QByteArray id = "p" + QByteArray::number(k);
        persons << person(id.constData(), "某");
        mems << mem(id.constData(), "d1");
    }
    QVERIFY(f.write(batch({dept("d1", "c1", "研发")}, persons, mems)));
    Im_UserListManager* hub = f.make();
    hub->loadInitialData();
    f.answerAllFirstLoad();
    QVERIFY(hub->isInitFinished());
    Im_UserOrgTreeView* view = hub->orgTreeView();
    // The people's rows have to be on screen, or a new picture would give the viewport nothing to
    // paint.
    view->expandItem(hub->findDeptItemById(QStringLiteral("d1")));
    view->resize(300, 900);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Lets the paints that come with showing the window pass before counting starts.
    QTest::qWait(50);
    // Counts paint events and returns false, so the viewport still handles them as usual.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    // Installed on the viewport, because a scroll area's content is painted there and not on the
    // view itself.
    view->viewport()->installEventFilter(&count);
    const QString path = QStringLiteral(":/defaultHeadImg/Woman.png");
    for (int k = 0; k < 30; ++k) {
        const QString id = QStringLiteral("p%1").arg(k);
        hub->on_HeadImgUpdate(id, path);
        QCOMPARE(hub->findUserItem(id)->headImage(), path);
        // Running the event loop after each picture gives a pending repaint the chance to happen.
        // Without it Qt would merge all thirty updates into one paint, and the test would pass
        // even if every picture asked for its own.
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(count.paints >= 1, 2000);
    // Leaves time for late repaints, so that the upper limit below covers them too.
    QTest::qWait(300);
    QVERIFY2(count.paints <= 2, qPrintable(QString::number(count.paints)));
}

QTEST_MAIN(tst_UserListManager)
#include "tst_UserListManager.moc"

// The organisation tree is open while the first load places every department and person: the
// view hears one reset, not a row at a time, and still ends with every row and every
// department's row widget that it can show.
void tst_UserListManager::firstLoadIsOneResetOfTheOpenTree() {
    HubFixture f;
    QList<DeptInfo> depts{dept("d1", "c1", "研发"), dept("d2", "c1", "运营"), dept("d11", "d1", "前端")};
    QList<PersonInfo> persons;
    QList<DeptMemInfo> mems;
    // Indexed by i % 3, which gives each department 20 of the 60 people. Every tenth person, i =
    // 0, 10 and so on to 50, also gets the next department, which makes six wrappers.
    const QStringList deptIds{"d1", "d2", "d11"};
    for (int i = 0; i < 60; ++i) {
        const QString id = QStringLiteral("u%1").arg(i);
        persons << person(id, QStringLiteral("人%1").arg(i));
        mems << mem(id, deptIds.at(i % 3));
        if (i % 10 == 0)
            mems << mem(id, deptIds.at((i + 1) % 3), false); // and a second department
    }
    persons << person("me", "我");
    mems << mem("me", "d2");
    QVERIFY(f.write(batch(depts, persons, mems)));
    Im_UserListManager* hub = f.make();
    Im_UserOrgTreeView* view = hub->orgTreeView();
    // Watches the model's consistency during the whole load and reports a violation as a test
    // failure. It has to be attached before the load starts.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(view->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(view->model(), &QAbstractItemModel::modelReset);
    hub->loadInitialData();
    f.answerAllFirstLoad();
    QVERIFY(hub->isInitFinished());
    // No row is announced singly while the tree is filled, even though the view is already
    // connected to the model.
    QCOMPARE(inserted.size(), 0);
    QVERIFY(reset.size() >= 1);
    // A closed department's sub-departments get their widgets when it opens.
    QCOMPARE(hub->findDeptItemById(QStringLiteral("d11"))->itemWidget(), nullptr);
    view->expandItem(hub->findDeptItemById(QStringLiteral("d1")));
    for (const char* id : {"d1", "d2", "d11"}) {
        Im_DirItem* d = hub->findDeptItemById(QString::fromLatin1(id));
        QVERIFY(d);
        QVERIFY2(d->itemWidget(), id);
        // The item's pointer and the view's index widget have to be the same object, or the row
        // would show a widget the hub does not update.
        QCOMPARE(view->indexWidget(view->indexOfItem(d)), static_cast<QWidget*>(d->itemWidget()));
    }
    // 20 members each, and the second departments' wrappers: 61 people in 67 rows.
    int rows = 0;
    for (const char* id : {"d1", "d2", "d11"})
        for (Im_Item* c : hub->findDeptItemById(QString::fromLatin1(id))->children())
            rows += c->kind() == IM_KIND_USER;
    // 60 people, six wrappers and "me" make 67. The kind check above leaves out d11, which is a
    // child of d1 but not a person.
    QCOMPARE(rows, 67);
    QCOMPARE(view->model()->rowCount(view->indexOfItem(hub->findDeptItemById(QStringLiteral("d2")))),
             hub->findDeptItemById(QStringLiteral("d2"))->childCount());
    // Later changes are announced row by row again: coming online moves a row.
    hub->changeUserOnline(QStringLiteral("u5"), 1, 0, false);
    // u5 sits in d11 (5 % 3 is 2) behind other offline people, so coming online has to move its
    // row forward.
    QVERIFY(inserted.size() >= 1);
}

// Rows of closed departments have no widgets; opening, the toggle that opens every department
// below, a double click and a department left open still end as they did with every widget made.
void tst_UserListManager::departmentsOpenAsTheirRowsAreShown() {
    HubFixture f;
    // Three chains, each three departments deep, one for each way of opening: a by expand(), b by
    // the toggle, e by a double click.
    QList<DeptInfo> depts{dept("a", "c1", "甲"), dept("a1", "a", "甲一"), dept("a11", "a1", "甲一一"),
                          dept("b", "c1", "乙"), dept("b1", "b", "乙一"), dept("b11", "b1", "乙一一"),
                          dept("e", "c1", "丙"), dept("e1", "e", "丙一"), dept("e11", "e1", "丙一一")};
    QVERIFY(f.write(batch(depts, {person("me", "我")}, {mem("me", "a11")})));
    // a1 is stored as open before the hub is made, while its parent a stays closed.
    QVERIFY(f.store->saveDeptOpenStates({{"a1", true}}));
    Im_UserListManager* hub = f.make();
    Im_UserOrgTreeView* view = hub->orgTreeView();
    hub->loadInitialData();
    f.answerAllFirstLoad();
    QVERIFY(hub->isInitFinished());
    const auto dir = [&](const char* id) { return hub->findDeptItemById(QString::fromLatin1(id)); };
    // Open means that four places agree: the view, the item's own flag, the button of the row's
    // widget, and the widget the view holds for that row.
    const auto open = [&](const char* id) {
        Im_DirItem* d = dir(id);
        Im_UserDirItemWidget* w = d->itemWidget();
        return view->isItemExpanded(d) && d->isExpanded() && w && w->expandButton()->isChecked() &&
               view->indexWidget(view->indexOfItem(d)) == w;
    };
    for (const char* id : {"a", "b", "e"})
        QVERIFY2(dir(id)->itemWidget() && !view->isItemExpanded(dir(id)), id);
    // Being stored as open is not enough for a1 to get a widget: its row is out of sight while a
    // is closed.
    for (const char* id : {"a1", "a11", "b1", "b11", "e1", "e11"})
        QVERIFY2(!dir(id)->itemWidget(), id);

    // Opening a department: the one below, left open, opens with it.
    dir("a")->itemWidget()->expand();
    QVERIFY(open("a"));
    QVERIFY(open("a1"));
    // a11 comes into sight once a1 is open, so it has a widget now, but nothing marked it open and
    // it stays closed.
    QVERIFY(dir("a11")->itemWidget());
    QVERIFY(!view->isItemExpanded(dir("a11")));

    // The toggle opens every department below, the widgetless ones too.
    dir("b")->itemWidget()->on_expand_clicked();
    for (const char* id : {"b", "b1", "b11"})
        QVERIFY2(open(id), id);

    // A double click marks the departments below open before the view opens the row itself.
    dir("e")->itemWidget()->toggleFromDoubleClick();
    // Checked on the item, because the view has not opened e yet. The expandItem call below takes
    // the place of the view's own reaction to a double click.
    QVERIFY(dir("e1")->isExpanded());
    view->expandItem(dir("e"));
    for (const char* id : {"e1", "e11"})
        QVERIFY2(open(id), id);

    // Closing and opening again keeps the widgets and their state.
    Im_UserDirItemWidget* b1 = dir("b1")->itemWidget();
    dir("b")->itemWidget()->on_expand_clicked();
    QVERIFY(!view->isItemExpanded(dir("b")));
    dir("b")->itemWidget()->expand();
    QCOMPARE(dir("b1")->itemWidget(), b1);
    QVERIFY(open("b1"));
}
