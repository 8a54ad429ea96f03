// File-transfer reports as lines of the conversation: the text and type of every stat, escaped
// names, open links the transcript's bridge accepts, the offline-file message and its sending,
// and the notices stored without being shown.

#include "tests/chatmgr/ChatMgrTestBase.h"

#include "im/chatmgr/FileNoticeText.h"
#include "im/chatview/MsgScriptNotifyManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// Reports file-transfer results to the chat manager and checks the line that each leaves in the
// record store, the chat window, the sounds and the outgoing sends. The text tests call
// FileNoticeText directly, while the others go through the manager's slots and read the stored
// rows back. The fixture is started before and stopped after each test, and the directory entries
// added in between decide which conversation ids the manager can resolve.
class tst_ChatMgrFiles : public QObject {
    Q_OBJECT
    ChatMgrFixture f;

    // Reads the rows back from the record store and not from the manager. Table 1 holds one-to-one
    // conversations, table 2 groups and departments, and table 3 the rows of oa1.
    static QList<MsgSendInfo> storedOf(int table, const QString& id) {
        QList<MsgSendInfo> out;
        ChatMgrFixture::records()->getRecordsOfChat(table, id, out);
        return out;
    }
    static int unreadOf(const QString& id, int kind) {
        // Starts at 0, so a conversation for which the store fills in no number counts as having
        // nothing unread.
        int n = 0;
        ChatMgrFixture::contacts()->getMsgNum(id, kind, n);
        return n;
    }

private slots:
    void initTestCase() { ChatMgrFixture::prepareProcess(); }
    void init() {
        f.start();
        // The group g1 is entered among the retired groups and nowhere else here, so the upload
        // test below can show that a group already left is still found.
        f.env->retiredGroups.insert(QStringLiteral("g1"), DirectoryItem{"g1", "Old team", QString()});
        f.env->oas.insert(QStringLiteral("oa1"), DirectoryItem{"oa1", "Notices", QString()});
        f.env->depts.insert(QStringLiteral("d1"), DirectoryItem{"d1", "Sales", QString()});
    }
    void cleanup() { f.stop(); }

    // Online and offline stats are numbered separately: 4 is a cancel by the other side online but
    // a failed upload offline. Type 100 goes with success and open links, 101 with failure, 102
    // with a cancel or a change to offline sending. A stat without a text gives an empty string
    // and type 0. Offline stat 0 is missing here because it produces a message, tested in
    // finishedOfflineUpload.
    void statText_data() {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("stat");
        QTest::addColumn<QString>("text"); // before the open links
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("links");
        // The texts carry the bare file name in quotes, although the functions receive the full
        // path. Online texts have a space before the bracketed size, offline ones have none.
        const QString n = QStringLiteral("\"a.txt\"");
        QTest::newRow("on 0") << false << 0 << "文件 " + n + " （3KB）发送成功<br>" << 100 << true;
        QTest::newRow("on 1") << false << 1 << "文件 " + n + " （3KB）接收成功<br>" << 100 << true;
        QTest::newRow("on 2") << false << 2 << "您取消了文件 " + n + " （3KB）的发送" << 102 << false;
        QTest::newRow("on 3") << false << 3 << "您取消了文件 " + n + " （3KB）的接收" << 102 << false;
        QTest::newRow("on 4") << false << 4 << "对方取消了文件 " + n + " （3KB）的发送" << 102 << false;
        QTest::newRow("on 5") << false << 5 << "对方取消了文件 " + n + " （3KB）的接收" << 102 << false;
        QTest::newRow("on 6") << false << 6 << "文件 " + n + " （3KB）发送失败！" << 101 << false;
        QTest::newRow("on 7") << false << 7 << "文件 " + n + " （3KB）接收失败！" << 101 << false;
        QTest::newRow("on 8") << false << 8 << "对方取消在线传输，转为发送离线文件 " + n + " （3KB）" << 102
                              << false;
        QTest::newRow("on 9") << false << 9 << QString() << 0 << false;
        QTest::newRow("off 1") << true << 1 << "离线文件 " + n + "（3KB）接收成功<br>" << 100 << true;
        QTest::newRow("off 2") << true << 2 << "您取消了离线文件 " + n + "（3KB）发送" << 102 << false;
        QTest::newRow("off 3") << true << 3 << "您取消了文件 " + n + "（3KB）的接收" << 102 << false;
        QTest::newRow("off 4") << true << 4 << "上传离线文件 " + n + "（3KB）发送失败，请重试" << 101
                               << false;
        QTest::newRow("off 5") << true << 5 << "下载离线文件 " + n + "（3KB）失败，请重试" << 101 << false;
        QTest::newRow("off 6") << true << 6 << QString() << 0 << false;
    }
    void statText() {
        QFETCH(bool, offline);
        QFETCH(int, stat);
        QFETCH(QString, text);
        QFETCH(bool, links);
        const QString path = QStringLiteral("/data/in/a.txt");
        // Starts at the value expected for an unknown stat, so those rows hold whether the
        // function writes 0 or leaves the type alone.
        int type = 0;
        const QString got = offline ? FileNoticeText::offline(stat, path, QStringLiteral("3KB"), type)
                                    : FileNoticeText::online(stat, path, QStringLiteral("3KB"), type);
        QCOMPARE(got, links ? text + FileNoticeText::openLinks(path) : text);
        QTEST(type, "type");
    }

