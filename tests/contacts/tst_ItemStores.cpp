// The item stores: filing, removal with wrappers, kept and placeholder users, sorted lists.
#include <QTest>

#include "app/CustomerService.h"
#include "app/Pinyin.h"
#include "app/SessionValues.h"
#include "contacts/Im_AppDataManager.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemWrapper.h"
#include "org/OrgRecords.h"
#include "tests/support/FakeDirectoryLookup.h"

namespace {
// The mail address is built from the id, so id "a" gives "a@mail", which the mail lookup test
// relies on. Status 0 yields a person the store files as an ordinary user; tests pass 1 for a
// resigned one.
PersonInfo storePerson(const QString& id, const QString& name, int status = 0) {
    PersonInfo p;
    p.id = id;
    p.name = name;
    p.status = status;
    p.fEmail = id + QStringLiteral("@mail");
    p.headImagePath = QStringLiteral(":/defaultHeadImg/Man.png");
    return p;
}
} // namespace

class tst_ItemStores : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. The table has to be loaded before a store
    // derives pinyin or initials from a name, as the sorting and initials tests expect.
    void initTestCase() { loadPinyinTable(); }
    // Runs before every test function and every data row, so the customer service id that one row
    // sets never reaches the next.
    void init() { setUserId(QStringLiteral("me")); }
    void firstItemOfAnIdStays();
    void storesRefuseOtherClasses();
    void removingAUserDeletesItsWrappersOnly();
    void resignedPersonsAreKept();
    void unknownIdsMakePlaceholdersOnlyForCustomerService_data();
    void unknownIdsMakePlaceholdersOnlyForCustomerService();
    void mailLookupSeesOrganisationUsersOnly();
    void pinyinOrderAndModes();
    void lastMessageOfAnUnknownSenderIsTheEmptySummary();
    void emptyIdsChangeNothing();
    void resetOnlineCountsKeepsMembers();
    void managerChainStopsOnCycles();
    void photoPathReadsBackAsGiven_data();
    void photoPathReadsBackAsGiven();
    void initialsStayThoseOfTheFirstName_data();
    void initialsStayThoseOfTheFirstName();
};

// The two items share an id but differ in level, 2 against 5, so the level lists show whether the
// refused item left a trace there as well as in the id lookup.
void tst_ItemStores::firstItemOfAnIdStays() {
    Im_UserDataManager users;
    auto* first = new Im_UserItemData("u", QStringLiteral("甲"), {}, {}, {}, {}, 2);
    auto* second = new Im_UserItemData("u", QStringLiteral("乙"), {}, {}, {}, {}, 5);
    users.addItem(first);
    users.addItem(second);
    QCOMPARE(users.findItem("u"), first);
    QCOMPARE(users.usersAtLevel(2).size(), 1);
    QCOMPARE(users.usersAtLevel(5).size(), 0);
    // The store did not take the duplicate, so it still belongs to the test, while the first item
    // is left to the store.
    delete second;
}

// The group lives on the stack and is offered to two stores of another item class. Neither may
// keep the pointer, since it dies with this function.
void tst_ItemStores::storesRefuseOtherClasses() {
    Im_DepartmentDataManager depts;
    Im_GroupItem group("g", QStringLiteral("g"), {});
    depts.addItem(&group);
    QCOMPARE(depts.findItem("g"), nullptr);
    Im_AppDataManager apps;
    apps.addItem(&group);
    QCOMPARE(apps.findItem("g"), nullptr);
}

void tst_ItemStores::removingAUserDeletesItsWrappersOnly() {
    Im_UserDataManager users;
    auto* user = new Im_UserItemData("u", QStringLiteral("甲"), {}, {}, {}, {}, 1);
    user->wrappers() << new Im_UserItemWrapper(user) << new Im_UserItemWrapper(user);
    users.addItem(user);
    // Removal takes the user out of the id lookup and the level list and empties its wrapper list,
    // but the user object itself survives. The lines below still read through the pointer, so a
    // store that deleted the user here would break them.
    users.removeItem(user);
    QCOMPARE(users.findItem("u"), nullptr);
    QVERIFY(user->wrappers().isEmpty());
    QCOMPARE(users.usersAtLevel(1).size(), 0);
    users.addKeptUser(user); // alive, and owned again
    QCOMPARE(users.findKeptUser("u"), user);
}

