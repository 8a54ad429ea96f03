// The chat group tables, the application list and the server-side self-built groups.
#include <QTest>

#include <functional>

#include "OrgTestStore.h"

using GroupOp = std::function<bool(OrgTestStore&)>;
// QFETCH can only hand over a type that the meta-type system knows, so the std::function alias is
// declared here before it serves as a test column.
Q_DECLARE_METATYPE(GroupOp)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The list name is filled in but dump() does not select it, so the expected rows show only id and
// version.
GroupListItem item(const QString& id, int version) { return {id, QStringLiteral("名") + id, version}; }

// The apostrophe in the summary would end an SQL text early if the store pasted values into a
// statement unescaped. Version and delete mark are parameters because the list cases turn on them.
GroupDetailInfo detail(const QString& id, int version, bool del = false) {
    GroupDetailInfo d;
    d.id = id;
    d.name = QStringLiteral("群") + id;
    d.summary = QStringLiteral("it's");
    d.type = GROUP_NORMAL;
    d.creatorId = QStringLiteral("a");
    d.version = version;
    d.isDelete = del;
    return d;
}

// The group id inside the struct is deliberately a wrong one: the store has to file the member
// under the id passed to the call, so "ignored" must not appear in any dump.
GroupMemberInfo member(const QString& user, int role) { return {QStringLiteral("ignored"), user, role}; }

// g1 and g2 known with members, g3 only listed, gx left (marked deleted, not listed); version 5.
bool seed(OrgTestStore& s) {
    // The list goes in first because storing a list can itself drop details. The && chain stops at
    // the first store that fails, and the caller's QVERIFY then reports it.
    return s->saveGroupList({item("g1", 1), item("g2", 1), item("g3", 2)}, 5) &&
           s->saveGroupWithMembers(detail("g1", 1),
                                   {member("a", GROUP_ROLE_CREATOR), member("b", GROUP_ROLE_MEMBER)}) &&
           s->saveGroupWithMembers(detail("g2", 1), {member("c", GROUP_ROLE_MANAGER)}) &&
           s->saveGroupWithMembers(detail("gx", 1, true), {});
}

// One snapshot of all four group tables. The leading letter tells which table a row came from, and
// the ORDER BY clauses make the text independent of insertion order. The empty last column of the
// version row is why it reads "V|5|" with a closing bar.
QStringList dump(OrgTestStore& s) {
    return s.rows("SELECT 'V', VERSION, '' FROM GROUP_VER") +
           s.rows("SELECT 'L', ID, VERSION FROM GROUP_LIST ORDER BY ID") +
           s.rows("SELECT 'D', ID, NAME, IS_DELETE, VERSION FROM GROUP_DETAIL ORDER BY ID") +
           s.rows("SELECT 'M', GROUP_ID, USER_ID, ROLE FROM GROUP_MEM ORDER BY GROUP_ID, USER_ID");
}

// Both times are milliseconds well past the 32-bit range, so a column or conversion that narrowed
// them would show when they are read back. The quotes in the name exercise escaping again.
MyGroupInfo myGroup(const QString& id, int version, bool del = false) {
    MyGroupInfo g;
    g.id = id;
    g.compId = QStringLiteral("c1");
    g.createId = QStringLiteral("u1");
    g.name = QStringLiteral("名单 ") + id + QStringLiteral(" 'q'");
    g.lastUpdate = 1700000000123LL;
    g.createDate = 1600000000456LL;
    g.version = version;
    g.isDelete = del;
    return g;
}

// Gives a list of exactly one member, which lets the tests check size and first element without
// caring about order.
QList<MyGroupMemberInfo> myMembers(const QString& id) {
    MyGroupMemberInfo m;
    m.id = id;
    m.nickName = QStringLiteral("昵称");
    m.ico = QStringLiteral("http://h/i.png");
    m.status = 3;
    return {m};
}

} // namespace

// Every test builds its own OrgTestStore, so rows and triggers left by one test or data row do not
// reach the next.
class tst_DBOrgGroups : public QObject {
    Q_OBJECT
private slots:
    void groupTableChanges_data();
    void groupTableChanges();
    void deletedDetailReadsOnlyItsMark();
    void readsOfMissingRows();
    void groupManagerRole();
    void myGroupVersions_data();
    void myGroupVersions();
    void myGroupsDropCachedMembers();
    void myGroupsReadLiveLatest();
    void failedMyGroupInsertChangesNothing();
    void appListMirrorsLastList();
    void writesMoveTheGeneration();
};

