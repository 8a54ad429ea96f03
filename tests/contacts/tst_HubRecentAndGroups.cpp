// The hub's recent-chat list with its views, group changes and context menus.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "HubFixture.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserOrgTreeModel.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "im/actions/ImActionRecords.h"
#include "tests/support/TestStores.h"

using namespace OrgTestData;

namespace {
// Lists the conversations from the top down, in the order the views show them. The cast relies on
// each child of this root being a LatelyListNode.
QStringList entries(Im_UserListManager* hub) {
    QStringList out;
    for (LatelyListBase* b : hub->latelyRoot()->children)
        out << static_cast<LatelyListNode*>(b)->chatObjectId();
    return out;
}

// Takes the menu over and deletes it, so a caller must not touch it afterwards. A separator would
// appear in the result as an empty text.
QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    delete menu;
    return out;
}

OrgSyncData recentOrg() {
    QList<PersonInfo> persons;
    QList<DeptMemInfo> mems;
    for (int i = 0; i < 7; ++i) {
        persons << person(QStringLiteral("u%1").arg(i), QStringLiteral("人%1").arg(i));
        mems << mem(QStringLiteral("u%1").arg(i), "d1");
    }
    persons << person("me", "我");
    mems << mem("me", "d1") << mem("u1", "d2", false);
    return batch({dept("d1", "c1", "研发"), dept("d2", "c1", "运营")}, persons, mems);
}

HubGroupDetail groupDetail(const QString& id, int type, bool deleted, bool member) {
    HubGroupDetail d;
    d.success = true;
    d.id = id;
    d.name = QStringLiteral("群") + id;
    d.groupType = type;
    d.deleted = deleted;
    if (member)
        d.memberIds << QStringLiteral("me");
    return d;
}
} // namespace

// Each row starts from the same seven recent conversations, u0 to u6 from the top, where the
// unread count of each equals its number. The tests then change the hub through its slots and read
// the result back from the list, the views or the stores.
class tst_HubRecentAndGroups : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void init();
    void cleanup();
    void newestMessageMovesOrInsertsAtTheTop();
    void unknownChatObjectsChangeNothing();
    void selectionFollowsItsConversation_data();
    void selectionFollowsItsConversation();
    void chatWindowListGoesOnWithTheTopWhenTheCurrentGoes_data();
    void chatWindowListGoesOnWithTheTopWhenTheCurrentGoes();
    void recentHeadsCarryPresenceMarks();
    void modelsStayConsistentThroughChanges();
    void serverUnreadCountsSetBadges();
    void noDisturbReachesTheChatObject();
    void failedNoDisturbSwitchIsUndone();
    void deleteIconEdges_data();
    void deleteIconEdges();
    void badgeTexts_data();
    void badgeTexts();
    void groupDetailPushes();
    void leavingAGroupDropsItsRecentEntry();
    void menus_data();
    void menus();
    void menuEntriesOpenTheWindowsAbove_data();
    void menuEntriesOpenTheWindowsAbove();

private:
    std::unique_ptr<HubFixture> m_f;
    std::unique_ptr<Qv_PublicSignal> m_signals;
    // Borrowed from the fixture and valid only between init and cleanup.
    Im_UserListManager* m_hub = nullptr;
};

// The organisation and the recent rows go into the stores before the hub loads, because the first
// load reads them from there.
void tst_HubRecentAndGroups::init() {
    m_signals = std::make_unique<Qv_PublicSignal>();
    m_f = std::make_unique<HubFixture>();
    QVERIFY(m_f->write(recentOrg()));
    // The third value falls from 100 to 94, which puts u0 on top, and the last one is the unread
    // count.
    for (int i = 0; i < 7; ++i)
        QVERIFY(m_f->addRecent(recentRow(QStringLiteral("u%1").arg(i), 10001, 100 - i, i)));
    m_hub = m_f->make();
    m_hub->loadInitialData();
    // Answers the queries the hub sent while loading and gives it g1, the one group that exists at
    // the start.
    m_f->answerAllFirstLoad({{QStringLiteral("g1"), QStringLiteral("群一")}});
    // Checks the common starting order here, so that a loading problem is not mistaken for a
    // failure of the test that follows.
    QCOMPARE(entries(m_hub), (QStringList{"u0", "u1", "u2", "u3", "u4", "u5", "u6"}));
}

