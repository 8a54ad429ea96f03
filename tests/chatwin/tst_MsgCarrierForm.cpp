// The chat window's conversation entries: adding, finding, selecting, closing, the title, the
// current conversation after a close, and what each kind of conversation is built from.
#include <QSignalSpy>
#include <QTest>

#include "CarrierFormKit.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgImPlatformWidget.h"

// Drives the chat window form over fake pages and fake window operations, and reads the result
// back through its entry list, title, current conversation, widget stacks and notifier signals.
// CarrierWorld supplies what a form needs: cached groups, contacts, the signal hub, the pages made
// so far and the answers to "may this be closed?". Tests change that world directly, so group data
// must be set before a conversation is opened, while a changed close answer takes effect at the
// next close. Each form is a local variable and is gone before cleanup() drops the world it was
// built on.
class tst_MsgCarrierForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesAndTitle();
    void closingTheCurrentPicksTheShownPage_data();
    void closingTheCurrentPicksTheShownPage();
    void closingTheLastClosesTheWindow();
    void closeChatKeepsAnEmptyWindowOpen();
    void keptTransfersKeepTheConversation();
    void oneHubCloseRequestClosesOnce();
    void incomingRecordsAndKeepCurrent();
    void groupHeaderRights_data();
    void groupHeaderRights();
    void conversationsThatCannotBeAdded();
    void unknownUserStillOpens();
    void departmentMembersComeFromTheHub();
    void minimumSize();

private:
    // Renewed for every test function and data row, so edits to its groups or close answers do not
    // reach the next one. A form refers to it and must not outlive it.
    std::unique_ptr<CarrierWorld> m_world;
};

// The own status is set through a free function and not through the world, so a new world alone
// would not put it back. If load() fails here, Qt Test skips the test body but still runs
// cleanup().
void tst_MsgCarrierForm::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    m_world = std::make_unique<CarrierWorld>();
    QVERIFY(m_world->load());
}

void tst_MsgCarrierForm::cleanup() { m_world.reset(); }

// Follows one form from its first conversation to three. With a single entry the title is that
// person's name; from the second on it is a shared text that names nobody.
void tst_MsgCarrierForm::entriesAndTitle() {
    FakePagesCarrier form(*m_world);
    // Has to exist before the first selectChat(), since that call already sends the signal that is
    // counted.
    QSignalSpy fileCell(form.transferNotifier(), &TransferWindowNotifier::shownChatChanged);
    form.selectChat(10001, "zhang");
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));
    QCOMPARE(fileCell.size(), 1);
    form.selectChat(10001, "li");
    form.selectChat(20001, "g1");
    form.selectChat(10001, "zhang"); // already open: no second entry
    // Entries run newest first: zhang, li, g1 were opened in that order and read back reversed.
    // Selecting zhang again makes it current without moving it to the front.
    QCOMPARE(CarrierWorld::entryIds(form), (QStringList{"g1", "li", "zhang"}));
    QCOMPARE(form.windowTitleText(), QStringLiteral("多人会话中"));
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("zhang"));
    // Compares pointers, so the stack must show the very page the world holds for zhang.
    QCOMPARE(form.pageStack()->currentWidget(), m_world->page(10001, "zhang")->page());
    // Pages and headers sit in two stacks that have to grow together, one widget each per
    // conversation.
    QCOMPARE(form.pageStack()->count(), form.headStack()->count());
    QVERIFY(form.hasChat(20001, "g1"));
    // Type and id together identify a conversation: g1 is open as 20001, so asking for it as 20002
    // finds nothing.
    QVERIFY(!form.hasChat(20002, "g1"));
    // findChat() and closeChat() take the id first and the type second, the reverse of
    // selectChat(), hasChat() and closeItem().
    QCOMPARE(form.findChat("li", 10001)->name, QStringLiteral("李娜"));
}