// Each row is one operation on the seeded store, the value it must return and the complete dump
// afterwards. Comparing all tables also catches changes in tables the operation should leave
// alone.
void tst_DBOrgGroups::groupTableChanges_data() {
    QTest::addColumn<GroupOp>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("expected");

    // The tables right after seed(), reused by the cases that must change nothing. The last number
    // of an M row is the role: creator a is 0, manager c is 1 and member b is 2.
    const QStringList seeded{"V|5|",          "L|g1|1",        "L|g2|1",   "L|g3|2",   "D|g1|群g1|0|1",
                             "D|g2|群g2|0|1", "D|gx|群gx|1|1", "M|g1|a|0", "M|g1|b|2", "M|g2|c|1"};
    // The stored version is already 5, so the call succeeds without looking at the items: gz does
    // not get a row.
    QTest::newRow("same list version changes nothing")
        << GroupOp([](OrgTestStore& s) { return s->saveGroupList({item("gz", 9)}, 5); }) << true << seeded;
    // Only g2 moves, from 1 to 2, so its detail and its member c go, while g1 keeps both. gx is
    // not in the new list either, but its delete mark protects it.
    QTest::newRow("a changed group version drops that group's details") << GroupOp([](OrgTestStore& s) {
        return s->saveGroupList({item("g1", 1), item("g2", 2), item("g3", 2)}, 6);
    }) << true << QStringList{"V|6|",          "L|g1|1",        "L|g2|2",   "L|g3|2",
                              "D|g1|群g1|0|1", "D|gx|群gx|1|1", "M|g1|a|0", "M|g1|b|2"};
    // The empty list is a valid answer, not an error: the version moves to 7, and g1 and g2 lose
    // their details and members because they are no longer listed.
    QTest::newRow("an empty list drops live details, keeps the left ones")
        << GroupOp([](OrgTestStore& s) { return s->saveGroupList({}, 7); }) << true
        << QStringList{"V|7|", "D|gx|群gx|1|1"};
    // The stored gx detail and the first gx item both have version 1, yet the detail goes, so
    // equal versions do not save a detail marked deleted. The repeated gx item also shows that the
    // first of two equal ids is kept, giving "L|gx|1" and not 4. g3 is missing from the list and
    // loses its row.
    QTest::newRow("a left group listed again loses its detail") << GroupOp([](OrgTestStore& s) {
        return s->saveGroupList({item("g1", 1), item("g2", 1), item("gx", 1), item("gx", 4)}, 8);
    }) << true << QStringList{"V|8|",          "L|g1|1",   "L|g2|1",   "L|gx|1",  "D|g1|群g1|0|1",
                              "D|g2|群g2|0|1", "M|g1|a|0", "M|g1|b|2", "M|g2|c|1"};
    // The trigger lets g2 at version 5 in and then aborts on "bad". The whole store has to be
    // undone, including the dropped g2 detail and the move to version 9, or the next sync would
    // take a half-written list for a complete one.
    QTest::newRow("a failed list insert keeps tables and version") << GroupOp([](OrgTestStore& s) {
        return s.exec({"CREATE TRIGGER refuse BEFORE INSERT ON GROUP_LIST WHEN NEW.ID='bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"}) &&
               s->saveGroupList({item("g2", 5), item("bad", 1)}, 9);
    }) << false << seeded;
    // b goes from role 2 to role 1 in the same row instead of appearing twice, and the unknown d
    // is added beside it.
    QTest::newRow("adding a present member replaces its row") << GroupOp([](OrgTestStore& s) {
        return s->addGroupMembers(QStringLiteral("g1"), {member("b", GROUP_ROLE_MANAGER), member("d", 2)});
    }) << true << QStringList{"V|5|",          "L|g1|1",        "L|g2|1",        "L|g3|2",
                              "D|g1|群g1|0|1", "D|g2|群g2|0|1", "D|gx|群gx|1|1", "M|g1|a|0",
                              "M|g1|b|1",      "M|g1|d|2",      "M|g2|c|1"};
    // With || the next call runs only if the one before returned false, so a false result proves
    // that all five calls were refused. The unchanged dump proves that none of them wrote.
    QTest::newRow("member changes refuse an empty id or list") << GroupOp([](OrgTestStore& s) {
        return s->addGroupMembers(QString(), {member("z", 2)}) ||
               s->addGroupMembers(QStringLiteral("g1"), {}) ||
               s->deleteGroupMembers(QStringLiteral("g1"), {}) ||
               s->saveGroupMembers(QString(), {member("z", 2)}) || s->deleteGroup(QString());
    }) << false << seeded;
    // q is not in g1; naming an absent member does not make the call fail or stop a from being
    // removed.
    QTest::newRow("removing members leaves the others") << GroupOp([](OrgTestStore& s) {
        return s->deleteGroupMembers(QStringLiteral("g1"), {member("a", 0), member("q", 2)});
    }) << true << QStringList{"V|5|",          "L|g1|1",        "L|g2|1",   "L|g3|2",  "D|g1|群g1|0|1",
                              "D|g2|群g2|0|1", "D|gx|群gx|1|1", "M|g1|b|2", "M|g2|c|1"};
    // Only the detail row changes: member c stays, and the list row keeps version 1 although the
    // detail is now at 3.
    QTest::newRow("a detail store keeps the members") << GroupOp([](OrgTestStore& s) {
        GroupDetailInfo d = detail("g2", 3);
        d.name = QStringLiteral("O'Brien 的群");
        return s->saveGroupDetail(d);
    }) << true << QStringList{"V|5|",          "L|g1|1",        "L|g2|1",
                              "L|g3|2",        "D|g1|群g1|0|1", "D|g2|O'Brien 的群|0|3",
                              "D|gx|群gx|1|1", "M|g1|a|0",      "M|g1|b|2",
                              "M|g2|c|1"};
    // Afterwards g1 is in the same state as g3, listed but without detail or members.
    QTest::newRow("deleting a group keeps its list row")
        << GroupOp([](OrgTestStore& s) { return s->deleteGroup(QStringLiteral("g1")); }) << true
        << QStringList{"V|5|", "L|g1|1", "L|g2|1", "L|g3|2", "D|g2|群g2|0|1", "D|gx|群gx|1|1", "M|g2|c|1"};
}

