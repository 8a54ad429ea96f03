// The action bar's switches and own head, the platform panel's pages, and the customer-service
// panel's links.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "ChatWinTestKit.h"
#include "app/CustomerService.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "im/chatwin/CustomerServiceInfoWidget.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgImPlatformWidget.h"
#include "im/chatwin/SimpleHead.h"
#include "ui/frame/RoundImageWidget.h"

namespace {
// The bar only asks whether a recent chat exists, so one row with a fixed time is enough to make
// latelyCount() positive after load().
ActContactInfo recentRow(const QString& id) {
    ActContactInfo r;
    r.id = id;
    r.groupType = 10001;
    r.time = 100;
    return r;
}

// The order here must match the buttons array in switchesEmitAndPressInOne, which marks the
// expected button by its index in this list.
QList<bool> checks(MsgActionBarWidget& bar) {
    return {bar.latelyButton()->isChecked(), bar.orgButton()->isChecked(), bar.groupButton()->isChecked(),
            bar.contactButton()->isChecked()};
}
} // namespace

// Every data row gets a fresh ChatWinWorld, and the widgets under test are locals made after it
// and gone before it is reset. User actions are simulated on the widgets, while presence and
// profile changes are emitted on the world's signal hub, which the widgets listen to by
// themselves.
class tst_ActionBarAndPanels : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnRecentOrOrganisation_data();
    void opensOnRecentOrOrganisation();
    void switchesEmitAndPressInOne_data();
    void switchesEmitAndPressInOne();
    void selectBarOnlyForRecentAndOrganisation();
    void externalContactEntryDoesNothing();
    void ownHeadFollowsPresence_data();
    void ownHeadFollowsPresence();
    void ownHeadIgnoresOtherUsers();
    void panelPagesAndReleasedViews();
    void serviceLinks();

private:
    // Owns the contacts hub and the signal hub that the widgets of a test reach.
    std::unique_ptr<ChatWinWorld> m_world;
};

void tst_ActionBarAndPanels::init() {
    // QSignalSpy can only record arguments of registered types, and the tests read this enum back
    // with value<>().
    qRegisterMetaType<ImChat_ActBarType>("ImChat_ActBarType");
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    m_world = std::make_unique<ChatWinWorld>();
}

// Qt Test runs this after a failed check too, when the test's local widgets have already been
// destroyed.
void tst_ActionBarAndPanels::cleanup() { m_world.reset(); }

void tst_ActionBarAndPanels::opensOnRecentOrOrganisation_data() {
    QTest::addColumn<bool>("recent");
    QTest::newRow("no recent chats") << false;
    QTest::newRow("recent chats") << true;
}

void tst_ActionBarAndPanels::opensOnRecentOrOrganisation() {
    QFETCH(bool, recent);
    // The row has to be in the hub before load(), and the bar is built only after load(), since it
    // picks its opening button while being constructed.
    if (recent)
        QVERIFY(m_world->hub.addRecent(recentRow("zhang")));
    QVERIFY(m_world->load());
    QCOMPARE(m_world->contacts()->latelyCount() > 0, recent);
    MsgActionBarWidget bar;
    QCOMPARE(checks(bar), (QList<bool>{recent, !recent, false, false}));
    MsgImPlatformWidget panel;
    // A panel that no switch has reached reports the recent page in both rows, even where the bar
    // opens on the organisation.
    QCOMPARE(panel.currentBarType(), ACTBAR_LATELY);
}

// The enum values do not follow the order on screen, so type and page are separate columns: groups
// are type 1 on stack page 2, contacts type 0 on page 3.
void tst_ActionBarAndPanels::switchesEmitAndPressInOne_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("page");
    QTest::newRow("recent") << 0 << 2 << 0;
    QTest::newRow("organisation") << 1 << 3 << 1;
    QTest::newRow("groups") << 2 << 1 << 2;
    QTest::newRow("contacts") << 3 << 0 << 3;
}

