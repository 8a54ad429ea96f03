// The file-transfer manager on a recording transport that notifies from its own thread, a
// recording chat window and the real chat manager and stores: offers, rows per conversation,
// the close questions, where received files go and what they are called, cut receives that
// continue, switching between online and offline, and offline sends to groups.

#include "TransferManagerEnv.h"
#include "TransferTestEnv.h"
#include "tests/chatmgr/ChatMgrTestBase.h"
#include "tests/support/http/HttpTestServer.h"

#include "im/chatmgr/ChatManagerTransferOps.h"
#include "tests/support/FakeTransferChatOps.h"

#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManagerWidget.h"
#include "transfer/FileTransferNames.h"
#include "transfer/OffLineFileTransfer.h"
#include "transfer/OnlineP2pFileTransfer.h"
#include "transfer/udp/UdpProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the payload of an offer notification. The size travels as a string, so 3000 is written as
// "3000" and not as a JSON number.
QByteArray offerJson(const QString& uid, const QString& name, quint64 size) {
    QJsonObject o;
    o.insert("uid", uid);
    o.insert("file_name", name);
    o.insert("file_size", QString::number(size));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Here file_size holds the number of blocks done, not bytes: progressJson(3) yields
// {"file_size":"3","speed":""}. The receiver of the notification has to turn blocks into bytes
// itself.
QByteArray progressJson(int blocks) {
    return QByteArray("{\"file_size\":\"") + QByteArray::number(blocks) + "\",\"speed\":\"\"}";
}

// The server's answer to a finished upload. The uuid up-1 is what the group test looks for again
// in the outcome signal and in the message sent to the group; the size matches the five bytes of
// "plans".
const char* const kUploadReply = "{\"result\":0,\"file\":{\"uuid\":\"up-1\",\"name\":\"plan.txt\",\"size\":5,"
                                 "\"url\":\"http://files/up-1\"}}";

} // namespace

// Each test drives a new manager from two sides: slots and row buttons play the user, and notify()
// plays the transport. Results are read from the commands and sends the transport recorded, from
// the prompts, from the signals of Qv_PublicSignal and from the files in a temporary save folder.
// Notifications arrive asynchronously, so what follows one is awaited with QTRY macros, while
// slots and clicks are mostly checked at once.
class tst_FileTransferManager : public QObject {
    Q_OBJECT
    ChatMgrFixture f;
    HttpTestServer m_server;
    QTemporaryDir m_settings;
    // The save folder of the current test, also used for the files it sends. It is replaced in
    // init(), so received names start without clashes.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeFileTransferPrompts> m_prompts;
    // Made together with each manager and passed to its constructor; the test itself never deletes
    // it.
    RecordingTransport* m_transport = nullptr;
    // Built from f.stores, so it has to stay declared after f: members are initialised in the
    // order of declaration.
    ChatManagerTransferOps m_chats{f.stores};
    std::unique_ptr<FileTransferManager> m_manager;