// Pages are made in the order zhang, li, wang. Closing the first hands over to the page after it,
// closing the last to the page before it, so li is expected from both sides.
void tst_MsgCarrierForm::closingTheCurrentPicksTheShownPage_data() {
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("current");
    QTest::newRow("oldest closed: the page made after it") << "zhang"
                                                           << "li";
    QTest::newRow("newest closed: the last page") << "wang"
                                                  << "li";
}

void tst_MsgCarrierForm::closingTheCurrentPicksTheShownPage() {
    QFETCH(QString, close);
    FakePagesCarrier form(*m_world);
    for (const char* id : {"zhang", "li", "wang"})
        form.selectChat(10001, id);
    // Makes the row's conversation current before it is closed. The zhang row needs this, because
    // wang, opened last, is the current one until then.
    form.selectChat(10001, close);
    form.closeItem(10001, close);
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QTEST(id, "current");
    QCOMPARE(form.entries().size(), 2);
    QCOMPARE(form.windowTitleText(), QStringLiteral("多人会话中"));
    // li goes in both rows, which leaves wang in the first and zhang in the second. That is why
    // the expected title is read from the remaining entry.
    form.closeItem(10001, id);
    QCOMPARE(form.entries().size(), 1);
    QCOMPARE(form.windowTitleText(), form.entries().first()->name);
}

// closeItem() on the sole entry takes the window with it, unlike closeChat() in the next test.
void tst_MsgCarrierForm::closingTheLastClosesTheWindow() {
    FakePagesCarrier form(*m_world);
    QSignalSpy closed(form.carrierNotifier(), &ChatCarrierNotifier::closed);
    form.selectChat(10001, "zhang");
    // Shows that selectChat() opened the window; otherwise the last check would also pass for a
    // window that was never shown.
    QVERIFY(form.isVisible());
    form.closeItem(10001, "zhang");
    QCOMPARE(closed.size(), 1);
    QVERIFY(!form.isVisible());
}

// closeChat() answers 1 when the conversation is gone, and leaves the window open even with no
// entry left.
void tst_MsgCarrierForm::closeChatKeepsAnEmptyWindowOpen() {
    FakePagesCarrier form(*m_world);
    QSignalSpy closed(form.carrierNotifier(), &ChatCarrierNotifier::closed);
    form.selectChat(10001, "zhang");
    QCOMPARE(form.closeChat("zhang", 10001), 1);
    QVERIFY(form.entries().isEmpty());
    QVERIFY(form.isVisible());
    QCOMPARE(closed.size(), 0);
    int type = 0;
    QString id;
    // With nothing open the call returns false, so a caller has to test the result before using
    // type and id.
    QVERIFY(!form.currentChatObj(type, id));
}

// Two questions guard a close: peerAnswer for one person's conversation, allAnswer for the whole
// window. CLOSE_CHECK_KEPT refuses in both cases.
void tst_MsgCarrierForm::keptTransfersKeepTheConversation() {
    FakeChatWindowOps& ops = m_world->windowOps;
    ops.peerAnswer = CLOSE_CHECK_KEPT;
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    // 2 means the conversation stayed because of its transfers, against 1 for one that was
    // removed.
    QCOMPARE(form.closeChat("zhang", 10001), 2);
    form.closeItem(10001, "zhang");
    // Both ways of closing ask, once each, hence zhang twice.
    QCOMPARE(ops.peersAsked, (QStringList{"zhang", "zhang"}));
    QVERIFY(form.hasChat(10001, "zhang"));
    form.closeItem(20001, "g1"); // groups do not ask
    QCOMPARE(ops.peersAsked.size(), 2);
    QVERIFY(!form.hasChat(20001, "g1"));
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));

    // Running transfers kept at the window's close keep it open, and its panel as it is.
    ops.allAnswer = CLOSE_CHECK_KEPT;
    // Counts over both close() calls below: still 0 after the refused one, 1 after the accepted
    // one.
    QSignalSpy closed(form.carrierNotifier(), &ChatCarrierNotifier::closed);
    // QWidget::close() returns false when the close event was ignored, which is how the refusal
    // shows.
    QVERIFY(!form.close());
    QCOMPARE(closed.size(), 0);
    QCOMPARE(ops.panelResets, 0);
    // Let go, the window closes and leaves the transfer panel empty for the next one.
    ops.allAnswer = CLOSE_CHECK_CANCELLED;
    QVERIFY(form.close());
    QCOMPARE(closed.size(), 1);
    // Asked once per close() call, so 2, while the panel was reset just for the call that went
    // through.
    QCOMPARE(ops.allAsked, 2);
    QCOMPARE(ops.panelResets, 1);
}

