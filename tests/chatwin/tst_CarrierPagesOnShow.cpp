// A conversation's header and page are made when it is first shown: the window shown or
// restored with the conversation in view, or its tab chosen. What is routed to it before waits
// and reaches the page, in order and by the same operation, when the page is made.
#include <QSignalSpy>
#include <QTest>

#include "CarrierFormKit.h"

namespace {
using RouteOp = void (MsgCarrierForm::*)(const MsgInformation&);

// "recv m1": the window operation and the record's id.
void route(MsgCarrierForm& form, const QString& chatId, const QString& step) {
    const QString op = step.section(QLatin1Char(' '), 0, 0);
    MsgInformation m = CarrierWorld::record(10001, chatId, step.section(QLatin1Char(' '), 1));
    RouteOp call = &MsgCarrierForm::showSysNotice;
    if (op == QLatin1String("recv"))
        call = &MsgCarrierForm::showRecvMsg;
    else if (op == QLatin1String("center"))
        call = &MsgCarrierForm::showCenterNotice;
    else if (op == QLatin1String("sent"))
        call = &MsgCarrierForm::refreshSentMsg;
    else if (op == QLatin1String("ack"))
        call = &MsgCarrierForm::applySendAck;
    else if (op == QLatin1String("tip"))
        call = &MsgCarrierForm::showSysTip;
    else if (op == QLatin1String("file"))
        m.msgType = MSG_TRANSFER;
    (form.*call)(m);
}

// The conversation's entry has its header and page, each in the place of its stand-in.
bool madeInPlace(const MsgCarrierForm& form, const MsgChatEntry* e) {
    return e && e->made && e->link && e->header && e->headSlot == e->header &&
           form.pageStack()->indexOf(e->page) == form.headStack()->indexOf(e->header) &&
           form.pageStack()->indexOf(e->page) >= 0;
}
} // namespace

class tst_CarrierPagesOnShow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void routedWhileOutOfSightReachesThePageWhenShown_data();
    void routedWhileOutOfSightReachesThePageWhenShown();
    void onlyTheConversationInViewIsMade();
    void shownWindowMakesTheNewConversationAtOnce();
    void closedOrClearedBeforeShownLeavesNothingToDraw();
    void headerIsMadeFromTheHubWhenShown();

private:
    std::unique_ptr<CarrierWorld> m_world;
};

void tst_CarrierPagesOnShow::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    setSessionSettings({});
    m_world = std::make_unique<CarrierWorld>();
    QVERIFY(m_world->load());
}

void tst_CarrierPagesOnShow::cleanup() {
    setSessionSettings({});
    m_world.reset();
}

void tst_CarrierPagesOnShow::routedWhileOutOfSightReachesThePageWhenShown_data() {
    QTest::addColumn<bool>("minimised"); // else never shown yet
    QTest::addColumn<QString>("reveal");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<int>("flashes");
    const QStringList all{"recv m1", "center m2", "sent m3", "ack m4", "tip m5", "notice m6", "file m7"};
    const QStringList allDrawn{"zhang: record m1", "zhang: center m2", "zhang: failed m3", "zhang: ack m4",
                               "zhang: tip m5",    "zhang: notice m6", "zhang: record m7"};
    QTest::newRow("minimised, restored") << true << "restore" << all << allDrawn << 6;
    QTest::newRow("minimised, opened by the user")
        << true << "select" << all << (QStringList(allDrawn) << "zhang: focus") << 6;
    QTest::newRow("new window, shown") << false << "show" << all << allDrawn << 6;
    QTest::newRow("minimised, nothing routed") << true << "restore" << QStringList() << QStringList() << 0;
    QTest::newRow("minimised, acknowledgements only") << true << "restore" << QStringList{"ack m1", "ack m2"}
                                                      << QStringList{"zhang: ack m1", "zhang: ack m2"} << 0;
}

// The chat manager's own road for a first incoming record: the window made, the conversation
// added and made current, the window minimised.
void tst_CarrierPagesOnShow::routedWhileOutOfSightReachesThePageWhenShown() {
    QFETCH(bool, minimised);
    QFETCH(QString, reveal);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, drawn);
    QFETCH(int, flashes);
    FakePagesCarrier form(*m_world);
    form.addAndSelectChat(10001, "zhang");
    if (minimised)
        form.showMinimized();
    for (const QString& step : steps)
        route(form, "zhang", step);
    QVERIFY(!m_world->page(10001, "zhang"));
    QVERIFY(m_world->log.isEmpty());
    MsgChatEntry* e = form.findChat("zhang", 10001);
    QVERIFY(e && !e->made && !e->link && !e->header);
    QCOMPARE(form.pageStack()->count(), 1);
    QCOMPARE(form.headStack()->count(), 1);
    // The task bar flashes as the records come, as it did with the page made.
    QCOMPARE(int(m_world->attention.flashes.size()), flashes);
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));

    if (reveal == QLatin1String("restore"))
        form.showNormal();
    else if (reveal == QLatin1String("select"))
        form.selectChat(10001, "zhang");
    else
        form.show();
    QVERIFY(madeInPlace(form, e));
    QCOMPARE(form.pageStack()->currentWidget(), m_world->page(10001, "zhang")->page());
    QCOMPARE(form.headStack()->currentWidget(), e->header.data());
    QCOMPARE(m_world->log, drawn);
    QVERIFY(e->waiting.isEmpty());
    // Made once: showing it again hands nothing twice.
    m_world->log.clear();
    form.showMinimized();
    form.showNormal();
    QVERIFY(m_world->log.isEmpty());
    QCOMPARE(m_world->pages.size(), 1);
}