    // Null when there is no window yet, or when the window is not a TransferCarrier.
    TransferCarrier* window() { return qobject_cast<TransferCarrier*>(f.env->window()); }
    QString folder() const { return m_dir->path() + QLatin1Char('/'); }
    // Puts a real file into the save folder and returns its path, since the manager looks at the
    // file before sending. Empty data gives the zero-byte file that sendRefusals needs.
    QString file(const QString& name, const QByteArray& data) {
        const QString path = m_dir->filePath(name);
        transferWriteFile(path, data);
        return path;
    }
    // Null for an id the manager does not hold, which is what offer() waits on.
    OnlineP2pFileTransfer* online(int id) { return m_manager->onlineById().value(id); }
    // Hands the manager a notification from another thread, as the real transport would. It has
    // not been handled yet when this returns, so callers must wait for its effect.
    void notify(int id, int type, int res = 0, const QByteArray& json = QByteArray()) {
        RecordingTransport::notifyFromThread(m_manager.get(), id, type, res, json);
    }
    // An offer, handled once the manager's queued signal has been delivered.
    OnlineP2pFileTransfer* offer(int id, const QString& uid, const QString& name, quint64 size) {
        notify(id, udp::NOTIFY_OFFER, 0, offerJson(uid, name, size));
        // QTRY_VERIFY leaves the enclosing function with a plain return, which does not compile in
        // a function that returns a pointer. The lambda gives it a void function to leave; on a
        // timeout the test is marked as failed and offer() returns null.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(online(id), 2000); }();
        return online(id);
    }
    int rowCount() const {
        // There is no panel before the first transfer, which counts as no rows. A removed row is
        // counted until its deferred deletion has run, so tests wait or flush before expecting a
        // lower number.
        FileTransferManagerWidget* panel = m_manager->panel();
        return panel ? panel->findChildren<FileTransferCellWidget*>().size() : 0;
    }
    static QPushButton* button(FileTransferCellWidget* cell, const char* name) {
        // Null for a missing cell as well as for an unknown button name.
        return cell ? cell->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    }

private slots:
    void initTestCase() {
        ChatMgrFixture::prepareProcess();
        QVERIFY(m_server.start());
        // The server has to be running first, because its port is known only then. From here on
        // the client's requests, uploads included, go to it.
        transferPointClientAt(m_settings.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok"));
        // The enum must be known to the meta-type system to travel through queued signals.
        qRegisterMetaType<FileTransferObjectType>();
    }
    void init() {
        f.start();
        // Without this factory the fixture would make another kind of window, and the cast in
        // window() would give null.
        f.env->makeWindow = []() -> FakeChatCarrier* { return new TransferCarrier; };
        f.env->addGroup(QStringLiteral("g1"), QStringLiteral("项目组"));
        m_dir = std::make_unique<QTemporaryDir>();
        // Set before the manager exists, so that no receive of this test can land in the folder of
        // the previous one or of the user.
        setTransferSavePath(m_dir->path());
        m_prompts = std::make_unique<FakeFileTransferPrompts>();
        m_transport = new RecordingTransport;
        m_manager = std::make_unique<FileTransferManager>(m_chats, nullptr, m_transport);
        // The server is shared by all tests, unlike the manager and the folder.
        m_server.clear();
    }
    void cleanup() {
        // The manager goes first, as it still uses the chats, the prompts and the fixture. The
        // flush then runs what it left queued, and only after that are the prompts and the fixture
        // taken down.
        m_manager.reset();
        ChatMgrFixture::flush();
        m_prompts.reset();
        f.stop();
    }

    void offerMakesARowAndOpensTheConversation() {
        QSignalSpy last(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        OnlineP2pFileTransfer* t = offer(7, QStringLiteral("u1"), QStringLiteral("报告.docx"), 3000);
        QVERIFY(t);
        QVERIFY(t->isReceiver());
        TransferCarrier* w = window();
        QVERIFY(w);
        // 10001 marks a one-to-one conversation and 20001 a group; nobody opened this
        // conversation, the offer did.
        QVERIFY(w->hasChat(10001, QStringLiteral("u1")));
        QCOMPARE(t->cell()->info().kind, int(OnlineReceive));
        QCOMPARE(t->cell()->info().fileName, QStringLiteral("报告.docx"));
        QCOMPARE(t->cell()->info().peerName, QStringLiteral("Zhang"));
        // The order counts: the window is widened for the panel before the panel is shown.
        QCOMPARE(w->panelCalls, (QStringList{"open", "show"}));
        QCOMPARE(m_prompts->flashes, 1);
        QCOMPARE(last.count(), 1);
        QCOMPARE(last.first().at(0).toString(), QStringLiteral("u1"));
        // An offer alone sends nothing back; the peer gets an answer only when the user clicks.
        QVERIFY(m_transport->commands.isEmpty());
    }

    // An offer's read mark follows the window: read only in the active window showing the
    // sender's one-to-one conversation; without a window no mark, no flash, no panel.
    void offerMarkFollowsTheWindow_data() {
        QTest::addColumn<bool>("hasWindow");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("unreads");
        QTest::newRow("no window") << false << false << 10001 << "u1" << 0 << 0;
        QTest::newRow("in the background") << true << false << 10001 << "u1" << 0 << 1;
        // The value -1 means not compared: in this row the read mark triggers a recount that emits
        // the same signal, so the number of unread updates says nothing.
        QTest::newRow("active on the sender") << true << true << 10001 << "u1" << 1 << -1;
        QTest::newRow("active on another") << true << true << 10001 << "u2" << 0 << 1;
        // The id equals the sender's but the conversation is a group, so comparing ids alone would
        // wrongly mark the offer as read.
        QTest::newRow("active on a group of that id") << true << true << 20001 << "u1" << 0 << 1;
    }
    void offerMarkFollowsTheWindow() {
        QFETCH(bool, hasWindow);
        QFETCH(bool, active);
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(int, reads);
        QFETCH(int, unreads);
        QWidget window;
        FakeTransferChatOps chats;
        // The sender must be in the directory, otherwise the offer would be dropped as one from a
        // stranger.
        chats.chats.users.insert(QStringLiteral("u1"), DirectoryItem());
        if (hasWindow)
            chats.window = &window;
        chats.currentType = kind;
        chats.currentId = id;
        if (active) {
            window.show();
            window.activateWindow();
            // Activation is up to the window system and arrives later; without the wait the active
            // rows could run against an inactive window.
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        // The manager from init() works on the fixture's chats, so it is replaced by one on the
        // local fake. The old one is gone before m_transport is pointed at a new transport.
        m_manager.reset();
        m_transport = new RecordingTransport;
        m_manager = std::make_unique<FileTransferManager>(chats, nullptr, m_transport);
        QSignalSpy read(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigChatObjMsgReaded);
        QSignalSpy unread(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);
        // Kept as a bool because the transfer itself may not be used once the manager is gone.
        const bool made = offer(7, QStringLiteral("u1"), QStringLiteral("a.txt"), 10);
        // Destroyed before any check can leave the function: chats and window are locals, and a
        // failing check would otherwise leave the manager referring to dead objects until
        // cleanup().
        m_manager.reset();
        QVERIFY(made);
        QCOMPARE(chats.openedOffers, QStringList{QStringLiteral("u1")});
        QCOMPARE(read.count(), reads);
        // A read mark makes the chat manager of the fixture count its unread again.
        if (!reads)
            QCOMPARE(unread.count(), unreads);
        // The flash depends on there being a window, not on whether it is active.
        QCOMPARE(m_prompts->flashes, hasWindow ? 1 : 0);
        QCOMPARE(chats.panelCalls.isEmpty(), !hasWindow);
    }

    void offersThatAreIgnored_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("json");
        // Each row gives a notification that must change nothing: a sender missing from the
        // directory, truncated JSON, and an id already in use, where the earlier transfer has to
        // survive.
        QTest::newRow("unknown colleague")
            << 2 << offerJson(QStringLiteral("stranger"), QStringLiteral("a.txt"), 10);
        QTest::newRow("not json") << 2 << QByteArray("{\"uid\":");
        QTest::newRow("repeated id") << 1 << offerJson(QStringLiteral("u2"), QStringLiteral("b.txt"), 10);
    }

    void offersThatAreIgnored() {
        QFETCH(int, id);
        QFETCH(QByteArray, json);
        // Takes id 1, which the repeated id row then offers again from another user.
        QVERIFY(offer(1, QStringLiteral("u1"), QStringLiteral("first.txt"), 10));
        notify(id, udp::NOTIFY_OFFER, 0, json);
        // Handled in order: once the next offer is in, the one before was dealt with.
        QVERIFY(offer(3, QStringLiteral("u1"), QStringLiteral("last.txt"), 10));
        // Exactly these two remain, so the offer between them left no entry under id 2.
        QCOMPARE(m_manager->onlineById().keys(), (QList<int>{1, 3}));
        QCOMPARE(online(1)->fileName(), QStringLiteral("first.txt"));
        // Ignored offers are not refused either; the transport receives no command for them.
        QVERIFY(m_transport->commands.isEmpty());
    }

    void rowsFollowTheConversation() {
        const QString a = file(QStringLiteral("a.txt"), "aaa");
        const QString b = file(QStringLiteral("b.txt"), "bbb");
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        TransferCarrier* w = window();
        m_manager->slotSendFiles(QStringLiteral("u1"), a, FT_OBJECT_USER);
        // The window shows u1 while this file goes to u2: the row is made at once but stays hidden
        // until u2 is shown.
        m_manager->slotSendFiles(QStringLiteral("u2"), b, FT_OBJECT_USER);
        QCOMPARE(rowCount(), 2);
        OnlineP2pFileTransfer* toU1 = m_manager->onlineByPeer().value(QStringLiteral("u1"));
        OnlineP2pFileTransfer* toU2 = m_manager->onlineByPeer().value(QStringLiteral("u2"));
        // isHidden() reads the row's own state, so the check holds even if the window around it is
        // not on screen.
        QVERIFY(!toU1->cell()->isHidden());
        QVERIFY(toU2->cell()->isHidden());
        // The window is widened once, for the first transfer.
        QCOMPARE(w->panelCalls.count(QStringLiteral("open")), 1);
        w->switchTo(10001, QStringLiteral("u2"));
        QVERIFY(toU1->cell()->isHidden());
        QVERIFY(!toU2->cell()->isHidden());
        w->switchTo(20001, QStringLiteral("g1"));
        // The group has no transfers, so the whole panel goes rather than standing empty.
        QVERIFY(m_manager->panel()->isHidden());
        QCOMPARE(m_transport->sends.size(), 2);
        // A recorded send begins with the peer's id, a bar and the file's path.
        QVERIFY(m_transport->sends.first().startsWith(QStringLiteral("u1|") + a));
    }

    // The window's cancel button cancels only the shown peer's transfers, after the question.
    void windowCancelsTheShownPeer_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("cancelled") << true;
        QTest::newRow("kept") << false;
    }
    void windowCancelsTheShownPeer() {
        QFETCH(bool, yes);
        m_prompts->answerYes = yes;
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("a.txt"), "aaa"), FT_OBJECT_USER);
        m_manager->slotSendFiles(QStringLiteral("u2"), file(QStringLiteral("b.txt"), "bbb"), FT_OBJECT_USER);
        TransferCarrier* w = window();
        // Decides whom the cancel is about; the transfer to u2 is there to show that it is left
        // alone under either answer.
        w->switchTo(10001, QStringLiteral("u1"));
        w->askToCancelShownPeer();
        QCOMPARE(m_prompts->questions.size(), 1);
        QCOMPARE(m_manager->transferCount(QStringLiteral("u1")), yes ? 0 : 1);
        QCOMPARE(m_manager->transferCount(QStringLiteral("u2")), 1);
    }

    void closeQuestions_data() {
        QTest::addColumn<bool>("withTransfer");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("asked");
        // With nothing under way the user is not asked at all, although the prompts would have
        // said yes.
        QTest::newRow("nothing to cancel") << false << true << int(CLOSE_CHECK_NOTHING) << 0;
        QTest::newRow("kept") << true << false << int(CLOSE_CHECK_KEPT) << 1;
        QTest::newRow("cancelled") << true << true << int(CLOSE_CHECK_CANCELLED) << 1;
    }

    void closeQuestions() {
        QFETCH(bool, withTransfer);
        QFETCH(bool, yes);
        QFETCH(int, answer);
        QFETCH(int, asked);
        m_prompts->answerYes = yes;
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        if (withTransfer)
            m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("a.txt"), "abc"),
                                     FT_OBJECT_USER);
        QSignalSpy shown(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        QSignalSpy stored(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigNoShowFileOnlineTransfer);
        QCOMPARE(int(m_manager->cancelUserFileTransferJob(QStringLiteral("u1"))), answer);
        QCOMPARE(m_prompts->questions.size(), asked);
        QCOMPARE(m_manager->transferCount(QStringLiteral("u1")), withTransfer && !yes ? 1 : 0);
        QCOMPARE(shown.count(), 0);
        // When one conversation closes, the outcome goes out through sigNoShowFileOnlineTransfer,
        // once per cancelled transfer, and sigFileOnlineTransfer stays silent.
        QCOMPARE(stored.count(), answer == CLOSE_CHECK_CANCELLED ? 1 : 0);
        if (answer == CLOSE_CHECK_CANCELLED) {
            QCOMPARE(stored.first().at(0).toInt(), int(ONLINE_SEND_CANCELLED));
            // Cancelling here must also tell the peer, so the last command handed to the transport
            // is the cancel.
            QCOMPARE(m_transport->commands.last().command, int(udp::REQ_CANCEL));
        }
        // The whole window: the same question, the notices shown this time.
        m_prompts->questions.clear();
        const int all = int(m_manager->cancelAllFileTransferJob());
        // In the rows without a transfer and with a cancelled one nothing is left by now, so 1 is
        // expected. In the kept row the transfer is still there, the answer is no again, and the
        // result is 2.
        QCOMPARE(all, withTransfer && !yes ? (yes ? 0 : 2) : 1);
    }

    void cancelAllShowsTheNotices() {
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("a.txt"), "abc"), FT_OBJECT_USER);
        m_manager->slotSendFiles(QStringLiteral("u2"), file(QStringLiteral("b.txt"), "abc"), FT_OBJECT_USER);
        QSignalSpy shown(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        // The answer is not set here, so this relies on the prompts saying yes by default.
        QCOMPARE(int(m_manager->cancelAllFileTransferJob()), int(CLOSE_CHECK_CANCELLED));
        // One shown notice for each of the two peers, through the signal that closing a single
        // conversation leaves silent.
        QCOMPARE(shown.count(), 2);
        QVERIFY(m_manager->onlineById().isEmpty());
    }

    void clashingNamesGetNumbers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("temps");
        QTest::addColumn<QStringList>("finals");
        // The number goes before the last suffix. For a temporary file that is .temp, giving
        // a.txt(1).temp; for a finished file it is the real suffix, giving a(1).txt.
        QTest::newRow("a.txt twice") << "a.txt" << QStringList{"a.txt.temp", "a.txt(1).temp"}
                                     << QStringList{"a(1).txt", "a.txt"};
        QTest::newRow("without a suffix")
            << "README" << QStringList{"README.temp", "README(1).temp"} << QStringList{"README", "README(1)"};
    }

    void clashingNamesGetNumbers() {
        QFETCH(QString, name);
        QFETCH(QStringList, temps);
        QFETCH(QStringList, finals);
        // Both offers carry the same name and wait side by side; names in the folder are taken
        // only at the click on receive.
        OnlineP2pFileTransfer* first = offer(1, QStringLiteral("u1"), name, 3);
        OnlineP2pFileTransfer* second = offer(2, QStringLiteral("u1"), name, 3);
        button(first->cell(), "receive_pushButton")->click();
        button(second->cell(), "receive_pushButton")->click();
        QCOMPARE(QFileInfo(first->tempPath()).fileName(), temps.at(0));
        QCOMPARE(QFileInfo(second->tempPath()).fileName(), temps.at(1));
        QCOMPARE(m_transport->commandsOf(1).value(0).command, int(udp::REQ_ACCEPT));
        // The transport gets the path as local 8-bit bytes, so it is converted back before
        // comparing.
        QCOMPARE(QString::fromLocal8Bit(m_transport->commandsOf(2).value(0).path), second->tempPath());
        QVERIFY(transferWriteFile(first->tempPath(), "one"));
        QVERIFY(transferWriteFile(second->tempPath(), "two"));
        QSignalSpy done(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        // The second offer finishes first, showing that the final name goes by order of
        // completion: it gets the plain name, and the first one, done later, gets the number.
        notify(2, udp::NOTIFY_DONE);
        notify(1, udp::NOTIFY_DONE);
        QTRY_COMPARE(done.count(), 2);
        QStringList sorted = finals;
        // The data rows list the names in any order, while the folder listing is compared in
        // sorted order.
        sorted.sort();
        QCOMPARE(transferListing(m_dir->path()), sorted);
        QCOMPARE(done.at(0).at(0).toInt(), int(ONLINE_RECEIVED));
        QCOMPARE(QFileInfo(done.at(0).at(2).toString()).fileName(), name);
        // The later notice belongs to the first offer, so its numbered file must hold "one"; a
        // mix-up of the two temporary files would show here.
        QCOMPARE(transferReadFile(done.at(1).at(2).toString()), QByteArray("one"));
    }

    void peerNamesStayInsideTheFolder_data() {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("named");
        // Of an offered path only the last component is used, with backslashes counted as
        // separators too: a\..\b becomes b.
        QTest::newRow("parent folder") << "../x"
                                       << "x";
        QTest::newRow("backslashes") << "a\\..\\b"
                                     << "b";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        // Names that leave nothing usable, whether empty, only dots or with control characters,
        // are replaced as a whole by the fallback name and not repaired.
        QTest::newRow("empty") << "" << FileTransferNames::fallbackName();
        QTest::newRow("dots") << ".." << FileTransferNames::fallbackName();
        QTest::newRow("control characters") << "a\nb.txt" << FileTransferNames::fallbackName();
        // 296 letters plus .txt make 300 bytes; the name is shortened to 200 by cutting the stem
        // to 196, so the suffix survives.
        QTest::newRow("300 bytes") << QString(296, QLatin1Char('n')) + ".txt"
                                   << QString(196, QLatin1Char('n')) + ".txt";
    }

    void peerNamesStayInsideTheFolder() {
        QFETCH(QString, offered);
        QFETCH(QString, named);
        OnlineP2pFileTransfer* t = offer(4, QStringLiteral("u1"), offered, 10);
        QCOMPARE(t->fileName(), named);
        button(t->cell(), "receive_pushButton")->click();
        // The temporary file has to lie directly in the save folder, not in a folder above or
        // below it.
        QCOMPARE(QFileInfo(t->tempPath()).absolutePath(), QFileInfo(m_dir->path()).absoluteFilePath());
        QCOMPARE(QFileInfo(t->tempPath()).fileName(), named + QStringLiteral(".temp"));
    }

    // Links planted where receives would write lead nowhere: to a file that exists (not emptied)
    // or to one that does not (not made); each receive takes a new file of its own.
    void plantedLinksAreNotWrittenThrough() {
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("victim"));
        const QString absent = outside.filePath(QStringLiteral("absent"));
        QVERIFY(transferWriteFile(victim, "keep"));
        // The temporary name is the offered name plus .temp, so it is known beforehand and a link
        // can already be sitting there.
        QVERIFY(QFile::link(victim, m_dir->filePath(QStringLiteral("a.txt.temp"))));
        // A link to nothing is the harder case: QFileInfo::exists() follows links and reports
        // false, so a check by that alone would take the name as free and create the file at the
        // far end.
        QVERIFY(QFile::link(absent, m_dir->filePath(QStringLiteral("b.txt.temp"))));
        OnlineP2pFileTransfer* a = offer(11, QStringLiteral("u1"), QStringLiteral("a.txt"), 10);
        OnlineP2pFileTransfer* b = offer(12, QStringLiteral("u1"), QStringLiteral("b.txt"), 10);
        button(a->cell(), "receive_pushButton")->click();
        button(b->cell(), "receive_pushButton")->click();
        // A link counts as a taken name, so both receives move on to the number 1.
        QCOMPARE(QFileInfo(a->tempPath()).fileName(), QStringLiteral("a.txt(1).temp"));
        QCOMPARE(QFileInfo(b->tempPath()).fileName(), QStringLiteral("b.txt(1).temp"));
        QVERIFY(!QFileInfo(a->tempPath()).isSymLink() && !QFileInfo(b->tempPath()).isSymLink());
        QCOMPARE(transferReadFile(victim), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(absent));
    }

    void cutReceiveContinuesInItsFile() {
        OnlineP2pFileTransfer* t = offer(5, QStringLiteral("u1"), QStringLiteral("big.bin"), 5000);
        button(t->cell(), "receive_pushButton")->click();
        const QString temp = t->tempPath();
        // Plays the transport's part: 3000 of the 5000 bytes have arrived before the connection is
        // lost.
        QVERIFY(transferWriteFile(temp, QByteArray(3000, 'x')));
        QSignalSpy notices(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        notify(5, udp::NOTIFY_FAILED, udp::FAIL_TIMEOUT);
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toInt(), int(ONLINE_RECEIVE_FAILED));
        // A timeout keeps the partial file, since the missing bytes can still be fetched later.
        QVERIFY(QFileInfo::exists(temp));
        // Offered again: accepted into the same file, which the transport continues.
        OnlineP2pFileTransfer* again = offer(6, QStringLiteral("u1"), QStringLiteral("big.bin"), 5000);
        button(again->cell(), "receive_pushButton")->click();
        QCOMPARE(QString::fromLocal8Bit(m_transport->commandsOf(6).value(0).path), temp);
        // A different file of the same name starts afresh.
        OnlineP2pFileTransfer* other = offer(8, QStringLiteral("u1"), QStringLiteral("big.bin"), 7000);
        button(other->cell(), "receive_pushButton")->click();
        QVERIFY(other->tempPath() != temp);
        // The user's own cancel drops the kept data.
        button(again->cell(), "cancel_pushButton")->click();
        // Unlike a lost connection, a cancel by the user gives up the bytes already received.
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(m_transport->commandsOf(6).last().command, int(udp::REQ_CANCEL));
    }

    // Two offers of one cut file: only one continues in the kept file, and a receive whose file
    // went meanwhile is no receive.
    void aKeptFileServesOneReceive() {
        OnlineP2pFileTransfer* t = offer(5, QStringLiteral("u1"), QStringLiteral("big.bin"), 5000);
        button(t->cell(), "receive_pushButton")->click();
        const QString temp = t->tempPath();
        QVERIFY(transferWriteFile(temp, QByteArray(3000, 'x')));
        QSignalSpy notices(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        notify(5, udp::NOTIFY_FAILED, udp::FAIL_TIMEOUT);
        QTRY_COMPARE(notices.count(), 1);
        OnlineP2pFileTransfer* first = offer(6, QStringLiteral("u1"), QStringLiteral("big.bin"), 5000);
        OnlineP2pFileTransfer* second = offer(7, QStringLiteral("u1"), QStringLiteral("big.bin"), 5000);
        button(first->cell(), "receive_pushButton")->click();
        // The kept file is already in use by the first receive, so this one must start its own;
        // two transfers writing into one file would spoil both.
        button(second->cell(), "receive_pushButton")->click();
        QCOMPARE(first->tempPath(), temp);
        QVERIFY(second->tempPath() != temp);
        const QString secondTemp = second->tempPath();
        // All 5000 bytes are there, so the report of completion below matches a whole file.
        QVERIFY(transferWriteFile(secondTemp, QByteArray(5000, 'y')));
        // The first is cancelled here: its file goes, the second's stays and completes.
        button(first->cell(), "cancel_pushButton")->click();
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(QFileInfo::exists(secondTemp));
        notify(7, udp::NOTIFY_DONE, 0);
        // The count runs through the test: the timeout was the first notice, the cancel of the
        // first receive the second, and this completion the third.
        QTRY_COMPARE(notices.count(), 3);
        QCOMPARE(notices.at(2).at(0).toInt(), int(ONLINE_RECEIVED));
        // Reported whole while the file is gone: a failed receive.
        OnlineP2pFileTransfer* gone = offer(8, QStringLiteral("u1"), QStringLiteral("other.bin"), 10);
        button(gone->cell(), "receive_pushButton")->click();
        // Accepting has created the file; removing it leaves the completion report with nothing
        // behind it.
        QFile::remove(gone->tempPath());
        notify(8, udp::NOTIFY_DONE, 0);
        QTRY_COMPARE(notices.count(), 4);
        QCOMPARE(notices.at(3).at(0).toInt(), int(ONLINE_RECEIVE_FAILED));
    }

    void peerCancelKeepsTheDataAWrongFileDoesNot_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("notice");
        // The data is kept where a later offer can continue it. It is dropped after a wrong
        // digest, as continuing would build on bad bytes, and when the peer sends offline instead,
        // as the file then comes another way.
        QTest::newRow("peer cancelled")
            << int(udp::NOTIFY_CANCELLED) << 0 << true << int(ONLINE_PEER_CANCELLED_SEND);
        QTest::newRow("disk full") << int(udp::NOTIFY_FAILED) << int(udp::FAIL_WRITE) << true
                                   << int(ONLINE_RECEIVE_FAILED);
        QTest::newRow("wrong digest")
            << int(udp::NOTIFY_FAILED) << int(udp::FAIL_DIGEST) << false << int(ONLINE_RECEIVE_FAILED);
        QTest::newRow("sent offline instead")
            << int(udp::NOTIFY_OFFLINE) << 0 << false << int(ONLINE_PEER_WENT_OFFLINE);
    }

    void peerCancelKeepsTheDataAWrongFileDoesNot() {
        QFETCH(int, type);
        QFETCH(int, result);
        QFETCH(bool, kept);
        QFETCH(int, notice);
        OnlineP2pFileTransfer* t = offer(9, QStringLiteral("u1"), QStringLiteral("c.bin"), 5000);
        button(t->cell(), "receive_pushButton")->click();
        const QString temp = t->tempPath();
        QVERIFY(transferWriteFile(temp, QByteArray(2000, 'y')));
        QSignalSpy notices(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        notify(9, type, result);
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toInt(), notice);
        QCOMPARE(QFileInfo::exists(temp), kept);
        // The row goes in each of these cases, even if the data stays; it is awaited because its
        // deletion is deferred.
        QTRY_COMPARE(rowCount(), 0);
    }

    void sendRefusals() {
        QSignalSpy notices(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOnlineTransfer);
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("empty.txt"), QByteArray()),
                                 FT_OBJECT_USER);
        m_manager->slotSendOfflineFiles(QStringLiteral("u1"), file(QStringLiteral("empty.txt"), QByteArray()),
                                        FT_OBJECT_USER);
        m_manager->slotSendFiles(QStringLiteral("u1"), m_dir->filePath(QStringLiteral("gone.txt")),
                                 FT_OBJECT_USER);
        // Online and offline sends refuse an empty file with the same words. A file that does not
        // exist gets the text for one in use.
        QCOMPARE(m_prompts->notices, (QStringList{"提示|不能传输大小为0字节的文件",
                                                  "提示|不能传输大小为0字节的文件", "提示|文件正被占用"}));
        QVERIFY(m_transport->sends.isEmpty());
        // A transport that cannot take it: the send fails at once, without a row.
        m_transport->refuseWith = -3;
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("a.txt"), "abc"), FT_OBJECT_USER);
        // One notice in all: the three refusals above were shown as prompts only and emitted no
        // signal.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toInt(), int(ONLINE_SEND_FAILED));
        QCOMPARE(rowCount(), 0);
        QVERIFY(m_manager->onlineById().isEmpty());
    }

    void progressNeverPassesTheFile_data() {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("bar");
        // One block counts as 1400 bytes, so with a file of 3000 bytes the bar stands at 1400 /
        // 3000 * 10000, cut to 4666.
        QTest::newRow("one block") << 1 << int(float(1400) / float(3000) * 10000);
        // Three blocks would be 4200 bytes, more than the file has, because the last block is only
        // partly filled; the count is limited to 3000, which is exactly full.
        QTest::newRow("the last, not full") << 3 << 10000;
        QTest::newRow("beyond") << 50 << 10000;
    }

    void progressNeverPassesTheFile() {
        QFETCH(int, blocks);
        QFETCH(int, bar);
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("p.bin"), QByteArray(3000, 'p')),
                                 FT_OBJECT_USER);
        // The id is assigned during the send, so it is read back from the manager; this is the
        // only transfer.
        const int id = m_manager->onlineById().firstKey();
        notify(id, udp::NOTIFY_PROGRESS, 0, progressJson(blocks));
        QProgressBar* progress = m_manager->onlineById().value(id)->cell()->findChild<QProgressBar*>();
        QTRY_COMPARE(progress->value(), bar);
    }

    void peerAcceptanceHidesTheSwitch() {
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("s.bin"), "sss"), FT_OBJECT_USER);
        OnlineP2pFileTransfer* t = m_manager->onlineById().first();
        QPushButton* mode = button(t->cell(), "tfmodel_pushButton");
        QVERIFY(!mode->isHidden());
        // From the moment the peer has accepted, the sender can no longer change between online
        // and offline, but the row itself stays.
        notify(t->id(), udp::NOTIFY_STARTED);
        QTRY_VERIFY(mode->isHidden());
    }

    void onlineToOfflineAndBackKeepsOneRow() {
        // The upload never answers, so the offline send stays under way.
        HttpTestReply stall;
        stall.stallAfter = 0;
        // Scripted before the switch, since the upload starts as soon as the send goes offline.
        m_server.script(QStringLiteral("/qtask/api/file.json"), stall);
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        m_manager->slotSendFiles(QStringLiteral("u1"), file(QStringLiteral("plan.txt"), "plans"),
                                 FT_OBJECT_USER);
        OnlineP2pFileTransfer* first = m_manager->onlineById().first();
        FileTransferCellWidget* row = first->cell();
        button(row, "tfmodel_pushButton")->click();
        // The peer is told that the file will come offline, which is a different command from a
        // cancel.
        QCOMPARE(m_transport->commandsOf(first->id()).last().command, int(udp::REQ_OFFLINE));
        QVERIFY(m_manager->onlineById().isEmpty());
        QCOMPARE(m_manager->offlineByPeer().size(), 1);
        // The same row object moves from the online transfer to the offline one, so the user sees
        // no row vanish and another appear.
        QCOMPARE(m_manager->offlineByPeer().first()->cell(), row);
        // Makes sure the upload is really under way, so that switching back has a running request
        // to abandon.
        QVERIFY(m_server.waitForRequests(1));
        button(row, "tfmodel_pushButton")->click();
        QVERIFY(m_manager->offlineByPeer().isEmpty());
        QCOMPARE(m_manager->onlineById().size(), 1);
        QCOMPARE(m_manager->onlineById().first()->cell(), row);
        // Going back online is a new send on the transport, not a revival of the first one.
        QCOMPARE(m_transport->sends.size(), 2);
        // Runs pending deletions, so that a row removed by either switch would be missing from the
        // count.
        ChatMgrFixture::flush();
        QCOMPARE(rowCount(), 1);
    }

    void groupOfflineSendGoesOutAsAGroupMessage() {
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json(kUploadReply));
        f.mgr->recvShowUserChatWinSig(20001, QStringLiteral("g1"));
        QSignalSpy outcome(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigFileOfflineTransfer);
        m_manager->slotSendOfflineFiles(QStringLiteral("g1"), file(QStringLiteral("plan.txt"), "plans"),
                                        FT_OBJECT_GROUP);
        OffLineFileTransfer* t = m_manager->offlineByPeer().first();
        // A send to a group has no online mode to change to.
        QVERIFY(button(t->cell(), "tfmodel_pushButton")->isHidden());
        QCOMPARE(t->cell()->info().peerName, QStringLiteral("项目组"));
        // The rows follow the conversation id, whatever its kind.
        QVERIFY(!t->cell()->isHidden());
        QTRY_COMPARE(outcome.count(), 1);
        QCOMPARE(outcome.first().at(0).toInt(), int(OFFLINE_UPLOADED));
        // Argument 5 of the outcome is the file id from the server's reply.
        QCOMPARE(outcome.first().at(5).toString(), QStringLiteral("up-1"));
        const QList<FakeSend> group = f.env->sendsOf(QStringLiteral("group"));
        QCOMPARE(group.size(), 1);
        // The upload alone does not reach the group: the manager follows it with one message of
        // type 5, whose body carries the file id under data.
        QCOMPARE(group.first().msgType, 5);
        const QJsonObject body = QJsonDocument::fromJson(group.first().body.toUtf8()).object();
        QCOMPARE(body.value("msgopt").toString(), QStringLiteral("onlinemsg"));
        QCOMPARE(body.value("data").toObject().value("fileid").toString(), QStringLiteral("up-1"));
        QTRY_COMPARE(rowCount(), 0);
    }

    void presenceFollowsTheUser() {
        // Status 0 takes the transport offline, while 3 counts as online.
        m_manager->onChangeOnline(UserStatus(0));
        QVERIFY(!m_transport->online);
        m_manager->onChangeOnline(UserStatus(3));
        QVERIFY(m_transport->online);
        // Set before the start, because the transport is started under the id of the current user.
        setUserId(QStringLiteral("me"));
        m_manager->startTransport();
        QCOMPARE(m_transport->startedAs, QByteArray("me"));
    }
};

QTEST_MAIN(tst_FileTransferManager)
#include "tst_FileTransferManager.moc"
