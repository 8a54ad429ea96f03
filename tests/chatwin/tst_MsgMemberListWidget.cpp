// The member column: order, counts, repositioning on presence changes, hiding, the buttons and
// their confirmations.
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ChatWinTestKit.h"
#include "im/chatwin/MsgGroupChatStretchWidget.h"
#include "im/chatwin/MsgMemberListItemWidget.h"
#include "im/chatwin/MsgMemberListWidget.h"
#include "tests/support/ModalBoxAnswerer.h"

namespace {
// Pinyin is given apart from the id, so a test can make the sort order differ from the order of
// the ids. The name is the id in capitals.
MsgGroupMemberInfo listMember(const QString& id, int role, int online, const QString& pinyin) {
    MsgGroupMemberInfo m;
    m.userId = id;
    m.name = id.toUpper();
    m.role = role;
    m.onlineState = online;
    m.pinyin = pinyin;
    return m;
}

// Files each member under memberSortKey(), which fixes the order the list starts with: role, then
// presence, then pinyin.
MsgGroupChatInfo groupOf(const QList<MsgGroupMemberInfo>& members, int chatType = 20001) {
    MsgGroupChatInfo info;
    info.chatType = chatType;
    info.id = QStringLiteral("g1");
    info.name = QStringLiteral("群");
    // Taken by value because the role may be overwritten.
    for (MsgGroupMemberInfo m : members) {
        // Has to happen before the key is computed, since the role is part of it. Departments have
        // ordinary members throughout.
        if (chatType == 20002)
            m.role = 2;
        info.members.insert(memberSortKey(m), m);
    }
    return info;
}

// Creator A online, manager B offline, members C online (pinyin "d") and D offline (pinyin "c").
QList<MsgGroupMemberInfo> fourMembers() {
    // c and d have their pinyin swapped on purpose. c stands above d because it is online; as soon
    // as both have the same presence, pinyin decides and d comes first.
    return {listMember("a", 0, 1, "a"), listMember("b", 1, 0, "b"), listMember("c", 2, 1, "d"),
            listMember("d", 2, 0, "c")};
}
} // namespace

// Builds the member column from hand-made group data and reads it back from top to bottom with
// memberIds(). The label reads online/total, so four members with two online give 2/4. A change of
// presence may move a row and alter the label, while updates of name or image do neither.
class tst_MsgMemberListWidget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsRolesThenPresence();
    void presenceChanges_data();
    void presenceChanges();
    void repositionedRowGoesBeforeEqualKeys();
    void emptyOrHiddenListSaysNoRight();
    void buttonsByKindAndRight_data();
    void buttonsByKindAndRight();
    void confirmationsGateTheSignals_data();
    void confirmationsGateTheSignals();
    void changesForUnknownUsersChangeNothing();
    void handleCollapsesTheColumn();
    void addButtonHandsOverEveryRow();

private:
    // Provides the stores that the lists read, among them the one that knows the own role in a
    // group, so lists must be gone before it is reset.
    std::unique_ptr<ChatWinWorld> m_world;
};

void tst_MsgMemberListWidget::init() {
    // QSignalSpy can record an argument only if its type is known to the meta-object system; the
    // test of the add button reads this map back.
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    setUserStatus(ONLINE);
    m_world = std::make_unique<ChatWinWorld>();
}

void tst_MsgMemberListWidget::cleanup() { m_world.reset(); }

void tst_MsgMemberListWidget::listsRolesThenPresence() {
    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    QCOMPARE(list.memberIds(), (QStringList{"a", "b", "c", "d"}));
    // a and c are the two online.
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(2/4)"));
    QCOMPARE(list.width(), 141);
    // The role icon marks the creator and the manager; ordinary members have none.
    QVERIFY(list.items().at(0)->roleIconShown());
    QVERIFY(list.items().at(1)->roleIconShown());
    QVERIFY(!list.items().at(2)->roleIconShown());
    QCOMPARE(list.listWidget()->item(0)->sizeHint(), QSize(164, 30));
    QCOMPARE(list.listWidget()->currentRow(), 0);
}

// Every row starts from a, b, c, d with 2/4 and makes one change. Role outranks presence, so the
// sole manager cannot leave second place.
void tst_MsgMemberListWidget::presenceChanges_data() {
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("count");
    QTest::newRow("manager comes online, stays second")
        << "b" << 1 << QStringList{"a", "b", "c", "d"} << "成员(3/4)";
    // c and d are now both offline, so pinyin decides: d has "c" and goes before c with "d". One
    // online person fewer gives 1/4.
    QTest::newRow("member goes offline, moves below by pinyin")
        << "c" << 0 << QStringList{"a", "b", "d", "c"} << "成员(1/4)";
    QTest::newRow("offline member comes online, moves up")
        << "d" << 1 << QStringList{"a", "b", "d", "c"} << "成员(3/4)";
    // Busy counts as online for both the order and the label, so nothing moves.
    QTest::newRow("online to busy keeps everything")
        << "c" << 3 << QStringList{"a", "b", "c", "d"} << "成员(2/4)";
}