// The hub goes with the fixture and before the signal object, and the plain pointer is cleared
// with it.
void tst_HubRecentAndGroups::cleanup() {
    m_f.reset();
    m_signals.reset();
    m_hub = nullptr;
}

void tst_HubRecentAndGroups::newestMessageMovesOrInsertsAtTheTop() {
    // u3 already has an entry, so that entry moves up and no second one is made.
    m_hub->onLastSimpleChatMsg("u3", USER_CHAT_WIDGET, "u3", QStringLiteral("你好"), MSG_TEXT, true);
    QCOMPARE(entries(m_hub).first(), QStringLiteral("u3"));
    QVERIFY(m_hub->findUserItem("u3")->lastMessage().contains(QStringLiteral("你好")));
    m_hub->onLastSimpleChatMsg("u3", USER_CHAT_WIDGET, "u3", QStringLiteral("again"), MSG_TEXT, true);
    // A second message leaves u3 on top and u0 right behind, which shows that the entry was not
    // doubled.
    QCOMPARE(entries(m_hub).mid(0, 2), (QStringList{"u3", "u0"}));
    // The row is stored first because a new entry takes its unread count from the store, here 7.
    QVERIFY(m_f->addRecent(recentRow("g1", 20001, 1, 7)));
    m_hub->onLastSimpleChatMsg("g1", GROUP_CHAT_WIDGET, "u1", QStringLiteral("群消息"), MSG_TEXT, true);
    QCOMPARE(entries(m_hub).first(), QStringLiteral("g1"));
    QCOMPARE(m_hub->findLatelyNode("g1", 20001)->unreadCount(), 7);
    // A changed newest message of a conversation without an entry appends it.
    m_hub->onUpdateLastChatMsg("d1", DEPT_CHAT_WIDGET, "u1", QStringLiteral("部门"), MSG_TEXT);
    QCOMPARE(entries(m_hub).last(), QStringLiteral("d1"));
    // Seven from the start plus g1 and d1; the two messages from u3 added none.
    QCOMPARE(m_hub->latelyCount(), 9);
}

// A message for a group the hub does not know, or with a type it does not know, makes no entry,
// even when the id is that of a real user.
void tst_HubRecentAndGroups::unknownChatObjectsChangeNothing() {
    m_hub->onLastSimpleChatMsg("nogroup", GROUP_CHAT_WIDGET, "u1", QStringLiteral("x"), MSG_TEXT, true);
    m_hub->onLastSimpleChatMsg("u1", UserChatWidgetType(40001), "u1", QStringLiteral("x"), MSG_TEXT, true);
    QCOMPARE(m_hub->latelyCount(), 7);
    m_hub->removeLatelyNode("u1", 20001); // the pair, not the id, names an entry
    QCOMPARE(m_hub->latelyCount(), 7);
}

// The column arg is the row that moves or goes and has no use for an insert. The expected row is
// where the same conversation stands afterwards.
void tst_HubRecentAndGroups::selectionFollowsItsConversation_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("arg");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expectedRow"); // -1: nothing selected
    QTest::newRow("move selected 3 to top") << "move" << 3 << 3 << 0;
    // Row 5 goes to the top past row 2, which slides down to 3.
    QTest::newRow("move 5, row 2 selected") << "move" << 5 << 2 << 3;
    // Rows 1 and 0 change places above row 4, so that one does not shift.
    QTest::newRow("move 1, row 4 selected") << "move" << 1 << 4 << 4;
    QTest::newRow("insert, row 0 selected") << "insert" << 0 << 0 << 1;
    QTest::newRow("insert, nothing selected") << "insert" << 0 << -1 << -1;
    QTest::newRow("remove the selected") << "remove" << 2 << 2 << -1;
    // A row above the selected one goes, so 3 becomes 2.
    QTest::newRow("remove 1, row 3 selected") << "remove" << 1 << 3 << 2;
}

// The window needs a conversation to show, so when the current one goes it opens the new top. With
// u0 removed that is u1, otherwise u0.
void tst_HubRecentAndGroups::chatWindowListGoesOnWithTheTopWhenTheCurrentGoes_data() {
    QTest::addColumn<int>("selected"); // -1: nothing selected
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("opened"); // the conversation the window switches to; empty: none
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("the selected one goes") << 2 << 2 << "u0"
                                           << "u0";
    QTest::newRow("the selected top goes") << 0 << 0 << "u1"
                                           << "u1";
    QTest::newRow("another one goes") << 3 << 1 << ""
                                      << "u3";
    // With nothing selected, losing the top entry is treated like losing the current one, while
    // losing another changes nothing.
    QTest::newRow("nothing selected, the top goes") << -1 << 0 << "u1"
                                                    << "u1";
    QTest::newRow("nothing selected, another goes") << -1 << 4 << ""
                                                    << "";
}