void tst_ItemStores::resignedPersonsAreKept() {
    // A session setting for "r" exists before the user is created. That gives the isNoDisturb
    // check below its meaning: the flag stays false although a setting could have been found.
    SettingContactInfo muted(QStringLiteral("r"), 10001);
    addSessionSetting(muted);
    Im_UserDataManager users;
    // With status 1 the new user goes to the kept users instead of the ordinary ones: findItem
    // misses it, findKeptUser returns the very pointer createUser gave back.
    Im_UserItemData* r = users.createUser(storePerson("r", QStringLiteral("离"), 1));
    QCOMPARE(users.findItem("r"), nullptr);
    QCOMPARE(users.findKeptUser("r"), r);
    QCOMPARE(r->isNoDisturb(), false); // no lookup for a resigned person
    Im_UserItemData* a = users.createUser(storePerson("a", QStringLiteral("在")));
    QCOMPARE(users.findItem("a"), a);
    // The settings are held outside the store and outlive this test, so the entry is taken out
    // again.
    removeSessionSetting(muted);
}

void tst_ItemStores::unknownIdsMakePlaceholdersOnlyForCustomerService_data() {
    QTest::addColumn<bool>("service");
    QTest::newRow("ordinary account") << false;
    QTest::newRow("customer service") << true;
}

void tst_ItemStores::unknownIdsMakePlaceholdersOnlyForCustomerService() {
    QFETCH(bool, service);
    // Whether an unknown id gets a placeholder depends on who is signed in, so the user id is set
    // before the store is asked.
    setUserId(service ? CustomerService::customerServiceChatId() : QStringLiteral("me"));
    Im_UserDataManager users;
    Im_UserItemData* p = users.getOrCreateUser(QStringLiteral("x9"));
    // The row's flag is the expected outcome itself: null for "me", a user for the customer
    // service account.
    QCOMPARE(p != nullptr, service);
    if (service) {
        QCOMPARE(p->name(), QStringLiteral("用户x9"));
        QCOMPARE(p->headImage(), QStringLiteral(":/defaultHeadImg/Man.png"));
        QCOMPARE(p->level(), 1);
        // Asking again for the same id must return the first placeholder, so the count below stays
        // at one and callers may hold on to the pointer.
        QCOMPARE(users.getOrCreateUser(QStringLiteral("x9")), p);
        QCOMPARE(users.placeholderUsers().size(), 1);
    }
}

void tst_ItemStores::mailLookupSeesOrganisationUsersOnly() {
    Im_UserDataManager users;
    users.createUser(storePerson("a", QStringLiteral("甲")));
    users.createUser(storePerson("k", QStringLiteral("离"), 1));
    QCOMPARE(users.findUserByMailAddress(QStringLiteral("a@mail"))->id(), QStringLiteral("a"));
    // "k" was created with status 1 and sits among the kept users, which this lookup does not
    // search.
    QCOMPARE(users.findUserByMailAddress(QStringLiteral("k@mail")), nullptr);
    // The comparison is case-sensitive: "A@mail" does not find the user filed with "a@mail".
    QCOMPARE(users.findUserByMailAddress(QStringLiteral("A@mail")), nullptr);
}

void tst_ItemStores::pinyinOrderAndModes() {
    Im_UserDataManager users;
    users.createUser(storePerson("b", QStringLiteral("张伟")));
    users.createUser(storePerson("a", QStringLiteral("张伟")));
    users.createUser(storePerson("c", QStringLiteral("李娜")));
    QList<Im_UserItemData*> list;
    // Mode 2 leaves the list empty although three users are stored; mode 1 then fills the same
    // list. 李 (li) sorts before 张 (zhang), so "c" leads, and the two equal names follow as "b",
    // "a".
    users.usersSortedByPinyin(list, 2);
    QVERIFY(list.isEmpty());
    users.usersSortedByPinyin(list, 1);
    QStringList ids;
    for (auto* u : list)
        ids << u->id();
    QCOMPARE(ids, (QStringList{"c", "b", "a"})); // equal pinyin in descending id order
}

