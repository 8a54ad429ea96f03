// Directory items: sort keys, sorted children, counter walks, wrappers, labels.
#include <QTest>

#include "app/Pinyin.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemWrapper.h"

// Each slot builds its own items on the stack and links them by hand with setParentItem and
// insertChildSorted. The one thing the slots share is the pinyin table. A slot with a _data
// partner runs once per row of it.
class tst_DirItems : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first slot. The table has to be there before an item is
    // built, because the search texts are made with the item and a later setName does not renew
    // them.
    void initTestCase() { loadPinyinTable(); }
    void namesGivePinyinAndInitials_data();
    void namesGivePinyinAndInitials();
    void userSortKeys_data();
    void userSortKeys();
    void sortedInsertKeepsEqualsInArrivalOrderAndRenumbers();
    void removalMatchesByIdAndRenumbers();
    void slotsOutOfRangeAreIgnored();
    void collectUserIdsListsEachUserOnce();
    void counterWalksStopAtTheCompany();
    void subtreeCountsMoveWithADepartment();
    void wrapperForwardsDataButNotConversationState();
    void labels_data();
    void labels();
    void chatTypeOfKindMapsKinds_data();
    void chatTypeOfKindMapsKinds();
};

// Latin text is only lower-cased, and its initials are the whole text, space included. Chinese
// text gives its syllables run together as pinyin and the first letter of each as initials: 张伟
// becomes zhangwei and zw.
void tst_DirItems::namesGivePinyinAndInitials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("initials");
    QTest::newRow("latin") << "Zoe Smith"
                           << "zoe smith"
                           << "zoe smith";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("chinese") << "张伟"
                             << "zhangwei"
                             << "zw";
}

void tst_DirItems::namesGivePinyinAndInitials() {
    QFETCH(QString, name);
    Im_UserItemData user("u", name, {}, {}, {}, {}, 0);
    QTEST(user.namePinyin(), "pinyin");
    QTEST(user.nameInitials(), "initials");
    Im_GroupItem group("g", name, {});
    QTEST(group.namePinyin(), "pinyin");
    // A later rename keeps the old search texts until they are set too.
    user.setName(QStringLiteral("other"));
    QTEST(user.namePinyin(), "pinyin");
}

// A user's key is "0", then 0 when present or 1 when offline, then the level without padding, then
// the pinyin. Offline at level 10 gives 0 + 1 + 10 + zhangwei, which is 0110zhangwei. Presence 4
// counts as present.
void tst_DirItems::userSortKeys_data() {
    QTest::addColumn<int>("presence");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("key");
    QTest::newRow("online") << 1 << 3 << "003zhangwei";
    QTest::newRow("away sorts online") << 4 << 3 << "003zhangwei";
    QTest::newRow("offline") << 0 << 3 << "013zhangwei";
    QTest::newRow("level as text") << 0 << 10 << "0110zhangwei";
}

void tst_DirItems::userSortKeys() {
    QFETCH(int, presence);
    QFETCH(int, level);
    Im_UserItemData user("u", QStringLiteral("张伟"), {}, {}, {}, {}, level);
    user.setPresence(presence);
    QTEST(user.sortKey(), "key");
    // A wrapper stands in other rows for the same user, so it has to sort by the same key.
    Im_UserItemWrapper wrapper(&user);
    QTEST(wrapper.sortKey(), "key");
    // Level 10 before level 2: the level is compared as text.
    Im_UserItemData two("v", QStringLiteral("张伟"), {}, {}, {}, {}, 2);
    Im_UserItemData ten("w", QStringLiteral("张伟"), {}, {}, {}, {}, 10);
    // Name and presence are equal here, so the level decides, and the character 1 of "10" comes
    // before "2".
    QVERIFY(ten.sortKey() < two.sortKey());
    Im_DirItem dir("d", QStringLiteral("a"), 1, false);
    // By name alone "a" would come before zhangwei. The user still sorts first, so users stand
    // above departments whatever they are called.
    QVERIFY(user.sortKey() < dir.sortKey());
}

