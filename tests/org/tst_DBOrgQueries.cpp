// Reads of the organisation store: tree, person with head image, departments of a user and the
// manager chain in both directions.
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include "OrgTestData.h"
#include "OrgTestStore.h"
#include "app/CommonHelpers.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/UserRecords.h"

using namespace OrgTestData;

// Lets managerChain_data() pass a whole relation list as one test column.
Q_DECLARE_METATYPE(QList<UserRelInfo>)

class tst_DBOrgQueries : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before all others, so the user id is set before any test asks
    // for a folder.
    void initTestCase();
    void treeFiltersAndOrders();
    void unreadableStoreIsNoTree();
    void treeKeepsRepeatedTextsOnce();
    void treeReadLeavesNoPagesCached();
    void headImage_data();
    void headImage();
    void unknownPersonStillLoadsManager();
    void mainDepartment_data();
    void mainDepartment();
    void departmentsOfUserIncludeDeletedDepartments();
    void managerChain_data();
    void managerChain();
};

void tst_DBOrgQueries::initTestCase() {
    // The head-image folder is the signed-in user's.
    setApiUserId(QStringLiteral("u-me"));
    // headImage() builds its file path by appending to this folder; an empty one would put the
    // test file into the working directory.
    QVERIFY(!userHeadIcoDir().isEmpty());
}

void tst_DBOrgQueries::treeFiltersAndOrders() {
    OrgTestStore store;
    // One row of each kind is marked deleted: department dx, person u2, membership u3@d2 and
    // relation u3 to u2. The closing 3 is the sync version, and it must show up for all four
    // tables.
    QVERIFY(store->applyOrgSync(
        batch({dept("d2", "c", "二"), dept("d1", "c", "一"), dept("dx", "c", "删", 1, true)},
              {person("u3", "丙"), person("u1", "甲"), person("u2", "乙", 1, true)},
              {mem("u1", "d1"), mem("u1", "d2", false), mem("u3", "d2", true, true)},
              {rel("u1", "u3"), rel("u3", "u2", true)}, 3)));
    QVERIFY(store->saveDeptOpenStates({{"d2", true}}));
    // Departments come in the order of the batch, d2 before d1, while people come by id. dx and
    // u3@d2 are gone and u3 has no manager, because those rows are deleted. The deleted person u2
    // stays in, carrying the mark.
    QStringList expected{"D d2<c 二 v1 open",
                         "D d1<c 一 v1",
                         "P u1 甲 first= mgr=u3 v1",
                         "P u2 乙 first= mgr= v1 deleted",
                         "P u3 丙 first= mgr= v1",
                         "M u1@d1 main",
                         "M u1@d2",
                         "V DEPT=3",
                         "V DEPT_MEM=3",
                         "V PERSON=3",
                         "V USER_REL=3"};
    QCOMPARE(treeDump(*store), expected);
}

void tst_DBOrgQueries::unreadableStoreIsNoTree() {
    // A folder where the file should be: no store can be opened there (a file that is no
    // database is set aside and made anew instead).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("en_org.db"));
    // Creates a directory under the very name the store is about to open as its file.
    QVERIFY(QDir().mkpath(path));
    DBOrg store(QStringLiteral("_org_junk_"), path, QStringLiteral("k3y"));
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    // The read must return false and not succeed with empty lists, or a caller would take an
    // unreadable store for a company without people.
    QVERIFY(!store.loadOrgTree(depts, persons, mems));
    PersonInfo p;
    QVERIFY(!store.getPerson(QStringLiteral("u1"), p));
    QVERIFY(!store.isUnderManager(QStringLiteral("u1"), QStringLiteral("u2")));
}