void tst_ActionBarAndPanels::switchesEmitAndPressInOne() {
    QFETCH(int, button);
    QFETCH(int, type);
    QFETCH(int, page);
    MsgActionBarWidget bar;
    MsgImPlatformWidget panel;
    // This connection is what turns the panel's page; the clicks below touch the bar alone.
    connect(&bar, &MsgActionBarWidget::sigMsgActBarSwitch, &panel, &MsgImPlatformWidget::actBarSwitch);
    QSignalSpy spy(&bar, &MsgActionBarWidget::sigMsgActBarSwitch);
    QPushButton* buttons[] = {bar.latelyButton(), bar.orgButton(), bar.groupButton(), bar.contactButton()};
    for (int click = 0; click < 2; ++click) { // a second click keeps it pressed in and emits again
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QCOMPARE(spy.size(), click + 1);
        QCOMPARE(spy.last()[0].value<ImChat_ActBarType>(), ImChat_ActBarType(type));
        QList<bool> expected{false, false, false, false};
        expected[button] = true;
        QCOMPARE(checks(bar), expected);
    }
    QCOMPARE(panel.stack()->currentIndex(), page);
    QCOMPARE(int(panel.currentBarType()), type);
}

// selectBar() answers to two of the four types. Contacts and groups leave the signal count at 0,
// while recent presses its button and emits just as a click would.
void tst_ActionBarAndPanels::selectBarOnlyForRecentAndOrganisation() {
    MsgActionBarWidget bar;
    QSignalSpy spy(&bar, &MsgActionBarWidget::sigMsgActBarSwitch);
    bar.selectBar(ACTBAR_CONTACTS);
    bar.selectBar(ACTBAR_GROUPS);
    QCOMPARE(spy.size(), 0);
    bar.selectBar(ACTBAR_LATELY);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(checks(bar), (QList<bool>{true, false, false, false}));
    bar.selectBar(ACTBAR_ORG);
    QCOMPARE(spy.last()[0].value<ImChat_ActBarType>(), ACTBAR_ORG);
}

void tst_ActionBarAndPanels::externalContactEntryDoesNothing() {
    MsgActionBarWidget bar;
    QCOMPARE(bar.moreMenu()->objectName(), QStringLiteral("moreOperMenu"));
    const QList<QAction*> actions = bar.moreMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("发起群聊"));
    QCOMPARE(actions[1]->text(), QStringLiteral("添加外部联系人（开发中）"));
    int windows = 0;
    // Counts requests for a group window instead of opening one; the null result means that no
    // real window is created.
    GroupManager::windowFactory() = [&windows](const GroupDetailInfo&, const QList<GroupMemberInfo>&, int,
                                               bool) {
        ++windows;
        return static_cast<GroupOperateWindow*>(nullptr);
    };
    // The action goes straight to the slot, so the menu need not pop up and block the test.
    bar.slotTriggered(actions[1]);
    QCOMPARE(windows, 0);
    // The factory is static and the lambda refers to the local counter, so it must be cleared
    // before this function returns.
    GroupManager::windowFactory() = nullptr;
}

// Only offline dims the head, to 0.5; busy and leave change the dot but keep the full opacity of
// 1.0.
void tst_ActionBarAndPanels::ownHeadFollowsPresence_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("dot");
    QTest::addColumn<double>("grey");
    QTest::newRow("busy") << 3 << "Busy12" << 1.0;
    QTest::newRow("leave") << 4 << "Leave12" << 1.0;
    QTest::newRow("online") << 1 << "Online12" << 1.0;
    QTest::newRow("offline") << 0 << "Offline12" << 0.5;
}