void tst_ItemStores::lastMessageOfAnUnknownSenderIsTheEmptySummary() {
    Im_UserDataManager users;
    FakeDirectoryLookup names;
    Im_UserItemData* a = users.createUser(storePerson("a", QStringLiteral("甲")));
    // Creation may leave the item dirty. Clearing the flag first means the isDirty check below can
    // only be met by setUserLastMessage.
    a->setDirty(false);
    // The sender "nobody" is in no store, so the message text must not appear in the summary, yet
    // the item still counts as changed. With the known sender "a" further down, the text does
    // appear.
    users.setUserLastMessage(names, a, "a", 10001, QStringLiteral("nobody"), QStringLiteral("secret text"),
                             1);
    QVERIFY(!a->lastMessage().contains(QStringLiteral("secret")));
    QVERIFY(a->isDirty());
    users.setUserLastMessage(names, a, "a", 10001, QStringLiteral("a"), QStringLiteral("hello"), 1);
    QVERIFY(a->lastMessage().contains(QStringLiteral("hello")));
}

void tst_ItemStores::emptyIdsChangeNothing() {
    Im_UserDataManager users;
    auto* u = new Im_UserItemData(QString(), QStringLiteral("空"), {}, {}, {}, {}, 0);
    users.addItem(u);
    // An item with an empty id really is stored, so an unguarded removal by empty id would match
    // it. The count staying at 1 shows the call does nothing; the retired groups keep the same
    // rule.
    users.removeItemById(QString());
    QCOMPARE(users.allUsers().size(), 1);
    Im_GroupDataManager groups;
    groups.addRetiredGroup(createGroupItem(QString(), QStringLiteral("g"), 1, {}));
    groups.removeRetiredGroupById(QString());
    QCOMPARE(groups.retiredGroups().size(), 1);
}

void tst_ItemStores::resetOnlineCountsKeepsMembers() {
    Im_DepartmentDataManager depts;
    DeptInfo d;
    d.id = QStringLiteral("d");
    d.name = QStringLiteral("部");
    d.isOpen = true;
    Im_DirItem* dir = depts.createDept(d, 1);
    QVERIFY(dir->isExpanded());
    // A second call with the same record returns null, not the department already filed, so
    // callers must check the result before using it.
    QCOMPARE(depts.createDept(d, 1), nullptr); // filed once
    dir->setMemberCount(4);
    dir->setOnlineCount(2);
    auto* company = new Im_DirItem("c", QStringLiteral("c"), 0, false);
    company->setOnlineCount(3);
    depts.addCompany(company);
    depts.resetOnlineCounts();
    // The text reads online over members: 2 of 4 becomes 0 of 4. Only the online part is reset,
    // for companies as well as departments.
    QCOMPARE(dir->countText(), QStringLiteral("[0/4]"));
    QCOMPARE(company->onlineCount(), 0);
    QCOMPARE(depts.findDeptOrCompany("c"), company);
}

void tst_ItemStores::managerChainStopsOnCycles() {
    Im_UserDataManager users;
    PersonInfo a = storePerson("a", QStringLiteral("甲"));
    a.managerId = QStringLiteral("b");
    PersonInfo b = storePerson("b", QStringLiteral("乙"));
    b.managerId = QStringLiteral("a");
    users.createUser(a);
    users.createUser(b);
    QList<Im_UserItemData*> chain;
    // The managers point at each other, a to b and b to a. From "a" the walk adds "b", then meets
    // its starting point and stops, so the chain has one entry and leaves out the person asked
    // about. Without that stop it would never end.
    users.managerChain(QStringLiteral("a"), chain);
    QCOMPARE(chain.size(), 1);
    QCOMPARE(chain.first()->id(), QStringLiteral("b"));
    QCOMPARE(users.managerOf(QStringLiteral("a"))->id(), QStringLiteral("b"));
}