    // The bridge functions take this.title, so the title has to hold the exact path: the file
    // itself in the first link, its directory in the second.
    void openLinksCarryPathsAndEscapeThem() {
        QCOMPARE(FileNoticeText::openLinks(QStringLiteral("/d/x.txt")),
                 QStringLiteral(
                     "<span title=\"/d/x.txt\" onclick=\"jsobject.openFileClicked(this.title)\" "
                     "style=\"text-decoration:underline; cursor:pointer; color:dodgerblue;\">打开文件</span>"
                     "  <span title=\"/d\" onclick=\"jsobject.openFolderClicked(this.title)\" "
                     "style=\"text-decoration:underline; cursor:pointer; color:dodgerblue;\">"
                     "打开所在文件夹</span>"));
        // The name closes the attribute and brings its own onclick, so unescaped text would break
        // out of the title. The size is given markup as well, since it lands in the same line.
        const QString evil = QStringLiteral("/d/<b>\" onclick=\"x&.txt");
        int type = 0;
        const QString line = FileNoticeText::online(1, evil, QStringLiteral("<i>1B"), type);
        QVERIFY(!line.contains(QLatin1String("<b>")));
        QVERIFY(!line.contains(QLatin1String("<i>")));
        // Searching up to the x matters: the links contain an onclick of their own, but that one
        // continues with jsobject, so it does not match.
        QVERIFY(!line.contains(QLatin1String("\" onclick=\"x")));
        QVERIFY(line.contains(QLatin1String("\"&lt;b&gt;&quot; onclick=&quot;x&amp;.txt\"")));
    }

