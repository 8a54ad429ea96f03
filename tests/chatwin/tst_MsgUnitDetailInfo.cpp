// The detail page: pages and flags, one profile or group request per id, what a reply fills
// in, member order, the owner's buttons and the questions before dissolving or leaving.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "ChatWinTestKit.h"
#include "contacts/Im_UserItemData.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/chatwin/MsgUnitDetailInfoGroupItem.h"
#include "im/chatwin/ServerChatWinRequests.h"
#include "im/groupacts/GroupActionRecords.h"
#include "login/ActUserGet.h"
#include "tests/support/FakeGroupOpMaker.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
// Builds a successful reply. The id goes into uuid and into the nickname, so "zhang" shows as
// 昵称zhang and a test can tell whose reply filled the page. The account user.id stays 1001 for
// everyone. No department is set here, so whatever the department label shows has to come from the
// contact store.
ActUserGetRsp profile(const QString& id, int sex, const QString& manager = QString()) {
    ActUserGetRsp rsp;
    rsp.isSucced = true;
    rsp.user.uuid = id;
    rsp.user.id = QStringLiteral("1001");
    rsp.user.nick_name = QStringLiteral("昵称") + id;
    rsp.user.sex = sex;
    rsp.user.mobile = QStringLiteral("13800000000");
    rsp.user.email = QStringLiteral("a@b.c");
    rsp.user.job_name = QStringLiteral("工程师");
    rsp.user.summary = QStringLiteral("简介");
    rsp.user.manager_id = manager;
    return rsp;
}

// Members keep the order in which they are passed, which the row order test depends on. The group
// id is written to the reply, to its detail and to each member. The creator need not be among the
// members.
ActGroupDetailMemRsp groupReply(const QString& id, const QString& creator, const QStringList& members) {
    ActGroupDetailMemRsp rsp;
    rsp.isSucceed = true;
    rsp.groupId = id;
    rsp.detail.id = id;
    rsp.detail.name = QStringLiteral("群") + id;
    rsp.detail.creatorId = creator;
    // A fixed time with one-digit parts, so the expected label text can be a literal and also
    // proves the zero padding: 3, 4, 5 becomes 03:04:05.
    rsp.detail.createDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    for (const QString& m : members) {
        GroupMemberInfo g;
        g.groupId = id;
        g.userId = m;
        rsp.members << g;
    }
    return rsp;
}

} // namespace

// The tests drive a page through fake requests that keep each started callback under its id.
// Calling such a callback plays the reply at once, so a test decides when, whether and in which
// order replies arrive, without an event loop. The last test is the exception: it uses the real
// requests against a local HTTP server.
class tst_MsgUnitDetailInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneProfileRequestPerId();
    void failedFetchesLeaveNoPendingEntry();
    void profileFillsThePersonPage();
    void sexIndication_data();
    void sexIndication();
    void groupMembersShowLastOnTop();
    void ownerButtons_data();
    void ownerButtons();
    void organisationTabShowsTheLastPick();
    void noGroupKeepsOtherPages();
    void departmentCounts();
    void departmentChatOnlyInOwnDepartment();
    void dissolvingAndLeavingAskFirst_data();
    void dissolvingAndLeavingAskFirst();
    void destroyedPageIsNotCalledBack();
    void finishedManageReloadsTheGroup();
    void realProfileRequestAsksTheStoreThenTheServer();

private:
    // Looks the fake up through the world on each call, because init() builds a new world for
    // every test row. A reference kept from an earlier row would dangle.
    FakeChatWinRequests& requests() { return m_world->requests; }

    std::unique_ptr<ChatWinWorld> m_world;
    // Unlike the world, this lives as long as the test object, so init() has to empty its list or
    // one row's operations would be counted in the next.
    FakeGroupOpMaker m_groupOps; // the dissolves and leaves the pages start
};

// Runs before every test function and every data row. A failed load makes Qt Test skip the
// function that would have followed.
void tst_MsgUnitDetailInfo::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    m_world = std::make_unique<ChatWinWorld>();
    QVERIFY(m_world->load());
    m_groupOps.started.clear();
}

// The pages hold on to the world's requests and stores. Each page is gone by the time its test
// function returns, so the world can be dropped here without leaving a page behind that refers to
// it.
void tst_MsgUnitDetailInfo::cleanup() { m_world.reset(); }

