// The conversation header: name fitting, online state, sign line, renaming a group, the
// mobile-app bar and clicks on a person's name.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ChatWinTestKit.h"
#include "app/CustomerService.h"
#include "im/chatwin/MsgHeadInfoWidget.h"
#include "im/sync/ZulInterfaceParams.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "ui/frame/RoundImageWidget.h"

namespace {
// Data for a person's header. The presence fields are left alone, so a test that depends on them
// sets them itself.
MsgHeadInfo personInfo(const QString& id, const QString& name) {
    MsgHeadInfo info;
    info.id = id;
    info.name = name;
    info.chatType = 10001;
    info.signText = QStringLiteral("签名");
    info.headImage = QStringLiteral(":/defaultHeadImg/Man.png");
    return info;
}

// Data for a group header, or a department's with chatType 20002. The intro in signText is not
// what the sign line shows for a group; it comes back as the summary of a rename request.
MsgHeadInfo groupInfo(bool canRename, int chatType = 20001) {
    MsgHeadInfo info;
    info.id = QStringLiteral("g1");
    info.name = QStringLiteral("项目群");
    info.chatType = chatType;
    info.groupHeader = true;
    info.canRename = canRename;
    info.creatorName = QStringLiteral("张伟");
    info.createTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
    info.signText = QStringLiteral("群简介");
    info.headImage = QStringLiteral(":/defaultHeadImg/Group.png");
    return info;
}
} // namespace

// The headers are never shown, so the tests look at isHidden() and at stored texts. Rename
// requests do not go out: m_world->requests keeps each one with its done callback, and the test
// decides when and with what result it is answered.
class tst_MsgHeadInfoWidget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nameFitsOrIsElided_data();
    void nameFitsOrIsElided();
    void onlineStates_data();
    void onlineStates();
    void signLine();
    void groupSignLineNamesCreator();
    void renameFlow();
    void renameFailureRestoresName();
    void noRenameWithoutRightOrInDepartments();
    void personNameClicks_data();
    void personNameClicks();
    void closingTheAppBarHidesItEverywhere();

private:
    // Holds the recorded requests and the signal hub that the headers use, so it has to outlive
    // every header made in a test.
    std::unique_ptr<ChatWinWorld> m_world;
};

// The flag for the closed app bar lives outside the world and is read when a header is built, so
// it is cleared before each test.
void tst_MsgHeadInfoWidget::init() {
    setHeadInfoFlag(false);
    setUserStatus(ONLINE);
    m_world = std::make_unique<ChatWinWorld>();
}

// Cleared again here, because the app bar test leaves the flag set.
void tst_MsgHeadInfoWidget::cleanup() {
    m_world.reset();
    setHeadInfoFlag(false);
}

// A name of width T is shown whole if T < W - 95, with W the header's width. Since extra is W - T,
// 95 is the last elided value and 96 the first whole one.
void tst_MsgHeadInfoWidget::nameFitsOrIsElided_data() {
    QTest::addColumn<int>("extra"); // header width minus the name's width
    QTest::addColumn<bool>("whole");
    QTest::newRow("exactly W-95 wide is elided") << 95 << false;
    QTest::newRow("one pixel narrower is whole") << 96 << true;
    QTest::newRow("far narrower is whole") << 300 << true;
    QTest::newRow("wider than the header is elided") << 20 << false;
}

void tst_MsgHeadInfoWidget::nameFitsOrIsElided() {
    QFETCH(int, extra);
    QFETCH(bool, whole);
    MsgHeadInfoWidget header(m_world->requests);
    const QString name = QStringLiteral("研发部第三项目组的长名字");
    header.setHeadInfo(personInfo("u1", name));
    // Measured with the field's own font after the data is set, so the limits hold whatever font
    // the machine has.
    const int t = header.nameLineEdit()->fontMetrics().horizontalAdvance(name);
    const int w = t + extra;
    // The width has to be in place before setChatName(), which fits the name to the width it
    // finds.
    header.resize(w, 50);
    header.setChatName(name);
    const QString shown =
        whole ? name : header.nameLineEdit()->fontMetrics().elidedText(name, Qt::ElideRight, w - 90);
    QCOMPARE(header.nameText(), shown);
    // This check separates the border rows. With T = 200 and extra 95, W is 295 and the elided
    // text gets W - 90 = 205 pixels, enough for the whole name, so the text looks the same either
    // way. The field's width does not: 205 when elided, T + 6 = 206 when whole.
    QCOMPARE(header.nameLineEdit()->maximumWidth(), whole ? t + 6 : w - 90);
    QCOMPARE(header.nameLineEdit()->toolTip(), name);
    // nameText() is what the field displays, chatName() the full name, which eliding must not
    // shorten.
    QCOMPARE(header.chatName(), name);
}