// The result is compared before the tables are read, so a wrong return value is reported on its
// own and not as a difference in rows.
void tst_DBOrgGroups::groupTableChanges() {
    QFETCH(GroupOp, op);
    QFETCH(bool, result);
    QFETCH(QStringList, expected);
    OrgTestStore store;
    QVERIFY(seed(store));
    QCOMPARE(op(store), result);
    QCOMPARE(dump(store), expected);
}

void tst_DBOrgGroups::deletedDetailReadsOnlyItsMark() {
    OrgTestStore store;
    QVERIFY(seed(store));
    GroupDetailInfo d;
    // These values differ from the stored "it's" and 1, so the checks below can tell a field the
    // read left alone from one it filled.
    d.summary = QStringLiteral("caller's");
    d.version = 42;
    QVERIFY(store->getGroupDetail(QStringLiteral("gx"), d));
    QCOMPARE(d.id, QStringLiteral("gx"));
    QCOMPARE(d.name, QStringLiteral("群gx"));
    QVERIFY(d.isDelete);
    // For a group marked deleted, only id, name and the mark are taken over; callers must not rely
    // on the other fields.
    QCOMPARE(d.summary, QStringLiteral("caller's"));
    QCOMPARE(d.version, 42);

    GroupDetailInfo live;
    QList<GroupMemberInfo> members;
    QVERIFY(store->getGroupWithMembers(QStringLiteral("g1"), live, members));
    QCOMPARE(live.summary, QStringLiteral("it's"));
    QCOMPARE(members.size(), 2);
    // member() put "ignored" here, so g1 can only come from the id the members were saved under.
    QCOMPARE(members.first().groupId, QStringLiteral("g1"));

    QList<GroupListItem> left;
    QVERIFY(store->getDeletedGroups(left));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().id, QStringLiteral("gx"));
}

// A store without rows answers version 0, and its list and member reads return false, so callers
// can tell "nothing stored" from a filled result.
void tst_DBOrgGroups::readsOfMissingRows() {
    OrgTestStore store;
    QCOMPARE(store->getGroupVersion(), quint64(0));
    QList<GroupListItem> list;
    QVERIFY(!store->getGroupList(list));
    QVERIFY(!store->getDeletedGroups(list));
    QList<GroupMemberInfo> members;
    QVERIFY(!store->getGroupMembers(QStringLiteral("g1"), members));

    QVERIFY(store->saveGroupList({item("g1", 1)}, 3));
    QVERIFY(store->saveGroupMembers(QStringLiteral("g1"), {member("a", 0)}));
    GroupDetailInfo d;
    // g1 is listed and has a member row, but without a detail the combined read fails as a whole
    // and must not hand out the members alone.
    QVERIFY(!store->getGroupWithMembers(QStringLiteral("g1"), d, members));
    QVERIFY(members.isEmpty());
    QList<QString> withoutDetail;
    // A listed group without a detail row is reported here even though its members are already
    // stored.
    QVERIFY(store->getGroupIdsWithoutDetail(withoutDetail));
    QCOMPARE(withoutDetail, QList<QString>{"g1"});
    QCOMPARE(store->getGroupVersion(), quint64(3));
}

