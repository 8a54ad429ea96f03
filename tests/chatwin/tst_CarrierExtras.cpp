// The chat window's extras: the shake, the emoticon popup, the send-key mode, clearing a
// transcript, and the action-bar switches of the subject area.
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "CarrierFormKit.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/chatwin/SimpleHead.h"
#include "task/selectors/SearchWidget.h"
#include "ui/frame/RoundImageWidget.h"

namespace {
ActContactInfo latelyRow(const QString& id, int type) {
    ActContactInfo r;
    r.id = id;
    r.groupType = type;
    r.time = 100;
    return r;
}
} // namespace

class tst_CarrierExtras : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shakeVisitsTwelvePositions();
    void shakeRequestDuringAShakeIsIgnored();
    void popupGeometry_data();
    void popupGeometry();
    void emoticonGoesToTheCurrentConversation();
    void sendKeyReachesEveryPage();
    void clearingHistoryClearsTheFirstMatchOnly();
    void historyDeletedElsewhereClearsTheOpenPage();
    void groupsTabWithoutGroups();
    void recentTabOpensTheFirstRecentChat();
    void organisationTabShowsTheCompany();
    void pickedObjectShowsTheDetailPage();
    void headsOpenTheProfileOrTheCard();
    void searchPickOpensTheConversation();

private:
    std::unique_ptr<CarrierWorld> m_world;
    QPointer<MsgEditorFaceWidget> m_panel;
};

void tst_CarrierExtras::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    m_world = std::make_unique<CarrierWorld>();
}

void tst_CarrierExtras::cleanup() {
    delete m_panel;
    m_world.reset();
}

void tst_CarrierExtras::shakeVisitsTwelvePositions() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.move(100, 100);
    form.shakeCarrierWidget();
    QVERIFY(form.shakeRunning());
    QList<QPoint> visited;
    for (int tick = 0; tick < 13; ++tick) {
        form.slotShakeTimeout();
        visited << form.pos();
    }
    const QList<QPoint> round{QPoint(100, 95), QPoint(95, 95), QPoint(95, 100), QPoint(100, 100)};
    QCOMPARE(visited.mid(0, 12), round + round + round);
    QCOMPARE(visited.last(), QPoint(100, 100));
    QVERIFY(!form.shakeRunning());
}

void tst_CarrierExtras::shakeRequestDuringAShakeIsIgnored() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.move(100, 100);
    form.shakeCarrierWidget();
    for (int tick = 0; tick < 5; ++tick)
        form.slotShakeTimeout();
    form.move(300, 300); // a restart would take this as its origin
    form.shakeCarrierWidget();
    for (int tick = 0; tick < 7; ++tick)
        form.slotShakeTimeout();
    QCOMPARE(form.pos(), QPoint(100, 100));
    QVERIFY(!form.shakeRunning());
}

void tst_CarrierExtras::popupGeometry_data() {
    QTest::addColumn<int>("toolX"); // relative to the page, which sits at the window's left edge
    QTest::addColumn<QString>("rule");
    QTest::newRow("inside") << 100 << "offset";
    QTest::newRow("past the right edge") << 100000 << "right";
    QTest::newRow("left of the origin") << -100000 << "zero";
}

void tst_CarrierExtras::popupGeometry() {
    QFETCH(int, toolX);
    QFETCH(QString, rule);
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    m_world->page(10001, "zhang")->toolBar = QPoint(toolX, 300);
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    const QPoint g = m_world->page(10001, "zhang")->page()->mapToGlobal(QPoint(toolX, 300));
    const int a = QGuiApplication::primaryScreen()->availableGeometry().width();
    const QRect r = m_panel->geometry();
    QCOMPARE(r.size(), QSize(400, 250));
    QCOMPARE(r.top(), g.y() - 250 + 50);
    const int left = rule == "offset" ? g.x() + 182 : rule == "right" ? a - 400 : 0;
    QCOMPARE(r.left(), left);
}

void tst_CarrierExtras::emoticonGoesToTheCurrentConversation() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    form.selectChat(10001, "li"); // the popup was opened for zhang
    m_world->log.clear();
    emit m_panel->oneFaceLabelPressed(QStringLiteral(":/faceimages/faceimages/[001].gif"));
    QCOMPARE(m_world->log, (QStringList{"li: emoticon :/faceimages/faceimages/[001].gif", "li: focus"}));
    QVERIFY(!form.emoticonPopup());
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    emit m_panel->focusOutSignal();
    QVERIFY(!form.emoticonPopup());
}

void tst_CarrierExtras::sendKeyReachesEveryPage() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    m_world->log.clear();
    emit m_world->page(10001, "zhang")->sigChatBtmSendkeyChanged(1);
    QCOMPARE(m_world->log, (QStringList{"zhang: sendkey 1", "g1: sendkey 1"}));
}