// own is the status of the logged-in user, state and device belong to the other person. An empty
// icon means the icon label is hidden, and grey is the opacity of the head image, 0.5 when dimmed.
void tst_MsgHeadInfoWidget::onlineStates_data() {
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("grey");
    // While the own status is offline, an offline person gets neither icon nor text, since their
    // real state is not known to be offline.
    QTest::newRow("offline, own offline") << 0 << 0 << 0 << false << ""
                                          << "" << 0.5;
    QTest::newRow("offline, own online") << 1 << 0 << 0 << false << ":/public/PCOffline12.png"
                                         << "(离线)" << 0.5;
    // Being reachable by phone lifts the dimming and changes the text, but the offline icon stays.
    QTest::newRow("offline with phone") << 1 << 0 << 0 << true << ":/public/PCOffline12.png"
                                        << "(手机在线)" << 1.0;
    QTest::newRow("online android") << 1 << 1 << 3 << false << ""
                                    << "(安卓手机在线)" << 1.0;
    QTest::newRow("background iphone") << 1 << 5 << 4 << false << ""
                                       << "(iPhone手机在线)" << 1.0;
    QTest::newRow("online pc") << 1 << 1 << 1 << false << ""
                               << "(在线)" << 1.0;
    QTest::newRow("busy") << 3 << 3 << 1 << false << ":/public/Busy20.png"
                          << "(忙碌)" << 1.0;
    QTest::newRow("leave") << 1 << 4 << 1 << false << ":/public/Leave20.png"
                           << "(离开)" << 1.0;
    QTest::newRow("stealth") << 1 << 2 << 1 << false << ""
                             << "" << 1.0;
    // The own offline status dims the image even for a person who is online; the text is still
    // shown.
    QTest::newRow("online while own offline is grey") << 0 << 1 << 1 << false << ""
                                                      << "(在线)" << 0.5;
}

void tst_MsgHeadInfoWidget::onlineStates() {
    QFETCH(int, own);
    QFETCH(int, state);
    QFETCH(int, device);
    QFETCH(bool, phone);
    QFETCH(QString, icon);
    // Set before the header exists, because icon, text and opacity all depend on it.
    setUserStatus(UserStatus(own));
    MsgHeadInfoWidget header(m_world->requests);
    MsgHeadInfo info = personInfo("u1", QStringLiteral("张伟"));
    info.phoneOnline = phone;
    // Starts online so that the rows with state 0 go through a real change.
    info.onlineState = 1;
    header.setHeadInfo(info);
    header.setOnlineState(state, device);
    QCOMPARE(header.statesIconPath(), icon);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false for every
    // label here, as the header is not on screen.
    QCOMPARE(header.statesLabel()->isHidden(), icon.isEmpty());
    QTEST(header.stateTextLabel()->text(), "text");
    QTEST(header.headImage()->opacity(), "grey");
    // The phone sign follows the phone flag and not the device: the Android and iPhone rows have a
    // phone as device and still no sign.
    QCOMPARE(header.phoneStatus()->isHidden(), !phone);
    QCOMPARE(header.onlineState(), state);
}