void tst_MsgMemberListWidget::presenceChanges() {
    QFETCH(QString, uid);
    QFETCH(int, state);
    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    list.setMemberOnlineState(state, 1, uid);
    QTEST(list.memberIds(), "order");
    QTEST(list.countLabel()->text(), "count");
    // Looked up after the change, since the row may have moved; items() and memberIds() have to
    // stay in the same order.
    const int row = list.memberIds().indexOf(uid);
    QCOMPARE(list.items().at(row)->onlineState(), state);
}

void tst_MsgMemberListWidget::repositionedRowGoesBeforeEqualKeys() {
    // x and y share the key "21same" once x goes offline; the moved row goes first.
    MsgMemberListWidget list(groupOf({listMember("y", 2, 0, "same"), listMember("x", 2, 1, "same")}),
                             m_world->stores());
    QCOMPARE(list.memberIds(), (QStringList{"x", "y"}));
    list.setMemberOnlineState(0, 0, "x");
    // Placed after its equals, x would end up below y, and the order would read y, x.
    QCOMPARE(list.memberIds(), (QStringList{"x", "y"}));
    // The row was put in anew as offline, with a smaller size than the QSize(164, 30) an online
    // row has at the start.
    QCOMPARE(list.listWidget()->item(0)->sizeHint(), QSize(145, 28));
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(0/2)"));
    // A busy member changing to leave keeps row, count and order; only the badge changes.
    list.setMemberOnlineState(3, 1, "y");
    list.setMemberOnlineState(4, 1, "y");
    QCOMPARE(list.items().at(0)->userId(), QStringLiteral("y"));
    QCOMPARE(list.items().at(0)->stateIconPath(), QStringLiteral(":/public/Leave12.png"));
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(1/2)"));
}

void tst_MsgMemberListWidget::emptyOrHiddenListSaysNoRight() {
    MsgMemberListWidget empty(groupOf({}), m_world->stores());
    // A group without members reads the same as one whose members are hidden.
    QCOMPARE(empty.countLabel()->text(), QStringLiteral("成员(您无权查看)"));

    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    // Hiding removes the rows themselves, so items() is empty afterwards, while the two buttons
    // still exist and are just hidden.
    list.setMembersHidden(true);
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(您无权查看)"));
    QCOMPARE(list.listWidget()->count(), 0);
    QVERIFY(list.items().isEmpty());
    QVERIFY(list.addMemberButton()->isHidden());
    QVERIFY(list.exitButton()->isHidden());
    list.setMembersHidden(false);
    QVERIFY(!list.addMemberButton()->isHidden());
}

// Ordinary members may leave a group, managers dissolve it, and a department offers neither.
void tst_MsgMemberListWidget::buttonsByKindAndRight_data() {
    QTest::addColumn<int>("chatType");
    QTest::addColumn<bool>("manager");
    QTest::addColumn<bool>("addButton");
    QTest::addColumn<QString>("exitTip"); // empty: no exit button
    QTest::newRow("group member") << 20001 << false << true << "退出群组";
    QTest::newRow("group manager") << 20001 << true << true << "解散群组";
    QTest::newRow("department") << 20002 << false << false << "";
}

void tst_MsgMemberListWidget::buttonsByKindAndRight() {
    QFETCH(int, chatType);
    QFETCH(bool, manager);
    QFETCH(bool, addButton);
    QFETCH(QString, exitTip);
    GroupDetailInfo detail;
    detail.id = QStringLiteral("g1");
    detail.name = QStringLiteral("群");
    GroupMemberInfo me;
    me.groupId = QStringLiteral("g1");
    me.userId = QStringLiteral("me");
    me.role = manager ? 1 : 2;
    // The own role comes from the store and not from the group data, which has no "me" among its
    // four members. It has to be saved before the list is built.
    QVERIFY(m_world->orgStore()->saveGroupWithMembers(detail, {me}));

    MsgMemberListWidget list(groupOf(fourMembers(), chatType), m_world->stores());
    // In a department the buttons are not created at all, so the accessors return null and callers
    // must check for that.
    QCOMPARE(list.addMemberButton() != nullptr, addButton);
    QCOMPARE(list.exitButton() ? list.exitButton()->toolTip() : QString(), exitTip);
    if (chatType == 20002)
        for (MsgMemberListItemWidget* row : list.items())
            QVERIFY(!row->roleIconShown());
}