void tst_HubRecentAndGroups::chatWindowListGoesOnWithTheTopWhenTheCurrentGoes() {
    QFETCH(int, selected);
    QFETCH(int, removed);
    // The chat window owns this view; here the test does.
    std::unique_ptr<ChatLatelyListView> view(m_hub->chatLatelyListView());
    if (selected >= 0)
        view->selectRow(selected);
    // The spy starts after the selection, so it sees only what the removal sets off.
    QSignalSpy chats(m_hub, &Im_UserListManager::sigChatTo);
    m_hub->removeLatelyNode(entries(m_hub).at(removed), USER_CHAT_WIDGET);
    QFETCH(QString, opened);
    if (opened.isEmpty()) {
        QCOMPARE(chats.size(), 0);
    } else {
        // One switch and no more: the selection change that comes with it must not open the chat a
        // second time.
        QCOMPARE(chats.size(), 1);
        QCOMPARE(chats.first().at(1).toString(), opened);
    }
    const QModelIndexList sel = view->selectionModel()->selectedIndexes();
    QFETCH(QString, selectedAfter);
    if (selectedAfter.isEmpty()) {
        QVERIFY(sel.isEmpty());
    } else {
        QCOMPARE(sel.size(), 1);
        QCOMPARE(Im_LatelyListModel::nodeOf(sel.first())->chatObjectId(), selectedAfter);
    }
    // The hub lets go of its views before the unique_ptr deletes this one at the end of the scope.
    m_hub->releaseListViews();
}

void tst_HubRecentAndGroups::recentHeadsCarryPresenceMarks() {
    setUserStatus(ONLINE);
    Im_UserItemData* user = m_hub->findUserItem("u1");
    // Cuts out a 12 by 12 square that starts 22 down; x = 22 gives the right corner and x = 0 the
    // left.
    const auto corner = [](const QImage& head, int x) { return head.copy(x, 22, 12, 12); };
    user->setPresence(ONLINE);
    user->setMobileInstalled(false);
    // An online user without the mobile client is the picture the other two are compared with.
    const QImage plain = Im_DirItemPainter::userHead(user);
    // Only the presence differs from the plain head here, so a difference on the right is its
    // mark.
    user->setPresence(BUSY);
    QVERIFY(corner(Im_DirItemPainter::userHead(user), 22) != corner(plain, 22));
    // Presence goes back to online first, so that the mobile flag is the one thing changed for the
    // left corner.
    user->setPresence(ONLINE);
    user->setMobileInstalled(true);
    QVERIFY(corner(Im_DirItemPainter::userHead(user), 0) != corner(plain, 0));
}

void tst_HubRecentAndGroups::selectionFollowsItsConversation() {
    QFETCH(QString, op);
    QFETCH(int, arg);
    QFETCH(int, selected);
    // The views exist before the change, since what is tested is how a live selection follows the
    // model's signals.
    m_hub->createListViews();
    Im_LatelyListView* view = m_hub->latelyListView();
    // The tester listens to the model's signals and fails the running test when rows and parents
    // do not agree during a change.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    LatelyListNode* chosen = nullptr;
    if (selected >= 0) {
        view->selectRow(selected);
        // The node is remembered by address, so the check at the end can tell the same entry from
        // a new one with the same id.
        chosen = static_cast<LatelyListNode*>(m_hub->latelyRoot()->children.at(selected));
    }
    if (op == QLatin1String("move")) {
        const QString id = entries(m_hub).at(arg);
        m_hub->onLastSimpleChatMsg(id, USER_CHAT_WIDGET, id, QStringLiteral("m"), MSG_TEXT, false);
    } else if (op == QLatin1String("insert")) {
        m_hub->onLastSimpleChatMsg("me", USER_CHAT_WIDGET, "me", QStringLiteral("m"), MSG_TEXT, false);
    } else {
        const QString id = entries(m_hub).at(arg);
        m_hub->removeLatelyNode(id, USER_CHAT_WIDGET);
    }
    const QModelIndexList sel = view->selectionModel()->selectedIndexes();
    QFETCH(int, expectedRow);
    // Rows that expect no selection end here. After a removal the remembered node has left the
    // list and must not be compared.
    if (expectedRow < 0) {
        QVERIFY(sel.isEmpty());
        return;
    }
    QCOMPARE(sel.size(), 1);
    QCOMPARE(sel.first().row(), expectedRow);
    // A move keeps the node object itself; a rebuilt entry with the same id would fail here.
    QCOMPARE(Im_LatelyListModel::nodeOf(sel.first()), chosen);
    delete view;
}