void tst_MsgHeadInfoWidget::signLine() {
    MsgHeadInfoWidget header(m_world->requests);
    header.resize(500, 50);
    header.setHeadInfo(personInfo("u1", QStringLiteral("张伟")));
    header.setSignText(QStringLiteral("第一行\n第二行   结尾  "));
    // The line break is dropped without a space in its place, the run of three spaces becomes one,
    // and the spaces at the end go.
    QCOMPARE(header.signLabel()->text(), QStringLiteral("第一行第二行 结尾"));
    // Blank text and empty text differ. Text of nothing but white space leaves the label shown
    // with nothing in it, while an empty string hides the label and keeps the previous text for
    // later.
    header.setSignText(QStringLiteral("\n \n  "));
    QVERIFY(!header.signLabel()->isHidden());
    QCOMPARE(header.signLabel()->text(), QString());
    header.setSignText(QStringLiteral("保留"));
    header.setSignText(QString());
    QVERIFY(header.signLabel()->isHidden());
    header.resize(600, 50); // a resize redraws the kept text, shown again
    QCOMPARE(header.signLabel()->text(), QStringLiteral("保留"));
}

void tst_MsgHeadInfoWidget::groupSignLineNamesCreator() {
    MsgHeadInfoWidget header(m_world->requests);
    header.resize(600, 50);
    header.setHeadInfo(groupInfo(true));
    // Creator and creation time take the place of the group's intro.
    QCOMPARE(header.signLabel()->text(), QStringLiteral("张伟 创建于 2026-03-04 05:06"));
    QVERIFY(header.stateTextLabel()->isHidden());
    QVERIFY(header.phoneStatus()->isHidden());
}

// The slot is called directly, in place of Enter or a loss of focus. One request may run at a
// time: the field is disabled from sending until done() is called.
void tst_MsgHeadInfoWidget::renameFlow() {
    QSignalSpy changed(m_world->signalHub.get(), &Qv_PublicSignal::sigGroupChangeToUserListMgr);
    MsgHeadInfoWidget header(m_world->requests);
    header.resize(500, 50);
    header.setHeadInfo(groupInfo(true));
    QVERIFY(!header.nameLineEdit()->isReadOnly());

    // Unchanged name: nothing is sent.
    header.on_nameLineEdit_editingFinished();
    QVERIFY(m_world->requests.renames.isEmpty());

    header.nameLineEdit()->setText(QStringLiteral("新名字"));
    header.on_nameLineEdit_editingFinished();
    // Stops the test before renames[0] is read if nothing was recorded.
    QCOMPARE(m_world->requests.renames.size(), 1);
    QCOMPARE(m_world->requests.renames[0].param.groupId, QStringLiteral("g1"));
    QCOMPARE(m_world->requests.renames[0].param.name, QStringLiteral("新名字"));
    // Intro and image are unchanged values from the header data, sent along with the new name.
    QCOMPARE(m_world->requests.renames[0].param.summary, QStringLiteral("群简介"));
    QCOMPARE(m_world->requests.renames[0].param.ico, QStringLiteral(":/defaultHeadImg/Group.png"));
    QCOMPARE(m_world->requests.renames[0].param.type, 1);
    QVERIFY(!header.nameLineEdit()->isEnabled());

    // A second edit while the first is under way starts nothing.
    header.nameLineEdit()->setText(QStringLiteral("又一个"));
    header.on_nameLineEdit_editingFinished();
    QCOMPARE(m_world->requests.renames.size(), 1);

    // The refused second edit is still in the field, so the name that was sent is put back before
    // the answer arrives.
    header.nameLineEdit()->setText(QStringLiteral("新名字"));
    // The callback runs inside this call, so its effects can be checked right away: the name is
    // taken over, the field enabled and the hub told which group changed.
    m_world->requests.renames[0].done(true, QString());
    QVERIFY(header.nameLineEdit()->isEnabled());
    QCOMPARE(header.chatName(), QStringLiteral("新名字"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toString(), QStringLiteral("g1"));
    QVERIFY(!header.renameRunning());
}

void tst_MsgHeadInfoWidget::renameFailureRestoresName() {
    MsgHeadInfoWidget header(m_world->requests);
    header.resize(500, 50);
    header.setHeadInfo(groupInfo(true));
    header.nameLineEdit()->setText(QStringLiteral("新名字"));
    header.on_nameLineEdit_editingFinished();
    QCOMPARE(m_world->requests.renames.size(), 1);
    // Has to exist before the failure is reported. The message box is modal and blocks inside
    // done() until something answers it.
    ModalBoxAnswerer boxes(QStringLiteral("确定"), nullptr); // every modal box
    m_world->requests.renames[0].done(false, QStringLiteral("server words"));
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.seen().first().contains(QStringLiteral("修改群组名称失败!!")));
    // The server's message is kept out of the box, which has its own fixed text.
    QVERIFY(!boxes.seen().first().contains(QStringLiteral("server words")));
    // Both the displayed and the kept name are the old one, so a later edit is compared with the
    // name the group really has.
    QCOMPARE(header.nameText(), QStringLiteral("项目群"));
    QCOMPARE(header.chatName(), QStringLiteral("项目群"));
    QVERIFY(header.nameLineEdit()->isEnabled());
}