// A second pick of the same id while its request is running must not send another one. Once the
// reply is in, the same id is asked for again: two picks before the reply and one after it give
// two requests, not three and not one. Groups follow the same rule with their own pending entries.
void tst_MsgUnitDetailInfo::oneProfileRequestPerId() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("zhang", IM_UNIT_PERSON);
    page.showUnitInfo("zhang", IM_UNIT_PERSON);
    QCOMPARE(requests().userRequests, QStringList{"zhang"});
    QCOMPARE(page.stack()->currentIndex(), 0);
    QCOMPARE(page.pendingUserGets(), 1);
    // The callback runs inside this call, so the pending count can be checked on the next line
    // without waiting.
    requests().userGets["zhang"](profile("zhang", 2));
    QCOMPARE(page.pendingUserGets(), 0);
    page.showUnitInfo("zhang", IM_UNIT_PERSON);
    QCOMPARE(requests().userRequests.size(), 2);

    page.showUnitInfo("g1", IM_UNIT_GROUP);
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    QCOMPARE(requests().groupRequests, QStringList{"g1/2"});
}

// A failed reply has to remove its pending entry too. If "li" stayed pending, the next pick of li
// would be taken for a duplicate and the profile could never be fetched again.
void tst_MsgUnitDetailInfo::failedFetchesLeaveNoPendingEntry() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("zhang", IM_UNIT_PERSON);
    requests().userGets["zhang"](profile("zhang", 2));
    page.showUnitInfo("li", IM_UNIT_PERSON);
    // A default-constructed reply serves as the failure. It carries none of the requested id, so
    // the entry has to be found by the id that was asked for.
    ActUserGetRsp failed;
    requests().userGets["li"](failed);
    QCOMPARE(page.pendingUserGets(), 0);
    QCOMPARE(page.label("mudi_namelabel")->text(), QStringLiteral("昵称zhang")); // unchanged
    page.showUnitInfo("li", IM_UNIT_PERSON);                                     // asks again
    QCOMPARE(requests().userRequests, (QStringList{"zhang", "li", "li"}));

    page.showUnitInfo("g1", IM_UNIT_GROUP);
    requests().groupGets["g1"](ActGroupDetailMemRsp());
    QCOMPARE(page.pendingGroupGets(), 0);
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    QCOMPARE(requests().groupRequests.size(), 2);
}

// Three profiles are shown on one page in turn, so that a value which cannot be resolved must also
// clear what the previous person left in the label.
void tst_MsgUnitDetailInfo::profileFillsThePersonPage() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("wang", IM_UNIT_PERSON);
    // The reply names the manager by id only. The page looks "zhang" up in the contacts and shows
    // 张伟. The departments are looked up as well, and someone in two of them gets both names joined
    // by " ; ".
    requests().userGets["wang"](profile("wang", 2, "zhang"));
    QCOMPARE(page.userId(), QStringLiteral("wang"));
    QCOMPARE(page.label("mudi_accountlabel")->text(), QStringLiteral("1001"));
    QCOMPARE(page.label("mudi_mobilelabel")->text(), QStringLiteral("13800000000"));
    QCOMPARE(page.label("mudi_positionlabel")->text(), QStringLiteral("工程师"));
    QCOMPARE(page.label("mudi_departmentlabel")->text(), QStringLiteral("研发 ; 运营"));
    QCOMPARE(page.label("mudi_leaderlabel")->text(), QStringLiteral("张伟"));
    QCOMPARE(page.label("mudi_profilelabel")->text(), QStringLiteral("简介"));

    page.showUnitInfo("zhao", IM_UNIT_PERSON);
    // The manager id "nobody" matches no contact, so the leader label must become empty instead of
    // keeping 张伟 from the profile before.
    requests().userGets["zhao"](profile("zhao", 2, "nobody"));
    QCOMPARE(page.label("mudi_departmentlabel")->text(), QStringLiteral("运营"));
    QCOMPARE(page.label("mudi_leaderlabel")->text(), QString());

    page.showUnitInfo("ghost", IM_UNIT_PERSON);
    // This id is not in the contact store at all: the profile still arrives, but 运营 from the
    // previous person must disappear.
    requests().userGets["ghost"](profile("ghost", 2));
    QCOMPARE(page.label("mudi_departmentlabel")->text(), QString());
}

// The label shows either a text or a picture, never both. Code 7 is none of the handled values, so
// it expects the text that the preceding profile left there.
void tst_MsgUnitDetailInfo::sexIndication_data() {
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");
    QTest::newRow("unknown") << 0 << "未知" << false;
    QTest::newRow("female") << 1 << "" << true;
    QTest::newRow("male") << 2 << "" << true;
    QTest::newRow("other code keeps the previous text") << 7 << "未知" << false;
}

