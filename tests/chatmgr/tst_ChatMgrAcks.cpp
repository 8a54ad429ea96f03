// The engine's acknowledgements of own messages against the real record store: the server's id,
// time and version taken over, with or without a chat window; three resends with the same uuid
// and then the failure; image upload failures; forwarding to groups, departments and OA.

#include "tests/chatmgr/ChatMgrTestBase.h"

#include <QSignalSpy>
#include <QtTest>

// Conversation kinds are 10001 for private chats, 20001 for groups, 20002 for departments and
// 30001 for OA. Each test, and each data row, runs between its own init() and cleanup(), so counts
// and calls can be compared with absolute numbers.
class tst_ChatMgrAcks : public QObject {
    Q_OBJECT
    ChatMgrFixture f;

    // Groups and departments share table 2. OA records lie in table 3 and do not go through this
    // helper.
    static int table(int kind) { return kind == 10001 ? 1 : 2; }
    // Plays the engine's answer by calling the slot for the kind. The defaults fit an error, which
    // brings no new id, time or version; a success has to pass them.
    void ack(int kind, const QString& id, int error, const QString& newId = QString(), qlonglong time = 0,
             qlonglong version = 0, int unread = -1) {
        if (kind == 10001)
            f.mgr->slotUserChatResp(id, error, newId, time, version, 0, unread);
        else if (kind == 20001)
            f.mgr->slotGroupChatResp(id, error, newId, time, version, 0, unread);
        else
            f.mgr->slotDeptChatResp(id, error, newId, time, version, 0, unread);
    }
    // Being in the directory does not give a group its detail: forwarding to g1 still has to
    // request that first.
    void addConversations() {
        f.env->addGroup(QStringLiteral("g1"), QStringLiteral("Team"));
        f.env->depts.insert(QStringLiteral("d1"), DirectoryItem{"d1", "Sales", QString()});
        f.env->oas.insert(QStringLiteral("oa1"), DirectoryItem{"oa1", "Notices", QString()});
    }

private slots:
    void initTestCase() { ChatMgrFixture::prepareProcess(); }
    void init() {
        // start() replaces the environment and its maps, so the conversations have to be added
        // after it, each time.
        f.start();
        addConversations();
    }
    void cleanup() { f.stop(); }