// Creator and manager both count as managing, a plain member does not. The last check uses a, the
// creator of g1, on g3, which has no member rows: a role in one group says nothing about another.
void tst_DBOrgGroups::groupManagerRole() {
    OrgTestStore store;
    QVERIFY(seed(store));
    QVERIFY(store->isGroupManager(QStringLiteral("a"), QStringLiteral("g1")));
    QVERIFY(store->isGroupManager(QStringLiteral("c"), QStringLiteral("g2")));
    QVERIFY(!store->isGroupManager(QStringLiteral("b"), QStringLiteral("g1")));
    QVERIFY(!store->isGroupManager(QStringLiteral("a"), QStringLiteral("g3")));
}

// The expected column is the version row kept for MY_GROUP_LIST after the batch, given that the
// test has already stored version 2.
void tst_DBOrgGroups::myGroupVersions_data() {
    QTest::addColumn<QList<int>>("versions");
    QTest::addColumn<QStringList>("stored");
    // The highest version of the batch is kept, not the last one, since 5 comes after 7.
    QTest::newRow("3, 7, 5 store 7") << QList<int>{3, 7, 5} << QStringList{"7"};
    // The highest of 0 and 0 is 0, which must not overwrite the 2 already there.
    QTest::newRow("all 0 store none") << QList<int>{0, 0} << QStringList{"2"};
    QTest::newRow("empty batch stores none") << QList<int>{} << QStringList{"2"};
}

void tst_DBOrgGroups::myGroupVersions() {
    QFETCH(QList<int>, versions);
    QFETCH(QStringList, stored);
    OrgTestStore store;
    // Puts version 2 in place, so "stores none" shows as an unchanged 2 and not as a missing row.
    QVERIFY(store->saveMyGroups({myGroup("old", 2)}));
    QList<MyGroupInfo> batch;
    for (int i = 0; i < versions.size(); ++i)
        batch << myGroup(QStringLiteral("g%1").arg(i), versions.at(i));
    QVERIFY(store->saveMyGroups(batch));
    QCOMPARE(store.rows("SELECT VERSION FROM ORG_VERSION WHERE TABLENAME='MY_GROUP_LIST'"), stored);
    QList<MyGroupInfo> read;
    QVERIFY(store->getMyGroups(read));
    // A batch adds to what is stored: 3, 7, 5 give three groups plus "old", four in all. Groups
    // with version 0 are saved too, even though they do not move the version.
    QCOMPARE(read.size(), versions.size() + 1);
}

void tst_DBOrgGroups::myGroupsDropCachedMembers() {
    OrgTestStore store;
    QVERIFY(store->saveMyGroupMembers(QStringLiteral("g1"), myMembers("m1")));
    QVERIFY(store->saveMyGroupMembers(QStringLiteral("g2"), myMembers("m2")));
    // Storing a group again makes its cached members stale, so those of g1 go. g2 is not in the
    // batch and keeps m2.
    QVERIFY(store->saveMyGroups({myGroup("g1", 4)}));
    QList<MyGroupMemberInfo> members;
    QVERIFY(!store->getMyGroupMembers(QStringLiteral("g1"), members));
    QVERIFY(store->getMyGroupMembers(QStringLiteral("g2"), members));
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.first().id, QStringLiteral("m2"));
    QCOMPARE(members.first().nickName, QStringLiteral("昵称"));
    QCOMPARE(members.first().status, 3);

    // An empty member list clears the group, after which the read returns false just as for a
    // group never cached.
    QVERIFY(store->saveMyGroupMembers(QStringLiteral("g2"), {}));
    members.clear();
    QVERIFY(!store->getMyGroupMembers(QStringLiteral("g2"), members));
}