void tst_CarrierExtras::clearingHistoryClearsTheFirstMatchOnly() {
    QVERIFY(m_world->load());
    m_world->groups["zhang"] = m_world->groups["g1"]; // a group that shares the user's id
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "zhang");
    m_world->log.clear();
    form.clearAppointWinChatRecord("zhang");
    QCOMPARE(m_world->log, QStringList{"zhang: clear"});
    QCOMPARE(m_world->page(10001, "zhang")->chatType(), 10001);
}

void tst_CarrierExtras::historyDeletedElsewhereClearsTheOpenPage() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    m_world->log.clear();
    static_cast<ChatCarrierRecords&>(form).clearChatRecord("g1");
    QCOMPARE(m_world->log, QStringList{"g1: clear"});
}

void tst_CarrierExtras::groupsTabWithoutGroups() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.slotMsgActBarSwitch(ACTBAR_GROUPS);
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QStringLiteral("目前无群组"));
    QCOMPARE(form.detailInfo()->stack()->currentIndex(), 3);
    QVERIFY(!form.isChatPageShown());
    form.slotMsgActBarSwitch(ACTBAR_CONTACTS);
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QStringLiteral("目前无外部联系人"));
}

void tst_CarrierExtras::recentTabOpensTheFirstRecentChat() {
    QVERIFY(m_world->hub.addRecent(latelyRow("li", 10001)));
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.slotMsgActBarSwitch(ACTBAR_ORG);
    QVERIFY(!form.isChatPageShown());
    form.slotMsgActBarSwitch(ACTBAR_LATELY);
    QVERIFY(form.isChatPageShown());
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("li"));
    QVERIFY(form.keepCurrentChat());
    bool wasOpen = false;
    form.findOrAddChat(10001, "zhang", wasOpen);
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("li")); // incoming records no longer change it
    QCOMPARE(form.entries().size(), 2);
}

void tst_CarrierExtras::organisationTabShowsTheCompany() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.slotMsgActBarSwitch(ACTBAR_ORG);
    QCOMPARE(form.detailInfo()->stack()->currentIndex(), 1);
    QVERIFY(form.detailInfo()->label("mudi_departnameshow")->text().startsWith(QStringLiteral("公司")));
}

void tst_CarrierExtras::pickedObjectShowsTheDetailPage() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    emit m_world->signalHub->sigImChatObjInfo(QStringLiteral("zhang"), IM_UNIT_PERSON);
    QVERIFY(!form.isChatPageShown());
    QCOMPARE(m_world->requests.userRequests, QStringList{"zhang"});
    emit m_world->signalHub->sigImChatObjInfoUpd(QString(), IM_UNIT_NO_RECENT_CHAT_LEFT);
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QString()); // not from the detail page
    form.subjectStack()->setCurrentIndex(0);
    emit m_world->signalHub->sigImChatObjInfoUpd(QString(), IM_UNIT_NO_RECENT_CHAT_LEFT);
    QVERIFY(!form.isChatPageShown());
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QStringLiteral("目前无最近联系人"));
}

// The own head of the action bar and a member's head open the own profile or the colleague's card.
void tst_CarrierExtras::headsOpenTheProfileOrTheCard() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    FakeChatWindowOps& ops = m_world->windowOps;
    QTest::mousePress(form.actionBar()->simpleHead()->head(), Qt::LeftButton);
    QCOMPARE(ops.ownProfiles, 1);
    form.showUserInfoWin(getUserId());
    QCOMPARE(ops.ownProfiles, 2);
    form.showUserInfoWin(QStringLiteral("zhang"));
    QCOMPARE(ops.cards, QStringList{"zhang"});
    QCOMPARE(ops.ownProfiles, 2);
}

// A colleague picked in the window's quick search opens the conversation through the contacts hub.
void tst_CarrierExtras::searchPickOpensTheConversation() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    const QList<SearchWidget*> fields = form.findChildren<SearchWidget*>();
    QCOMPARE(fields.size(), 1);
    QSignalSpy chats(m_world->contacts(), &Im_UserListManager::sigChatTo);
    emit fields.first()->sigSearchSelected(IM_KIND_USER, QStringLiteral("zhang"));
    QCOMPARE(chats.size(), 1);
    QCOMPARE(chats[0][0].value<UserChatWidgetType>(), USER_CHAT_WIDGET);
    QCOMPARE(chats[0][1].toString(), QStringLiteral("zhang"));
}

QTEST_MAIN(tst_CarrierExtras)
#include "tst_CarrierExtras.moc"