    // Follows one received file through all its effects: the row, the unread count, the line in a
    // minimised window, the sound, the latest-message signal and the permission to open it.
    void shownNoticeIsStoredDrawnAndOpenable() {
        const QString path = QStringLiteral("/tmp/recv/report.pdf");
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        // Checked beforehand, so that the permission found below must come from this notice.
        QVERIFY(!MsgScriptNotifyManager::isOpenPathAllowed(path));
        f.mgr->slotFileOnlineTransfer(1, QStringLiteral("u1"), path, QStringLiteral("2.00KB"));

        const QList<MsgSendInfo> stored = storedOf(1, QStringLiteral("u1"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).recordType, 100);
        QVERIFY(stored.at(0).body.contains(QLatin1String("title=\"/tmp/recv/report.pdf\"")));
        QCOMPARE(unreadOf(QStringLiteral("u1"), 10001), 1);
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w && w->isMinimized());
        QCOMPARE(w->callsOf("showSysNotice").size(), 1);
        QCOMPARE(f.env->sounds, QStringList({":/sound/shake.wav"}));
        QVERIFY(f.env->popups.isEmpty());
        QCOMPARE(last.size(), 1);
        QVERIFY(MsgScriptNotifyManager::isOpenPathAllowed(path));
        QVERIFY(MsgScriptNotifyManager::isOpenPathAllowed(QStringLiteral("/tmp/recv")));
        // Permission covers the file and the folder that holds it, and does not spread to the
        // folder above.
        QVERIFY(!MsgScriptNotifyManager::isOpenPathAllowed(QStringLiteral("/tmp")));
    }

    // A transfer the user cancelled here still counts as one unread when it comes through the
    // showing slot; the hidden slot below leaves the count at 0.
    void cancelledSendAddsOneUnread() {
        f.mgr->slotFileOnlineTransfer(2, QStringLiteral("u1"), QStringLiteral("/x/a.zip"),
                                      QStringLiteral("5MB"));
        const QList<MsgSendInfo> stored = storedOf(1, QStringLiteral("u1"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).body, QStringLiteral("您取消了文件 \"a.zip\" （5MB）的发送"));
        QCOMPARE(stored.at(0).recordType, 102);
        QCOMPARE(unreadOf(QStringLiteral("u1"), 10001), 1);
    }

    // The object type picks the table: 1 goes to table 2, 0 to table 1 and 3 to table 3. An empty
    // sendOp means the message is stored and drawn but not sent.
    void finishedOfflineUpload_data() {
        QTest::addColumn<int>("ftType");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("sendOp");
        QTest::newRow("group left since") << 1 << "g1" << 2 << "group";
        QTest::newRow("one-to-one") << 0 << "u1" << 1 << "private";
        QTest::newRow("oa not sent") << 3 << "oa1" << 3 << QString();
    }
    void finishedOfflineUpload() {
        QFETCH(int, ftType);
        QFETCH(QString, id);
        QFETCH(int, table);
        f.mgr->slotFileOfflineTransfer(0, id, QStringLiteral("/up/r.pdf"), 2048,
                                       QStringLiteral("http://127.0.0.1/f/1"), QStringLiteral("F1"),
                                       FileTransferObjectType(ftType));
        const QList<MsgSendInfo> stored = storedOf(table, id);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).recordType, 5);
        // The row is written as not yet sent; the finished upload alone does not make it a
        // delivered message.
        QVERIFY(!stored.at(0).isSendSucc);
        const QString body = stored.at(0).body;
        // None of the values passed in holds a blank, so a space or line break here could come
        // only from indented JSON.
        QVERIFY(!body.contains(QLatin1Char(' ')) && !body.contains(QLatin1Char('\n')));
        const QJsonObject o = QJsonDocument::fromJson(body.toUtf8()).object();
        QCOMPARE(o.value("msgopt").toString(), QStringLiteral("onlinemsg"));
        const QJsonObject data = o.value("data").toObject();
        QCOMPARE(data.value("fileid").toString(), QStringLiteral("F1"));
        QCOMPARE(data.value("filename").toString(), QStringLiteral("r.pdf"));
        QCOMPARE(data.value("url").toString(), QStringLiteral("http://127.0.0.1/f/1"));
        // Read through a variant as a 64-bit number, because toInt() would return its default for
        // sizes beyond the int range.
        QCOMPARE(data.value("filesize").toVariant().toLongLong(), qint64(2048));

        const QList<FakeChatCarrier::Call> shown = f.env->window()->callsOf("showSysNotice");
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.at(0).msg.isSending);
        QFETCH(QString, sendOp);
        if (sendOp.isEmpty()) {
            QVERIFY(f.env->sends.isEmpty());
            return;
        }
        const QList<FakeSend> sent = f.env->sendsOf(sendOp);
        QCOMPARE(sent.size(), 1);
        // The send carries the id of the stored row, and its body is the stored body unchanged, so
        // both sides refer to one message.
        QCOMPARE(sent.at(0).uuid, stored.at(0).id);
        QCOMPARE(sent.at(0).msgType, 5);
        QCOMPARE(sent.at(0).body, body);
    }

    // Three reports, two rows: the user's own cancels, online 3 and offline 2, are stored as read
    // and announced as latest message. Online 4, a cancel by the other side, leaves nothing, so u1
    // keeps one row and the signal count stays at 2.
    void hiddenNoticesOnlyStore() {
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        f.mgr->slotNoShowOnlineTransfer(3, QStringLiteral("u1"), QStringLiteral("/a/b.txt"),
                                        QStringLiteral("1B"));
        f.mgr->slotNoShowOfflineTransfer(2, QStringLiteral("d1"), QStringLiteral("/a/c.txt"), 1536,
                                         FT_OBJECT_DEPT);
        f.mgr->slotNoShowOnlineTransfer(4, QStringLiteral("u1"), QStringLiteral("/a/b.txt"),
                                        QStringLiteral("1B"));
        QList<MsgSendInfo> stored = storedOf(1, QStringLiteral("u1"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).body, QStringLiteral("您取消了文件 \"b.txt\" （1B）的接收"));
        QVERIFY(stored.at(0).isReaded);
        stored = storedOf(2, QStringLiteral("d1"));
        QCOMPARE(stored.size(), 1);
        // The offline slot takes bytes and formats them itself: 1536 / 1024 = 1.5, written as
        // 1.50KB.
        QCOMPARE(stored.at(0).body, QStringLiteral("您取消了离线文件 \"c.txt\"（1.50KB）发送"));
        QCOMPARE(unreadOf(QStringLiteral("u1"), 10001), 0);
        QCOMPARE(last.size(), 2);
        QVERIFY(!f.env->window());
        QVERIFY(f.env->sounds.isEmpty());
    }

    // Each call fails for its own reason: a user missing from the directory, a known user with a
    // stat that has no text, and an unknown group. None may store a row, make a window or permit
    // the path to be opened.
    void reportsOfUnknownConversationsOrStatsChangeNothing() {
        f.mgr->slotFileOnlineTransfer(1, QStringLiteral("stranger"), QStringLiteral("/a/x"),
                                      QStringLiteral("1B"));
        f.mgr->slotFileOnlineTransfer(9, QStringLiteral("u1"), QStringLiteral("/a/x"), QStringLiteral("1B"));
        f.mgr->slotFileOfflineTransfer(1, QStringLiteral("nogroup"), QStringLiteral("/a/x"), 1, QString(),
                                       QString(), FT_OBJECT_GROUP);
        QVERIFY(storedOf(1, QStringLiteral("u1")).isEmpty());
        QVERIFY(storedOf(1, QStringLiteral("stranger")).isEmpty());
        QVERIFY(!f.env->window());
        QVERIFY(!MsgScriptNotifyManager::isOpenPathAllowed(QStringLiteral("/a/x")));
    }
};

QTEST_MAIN(tst_ChatMgrFiles)
#include "tst_ChatMgrFiles.moc"
