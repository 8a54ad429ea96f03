// The chat sync manager against scripted messaging replies: notices before the conversation
// sync, collapsing of notices, latest records of the local types left out, the unread fetch,
// counts from new records only, read states with their whole version, and what a failed
// conversation sync leaves undone.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <tuple>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

// Wraps a result in the success envelope. `extra` is spliced in straight after the result, so it
// has to bring its own leading comma: okResult("[]", ",\"next_version\":\"-1\"") gives
// {"success":true,"result":[],"next_version":"-1"}.
QByteArray okResult(const QByteArray& result, const QByteArray& extra = QByteArray()) {
    return "{\"success\":true,\"result\":" + result + extra + "}";
}

// A text message written by the partner: `peer` is both the conversation and the owner. The
// version also serves as the creation time, since %3 stands in both places, so a higher version is
// a later message too. Versions travel as JSON strings, which keeps values above 32 bits exact.
QByteArray privateMsg(const QString& id, const QString& peer, qint64 version, bool read = false) {
    return QStringLiteral("{\"message_id\":\"%1\",\"chat_object_id\":\"%2\",\"chat_object_type\":1,"
                          "\"message_owner_id\":\"%2\",\"message_content\":\"hi\",\"message_type\":1,"
                          "\"message_readed\":%4,\"create_time\":\"%3\",\"version\":\"%3\"}")
        .arg(id, peer)
        .arg(version)
        .arg(read ? 1 : 0)
        .toUtf8();
}

// One changed conversation of the conversation reply.
QByteArray conversation(const QString& id, int session, int unread, qint64 version, int lastType = 1) {
    // `version` fills the conversation's version, its creation time and its latest message's
    // version alike. The latest message gets the id "last-" plus the conversation id, so
    // conversation "p1" brings the record "last-p1", which the tests look up by that name.
    // `session` is 10001 for private, 20001 for group and 30001 for application conversations.
    return QStringLiteral(
               "{\"contact_id\":\"%1\",\"session_type\":%2,\"un_readed_number\":%3,\"version\":\"%4\","
               "\"create_time\":\"%4\",\"message_id\":\"last-%1\",\"message_version\":\"%4\","
               "\"prev_version\":\"-1\",\"sender_id\":\"%1\",\"message_content\":\"x\","
               "\"message_type\":%5,\"device_type\":1,\"message_readed\":false}")
        .arg(id)
        .arg(session)
        .arg(unread)
        .arg(version)
        .arg(lastType)
        .toUtf8();
}

// Joins the conversations with commas, none before the first, so an empty list gives a valid "[]".
// The read states go beside the result as "readed", not inside it.
QByteArray contactReply(const QList<QByteArray>& convs, const QByteArray& readed = "[]") {
    QByteArray list = "[";
    for (int i = 0; i < convs.size(); ++i)
        list += (i ? "," : "") + convs.at(i);
    list += "]";
    return okResult(list, ",\"readed\":" + readed);
}

// Cuts the length of "/qmsg/" off each path without looking at what it cuts, so
// "/qmsg/comm/contact" becomes "comm/contact". It is of use only while every request goes to a
// path under that prefix.
QStringList pathsOf(const QList<HttpTestRequest>& reqs) {
    QStringList out;
    for (const HttpTestRequest& r : reqs)
        out << r.path.mid(QStringLiteral("/qmsg/").size());
    return out;
}

} // namespace