void tst_MsgUnitDetailInfo::sexIndication() {
    QFETCH(int, sex);
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("li", IM_UNIT_PERSON);
    // Gives the label a known starting state, 未知 without a picture. The row with code 7 needs it:
    // li sets 未知, zhang's 7 changes nothing, and 未知 is still there.
    requests().userGets["li"](profile("li", 0));
    page.showUnitInfo("zhang", IM_UNIT_PERSON);
    requests().userGets["zhang"](profile("zhang", sex));
    QTEST(page.label("mudi_sexlabel")->text(), "text");
    // By value, a label without a picture returns a null pixmap, so isNull() works for every row.
    QTEST(!page.label("mudi_sexlabel")->pixmap(Qt::ReturnByValue).isNull(), "picture");
}

void tst_MsgUnitDetailInfo::groupMembersShowLastOnTop() {
    // The status of this contact shows up in the row text as the suffix (离职), although the reply
    // itself carries only the user id.
    m_world->contacts()->findUserItem("wang")->setStatus(1);
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    // Each member is placed above those already in the list: the reply order zhang, li, wang
    // becomes wang, li, zhang from row 0 down.
    requests().groupGets["g1"](groupReply("g1", "zhang", {"zhang", "li", "wang"}));
    QStringList names;
    for (int row = 0; row < page.memberList()->count(); ++row)
        names << static_cast<MsgUnitDetailInfoGroupItem*>(
                     page.memberList()->itemWidget(page.memberList()->item(row)))
                     ->nameText();
    QCOMPARE(names,
             (QStringList{QStringLiteral("王强(离职)"), QStringLiteral("李娜"), QStringLiteral("张伟")}));
    QCOMPARE(page.label("mudi_groupnamelabel")->text(), QStringLiteral("群g1"));
    // The creator arrives as an id and is shown by the contact's name.
    QCOMPARE(page.label("mudi_groupinfolabel")->text(), QStringLiteral("张伟 创建于 2026-01-02 03:04:05"));
    // Row 2 is the last row and belongs to zhang, the first member of the reply. The cast is
    // unchecked, so it relies on every row's widget being a MsgUnitDetailInfoGroupItem.
    const auto* top =
        static_cast<MsgUnitDetailInfoGroupItem*>(page.memberList()->itemWidget(page.memberList()->item(2)));
    QCOMPARE(top->departmentText(), QStringLiteral("研发"));
    QCOMPARE(page.memberList()->item(0)->sizeHint(), QSize(104, 26));
}

void tst_MsgUnitDetailInfo::ownerButtons_data() {
    QTest::addColumn<QString>("creator");
    QTest::addColumn<bool>("owner");
    QTest::newRow("own group") << "me" << true;
    QTest::newRow("someone else's") << "zhang" << false;
}

// Managing and dissolving are offered to the creator only, leaving and sending to both. The test
// asks isHidden() because the page is never shown, and isVisible() would be false for every
// button.
void tst_MsgUnitDetailInfo::ownerButtons() {
    QFETCH(QString, creator);
    QFETCH(bool, owner);
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    requests().groupGets["g1"](groupReply("g1", creator, {"me"}));
    QCOMPARE(!page.button("mudi_manageStaffPb")->isHidden(), owner);
    QCOMPARE(!page.button("mudi_dismissgroupPb")->isHidden(), owner);
    QVERIFY(!page.button("mudi_exitgroupPb")->isHidden());
    QVERIFY(!page.button("mudi_sendgroupmsgPb")->isHidden());
}

