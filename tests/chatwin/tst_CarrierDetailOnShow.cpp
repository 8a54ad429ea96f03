// The chat window's detail page is made when it is first shown or asked for, and the widgets made
// inside the window take the window's sheet instead of a copy of their own, with the same pixels.
#include <QStackedWidget>
#include <QTest>

#include "CarrierFormKit.h"
#include "app/CommonUtils.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"

namespace {
// Answers a detail request for whichever group id is asked, with "me" as creator and one of three
// members. The name is the text that the group page's label is checked against.
ActGroupDetailMemRsp groupDetail(const QString& id) {
    ActGroupDetailMemRsp rsp;
    rsp.isSucceed = true;
    rsp.groupId = id;
    rsp.detail.id = id;
    rsp.detail.name = QStringLiteral("项目群");
    rsp.detail.creatorId = QStringLiteral("me");
    for (const char* u : {"me", "zhang", "li"}) {
        GroupMemberInfo m;
        m.groupId = id;
        m.userId = QLatin1String(u);
        rsp.members << m;
    }
    return rsp;
}

QString imSheet() { return readTextFile(QStringLiteral(":/qss/qss/im.qss")); }

// Counts pages at any depth without calling detailInfo(), which would itself make the page and
// spoil the count.
int detailPages(const QWidget& form) { return form.findChildren<MsgUnitDetailInfo*>().size(); }

// Pending events run first, so that a sheet or page change made just before is laid out when the
// picture is taken.
QImage grabbed(QWidget* w) {
    QCoreApplication::processEvents();
    return w->grab().toImage();
}
} // namespace

// The tests drive a FakePagesCarrier over a loaded CarrierWorld. One triggers each way of reaching
// the detail page and counts the pages made; the other two compare rendered pictures with and
// without style sheets, because inheritance of a sheet shows only in the pixels.
class tst_CarrierDetailOnShow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void madeWhenAskedFor_data();
    void madeWhenAskedFor();
    void windowLooksAsWithCopiesOfItsSheet_data();
    void windowLooksAsWithCopiesOfItsSheet();
    void pageMadeOnItsOwnKeepsItsSheet();

private:
    std::unique_ptr<CarrierWorld> m_world;
};

void tst_CarrierDetailOnShow::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    m_world = std::make_unique<CarrierWorld>();
    QVERIFY(m_world->load());
    // Without this answer the group row would have no name to show in its label.
    m_world->requests.groupAnswer = groupDetail;
}

void tst_CarrierDetailOnShow::cleanup() { m_world.reset(); }

// Shared by both data-driven tests and passed through int columns, because the enum is not
// registered as a metatype.
enum Ask {
    NothingAsked,
    Restored,
    RecentTab,
    PersonPicked,
    GroupChanged,
    GroupsTab,
    ContactsTab,
    OrgTab,
    StackTurned
};

// Rows with made set to false use -1 and empty strings, which are not looked at since the test
// returns early. An empty label in a made row skips the text check only.
void tst_CarrierDetailOnShow::madeWhenAskedFor_data() {
    QTest::addColumn<int>("ask");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("page");      // the detail page's stack index once made
    QTest::addColumn<QString>("label"); // an object name and the text it then shows
    QTest::addColumn<QString>("text");
    QTest::newRow("minimised, nothing asked") << int(NothingAsked) << false << -1 << QString() << QString();
    QTest::newRow("restored on a conversation") << int(Restored) << false << -1 << QString() << QString();
    QTest::newRow("recent tab, no recent chats") << int(RecentTab) << true << 3 << "mudi_nulllabel"
                                                 << "目前无最近联系人";
    QTest::newRow("a person picked") << int(PersonPicked) << true << 0 << QString() << QString();
    QTest::newRow("a group changed meanwhile") << int(GroupChanged) << true << 2 << "mudi_groupnamelabel"
                                               << "项目群";
    QTest::newRow("groups tab") << int(GroupsTab) << true << 3 << "mudi_nulllabel"
                                << "目前无群组";
    QTest::newRow("contacts tab") << int(ContactsTab) << true << 3 << "mudi_nulllabel"
                                  << "目前无外部联系人";
    QTest::newRow("organisation tab") << int(OrgTab) << true << 1 << QString() << QString();
    QTest::newRow("subject turned to it") << int(StackTurned) << true << 0 << QString() << QString();
}

