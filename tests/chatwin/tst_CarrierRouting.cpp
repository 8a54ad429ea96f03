// Records and updates handed into the open conversations: drawn or queued, the task-bar flash
// rules, and which pages hear of presence, head-image and profile changes.
#include <QTest>

#include "CarrierFormKit.h"

namespace {
using Op = void (MsgCarrierForm::*)(const MsgInformation&);

// Turns the op column of a data row into the window operation to call. "notice" has no branch of
// its own: it takes the final return, as does any name not listed, so a new operation needs its
// branch here before a row can name it.
Op opNamed(const QString& name) {
    if (name == "recv")
        return &MsgCarrierForm::showRecvMsg;
    if (name == "center")
        return &MsgCarrierForm::showCenterNotice;
    if (name == "sent")
        return &MsgCarrierForm::refreshSentMsg;
    if (name == "ack")
        return &MsgCarrierForm::applySendAck;
    if (name == "tip")
        return &MsgCarrierForm::showSysTip;
    return &MsgCarrierForm::showSysNotice;
}
} // namespace

// Each test opens conversations in a form built on m_world, empties the world's log, performs one
// operation and compares the log with the exact lines expected. An entry reads "conversation:
// call", so the comparison also shows which pages were left alone.
class tst_CarrierRouting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void drawnOrQueued_data();
    void drawnOrQueued();
    void flashRules_data();
    void flashRules();
    void transferNoticeOfTypeFiveIsAChatMessage();
    void presenceReachesPersonAndEveryGroupPage();
    void ownStateReachesThePages();
    void profileChangeRenamesHeaderNotTitle();
    void groupRefreshRebuildsFromTheCache();

private:
    // Made anew by init() for each test function and each data row. The forms built on it are
    // locals of the tests, so they are gone before cleanup() destroys it.
    std::unique_ptr<CarrierWorld> m_world;
};

void tst_CarrierRouting::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    // The settings live outside m_world, so a fresh world does not reset them; one left for zhang
    // would silence flashes that later rows count.
    setSessionSettings({});
    m_world = std::make_unique<CarrierWorld>();
    QVERIFY(m_world->load());
}

// Qt Test runs this after a failed row too, so the setting made in flashRules() does not outlive
// its row.
void tst_CarrierRouting::cleanup() {
    setSessionSettings({});
    m_world.reset();
}

// The call column leaves out the "zhang: " prefix, which the test adds. A page still loading is
// expected to log "queue m1" whichever operation brought the record.
void tst_CarrierRouting::drawnOrQueued_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("call");
    QTest::newRow("recv loaded") << "recv" << true << "record m1";
    QTest::newRow("recv loading") << "recv" << false << "queue m1";
    QTest::newRow("center loaded") << "center" << true << "center m1";
    QTest::newRow("sent failure loaded") << "sent" << true << "failed m1";
    QTest::newRow("sent failure loading") << "sent" << false << "queue m1";
    QTest::newRow("ack loaded") << "ack" << true << "ack m1";
    QTest::newRow("ack loading") << "ack" << false << "queue m1";
    QTest::newRow("tip loaded") << "tip" << true << "tip m1";
    QTest::newRow("notice loaded") << "notice" << true << "notice m1";
    QTest::newRow("notice loading") << "notice" << false << "queue m1";
}

void tst_CarrierRouting::drawnOrQueued() {
    QFETCH(QString, op);
    QFETCH(bool, loaded);
    QFETCH(QString, call);
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    // With li selected last, zhang is not the conversation in view: the record has to find its
    // page by the ids it carries.
    form.selectChat(10001, "li");
    // The page must exist before its flag can be set, hence after selectChat(), and the flag must
    // be set before the record is routed.
    m_world->page(10001, "zhang")->loaded = loaded;
    m_world->log.clear();
    (form.*opNamed(op))(CarrierWorld::record(10001, "zhang", "m1"));
    // Equality with a one-line list also rules out a record both queued and drawn, or one that
    // reaches li's page.
    QCOMPARE(m_world->log, QStringList{QStringLiteral("zhang: ") + call});
}

// A closed conversation does not silence every operation: recv and a sent failure still flash
// once, while tip and notice do not. The read mark silences recv and center but not the shake tip.
void tst_CarrierRouting::flashRules_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("readMark");
    QTest::addColumn<int>("flashes");
    QTest::newRow("recv") << "recv" << true << false << false << 1;
    QTest::newRow("recv, conversation not open") << "recv" << false << false << false << 1;
    QTest::newRow("recv with a message setting") << "recv" << true << true << false << 0;
    QTest::newRow("recv marked as read") << "recv" << true << false << true << 0;
    QTest::newRow("center marked as read") << "center" << true << false << true << 0;
    QTest::newRow("sent failure") << "sent" << false << false << false << 1;
    QTest::newRow("ack never") << "ack" << true << false << false << 0;
    QTest::newRow("shake tip") << "tip" << true << false << false << 1;
    QTest::newRow("shake tip, read mark does not matter") << "tip" << true << false << true << 1;
    QTest::newRow("shake tip, not open") << "tip" << false << false << false << 0;
    QTest::newRow("shake tip with a setting") << "tip" << true << true << false << 0;
    QTest::newRow("notice, not open") << "notice" << false << false << false << 0;
    QTest::newRow("notice") << "notice" << true << false << false << 1;
}

