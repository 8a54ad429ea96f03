// The readers window of a group message: its two sections, what it asks the test server, and
// the boxes that close it.
#include <QLabel>
#include <QTest>

#include "ChatWinTestKit.h"
#include "im/actions/ImActionRecords.h"
#include "im/chatwin/ShowGroupMsgUnReadUserList.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "ui/frame/FlowLayout.h"

namespace {
// Each pair is unread first, read second. The error text is filled in even for a successful reply,
// so only the success flag tells the two apart.
ActIMGetUnreadUserRsp readersReply(const QList<QPair<QStringList, QStringList>>& entries, bool ok = true) {
    ActIMGetUnreadUserRsp rsp;
    rsp.success = ok;
    rsp.msg = QStringLiteral("获取消息未读人员失败！！！");
    for (const auto& e : entries) {
        IMUnreadUserInfo info;
        info.messageId = QStringLiteral("m1");
        info.unreadUsers = e.first;
        info.readUsers = e.second;
        rsp.listUnreadUser << info;
    }
    return rsp;
}

QStringList namesOf(const QList<UserHeadInfo>& heads) {
    QStringList out;
    for (const UserHeadInfo& h : heads)
        out << h.name;
    return out;
}
} // namespace

// Most tests hand a ready-made reply straight to the slot that normally receives the server's
// answer. Only the query test goes through HTTP.
class tst_ShowGroupMsgUnReadUserList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sections_data();
    void sections();
    void onlyTheFirstEntryCounts();
    void queryAsksForTheOneMessage();
    void failuresShowABoxAndClose_data();
    void failuresShowABoxAndClose();

private:
    std::unique_ptr<ChatWinWorld> m_world;
};

// The world is created but not loaded. Each test loads it by itself, because one case needs the
// organisation to be absent.
void tst_ShowGroupMsgUnReadUserList::init() { m_world = std::make_unique<ChatWinWorld>(); }

void tst_ShowGroupMsgUnReadUserList::cleanup() { m_world.reset(); }

void tst_ShowGroupMsgUnReadUserList::sections_data() {
    QTest::addColumn<QStringList>("unread");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QString>("unreadTitle");
    QTest::addColumn<QString>("readTitle");
    QTest::newRow("three unread, none read")
        << QStringList{"zhang", "li", "wang"} << QStringList{} << "未读（3）"
        << "已读（0）";
    QTest::newRow("both empty") << QStringList{} << QStringList{} << "未读（0）"
                                << "已读（0）";
    // Ids are counted as they come, without removing duplicates: li twice gives 未读（2） and two
    // heads.
    QTest::newRow("same id twice counts twice")
        << QStringList{"li", "li"} << QStringList{"zhang"} << "未读（2）"
        << "已读（1）";
}

// A section's title carries its count even at zero, but an empty section hides its area. For the
// unread section the title label is hidden as well; for the read section only the area is checked.
void tst_ShowGroupMsgUnReadUserList::sections() {
    QFETCH(QStringList, unread);
    QFETCH(QStringList, read);
    QVERIFY(m_world->load());
    ShowGroupMsgUnReadUserList win;
    win.slotActIMGetUnreadUserHandle(readersReply({{unread, read}}));
    // Nothing here calls show(), so the slot itself must have opened the window.
    QVERIFY(win.isVisible());
    QTEST(win.unreadLabel()->text(), "unreadTitle");
    QTEST(win.readLabel()->text(), "readTitle");
    QCOMPARE(win.unreadLabel()->isHidden(), unread.isEmpty());
    QCOMPARE(win.unreadArea()->isHidden(), unread.isEmpty());
    QCOMPARE(win.readArea()->isHidden(), read.isEmpty());
    QCOMPARE(win.unreadLayout()->count(), unread.size());
    QCOMPARE(win.readLayout()->count(), read.size());
    QCOMPARE(win.windowTitle(), QStringLiteral("消息接收人列表"));
    // The reply holds ids only, so the name under a head has to come from the contacts. The guard
    // is needed because first() must not be called on an empty list.
    if (!unread.isEmpty())
        QCOMPARE(win.unreadUsers().first().name, m_world->contacts()->findUserItem(unread.first())->name());
}