// Follows the stack index through a series of picks: a person is on page 0, the company on page 1
// and the empty page is 3. IM_UNIT_LAST_ORG_PICK returns to the last person or company picked and
// passes over groups.
void tst_MsgUnitDetailInfo::organisationTabShowsTheLastPick() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showNullPage(QStringLiteral("空"));
    page.switchPage(IM_UNIT_LAST_ORG_PICK);
    // Nothing has been picked yet, so there is nothing to return to and the empty page stays.
    QCOMPARE(page.stack()->currentIndex(), 3);
    page.showUnitInfo(QString(), IM_UNIT_COMPANY);
    QVERIFY(page.testAnyFlag({MsgUnitDetailInfo::FlagCompany}));
    QCOMPARE(page.unitKind(), 8);
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    QCOMPARE(page.unitKind(), 8); // a group pick keeps the organisation kind
    page.switchPage(IM_UNIT_LAST_ORG_PICK);
    QCOMPARE(page.stack()->currentIndex(), 1);
    page.showUnitInfo("li", IM_UNIT_PERSON);
    // Going to the group page in between must not replace li as the last organisation pick.
    page.switchPage(IM_UNIT_GROUP);
    page.switchPage(IM_UNIT_LAST_ORG_PICK);
    QCOMPARE(page.stack()->currentIndex(), 0);
    // Flags add up: showing another kind does not clear the earlier ones.
    QVERIFY(page.testAllFlags(
        {MsgUnitDetailInfo::FlagPerson, MsgUnitDetailInfo::FlagGroup, MsgUnitDetailInfo::FlagCompany}));
    // The empty list has its own rule: no flag of it is set, so "any" is false, while "all" holds
    // because nothing contradicts it.
    QVERIFY(!page.testAnyFlag({}));
    QVERIFY(page.testAllFlags({}));
}

// Losing the last group changes the text of the empty page and clears the group flag at once, but
// moves the stack to page 3 only if the group page is in front. Someone reading a person's page is
// not interrupted.
void tst_MsgUnitDetailInfo::noGroupKeepsOtherPages() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    page.showUnitInfo("li", IM_UNIT_PERSON);
    page.showNoGroup();
    QCOMPARE(page.stack()->currentIndex(), 0);
    QCOMPARE(page.label("mudi_nulllabel")->text(), QStringLiteral("目前无群组"));
    QVERIFY(!page.testAnyFlag({MsgUnitDetailInfo::FlagGroup}));
    page.switchPage(IM_UNIT_GROUP);
    page.showNoGroup();
    QCOMPARE(page.stack()->currentIndex(), 3);
}

// The heading reads name(online/members). With zhang set online, d1 has one of four, hence
// 研发(1/4). An unknown department id still moves the stack to page 1 but sets no department flag.
void tst_MsgUnitDetailInfo::departmentCounts() {
    m_world->contacts()->changeUserOnline("zhang", 1, 1, false);
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("nope", IM_UNIT_DEPT);
    QCOMPARE(page.stack()->currentIndex(), 1);
    QVERIFY(!page.testAnyFlag({MsgUnitDetailInfo::FlagDept}));
    page.showUnitInfo("d1", IM_UNIT_DEPT);
    QCOMPARE(page.label("mudi_departnameshow")->text(), QStringLiteral("研发(1/4)"));
    page.showUnitInfo(QString(), IM_UNIT_COMPANY);
    // The company is picked with an empty id, so the expected numbers are read from the root item
    // itself.
    Im_DirItem* root = m_world->contacts()->companyRootItem();
    QCOMPARE(page.label("mudi_departnameshow")->text(),
             QStringLiteral("公司(%1/%2)").arg(root->onlineCount()).arg(root->memberCount()));
}

// The user's own department d1 and the whole company open a chat; d2 only brings up a box and
// emits nothing.
void tst_MsgUnitDetailInfo::departmentChatOnlyInOwnDepartment() {
    QSignalSpy chats(m_world->contacts(), &Im_UserListManager::sigChatTo);
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("d2", IM_UNIT_DEPT);
    // A modal box holds the slot until it is answered, so the answerer must exist before the slot
    // is called.
    ModalBoxAnswerer boxes(QStringLiteral("确定"), nullptr); // every modal box
    page.slotDepartChat();
    QCOMPARE(chats.size(), 0);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.seen().first().contains(QStringLiteral("目前只能跟本部门聊天")));
    page.showUnitInfo("d1", IM_UNIT_DEPT);
    page.slotDepartChat();
    page.showUnitInfo(QString(), IM_UNIT_COMPANY);
    page.slotDepartChat();
    QCOMPARE(chats.size(), 2);
    QCOMPARE(chats[0][1].toString(), QStringLiteral("d1"));
    // The pick had no id, so the page has to supply the root's id c1 itself. The company chat uses
    // the same widget type as a department chat.
    QCOMPARE(chats[1][1].toString(), QStringLiteral("c1"));
    QCOMPARE(chats[1][0].value<UserChatWidgetType>(), DEPT_CHAT_WIDGET);
}

// Only 确定 may start the operation. The empty answer covers closing the box without choosing a
// button.
void tst_MsgUnitDetailInfo::dissolvingAndLeavingAskFirst_data() {
    QTest::addColumn<bool>("dissolve");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("started");
    QTest::newRow("dissolve confirmed") << true << "确定" << 1;
    QTest::newRow("dissolve cancelled") << true << "取消" << 0;
    QTest::newRow("leave confirmed") << false << "确定" << 1;
    QTest::newRow("leave box closed") << false << "" << 0;
}