    void success_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("ackUnread");
        QTest::newRow("private, window") << 10001 << true << 1;
        QTest::newRow("private, no window") << 10001 << false << 1;
        QTest::newRow("group, window") << 20001 << true << 4;
        QTest::newRow("group, no window") << 20001 << false << 4;
        QTest::newRow("dept, no window") << 20002 << false << 6;
    }
    void success() {
        QFETCH(int, kind);
        QFETCH(bool, window);
        const QString chat = kind == 10001   ? QStringLiteral("u1")
                             : kind == 20001 ? QStringLiteral("g1")
                                             : QStringLiteral("d1");
        QVERIFY(ChatMgrFixture::records()->insertRecord(table(kind),
                                                        ChatMgrFixture::ownMessage("tmp-1", chat, kind)));
        // For the group row the window is opened on u1, so the acknowledgement has to reach the
        // window although the group is not the conversation that was opened.
        if (window)
            f.mgr->slotShowUserChatWin(kind == 20001 ? 10001 : kind,
                                       kind == 20001 ? QStringLiteral("u1") : chat);

        QFETCH(int, ackUnread);
        ack(kind, QStringLiteral("tmp-1"), 0, QStringLiteral("srv-1"), 5555, 42, ackUnread);

        MsgSendInfo back;
        // The record is still found under the temporary id after its id has become srv-1, because
        // the acknowledgement replaces id and leaves tempId alone.
        QVERIFY(ChatMgrFixture::records()->getRecordById(table(kind), QStringLiteral("tmp-1"), back));
        QCOMPARE(back.id, QStringLiteral("srv-1"));
        QCOMPARE(back.tempId, QStringLiteral("tmp-1"));
        QVERIFY(back.isSendSucc);
        QCOMPARE(back.recordTime, qint64(5555));
        QCOMPARE(back.version, qint64(42));
        // The unread number is compared for groups and departments only; a private row passes one
        // but makes no claim about it.
        if (kind != 10001)
            QCOMPARE(back.unreadNum, ackUnread);
        // A success must not trigger a resend.
        QVERIFY(f.env->sends.isEmpty());
        if (window) {
            const QList<FakeChatCarrier::Call> acks = f.env->window()->callsOf("applySendAck");
            QCOMPARE(acks.size(), 1);
            QCOMPARE(acks.at(0).msg.msgId, QStringLiteral("srv-1"));
        } else {
            QVERIFY(!f.env->window()); // applied without making a window
        }
    }

    void threeResendsWithSameUuidThenFailed_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("window");
        QTest::newRow("private") << 10001 << true;
        QTest::newRow("private, no window") << 10001 << false;
        QTest::newRow("group") << 20001 << true;
        QTest::newRow("dept") << 20002 << true;
    }
    // Errors one to three each send the message again; the fourth gives up, marks it failed and
    // counts it as unread.
    void threeResendsWithSameUuidThenFailed() {
        QFETCH(int, kind);
        QFETCH(bool, window);
        const QString chat = kind == 10001   ? QStringLiteral("u1")
                             : kind == 20001 ? QStringLiteral("g1")
                                             : QStringLiteral("d1");
        QVERIFY(ChatMgrFixture::records()->insertRecord(table(kind),
                                                        ChatMgrFixture::ownMessage("tmp-2", chat, kind)));
        // Lies above the message's own version 10, so the checks can tell a record moved to the
        // end (99) from one left alone (10).
        ChatMgrFixture::records()->setMaxVersion(table(kind), 99);
        if (window) {
            // Opened on u2, which is none of the tested chats, so finding the failed chat in the
            // window later shows that the failure put it there.
            f.mgr->slotShowUserChatWin(10001, QStringLiteral("u2"));
            f.env->window()->keepCurrent = true;
        }
        for (int i = 0; i < 3; ++i)
            ack(kind, QStringLiteral("tmp-2"), 7);
        const QString op = kind == 10001 ? "private" : kind == 20001 ? "group" : "dept";
        const QList<FakeSend> resent = f.env->sendsOf(op);
        QCOMPARE(resent.size(), 3);
        // The uuid must stay the same across resends: it is what leads each later acknowledgement
        // back to the one stored record.
        for (const FakeSend& s : resent) {
            QCOMPARE(s.uuid, QStringLiteral("tmp-2"));
            QCOMPARE(s.chatId, chat);
            QCOMPARE(s.body, QStringLiteral("own tmp-2"));
        }
        QCOMPARE(f.mgr->resendCount(QStringLiteral("tmp-2")), 3);

        MsgSendInfo back;
        QVERIFY(ChatMgrFixture::records()->getRecordById(table(kind), QStringLiteral("tmp-2"), back));
        QVERIFY(!back.isSendSucc);
        if (kind == 20002) {
            // A department error leaves the stored record alone.
            QCOMPARE(back.version, qint64(10));
            QCOMPARE(back.recordTime, qint64(1000));
        } else {
            QCOMPARE(back.version, qint64(99));
            QVERIFY(back.recordTime > 1000);
        }

        // Created after the three resends, so it sees only the signals of the final failure.
        QSignalSpy unread(f.hub.get(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);
        ack(kind, QStringLiteral("tmp-2"), 7);
        // Still three sends: the fourth error adds none. The count is then -1, which means no
        // entry is held, as opposed to an entry of 0.
        QCOMPARE(f.env->sendsOf(op).size(), 3);
        QCOMPARE(f.mgr->resendCount(QStringLiteral("tmp-2")), -1);
        int count = 0;
        // The user's own failed message counts as one unread in its conversation, with or without
        // a window, so that it gets noticed.
        QVERIFY(ChatMgrFixture::contacts()->getMsgNum(chat, kind, count));
        QCOMPARE(count, 1);
        QCOMPARE(unread.size(), 1);
        // Without a window the failure is only stored and counted; it must not open one, and there
        // is no drawn copy to look at.
        if (!window) {
            QVERIFY(!f.env->window());
            return;
        }
        const QList<FakeChatCarrier::Call> failed = f.env->window()->callsOf("refreshSentMsg");
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).msg.isSendFailed);
        QCOMPARE(failed.at(0).msg.failText, QStringLiteral("该消息可能并未送达，您可以"));
        QVERIFY(f.env->window()->hasChat(kind, chat));
        if (kind == 20002)
            QCOMPARE(failed.at(0).msg.version, qint64(99)); // the drawn copy sorts last
    }

    // Two errors leave a count of 2, and the success removes the entry rather than keeping it.
    // Otherwise a finished message would hold its count for as long as the manager lives.
    void successClearsTheResendCount() {
        QVERIFY(ChatMgrFixture::records()->insertRecord(1, ChatMgrFixture::ownMessage("tmp-3", "u1", 10001)));
        ack(10001, QStringLiteral("tmp-3"), 9);
        ack(10001, QStringLiteral("tmp-3"), 9);
        QCOMPARE(f.mgr->resendCount(QStringLiteral("tmp-3")), 2);
        ack(10001, QStringLiteral("tmp-3"), 0, QStringLiteral("srv-3"), 1, 2, 0);
        QCOMPARE(f.mgr->resendCount(QStringLiteral("tmp-3")), -1);
        QCOMPARE(f.env->sends.size(), 2);
    }

    // The partner "gone" is not in the directory, so there is nobody to resend to. The record
    // still takes over the highest version, going from 10 to 55. An acknowledgement for an id that
    // is not stored must neither send nor open a window.
    void errorOfUnknownPartnerIsStoredButNotResent() {
        QVERIFY(
            ChatMgrFixture::records()->insertRecord(1, ChatMgrFixture::ownMessage("tmp-4", "gone", 10001)));
        ChatMgrFixture::records()->setMaxVersion(1, 55);
        ack(10001, QStringLiteral("tmp-4"), 3);
        QVERIFY(f.env->sends.isEmpty());
        MsgSendInfo back;
        QVERIFY(ChatMgrFixture::records()->getRecordById(1, QStringLiteral("tmp-4"), back));
        QCOMPARE(back.version, qint64(55));
        ack(10001, QStringLiteral("no-such-id"), 0, QStringLiteral("x"), 1, 1, 0); // only logged
        QVERIFY(!f.env->window());
    }

    // The slot gets only the message id, so the conversation has to come from the stored record.
    // Table 2 holds groups and departments alike, and d1 is found among the departments.
    void imageUploadFailureMarksMessageFailed() {
        QVERIFY(ChatMgrFixture::records()->insertRecord(2, ChatMgrFixture::ownMessage("img-1", "d1", 20002)));
        f.mgr->slotGroupMsgSendFail(QStringLiteral("img-1")); // no window: nothing
        QVERIFY(!f.env->window());
        f.mgr->slotShowUserChatWin(10001, QStringLiteral("u1"));
        f.mgr->slotGroupMsgSendFail(QStringLiteral("img-1"));
        const QList<FakeChatCarrier::Call> failed = f.env->window()->callsOf("refreshSentMsg");
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).kind, 20002); // no group of that id: the department
        QCOMPARE(failed.at(0).msg.failText, QStringLiteral("图片上传失败，您可以"));
        int count = 0;
        // One, although the slot was called twice: the call without a window left the unread
        // number alone.
        QVERIFY(ChatMgrFixture::contacts()->getMsgNum(QStringLiteral("d1"), 20002, count));
        QCOMPARE(count, 1);
    }

    // Two forwards to the same group before its detail is known share a single request, yet both
    // messages are kept and sent once the answer comes.
    void forwardToUncachedGroupWaitsForItsDetail() {
        QVERIFY(ChatMgrFixture::records()->insertRecord(1, ChatMgrFixture::ownMessage("src-1", "u1", 10001)));
        f.mgr->forwardMsg(QStringLiteral("src-1"), 10001, 20001, QStringLiteral("g1"));
        f.mgr->forwardMsg(QStringLiteral("src-1"), 10001, 20001, QStringLiteral("g1"));
        QCOMPARE(f.env->groupRequests.size(), 1);
        QCOMPARE(f.mgr->lookupPurpose(QStringLiteral("g1")), 4);
        QVERIFY(f.env->sends.isEmpty());

        // The fake runs the manager's callback before it returns, so the sends can be checked at
        // once without waiting for events.
        QVERIFY(f.env->answerGroup(QStringLiteral("g1"), true));
        const QList<FakeSend> sent = f.env->sendsOf("group");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).body, QStringLiteral("own src-1"));
        QCOMPARE(sent.at(0).chatId, QStringLiteral("g1"));
        // Each forward is a message of its own. With a shared uuid the acknowledgement of one
        // could not be told from that of the other.
        QVERIFY(sent.at(0).uuid != sent.at(1).uuid);
        // Stored under the uuid it was sent with, unsent until acknowledged, and drawn.
        MsgSendInfo stored;
        QVERIFY(ChatMgrFixture::records()->getRecordById(2, sent.at(0).uuid, stored));
        QVERIFY(!stored.isSendSucc);
        QCOMPARE(stored.senderId, QStringLiteral("me"));
        // The uuid lies in tempId while id holds a different value, unlike in ownMessage(), where
        // both are equal. Looking up by uuid works all the same.
        QVERIFY(stored.id != stored.tempId);
        // No step of this test opened a window, so the one found here was made by the forwarding
        // itself.
        QCOMPARE(f.env->window()->callsOf("showRecvMsg").size(), 2);

        // The acknowledgement finds the forwarded record like any own message.
        ack(20001, sent.at(0).uuid, 0, QStringLiteral("srv-f"), 77, 8, 2);
        QVERIFY(ChatMgrFixture::records()->getRecordById(2, QStringLiteral("srv-f"), stored));
        QVERIFY(stored.isSendSucc);
    }

    // Each row differs in what happens after storing: OA is drawn but not sent, a picture is sent
    // but not drawn, a department text is both.
    void forwardTargets_data() {
        QTest::addColumn<int>("targetKind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sendOp"); // empty: not sent
        QTest::addColumn<bool>("drawn");
        QTest::newRow("oa: stored, shown, not sent") << 30001 << "oa1" << 1 << QString() << true;
        QTest::newRow("picture: stored, sent, not drawn") << 10001 << "u2" << 3 << "private" << false;
        QTest::newRow("department with member check") << 20002 << "d1" << 1 << "dept" << true;
    }
    void forwardTargets() {
        QFETCH(int, targetKind);
        QFETCH(QString, target);
        QFETCH(int, type);
        QVERIFY(ChatMgrFixture::records()->insertRecord(
            1, ChatMgrFixture::ownMessage("src-2", "u1", 10001, type)));
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        f.mgr->forwardMsg(QStringLiteral("src-2"), 10001, targetKind, target);

        // The table follows from the target, not from the source: 30001 gives 3, 10001 gives 1, a
        // department gives 2.
        QList<MsgSendInfo> stored;
        QVERIFY(ChatMgrFixture::records()->getRecordsOfChat(targetKind == 30001   ? 3
                                                            : targetKind == 10001 ? 1
                                                                                  : 2,
                                                            target, stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).recordType, type);
        QFETCH(QString, sendOp);
        if (sendOp.isEmpty()) {
            QVERIFY(f.env->sends.isEmpty());
        } else {
            QCOMPARE(f.env->sendsOf(sendOp).size(), 1);
            // The uuid that went out has to be the stored tempId, or the later acknowledgement
            // would not find the record.
            QCOMPARE(f.env->sendsOf(sendOp).at(0).uuid, stored.at(0).tempId);
        }
        // The window must exist even in the row that draws nothing, since it is asked for its
        // calls without a null check.
        QTEST(!f.env->window()->callsOf("showRecvMsg").isEmpty(), "drawn");
        // The last-message signal is emitted exactly once for every target, including those not
        // sent or not drawn.
        QCOMPARE(last.size(), 1);
        QVERIFY(last.at(0).at(5).toBool());
    }

    void forwardRefusals_data() {
        QTest::addColumn<int>("case_");
        QTest::addColumn<QString>("box");
        QTest::newRow("offline") << 0 << "提示|您现在离线,无法发送消息,请上线后再次尝试。";
        QTest::newRow("message gone") << 1 << "提示|消息转发失败：获取消息内容失败";
        QTest::newRow("group lookup failed") << 2 << "提示|消息转发失败：获取群组信息失败";
        QTest::newRow("window closed while waiting") << 3 << "提示|消息转发失败：聊天窗口已关闭";
    }
    // Cases 0 and 1 are refused inside forwardMsg() itself. Cases 2 and 3 get as far as waiting
    // for the group's detail and fail there, through the answer or through the window.
    void forwardRefusals() {
        QFETCH(int, case_);
        QVERIFY(ChatMgrFixture::records()->insertRecord(1, ChatMgrFixture::ownMessage("src-3", "u1", 10001)));
        if (case_ == 0)
            setUserStatus(UserStatus(0));
        f.mgr->forwardMsg(case_ == 1 ? QStringLiteral("missing") : QStringLiteral("src-3"), 10001, 20001,
                          QStringLiteral("g1"));
        // Put back before any further check, because a failing check leaves the function at once.
        // The status is process-wide and set only in initTestCase(), so later tests would
        // otherwise run offline.
        setUserStatus(UserStatus(1));
        if (case_ == 2)
            QVERIFY(f.env->answerGroup(QStringLiteral("g1"), false));
        // The group request stays unanswered here; the window's closed signal alone has to end the
        // wait and show the box.
        if (case_ == 3) {
            f.mgr->slotShowUserChatWin(10001, QStringLiteral("u1"));
            emit f.env->window()->notifier.closed();
        }
        QFETCH(QString, box);
        // Comparing the whole list also proves that one refusal shows exactly one box.
        QCOMPARE(f.env->boxes(), QStringList({box}));
        QVERIFY(f.env->sends.isEmpty());
    }
};

// The windows are widgets and the fixture sets the active one, so a full application object is
// needed, not a GUI-less one.
QTEST_MAIN(tst_ChatMgrAcks)
#include "tst_ChatMgrAcks.moc"