// The models sit directly on the hub's own roots, without views, so each change the hub makes to
// its trees must be announced correctly to them.
void tst_HubRecentAndGroups::modelsStayConsistentThroughChanges() {
    Im_UserOrgTreeModel org(m_hub->orgRootItem());
    QAbstractItemModelTester orgTester(&org, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Im_LatelyListModel recent(m_hub->latelyRoot());
    QAbstractItemModelTester recentTester(&recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&org, &QAbstractItemModel::rowsInserted);
    m_hub->changeUserOnline("u5", 1, 1, false); // re-sorts two rows of d1
    m_hub->changeUserOnline("u1", 3, 1, false);
    // A changed presence changes the sort key. The row is taken out and put in again at its new
    // place, so each of the two changes announces at least one insert.
    QVERIFY(inserted.size() >= 2);
    // From here the fake answers organisation queries within the call, so the new department can
    // be checked without waiting.
    m_f->answerOrgAtOnce = true;
    // d3 has to be in the store before the hub is told of it, as the hub is given only the id.
    QVERIFY(m_f->write(batch({dept("d3", "d1", "子部")}, {}, {}, {}, 2)));
    m_hub->slotAddDeptToMagr("d3");
    m_hub->slotDelDeptFromMagr("d2");
    m_hub->onLastSimpleChatMsg("u6", USER_CHAT_WIDGET, "u6", QStringLiteral("m"), MSG_TEXT, false);
    m_hub->removeLatelyNode("u2", USER_CHAT_WIDGET);
    // Seven entries less u2. The message from u6 only moved hers.
    QCOMPARE(recent.rowCount(), 6);
    const QModelIndex company = org.index(0, 0);
    QCOMPARE(Im_DirTreeModel::itemOf(company), m_hub->companyRootItem());
    // Adding and removing departments shifts the counts of their ancestors, so the whole tree is
    // checked once the changes are done.
    QVERIFY(counterFaults(m_hub->companyRootItem()).isEmpty());
}

void tst_HubRecentAndGroups::serverUnreadCountsSetBadges() {
    LatelyListNode* node = m_hub->findLatelyNode("u2", 10001);
    // The badge is switched off beforehand, so the test can see whether the sync switches it on
    // again.
    node->setBadgeEnabled(false);
    IMSyncContactInfo same;
    same.id = QStringLiteral("u3");
    same.groupType = 10001;
    // u3 starts with three unread messages, so the server's count brings nothing new and her badge
    // stays off.
    same.msgNum = 3; // already that count
    IMSyncReadedInfo read;
    read.contactId = QStringLiteral("u2");
    read.sessionType = 10001;
    read.unreadNum = 0;
    m_hub->findLatelyNode("u3", 10001)->setBadgeEnabled(false);
    // One call carries both lists: the contacts with their counts, and the conversations read
    // elsewhere, which take u2 from 2 to 0.
    m_hub->slotRecvContactInfo({same}, {read});
    QCOMPARE(node->unreadCount(), 0);
    QVERIFY(node->badgeEnabled());
    QVERIFY(!m_hub->findLatelyNode("u3", 10001)->badgeEnabled()); // left alone
    // The slot below receives only the type and the id, so the new count has to be in the store
    // before it is called.
    QVERIFY(m_f->chatContacts.setMsgNum("u4", 10001, 42));
    m_hub->slotLatelyUnreadNumChange(USER_CHAT_WIDGET, "u4");
    QCOMPARE(m_hub->findLatelyNode("u4", 10001)->unreadCount(), 42);
}

// The type picks the table in which the id is looked up: 20001 a group, 20002 a department. An
// entry of an unknown type is passed over without harm to the others.
void tst_HubRecentAndGroups::noDisturbReachesTheChatObject() {
    SettingContactInfo a(QStringLiteral("g1"), 20001);
    a.isNoDisturb = true;
    SettingContactInfo b(QStringLiteral("d1"), 20002);
    b.isNoDisturb = true;
    SettingContactInfo c(QStringLiteral("x"), 99999);
    c.isNoDisturb = true;
    m_hub->slotSessionSettingChanged({a, b, c});
    QVERIFY(m_hub->findGroupItem("g1")->isNoDisturb());
    QVERIFY(m_hub->findDeptItem("d1")->isNoDisturb());
}

void tst_HubRecentAndGroups::failedNoDisturbSwitchIsUndone() {
    QMenu* menu = m_hub->buildMenuFor(m_hub->findUserItem("u1"), nullptr, nullptr);
    QAction* mute = nullptr;
    for (QAction* act : menu->actions())
        if (act->text() == QStringLiteral("会话免打扰"))
            mute = act;
    QVERIFY(mute);
    // The switch takes effect at once, in the item and in the stored setting, while the request is
    // still open.
    mute->trigger();
    QVERIFY(m_hub->findUserItem("u1")->isNoDisturb());
    QVERIFY(hasSessionSetting("u1", 10001));
    QCOMPARE(m_f->requests.noDisturbCalls, QStringList{"u1 10001 1"});
    // Takes the waiting reply out of the fake and answers it with a failure, which has to undo
    // both the flag and the stored setting.
    m_f->requests.pendingNoDisturb.takeFirst()(false);
    QVERIFY(!m_hub->findUserItem("u1")->isNoDisturb());
    QVERIFY(!hasSessionSetting("u1", 10001));
    delete menu;
}

// Offsets from the icon's top-left corner. 0 and 8 both hit and 9 does not, so each side covers
// nine pixels.
void tst_HubRecentAndGroups::deleteIconEdges_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("hit");
    QTest::newRow("left top corner") << 0 << 0 << true;
    QTest::newRow("right bottom corner") << 8 << 8 << true;
    QTest::newRow("one right of it") << 9 << 4 << false;
    QTest::newRow("one above it") << 4 << -1 << false;
}