void tst_DirItems::sortedInsertKeepsEqualsInArrivalOrderAndRenumbers() {
    Im_DirItem dir("d", QStringLiteral("部"), 1, false);
    Im_UserItemData b1("b1", QStringLiteral("b"), {}, {}, {}, {}, 0);
    Im_UserItemData b2("b2", QStringLiteral("b"), {}, {}, {}, {}, 0);
    Im_UserItemData a("a", QStringLiteral("a"), {}, {}, {}, {}, 0);
    Im_DirItem sub("s", QStringLiteral("a"), 2, false);
    // The parents go in before the inserts, because setRow ignores a slot that has no parent and
    // the row numbers checked below would stay 0.
    for (Im_Item* i : std::initializer_list<Im_Item*>{&b1, &sub, &b2})
        i->setParentItem(0, &dir);
    a.setParentItem(0, &dir);
    // The four inserts give b1; then b1, sub; then b1, b2, sub; then a, b1, b2, sub. Each call
    // returns the row the item got at that moment, not its final one.
    QCOMPARE(dir.insertChildSorted(&b1, 0), 0);
    QCOMPARE(dir.insertChildSorted(&sub, 0), 1);
    QCOMPARE(dir.insertChildSorted(&b2, 0), 1); // after its equal, before the sub-department
    QCOMPARE(dir.insertChildSorted(&a, 0), 0);
    QCOMPARE(dir.children(), (QVector<Im_Item*>{&a, &b1, &b2, &sub}));
    // b1 went in at row 0 and now reads 1, so an insert also renumbers the children behind it.
    QCOMPARE(b1.row(0), 1);
    QCOMPARE(b2.row(0), 2);
    QCOMPARE(sub.row(0), 3);
    // childCount() is 4 and the last row is 3, so this asks one past the end. Both ends give null.
    QCOMPARE(dir.childAt(dir.childCount()), nullptr);
    QCOMPARE(dir.childAt(-1), nullptr);
}

void tst_DirItems::removalMatchesByIdAndRenumbers() {
    Im_DirItem dir("d", QStringLiteral("部"), 1, false);
    Im_UserItemData a("a", QStringLiteral("a"), {}, {}, {}, {}, 0);
    Im_UserItemData b("b", QStringLiteral("b"), {}, {}, {}, {}, 0);
    Im_UserItemData c("c", QStringLiteral("c"), {}, {}, {}, {}, 0);
    for (Im_UserItemData* u : {&a, &b, &c}) {
        u->setParentItem(0, &dir);
        dir.insertChildSorted(u, 0);
    }
    Im_UserItemData stranger("x", QStringLiteral("x"), {}, {}, {}, {}, 0);
    // An item that is not among the children gives -1 and leaves the other rows as they were.
    QCOMPARE(dir.removeChild(&stranger, 0), -1);
    QCOMPARE(c.row(0), 2);
    // Another object with the same id is found: rows are matched by id.
    Im_UserItemWrapper asA(&a);
    QCOMPARE(dir.removeChild(&asA, 0), 0);
    // With row 0 gone, b moves from 1 to 0 and c from 2 to 1.
    QCOMPARE(b.row(0), 0);
    QCOMPARE(c.row(0), 1);
    QCOMPARE(a.parentItem(0), &dir); // the removed item keeps its parent
}

void tst_DirItems::slotsOutOfRangeAreIgnored() {
    Im_DirItem dir("d", QStringLiteral("部"), 1, false);
    Im_UserItemData u("u", QStringLiteral("u"), {}, {}, {}, {}, 0);
    u.setRow(5, 0);
    QCOMPARE(u.row(0), 0); // no parent in the slot
    u.setRow(3, 4);
    // The parent set in slot 7 reads back as null, so the call was dropped and not stored
    // elsewhere.
    u.setParentItem(7, &dir);
    QCOMPARE(u.parentItem(7), nullptr);
    QCOMPARE(u.row(4), 0);
    // Slots are independent: with a parent in slot 1 its row can be set, while slot 0 still has
    // none.
    u.setParentItem(1, &dir);
    u.setRow(2, 1);
    QCOMPARE(u.row(1), 2);
    QCOMPARE(u.parentItem(0), nullptr);
}