void tst_DBOrgGroups::myGroupsReadLiveLatest() {
    OrgTestStore store;
    MyGroupInfo later = myGroup("g1", 6);
    later.name = QStringLiteral("后来");
    // g1 comes twice, and the entry that is both later and higher is the one read back. g3 is
    // marked deleted and left out, so four entries give two groups.
    QVERIFY(store->saveMyGroups({myGroup("g1", 5), later, myGroup("g2", 5), myGroup("g3", 5, true)}));
    QList<MyGroupInfo> read;
    QVERIFY(store->getMyGroups(read));
    QCOMPARE(read.size(), 2);
    // Picks g1 by id because the order of the read is not part of what is tested.
    const MyGroupInfo& g1 = read.at(0).id == QLatin1String("g1") ? read.at(0) : read.at(1);
    QCOMPARE(g1.name, QStringLiteral("后来"));
    QCOMPARE(g1.version, 6);
    QCOMPARE(g1.lastUpdate, 1700000000123LL);
    QCOMPARE(g1.createDate, 1600000000456LL);
    QCOMPARE(g1.compId, QStringLiteral("c1"));
    QCOMPARE(g1.createId, QStringLiteral("u1"));
    QVERIFY(!g1.isDelete);
}

void tst_DBOrgGroups::failedMyGroupInsertChangesNothing() {
    OrgTestStore store;
    QVERIFY(store->saveMyGroups({myGroup("g1", 3)}));
    QVERIFY(store->saveMyGroupMembers(QStringLiteral("g1"), myMembers("m1")));
    QVERIFY(store.exec({"CREATE TRIGGER refuse BEFORE INSERT ON MY_GROUP_LIST WHEN NEW.ID='bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    // g1 at version 9 comes before the refused entry, so the checks below show whether it is
    // undone: row and stored version must still be 3, and the cached members of g1 must not have
    // been dropped.
    QVERIFY(!store->saveMyGroups({myGroup("g1", 9), myGroup("bad", 8)}));
    QCOMPARE(store.rows("SELECT ID, VERSION FROM MY_GROUP_LIST"), QStringList{"g1|3"});
    QCOMPARE(store.rows("SELECT VERSION FROM ORG_VERSION"), QStringList{"3"});
    QList<MyGroupMemberInfo> members;
    QVERIFY(store->getMyGroupMembers(QStringLiteral("g1"), members));
}

void tst_DBOrgGroups::appListMirrorsLastList() {
    OrgTestStore store;
    ActGetAppInfoListRsp rsp;
    // The second a1 differs in every other field, so the name and icon checks show that the first
    // entry of an id wins.
    rsp.list = {{"a1", "应用'一'", "http://i/1.png", "u1"}, {"a1", "重复", "x", "u2"}, {"a2", "二", "", ""}};
    QVERIFY(store->saveAppInfoList(rsp));
    ActGetAppInfoListRsp read;
    QVERIFY(store->getAppInfoList(read));
    QCOMPARE(read.list.size(), 2);
    QCOMPARE(read.list.at(0).name, QStringLiteral("应用'一'"));
    QCOMPARE(read.list.at(0).ico, QStringLiteral("http://i/1.png"));
    QCOMPARE(read.list.at(0).iconPath, QString());
    // An empty answer clears the earlier list. The read then succeeds with no entries, unlike
    // getGroupList, which returns false when there are no rows.
    QVERIFY(store->saveAppInfoList(ActGetAppInfoListRsp()));
    ActGetAppInfoListRsp empty;
    QVERIFY(store->getAppInfoList(empty));
    QVERIFY(empty.list.isEmpty());
}

// Readers keep copies of rows while the generation stands: every write moves it, a read does not,
// and two stores never share one.
void tst_DBOrgGroups::writesMoveTheGeneration() {
    OrgTestStore store;
    OrgTestStore other;
    const quint64 start = store->writeGeneration();
    // The stores must differ from the start, or a reader moved from one store to another could
    // take its old copies for current ones.
    QVERIFY(start != other->writeGeneration());
    QList<MyGroupInfo> lists;
    QVERIFY(store->getMyGroups(lists));
    QCOMPARE(store->writeGeneration(), start);
    QVERIFY(store->saveMyGroups({myGroup("g1", 3)}));
    // The value is taken again after the write, so the last check compares the refused write with
    // this one and not with the start.
    const quint64 written = store->writeGeneration();
    QVERIFY(written != start);
    QVERIFY(store.exec(
        {"CREATE TRIGGER refuse BEFORE INSERT ON MY_GROUP_LIST BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    QVERIFY(!store->saveMyGroups({myGroup("g2", 4)}));
    QVERIFY(store->writeGeneration() != written); // a refused write counts too
}

// The tests need an event-loop application object but no display. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_DBOrgGroups)
#include "tst_DBOrgGroups.moc"