void tst_HubRecentAndGroups::deleteIconEdges() {
    Im_LatelyListDelegate delegate;
    // The row starts at y = 100, so a test of the icon that forgot the row's own offset would
    // fail. The icon covers x 5 to 13 and y 121 to 129.
    const QRect row(0, 100, 240, 50);
    // The icon's top-left is (left + 5, top + (50 - 8) / 2).
    QFETCH(int, dx);
    QFETCH(int, dy);
    QTEST(delegate.hitsDeleteIcon(row, QPoint(5 + dx, 100 + 21 + dy)), "hit");
}

// 98 is the last count shown as it is. 99 already reads "99+", and 0 gives an empty text.
void tst_HubRecentAndGroups::badgeTexts_data() {
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("5") << 5 << "5";
    QTest::newRow("98") << 98 << "98";
    QTest::newRow("99") << 99 << "99+";
    QTest::newRow("250") << 250 << "99+";
}

void tst_HubRecentAndGroups::badgeTexts() {
    QFETCH(int, unread);
    QTEST(Im_LatelyListDelegate::badgeText(unread), "text");
}

// Sends a series of pushes in which each depends on the state the one before has left, so their
// order must stay as it is.
void tst_HubRecentAndGroups::groupDetailPushes() {
    QSignalSpy changed(m_signals.get(), &Qv_PublicSignal::sigGroupChange);
    // Joining a type 2 group files it without a row.
    m_hub->onGroupDetailPushed(groupDetail("t2", 2, false, true));
    // The group can be found by id, but the child count stays at 1, which is g1 alone.
    QVERIFY(m_hub->findGroupItem("t2"));
    QCOMPARE(m_hub->groupsRootItem()->childCount(), 1);
    // A type 1 group gets a row as well as an entry in the lookup.
    m_hub->onGroupDetailPushed(groupDetail("g2", 1, false, true));
    QCOMPARE(m_hub->groupsRootItem()->childCount(), 2);
    // Renamed while a member.
    HubGroupDetail renamed = groupDetail("g2", 1, false, true);
    renamed.name = QStringLiteral("新名");
    m_hub->onGroupDetailPushed(renamed);
    QCOMPARE(m_hub->findGroupItem("g2")->name(), QStringLiteral("新名"));
    // Removed from a group with a conversation: retired; without one: gone.
    QVERIFY(m_f->addRecent(recentRow("g2", 20001, 1)));
    // The message gives g2 a recent entry. It is the reason why leaving the group below keeps its
    // item.
    m_hub->onLastSimpleChatMsg("g2", GROUP_CHAT_WIDGET, "u1", QStringLiteral("m"), MSG_TEXT, false);
    m_hub->onGroupDetailPushed(groupDetail("g2", 1, false, false));
    // The two lookups differ here: findGroupItem knows current groups only, while getGroupItem
    // also reaches the retired ones, so the conversation still has its name.
    QCOMPARE(m_hub->findGroupItem("g2"), nullptr);
    QCOMPARE(m_hub->getGroupItem("g2")->name(), QStringLiteral("新名"));
    m_hub->onGroupDetailPushed(groupDetail("t2", 2, true, true));
    QCOMPARE(m_hub->getGroupItem("t2"), nullptr);
    QCOMPARE(m_hub->groupsRootItem()->childCount(), 1);
    // Joining again replaces the retired item.
    m_hub->onGroupDetailPushed(groupDetail("g2", 1, false, true));
    QVERIFY(m_hub->findGroupItem("g2"));
    QVERIFY(!m_hub->retiredGroupItems().contains("g2"));
    // The push does not report success and also has no members. Taken at face value it would
    // remove g1, so it has to be ignored.
    HubGroupDetail failed;
    failed.id = QStringLiteral("g1");
    m_hub->onGroupDetailPushed(failed);
    QVERIFY(m_hub->findGroupItem("g1"));
    // Six pushes took effect: t2 joined, g2 joined, renamed, left, t2 deleted, g2 joined again.
    // The failed one adds no signal.
    QCOMPARE(changed.size(), 6);
}