// The user u is reachable twice, directly under top and through a wrapper in sub. Both have the
// same id, so it is listed once. The group adds nothing.
void tst_DirItems::collectUserIdsListsEachUserOnce() {
    Im_DirItem top("t", QStringLiteral("t"), 1, false);
    Im_DirItem sub("s", QStringLiteral("s"), 2, false);
    Im_UserItemData u("u", QStringLiteral("u"), {}, {}, {}, {}, 0);
    Im_UserItemWrapper w(&u);
    Im_GroupItem g("g", QStringLiteral("g"), {});
    sub.setParentItem(0, &top);
    top.insertChildSorted(&u, 0);
    top.insertChildSorted(&sub, 0);
    top.insertChildSorted(&g, 0);
    sub.insertChildSorted(&w, 0);
    // The list starts with an entry to show that collecting appends to what the caller already
    // has.
    QStringList ids{QStringLiteral("me")};
    top.collectUserIds(ids);
    QCOMPARE(ids, (QStringList{"me", "u"}));
}

void tst_DirItems::counterWalksStopAtTheCompany() {
    // Root and company are both at level 0, so the level could not tell a walk up the parents
    // where to stop.
    Im_DirItem root({}, QStringLiteral("root"), 0, false);
    Im_DirItem company("c", QStringLiteral("c"), 0, false);
    company.setKind(IM_KIND_COMPANY);
    company.setParentItem(0, &root);
    Im_DirItem dept("d", QStringLiteral("d"), 1, false);
    dept.setParentItem(0, &company);
    Im_UserItemData online("u", QStringLiteral("u"), {}, {}, {}, {}, 0);
    online.setPresence(1);
    Im_UserItemData offline("v", QStringLiteral("v"), {}, {}, {}, {}, 0);
    // Each call adds one member to the department and to its ancestors up to the company, and one
    // online if the user is present. That gives [1/1] and then [1/2].
    countMemberIn(&dept, &online);
    countMemberIn(&dept, &offline);
    QCOMPARE(dept.countText(), QStringLiteral("[1/2]"));
    QCOMPARE(company.countText(), QStringLiteral("[1/2]"));
    QCOMPARE(root.countText(), QStringLiteral("[0/0]"));
    // Only the online count moves here, from 1 to 2 in the department and the company; the member
    // count stays at 2.
    addOnlineDelta(&dept, 1);
    QCOMPARE(company.onlineCount(), 2);
    // Taking out a present user lowers both counts, from [2/2] to [1/1].
    countMemberOut(&dept, &online);
    QCOMPARE(dept.countText(), QStringLiteral("[1/1]"));
    QCOMPARE(root.memberCount(), 0);
}

void tst_DirItems::subtreeCountsMoveWithADepartment() {
    Im_DirItem company("c", QStringLiteral("c"), 0, false);
    company.setKind(IM_KIND_COMPANY);
    Im_DirItem a("a", QStringLiteral("a"), 1, false);
    Im_DirItem b("b", QStringLiteral("b"), 2, false);
    a.setParentItem(0, &company);
    // The counts are set by hand and stand for a department that already has members before it is
    // attached.
    b.setMemberCount(3);
    b.setOnlineCount(1);
    addSubtreeCounts(&b); // no parent yet: nothing
    QCOMPARE(a.memberCount(), 0);
    b.setParentItem(0, &a);
    // b's own counts are added to its ancestors, a and the company, and not to b itself, which
    // still reads [1/3] below.
    addSubtreeCounts(&b);
    QCOMPARE(a.countText(), QStringLiteral("[1/3]"));
    QCOMPARE(company.countText(), QStringLiteral("[1/3]"));
    QCOMPARE(b.countText(), QStringLiteral("[1/3]"));
    // This happens while b is still linked to a, since the ancestors are found through its parent.
    subtractSubtreeCounts(&b);
    QCOMPARE(company.countText(), QStringLiteral("[0/0]"));
}