void tst_ActionBarAndPanels::ownHeadFollowsPresence() {
    QFETCH(int, status);
    QFETCH(QString, dot);
    setUserStatus(ONLINE);
    SimpleHead head;
    // The head is told through the signal hub alone, so this covers its own connection as well as
    // the drawing.
    emit m_world->signalHub->sigUserStatusChange(UserStatus(status));
    QVERIFY(head.statusDot()->styleSheet().contains(dot));
    // QTEST fetches the "grey" column by name, which is why it has no QFETCH above.
    QTEST(head.head()->opacity(), "grey");
}

void tst_ActionBarAndPanels::ownHeadIgnoresOtherUsers() {
    setUserHeadIco(QStringLiteral(":/defaultHeadImg/Man.png"));
    SimpleHead head;
    // The stored picture changes before either signal. The head thus has something new to show
    // when zhang's update arrives, and keeping Man.png proves that it compared the id.
    setUserHeadIco(QStringLiteral(":/defaultHeadImg/Group.png"));
    emit m_world->signalHub->sigUserInfoUpdate(QStringLiteral("zhang"));
    QCOMPARE(head.head()->imagePath(), QStringLiteral(":/defaultHeadImg/Man.png"));
    emit m_world->signalHub->sigUserInfoUpdate(getUserId());
    QCOMPARE(head.head()->imagePath(), QStringLiteral(":/defaultHeadImg/Group.png"));
}

void tst_ActionBarAndPanels::panelPagesAndReleasedViews() {
    QVERIFY(m_world->load());
    QPointer<QWidget> firstOrgTree;
    {
        // Building the panel places the hub's organisation tree on the panel's page; the end of
        // this scope destroys both.
        MsgImPlatformWidget panel;
        firstOrgTree = static_cast<QWidget*>(m_world->contacts()->orgTreeView());
        QCOMPARE(firstOrgTree->parentWidget()->objectName(), QStringLiteral("orgpage"));
    }
    QVERIFY(firstOrgTree.isNull()); // gone with the panel, and the hub made to forget it
    // A second panel must get a living tree of its own. If the hub still held the old pointer, it
    // would hand out a deleted widget here.
    MsgImPlatformWidget again;
    QWidget* tree = static_cast<QWidget*>(m_world->contacts()->orgTreeView());
    QVERIFY(tree);
    QCOMPARE(tree->parentWidget()->objectName(), QStringLiteral("orgpage"));
}

void tst_ActionBarAndPanels::serviceLinks() {
    CustomerServiceInfoWidget panel;
    QCOMPARE(panel.width(), 141);
    QSignalSpy ended(&panel, &CustomerServiceInfoWidget::endSession);
    QSignalSpy help(m_world->signalHub.get(), &Qv_PublicSignal::sigGuideHelpClicked);
    QSignalSpy advice(&panel, &CustomerServiceInfoWidget::feedbackRequested);

    QEvent enter(QEvent::Enter);
    // sendEvent() delivers at once, so the hover colour can be read on the next line without
    // running the event loop.
    QApplication::sendEvent(panel.feedbackLabel(), &enter);
    QVERIFY(panel.feedbackLabel()->styleSheet().contains(QStringLiteral("#0aa8e3")));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.feedbackLabel(), &leave);
    QVERIFY(panel.feedbackLabel()->styleSheet().contains(QStringLiteral("#535353")));

    // The links act on the press, without a release, and the one that ends the talk takes the
    // right button too.
    QTest::mousePress(panel.finishTalkLabel(), Qt::RightButton);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended[0][0].value<UserChatWidgetType>(), USER_CHAT_WIDGET);
    QCOMPARE(ended[0][1].toString(), CustomerService::customerServiceChatId());
    QTest::mousePress(panel.feedbackLabel(), Qt::LeftButton);
    QTest::mousePress(panel.helpLabel(), Qt::LeftButton);
    QCOMPARE(advice.size(), 1);
    QCOMPARE(help.size(), 1);
    // Still 1 from the first press: neither feedback nor help ends the session.
    QCOMPARE(ended.size(), 1);
}

QTEST_MAIN(tst_ActionBarAndPanels)
#include "tst_ActionBarAndPanels.moc"