void tst_HubRecentAndGroups::leavingAGroupDropsItsRecentEntry() {
    QVERIFY(m_f->addRecent(recentRow("g1", 20001, 1)));
    QVERIFY(m_f->addRecent(recentRow("g1", 10001, 1))); // a user of the same id keeps hers
    m_hub->onLastSimpleChatMsg("g1", GROUP_CHAT_WIDGET, "u1", QStringLiteral("m"), MSG_TEXT, false);
    // Change 1 leaves the conversation alone, in the list and in the store; change 2 below drops
    // it from both.
    m_hub->on_getGroupChange(1, "g1");
    QVERIFY(m_hub->findLatelyNode("g1", 20001));
    QVERIFY(m_f->chatContacts.isContactExist("g1", 20001));
    m_hub->on_getGroupChange(2, "g1");
    QCOMPARE(m_hub->findLatelyNode("g1", 20001), nullptr);
    QVERIFY(!m_f->chatContacts.isContactExist("g1", 20001));
    QVERIFY(m_f->chatContacts.isContactExist("g1", 10001));
    // The delete must hit the exact pair of id and type, so other conversations stay in the store.
    QVERIFY(m_f->chatContacts.isContactExist("u0", 10001));
    // This takes the group out of the tree and puts its item among the retired ones.
    m_hub->onGroupDelete("g1");
    QVERIFY(m_hub->retiredGroupItems().contains("g1"));
    QCOMPARE(m_hub->groupsRootItem()->childCount(), 0);
}

// The menu depends on the kind of object, on whether it was opened from the recent list, and on my
// rights. The expected lists fix both the entries and their order.
void tst_HubRecentAndGroups::menus_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("wrapper");
    QTest::addColumn<bool>("recent");
    QTest::addColumn<bool>("manager"); // task view allowed
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("colleague") << 10001 << "u2" << false << false << false
                               << QStringList{"发送消息", "会话免打扰", "新建任务", "历史记录", "个人资料"};
    QTest::newRow("colleague, manager")
        << 10001 << "u2" << false << false << true
        << QStringList{"发送消息", "会话免打扰", "查看任务", "新建任务", "历史记录", "个人资料"};
    // A wrapper offers no mute entry, since it does not pass conversation state on to its user.
    QTest::newRow("colleague's wrapper") << 10001 << "u1" << true << false << false
                                         << QStringList{"发送消息", "新建任务", "历史记录", "个人资料"};
    // The recent list adds its two entries after the mute entry, and the right to see tasks adds
    // one more before the new task.
    QTest::newRow("colleague in recent, manager")
        << 10001 << "u2" << false << true << true
        << QStringList{"发送消息", "会话免打扰", "从会话列表移除", "删除消息记录",
                       "查看任务", "新建任务",   "历史记录",       "个人资料"};
    QTest::newRow("self") << 10001 << "me" << false << false << false << QStringList{"个人资料", "更换头像"};
    QTest::newRow("self in recent") << 10001 << "me" << false << true << false
                                    << QStringList{"个人资料", "更换头像", "从会话列表移除", "删除消息记录"};
    QTest::newRow("joined group") << 20001 << "g1" << false << false << false
                                  << QStringList{"会话免打扰", "新建任务", "发起讨论", "退出群组"};
    QTest::newRow("department of mine") << 20002 << "d1" << false << false << false
                                        << QStringList{"会话免打扰", "新建任务", "发起讨论", "部门聊天"};
    // Without membership there is neither a mute entry nor a department chat, and only task and
    // discussion remain.
    QTest::newRow("department not mine")
        << 20002 << "d2" << false << false << false << QStringList{"新建任务", "发起讨论"};
    QTest::newRow("company") << 20002 << "c1" << false << false << false
                             << QStringList{"会话免打扰", "新建任务", "发起讨论", "部门聊天"};
    // The id is the same as the company's in the row above; the type 30001 makes it a different
    // object with a different menu.
    QTest::newRow("oa in recent") << 30001 << "c1" << false << true << false
                                  << QStringList{"会话免打扰", "从会话列表移除", "删除消息记录"};
}