void tst_CarrierRouting::flashRules() {
    QFETCH(QString, op);
    QFETCH(bool, open);
    QFETCH(bool, setting);
    QFETCH(bool, readMark);
    if (setting)
        setSessionSettings({SettingContactInfo(QStringLiteral("zhang"), 10001)});
    FakePagesCarrier form(*m_world);
    // li is opened in every row, so the window holds a conversation even when zhang's is not open.
    form.selectChat(10001, "li");
    if (open)
        form.selectChat(10001, "zhang");
    // Only the log is emptied. The flashes are counted from the start of the row, so opening the
    // conversations must add none.
    m_world->log.clear();
    // An offscreen window is never the active one, so every allowed flash happens.
    (form.*opNamed(op))(CarrierWorld::record(10001, "zhang", "m1", readMark));
    // QTEST needs the value to have the column's type, hence the cast of the size to int.
    QTEST(int(m_world->attention.flashes.size()), "flashes");
    if (!open)
        QVERIFY(m_world->log.isEmpty());
    QVERIFY(!form.shakeRunning()); // an inactive window flashes instead of shaking
}

// Both records enter through showSysNotice(); msgType alone decides, MSG_TRANSFER being drawn as a
// record and MSG_LOCAL_NOTICE_OK as a notice.
void tst_CarrierRouting::transferNoticeOfTypeFiveIsAChatMessage() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    m_world->log.clear();
    MsgInformation file = CarrierWorld::record(10001, "zhang", "f1");
    file.msgType = MSG_TRANSFER;
    form.showSysNotice(file);
    MsgInformation notice = CarrierWorld::record(10001, "zhang", "n1");
    notice.msgType = MSG_LOCAL_NOTICE_OK;
    form.showSysNotice(notice);
    QCOMPARE(m_world->log, (QStringList{"zhang: record f1", "zhang: notice n1"}));
}

void tst_CarrierRouting::presenceReachesPersonAndEveryGroupPage() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(10001, "li");
    form.selectChat(20001, "g1");
    form.selectChat(20002, "d2");
    m_world->log.clear();
    // li's page is open too but logs nothing, as another person's presence does not concern a
    // private conversation.
    form.applyUserStatus("zhang", 3, 1);
    QCOMPARE(m_world->log,
             (QStringList{"zhang: status zhang 3 1", "g1: status zhang 3 1", "d2: status zhang 3 1"}));
    m_world->log.clear();
    form.applyUserHeadImage(":/h.png", "li");
    // Her messages may be drawn in any conversation; the heads of the pages that show her.
    QCOMPARE(m_world->log,
             (QStringList{"zhang: bubbles li :/h.png", "li: bubbles li :/h.png", "li: head li :/h.png",
                          "g1: bubbles li :/h.png", "g1: head li :/h.png", "d2: bubbles li :/h.png",
                          "d2: head li :/h.png"}));
}

void tst_CarrierRouting::ownStateReachesThePages() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    m_world->log.clear();
    form.refreshOwnState();
    QCOMPARE(m_world->log, (QStringList{"zhang: offline", "g1: offline"}));
    m_world->log.clear();
    // Only the group hears of it, as a status of the user's own id "me" with the 3 passed here;
    // zhang's private page gets nothing.
    form.refreshGroupChatsOnOwnState(3);
    QCOMPARE(m_world->log, QStringList{"g1: status me 3 1"});
    m_world->log.clear();
    form.insertShotIntoCurrentChat(); // not the active window: nothing
    QVERIFY(m_world->log.isEmpty());
}

void tst_CarrierRouting::profileChangeRenamesHeaderNotTitle() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.selectChat(20001, "g1");
    // Closing the group brings zhang back into view, so the title checked next is his.
    form.closeItem(20001, "g1");
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));
    // The update carries only an id, so the new name must be in the contact item before
    // applyUserInfoUpdate() is called.
    m_world->contacts()->findUserItem("zhang")->setName(QStringLiteral("张伟伟"));
    m_world->log.clear();
    form.applyUserInfoUpdate("zhang");
    // Looks for the one line and not the whole log, so other calls made by the update do not fail
    // the test.
    QVERIFY(m_world->log.contains(QStringLiteral("zhang: name 张伟伟")));
    QCOMPARE(form.windowTitleText(), QStringLiteral("张伟"));
    m_world->log.clear();
    form.applyUserInfoUpdate("nobody");
    QVERIFY(m_world->log.isEmpty());
}

void tst_CarrierRouting::groupRefreshRebuildsFromTheCache() {
    FakePagesCarrier form(*m_world);
    form.selectChat(20001, "g1");
    m_world->groups["g1"].name = QStringLiteral("新群名");
    // Wang joins the three members g1 is loaded with, which gives the 4 in the expected "group"
    // line.
    m_world->groups["g1"].members << CarrierWorld::member("g1", "wang", 2);
    m_world->log.clear();
    form.refreshChatAfterGroupCheck(20001, "g1");
    QCOMPARE(m_world->log, (QStringList{"g1: name 新群名", "g1: group 新群名 4"}));
    m_world->log.clear();
    // An id with no open conversation must leave g1's page untouched.
    form.refreshChatAfterGroupCheck(20001, "other");
    QVERIFY(m_world->log.isEmpty());
}

QTEST_MAIN(tst_CarrierRouting)
#include "tst_CarrierRouting.moc"