// The server, the stores and the hub last for the whole run; the manager is made anew for each
// test. What keeps the tests apart is therefore what init() empties, not the construction of this
// object.
class tst_ImSyncMngr : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;
    // Declared last, so it is destroyed first: the manager is built on m_stores and must not
    // outlive it. A test may reset it early to play the release at quit.
    std::unique_ptr<ImSyncMngr> m_mgr;

    // Answers the conversation sync, the three message syncs and the private page request with
    // success and nothing in it. Tests call this first and then script again the one path they are
    // about. The page paths of groups and applications are not covered; a test that reaches them
    // scripts them itself.
    void scriptQuietServer() {
        m_server.script("/qmsg/comm/contact", HttpTestReply::json(contactReply({})));
        m_server.script("/qmsg/private/sync_all", HttpTestReply::json(okResult("[]")));
        m_server.script("/qmsg/group/sync_all", HttpTestReply::json(okResult("[]")));
        m_server.script("/qmsg/comm/sync_all", HttpTestReply::json(okResult("[]")));
        m_server.script("/qmsg/private/get_lower_ver_msg",
                        HttpTestReply::json(okResult("[]", ",\"next_version\":\"-1\"")));
    }
    // Runs the conversation sync to its end.
    void syncContacts() {
        // The spy is set up before the sync starts, so the finish cannot slip past it. A failed
        // QVERIFY here leaves only this helper: the test is marked failed, but its remaining lines
        // still run.
        QSignalSpy done(m_mgr.get(), &ImSyncMngr::sigGetContactFinish);
        m_mgr->syncContact();
        QVERIFY(done.wait(5000));
    }

    // Conversation p5 with two gaps: 199 to 200 and below 100.
    void seedGappedConversation() {
        // A record that is not serial has a gap directly below it. 200 is not serial and the next
        // older record is 199, which gives the gap 199 to 200; 199 is serial, so nothing is
        // missing between it and 100; 100 is not serial and has nothing older, which gives 0 to
        // 100.
        DBChatRecord* rec = DBManager::instance()->chatRecordDb();
        for (const auto& [id, version, serial] :
             {std::make_tuple("gap-100", 100, false), std::make_tuple("gap-199", 199, true),
              std::make_tuple("gap-200", 200, false)}) {
            MsgSendInfo r;
            r.id = QString::fromLatin1(id);
            r.chatObjectId = QStringLiteral("p5");
            r.senderId = QStringLiteral("p5");
            r.body = QStringLiteral("x");
            r.isSendSucc = true;
            r.isSerial = serial;
            r.version = version;
            r.recordTime = version;
            QVERIFY(rec->insertRecord(1, r));
        }
        // The highest private version and the conversation's own version both match the newest
        // record, so the two gaps are all that is left to fetch.
        QVERIFY(rec->setMaxVersion(1, 200));
        ActContactInfo c;
        c.id = QStringLiteral("p5");
        c.version = 200;
        c.groupType = ChatPrivate;
        QVERIFY(DBManager::instance()->chatContactDb()->UpdateContact(c));
    }
    // The gap pages asked for, each as "left-right", in the order they reached the server. A limit
    // of 50 marks a gap page, as the unread fetch asks for at most 10. `from` is an index into all
    // requests to this path, unread fetches included, so that a test can look only at those after
    // a given moment.
    QStringList gapPagesAsked(int from = 0) {
        QStringList asked;
        const QList<HttpTestRequest> reqs = m_server.requestsTo("/qmsg/private/get_lower_ver_msg");
        for (int i = from; i < reqs.size(); ++i)
            if (reqs.at(i).formValue("limit") == "50")
                asked << reqs.at(i).formValue("left_version") + "-" + reqs.at(i).formValue("right_version");
        return asked;
    }

