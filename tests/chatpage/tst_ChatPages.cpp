// The concrete pages and the base's own rules: Esc and the hub's close request, the page font,
// send-to-phone and shake intervals on an injected clock, the one-to-one tips and departure,
// and the looks of group and department pages.
#include <QtTest>

#include "ChatPageTestSupport.h"
#include "app/CustomerService.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/ChatPageMemberList.h"
#include "im/chatwin/page/ChatServicePanel.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgGroupChatWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "im/chatwin/page/MsgToolBarWidget.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "im/store/DBChatRecord.h"
#include "org/DBOrg.h"
#include "platform/Clock.h"
#include "storage/DBManager.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// A peer with just an id and an online state; the other fields keep their defaults. The tests
// below use state 1 for an online peer and 0 for an offline one, so a page opened with the default
// starts without the offline tip.
MsgChatUserInfo pagePeer(const QString& id, int state = 1) {
    MsgChatUserInfo u;
    u.userId = id;
    u.onlineState = state;
    return u;
}

// Stands in for the member side of a group page and notes what the page asks of it. The page gets
// it from the memberList hook in m_ops; the tests keep a raw pointer, read it while the page is
// alive and never delete it.
class RecordingMemberList : public ChatPageMemberList {
public:
    // Hands out the ids just as the test set them, the own user included, so leaving somebody out
    // is up to the caller.
    QStringList memberIds() const override { return ids; }
    void setMembersHidden(bool h) override { hidden = h; }
    // Keeps the last state per id and drops the second argument; a member the page never reported
    // is missing from the map, and value() then gives 0.
    void setMemberOnlineState(int s, int, const QString& id) override { states[id] = s; }
    void setMemberHeadImage(const QString& img, const QString& id) override { heads[id] = img; }
    void setAllMembersOffline() override { allOffline = true; }
    void reloadMembers(const MsgGroupChatInfo& info) override { reloads << info.members.size(); }
    void updateMemberInfo(const MsgChatUserInfo& u) override { updated << u.userId; }
    QStringList ids;
    bool hidden = false;
    bool allOffline = false;
    QMap<QString, int> states;
    QMap<QString, QString> heads;
    QList<int> reloads;
    QStringList updated;
};

// The positions of the buttons that are not hidden, counted from 1, so the button at index 10 is
// reported as 11. It asks isHidden() and not isVisible(), because the tests never show the pages:
// isVisible() would be false for every button of an unshown page, while isHidden() tells which
// ones were hidden explicitly.
QList<int> shownButtons(MsgToolBarWidget* bar) {
    QList<int> out;
    const QList<QPushButton*> b = bar->buttons();
    for (int i = 0; i < b.size(); ++i) {
        if (!b.at(i)->isHidden())
            out << i + 1;
    }
    return out;
}
// Records what reaches the desktop's URL handler instead of opening it.
class DesktopOpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // This has to be a slot, since QDesktopServices finds the handler by its name "open" through
    // the meta-object.
    void open(const QUrl& url) { opened << url; }
};
} // namespace

// One hub, one set of stores and one clock serve the whole run, while the fake operations and the
// settings file start afresh for each test row. Tests that leave records in the stores therefore
// need peer ids of their own, and tests on the clock may count on gaps but not on its absolute
// time.
class tst_ChatPages : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Built on m_http, so it must stay declared after it: members are constructed in the order of
    // declaration and destroyed in reverse, which keeps the downloads alive for as long as the
    // queue refers to them.
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal* m_hub = nullptr;
    FakeClock m_clock;
    FakeChatPageOps m_ops;
    FakeDirectoryLookup m_names; // the pages' peers are nobody known