// The rows vary where the last slash falls: inside the path, at its end, at its very start or
// nowhere. A path taken apart into folder and file name and joined again must survive each of
// these.
void tst_ItemStores::photoPathReadsBackAsGiven_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("downloaded photo")
        << "/home/a/Documents/QuorVane/u-me/head/0cc175b9c0f1b6a831c399e269772661.png";
    QTest::newRow("built-in picture") << ":/defaultHeadImg/Woman.png";
    QTest::newRow("file name only") << "head.png";
    QTest::newRow("folder only") << "/tmp/photos/";
    QTest::newRow("root file") << "/a.png";
    QTest::newRow("empty") << "";
}

void tst_ItemStores::photoPathReadsBackAsGiven() {
    // Every view paints the path it reads; the downloader's path must come back whole, after
    // another user's photo in the same folder and after a built-in picture in between.
    QFETCH(QString, path);
    Im_UserDataManager users;
    PersonInfo p = storePerson("a", QStringLiteral("甲"));
    p.headImagePath = path;
    Im_UserItemData* a = users.createUser(p);
    QCOMPARE(a->headImage(), path);
    Im_UserItemData* b = users.createUser(storePerson("b", QStringLiteral("乙")));
    b->setHeadImage(QStringLiteral("/home/a/Documents/QuorVane/u-me/head/other.jpg"));
    a->setHeadImage(QStringLiteral(":/defaultHeadImg/Man.png"));
    QCOMPARE(a->headImage(), QStringLiteral(":/defaultHeadImg/Man.png"));
    a->setHeadImage(path);
    QCOMPARE(a->headImage(), path);
    // A wrapper shows the picture of the user it wraps, so it must follow the change just made.
    QCOMPARE(Im_UserItemWrapper(a).headImage(), path);
    QCOMPARE(b->headImage(), QStringLiteral("/home/a/Documents/QuorVane/u-me/head/other.jpg"));
}

void tst_ItemStores::initialsStayThoseOfTheFirstName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // A Chinese name gives the first pinyin letter of each character, zhang wei becoming "zw". A
    // Latin name is kept whole in lower case, so "Anna Li" gives "anna li" and not "al".
    QTest::newRow("Chinese") << QStringLiteral("张伟") << "zw";
    QTest::newRow("Latin") << "Anna Li"
                           << "anna li";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ItemStores::initialsStayThoseOfTheFirstName() {
    // The search matches initials and pinyin together; a later name changes neither.
    QFETCH(QString, name);
    QFETCH(QString, initials);
    Im_UserDataManager users;
    Im_UserItemData* u = users.createUser(storePerson("u", name));
    QCOMPARE(u->nameInitials(), initials);
    // Taken before the rename, so the later check compares against the value made from the first
    // name.
    const QString pinyin = u->namePinyin();
    PersonInfo renamed = storePerson("u", QStringLiteral("李娜"));
    users.updateUserFromRecord(u, renamed);
    QCOMPARE(u->name(), QStringLiteral("李娜"));
    QCOMPARE(u->nameInitials(), initials);
    QCOMPARE(u->namePinyin(), pinyin);
    Im_UserItemWrapper wrapper(u);
    QCOMPARE(wrapper.nameInitials(), initials);
    // Setting initials through the wrapper writes to the user behind it. An explicit set does
    // replace the value, even with an empty string, unlike a rename.
    wrapper.setNameInitials(QStringLiteral("ln"));
    QCOMPARE(u->nameInitials(), QStringLiteral("ln"));
    u->setNameInitials(QString());
    QCOMPARE(u->nameInitials(), QString());
}

// These tests need no window system, so a plain core application is enough. The moc include below
// is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_ItemStores)
#include "tst_ItemStores.moc"