// The second entry has other people in it, so wang or zhao among the heads would mean that entries
// were merged, and an empty read list that the last one had won.
void tst_ShowGroupMsgUnReadUserList::onlyTheFirstEntryCounts() {
    QVERIFY(m_world->load());
    ShowGroupMsgUnReadUserList win;
    win.slotActIMGetUnreadUserHandle(readersReply({{{"zhang"}, {"li"}}, {{"wang", "zhao"}, {}}}));
    QCOMPARE(namesOf(win.unreadUsers()), QStringList{QStringLiteral("张伟")});
    QCOMPARE(namesOf(win.readUsers()), QStringList{QStringLiteral("李娜")});
}

// Starts with one message's readers already on display and then asks for another. The new ids are
// stored as soon as the query is sent, while the heads change only with the answer.
void tst_ShowGroupMsgUnReadUserList::queryAsksForTheOneMessage() {
    QVERIFY(m_world->load());
    HttpTestServer server;
    QVERIFY(server.start());
    pointClientAt(m_world->folder.path(), server.hostAndPort());
    server.script(
        QStringLiteral("/qmsg/read/get_user"),
        HttpTestReply::json(R"({"success":true,"result":[{"message_id":"m2","read":[],"unread":["li"]}]})"));
    ShowGroupMsgUnReadUserList win;
    // Fills the window without any request, so the server's count of 1 at the end belongs to the
    // query alone.
    win.slotActIMGetUnreadUserHandle(readersReply({{{"zhang"}, {}}}));
    QVERIFY(win.queryUnreadUsers("m2", "g1", GROUP_CHAT_WIDGET));
    QCOMPARE(win.msgId(), QStringLiteral("m2"));
    QCOMPARE(win.chatObjId(), QStringLiteral("g1"));
    // The first message's heads stay until the second answer arrives.
    QCOMPARE(namesOf(win.unreadUsers()), QStringList{QStringLiteral("张伟")});
    // Processes events until the reply is in. The list must then be exactly 李娜: the new answer
    // replaces 张伟 and is not added to it.
    QTRY_COMPARE(namesOf(win.unreadUsers()), QStringList{QStringLiteral("李娜")});
    QCOMPARE(server.requestCount(), 1);
    const HttpTestRequest asked = server.requests().first();
    // The message id is sent as an array with a single element, inside a JSON text in one form
    // field.
    QCOMPARE(asked.formValue(QStringLiteral("data")), QStringLiteral(R"({"message_ids":["m2"]})"));
    QCOMPARE(asked.formValue(QStringLiteral("sstp")), QStringLiteral("20001"));
}

// Each row breaks a single condition: the success flag, the entries or the loaded organisation. A
// reply that succeeds without any entry counts as a failure too.
void tst_ShowGroupMsgUnReadUserList::failuresShowABoxAndClose_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("failed request") << true << false << true << "获取消息未读人员失败！！！";
    QTest::newRow("empty reply") << true << true << false << "获取消息未读人员失败！！！";
    QTest::newRow("organisation not loaded") << false << true << true << "组织结构未初始化，请稍后重试！";
}

// The slot must show exactly one box with the matching text and leave the window closed.
void tst_ShowGroupMsgUnReadUserList::failuresShowABoxAndClose() {
    QFETCH(bool, loaded);
    QFETCH(bool, ok);
    QFETCH(bool, entries);
    QFETCH(QString, text);
    if (loaded)
        QVERIFY(m_world->load());
    else
        m_world->hub.make();
    ShowGroupMsgUnReadUserList win;
    // Shown beforehand, since a window that was never open would pass the final check without
    // having been closed.
    win.show();
    ModalBoxAnswerer boxes(QStringLiteral("关闭"), nullptr); // every modal box
    QList<QPair<QStringList, QStringList>> list;
    if (entries)
        list << qMakePair(QStringList{"zhang"}, QStringList{});
    // Returns only after the box has been answered, so the results can be checked right away.
    win.slotActIMGetUnreadUserHandle(readersReply(list, ok));
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.seen().first().contains(text));
    QVERIFY(!win.isVisible());
}

QTEST_MAIN(tst_ShowGroupMsgUnReadUserList)
#include "tst_ShowGroupMsgUnReadUserList.moc"