void tst_MsgCarrierForm::oneHubCloseRequestClosesOnce() {
    FakeChatWindowOps& ops = m_world->windowOps;
    // Keeping li open is what makes repeated questions visible. If the first relay removed it, the
    // other two would have nothing left to ask about.
    ops.peerAnswer = CLOSE_CHECK_KEPT;
    FakePagesCarrier form(*m_world);
    for (const char* id : {"zhang", "li", "wang"})
        form.selectChat(10001, id);
    // Every page relays the hub's request with its arguments.
    for (const char* id : {"zhang", "li", "wang"}) {
        FakeChatPage* page = m_world->page(10001, id);
        // The page is the context object, so the connection ends with the page and the lambda
        // cannot run on a deleted one once li is closed.
        connect(m_world->signalHub.get(), &Qv_PublicSignal::sigCloseChatWin, page,
                [page](UserChatWidgetType type, QString uid) { page->relay(type, uid); });
    }
    emit m_world->signalHub->sigCloseChatWin(USER_CHAT_WIDGET, QStringLiteral("li"));
    QCOMPARE(ops.peersAsked, QStringList{"li"});
    QVERIFY(form.hasChat(10001, "li"));
    // Runs the event loop for a moment, so that the request below counts as a new one and not as
    // another relay of the same request.
    QTest::qWait(20);
    m_world->page(10001, "li")->relayClose(); // the page's own close button later asks again
    QCOMPARE(ops.peersAsked.size(), 2);
    ops.peerAnswer = CLOSE_CHECK_CANCELLED;
    emit m_world->signalHub->sigCloseChatWin(USER_CHAT_WIDGET, QStringLiteral("li"));
    // Three relays again, but one question: the count goes from 2 to 3, although li disappears
    // while the other pages are still relaying.
    QCOMPARE(ops.peersAsked.size(), 3);
    QVERIFY(!form.hasChat(10001, "li"));
}

void tst_MsgCarrierForm::incomingRecordsAndKeepCurrent() {
    FakePagesCarrier form(*m_world);
    form.addAndSelectChat(10001, "zhang");
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("zhang"));
    // Starts as true so that the false expected below must have been written by the call.
    bool wasOpen = true;
    form.findOrAddChat(10001, "li", wasOpen);
    QVERIFY(!wasOpen);
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("li"));
    // Up to here findOrAddChat() made the added conversation current, as li shows. With the flag
    // set, wang is added but li stays current.
    form.setKeepCurrentChat(true);
    form.findOrAddChat(10001, "wang", wasOpen);
    QVERIFY(form.hasChat(10001, "wang"));
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("li"));
    form.findOrAddChat(10001, "zhang", wasOpen);
    QVERIFY(wasOpen);
    // wang was added in the background and still goes to the front, while finding zhang again left
    // its place alone.
    QCOMPARE(CarrierWorld::entryIds(form), (QStringList{"wang", "li", "zhang"}));
}

// Role 0 is the creator, 1 a manager, 2 an ordinary member. The creator may rename, and so may the
// first manager in member order, even when somebody else is the creator. An empty creator means
// the sign line is not checked.
void tst_MsgCarrierForm::groupHeaderRights_data() {
    QTest::addColumn<QList<int>>("roles"); // roles of me, zhang, li
    QTest::addColumn<bool>("canRename");
    QTest::addColumn<QString>("creator");
    QTest::newRow("me creator") << QList<int>{0, 1, 2} << true << "我";
    QTest::newRow("me first manager") << QList<int>{1, 0, 2} << true << "张伟";
    QTest::newRow("me second manager, no creator") << QList<int>{1, 2, 1} << false << "";
    QTest::newRow("me member") << QList<int>{2, 0, 1} << false << "张伟";
}