void tst_DirItems::wrapperForwardsDataButNotConversationState() {
    Im_UserItemData user("u", QStringLiteral("u"), "e@x", {}, QStringLiteral("sig"),
                         QStringLiteral(":/h.png"), 2);
    // These flags are the opposite of what the wrapper is expected to report, so a value forwarded
    // by mistake would show.
    user.setNoDisturb(true);
    user.setLastMessage(QStringLiteral("hi"));
    user.setMobileInstalled(false);
    user.setDirty(false);
    Im_UserItemWrapper w(&user);
    QCOMPARE(w.isNoDisturb(), false);
    QCOMPARE(w.lastMessage(), QString());
    QCOMPARE(w.isMobileInstalled(), true);
    QCOMPARE(w.isDirty(), true);
    // Setting conversation state on the wrapper must not reach the user, who keeps the mute and
    // the message.
    w.setNoDisturb(false);
    w.setLastMessage(QStringLiteral("no"));
    QCOMPARE(user.isNoDisturb(), true);
    QCOMPARE(user.lastMessage(), QStringLiteral("hi"));
    // Presence and signature belong to the person, so these setters write through to the user.
    w.setPresence(3);
    w.setSignature(QStringLiteral("new"));
    QCOMPARE(user.presence(), 3);
    QCOMPARE(user.signature(), QStringLiteral("new"));
    QCOMPARE(w.email(), QStringLiteral("e@x"));
    QCOMPARE(w.userData(), &user);
    // Rows are its own.
    Im_DirItem d("d", QStringLiteral("d"), 1, false);
    w.setParentItem(0, &d);
    w.setRow(4, 0);
    QCOMPARE(user.parentItem(0), nullptr);
    QCOMPARE(w.row(0), 4);
}

// A label is two spaces, then level - 1 dashes from level 2 on, the name, and [online/members].
// Level 3 gives two dashes.
void tst_DirItems::labels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("online");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("label");
    QTest::newRow("level 0") << 0 << 0 << 0 << "  研发[0/0]";
    QTest::newRow("level 1") << 1 << 1 << 2 << "  研发[1/2]";
    QTest::newRow("level 2") << 2 << 1 << 4 << "  -研发[1/4]";
    QTest::newRow("level 3") << 3 << 3 << 12 << "  --研发[3/12]";
}

void tst_DirItems::labels() {
    QFETCH(int, level);
    Im_DirItem d("d", QStringLiteral("研发"), level, false);
    QFETCH(int, online);
    QFETCH(int, members);
    d.setOnlineCount(online);
    d.setMemberCount(members);
    QTEST(d.listLabel(), "label");
}

// Departments and companies share 20002, and the kinds 4 and 5 share 30001. A kind outside the
// table, such as 7, falls back to the user type.
void tst_DirItems::chatTypeOfKindMapsKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::newRow("user") << 0 << 10001;
    QTest::newRow("group") << 1 << 20001;
    QTest::newRow("dir") << 2 << 20002;
    QTest::newRow("company") << 3 << 20002;
    QTest::newRow("oa") << 4 << 30001;
    QTest::newRow("app") << 5 << 30001;
    QTest::newRow("unknown") << 7 << 10001;
}

void tst_DirItems::chatTypeOfKindMapsKinds() {
    QFETCH(int, kind);
    QTEST(chatTypeOfKind(kind), "type");
}

// No widget is created in these tests, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_DirItems)
#include "tst_DirItems.moc"