void tst_CarrierDetailOnShow::madeWhenAskedFor() {
    QFETCH(int, ask);
    QFETCH(bool, made);
    QFETCH(int, page);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FakePagesCarrier form(*m_world);
    form.resize(900, 600);
    // An open conversation keeps the subject area on the chat page, so the detail page is not
    // needed merely because the window exists.
    form.selectChat(10001, "zhang");
    form.showMinimized();
    QCoreApplication::processEvents();
    // The starting point: selecting a chat and minimising the window have made no page, so a page
    // found later comes from the trigger below.
    QCOMPARE(detailPages(form), 0);
    switch (Ask(ask)) {
    case NothingAsked:
        break;
    case Restored:
        form.showNormal();
        break;
    case RecentTab:
        form.slotMsgActBarSwitch(ACTBAR_LATELY);
        break;
    case PersonPicked:
        emit m_world->signalHub->sigImChatObjInfo(QStringLiteral("zhang"), IM_UNIT_PERSON);
        break;
    case GroupChanged:
        // The update signal makes and fills the group page but leaves the conversation in front,
        // as the last check of this test confirms.
        emit m_world->signalHub->sigImChatObjInfoUpd(QStringLiteral("g1"), IM_UNIT_GROUP_CHANGED);
        break;
    case GroupsTab:
        form.slotMsgActBarSwitch(ACTBAR_GROUPS);
        break;
    case ContactsTab:
        form.slotMsgActBarSwitch(ACTBAR_CONTACTS);
        break;
    case OrgTab:
        form.slotMsgActBarSwitch(ACTBAR_ORG);
        break;
    case StackTurned:
        // Turns the stack directly, without going through the form's own slots; index 1 is the
        // detail page, index 0 the chat page.
        form.subjectStack()->setCurrentIndex(1);
        break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(detailPages(form), made ? 1 : 0);
    if (!made)
        return;
    MsgUnitDetailInfo* detail = form.findChild<MsgUnitDetailInfo*>();
    // findChild() picks up the existing page before detailInfo() is first called here, so a second
    // page made by that call would be a different pointer.
    QCOMPARE(form.detailInfo(), detail); // made once
    QCOMPARE(detail->stack()->currentIndex(), page);
    if (!label.isEmpty())
        QCOMPARE(detail->label(label.toLatin1().constData())->text(), text);
    // Picking a person sends exactly one request for that person's details.
    if (ask == PersonPicked)
        QCOMPARE(m_world->requests.userRequests, QStringList{"zhang"});
    form.showNormal();
    // Retries for a while, as restoring a minimised window may take the window system some time.
    QTRY_VERIFY(detail->isVisible() == (ask != GroupChanged)); // an update alone turns no page
}

// The window against the same window with the copies of its sheet that its action bar and detail
// page set on themselves before: the same pixels, and different without the window's own sheet.
void tst_CarrierDetailOnShow::windowLooksAsWithCopiesOfItsSheet_data() {
    QTest::addColumn<int>("ask");
    QTest::newRow("conversation") << int(NothingAsked);
    QTest::newRow("group page") << int(GroupChanged);
    QTest::newRow("empty page") << int(ContactsTab);
    QTest::newRow("organisation page") << int(OrgTab);
}

void tst_CarrierDetailOnShow::windowLooksAsWithCopiesOfItsSheet() {
    QFETCH(int, ask);
    FakePagesCarrier form(*m_world);
    form.resize(900, 600);
    form.selectChat(10001, "zhang");
    // GroupChanged only names the row here: the signal sent is sigImChatObjInfo, which does turn
    // to the detail page, unlike the update signal used in the test above.
    if (ask == ContactsTab)
        form.slotMsgActBarSwitch(ACTBAR_CONTACTS);
    else if (ask == OrgTab)
        form.slotMsgActBarSwitch(ACTBAR_ORG);
    else if (ask == GroupChanged)
        emit m_world->signalHub->sigImChatObjInfo(QStringLiteral("g1"), IM_UNIT_GROUP);
    QCOMPARE(form.isChatPageShown(), ask == NothingAsked);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Confirms that the first picture shows a bar styled by the window alone; with a sheet of its
    // own the comparison would prove nothing.
    QVERIFY(form.actionBar()->styleSheet().isEmpty());
    const QImage after = grabbed(&form);

    const QString sheet = imSheet();
    form.actionBar()->setStyleSheet(sheet);
    // In the conversation row this call makes the page, which stays hidden behind the chat page
    // and so must not alter the picture.
    form.detailInfo()->setStyleSheet(sheet);
    const QImage before = grabbed(&form);
    QCOMPARE(after.size(), before.size());
    // QImage compares the pixel contents, so a single differing pixel fails the row.
    QVERIFY(after == before);

    // The copies go first, because a child with its own copy would stay styled after the window
    // lost its sheet. The picture must now differ, which shows that the comparison above can
    // notice a missing sheet.
    form.actionBar()->setStyleSheet(QString());
    form.detailInfo()->setStyleSheet(QString());
    form.setStyleSheet(QString());
    QVERIFY(grabbed(&form) != after);
}

void tst_CarrierDetailOnShow::pageMadeOnItsOwnKeepsItsSheet() {
    // With no chat window above it there is no sheet to inherit, so the page has to set one on
    // itself.
    MsgUnitDetailInfo page(m_world->requests, m_world->stores());
    page.resize(600, 500); // on the person's page, with its buttons
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.styleSheet(), imSheet());
    const QImage styled = grabbed(&page);
    page.setStyleSheet(QString());
    QVERIFY(grabbed(&page) != styled);
}

QTEST_MAIN(tst_CarrierDetailOnShow)
#include "tst_CarrierDetailOnShow.moc"