void tst_HubRecentAndGroups::menus() {
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(bool, manager);
    // Set before the menu is built, because the entries are decided at that time.
    m_f->ops.managerOf = manager;
    Im_Item* item = m_hub->findChatObject(type, id);
    QVERIFY(item);
    QFETCH(bool, wrapper);
    QFETCH(bool, recent);
    // u1 is used for this row because her second department gives her a wrapper.
    if (wrapper) {
        QVERIFY(!m_hub->findUserItem(id)->wrappers().isEmpty());
        item = m_hub->findUserItem(id)->wrappers().first();
    }
    // A free-standing entry that is not in the hub's list. Passing it, and not null, is what marks
    // the menu as opened from the recent list.
    LatelyListNode entry(id, type, 0);
    QMenu* menu = m_hub->buildMenuFor(item, recent ? &entry : nullptr, nullptr);
    QTEST(menuTexts(menu), "texts");
}

// The entries that open windows above the hub reach them through its ops, with the item's id.
void tst_HubRecentAndGroups::menuEntriesOpenTheWindowsAbove_data() {
    // The column text names the menu entry to trigger, and windows lists the calls the fake ops
    // should have noted.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("recent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("colleague's task") << 10001 << "u2" << false << "新建任务" << QStringList{"task u2"};
    QTest::newRow("colleague's history")
        << 10001 << "u2" << false << "历史记录" << QStringList{"history u2 10001"};
    QTest::newRow("colleague's card") << 10001 << "u2" << false << "个人资料" << QStringList{"person u2"};
    // The same words open another window for me than for a colleague: proinfo here, person with
    // the id above.
    QTest::newRow("own profile") << 10001 << "me" << false << "个人资料" << QStringList{"proinfo"};
    QTest::newRow("own head") << 10001 << "me" << false << "更换头像" << QStringList{"headImg"};
    QTest::newRow("group's task") << 20001 << "g1" << false << "新建任务" << QStringList{"groupTask g1"};
    QTest::newRow("recent records") << 10001 << "u2" << true << "删除消息记录"
                                    << QStringList{"deleteRecords u2 10001"};
}

void tst_HubRecentAndGroups::menuEntriesOpenTheWindowsAbove() {
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(bool, recent);
    QFETCH(QString, text);
    Im_Item* item = m_hub->findChatObject(type, id);
    QVERIFY(item);
    LatelyListNode entry(id, type, 0);
    // Created after the entry and so destroyed before it, which keeps the entry alive for as long
    // as the menu's actions.
    std::unique_ptr<QMenu> menu(m_hub->buildMenuFor(item, recent ? &entry : nullptr, nullptr));
    QAction* chosen = nullptr;
    for (QAction* act : menu->actions())
        if (act->text() == text)
            chosen = act;
    // If the text is missing from the menu the test stops here and does not trigger a null action.
    QVERIFY(chosen);
    chosen->trigger();
    // The whole list is compared, so a second window opened by the same entry would fail as well.
    QTEST(m_f->ops.windows, "windows");
}

// Menus, views and painted heads need the full application object, not the one without a GUI.
QTEST_MAIN(tst_HubRecentAndGroups)
#include "tst_HubRecentAndGroups.moc"