void tst_MsgCarrierForm::groupHeaderRights() {
    QFETCH(QList<int>, roles);
    QFETCH(bool, canRename);
    QFETCH(QString, creator);
    // A reference into the world, changed before selectChat() because the header is built from the
    // group at that moment.
    ChatGroupInfo& g = m_world->groups["g1"];
    g.members = {CarrierWorld::member("g1", "me", roles[0]), CarrierWorld::member("g1", "zhang", roles[1]),
                 CarrierWorld::member("g1", "li", roles[2])};
    // "li" sorts before "me" by pinyin, so in the third row li is the first manager.
    FakePagesCarrier form(*m_world);
    form.selectChat(20001, "g1");
    // The cast is unchecked and relies on the header stack holding MsgHeadInfoWidget for a group.
    auto* header = static_cast<MsgHeadInfoWidget*>(form.headStack()->currentWidget());
    QCOMPARE(!header->nameLineEdit()->isReadOnly(), canRename);
    if (!creator.isEmpty())
        QVERIFY(header->signLabel()->text().startsWith(creator));
}

// zhang is opened first so that a failing selection has something to disturb: the entry list and
// the current conversation must both be as before.
void tst_MsgCarrierForm::conversationsThatCannotBeAdded() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "not-cached");
    form.selectChat(30001, "no-app");
    form.selectChat(20002, "no-dept");
    form.selectChat(12345, "x");
    QCOMPARE(CarrierWorld::entryIds(form), QStringList{"zhang"});
    int type = 0;
    QString id;
    QVERIFY(form.currentChatObj(type, id));
    QCOMPARE(id, QStringLiteral("zhang"));
}

// A person without known data is opened anyway, unlike an uncached group, and gets some non-empty
// name. The test leaves the wording of that name open.
void tst_MsgCarrierForm::unknownUserStillOpens() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "stranger");
    QVERIFY(form.hasChat(10001, "stranger"));
    QVERIFY(!form.findChat("stranger", 10001)->name.isEmpty());
}

void tst_MsgCarrierForm::departmentMembersComeFromTheHub() {
    // Comes before the department is opened, so that the members collected then have li online and
    // the order check below has a meaning.
    m_world->contacts()->changeUserOnline("li", 1, 1, false);
    FakePagesCarrier form(*m_world);
    form.selectChat(20002, "d1");
    const QList<MsgGroupChatInfo>& made = m_world->groupPages;
    // QCOMPARE leaves the function on failure, which keeps made[0] from being read out of an empty
    // list.
    QCOMPARE(made.size(), 1);
    QCOMPARE(made[0].name, QStringLiteral("研发"));
    QCOMPARE(made[0].headImage, QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    QStringList ids;
    // The members are stored under their sort key, so walking them gives the order in which they
    // are listed. Role 2 throughout means a department has neither creator nor managers.
    for (const MsgGroupMemberInfo& m : made[0].members) {
        QCOMPARE(m.role, 2);
        ids << m.userId;
    }
    QCOMPARE(ids.first(), QStringLiteral("li")); // online first
    QCOMPARE(ids.size(), 4);
}

void tst_MsgCarrierForm::minimumSize() {
    FakePagesCarrier form(*m_world);
    // Asks for less than the minimum in both directions. The central widget is measured, not the
    // form, so the limits apply to the content without the frame around it.
    form.resize(700, 480);
    form.show();
    QVERIFY(form.centralWidget()->width() >= 840);
    QVERIFY(form.centralWidget()->height() >= 558);
}

QTEST_MAIN(tst_MsgCarrierForm)
#include "tst_MsgCarrierForm.moc"