void tst_MsgUnitDetailInfo::dissolvingAndLeavingAskFirst() {
    QFETCH(bool, dissolve);
    QFETCH(QString, answer);
    // The last argument sends dissolves and leaves to the fake, which writes them down as text
    // such as "quit g1".
    MsgUnitDetailInfo page(requests(), m_world->stores(), nullptr, &m_groupOps);
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    requests().groupGets["g1"](groupReply("g1", "me", {"me"}));
    ModalBoxAnswerer boxes(answer, nullptr); // every modal box
    if (dissolve)
        page.slotDismissGroup();
    else
        page.slotExitGroup();
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.seen().first().contains(dissolve ? QStringLiteral("您即将解散这个群")
                                                   : QStringLiteral("您即将退出这个群")));
    // QTEST needs the same type as the data column, hence the cast to int.
    QTEST(int(m_groupOps.started.size()), "started");
    // Calling first() on an empty list is not allowed, and the rows without confirmation leave it
    // empty.
    if (!m_groupOps.started.isEmpty())
        QCOMPARE(m_groupOps.started.first(), QStringLiteral("%1 g1").arg(dissolve ? "delete" : "quit"));
}

// The page is deleted while a group and a profile request are both running. The fake still owns
// the two callbacks, so they can be called afterwards and must notice that their page is gone.
void tst_MsgUnitDetailInfo::destroyedPageIsNotCalledBack() {
    auto* page = new MsgUnitDetailInfo(requests(), m_world->stores());
    page->showUnitInfo("g1", IM_UNIT_GROUP);
    page->showUnitInfo("li", IM_UNIT_PERSON);
    delete page;
    requests().groupGets["g1"](groupReply("g1", "me", {"me", "li"}));
    requests().userGets["li"](profile("li", 1));
    QVERIFY(true); // reaching here without touching the freed page is the point
}

void tst_MsgUnitDetailInfo::finishedManageReloadsTheGroup() {
    MsgUnitDetailInfo page(requests(), m_world->stores());
    page.showUnitInfo("g1", IM_UNIT_GROUP);
    // The first request has to be answered before the reload. While it was pending, the second
    // request for g1 would be held back as a duplicate.
    requests().groupGets["g1"](groupReply("g1", "me", {"me"}));
    page.slotDealManageGroup(false, QStringLiteral("g1"));
    QCOMPARE(requests().groupRequests, (QStringList{"g1/2", "g1/2"}));
}

// The window's real requests: a colleague in the own store is answered from it before the start
// returns, anyone else by the server.
void tst_MsgUnitDetailInfo::realProfileRequestAsksTheStoreThenTheServer() {
    HttpTestServer server;
    QVERIFY(server.start());
    // The address is known only once the server has started, and the client must point at it
    // before the page asks for anything.
    pointClientAt(m_world->folder.path(), server.hostAndPort());
    server.script(QStringLiteral("/qtask/proxy/user/detail/ghost.json"),
                  HttpTestReply::json(R"({"result":0,"user":{"uuid":"ghost","nick_name":"新人"}})"));
    ServerChatWinRequests real(m_world->stores(), nullptr);
    MsgUnitDetailInfo page(real, m_world->stores());
    page.showUnitInfo("wang", IM_UNIT_PERSON);
    // No event loop has run since the pick, so a count of 0 means the answer came within the call.
    // The server's count of 0 confirms that it was not asked.
    QCOMPARE(page.pendingUserGets(), 0);
    QCOMPARE(page.label("mudi_namelabel")->text(), QStringLiteral("王强"));
    QCOMPARE(page.label("mudi_departmentlabel")->text(), QStringLiteral("研发 ; 运营"));
    QCOMPARE(server.requestCount(), 0);
    page.showUnitInfo("ghost", IM_UNIT_PERSON);
    QCOMPARE(page.pendingUserGets(), 1);
    // The reply comes over a socket, so the check must keep processing events until the entry is
    // gone; a plain comparison would still see 1.
    QTRY_COMPARE(page.pendingUserGets(), 0);
    QCOMPARE(page.label("mudi_namelabel")->text(), QStringLiteral("新人"));
    QCOMPARE(server.requestCount(), 1);
}

QTEST_MAIN(tst_MsgUnitDetailInfo)
#include "tst_MsgUnitDetailInfo.moc"
