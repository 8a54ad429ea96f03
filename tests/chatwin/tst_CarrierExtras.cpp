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
// The type is a parameter because the hub keeps a recent row by id and type together.
ActContactInfo latelyRow(const QString& id, int type) {
    ActContactInfo r;
    r.id = id;
    r.groupType = type;
    r.time = 100;
    return r;
}
} // namespace

// Each test builds a FakePagesCarrier whose fake pages write the calls they get into the world's
// log. Tests clear that log after opening conversations, so that it holds only what the tested
// step caused. Timer ticks, popup signals and picks are triggered by hand, which keeps the results
// independent of timing.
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
    // A QPointer because the form closes the popup itself in some tests; it then turns null and
    // the delete in cleanup() does nothing.
    QPointer<MsgEditorFaceWidget> m_panel;
};

// The world is not loaded here, so that a test can add recent rows before it calls load().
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
    // The slot is called directly, so the test need not wait for the timer. Twelve ticks make
    // three rounds of four positions, each at most 5 pixels from the origin; the thirteenth must
    // leave the window where it began.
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
    // Five ticks here and seven below make the twelve of one shake, which ends at its first origin
    // (100, 100). Had the second request restarted it, seven ticks would leave the window at (295,
    // 300), still shaking.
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
    // The toolbar's point: x from the screen's left edge (from its right edge when negative),
    // except the far values, which are relative to the page; y relative to the page.
    QTest::addColumn<int>("toolX");
    QTest::addColumn<int>("toolY");
    QTest::addColumn<QString>("rule");
    QTest::newRow("inside") << 50 << 300 << "offset";
    // The panel would start 182 pixels right of this point, 318 short of the screen's right edge,
    // and needs 400, so it has to be pushed back.
    QTest::newRow("window near the right edge") << -500 << 300 << "right";
    QTest::newRow("past the right edge") << 100000 << 300 << "right";
    QTest::newRow("left of the origin") << -100000 << 300 << "left";
    QTest::newRow("above the top") << 50 << -100000 << "top";
    QTest::newRow("below the bottom") << 50 << 100000 << "bottom";
}

// The panel opens right of the emoticon button, its bottom 49 pixels below the toolbar's point,
// and always whole on the screen.
void tst_CarrierExtras::popupGeometry() {
    QFETCH(int, toolX);
    QFETCH(int, toolY);
    QFETCH(QString, rule);
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    QWidget* page = m_world->page(10001, "zhang")->page();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Far values are used as page coordinates unchanged, while the near ones are first turned from
    // a screen position into the page's coordinates, so the rows hold wherever the window was
    // placed.
    const bool far = qAbs(toolX) == 100000;
    const int x =
        far ? toolX
            : page->mapFromGlobal(QPoint(toolX < 0 ? screen.right() + toolX : screen.left() + toolX, 0)).x();
    // Must be set before the click below, since the form asks the page for this point when it
    // opens the popup.
    m_world->page(10001, "zhang")->toolBar = QPoint(x, toolY);
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    // The panel is a window of its own with screen coordinates, so the expected point is mapped to
    // the screen too.
    const QPoint g = page->mapToGlobal(QPoint(x, toolY));
    const QRect r = m_panel->geometry();
    QCOMPARE(r.size(), QSize(400, 250));
    QVERIFY2(screen.contains(r),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    if (rule == "offset" || rule == "right") {
        // The panel is 250 high and starts 200 above the point. QRect counts its last row as
        // inside, which puts the bottom at 49 below the point.
        QCOMPARE(r.top(), g.y() - 250 + 50);
        // QRect::right() is the last column inside the screen, hence the 1: with a right edge of
        // 1919 the panel spans 1520 to 1919.
        QCOMPARE(r.left(), rule == "offset" ? g.x() + 182 : screen.right() - 400 + 1);
    } else if (rule == "left") {
        QCOMPARE(r.left(), screen.left());
    } else {
        // The same counting applies vertically: a bottom edge of 1079 gives a top of 830. These
        // rows keep an ordinary x, so the 182 offset still holds.
        QCOMPARE(r.top(), rule == "top" ? screen.top() : screen.bottom() - 250 + 1);
        QCOMPARE(r.left(), g.x() + 182);
    }
}

void tst_CarrierExtras::emoticonGoesToTheCurrentConversation() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    form.selectChat(10001, "li"); // the popup was opened for zhang
    // Drops the entries from opening the two conversations, leaving only what the pick does.
    m_world->log.clear();
    emit m_panel->oneFaceLabelPressed(QStringLiteral(":/faceimages/faceimages/[001].gif"));
    // The target is looked up at the moment of the pick. The focus comes after the emoticon, so
    // typing can go on in the same editor.
    QCOMPARE(m_world->log, (QStringList{"li: emoticon :/faceimages/faceimages/[001].gif", "li: focus"}));
    QVERIFY(!form.emoticonPopup());
    form.handleEmoticonBtnClicked(false);
    m_panel = form.emoticonPopup();
    QVERIFY(m_panel);
    // Losing the focus closes the popup just as a pick does, but without inserting anything.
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
    // The page that reported the change is told as well, and the entries follow the order in which
    // the pages were opened.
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
    // One entry although two open pages carry this id: the search stops at the first match.
    QCOMPARE(m_world->log, QStringList{"zhang: clear"});
    QCOMPARE(m_world->page(10001, "zhang")->chatType(), 10001);
}