void tst_DBOrgQueries::treeKeepsRepeatedTextsOnce() {
    // What the tree gives is what the contacts hub keeps for each person: texts that repeat
    // across people must be one string, and read back unchanged.
    OrgTestStore store;
    // All three people share job and signature. Email and fEmail are equal within a person but
    // differ between people, except for the fEmail of u3, which is changed below to differ from
    // its own email.
    QList<PersonInfo> people;
    for (const char* id : {"u1", "u2", "u3"}) {
        PersonInfo p = person(QString::fromLatin1(id), QStringLiteral("人"));
        p.job = QStringLiteral("职员");
        p.signature = QStringLiteral("一起把事情做好");
        p.email = p.id + QStringLiteral("@demo.local");
        p.fEmail = p.email;
        people << p;
    }
    people[2].fEmail = QStringLiteral("other@demo.local");
    // u2 and u3 report to u1, who is in the store, and u1 reports to "gone", who is not. This
    // covers both a manager id that can share an existing string and one that cannot.
    QVERIFY(
        store->applyOrgSync(batch({}, people, {}, {rel("u2", "u1"), rel("u3", "u1"), rel("u1", "gone")}, 1)));
    QList<DeptInfo> depts;
    QList<PersonInfo> read;
    DeptMemHash mems;
    QVERIFY(store->loadOrgTree(depts, read, mems));
    QCOMPARE(read.size(), 3);
    const PersonInfo& u1 = read.at(0);
    for (const PersonInfo& p : read) {
        QCOMPARE(p.job, QStringLiteral("职员"));
        QCOMPARE(p.signature, QStringLiteral("一起把事情做好"));
        // Equal addresses mean that both strings use one shared buffer; equal text alone would
        // also pass with a copy per person. constData() is used because it does not detach the
        // string.
        QCOMPARE(p.job.constData(), u1.job.constData());
        QCOMPARE(p.signature.constData(), u1.signature.constData());
        QCOMPARE(p.email, p.id + QStringLiteral("@demo.local"));
    }
    QCOMPARE(u1.fEmail.constData(), u1.email.constData());
    QCOMPARE(read.at(2).fEmail, QStringLiteral("other@demo.local"));
    QCOMPARE(u1.managerId, QStringLiteral("gone")); // a manager outside the store stays as read
    // The manager id of u2 and u3 must share the buffer of the id of u1 itself, not merely one
    // between the two of them.
    for (int i : {1, 2}) {
        QCOMPARE(read.at(i).managerId, QStringLiteral("u1"));
        QCOMPARE(read.at(i).managerId.constData(), u1.id.constData());
    }
}