private slots:
    // The server has to run before its address can be handed to the client. The own user is "me"
    // for both the API and the session, and later tests rely on that id. Should the server fail to
    // start, QVERIFY leaves before the hub is made, and cleanupTestCase() then deletes a null
    // pointer, which does nothing.
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        m_hub = new Qv_PublicSignal;
    }
    // Runs before each test and each data row. The status goes back to ONLINE because the phone
    // and shake tests end offline; the new m_ops drops recorded calls and also hooks whose lambdas
    // refer to locals of a finished test; removing the settings file keeps a stored font or Esc
    // setting from reaching the next page.
    void init() {
        setUserStatus(ONLINE);
        m_ops = FakeChatPageOps();
        QFile::remove(userFilePath(1));
    }
    void cleanupTestCase() { delete m_hub; }

    void escFollowsTheSetting();
    void hubCloseReachesTheNamedPageOnce();
    void fontChangesAreStored();
    void screenshotOneCaptureAtATime();
    void phoneNoticeInterval_data();
    void phoneNoticeInterval();
    void shakeRules_data();
    void shakeRules();
    void peerTipsAndDeparture();
    void customerServiceVariant();
    void groupLooks();
    void groupRelaysAndMembers();
    void createGroupListsOwnUserOnce();
    void editorPictureOpensOnlyWhenItIsAPicture_data();
    void editorPictureOpensOnlyWhenItIsAPicture();
};

// Content, suffix and address each have to agree before a picture is opened. The script row has a
// picture's suffix and the wrong bytes, the desktop entry row has real PNG bytes and the wrong
// suffix, so neither check can stand in for the other.
void tst_ChatPages::editorPictureOpensOnlyWhenItIsAPicture_data() {
    QTest::addColumn<QString>("file"); // written into the image folder; a real picture when ".png" content
    QTest::addColumn<bool>("picture"); // its content is a picture
    QTest::addColumn<QString>("name"); // as the editor names it: "%1" is the file's path
    QTest::addColumn<bool>("opened");
    QTest::newRow("a picture") << "a.png" << true << "%1" << true;
    QTest::newRow("a picture by file URL") << "b.png" << true << "file://%1" << true;
    QTest::newRow("a script named as a picture") << "c.png" << false << "%1" << false;
    QTest::newRow("a picture under a desktop entry's suffix") << "d.desktop" << true << "%1" << false;
    // A real picture e.png is written to the image folder here too, and the name has no "%1", so
    // the refusal comes from the remote address and not from a file that is absent.
    QTest::newRow("a remote address") << "e.png" << true << "http://127.0.0.1:1/e.png" << false;
}

void tst_ChatPages::editorPictureOpensOnlyWhenItIsAPicture() {
    QFETCH(QString, file);
    QFETCH(bool, picture);
    QFETCH(QString, name);
    const QString path = userImageDir() + file;
    if (picture) {
        // The format is named because the suffix cannot always tell it: for "d.desktop" QImage
        // would find no writer and the row would fail before reaching the page.
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(path, "PNG"));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nExec=sh -c 'echo hi'\n");
    }
    DesktopOpenRecorder recorder;
    // The web schemes are taken over as well, so that a remote address opened by mistake would
    // land in the recorder and fail the comparison instead of starting a browser.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer("pic"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.handleImageDoubleClicked(name.contains("%1") ? name.arg(path) : name);
    // The handlers are removed before the comparison, because a failing QCOMPARE returns at once
    // and would leave QDesktopServices pointing at a recorder that no longer exists.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
    QFETCH(bool, opened);
    // The plain path and the file URL must both end as the same local file URL, opened exactly
    // once; a refused name must leave the list empty.
    QCOMPARE(recorder.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
}