private slots:
    // The server has to be listening before the client is pointed at it, as its host and port are
    // known only then. The two store checks come last and stand for the whole class: the tests use
    // these pointers without checking them again.
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        QVERIFY(DBManager::instance()->chatRecordDb());
        QVERIFY(DBManager::instance()->chatContactDb());
    }

    // Brings the shared server and stores back to empty. Records are deleted by conversation, so a
    // test that uses a new conversation id must add it to this list; otherwise its records stay
    // for later tests, and emptyChatStoreAsksForEveryConversation needs a store with none at all.
    void init() {
        m_server.clear();
        DBChatRecord* rec = DBManager::instance()->chatRecordDb();
        for (int kind = 1; kind <= 3; ++kind)
            rec->setMaxVersion(kind, 0);
        for (int kind = 1; kind <= 3; ++kind)
            for (const char* id : {"p1", "p2", "p3", "p4", "p5", "g1", "last-p1"})
                rec->deleteChatRecords(kind, QString::fromLatin1(id));
        DBManager::instance()->chatContactDb()->clearContacts();
        // A new manager has no conversation sync behind it and no pending notices, which the tests
        // that begin with a notice depend on.
        m_mgr.reset(new ImSyncMngr(m_stores, nullptr));
        m_mgr->syncInit();
    }
    // Ends the manager before the next init() empties the server and the stores, so no sync of one
    // test works on the data of the next.
    void cleanup() { m_mgr.reset(); }

    void noticesBeforeTheConversationSyncRunEachKindOnce() {
        scriptQuietServer();
        HttpTestReply slow = HttpTestReply::json(contactReply({}));
        slow.delayMs = 300;
        m_server.script("/qmsg/comm/contact", slow);
        QSignalSpy done(m_mgr.get(), &ImSyncMngr::sigGetContactFinish);
        // Arrival order group, OA, private, twice over: the runs still go private, group, OA.
        for (int i = 0; i < 2; ++i) {
            // Nothing here calls syncContact(): the first notice starts the conversation sync
            // itself. Its reply is held back 300 ms, so all six notices arrive while it is still
            // running.
            m_mgr->on_recvGroupMsgNotify("m", 1);
            m_mgr->on_recvOAMsgNotify("m", 1);
            m_mgr->on_recvUserMsgNotify("m", 1);
        }
        QVERIFY(done.wait(5000));
        // Four requests are the conversation sync and one run of each kind. The wait after them
        // gives a surplus run, one per notice instead of one per kind, the time to show up.
        QVERIFY(m_server.waitForRequests(4));
        QTest::qWait(200);
        // The three runs go out together; their requests may reach the server in any order.
        QStringList paths = pathsOf(m_server.requests());
        // Only the conversation sync has a fixed place, the first. The other three are sorted
        // before they are compared.
        QCOMPARE(paths.takeFirst(), QString("comm/contact"));
        paths.sort();
        QCOMPARE(paths, (QStringList{"comm/sync_all", "group/sync_all", "private/sync_all"}));
    }

    void threeNoticesDuringARunGiveOneMoreRun() {
        scriptQuietServer();
        syncContacts();
        // Forgets the requests of the conversation sync, so that the counts below are of private
        // runs alone.
        m_server.clear();
        HttpTestReply slow = HttpTestReply::json(okResult("[]"));
        slow.delayMs = 300;
        m_server.script("/qmsg/private/sync_all", slow);
        m_mgr->on_recvUserMsgNotify("m", 1);
        // The first run must have reached the server before the next notices come, and its 300 ms
        // delay keeps it open meanwhile. The three notices then leave one run to follow: two
        // requests in all, not four.
        QVERIFY(m_server.waitForRequests(1));
        for (int i = 0; i < 3; ++i)
            m_mgr->on_recvUserMsgNotify("m", 1);
        QVERIFY(m_server.waitForRequests(2, 3000));
        // Long enough for the second run's delayed reply and for a third request, if there were
        // one, to arrive.
        QTest::qWait(600);
        QCOMPARE(m_server.requestsTo("/qmsg/private/sync_all").size(), 2);
    }

    // With two or more unread the limit is the smaller of the count and ten: 2 asks for 2, 37 asks
    // for 10. With none or one, the latest message that came with the conversation is enough and
    // nothing is fetched.
    void unreadFetchAsksForAtMostTen_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("limit"); // 0: no fetch, the latest message is shown at once
        QTest::newRow("none unread") << 0 << 0;
        QTest::newRow("one unread") << 1 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("ten") << 10 << 10;
        QTest::newRow("many") << 37 << 10;
    }
    void unreadFetchAsksForAtMostTen() {
        QFETCH(int, unread);
        QFETCH(int, limit);
        scriptQuietServer();
        // The version is 2^32 + 5, so that one cut to 32 bits would show up as 5.
        m_server.script("/qmsg/comm/contact",
                        HttpTestReply::json(contactReply({conversation("p1", 10001, unread, 4294967301)})));
        QSignalSpy got(m_mgr.get(), &ImSyncMngr::sigRecvMsg);
        syncContacts();
        QTest::qWait(300);
        const QList<HttpTestRequest> fetches = m_server.requestsTo("/qmsg/private/get_lower_ver_msg");
        // The gap filling may ask as well (the latest record opens a gap); the unread fetch
        // is the one with a limit below 50.
        QList<HttpTestRequest> unreadFetches;
        for (const HttpTestRequest& r : fetches)
            if (r.formValue("limit") != "50")
                unreadFetches << r;
        if (limit == 0) {
            QCOMPARE(unreadFetches.size(), 0);
            QVERIFY(!got.isEmpty());
            const auto shown = got.first().first().value<QList<ActRecordInfo>>();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().id, QString("last-p1"));
            QCOMPARE(got.first().at(1).value<MsgOriginProperty>(), MSG_ORIGIN_SYNC);
        } else {
            QCOMPARE(unreadFetches.size(), 1);
            QCOMPARE(unreadFetches.first().formValue("limit"), QString::number(limit));
            QCOMPARE(unreadFetches.first().formValue("left_version"), QString("0"));
            // The right end is one above the conversation's version, 4294967301 + 1, and the left
            // end is 0: the fetch reaches down from the latest message with no lower bound.
            QCOMPARE(unreadFetches.first().formValue("right_version"), QString("4294967302"));
        }
    }

    // The unread fetches of groups and applications delete themselves after their reply, which
    // may come after the manager is gone (released at quit): it must reach no one.
    void unreadRepliesAfterTheManagerIsGoneReachNoOne_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<QString>("path");
        QTest::newRow("group") << 20001 << "/qmsg/group/get_lower_ver_msg";
        QTest::newRow("application") << 30001 << "/qmsg/comm/get_lower_ver_msg";
    }
    void unreadRepliesAfterTheManagerIsGoneReachNoOne() {
        QFETCH(int, session);
        QFETCH(QString, path);
        scriptQuietServer();
        // Both ids are among those init() clears.
        const QString id = session == 20001 ? QStringLiteral("g1") : QStringLiteral("p5");
        m_server.script("/qmsg/comm/contact",
                        HttpTestReply::json(contactReply({conversation(id, session, 5, 4294967301)})));
        HttpTestReply slow =
            HttpTestReply::json(okResult("[" + privateMsg("u1", id, 11) + "]", ",\"next_version\":\"-1\""));
        slow.delayMs = 300;
        m_server.script(path, slow);
        m_server.script("/qmsg/group/sync_all", HttpTestReply::json(okResult("[]")));
        syncContacts();
        // The manager may go only once the request is out; released earlier, it would leave no
        // reply to arrive late. The reply's 300 ms delay keeps it outstanding across the reset.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requestsTo(path).isEmpty(), 5000);
        m_mgr.reset();
        QTest::qWait(600); // the reply lands with no manager left
        QVERIFY(m_server.mismatches().isEmpty());
    }

    void unreadCountsComeFromRecordsNewToTheStore() {
        scriptQuietServer();
        syncContacts();
        const QByteArray batch =
            okResult("[" + privateMsg("m1", "p2", 11) + "," + privateMsg("m2", "p2", 12) + "," +
                     privateMsg("m3", "p2", 13, true) + "]");
        m_server.script("/qmsg/private/sync_all", HttpTestReply::json(batch));
        QSignalSpy got(m_mgr.get(), &ImSyncMngr::sigRecvMsg);
        m_mgr->syncPrivateMsg();
        QVERIFY(got.wait(5000));
        // All three records are announced, the read one too; only the two unread ones are counted.
        QCOMPARE(got.last().first().value<QList<ActRecordInfo>>().size(), 3);
        int num = -1;
        QVERIFY(DBManager::instance()->chatContactDb()->getMsgNum("p2", 10001, num));
        QCOMPARE(num, 2);
        // The same batch again (a notice while it was being stored): nothing new, nothing added.
        DBManager::instance()->chatRecordDb()->setMaxVersion(1, 0);
        // With the highest version back at 0 the sync starts over and gets the same three records.
        // The signal still comes, with an empty list, which is why the wait below succeeds, and
        // the count stays at 2 instead of growing to 4.
        m_mgr->syncPrivateMsg();
        QVERIFY(got.wait(5000));
        QVERIFY(got.last().first().value<QList<ActRecordInfo>>().isEmpty());
        QVERIFY(DBManager::instance()->chatContactDb()->getMsgNum("p2", 10001, num));
        QCOMPARE(num, 2);
    }

    void readNoticeUsesTheWholeVersion() {
        scriptQuietServer();
        syncContacts();
        // That is 4294967316. m1 lies ten below it at 4294967306 and becomes read; m2 lies five
        // above at 4294967321 and stays unread, so the count goes from 2 to 1.
        const qint64 high = (qint64(1) << 32) + 20; // its low half (20) is below every record
        const QByteArray batch =
            okResult("[" + privateMsg("m1", "p3", high - 10) + "," + privateMsg("m2", "p3", high + 5) + "]");
        m_server.script("/qmsg/private/sync_all", HttpTestReply::json(batch));
        QSignalSpy got(m_mgr.get(), &ImSyncMngr::sigRecvMsg);
        m_mgr->syncPrivateMsg();
        QVERIFY(got.wait(5000));
        // Set up after the sync, so the one update counted at the end is the read notice's own.
        QSignalSpy hub(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigUnreadMsgNumUpdate);
        // The stores are checked right after this call with no wait, so the notice has to be
        // applied in full before it returns.
        m_mgr->on_recvIMMsgReadedNotify("p3", USER_CHAT_WIDGET, high, 1);
        MsgSendInfo r;
        QVERIFY(DBManager::instance()->chatRecordDb()->getRecordById(1, "m1", r));
        QVERIFY(r.isReaded);
        QVERIFY(DBManager::instance()->chatRecordDb()->getRecordById(1, "m2", r));
        QVERIFY(!r.isReaded);
        int num = -1;
        QVERIFY(DBManager::instance()->chatContactDb()->getMsgNum("p3", 10001, num));
        QCOMPARE(num, 1);
        QCOMPARE(hub.size(), 1);
    }

    // The local types (100 to 104) are written only by this client; the conversation sync's
    // latest record of such a type from the server is neither stored nor shown, the
    // conversation itself still is.
    void latestRecordOfALocalTypeIsNotTakenIn_data() {
        // 99 and 105 are the nearest types outside the local range on either side; 100 and 104 are
        // its ends.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("taken");
        QTest::newRow("text") << 1 << true;
        QTest::newRow("99") << 99 << true;
        QTest::newRow("first local") << 100 << false;
        QTest::newRow("last local") << 104 << false;
        QTest::newRow("105") << 105 << true;
    }
    void latestRecordOfALocalTypeIsNotTakenIn() {
        QFETCH(int, type);
        QFETCH(bool, taken);
        scriptQuietServer();
        // One unread message means no fetch, so the latest record is the only thing that could be
        // shown: one signal when it is taken in, none when it is not. The unread count comes from
        // the conversation and is 1 either way.
        m_server.script("/qmsg/comm/contact",
                        HttpTestReply::json(contactReply({conversation("p4", 10001, 1, 30, type)})));
        QSignalSpy shown(m_mgr.get(), &ImSyncMngr::sigRecvMsg);
        syncContacts();
        MsgSendInfo r;
        QCOMPARE(DBManager::instance()->chatRecordDb()->getRecordById(1, "last-p4", r), taken);
        QCOMPARE(shown.size(), taken ? 1 : 0);
        int num = -1;
        QVERIFY(DBManager::instance()->chatContactDb()->getMsgNum("p4", 10001, num));
        QCOMPARE(num, 1);
    }

    void failedConversationSyncStartsNothing() {
        scriptQuietServer();
        m_server.script("/qmsg/comm/contact", HttpTestReply::json("{\"success\":false,\"result\":\"忙\"}"));
        QSignalSpy done(m_mgr.get(), &ImSyncMngr::sigGetContactFinish);
        m_mgr->on_recvUserMsgNotify("m", 1);
        QVERIFY(m_server.waitForRequests(1));
        QTest::qWait(400);
        // A failed sync does not announce a finish, and the private run asked for by the notice is
        // held back, not dropped.
        QCOMPARE(done.size(), 0);
        QCOMPARE(pathsOf(m_server.requests()), QStringList{"comm/contact"});
        // The next notice tries the conversation sync again and, once it works, the pending run.
        m_server.script("/qmsg/comm/contact", HttpTestReply::json(contactReply({})));
        m_mgr->on_recvUserMsgNotify("m", 1);
        QVERIFY(done.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo("/qmsg/private/sync_all").size(), 1, 3000);
    }

    // A gap whose page comes back empty ends that step only: the conversation's older gap is
    // still filled in the same run.
    void emptyGapPageGoesOnToTheOlderGap() {
        scriptQuietServer();
        seedGappedConversation();
        DBChatRecord* rec = DBManager::instance()->chatRecordDb();
        // The answer depends on the right end asked for: the older gap, up to 100, gets messages
        // 98 and 99, and the newer one gets an empty page. The conversation reply is empty, so the
        // filling starts from what the store holds, not from a changed conversation.
        m_server.respond("/qmsg/private/get_lower_ver_msg", [](const HttpTestRequest& r) {
            if (r.formValue("right_version") == "100")
                return HttpTestReply::json(okResult("[" + privateMsg("gap-98", "p5", 98) + "," +
                                                        privateMsg("gap-99", "p5", 99) + "]",
                                                    ",\"next_version\":\"-1\""));
            return HttpTestReply::json(okResult("[]", ",\"next_version\":\"-1\""));
        });
        syncContacts();
        // The finish signal ends only the conversation sync; the gap pages go on after it, until
        // this queue is empty.
        QTRY_COMPARE_WITH_TIMEOUT(m_mgr->earlyQueueSize(), 0, 5000);
        QStringList asked;
        for (const HttpTestRequest& r : m_server.requestsTo("/qmsg/private/get_lower_ver_msg"))
            if (r.formValue("limit") == "50")
                asked << r.formValue("left_version") + "-" + r.formValue("right_version");
        // Newest gap first. The second page closes with next_version "-1", so no third one, such
        // as 0-98, is asked for.
        QCOMPARE(asked, (QStringList{"199-200", "0-100"}));
        MsgSendInfo got;
        QVERIFY(rec->getRecordById(1, QStringLiteral("gap-99"), got));
    }

    // The gap whose page came back empty is not given up: the next conversation sync (the next
    // sign-in) asks for it again and fills it once the server has its messages.
    void emptyGapPageIsAskedAgainAtTheNextSync() {
        scriptQuietServer();
        seedGappedConversation();
        bool served = false;
        // `served` is captured by reference, so setting it later changes the replies of this same
        // handler without scripting the path again.
        m_server.respond("/qmsg/private/get_lower_ver_msg", [&served](const HttpTestRequest& r) {
            if (served && r.formValue("right_version") == "200")
                return HttpTestReply::json(
                    okResult("[" + privateMsg("gap-late", "p5", 199) + "]", ",\"next_version\":\"-1\""));
            return HttpTestReply::json(okResult("[]", ",\"next_version\":\"-1\""));
        });
        syncContacts();
        QTRY_COMPARE_WITH_TIMEOUT(m_mgr->earlyQueueSize(), 0, 5000);
        QCOMPARE(gapPagesAsked(), (QStringList{"199-200", "0-100"}));
        MsgSendInfo got;
        QVERIFY(!DBManager::instance()->chatRecordDb()->getRecordById(1, QStringLiteral("gap-late"), got));

        served = true;
        // Counts every request to the path, as the `from` of gapPagesAsked() does, so the check
        // below sees only the second sync's pages. It fixes the first of them and leaves open what
        // follows.
        const int before = m_server.requestsTo("/qmsg/private/get_lower_ver_msg").size();
        syncContacts();
        QTRY_COMPARE_WITH_TIMEOUT(m_mgr->earlyQueueSize(), 0, 5000);
        QVERIFY2(gapPagesAsked(before).startsWith("199-200"), qPrintable(gapPagesAsked(before).join(' ')));
        // Waits for the record itself, so the test does not depend on it being stored by the time
        // the queue is empty.
        QTRY_VERIFY_WITH_TIMEOUT(
            DBManager::instance()->chatRecordDb()->getRecordById(1, QStringLiteral("gap-late"), got), 3000);
    }

    // The conversation versions say what the chat store was given; a chat store that is new or
    // empty (deleted, or set aside as damaged) asks for every conversation again.
    void emptyChatStoreAsksForEveryConversation() {
        scriptQuietServer();
        ActContactInfo c;
        c.id = QStringLiteral("p4");
        c.version = 500;
        c.groupType = ChatPrivate;
        QVERIFY(DBManager::instance()->chatContactDb()->UpdateContact(c));
        // The precondition of the first half: the contact store knows version 500 while the chat
        // store has nothing. The sync must then ask from 0.
        QVERIFY(DBManager::instance()->chatRecordDb()->holdsNoRecords());
        syncContacts();
        QCOMPARE(m_server.requestsTo("/qmsg/comm/contact").last().formValue("version"), QString("0"));

        MsgSendInfo r;
        r.id = QStringLiteral("p4-1");
        r.chatObjectId = QStringLiteral("p4");
        r.isSendSucc = true;
        r.version = 500;
        QVERIFY(DBManager::instance()->chatRecordDb()->insertRecord(1, r));
        qint64 stored = 0;
        QVERIFY(DBManager::instance()->chatContactDb()->getMaxVersion(stored));
        // Were the stored version 0, the request below would look the same as the one for an empty
        // store and prove nothing.
        QVERIFY(stored > 0);
        syncContacts();
        QCOMPARE(m_server.requestsTo("/qmsg/comm/contact").last().formValue("version"),
                 QString::number(stored));
    }

    void loginFailureChangesNothing() {
        scriptQuietServer();
        // The first argument is the login's result, 0 for success. Any other path through a failed
        // login would show up as a request within the wait; the successful one then starts with
        // the conversation sync.
        m_mgr->on_userLogin(1, ONLINE, QString());
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 0);
        m_mgr->on_userLogin(0, ONLINE, QString());
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(pathsOf(m_server.requests()).first(), QString("comm/contact"));
    }
};

// Runs the tests on a core application: the event loop that the timers, the signals and the HTTP
// replies need, with no display.
QTEST_GUILESS_MAIN(tst_ImSyncMngr)
#include "tst_ImSyncMngr.moc"