void tst_DBOrgQueries::treeReadLeavesNoPagesCached() {
    // A large company's tree is read once a sign-in; its pages are of no use afterwards.
    OrgTestStore store;
    // 6000 people with summaries of 200 characters make about 1.2 million bytes of text, which is
    // enough for the pages to exceed the 1 MiB limit checked at the end.
    QList<PersonInfo> people;
    for (int i = 0; i < 6000; ++i) {
        PersonInfo p =
            person(QStringLiteral("user-%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("人"));
        p.summary = QString(200, QLatin1Char('a' + i % 26));
        people << p;
    }
    QVERIFY(store->applyOrgSync(batch({}, people, {}, {}, 1)));
    // Counts what SQLite itself has allocated in this process, so the Qt strings of the lists do
    // not disturb it. It is taken after the write, while the pages of that write can still be
    // cached.
    const sqlite3_int64 before = sqlite3_memory_used();
    QList<DeptInfo> depts;
    QList<PersonInfo> read;
    DeptMemHash mems;
    QVERIFY(store->loadOrgTree(depts, read, mems));
    QCOMPARE(read.size(), 6000);
    const sqlite3_int64 after = sqlite3_memory_used();
    // Not growing is not enough: use has to fall by more than 1 MiB, which requires the read to
    // give back cached pages, including those held before it began.
    QVERIFY2(after < before - 1024 * 1024,
             qPrintable(
                 QStringLiteral("%1 kB before, %2 kB after the read").arg(before / 1024).arg(after / 1024)));
}

// Only a picture already on disk gives a cached path. Every other row must end at the built-in
// image for the person's sex.
void tst_DBOrgQueries::headImage_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("sex");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("expectCached");

    QTest::newRow("https png, not downloaded, man") << "https://img.local/h/a.png" << 2 << false << false;
    QTest::newRow("https png, not downloaded, woman") << "https://img.local/h/b.png" << 1 << false << false;
    QTest::newRow("https png, downloaded") << "https://img.local/h/c.png" << 1 << true << true;
    // The dot is in the folder name "h.d" and not in the last part "head", so a search for a
    // suffix over the whole address would wrongly find one here.
    QTest::newRow("no suffix in the last part") << "http://img.local/h.d/head" << 2 << false << false;
    // Sex 0 is neither of the two values used above and gets the man's image.
    QTest::newRow("not http") << "ftp://img.local/d.png" << 0 << false << false;
    QTest::newRow("empty") << "" << 1 << false << false;
}

void tst_DBOrgQueries::headImage() {
    QFETCH(QString, icon);
    QFETCH(int, sex);
    QFETCH(bool, fileExists);
    QFETCH(bool, expectCached);
    OrgTestStore store;
    PersonInfo p = person("u1", "甲");
    p.userIcon = icon;
    p.sex = sex;
    QVERIFY(store->applyOrgSync(batch({}, {p}, {}, {}, 1)));
    // The file name is the hash of the complete icon address plus the suffix, so the test has to
    // build it exactly as the store does for the two to meet.
    const QString cache = userHeadIcoDir() + md5Hex(icon) + QStringLiteral(".png");
    // An empty file is enough, since the expected path depends on the file being there and not on
    // its content.
    if (fileExists) {
        QFile f(cache);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    PersonInfo read;
    QVERIFY(store->getPerson(QStringLiteral("u1"), read));
    const QString fallback =
        sex == 1 ? QStringLiteral(":/defaultHeadImg/Woman.png") : QStringLiteral(":/defaultHeadImg/Man.png");
    // The path is worked out while reading; the stored address itself must come back unchanged, as
    // the next check shows.
    QCOMPARE(read.headImagePath, expectCached ? cache : fallback);
    QCOMPARE(read.userIcon, icon);
}

void tst_DBOrgQueries::unknownPersonStillLoadsManager() {
    OrgTestStore store;
    // ghost appears only in a relation and has no person row.
    QVERIFY(store->applyOrgSync(batch({}, {}, {}, {rel("ghost", "m1")}, 1)));
    PersonInfo p;
    p.name = QStringLiteral("kept");
    // False means that no person was found, but the manager fields are filled all the same. Other
    // fields keep what the caller had, so a false result does not mean an untouched struct.
    QVERIFY(!store->getPerson(QStringLiteral("ghost"), p));
    QCOMPARE(p.name, QStringLiteral("kept"));
    QCOMPARE(p.managerLoaded, 1);
    QCOMPARE(p.managerId, QStringLiteral("m1"));
}

// An empty expected id stands for no department at all.
void tst_DBOrgQueries::mainDepartment_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    // The membership in d1 is stored first, so d2 can only come from the main mark.
    QTest::newRow("main membership") << "u1"
                                     << "d2";
    QTest::newRow("no main: first membership") << "u2"
                                               << "d1";
    // The main membership in d1 is deleted and no longer counts, which leaves d3. That the
    // department d3 is itself deleted does not rule it out.
    QTest::newRow("main membership deleted: the live one, department deleted") << "u3"
                                                                               << "d3";
    QTest::newRow("no membership") << "u9"
                                   << "";
}

void tst_DBOrgQueries::mainDepartment() {
    QFETCH(QString, user);
    QFETCH(QString, expected);
    OrgTestStore store;
    QVERIFY(store->applyOrgSync(
        batch({dept("d1", "c", "一"), dept("d2", "c", "二"), dept("d3", "c", "三", 1, true)}, {},
              {mem("u1", "d1", false), mem("u1", "d2", true), mem("u2", "d1", false),
               mem("u3", "d1", true, true), mem("u3", "d3", false)},
              {}, 1)));
    QList<DeptInfo> depts;
    // Having no department is still a successful read, so u9 gives true with an empty list.
    QVERIFY(store->getMainDeptOfUser(user, depts));
    QStringList ids;
    for (const DeptInfo& d : depts)
        ids << d.id;
    // The whole list is compared, so a second department beside the right one would fail as well.
    QCOMPARE(ids, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void tst_DBOrgQueries::departmentsOfUserIncludeDeletedDepartments() {
    OrgTestStore store;
    // A deleted department with a live membership counts (d2), but a deleted membership does not
    // (d3), and neither does one whose department has no row (nodept).
    QVERIFY(store->applyOrgSync(batch(
        {dept("d1", "c", "一"), dept("d2", "c", "二", 1, true), dept("d3", "c", "三")}, {},
        {mem("u1", "d1"), mem("u1", "d2", false), mem("u1", "d3", false, true), mem("u1", "nodept", false)},
        {}, 1)));
    QList<DeptInfo> depts;
    QVERIFY(store->getDeptsOfUser(QStringLiteral("u1"), depts));
    QStringList names;
    for (const DeptInfo& d : depts)
        names << d.name;
    // Sorted because the order of the departments is not promised here.
    names.sort();
    QCOMPARE(names, (QStringList{"一", "二"}));
}

void tst_DBOrgQueries::managerChain_data() {
    QTest::addColumn<QList<UserRelInfo>>("rels");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("manager");
    QTest::addColumn<bool>("under");
    QTest::addColumn<QStringList>("subordinatesOfManager");

    // rel() takes the user first and the manager second: b and c report to a, d to b and e to c.
    // The relation of x to a is deleted, so x must not appear anywhere.
    const QList<UserRelInfo> twoLevel{rel("b", "a"), rel("c", "a"), rel("d", "b"), rel("e", "c"),
                                      rel("x", "a", true)};
    QTest::newRow("two levels: manager's manager") << twoLevel << "d"
                                                   << "a" << true << QStringList{"b", "c", "d", "e"};
    // Nobody is their own manager, and a is also missing from the list of its own subordinates.
    QTest::newRow("two levels: own id") << twoLevel << "a"
                                        << "a" << false << QStringList{"b", "c", "d", "e"};
    QTest::newRow("two levels: sibling is no manager") << twoLevel << "d"
                                                       << "c" << false << QStringList{"e"};
    QTest::newRow("deleted relation") << twoLevel << "x"
                                      << "a" << false << QStringList{"b", "c", "d", "e"};

    // p reports to q, q to r and r back to p, with s attached to p. Searching upwards from p for z
    // never reaches a top, so the walk has to notice people it has already seen in order to end.
    const QList<UserRelInfo> cycle{rel("p", "q"), rel("q", "r"), rel("r", "p"), rel("s", "p")};
    QTest::newRow("cycle, manager outside it") << cycle << "p"
                                               << "z" << false << QStringList();
    // Upwards, s leads to p, q and then r, which is found on the third step. Downwards from r come
    // q, then p, then s; r turns up again below p but is not listed as its own subordinate.
    QTest::newRow("cycle, manager on it") << cycle << "s"
                                          << "r" << true << QStringList{"q", "p", "s"};

    // 2000 people report to boss and each of them has one leaf, so 4000 ids are expected. l1999
    // reaches boss through m1999, and the second level has to be looked up for 2000 managers at
    // once.
    QList<UserRelInfo> wide;
    QStringList wideExpected;
    for (int i = 0; i < 2000; ++i) {
        const QString mid = QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0'));
        wide << rel(mid, "boss");
        wideExpected << mid;
    }
    for (int i = 0; i < 2000; ++i) {
        const QString leaf = QStringLiteral("l%1").arg(i, 4, 10, QLatin1Char('0'));
        wide << rel(leaf, QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')));
        wideExpected << leaf;
    }
    QTest::newRow("2000 wide, two levels") << wide << "l1999"
                                           << "boss" << true << wideExpected;
}

void tst_DBOrgQueries::managerChain() {
    QFETCH(QList<UserRelInfo>, rels);
    QFETCH(QString, user);
    QFETCH(QString, manager);
    QFETCH(bool, under);
    QFETCH(QStringList, subordinatesOfManager);
    OrgTestStore store;
    QVERIFY(store->applyOrgSync(batch({}, {}, {}, rels, 1)));
    // The upward check and the downward list are tested on the same relations, so the two
    // directions cannot drift apart unnoticed.
    QCOMPARE(store->isUnderManager(user, manager), under);

    QList<QString> ids;
    store->getSubordinateIds(manager, ids);
    // Level order matters; within a level the store's order is kept, so compare level by level.
    QStringList got = ids;
    QCOMPARE(got.size(), subordinatesOfManager.size());
    // Sorted copies compare the content for every row. The original order stays in got for the
    // level checks below.
    QStringList sortedGot = got;
    QStringList sortedExpected = subordinatesOfManager;
    sortedGot.sort();
    sortedExpected.sort();
    QCOMPARE(sortedGot, sortedExpected);
    // The first 2000 ids must all be direct reports, before any leaf. The row is picked by its
    // tag, so renaming it in the data function without changing it here would silently skip this
    // check.
    if (QTest::currentDataTag() == QLatin1String("2000 wide, two levels")) {
        for (int i = 0; i < 2000; ++i)
            QVERIFY2(got.at(i).startsWith(QLatin1Char('m')), qPrintable(got.at(i)));
    }
    if (QTest::currentDataTag() == QLatin1String("two levels: manager's manager")) {
        // b and c may come in either order, but both have to precede d and e.
        QStringList first = got.mid(0, 2);
        first.sort();
        QCOMPARE(first, (QStringList{"b", "c"}));
    }
}

// No display is needed: the head images are compared as paths and not loaded.
QTEST_GUILESS_MAIN(tst_DBOrgQueries)
#include "tst_DBOrgQueries.moc"