void tst_CarrierPagesOnShow::onlyTheConversationInViewIsMade() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.setKeepCurrentChat(true);
    bool wasOpen = true;
    form.findOrAddChat(10001, "li", wasOpen);
    form.findOrAddChat(20001, "g1", wasOpen);
    QVERIFY(!wasOpen);
    QVERIFY(m_world->page(10001, "zhang"));
    QVERIFY(!m_world->page(10001, "li"));
    QVERIFY(!m_world->page(20001, "g1"));
    QCOMPARE(CarrierWorld::entryIds(form), (QStringList{"g1", "li", "zhang"}));
    QCOMPARE(form.windowTitleText(), QStringLiteral("多人会话中"));
    m_world->log.clear();
    route(form, "zhang", "recv z1");
    route(form, "li", "recv l1");
    route(form, "li", "tip l2");
    QCOMPARE(m_world->log, QStringList{"zhang: record z1"});
    // Users' updates skip a conversation not made: it is made from the hub when shown.
    m_world->log.clear();
    form.applyUserStatus("li", 3, 1);
    form.refreshUnreadNum(10001, "li");
    form.refreshOwnState();
    QCOMPARE(m_world->log, QStringList{"zhang: offline"});

    // The tabs keep the order of creation: zhang's page first, then li's, then the group's.
    int li = -1;
    QVERIFY(form.indexOfChat(li, 10001, "li"));
    m_world->log.clear();
    form.changeChatStackSelectIndex(li);
    MsgChatEntry* e = form.findChat("li", 10001);
    QVERIFY(madeInPlace(form, e));
    QCOMPARE(form.pageStack()->indexOf(e->page), 1);
    QCOMPARE(form.headStack()->currentWidget(), e->header.data());
    QCOMPARE(m_world->log, (QStringList{"li: record l1", "li: tip l2", "li: focus"}));
    QVERIFY(!m_world->page(20001, "g1"));
    QCOMPARE(form.pageStack()->count(), 3);
    QCOMPARE(form.headStack()->count(), 3);

    // Closing li shows the group's stand-in in its place: the group is made there (the current
    // conversation stays zhang, as choosing a tab did not change it).
    form.closeItem(10001, "li");
    MsgChatEntry* group = form.findChat("g1", 20001);
    QVERIFY(madeInPlace(form, group));
    QCOMPARE(form.currentEntry(), form.findChat("zhang", 10001));
    QCOMPARE(form.pageStack()->currentWidget(), group->page.data());
    QCOMPARE(form.headStack()->currentWidget(), group->header.data());
}

void tst_CarrierPagesOnShow::shownWindowMakesTheNewConversationAtOnce() {
    FakePagesCarrier form(*m_world);
    form.show();
    // A shown window with no conversation: the first one added is in view.
    form.addNewUserChatWinItem(10001, "zhang");
    QVERIFY(madeInPlace(form, form.findChat("zhang", 10001)));
    m_world->log.clear();
    route(form, "zhang", "recv m1");
    QCOMPARE(m_world->log, QStringList{"zhang: record m1"});
    // The user opens another: made as it is selected, before the focus goes to it.
    m_world->log.clear();
    form.selectChat(20001, "g1");
    QVERIFY(madeInPlace(form, form.findChat("g1", 20001)));
    QCOMPARE(m_world->log, QStringList{"g1: focus"});
    QCOMPARE(m_world->groupPages.size(), 1);
    QCOMPARE(m_world->groupPages.first().members.size(), 3);
}

void tst_CarrierPagesOnShow::closedOrClearedBeforeShownLeavesNothingToDraw() {
    FakePagesCarrier form(*m_world);
    form.addAndSelectChat(10001, "zhang");
    form.addNewUserChatWinItem(10001, "li");
    form.showMinimized();
    route(form, "zhang", "recv z1");
    route(form, "li", "recv l1");
    // The history of zhang was deleted: what waited for his page goes with it.
    form.clearChatRecord("zhang");
    QCOMPARE(form.closeChat("li", 10001), 1);
    QVERIFY(!form.hasChat(10001, "li"));
    form.showNormal();
    QVERIFY(madeInPlace(form, form.findChat("zhang", 10001)));
    QVERIFY(!m_world->page(10001, "li"));
    QVERIFY(m_world->log.isEmpty());
}

// Made when shown, the header shows the user as the hub has him then, as the header made at the
// add would after the updates routed since.
void tst_CarrierPagesOnShow::headerIsMadeFromTheHubWhenShown() {
    FakePagesCarrier form(*m_world);
    form.addAndSelectChat(10001, "zhang");
    form.showMinimized();
    m_world->contacts()->findUserItem("zhang")->setName(QStringLiteral("张伟伟"));
    form.applyUserInfoUpdate("zhang");
    form.showNormal();
    MsgChatEntry* e = form.findChat("zhang", 10001);
    QVERIFY(madeInPlace(form, e));
    QCOMPARE(e->header->chatName(), QStringLiteral("张伟伟"));
    // The title keeps the name the conversation was added with.
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));
}

QTEST_MAIN(tst_CarrierPagesOnShow)
#include "tst_CarrierPagesOnShow.moc"