// Two separate barriers: without the right the field is read-only, and for a department the edit
// is undone when it ends, even though canRename made the field editable.
void tst_MsgHeadInfoWidget::noRenameWithoutRightOrInDepartments() {
    MsgHeadInfoWidget group(m_world->requests);
    group.resize(500, 50);
    group.setHeadInfo(groupInfo(false));
    QVERIFY(group.nameLineEdit()->isReadOnly());

    MsgHeadInfoWidget dept(m_world->requests);
    dept.resize(500, 50);
    MsgHeadInfo info = groupInfo(true, 20002);
    info.name = QStringLiteral("研发");
    dept.setHeadInfo(info);
    QVERIFY(!dept.nameLineEdit()->isReadOnly());
    dept.nameLineEdit()->setText(QStringLiteral("改过"));
    dept.on_nameLineEdit_editingFinished();
    QCOMPARE(dept.nameText(), QStringLiteral("研发"));
    QVERIFY(m_world->requests.renames.isEmpty());
}

void tst_MsgHeadInfoWidget::personNameClicks_data() {
    QTest::addColumn<bool>("service");
    QTest::newRow("colleague") << false;
    QTest::newRow("customer service") << true;
}

void tst_MsgHeadInfoWidget::personNameClicks() {
    QFETCH(bool, service);
    // Taken from CustomerService, so the row follows that id if it changes.
    const QString id = service ? CustomerService::customerServiceChatId() : QStringLiteral("u1");
    MsgHeadInfoWidget header(m_world->requests);
    header.setHeadInfo(personInfo(id, QStringLiteral("名字")));
    QSignalSpy clicked(&header, &MsgHeadInfoWidget::sigUserItemClicked);
    // Kept from before the hover, so the customer service row can show that neither hover nor
    // click touched the style.
    const QString before = header.nameLineEdit()->styleSheet();
    QEvent enter(QEvent::Enter);
    // Delivers the hover at once without moving the real pointer. sendEvent() does not take
    // ownership, so the event can live on the stack.
    QApplication::sendEvent(header.nameLineEdit(), &enter);
    QCOMPARE(header.nameLineEdit()->styleSheet().contains(QStringLiteral("underline")), !service);
    QTest::mouseClick(header.nameLineEdit(), Qt::LeftButton);
    QCOMPARE(clicked.size(), service ? 0 : 1);
    if (!service)
        QCOMPARE(clicked[0][0].toString(), id);
    else
        QCOMPARE(header.nameLineEdit()->styleSheet(), before);
}

// Covers three moments: the header whose button is clicked, one that already exists and has to be
// told, and one built later that finds the flag set.
void tst_MsgHeadInfoWidget::closingTheAppBarHidesItEverywhere() {
    MsgHeadInfoWidget first(m_world->requests);
    MsgHeadInfoWidget second(m_world->requests);
    QVERIFY(!first.adFrame()->isHidden());
    // Looked up by object name, so renaming the button shows up when the test runs and not when it
    // is compiled.
    QTest::mouseClick(first.findChild<QPushButton*>(QStringLiteral("mhiw_ADClosePb")), Qt::LeftButton);
    QVERIFY(first.adFrame()->isHidden());
    QVERIFY(second.adFrame()->isHidden());
    QVERIFY(getHeadInfoFlag());
    MsgHeadInfoWidget later(m_world->requests);
    QVERIFY(later.adFrame()->isHidden());
    emit m_world->signalHub->sigUpdateCellphoneApplyApp(true); // a recorded closing wins
    QVERIFY(later.adFrame()->isHidden());
}

QTEST_MAIN(tst_MsgHeadInfoWidget)
#include "tst_MsgHeadInfoWidget.moc"
