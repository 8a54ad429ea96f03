// Received records from the sync to the chat window: held until the contacts are loaded, the
// three paths and what each draws, sounds, pops up and announces, one pop-up per conversation,
// group records waiting for their group, window shakes and read marks.

#include "tests/chatmgr/ChatMgrTestBase.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/TestStores.h"

#include "app/ChatMessageHtml.h"
#include "contacts/Im_UserListManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "transfer/Downloader.h"

#include "app/FileLogger.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Asks the logger for its current path on each call, so the result follows the signed-in account.
// A file that cannot be opened gives an empty string.
QString infoLogText() {
    QFile file(QString::fromLocal8Bit(qvLog(LogName::Info)->currentFilePath()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
// A text message from u1 holding one picture of the test host.
MsgInformation pictureMessage(const QString& id, const QString& file) {
    MsgInformation msg;
    msg.msgId = id;
    msg.chatObjId = QStringLiteral("u1");
    msg.body = QStringLiteral("<img src=\"http://127.0.0.1:9/%1\"/>").arg(file);
    // Set by hand because these tests skip the conversion of the body, and the manager takes the
    // pictures to fetch from the displayed HTML.
    msg.displayHtml = msg.body;
    return msg;
}
} // namespace

// Drives the chat manager from its incoming side, through sync signals, hub signals and direct
// slot calls, and reads the result from fakes that record window calls, sounds, pop-ups, group
// requests and sends. A record passes up to three gates: the contacts must be loaded, its
// conversation must be known, and its group details must have been fetched. Then its read flag,
// the mute setting and the state of the window decide what happens. Stores and the signed-in
// account are shared by the process, so a test that changes the account puts it back.
class tst_ChatMgrRouting : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Started with the contacts loaded. Tests about the time before that stop it and start it
    // again with false, then call recvOrgTreeInitFinish() themselves.
    ChatMgrFixture f;

private slots:
    void initTestCase() { ChatMgrFixture::prepareProcess(); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // The contacts hub's requests and the fetched head pictures reach the manager from the hub
    // and downloader it was given; the running ones (the last hub made, the first downloader)
    // are not heard.
    void contactsAndHeadPicturesAreHeardFromTheGivenSourcesOnly_data() {
        // Event 0 is the request to open the window, 1 the request to chat with u1, and 2 a
        // finished head picture.
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("windowCall");
        QTest::newRow("open the chat window") << 0 << "bringToFront";
        QTest::newRow("chat with a colleague") << 1 << "showChat";
        QTest::newRow("a colleague's head picture fetched") << 2 << "applyUserHeadImage";
    }
    void contactsAndHeadPicturesAreHeardFromTheGivenSourcesOnly() {
        QFETCH(int, event);
        QFETCH(QString, windowCall);
        FakeDirectoryLookup names;
        // The order of these four objects matters: the first downloader and the last contacts hub
        // become the instances that instance() returns. Swapped, the given sources would be the
        // running ones too and the test would prove nothing.
        Downloader runningDownloads;
        Downloader givenDownloads;
        Im_UserListManager givenContacts(nullptr, names, m_stores);
        Im_UserListManager runningContacts(nullptr, names, m_stores);
        QCOMPARE(Im_UserListManager::instance(), &runningContacts);
        QCOMPARE(Downloader::instance(), &runningDownloads);
        f.mgr.reset(new TestChatManager(
            *f.env, f.stores, {f.sync.get(), nullptr, f.hub.get(), &givenContacts, &givenDownloads}));
        f.mgr->recvOrgTreeInitFinish();
        // Declared after the local sources, so it runs before they are destroyed, also when a
        // check returns early; the manager goes while its sources still exist.
        const auto stop = qScopeGuard([this] { f.mgr.reset(); });
        // A head picture is handed to an existing window and does not make one, so the
        // conversation has to be open first.
        if (event == 2)
            QVERIFY(f.openInFront(USER_CHAT_WIDGET, QStringLiteral("u1")));
        auto fire = [event](Im_UserListManager& contacts, Downloader& downloads) {
            DownloadRsp head;
            head.savePath = QStringLiteral("/nonexistent/u1.png");
            if (event == 0)
                emit contacts.sigOpenImChat();
            else if (event == 1)
                emit contacts.sigChatTo(USER_CHAT_WIDGET, QStringLiteral("u1"));
            else
                emit downloads.userHeadicoDlFinish(QStringLiteral("u1"), head);
        };
        const auto calls = [&] {
            FakeChatCarrier* w = f.env->window();
            // Without a window the answer is 0 and not a crash: for events 0 and 1 there is none
            // until the given source has fired.
            return w ? w->callsOf(windowCall).size() : 0;
        };
        // The running sources fire first and must leave the count at 0; the single call counted
        // afterwards can then come only from the given ones.
        fire(runningContacts, runningDownloads);
        QCOMPARE(calls(), 0);
        fire(givenContacts, givenDownloads);
        QCOMPARE(calls(), 1);
    }

    // A sign-in of another user closes the stores and opens that user's: the manager's ways into
    // them must follow, not keep the closed ones.
    void storesFollowASignInOfAnotherUser() {
        DBManager* db = DBManager::instance();
        UserStoreSource& stores = f.mgr->stores();
        for (const char* user : {"first-user", "second-user"}) {
            // Close first, then change the account: the next access opens the stores under the id
            // that is set at that moment.
            db->closeUserStores();
            setApiUserId(QString::fromLatin1(user));
            QVERIFY(stores.chatContactDb() && stores.chatRecordDb());
            QCOMPARE(stores.chatContactDb()->dbPath(), DBManager::perUserDbPath(DBFile::ChatContact));
            QCOMPARE(stores.chatRecordDb()->dbPath(), DBManager::perUserDbPath(DBFile::ChatRecord));
            // The same object as the database manager's own, so there is no second handle to the
            // user's file that could outlive a sign-out.
            QCOMPARE(stores.chatContactDb(), db->chatContactDb());
        }
        db->closeUserStores();
        // The tests that follow in this process expect the account they were set up with.
        setApiUserId(QStringLiteral("me"));
    }

    // Both batches arrive unsorted, and the early one first. On release the sync records are
    // routed before the early ones, and each group is sorted by time: 100, 200, then 10, 20. One
    // sort over everything would have put e1 first.
    void heldBatchesAreRoutedSyncFirstAndSortedOnceContactsLoad() {
        f.stop();
        f.start(false);
        ImSyncMngr* sync = f.sync.get();
        emit sync->sigRecvMsg(
            {ChatMgrFixture::textRecord("e2", "u1", 20), ChatMgrFixture::textRecord("e1", "u1", 10)},
            MSG_ORIGIN_EARLY);
        emit sync->sigRecvMsg(
            {ChatMgrFixture::textRecord("s2", "u1", 200), ChatMgrFixture::textRecord("s1", "u2", 100)},
            MSG_ORIGIN_SYNC);
        // An origin that is neither sync nor early is not held: both counts stay at 2, and x1 is
        // missing from the drawn ids below although its time is the lowest.
        emit sync->sigRecvMsg({ChatMgrFixture::textRecord("x1", "u1", 5)}, MsgOriginProperty(2));
        QVERIFY(!f.env->window());
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_SYNC), 2);
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_EARLY), 2);

        f.mgr->recvOrgTreeInitFinish();
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w);
        QCOMPARE(w->drawnIds(), QStringList({"s1", "s2", "e1", "e2"}));
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_SYNC), 0);
        // From now on batches go straight through.
        emit sync->sigRecvMsg({ChatMgrFixture::textRecord("n1", "u1", 300)}, MSG_ORIGIN_SYNC);
        QCOMPARE(w->drawnIds().last(), QStringLiteral("n1"));
    }

    // Loading the contacts makes a first attempt, which fails and puts the record back; a later
    // retry fails too and drops it. The count therefore goes 1, 1, 0, and a record that can never
    // be drawn does not stay in the queue.
    void departmentRecordHeldUntilContactsLoadIsRetriedOnce() {
        f.stop();
        f.start(false);
        f.env->depts.insert(QStringLiteral("d1"), DirectoryItem{"d1", "Sales", QString()});
        // A kind that does not convert stands for a record that cannot be drawn yet.
        emit f.sync->sigRecvMsg({ChatMgrFixture::textRecord("d-1", "d1", 10, 20002, "u1", false, 99)},
                                MSG_ORIGIN_SYNC);
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_SYNC), 1);
        f.mgr->recvOrgTreeInitFinish();
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_SYNC), 1); // back in, waiting for its retry
        QTRY_COMPARE_WITH_TIMEOUT(f.mgr->heldCount(MSG_ORIGIN_SYNC), 0, 3000); // retried, then dropped
    }

    // An unread message that is not muted makes its window if there is none; a read or muted one
    // is drawn just where a tab is already open. Sound belongs to the unread, unmuted rows, and a
    // pop-up needs in addition that no tab exists. Muting silences a message but still counts it,
    // so muted unread rows keep their unread signal.
    void paths_data() {
        QTest::addColumn<bool>("noDisturb");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("place"); // 0 no window, 1 tab open in an inactive window, 2 in front
        QTest::addColumn<int>("origin");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("readSignals");
        QTest::addColumn<int>("unreadSignals");
        QTest::addColumn<int>("markSelect"); // -1 no latest-message signal
        QTest::addColumn<bool>("window");

        QTest::newRow("unread, no window")
            << false << false << 0 << 1 << true << true << true << 0 << 1 << 0 << true;
        QTest::newRow("unread, tab open")
            << false << false << 1 << 1 << true << true << false << 0 << 1 << 0 << true;
        // The read mark of the conversation in front announces the new count itself.
        QTest::newRow("unread, in front")
            << false << false << 2 << 1 << true << true << false << 1 << 1 << 1 << true;
        // Origin 0 draws, sounds and pops up like a sync record but announces no latest message,
        // hence the -1.
        QTest::newRow("unread gap record")
            << false << false << 0 << 0 << true << true << true << 0 << 1 << -1 << true;
        QTest::newRow("read, no window")
            << false << true << 0 << 1 << false << false << false << 0 << 0 << 0 << false;
        QTest::newRow("read, tab open")
            << false << true << 1 << 1 << true << false << false << 0 << 0 << 0 << true;
        QTest::newRow("read, in front")
            << false << true << 2 << 1 << true << false << false << 0 << 0 << 1 << true;
        QTest::newRow("muted, no window")
            << true << false << 0 << 1 << false << false << false << 0 << 1 << 0 << false;
        QTest::newRow("muted, tab open")
            << true << false << 1 << 1 << true << false << false << 0 << 1 << 0 << true;
        QTest::newRow("muted, in front")
            << true << false << 2 << 1 << true << false << false << 1 << 1 << 1 << true;
        QTest::newRow("muted read, tab open")
            << true << true << 1 << 1 << true << false << false << 0 << 0 << 0 << true;
    }
    void paths() {
        QFETCH(bool, noDisturb);
        QFETCH(bool, read);
        QFETCH(int, place);
        QFETCH(int, origin);
        // Muting is a setting of the conversation, matched by its id and kind, and not a property
        // of the record.
        if (noDisturb)
            addSessionSetting(SettingContactInfo(QStringLiteral("u1"), 10001));
        if (place == 1) {
            f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
            // Selecting another conversation leaves the tab of u1 open without being the current
            // one, which is what place 1 stands for.
            f.env->window()->setCurrent(10001, QStringLiteral("u2"));
        } else if (place == 2) {
            QVERIFY(f.openInFront(10001, QStringLiteral("u1"))->isActiveWindow());
        }
        // Emptied after the window is prepared, so the pop-up column speaks about m1 alone.
        f.env->popups.clear();
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        QSignalSpy readSpy(f.hub.get(), &Qv_PublicSignal::sigChatObjMsgReaded);
        QSignalSpy unread(f.hub.get(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);

        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m1", "u1", 50, 10001, QString(), read)},
                           MsgOriginProperty(origin));

        FakeChatCarrier* w = f.env->window();
        QTEST(w != nullptr, "window");
        // The null check lets the rows without a window read as not drawn.
        QTEST(w && w->drawnIds().contains(QStringLiteral("m1")), "drawn");
        QTEST(f.env->sounds == QStringList({":/sound/msg.wav"}), "sound");
        QTEST(f.env->popups.size() == 1, "popup");
        QTEST(int(readSpy.size()), "readSignals");
        QTEST(int(unread.size()), "unreadSignals");
        QFETCH(int, markSelect);
        if (markSelect < 0) {
            QCOMPARE(last.size(), 0);
        } else {
            QCOMPARE(last.size(), 1);
            QCOMPARE(last.at(0).at(0).toString(), QStringLiteral("u1"));
            // Argument 5 tells the list whether the conversation is the one in front: true for the
            // place 2 rows, false for a tab in the background or no window.
            QCOMPARE(last.at(0).at(5).toBool(), markSelect == 1);
        }
        if (place == 0 && w)
            QVERIFY(w->isMinimized()); // made for an incoming message: only in the task bar
    }

    // The conversation list's newest message first, the history with an older one after it: the
    // row keeps the newest as its summary. Both are stored before they arrive, as the
    // synchronisation does.
    void anOlderSynchronisedMessageLeavesTheSummary() {
        const ActRecordInfo newer = ChatMgrFixture::textRecord("t2", "u1", 20);
        const ActRecordInfo older = ChatMgrFixture::textRecord("f1", "u1", 10);
        QList<ActRecordInfo> fresh;
        // Both rows are in the store before either is routed, so the manager can see that f1, time
        // 10, is older than the stored t2, time 20.
        QVERIFY(ChatMgrFixture::records()->updateRecordForSync({newer, older}, 1, fresh));
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        f.mgr->slotRecvMsg({newer}, MSG_ORIGIN_SYNC);
        f.mgr->slotRecvMsg({older}, MSG_ORIGIN_SYNC);
        // Two messages, one signal: the older one is routed without being announced.
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.at(0).at(3).toString(), newer.body);
        // The newest again (a batch that repeats it) is still announced.
        f.mgr->slotRecvMsg({newer}, MSG_ORIGIN_SYNC);
        QCOMPARE(last.size(), 2);
    }

    // The first two come from a known user but have types, 3 and 7, that are not shown at this
    // point; the third is plain text from an id the directory does not know. One batch covers both
    // reasons, and no window may be made for it.
    void undisplayableTypesAreNeitherDrawnNorAnnounced() {
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        QSignalSpy unread(f.hub.get(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("img", "u1", 1, 10001, QString(), false, 3),
                            ChatMgrFixture::textRecord("lnk", "u1", 2, 10001, QString(), false, 7),
                            ChatMgrFixture::textRecord("who", "nobody", 3)},
                           MSG_ORIGIN_SYNC);
        QVERIFY(!f.env->window());
        QCOMPARE(last.size() + unread.size(), 0);
        QVERIFY(f.env->sounds.isEmpty());
    }

    void onePopupPerConversationWithoutTab() {
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m1", "u1", 1)}, MSG_ORIGIN_SYNC);
        QCOMPARE(f.env->popups.size(), 1);
        FakeNoticePopup* p = f.env->popups.at(0);
        QVERIFY(p->shown);
        // The pop-up closes by a timer of 5000 ms, started once when it is shown.
        QCOMPARE(p->timers, QList<int>{5000});
        QCOMPARE(p->info.id, QStringLiteral("u1"));
        QCOMPARE(p->info.title, QStringLiteral("Zhang"));
        QCOMPARE(p->info.photo, QStringLiteral(":/h/u1"));

        // Now open: a second message of the conversation shows no pop-up at all.
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m2", "u1", 2)}, MSG_ORIGIN_SYNC);
        // The one update is the filling when it was made; m2 found the tab open and did not touch
        // the pop-up.
        QCOMPARE(p->infoUpdates, 1);

        // Tab closed while the pop-up is still up: the pop-up is refreshed, not doubled.
        f.env->window()->closeItem(10001, QStringLiteral("u1"));
        // Without a tab the message wants a pop-up again. The living one for u1 is reused, so its
        // updates go from 1 to 2 and it is activated, while the number of pop-ups stays 1.
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m3", "u1", 3)}, MSG_ORIGIN_SYNC);
        QCOMPARE(f.env->popups.size(), 1);
        QCOMPARE(p->infoUpdates, 2);
        QCOMPARE(p->activations, 1);

        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m4", "u2", 4)}, MSG_ORIGIN_SYNC);
        QCOMPARE(f.env->popups.size(), 2);
        QCOMPARE(f.mgr->noticeCount(), 2);

        // A click opens the conversation; a pop-up that releases itself is forgotten and deleted.
        emit f.env->popups.at(1)->sig_mnWidgetClick(QStringLiteral("u2"), 10001);
        // The click carries id and kind, which is all the manager needs to select the
        // conversation. It leaves the count alone: two are still registered until the release
        // below.
        QCOMPARE(f.env->window()->curId, QStringLiteral("u2"));
        emit p->releaseSelf();
        // The manager forgets the pop-up at once, but deletion waits for the event loop, so the
        // living ones are counted after the flush. The pointer p must not be used beyond that
        // point.
        QCOMPARE(f.mgr->noticeCount(), 1);
        ChatMgrFixture::flush();
        QCOMPARE(f.env->livePopups(), 1);
    }

    // A picture tag with a quoted source is replaced by a placeholder: sources in the program's
    // resources, such as :/ or qrc:, become the emoticon word and others the picture word. Blanks
    // around the equals sign and further attributes do not matter. The scheme is compared with its
    // case, so QRC: counts as a picture, and a tag whose source has no quotes stays as it is.
    void noticeText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "hi there"
                               << "hi there";
        QTest::newRow("emoticon and picture")
            << "a<img src=\":/face/1.png\">b<img class=x src = \"http://h/p.png\" alt=y>c"
            << "a[表情]b[图片]c";
        QTest::newRow("qrc emoticon") << "<img src=\"qrc:/f.gif\"/>"
                                      << "[表情]";
        QTest::newRow("case-sensitive scheme") << "<img src=\"QRC:/f.gif\">"
                                               << "[图片]";
        QTest::newRow("no quoted source stays") << "<img src=x.png>"
                                                << "<img src=x.png>";
    }
    void noticeText() {
        QFETCH(QString, html);
        QTEST(MsgChatManager::noticeTextFromHtml(html), "text");
    }

    // Two open requests and three records for one unknown group share a single lookup. The purpose
    // stays that of the first caller, 2, and the records queue behind it. The answer then serves
    // both: the conversation is opened and the queue is routed.
    void groupLookupKeepsFirstPurposeAndRoutesQueuedRecords() {
        f.mgr->slotShowUserChatWin(20001, QStringLiteral("g1"));
        f.mgr->recvShowUserChatWinSig(20001, QStringLiteral("g1"));
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("gm2", "g1", 20, 20001, "u1"),
                            ChatMgrFixture::textRecord("gm1", "g1", 10, 20001, "u2")},
                           MSG_ORIGIN_SYNC);
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("ge1", "g1", 5, 20001, "u1")}, MSG_ORIGIN_EARLY);
        QCOMPARE(f.env->groupRequests.size(), 1);
        QCOMPARE(f.mgr->groupLookupCount(), 1);
        QCOMPARE(f.mgr->lookupPurpose(QStringLiteral("g1")), 2);
        QVERIFY(!f.env->window());

        QSignalSpy learnt(f.hub.get(), &Qv_PublicSignal::sigLocalGroupAddToUserListMgr);
        QVERIFY(f.env->answerGroup(QStringLiteral("g1"), true, QStringLiteral("Team")));
        QCOMPARE(learnt.size(), 1);
        QCOMPARE(f.mgr->groupLookupCount(), 0);
        ChatGroupInfo info;
        QVERIFY(f.mgr->groupInfoFor(QStringLiteral("g1"), info));
        QCOMPARE(info.name, QStringLiteral("Team"));
        QCOMPARE(info.chatType, 20001);
        // The answer here names no picture, so the cached group gets the default one.
        QCOMPARE(info.headImage, QStringLiteral(":/defaultHeadImg/Group.png"));
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w);
        QVERIFY(!w->callsOf("showChat").isEmpty()); // the open request of the first purpose
        // Same order as for held batches: sync records by time, 10 then 20, and the early record
        // after them although its time is 5.
        QCOMPARE(w->drawnIds(), QStringList({"gm1", "gm2", "ge1"}));

        // Cached now: routed at once, no further request.
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("gm3", "g1", 30, 20001, "u1")}, MSG_ORIGIN_SYNC);
        QCOMPARE(w->drawnIds().last(), QStringLiteral("gm3"));
        // Answered requests leave the fake's list, so 0 shows that gm3 was served from the cache.
        QCOMPARE(f.env->groupRequests.size(), 0);
    }

    void failedOrAbandonedLookupDropsItsRecords() {
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("a1", "g2", 1, 20001, "u1")}, MSG_ORIGIN_SYNC);
        // Purpose 3 is a lookup begun by a received record, unlike the 2 of an open request.
        QCOMPARE(f.mgr->lookupPurpose(QStringLiteral("g2")), 3);
        QVERIFY(f.env->answerGroup(QStringLiteral("g2"), false));
        QCOMPARE(f.mgr->groupLookupCount(), 0);
        QVERIFY(!f.env->window());
        QVERIFY(f.env->boxes().isEmpty()); // received records stay stored; nothing to report
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("a2", "g2", 2, 20001, "u1")}, MSG_ORIGIN_SYNC);
        // A failure is not remembered: the next record of the group asks again.
        QCOMPARE(f.env->groupRequests.size(), 1);

        // Closing the window deletes the pending lookup with its request: no answer arrives.
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        emit f.env->window()->notifier.closed();
        // Closing takes effect at once in the manager: the lookup and the window pointer are gone
        // before any deferred deletion has run.
        QCOMPARE(f.mgr->groupLookupCount(), 0);
        QVERIFY(!f.mgr->carrierForm());
        ChatMgrFixture::flush();
        // False means that the fake has no request left to answer, so a late reply cannot bring
        // the window back.
        QVERIFY(!f.env->answerGroup(QStringLiteral("g2"), true));
        QVERIFY(!f.env->window());
    }

    // An incoming message makes the window minimised, so it does not cover what the user is doing.
    // A request by the user reuses that window, restores it and sets keepCurrent, after which
    // incoming messages add tabs without changing the selection.
    void windowMadeMinimisedForIncomingAndShownOnRequest() {
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m1", "u1", 1)}, MSG_ORIGIN_SYNC);
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w && w->isMinimized());
        QCOMPARE(w->size(), QSize(700, 480));
        QCOMPARE(w->callsOf("addAndSelectChat").size(), 1);

        f.mgr->slotShowUserChatWin(10001, QStringLiteral("u2"));
        QCOMPARE(f.env->windows.size(), 1);
        QVERIFY(!w->isMinimized());
        QVERIFY(w->keepCurrent);
        QCOMPARE(f.env->latelySelected, QStringList({"10001:u2"}));
        QCOMPARE(w->callsOf("refreshUnreadNum").size(), 1);
        // Kept current: a later incoming conversation does not take the focus.
        f.env->addUser(QStringLiteral("u3"), QStringLiteral("Wang"));
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("m2", "u3", 2)}, MSG_ORIGIN_SYNC);
        QCOMPARE(w->curId, QStringLiteral("u2"));
        QVERIFY(w->hasChat(10001, QStringLiteral("u3")));
    }

    void userRequestCreatesShownWindow() {
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w && w->isVisible() && !w->isMinimized());
        QCOMPARE(w->callsOf("showChat").size(), 1);
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("ghost"));
        // An id missing from the directory is reported to the user, in contrast to a received
        // record, which is dropped silently.
        QCOMPARE(f.env->boxes(), QStringList({"打开聊天对话框提示|该员工已离职或状态异常。"}));
        // With -1 or 1 as the last argument the manager answers 1 itself and the window is not
        // asked. With 0 the question goes to the window, and its answer, here 2, is handed back
        // unchanged.
        QCOMPARE(f.mgr->closeChatItem(QStringLiteral("u1"), 10001, -1), 1);
        QCOMPARE(f.mgr->closeChatItem(QStringLiteral("u1"), 10001, 1), 1);
        QVERIFY(w->callsOf("closeChat").isEmpty());
        w->closeAnswer = 2;
        QCOMPARE(f.mgr->closeChatItem(QStringLiteral("u1"), 10001, 0), 2);
    }

    // A history deleted in the history window reaches the window's open page; without a window
    // nothing is made for it.
    void deletedHistoryReachesTheWindow() {
        // First without a window: the deletion must not create one just to clear it.
        f.mgr->slotChatRecordDeleted(QStringLiteral("u1"));
        QVERIFY(!f.env->window());
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w);
        f.mgr->slotChatRecordDeleted(QStringLiteral("u1"));
        QCOMPARE(w->callsOf("clearChatRecord").size(), 1);
        QCOMPARE(w->callsOf("clearChatRecord").first().id, QStringLiteral("u1"));
    }

    // Before the contacts are loaded the click is answered with a message box and not remembered;
    // the user has to click again, as the second call does.
    void chatButtonBeforeContactsLoaded() {
        f.env->contactsLoaded = false;
        f.mgr->slotOpenImChat();
        QVERIFY(!f.env->window());
        QCOMPARE(f.env->boxes(), QStringList({"提示|数据未加载完成，请稍后再试"}));
        f.env->contactsLoaded = true;
        f.mgr->slotOpenImChat();
        QVERIFY(f.env->window() && f.env->window()->isVisible());
        QCOMPARE(f.env->window()->callsOf("bringToFront").size(), 1);
    }

    void shakeHeldUntilContactsLoadIsHandledInFull() {
        f.stop();
        f.start(false);
        // The second argument is the kind of reminder. 1 is a shake and is held like a message; 2
        // is ignored, so the held count is 1 and not 2.
        f.mgr->slotRecvRemindMsg(QStringLiteral("u1"), 1, 1);
        f.mgr->slotRecvRemindMsg(QStringLiteral("u1"), 2, 1); // not a shake
        QCOMPARE(f.mgr->heldCount(MSG_ORIGIN_SYNC), 1);
        QSignalSpy last(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg);
        f.mgr->recvOrgTreeInitFinish();

        FakeChatCarrier* w = f.env->window();
        QVERIFY(w);
        const QList<FakeChatCarrier::Call> tips = w->callsOf("showSysTip");
        // One held shake must give the whole set: the tip, the shake sound, a pop-up, the
        // latest-message signal, a stored row of type 103 and one unread.
        QCOMPARE(tips.size(), 1);
        QCOMPARE(tips.at(0).msg.body, QStringLiteral("Zhang给您发送了一个窗口抖动。"));
        QCOMPARE(f.env->sounds, QStringList({":/sound/shake.wav"}));
        QCOMPARE(f.env->popups.size(), 1);
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.at(0).at(4).value<UserChatMsgType>(), MSG_LOCAL_NOTICE_103);
        QList<MsgSendInfo> stored;
        QVERIFY(ChatMgrFixture::records()->getRecordsOfChat(1, QStringLiteral("u1"), stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).recordType, 103);
        int unread = 0;
        QVERIFY(ChatMgrFixture::contacts()->getMsgNum(QStringLiteral("u1"), 10001, unread));
        QCOMPARE(unread, 1);
    }

    // An empty id changes nothing. With nothing unread the hub is still told, so the displayed
    // counts are refreshed, but the server is spared a message. Unread messages bring both.
    void readMarks_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("storedUnread");
        QTest::addColumn<int>("unreadSignals");
        QTest::addColumn<bool>("toldServer");
        QTest::newRow("empty id") << QString() << 0 << 0 << false;
        QTest::newRow("nothing unread") << "u9" << 0 << 1 << false;
        QTest::newRow("three unread") << "u9" << 3 << 1 << true;
    }
    void readMarks() {
        QFETCH(QString, id);
        QFETCH(int, storedUnread);
        MsgSendInfo older = ChatMgrFixture::ownMessage(QStringLiteral("r1"), QStringLiteral("u9"), 10001);
        older.senderId = QStringLiteral("u9");
        older.isSendSucc = true;
        older.isReaded = false;
        older.version = 5;
        MsgSendInfo newest = older;
        // The second message differs in id, version and time. Its version 7 against the older 5
        // shows which one is reported to the server.
        newest.id = newest.tempId = QStringLiteral("r2");
        newest.version = 7;
        newest.recordTime = 2000;
        QVERIFY(ChatMgrFixture::records()->insertRecord(1, older));
        QVERIFY(ChatMgrFixture::records()->insertRecord(1, newest));
        ActContactInfo c;
        c.id = QStringLiteral("u9");
        c.time = 2000;
        c.msgNum = storedUnread;
        QVERIFY(ChatMgrFixture::contacts()->UpdateContact(c));
        QSignalSpy unread(f.hub.get(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);

        f.mgr->slotChatObjMsgReaded(USER_CHAT_WIDGET, id);

        QTEST(int(unread.size()), "unreadSignals");
        QFETCH(bool, toldServer);
        const QList<FakeSend> told = f.env->sendsOf("readed");
        QCOMPARE(told.size(), toldServer ? 1 : 0);
        if (!toldServer)
            return;
        QCOMPARE(told.at(0).chatId, QStringLiteral("u9"));
        // One mark with the highest version stands for the whole conversation, so two unread
        // messages cause a single send.
        QCOMPARE(told.at(0).extra, QStringLiteral("7"));
        // Starts at -1, so a lookup that fills in nothing cannot pass for a count of 0.
        int left = -1;
        QVERIFY(ChatMgrFixture::contacts()->getMsgNum(QStringLiteral("u9"), 10001, left));
        QCOMPARE(left, 0);
        MsgSendInfo back;
        // The older message must be marked as well, not just the one whose version was sent.
        QVERIFY(ChatMgrFixture::records()->getRecordById(1, QStringLiteral("r1"), back));
        QVERIFY(back.isReaded);
    }

    void readMarkOfEachMessageInFrontReachesServerAndStore() {
        QVERIFY(f.openInFront(10001, QStringLiteral("u1"))->isActiveWindow());
        QList<ActRecordInfo> batch;
        for (int i = 1; i <= 3; ++i)
            batch << ChatMgrFixture::textRecord(QStringLiteral("f%1").arg(i), QStringLiteral("u1"), 100 + i);
        // As if each message had been stored and counted unread just before its turn: every read
        // mark must find its own count, not one left from a mark made once for the batch.
        int stored = 0;
        // Relies on the manager announcing a message before it marks it read: the handler stores
        // the record whose turn it is and sets the unread count to 1, which the following mark
        // then has to find and clear.
        connect(f.hub.get(), &Qv_PublicSignal::sigLastSimpleChatMsg, f.hub.get(), [&] {
            QList<ActRecordInfo> fresh;
            ChatMgrFixture::records()->updateRecordForSync({batch.at(stored++)}, 1, fresh);
            ActContactInfo c;
            c.id = QStringLiteral("u1");
            c.time = 1;
            c.msgNum = 1;
            c.groupType = 10001;
            ChatMgrFixture::contacts()->UpdateContact(c);
        });

        // All three go in as one batch; separate calls would not show whether marks are merged.
        f.mgr->slotRecvMsg(batch, MSG_ORIGIN_SYNC);

        QCOMPARE(stored, 3);
        const QList<FakeSend> told = f.env->sendsOf("readed");
        QStringList versions;
        for (const FakeSend& s : told)
            versions << s.chatId + QLatin1Char(':') + s.extra;
        // Each version equals the time given to its record, 100 + i. A single mark for the whole
        // batch would leave only u1:103 here.
        QCOMPARE(versions, QStringList({"u1:101", "u1:102", "u1:103"}));
        int left = -1;
        QVERIFY(ChatMgrFixture::contacts()->getMsgNum(QStringLiteral("u1"), 10001, left));
        QCOMPARE(left, 0);
        for (const char* id : {"f1", "f2"}) {
            MsgSendInfo back;
            QVERIFY(ChatMgrFixture::records()->getRecordById(1, QString::fromLatin1(id), back));
            QVERIFY2(back.isReaded, id);
        }
    }

    // One batch takes three paths, each with its own log line: u1 is open and lg1 unread, lg2
    // already read, and lg3 belongs to the muted u2.
    void routingLinesReachTheLogOfTheSignedInAccount() {
        f.openInFront(10001, QStringLiteral("u1"));
        addSessionSetting(SettingContactInfo(QStringLiteral("u2"), 10001));
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("lg1", "u1", 10),
                            ChatMgrFixture::textRecord("lg2", "u1", 20, 10001, QString(), true),
                            ChatMgrFixture::textRecord("lg3", "u2", 30)},
                           MSG_ORIGIN_SYNC);
        const QString mine = infoLogText();
        for (const char* line :
             {"[im] slotRecvMsg: count=3", "[im] RecvOnlineUnreadMsg: msgId=lg1",
              "[im] RecvOnlineReadedMsg: msgId=lg2", "[im] RecvOnlineMsgNoDisturb: msgId=lg3"})
            QVERIFY2(mine.contains(QLatin1String(line)), line);

        // Another account signed in: the lines follow it to its own log.
        setApiUserId(QStringLiteral("other"));
        // A failed check leaves the function early, so the account is put back by a guard;
        // otherwise later tests would run as the other user.
        const auto restore = qScopeGuard([] { setApiUserId(QStringLiteral("me")); });
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("lg4", "u1", 40)}, MSG_ORIGIN_SYNC);
        QVERIFY(infoLogText().contains(QLatin1String("[im] RecvOnlineUnreadMsg: msgId=lg4")));
        setApiUserId(QStringLiteral("me"));
        // The log is looked up by the account signed in, so after the switch back this reads the
        // first user's file, which must not contain the other's line.
        QVERIFY(!infoLogText().contains(QLatin1String("lg4")));
    }

    // Types 0 and 1 need fresh details and act when the answer comes; type 2 closes the tab at
    // once. Removing g1 also drops it from the cache, while a removed department or an unknown id
    // leaves the cached g1 alone.
    void groupChanges_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("windowOp"); // after the answer, or at once for type 2
        QTest::addColumn<bool>("stillCached");
        QTest::newRow("cached, details changed") << 0 << "g1"
                                                 << "updateTabItemInfo" << true;
        QTest::newRow("cached, checked") << 1 << "g1"
                                         << "refreshChatAfterGroupCheck" << true;
        QTest::newRow("cached, removed") << 2 << "g1"
                                         << "closeItem" << false;
        QTest::newRow("department removed") << 2 << "d1"
                                            << "closeItem" << true;
        QTest::newRow("unknown, removed") << 2 << "zz" << QString() << true;
    }
    void groupChanges() {
        f.env->depts.insert(QStringLiteral("d1"), DirectoryItem{"d1", "Sales", QString()});
        f.mgr->recvShowUserChatWinSig(20001, QStringLiteral("g1"));
        QVERIFY(f.env->answerGroup(QStringLiteral("g1"), true));
        FakeChatCarrier* w = f.env->window();
        QVERIFY(w);
        // Opening the conversation was recorded too; cleared, the list holds only what the change
        // causes.
        w->calls.clear();
        QFETCH(int, type);
        QFETCH(QString, id);
        f.mgr->slotGroupChange(type, id);
        if (type != 2) {
            // The lookup remembers why it was made, 6 for changed details and 7 for a checked
            // group, and that selects the window call. A cached group is asked for again as well.
            QCOMPARE(f.mgr->lookupPurpose(id), type == 0 ? 6 : 7);
            QVERIFY(w->calls.isEmpty());
            QVERIFY(f.env->answerGroup(id, true));
        }
        QFETCH(QString, windowOp);
        const QList<FakeChatCarrier::Call> calls = w->calls;
        QCOMPARE(calls.size(), windowOp.isEmpty() ? 0 : 1);
        if (!windowOp.isEmpty()) {
            QCOMPARE(calls.at(0).op, windowOp);
            QCOMPARE(calls.at(0).id, id);
            // The id alone does not tell a department from a group; the manager has to look it up
            // to close the right kind of tab.
            QCOMPARE(calls.at(0).kind, id == QLatin1String("d1") ? 20002 : 20001);
        }
        ChatGroupInfo info;
        QTEST(f.mgr->groupInfoFor(QStringLiteral("g1"), info), "stillCached");
    }

    // The cached groups live as long as the window. The cache is empty right after the close
    // signal, whereas the window itself is deleted only once the event loop has run.
    void closingTheWindowEmptiesTheGroupCache() {
        f.mgr->recvShowUserChatWinSig(20001, QStringLiteral("g1"));
        QVERIFY(f.env->answerGroup(QStringLiteral("g1"), true));
        ChatGroupInfo info;
        QVERIFY(f.mgr->groupInfoFor(QStringLiteral("g1"), info));
        emit f.env->window()->notifier.closed();
        QVERIFY(!f.mgr->groupInfoFor(QStringLiteral("g1"), info));
        ChatMgrFixture::flush();
        QVERIFY(!f.env->window()); // deleted
        // The next group message fetches its group again and makes a new window.
        f.mgr->slotRecvMsg({ChatMgrFixture::textRecord("gx", "g1", 1, 20001, "u1")}, MSG_ORIGIN_SYNC);
        // The first request was answered and left the list, so this one is the new lookup for the
        // same group.
        QCOMPARE(f.env->groupRequests.size(), 1);
    }

    void oneImageDownloadPerMessage() {
        const QList<FakePictureDownloads::Request>& requests = f.env->pictures.requests;
        const MsgInformation msg = pictureMessage(QStringLiteral("pic-1"), QStringLiteral("p.png"));
        emit f.hub->sigDlImgInTextMsg(msg);
        emit f.hub->sigDlImgInTextMsg(msg);
        // The second signal for the same message finds its download still running and starts
        // neither a second download nor a second request.
        QCOMPARE(f.mgr->imageDownloadCount(), 1);
        QCOMPARE(requests.size(), 1);
        // A failed answer also ends the download, so the count returns to 0 and the entry does not
        // block the message.
        requests.first().done(false);
        QCOMPARE(f.mgr->imageDownloadCount(), 0);
        ChatMgrFixture::flush();
    }

    // The program quits with a picture still on its way: its answer, taken before the manager's
    // deferred deletions run, must not reach the manager that is gone.
    void pictureAnsweredAfterTheManagerWentIsHarmless() {
        // Belongs to the fixture's environment and not to the manager, so it can still be used
        // after the reset below.
        FakePictureDownloads& pictures = f.env->pictures;
        emit f.hub->sigDlImgInTextMsg(pictureMessage(QStringLiteral("pic-late"), QStringLiteral("late.png")));
        QCOMPARE(pictures.requests.size(), 1);
        f.mgr.reset();
        // Answered before the flush on purpose: at this moment the manager is gone, but objects it
        // left for deferred deletion may still receive the callback.
        pictures.requests.first().done(true);
        ChatMgrFixture::flush();
    }

    // The transcript shows what the allow-list keeps; only that is fetched, and a body full of
    // broken picture tags costs one pass.
    void onlyShownPicturesAreFetched() {
        QStringList requested;
        QList<std::function<void(bool)>> dones;
        // Keeps the callbacks without calling them, so the answers come after all requests have
        // been made.
        f.env->pictures.onRequest = [&](const FakePictureDownloads::Request& r) {
            requested << r.url;
            dones << r.done;
        };
        MsgInformation msg;
        msg.msgId = QStringLiteral("pic-2");
        msg.chatObjId = QStringLiteral("u1");
        // One proper tag, one with a slash in place of the blank, which the conversion drops, and
        // 20000 unclosed ones. That tail is 100000 characters long; a search that ran to the end
        // from each of its tags would take about 1000 million steps.
        msg.body = QStringLiteral("<img src=\"http://127.0.0.1:9/shown.png\">"
                                  "<img/src=\"http://127.0.0.1:9/dropped.png\">") +
                   QString(QStringLiteral("<img ")).repeated(20000);
        bool needDownload = false;
        // Fills displayHtml, from which the pictures to fetch are taken; searching the raw body
        // would also find the dropped one.
        messageBodyToHtml(msg.body, msg.displayHtml, msg.font, needDownload);
        QVERIFY(needDownload);
        QElapsedTimer timer;
        timer.start();
        emit f.hub->sigDlImgInTextMsg(msg);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed()) + " ms"));
        QCOMPARE(requested, QStringList{QStringLiteral("http://127.0.0.1:9/shown.png")});
        // Each kept callback is answered, so the download is finished before the pending deletions
        // run.
        for (const auto& done : dones)
            done(false);
        ChatMgrFixture::flush();
    }

    void unreadRefreshOnlyForCurrentConversation() {
        f.mgr->slotRefreshMsgUnreadNum(USER_CHAT_WIDGET, QStringLiteral("u1")); // no window: nothing
        f.mgr->recvShowUserChatWinSig(10001, QStringLiteral("u1"));
        FakeChatCarrier* w = f.env->window();
        // Opening the conversation may refresh the count itself, so the later checks compare with
        // this number and not with 0.
        const int before = w->callsOf("refreshUnreadNum").size();
        f.mgr->slotRefreshMsgUnreadNum(USER_CHAT_WIDGET, QStringLiteral("u2"));
        // The right id with the wrong kind: both must match the current conversation before the
        // window is told to refresh.
        f.mgr->slotRefreshMsgUnreadNum(GROUP_CHAT_WIDGET, QStringLiteral("u1"));
        QCOMPARE(w->callsOf("refreshUnreadNum").size(), before);
        f.mgr->slotRefreshMsgUnreadNum(USER_CHAT_WIDGET, QStringLiteral("u1"));
        QCOMPARE(w->callsOf("refreshUnreadNum").size(), before + 1);
    }
};

QTEST_MAIN(tst_ChatMgrRouting)
#include "tst_ChatMgrRouting.moc"