// The setting reaches a page in two ways: it is read from the settings file when the page is
// built, and the hub's change signal updates a page that is already open. Both ways are covered,
// in both directions of the stored value.
void tst_ChatPages::escFollowsTheSetting() {
    {
        // The block ends the life of the QSettings object, whose destructor writes pending changes
        // out, before the page is built and reads them.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        s.setValue("conversationdialog", true);
    }
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer("esc"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy close(&page, &MsgChatBaseControl::sigCloseBtnClick);
    page.slotKeyEscShotcutActivated();
    QCOMPARE(close.count(), 1);
    QCOMPARE(close.first().at(1).toString(), QString("esc"));
    // The file still says true at this point, so the second Esc being ignored shows that the open
    // page follows the signal. The close count stays at 1.
    emit m_hub->sigConversationDialogChange(false);
    page.slotKeyEscShotcutActivated();
    QCOMPARE(close.count(), 1);
    {
        QSettings s(userFilePath(1), QSettings::IniFormat);
        s.setValue("conversationdialog", false);
    }
    MsgWhisperWidget off(pagePeer("esc2"), &head, m_ops,
                         {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(!off.escClosesChat());
}

// All three pages listen to the same hub, so a close request is heard by each of them and has to
// be matched on both kind and id. Page b differs in id, page c in kind.
void tst_ChatPages::hubCloseReachesTheNamedPageOnce() {
    ChatPageTestHead head;
    MsgWhisperWidget a(pagePeer("a"), &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    MsgWhisperWidget b(pagePeer("b"), &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    MsgGroupChatInfo g;
    g.id = "a"; // same id, other kind
    MsgGroupChatWidget c(g, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy sa(&a, &MsgChatBaseControl::sigCloseBtnClick);
    QSignalSpy sb(&b, &MsgChatBaseControl::sigCloseBtnClick);
    QSignalSpy sc(&c, &MsgChatBaseControl::sigCloseBtnClick);
    emit m_hub->sigCloseChatWin(USER_CHAT_WIDGET, "a");
    // The sum catches a close from a wrong page or a repeated one; the next check then ties the
    // single close to page a.
    QCOMPARE(sa.count() + sb.count() + sc.count(), 1);
    QCOMPARE(sa.count(), 1);
    QCOMPARE(sa.first().at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
}

void tst_ChatPages::fontChangesAreStored() {
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer("font"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.fontSizeChanged("14");
    page.handleFontBoldBtnClicked(true);
    page.fontFamliyChanged(QFont("宋体"));
    QCOMPARE(page.fontStyle().pointSize, 14);
    QVERIFY(page.fontStyle().bold);
    // Text that is not a number gives size 0, and this 0 also replaces the stored 14. Bold and
    // family are left as they were.
    page.fontSizeChanged("big");
    QCOMPARE(page.fontStyle().pointSize, 0);
    QSettings s(userFilePath(1), QSettings::IniFormat);
    QCOMPARE(s.value("fontsize").toInt(), 0);
    QCOMPARE(s.value("fontbold").toBool(), true);
    QCOMPARE(s.value("fontfamily").toString(), page.fontStyle().family);
    // A page opened later starts from the stored font.
    MsgWhisperWidget later(pagePeer("font2"), &head, m_ops,
                           {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(later.fontStyle().bold);
    QCOMPARE(later.fontStyle().family, page.fontStyle().family);
    // The font panel follows the tool bar's button.
    page.handleFontSettingBtnClicked(true);
    // The panel exists just while it is shown: the accessor gives null after the button is
    // released, so callers have to test it.
    QVERIFY(page.contentWidget()->fontPanel());
    page.handleFontSettingBtnClicked(false);
    QVERIFY(!page.contentWidget()->fontPanel());
}

void tst_ChatPages::screenshotOneCaptureAtATime() {
    QList<std::function<void(bool)>> captures;
    // The hook keeps the completion callback without calling it, which leaves the capture pending
    // until the test finishes it by hand. Returning true tells the page that a capture has
    // started.
    m_ops.screenshot = [&](std::function<void(bool)> done) {
        captures << done;
        return true;
    };
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer("shot"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.handleScreenshotBtnClicked();
    page.handleScreenshotBtnClicked();
    // The second click came while the first capture was pending and must not start another one.
    QCOMPARE(captures.size(), 1);
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(Qt::green);
    // The picture travels through the clipboard, so it is put there before either callback runs.
    // With the image already present, the empty editor after the cancelled capture shows that the
    // result flag decides, not the clipboard content.
    QApplication::clipboard()->setImage(img);
    captures.first()(false); // cancelled: nothing inserted
    QVERIFY(page.editor()->isContentEmpty());
    page.handleScreenshotBtnClicked();
    // Finishing a capture, even a cancelled one, makes the button work again; without that the
    // count would remain 1.
    QCOMPARE(captures.size(), 2);
    captures.last()(true);
    QVERIFY(!page.editor()->isContentEmpty());
}

// The dialogs column counts both clicks together: 1 means the second one was refused, 2 that both
// opened a dialog. The limit itself is allowed, so 9999 ms is refused and 10000 ms passes.
void tst_ChatPages::phoneNoticeInterval_data() {
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("9 s: too frequent") << 9000 << 1;
    QTest::newRow("9.9 s: too frequent") << 9999 << 1;
    QTest::newRow("10 s: allowed") << 10000 << 2;
}

void tst_ChatPages::phoneNoticeInterval() {
    QFETCH(int, gapMs);
    QFETCH(int, dialogs);
    // A reference, so the later checks see the entries added by the clicks; a copy taken here
    // would stay empty.
    const QStringList& opened = m_ops.smsDialogs;
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer("phone"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    // Set before the first click, so that both clicks are timed on the same clock and the gap is
    // exactly gapMs.
    page.setClock(&m_clock);
    page.handleSendMsgToPhoneClicked();
    m_clock.advance(gapMs);
    page.handleSendMsgToPhoneClicked();
    QCOMPARE(opened.size(), dialogs);
    QCOMPARE(opened.first(), QString("phone"));
    QCOMPARE(page.contentWidget()->isTipShown(), dialogs == 1);
    if (dialogs == 1)
        QCOMPARE(page.contentWidget()->tipText(), QString("发送通知到移动端过于频繁，请稍后再发。"));
    setUserStatus(OFFLINE);
    // A minute later the interval can no longer be what refuses the click, so the own-offline tip
    // has to come from the status check.
    m_clock.advance(60000);
    page.handleSendMsgToPhoneClicked();
    QCOMPARE(opened.size(), dialogs);
    QCOMPARE(page.contentWidget()->tipText(), ChatPageTips::ownOffline());
}

// The shakes column is the total after two clicks, and an empty tip means that no tip may be
// shown. Both offline rows use the allowed gap of 10000 ms, so the interval cannot explain their
// refusals.
void tst_ChatPages::shakeRules_data() {
    QTest::addColumn<bool>("ownOnline");
    QTest::addColumn<int>("peerState");
    QTest::addColumn<int>("gapMs"); // between two shakes
    QTest::addColumn<int>("shakes");
    QTest::addColumn<QString>("tip");
    QTest::newRow("ten seconds apart") << true << 1 << 10000 << 2 << "";
    QTest::newRow("nine seconds apart") << true << 1 << 9000 << 1 << "发送窗口抖动过于频繁，请稍后再发";
    QTest::newRow("peer offline") << true << 0 << 10000 << 0 << "您的好友不在线，因此您不能发送窗口抖动！";
    QTest::newRow("own offline") << false << 1 << 10000 << 0 << ChatPageTips::ownOffline();
}

void tst_ChatPages::shakeRules() {
    QFETCH(bool, ownOnline);
    QFETCH(int, peerState);
    QFETCH(int, gapMs);
    QFETCH(int, shakes);
    QFETCH(QString, tip);
    const QStringList& reminded = m_ops.shakes;
    ChatPageTestHead head;
    head.state = peerState;
    // The chat records outlive the row, so each row needs its own peer or the stored count would
    // add up. The first row gives "shake1110000", the second "shake119000".
    const QString id = QString("shake%1%2%3").arg(ownOnline).arg(peerState).arg(gapMs);
    MsgWhisperWidget page(pagePeer(id, peerState), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.setClock(&m_clock);
    setUserStatus(ownOnline ? ONLINE : OFFLINE);
    QSignalSpy shaken(&page, &MsgChatBaseControl::sigShakeWidget);
    page.handleShakeBtnClicked();
    m_clock.advance(gapMs);
    page.handleShakeBtnClicked();
    QCOMPARE(shaken.count(), shakes);
    // An accepted shake leaves the same count in four places: the page's signal, the reminder sent
    // through the operations, the transcript and the stored records. A refused one must leave none
    // in any of them.
    QCOMPARE(reminded.size(), shakes);
    QCOMPARE(page.contentWidget()->records().size(), shakes);
    // Starts at -1 so that a count the query never filled in cannot pass for the 0 expected in the
    // offline rows.
    int stored = -1;
    QVERIFY(DBManager::instance()->chatRecordDb()->getRecordCount(1, id, stored));
    QCOMPARE(stored, shakes);
    if (shakes > 0)
        QCOMPARE(page.contentWidget()->records().first().msgType, MSG_LOCAL_NOTICE_103);
    QCOMPARE(page.contentWidget()->isTipShown(), !tip.isEmpty());
    // The text matters as well as the visibility, since a page opened for an offline peer can
    // already show the general offline tip, which the shake refusal has to replace.
    if (!tip.isEmpty())
        QCOMPARE(page.contentWidget()->tipText(), tip);
}

void tst_ChatPages::peerTipsAndDeparture() {
    ChatPageTestHead head;
    MsgWhisperWidget page(
        pagePeer("tips", 0), &head, m_ops,
        {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr}); // unknown to the directory: no crash
    QCOMPARE(page.contentWidget()->tipText(),
             QString("对方离线,可能无法立即回复你的信息。对方上线后能看到您的留言。"));
    QVERIFY(page.contentWidget()->isTipShown());
    page.changeUserStatus(1, 1, "tips");
    QVERIFY(!page.contentWidget()->isTipShown());
    QCOMPARE(head.state, 1);
    // Status changes and departures are sent with an id, and a page must ignore those of other
    // people: the head keeps state 1 here, and the editor stays enabled below.
    page.changeUserStatus(0, 0, "someone else");
    QCOMPARE(head.state, 1);
    emit m_hub->sigUserLeave("someone else");
    QVERIFY(page.editor()->isEnabled());
    emit m_hub->sigUserLeave("tips");
    QCOMPARE(page.contentWidget()->tipText(), QString("对方已离职，无法收到您的消息。"));
    QVERIFY(!page.editor()->isEnabled());
    QCOMPARE(page.editor()->textEdit()->toPlainText(), QString("（无法再给TA发送消息）"));
    // The page is never shown, so plain visibility would say nothing. isVisibleTo() asks whether
    // the button would appear if the page were shown; a bottom bar hidden as a whole is accepted
    // too.
    QVERIFY(page.bottomBar()->isHidden() ||
            !page.bottomBar()->findChild<QPushButton*>("sendBtn")->isVisibleTo(&page));
    QCOMPARE(shownButtons(page.toolBar()), QList<int>{11});
    // Files: to oneself through the server, to anyone else peer to peer.
    QSignalSpy p2p(m_hub, &Qv_PublicSignal::sigSendFiles);
    QSignalSpy offline(m_hub, &Qv_PublicSignal::sigSendOfflineFiles);
    page.handleSendFiles("/tmp/x");
    MsgWhisperWidget self(pagePeer("me"), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    self.handleSendFiles("/tmp/y");
    // Counted after both sends, so one signal on each side shows that neither file took both
    // routes.
    QCOMPARE(p2p.count(), 1);
    QCOMPARE(offline.count(), 1);
    QCOMPARE(offline.first().at(0).toString(), QString("me"));
}

void tst_ChatPages::customerServiceVariant() {
    QList<QWidget*> panelParents;
    // The panel gets the page as its Qt parent and is deleted with it. Recording the parents also
    // shows how often a panel was asked for.
    m_ops.servicePanel = [&](QWidget* parent) {
        panelParents << parent;
        return new ChatServicePanel(parent);
    };
    ChatPageTestHead head;
    MsgWhisperWidget page(pagePeer(CustomerService::customerServiceChatId()), &head, m_ops,
                          {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QCOMPARE(panelParents, QList<QWidget*>{&page});
    QVERIFY(page.customerServicePanel());
    // The panel's end of the session closes the conversation.
    QSignalSpy closed(&page, &MsgChatBaseControl::sigCloseBtnClick);
    // The test emits the panel's signal itself; the page has to pass on the kind and the id from
    // the signal as the arguments of its own close request.
    emit page.customerServicePanel()->endSession(USER_CHAT_WIDGET, CustomerService::customerServiceChatId());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
    QCOMPARE(closed.first().at(1).toString(), CustomerService::customerServiceChatId());
    QVERIFY(page.lockMark()->isHidden());
    QVERIFY(!shownButtons(page.toolBar()).contains(8));
    QSignalSpy clicked(&page, &MsgChatBaseControl::sigUserItemClicked);
    // In the service conversation a click in the head is not passed on. The ordinary page below
    // uses the same head and does pass it on, which shows that the variant makes the difference.
    emit head.sigUserItemClicked("x");
    QCOMPARE(clicked.count(), 0);
    MsgWhisperWidget normal(pagePeer("colleague"), &head, m_ops,
                            {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy clicked2(&normal, &MsgChatBaseControl::sigUserItemClicked);
    emit head.sigUserItemClicked("colleague");
    QCOMPARE(clicked2.count(), 1);
    // Positions 5 and 7 are hidden on an ordinary one-to-one page; 8, missing from the service
    // page, is present here.
    QCOMPARE(shownButtons(normal.toolBar()), (QList<int>{1, 2, 3, 4, 6, 8, 9, 10, 11}));
    QVERIFY(!normal.customerServicePanel());
    QCOMPARE(panelParents.size(), 1);
}

void tst_ChatPages::groupLooks() {
    RecordingMemberList* list = nullptr;
    // The page calls this while it is being constructed, which is why the pointer can be checked
    // right after the constructor.
    m_ops.memberList = [&](const MsgGroupChatInfo&) {
        list = new RecordingMemberList;
        return list;
    };
    MsgGroupChatInfo info;
    info.id = "looks";
    ChatPageTestHead head;
    MsgGroupChatWidget page(info, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(list);
    QVERIFY(!page.isExitedLook());
    // Against the ordinary one-to-one page a group page lacks positions 3 and 10.
    QCOMPARE(shownButtons(page.toolBar()), (QList<int>{1, 2, 4, 6, 8, 9, 11}));
    // False means that the own user is no longer a member. One call has to change the whole page:
    // member list, tip, editor and tool bar.
    page.setGroupMemberState(info, false);
    QVERIFY(page.isExitedLook());
    QVERIFY(list->hidden);
    QCOMPARE(page.contentWidget()->tipText(), QString("您已退出该群，无法再发送消息。"));
    QVERIFY(!page.editor()->isEnabled());
    QCOMPARE(page.editor()->textEdit()->toPlainText(), QString("无法发送消息"));
    QCOMPARE(shownButtons(page.toolBar()), QList<int>{11});
    // Coming online hides whatever tip the page shows, the exited one included.
    page.changeUserStatus(1, 1, "me");
    QVERIFY(!page.contentWidget()->isTipShown());
    page.setGroupMemberState(info, true);
    QVERIFY(!page.isExitedLook());
    QVERIFY(page.editor()->isEnabled());
    QVERIFY(page.editor()->textEdit()->toPlainText().isEmpty());
    // The file button hidden by the exited look stays hidden.
    QCOMPARE(shownButtons(page.toolBar()), (QList<int>{1, 2, 6, 8, 9, 11}));
    // A group whose stored row is marked deleted turns to the exited look.
    GroupDetailInfo row;
    // The row carries the id of the page, while the info passed below says nothing of a deletion.
    // The page had returned to its normal look, so the exited look can come just from the stored
    // row.
    row.id = "looks";
    row.isDelete = true;
    DBOrg* org = DBManager::instance()->orgDb();
    QVERIFY(org);
    QVERIFY(org->saveGroupDetail(row));
    page.updateGroupInfo(info);
    QVERIFY(page.isExitedLook());
}

void tst_ChatPages::groupRelaysAndMembers() {
    RecordingMemberList* list = nullptr;
    m_ops.memberList = [&](const MsgGroupChatInfo&) {
        list = new RecordingMemberList;
        return list;
    };
    MsgGroupChatInfo info;
    info.id = "relay";
    ChatPageTestHead head;
    MsgGroupChatWidget page(info, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy user(&page, &MsgChatBaseControl::sigUserItemClicked);
    emit list->sigMemlistItemDoubleClicked("u7");
    QCOMPARE(user.count(), 1);
    // The first argument is the state that must arrive in the list; head images are passed on by
    // id in the same way.
    page.changeUserStatus(3, 1, "u7");
    QCOMPARE(list->states.value("u7"), 3);
    page.changeUserHeadImage("h.png", "u7");
    QCOMPARE(list->heads.value("u7"), QString("h.png"));
    page.currentUserOffline();
    // When the own user goes offline the states of the others are no longer known, so the list is
    // told once for all members.
    QVERIFY(list->allOffline);
    // Group files always go through the server.
    QSignalSpy offline(m_hub, &Qv_PublicSignal::sigSendOfflineFiles);
    QSignalSpy p2p(m_hub, &Qv_PublicSignal::sigSendFiles);
    page.slotSendFile("/tmp/f");
    QCOMPARE(offline.count(), 1);
    QCOMPARE(offline.first().at(2).value<FileTransferObjectType>(), FT_OBJECT_GROUP);
    QCOMPARE(p2p.count(), 0);
    // Without a member list the page still works (an empty side).
    m_ops.memberList = nullptr;
    MsgGroupChatWidget bare(info, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    // This is the call that hides the member list on a page that has one, so it would be the first
    // to trip over a null list.
    bare.setGroupMemberState(info, false);
    QVERIFY(bare.isExitedLook());
}

void tst_ChatPages::createGroupListsOwnUserOnce() {
    const QList<GroupMemberInfo> fromGroup =
        MsgChatBaseControl::discussionGroupMembers("me", GROUP_CHAT_WIDGET, "g", {"u1", "me", "u2", "u1"});
    QCOMPARE(fromGroup.size(), 3);
    QCOMPARE(fromGroup.at(0).userId, QString("me"));
    QCOMPARE(fromGroup.at(0).role, int(GROUP_ROLE_CREATOR));
    QCOMPARE(fromGroup.at(1).userId, QString("u1"));
    QCOMPARE(fromGroup.at(1).role, int(GROUP_ROLE_MEMBER));
    QCOMPARE(fromGroup.at(2).userId, QString("u2"));
    // From a one-to-one chat the new group is the own user and the peer named by the chat id; the
    // list of ids plays no part.
    const QList<GroupMemberInfo> fromPeer =
        MsgChatBaseControl::discussionGroupMembers("me", USER_CHAT_WIDGET, "peer", {"ignored"});
    QCOMPARE(fromPeer.size(), 2);
    QCOMPARE(fromPeer.at(1).userId, QString("peer"));
    // Members unknown to the directory give no mail address; the compose window still opens.
    RecordingMemberList* list = nullptr;
    m_ops.memberList = [&](const MsgGroupChatInfo&) {
        list = new RecordingMemberList;
        list->ids = QStringList{"u1", "me"};
        return list;
    };
    MsgGroupChatInfo info;
    info.id = "disc";
    ChatPageTestHead head;
    MsgGroupChatWidget page(info, &head, m_ops, {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    page.handleSendEmailBtnClicked();
    // The expected value is one compose window with an empty address list, which is not the same
    // as no window at all.
    QCOMPARE(m_ops.mails, QList<QStringList>{QStringList()});
}

// The classes with Q_OBJECT are declared in this source file, so their moc output has to be
// included after them or the test does not link.
QTEST_MAIN(tst_ChatPages)
#include "tst_ChatPages.moc"