void tst_CarrierExtras::historyDeletedElsewhereClearsTheOpenPage() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    m_world->log.clear();
    // Called through the ChatCarrierRecords base. Only the page with this id is cleared; zhang's
    // page, also open, gets no call.
    static_cast<ChatCarrierRecords&>(form).clearChatRecord("g1");
    QCOMPARE(m_world->log, QStringList{"g1: clear"});
}

void tst_CarrierExtras::groupsTabWithoutGroups() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    form.slotMsgActBarSwitch(ACTBAR_GROUPS);
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QStringLiteral("目前无群组"));
    // Index 3 is the empty page, shared by the tabs that have nothing to show; only its text
    // changes, as the contacts tab shows below.
    QCOMPARE(form.detailInfo()->stack()->currentIndex(), 3);
    QVERIFY(!form.isChatPageShown());
    form.slotMsgActBarSwitch(ACTBAR_CONTACTS);
    QCOMPARE(form.detailInfo()->label("mudi_nulllabel")->text(), QStringLiteral("目前无外部联系人"));
}

void tst_CarrierExtras::recentTabOpensTheFirstRecentChat() {
    QVERIFY(m_world->hub.addRecent(latelyRow("li", 10001)));
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    // Leaves the chat page first, so that the recent tab has to bring it back as well as open a
    // conversation.
    form.slotMsgActBarSwitch(ACTBAR_ORG);
    QVERIFY(!form.isChatPageShown());
    form.slotMsgActBarSwitch(ACTBAR_LATELY);
    QVERIFY(form.isChatPageShown());
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("li"));
    // From here on the current conversation is held, so findOrAddChat() adds zhang as a second
    // entry while li stays current.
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
    // Only the start is compared, since the rest of the label is not this test's concern.
    QVERIFY(form.detailInfo()->label("mudi_departnameshow")->text().startsWith(QStringLiteral("公司")));
}

void tst_CarrierExtras::pickedObjectShowsTheDetailPage() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    emit m_world->signalHub->sigImChatObjInfo(QStringLiteral("zhang"), IM_UNIT_PERSON);
    QVERIFY(!form.isChatPageShown());
    QCOMPARE(m_world->requests.userRequests, QStringList{"zhang"});
    // What this update does depends on the page in front. While the detail page shows, the label
    // stays empty; once the stack is turned back to the chat page, the same signal switches to the
    // empty page and sets its text.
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
    // The user's own id leads to the profile rather than a card, the same result as pressing the
    // head in the bar.
    form.showUserInfoWin(getUserId());
    QCOMPARE(ops.ownProfiles, 2);
    form.showUserInfoWin(QStringLiteral("zhang"));
    QCOMPARE(ops.cards, QStringList{"zhang"});
    // Still 2: a colleague's id opens a card and leaves the own profile alone.
    QCOMPARE(ops.ownProfiles, 2);
}

// A colleague picked in the window's quick search opens the conversation through the contacts hub.
void tst_CarrierExtras::searchPickOpensTheConversation() {
    QVERIFY(m_world->load());
    FakePagesCarrier form(*m_world);
    const QList<SearchWidget*> fields = form.findChildren<SearchWidget*>();
    // Exactly one field may exist, otherwise first() could pick one that is not the window's quick
    // search.
    QCOMPARE(fields.size(), 1);
    // The spy sits on the contacts hub, not on the form, so a form that opened the page directly
    // would fail here.
    QSignalSpy chats(m_world->contacts(), &Im_UserListManager::sigChatTo);
    emit fields.first()->sigSearchSelected(IM_KIND_USER, QStringLiteral("zhang"));
    QCOMPARE(chats.size(), 1);
    QCOMPARE(chats[0][0].value<UserChatWidgetType>(), USER_CHAT_WIDGET);
    QCOMPARE(chats[0][1].toString(), QStringLiteral("zhang"));
}

QTEST_MAIN(tst_CarrierExtras)
#include "tst_CarrierExtras.moc"