// An empty answer closes the box without pressing a button, which has to count as a no.
void tst_MsgMemberListWidget::confirmationsGateTheSignals_data() {
    QTest::addColumn<bool>("dissolve");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("emitted");
    QTest::newRow("leave confirmed") << false << "确定" << 1;
    QTest::newRow("leave cancelled") << false << "取消" << 0;
    QTest::newRow("leave box closed") << false << "" << 0;
    QTest::newRow("dissolve confirmed") << true << "确定" << 1;
    QTest::newRow("dissolve box closed") << true << "" << 0;
}

void tst_MsgMemberListWidget::confirmationsGateTheSignals() {
    QFETCH(bool, dissolve);
    QFETCH(QString, answer);
    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    QSignalSpy exitSpy(&list, &MsgMemberListWidget::sigExitGroup);
    QSignalSpy delSpy(&list, &MsgMemberListWidget::sigDelGroup);
    // Set up before the click, because the slot does not return until its modal box has been
    // answered.
    ModalBoxAnswerer boxes(answer, nullptr); // every modal box
    if (dissolve)
        list.slotDeleteGroupBtnClick();
    else
        list.slotExitGroupBtnClick();
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.seen().first().contains(dissolve ? QStringLiteral("您即将解散这个群")
                                                   : QStringLiteral("您即将退出这个群")));
    // QTEST compares with a column of type int, hence the cast.
    QTEST(int((dissolve ? delSpy : exitSpy).size()), "emitted");
    // The other signal must stay silent, so leaving can never be taken for dissolving.
    QCOMPARE((dissolve ? exitSpy : delSpy).size(), 0);
}

void tst_MsgMemberListWidget::changesForUnknownUsersChangeNothing() {
    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    // All three setters are tried with an id that is not listed; order and label must not react.
    list.setMemberOnlineState(1, 1, "nobody");
    list.setMemberHeadImage(QStringLiteral(":/x.png"), "nobody");
    MsgChatUserInfo user;
    user.userId = QStringLiteral("nobody");
    list.updateMemberInfo(user);
    QCOMPARE(list.memberIds(), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(2/4)"));

    user.userId = QStringLiteral("d");
    user.name = QStringLiteral("新名");
    user.onlineState = 1; // data updates keep the order and the count
    list.updateMemberInfo(user);
    QCOMPARE(list.memberIds(), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(list.items().at(3)->nameText(), QStringLiteral("新名"));
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(2/4)"));

    list.setAllMembersOffline();
    QCOMPARE(list.countLabel()->text(), QStringLiteral("成员(0/4)"));
    // No sorting takes place here. By key, d would now stand above c, as both are offline and d
    // has the lower pinyin, but the rows stay where they were.
    QCOMPARE(list.memberIds(), (QStringList{"a", "b", "c", "d"}));
}

// Each press on the handle flips the column between its full width of 141 and the 6 that remain
// when collapsed.
void tst_MsgMemberListWidget::handleCollapsesTheColumn() {
    MsgMemberListWidget list(groupOf(fourMembers()), m_world->stores());
    QSignalSpy stretched(list.stretchHandle(), &MsgGroupChatStretchWidget::sigStretchStartUp);
    QTest::mousePress(list.stretchHandle()->styleFrame(), Qt::LeftButton);
    QCOMPARE(stretched.size(), 1);
    QCOMPARE(list.width(), 6);
    // The arrow's picture points the way the column will move next: left while it is collapsed,
    // right while it is open.
    QVERIFY(list.stretchHandle()->stretchLabel()->styleSheet().contains(QStringLiteral("stretchleft")));
    QTest::mousePress(list.stretchHandle()->styleFrame(), Qt::LeftButton);
    QCOMPARE(list.width(), 141);
    QVERIFY(list.stretchHandle()->stretchLabel()->styleSheet().contains(QStringLiteral("stretchright")));
}

// x and y agree in role, presence and pinyin, so a map filled under the bare sort key would lose
// one of them. All three rows have to arrive.
void tst_MsgMemberListWidget::addButtonHandsOverEveryRow() {
    MsgMemberListWidget list(
        groupOf({listMember("y", 2, 0, "same"), listMember("x", 2, 0, "same"), listMember("a", 0, 1, "a")}),
        m_world->stores());
    QSignalSpy modify(&list, &MsgMemberListWidget::sigGroupModifyMember);
    list.slotAddMemberItemClick();
    QCOMPARE(modify.size(), 1);
    const auto map = modify[0][0].value<QMap<QString, QString>>();
    QCOMPARE(map.size(), 3);
    QStringList ids = map.values();
    // Sorted because the test cares which ids arrive, not in which order the map's keys put them.
    ids.sort();
    QCOMPARE(ids, (QStringList{"a", "x", "y"}));
}

QTEST_MAIN(tst_MsgMemberListWidget)
#include "tst_MsgMemberListWidget.moc"
