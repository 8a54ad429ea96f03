/*
 * Runs real ZulMsgManager engines against a local ZulTestServer and checks both ends: the records
 * the server received and the signals the engine gave out. A test signs a Client in, makes the
 * server misbehave or answer, and then waits on the lists and counters that Events fills. Those
 * change only while the test's event loop runs, so the checks wait with a limit instead of reading
 * at once. The server is new for each test, while the install settings, the signed-in user's
 * values and the sequence counter are shared by the whole process.
 */
#include <QtTest>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/OrgPushParam.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

namespace {

// Short enough for quick tests, long enough that a loaded machine still answers in time.
// Heartbeats only run where a test is about them.
ZulTimings fastTimings(int heartbeatMs = 600000) {
    // With the default interval of 600000 ms the first heartbeat is ten minutes away, so a test
    // that passes no interval sees reconnects caused by something else, and an idle engine has
    // nothing due.
    ZulTimings t;
    t.heartbeatIntervalMs = heartbeatMs;
    t.missedHeartbeatLimit = 3;
    t.reloginDelayMs = 100;
    t.reloginRetryDelayMs = 200;
    t.reloginTipMs = 200;
    // The three time-outs stay below the 3000 ms that most checks wait, so an unanswered request
    // ends by its own time-out before the test gives up on it.
    t.shortTimeoutMs = 800;
    t.normalTimeoutMs = 1000;
    t.longTimeoutMs = 1500;
    return t;
}

// Signals of one engine, recorded on the test's thread (they arrive as queued calls).
struct Events : QObject {
    // One pair of code and text for each sigLogin. Code 0 is success; a failure or a dropped
    // connection adds an entry with another code, so the list is the whole history of sign-ins and
    // not the latest state.
    QList<QPair<int, QString>> logins;
    int logouts = 0;
    int anotherLogins = 0;
    QList<bool> reloginTips;
    // A row holds the sender's own message id, the error, the server's id, the time, the version,
    // the previous version and the unread count, in that order. Tests read it by position, and
    // mid(0, 2) takes the id and the error.
    QList<QVariantList> userChat, groupChat, deptChat;
    QList<QVariantList> userNotify, groupNotify;
    QList<QVariantList> statuses;
    QList<QVariantList> reminds;
    QList<QVariantList> readMarks;
    int grpRsp = 0;
    QStringList orgRefresh;

    // Passing this as the context object makes Qt run each lambda on the thread that Events lives
    // on, so the lists need no lock. It also ends the connections when Events is destroyed.
    explicit Events(ZulMsgManager* e) {
        connect(e, &ZulMsgManager::sigLogin, this,
                [this](int s, UserStatus, QString d) { logins << qMakePair(s, d); });
        connect(e, &ZulMsgManager::sigUserLogout, this, [this] { ++logouts; });
        connect(e, &ZulMsgManager::sigAnotherLogin, this, [this] { ++anotherLogins; });
        connect(e, &ZulMsgManager::sigShowReloginMessage, this, [this](bool b) { reloginTips << b; });
        // Builds one slot for three signals with the same arguments. The slot keeps a reference to
        // the list it was given, which stays valid because the lists are members of the Events
        // object that is also the connection's context.
        auto chat = [](QList<QVariantList>& list) {
            return [&list](QString id, int err, QString newId, qlonglong t, qlonglong v, qlonglong pv,
                           int unread) { list << QVariantList{id, err, newId, t, v, pv, unread}; };
        };
        connect(e, &ZulMsgManager::sigUserChatResp, this, chat(userChat));
        connect(e, &ZulMsgManager::sigGroupChatResp, this, chat(groupChat));
        connect(e, &ZulMsgManager::sigDeptChatResp, this, chat(deptChat));
        connect(e, &ZulMsgManager::sigUserChatNotify, this, [this](QString id, qlonglong v) {
            userNotify << QVariantList{id, v};
        });
        connect(e, &ZulMsgManager::sigGroupChatNotify, this, [this](QString id, qlonglong v) {
            groupNotify << QVariantList{id, v};
        });
        connect(e, &ZulMsgManager::sigChangeUserSatus, this, [this](QString u, int s, int d, bool n) {
            statuses << QVariantList{u, s, d, n};
        });
        connect(e, &ZulMsgManager::sigRemindMsg, this, [this](QString r, int t, int d) {
            reminds << QVariantList{r, t, d};
        });
        connect(e, &ZulMsgManager::sigIMMsgReadedNotify, this,
                [this](QString u, UserChatWidgetType t, qlonglong v, int n) {
                    readMarks << QVariantList{u, int(t), v, n};
                });
        connect(e, &ZulMsgManager::sigNewGrpRsp, this, [this] { ++grpRsp; });
        // The organisation refresh goes through the signal hub, as the contacts hub listens there.
        connect(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigPushOrgTOperate, this,
                [this](const OrgPushParam& p) {
                    // Company, target and users are joined without a separator, so a refresh that
                    // names none of them ends in a slash: user u-alice with operation 1 gives
                    // "u-alice/1/". The hub is shared, so with two clients alive both recorders
                    // get the entry.
                    orgRefresh << QString("%1/%2/%3")
                                      .arg(p.userId)
                                      .arg(p.operation)
                                      .arg(p.companyId + p.targetId + p.userIds.join(""));
                });
    }
    // Counts successes over the engine's whole life. A test that waits for 2 is therefore waiting
    // for a second sign-in, and the first one cannot satisfy it.
    int okLogins() const {
        int n = 0;
        for (const auto& l : logins)
            n += l.first == 0;
        return n;
    }
};

// Owns an engine and its recorder. The order of the two members matters: events is built from
// engine.get(), so engine must be initialised first, and on destruction the recorder goes before
// the engine it listens to.
struct Client {
    std::unique_ptr<ZulMsgManager> engine;
    std::unique_ptr<Events> events;
    Client(const ZulTimings& t = fastTimings())
        : engine(new ZulMsgManager(QStringLiteral("1.0.7"), nullptr, t)), events(new Events(engine.get())) {
        // The service starts after Events has connected, so signals given out from the very start
        // are recorded too.
        engine->startService();
    }
    // Runs before the members are destroyed, so the engine is stopped while its recorder still
    // exists.
    ~Client() { engine->stop(); }
};

// Voluntary and forced context switches of the engine's threads, as the kernel counts them.
qint64 threadSwitches() {
    // -1 means that no thread with the wanted names could be read. That is different from a real
    // total of 0, and the caller checks for it, since two failed readings would otherwise look
    // like a perfectly idle engine. The directory /proc/self/task exists on Linux.
    qint64 total = -1;
    QDirIterator it(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString task = it.next();
        QFile comm(task + "/comm");
        // A thread can end between being listed and being opened, so a file that does not open is
        // passed over.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name != "ZulManager" && name != "ZulSocket")
            continue;
        QFile status(task + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // Both counters are added for each matching thread. The first value found lifts the
            // total from -1 to 0 before adding, so the marker does not make the sum one too small.
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total = qMax<qint64>(total, 0) + line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

} // namespace

// init() runs before each test function and before each row of a data-driven one, and cleanup()
// after it, so the counts of received records and accepted connections start from nothing every
// time.
class tst_ZulEngine : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ZulTestServer> server;
    QTemporaryDir dir;
    Qv_PublicSignal hub; // as the main window would make it

private slots:
    void initTestCase() { registerHubMetaTypes(); }

    void init() {
        server.reset(new ZulTestServer);
        // The server must be started before the settings below are written, because they take its
        // host and port.
        QVERIFY(server->start());
        server->addAccount("alice@x.cn", "S3cret!pw", "u-alice", "Alice");
        server->addAccount("bob@x.cn", "B0b-pass", "u-bob", "Bob");
        server->addGroup("g-1", {"u-alice", "u-bob"});
        // The third argument is the group's check value. A department message that carries
        // "check-7" is up to date, another value is out of date, and g-1 is made without one.
        server->addGroup("d-1", {"u-alice", "u-bob"}, "check-7");
        const QString ini = dir.filePath("install.ini");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("server/msgHost", server->host());
        s.setValue("server/msgPort", server->port());
        // Writes the values to the file now, so they are there for anything that reads the file
        // through its path afterwards.
        s.sync();
        InstallSettings::setFilePath(ini);
        setApiUserId("u-alice");
        setApiCompanyId("c-1");
        setUserName("Alice");
    }
    // Qt Test calls this after the test function has returned, when its local Client objects are
    // already gone. Engines are thus stopped while their server still exists, and its end does not
    // set off a reconnect.
    void cleanup() { server.reset(); }

    void loginGoesOnlineWithTheCredentials() {
        Client c;
        // BUSY is passed here so that the status in the online record below can be told apart from
        // a plain ONLINE.
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", BUSY);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        QVERIFY(c.engine->isOnline());
        QCOMPARE(c.events->logins.first().second, QStringLiteral("ok"));
        const auto login = server->receivedOf(ZulCmd::ELoginReq);
        QCOMPARE(login.size(), 1);
        QCOMPARE(login.first().record.value("login_type").toInt(), 3);
        const auto hello = server->receivedOf(ZulCmd::EHelloReq).first().record;
        QCOMPARE(hello.value("param1").toLongLong(), 3);
        QCOMPARE(hello.value("param2").toLongLong(), 5);
        const ZulRecord online = server->receivedOf(ZulCmd::EOnlineReq).first().record;
        QCOMPARE(online.value("status").toInt(), int(BUSY));
        QCOMPARE(online.value("comp_uuid").toString(), QStringLiteral("c-1"));
        QCOMPARE(online.value("user_uuid").toString(), QStringLiteral("u-alice"));
        QCOMPARE(online.value("device_type").toInt(), 1);
        QCOMPARE(online.value("app_version").toString(), QStringLiteral("1.0.7"));
        QVERIFY(!online.has("token"));
        QVERIFY(!online.has("token_type"));
        QVERIFY(server->receivedOf(ZulCmd::EOnlineReq).first().complete);
        // The first time online asks for nobody's status.
        QTest::qWait(100);
        QCOMPARE(server->countReceived(ZulCmd::EGetUserStatusReq), 0);
    }

    void heartbeatsKeepTheSessionUp() {
        // At 150 ms apart three heartbeats take about half a second. One accepted connection and
        // no logout then show that the answers were counted and the session was not quietly
        // replaced by a new one.
        Client c(fastTimings(150));
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(server->countReceived(ZulCmd::EHeartBeatReq) >= 3, 3000);
        QVERIFY(c.engine->isOnline());
        QCOMPARE(server->acceptedCount(), 1);
        QCOMPARE(c.events->logouts, 0);
    }

    void threeMissedHeartbeatsReconnectAndLogInAgain() {
        Client c(fastTimings(150));
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Switched on only after the sign-in, so the engine first has a working session. With a
        // limit of 3 and 150 ms between heartbeats the loss shows after roughly half a second,
        // well inside the 8 seconds allowed.
        server->setIgnoreHeartbeats(true);
        QTRY_VERIFY_WITH_TIMEOUT(c.events->logouts >= 1, 8000);
        QCOMPARE(server->countReceived(ZulCmd::EHeartBeatReq) >= 3, true);
        server->setIgnoreHeartbeats(false);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 8000);
        QVERIFY(c.engine->isOnline());
        QVERIFY(server->acceptedCount() >= 2);
        // value(0) gives false for an empty list, so this also proves that a tip arrived. The tip
        // is raised first, and the wait below is for the false that takes it down again.
        QCOMPARE(c.events->reloginTips.value(0), true);
        QTRY_VERIFY_WITH_TIMEOUT(c.events->reloginTips.contains(false), 2000);
        // Back online the second time: every user's status is asked for.
        QTRY_COMPARE_WITH_TIMEOUT(server->countReceived(ZulCmd::EGetUserStatusReq), 1, 2000);
        // The test gave the password only once, so the engine has to keep it for as long as it may
        // need to sign in again on its own.
        QCOMPARE(server->receivedOf(ZulCmd::ELoginReq).last().record.value("password").toString(),
                 QStringLiteral("S3cret!pw"));
    }

    void droppedConnectionLogsInAgain() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        server->dropConnections();
        // A dropped connection is reported twice: as a login result with code 210008 and as a
        // logout. The new sign-in then adds a second success to the same list.
        QTRY_VERIFY_WITH_TIMEOUT(!c.events->logins.isEmpty() && c.events->logins.last().first == 210008,
                                 3000);
        QVERIFY(c.events->logouts >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 5000);
    }

    void reconnectForgetsHalfReceivedFrames() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Six bytes of a frame whose rest never comes; left in the buffer they would be read as
        // the start of the new connection's first frame.
        QVERIFY(server->sendRawTo("u-alice", QByteArray::fromHex("0000000a0000")));
        // Gives the six bytes time to reach the engine. If the connection were dropped at once,
        // they might not be in its buffer yet and the test would prove nothing.
        QTest::qWait(100);
        server->dropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 5000);
        // An answered chat shows more than the sign-in does: frames on the new connection are
        // still cut at the right places afterwards.
        c.engine->sendPrivateChat("u-bob", 1, "after-1", "x");
        QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 1, 3000);
        QCOMPARE(c.events->userChat.first().mid(0, 2), (QVariantList{"after-1", 0}));
    }

    // The first four bytes are the length, high byte first. The rows announce 4, which is too
    // small for a frame, and 0x7fffffff = 2147483647, which is too large. After either one the
    // engine can't tell where the next frame begins, so it has to give up the connection instead
    // of skipping some bytes.
    void impossibleFrameLengthDropsAndLogsInAgain_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("below header") << QByteArray::fromHex("00000004deadbeef");
        QTest::newRow("above bound") << QByteArray::fromHex("7fffffff00000001");
    }
    void impossibleFrameLengthDropsAndLogsInAgain() {
        QFETCH(QByteArray, bytes);
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        QVERIFY(server->sendRawTo("u-alice", bytes));
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 5000);
        // The second accepted connection shows that the engine signed in again over a new stream
        // and did not carry on with the broken one.
        QVERIFY(server->acceptedCount() >= 2);
    }

    // The rows make the reconnect fail in different ways: no answer at all, a refusal of the
    // hello, and a refusal of the online step after the login itself has succeeded. All of them
    // must lead to the same delayed retry.
    void failedReconnectIsRetriedAfterTheRetryDelay_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("hello never answered") << "silent";
        QTest::newRow("hello refused") << "hello";
        QTest::newRow("online refused") << "online";
    }
    void failedReconnectIsRetriedAfterTheRetryDelay() {
        QFETCH(QString, fault);
        ZulTimings t = fastTimings();
        t.reloginRetryDelayMs = 1500; // unlike any other timing, so the gap shows which one ran
        Client c(t);
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        if (fault == "silent")
            server->setSilent(true);
        else if (fault == "hello")
            server->setHelloError(5);
        else
            server->setOnlineError(5);
        // The fault is set before the drop, so it is already in force when the engine comes back
        // 100 ms later.
        server->dropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(server->acceptedCount(), 2, 3000);
        QElapsedTimer sinceFirstTry;
        sinceFirstTry.start();
        // The first reconnect fails; the next one must not wait for missed heartbeats (they are
        // ten minutes apart here).
        QTRY_COMPARE_WITH_TIMEOUT(server->acceptedCount(), 3, 6000);
        const qint64 gap = sinceFirstTry.elapsed();
        // Allows 100 ms less than the delay, because the wait above polls and may notice the
        // second connection a little late, which shortens the measured gap. With 1500 ms the limit
        // is 1400, far above the 100 ms of a first relogin.
        QVERIFY2(gap >= t.reloginRetryDelayMs - 100, qPrintable(QString::number(gap)));
        QVERIFY(!c.engine->isOnline());
        // Clears all three faults whichever row is running; resetting one that was not set changes
        // nothing.
        server->setSilent(false);
        server->setHelloError(0);
        server->setOnlineError(0);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 8000);
    }

    void idleEngineDoesNotWakeUp() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Lets the traffic that follows a sign-in die down, so that it is not counted as idle
        // activity.
        QTest::qWait(200);
        // Context switches of the engine's own threads over one idle second (no heartbeat is due):
        // a loop that polls every 5 ms makes about two hundred.
        const qint64 before = threadSwitches();
        // Fails here if the engine's threads were not found, for instance because they were
        // renamed. Otherwise -1 minus -1 would give 0 and pass.
        QVERIFY(before >= 0);
        QTest::qWait(1000);
        const qint64 woken = threadSwitches() - before;
        QVERIFY2(woken < 20, qPrintable(QString::number(woken)));
    }

    void wrongPasswordFailsWithoutRetry() {
        Client c;
        c.engine->login("alice@x.cn", "nope", "u-alice", LEAVE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->logins.size(), 1, 3000);
        QCOMPARE(c.events->logins.first(), qMakePair(210005, QStringLiteral("密码错误")));
        // A wait for something that must not happen has to be a fixed one, since a polling check
        // would pass at once. 600 ms is longer than the relogin delay and the retry delay together
        // (100 + 200), so a retry would have shown up in the count.
        QTest::qWait(600);
        QCOMPARE(server->countReceived(ZulCmd::ELoginReq), 1);
        QVERIFY(!c.engine->isOnline());
    }

    // The two rows end at different steps. The hello's error number 5 comes out unchanged as the
    // login code, while an account that has left passes the hello and is refused with 210006.
    void refusedStepsEndTheLogin_data() {
        QTest::addColumn<int>("helloError");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("hello refused") << 5 << false << 5 << QStringLiteral("连接失败");
        QTest::newRow("account left") << 0 << true << 210006 << QStringLiteral("该账号已离职");
    }
    void refusedStepsEndTheLogin() {
        QFETCH(int, helloError);
        QFETCH(bool, left);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Both settings are made for each row. The neutral values, 0 and false, let that step
        // succeed, so a row tests a single refusal.
        server->setHelloError(helloError);
        server->setAccountLeft("alice@x.cn", left);
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->logins.size(), 1, 3000);
        QCOMPARE(c.events->logins.first(), qMakePair(code, text));
    }

    void silentServerTimesTheLoginOut() {
        server->setSilent(true);
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->logins.size(), 1, 3000);
        // The space at the start of the text is part of what is compared.
        QCOMPARE(c.events->logins.first(), qMakePair(210009, QStringLiteral(" 登录超时")));
    }

    void unreachableServerFails() {
        // Overwrites the host that init() wrote, before the Client exists. init() writes the real
        // host again for the next test, so the bad one does not stay behind in the shared file.
        QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
        s.setValue("server/msgHost", "bad..host name"); // refused before any name server is asked
        s.sync();
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->logins.size(), 1, 8000);
        QCOMPARE(c.events->logins.first().first, 210008);
    }

    void anotherPlaceLoginPutsTheFirstOut() {
        Client a;
        a.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->okLogins(), 1, 3000);
        Client b;
        b.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(b.events->okLogins(), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->anotherLogins, 1, 3000);
        QVERIFY(!a.engine->isOnline());
        QVERIFY(!a.engine->isReconnecting());
        // Longer than the relogin and retry delays together. An engine that signed in again here
        // would put the other one out, and the two would go on displacing each other.
        QTest::qWait(500);
        QCOMPARE(a.events->okLogins(), 1); // no relogin
    }

    void onlineRefusedAsElsewhereEndsLikeAnotherLogin() {
        // Unlike the error 5 used for the failed reconnects, this number must not lead to a retry:
        // the engine reports another login and stays off.
        server->setOnlineError(310007);
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->anotherLogins, 1, 3000);
        QVERIFY(!c.engine->isReconnecting());
    }

    void twoClientsExchangeChats() {
        Client a;
        a.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->okLogins(), 1, 3000);
        Client b;
        b.engine->login("bob@x.cn", "B0b-pass", "u-bob", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(b.events->okLogins(), 1, 3000);
        // Alice sees Bob come online.
        QTRY_VERIFY_WITH_TIMEOUT(!a.events->statuses.isEmpty(), 2000);
        // The last value tells a notice of a change (true) from an entry that answers a status
        // query (false), which the end of this test checks.
        QCOMPARE(a.events->statuses.last(), (QVariantList{"u-bob", 1, 1, true}));

        // Mixes quotes, a percent sign, Chinese characters and an emoji that takes four bytes in
        // UTF-8. The server's copy is compared as bytes, so wrong escaping or a length counted in
        // characters would show.
        const QString body = QString::fromUtf8("你好 \"bob\"; 100% 😀");
        a.engine->sendPrivateChat("u-bob", 1, "local-1", body);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->userChat.size(), 1, 3000);
        const QVariantList ack = a.events->userChat.first();
        QCOMPARE(ack.at(0).toString(), QStringLiteral("local-1"));
        QCOMPARE(ack.at(1).toInt(), 0);
        const auto chats = server->chats();
        QCOMPARE(chats.size(), 1);
        QCOMPARE(ack.at(2).toString(), chats.first().serverMsgId);
        QCOMPARE(ack.at(4).toLongLong(), qlonglong(chats.first().version));
        // The previous version is the one directly before this message, so version minus one.
        QCOMPARE(ack.at(5).toLongLong(), qlonglong(chats.first().version - 1));
        QCOMPARE(ack.at(6).toInt(), 1);
        QCOMPARE(chats.first().content, body.toUtf8());
        QCOMPARE(chats.first().sessionType, 10001);
        QTRY_COMPARE_WITH_TIMEOUT(b.events->userNotify.size(), 1, 3000);
        QCOMPARE(b.events->userNotify.first(),
                 (QVariantList{chats.first().serverMsgId, qlonglong(chats.first().version)}));

        b.engine->sendGroupChat("u-bob", "g-1", 1, "local-2", "hi all");
        QTRY_COMPARE_WITH_TIMEOUT(b.events->groupChat.size(), 1, 3000);
        QCOMPARE(b.events->groupChat.first().at(1).toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->groupNotify.size(), 1, 3000);
        // The check field must be present even though its value is empty, so presence and content
        // are looked at separately.
        QVERIFY(server->chats().last().hasMemberCheck);
        QCOMPARE(server->chats().last().memberCheck, QString());
        QCOMPARE(server->chats().last().sessionType, 20001);

        // Not a member: the server's refusal comes back with its number.
        server->addGroup("g-2", {"u-bob"});
        // The group g-2 holds u-bob alone. The refusal comes back through the same signal as a
        // success and still carries the sender's id, so the right message can be marked as failed.
        a.engine->sendGroupChat("u-alice", "g-2", 1, "local-3", "x");
        QTRY_COMPARE_WITH_TIMEOUT(a.events->groupChat.size(), 1, 3000);
        QCOMPARE(a.events->groupChat.first().mid(0, 2), (QVariantList{"local-3", 310002}));

        // A department message with an out-of-date check: answered and the org data refreshed.
        a.engine->sendDeptChat("u-alice", "d-1", 1, "local-4", "dept", "old-check");
        // An outdated check does not stop the message: it is answered with error 0, and the
        // refresh is an additional effect.
        QTRY_COMPARE_WITH_TIMEOUT(a.events->deptChat.size(), 1, 3000);
        QCOMPARE(a.events->deptChat.first().mid(0, 2), (QVariantList{"local-4", 0}));
        QTRY_COMPARE_WITH_TIMEOUT(a.events->orgRefresh, QStringList{"u-alice/1/"}, 2000);
        // A department message with an empty check is answered as a group message.
        a.engine->sendDeptChat("u-alice", "d-1", 1, "local-5", "dept2", QString());
        // The count is 2 because the refused local-3 is already in this list. The answer arrives
        // as a group answer although sendDeptChat was called.
        QTRY_COMPARE_WITH_TIMEOUT(a.events->groupChat.size(), 2, 3000);
        QCOMPARE(a.events->groupChat.last().mid(0, 2), (QVariantList{"local-5", 0}));

        // A shake reaches the other side; a read mark comes back to the reader's sign-ins as a
        // notice of the conversation read, and the writer hears nothing of it as such.
        a.engine->sendRemind("u-bob", 1);
        QTRY_COMPARE_WITH_TIMEOUT(b.events->reminds.size(), 1, 3000);
        QCOMPARE(b.events->reminds.first(), (QVariantList{"u-alice", 1, 1}));
        // The version is passed as text. 4294967296 is 2 to the power 32, the first value that
        // does not fit in 32 bits; cut to that size it would become 0.
        b.engine->sendMessageReaded("u-alice", 10001, "4294967296");
        QTRY_COMPARE_WITH_TIMEOUT(b.events->readMarks.size(), 1, 3000);
        QCOMPARE(b.events->readMarks.first(), (QVariantList{"u-alice", 10001, qlonglong(4294967296LL), 1}));
        QVERIFY(a.events->readMarks.isEmpty());
        QCOMPARE(
            server->receivedOf(ZulCmd::EIMMessageReadedReq).first().record.value("version").toULongLong(),
            4294967296ULL);

        // Presence: the status query answers with one entry per online user, notice false.
        a.events->statuses.clear();
        // The list was emptied first because Bob's notice was already in it. Two users are online,
        // so exactly two entries are expected, the asker's own among them.
        a.engine->sendGetUserStatus();
        QTRY_COMPARE_WITH_TIMEOUT(a.events->statuses.size(), 2, 3000);
        QCOMPARE(a.events->statuses.first().at(3).toBool(), false);
    }

    void chatWithoutAnswerTimesOutWithErrorOne() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Silent only from here on, as the sign-in needs answers. Error 1 is then the engine's own
        // result for a time-out, and each of the three kinds of message must report it through its
        // own signal with its own id.
        server->setSilent(true);
        c.engine->sendPrivateChat("u-bob", 1, "p-1", "lost");
        c.engine->sendGroupChat("u-alice", "g-1", 1, "g-1m", "lost");
        c.engine->sendDeptChat("u-alice", "d-1", 1, "d-1m", "lost", "check-7");
        QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->groupChat.size(), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->deptChat.size(), 1, 3000);
        QCOMPARE(c.events->userChat.first().mid(0, 2), (QVariantList{"p-1", 1}));
        QCOMPARE(c.events->groupChat.first().mid(0, 2), (QVariantList{"g-1m", 1}));
        QCOMPARE(c.events->deptChat.first().mid(0, 2), (QVariantList{"d-1m", 1}));
    }

    void groupRequestsComeBackThroughTheQueue() {
        // Answers with the request's own id, which is how the engine matches the response to its
        // request. The version 1 << 40 needs more than 32 bits and must survive the way through
        // the queue.
        server->setHandler(ZulCmd::EGroupExitReq, [](const ZulRecord& req, const QString&) {
            return ZulTestServer::Reply{
                {ZulCmd::EGroupExitResp,
                 {"GroupExitResp",
                  {{"id", req.value("id")}, {"errorno", 0}, {"group_version", qulonglong(1ULL << 40)}}}}};
        });
        // The deletion goes unanswered, so it ends by its time-out.
        server->setHandler(ZulCmd::EGroupDeleteReq,
                           [](const ZulRecord&, const QString&) { return ZulTestServer::Reply{}; });
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // The caller takes a number first and passes it in, so it knows the id before an answer
        // can arrive. postRequest returns that same number when it accepts the request, and 0 when
        // it refuses.
        const int s1 = ZulMsgManager::nextSequence();
        QCOMPARE(
            c.engine->postRequest({"GroupExitReq", {{"group_uuid", "g-1"}}}, ZulCmd::EGroupExitReq, s1, 3000),
            s1);
        // This request ends after 300 ms, while the exit request is answered straight away. That
        // fixes the order in which the two results are taken from the queue below.
        const int s2 = ZulMsgManager::nextSequence();
        QCOMPARE(c.engine->postRequest({"GroupDeleteReq", {{"group_uuid", "g-1"}}}, ZulCmd::EGroupDeleteReq,
                                       s2, 300),
                 s2);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->grpRsp, 2, 3000);
        // The caller owns each message it takes, hence the unique_ptr. An empty queue gives null,
        // as the third call shows.
        std::unique_ptr<ZulMessage> first(c.engine->takeGroupResp());
        std::unique_ptr<ZulMessage> second(c.engine->takeGroupResp());
        QVERIFY(first && second);
        QVERIFY(!c.engine->takeGroupResp());
        QCOMPARE(uint(first->command), ZulCmd::EGroupExitResp);
        QCOMPARE(first->sequence, s1);
        QVERIFY(!first->message()); // plain record only outside the engine
        QCOMPARE(first->record().value("group_version").toULongLong(), 1ULL << 40);
        // A time-out comes through the same queue as an answer, under its own command. Its id and
        // type name the request that got none, so a caller has one place to wait for either
        // outcome.
        QCOMPARE(uint(second->command), ZulCmd::ETimeout);
        QCOMPARE(second->record().value("id").toInt(), s2);
        QCOMPARE(second->record().value("type").toUInt(), ZulCmd::EGroupDeleteReq);
    }

    // Each row holds a request that could not end properly: a time-out that is not positive, a
    // record that does not belong to the command, a command that is itself a response, or a field
    // the message does not have. All must give 0 instead of a sequence number.
    void postRequestRefusesWhatCouldNeverBeAnswered_data() {
        QTest::addColumn<ZulRecord>("record");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("timeout");
        QTest::newRow("time-out 0") << ZulRecord("GroupExitReq", {{"group_uuid", "g"}})
                                    << int(ZulCmd::EGroupExitReq) << 0;
        QTest::newRow("negative time-out")
            << ZulRecord("GroupExitReq", {{"group_uuid", "g"}}) << int(ZulCmd::EGroupExitReq) << -5;
        QTest::newRow("body of another command")
            << ZulRecord("GroupDeleteReq", {{"group_uuid", "g"}}) << int(ZulCmd::EGroupExitReq) << 500;
        QTest::newRow("a response command")
            << ZulRecord("GroupExitResp", {{"errorno", 0}}) << int(ZulCmd::EGroupExitResp) << 500;
        QTest::newRow("unknown field")
            << ZulRecord("GroupExitReq", {{"nope", "g"}}) << int(ZulCmd::EGroupExitReq) << 500;
    }
    void postRequestRefusesWhatCouldNeverBeAnswered() {
        QFETCH(ZulRecord, record);
        QFETCH(int, command);
        QFETCH(int, timeout);
        Client c;
        QCOMPARE(c.engine->postRequest(record, command, ZulMsgManager::nextSequence(), timeout), 0);
    }

    void sequenceStartsAtTwoAndWraps() {
        // The counter is static and shared by all engines in the process. Setting it to 1 makes
        // the next number 2, whatever the earlier tests used up.
        ZulMsgManager::setSequenceForTest(1);
        QCOMPARE(ZulMsgManager::nextSequence(), 2);
        // 2147483647 is the largest int. The number after it is 1, not 0 or a negative one, so a
        // sequence is not mistaken for the 0 that postRequest returns on refusal.
        ZulMsgManager::setSequenceForTest(2147483646);
        QCOMPARE(ZulMsgManager::nextSequence(), 2147483647);
        QCOMPARE(ZulMsgManager::nextSequence(), 1);
        QCOMPARE(ZulMsgManager::nextSequence(), 2);
    }

    void reconnectNeedsCredentialsAndKeepsStatusOnTwelve() {
        Client c;
        // No login has been made yet, so the engine has no credentials, and it must not even open
        // a connection.
        c.engine->reconnect(ONLINE);
        QTest::qWait(200);
        QCOMPARE(server->acceptedCount(), 0);
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", LEAVE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        c.engine->sendLogout();
        QTRY_VERIFY_WITH_TIMEOUT(c.events->logouts >= 1, 3000);
        // Signs in again with the status of the last login. LEAVE is used above because a fallback
        // to ONLINE would then be seen in the last online record.
        c.engine->reconnect(ZulMsgManager::kKeepStatus);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 3000);
        QCOMPARE(server->receivedOf(ZulCmd::EOnlineReq).last().record.value("status").toInt(), int(LEAVE));
    }

    // Offline and at once online again, before the logout's answer came: the engine ends up
    // signed in, not put out by the answer to the logout the user took back.
    void onlineAgainBeforeTheLogoutsAnswerStaysOnline() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        c.engine->sendLogout();
        c.engine->reconnect(ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 2, 3000);
        // Leaves time for a late answer to the logout. The engine must still be online after it,
        // and the count below shows that the logout really was sent and not merely cancelled.
        QTest::qWait(500);
        QVERIFY(c.engine->isOnline());
        QCOMPARE(server->countReceived(ZulCmd::ELogoutReq), 1);
    }

    void badChecksumFromServerIsSkipped() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Affects one answer, the one to c-1. The engine drops that frame but keeps the
        // connection, so c-2 is answered normally.
        server->corruptNextChecksums(1);
        c.engine->sendPrivateChat("u-bob", 1, "c-1", "a"); // its answer is corrupted and lost
        c.engine->sendPrivateChat("u-bob", 1, "c-2", "b");
        QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 2, 3000);
        // The order in the list is the order of the outcomes: c-2 is answered at once, and c-1
        // follows when its time-out has run.
        QCOMPARE(c.events->userChat.at(0).mid(0, 2), (QVariantList{"c-2", 0}));
        QCOMPARE(c.events->userChat.at(1).mid(0, 2), (QVariantList{"c-1", 1})); // timed out
        QVERIFY(c.engine->isOnline());
    }

    void frameCutInTwoIsDelivered() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        // Names the chat answer's command, so the split is meant for the frame this test waits
        // for. Within one connection the received part has to be kept until the rest comes; it is
        // thrown away only when the connection ends.
        server->splitNextFrame(6, 100, ZulCmd::EChatPriResp);
        c.engine->sendPrivateChat("u-bob", 1, "s-1", "split");
        QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 1, 3000);
        QCOMPARE(c.events->userChat.first().mid(0, 2), (QVariantList{"s-1", 0}));
    }

    void lateAndDuplicateAnswersAreDropped() {
        // Sends the same answer twice with the same id. The first one settles the request, so the
        // second finds nothing waiting for it and must not raise a second signal.
        server->setHandler(ZulCmd::EGroupExitReq, [](const ZulRecord& req, const QString&) {
            const ZulRecord r("GroupExitResp", {{"id", req.value("id")}, {"errorno", 0}});
            return ZulTestServer::Reply{{ZulCmd::EGroupExitResp, r}, {ZulCmd::EGroupExitResp, r}};
        });
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        const int seq = ZulMsgManager::nextSequence();
        c.engine->postRequest({"GroupExitReq", {{"group_uuid", "g-1"}}}, ZulCmd::EGroupExitReq, seq, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->grpRsp, 1, 3000);

        // An answer after the time-out: the time-out is the only outcome.
        server->setSilent(true);
        c.engine->sendPrivateChat("u-bob", 1, "late-1", "x");
        QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 1, 3000);
        // Takes the id from the request the server recorded while it was silent, so the late
        // answer below matches a real request and not an invented one.
        const uint chatSeq = server->receivedOf(ZulCmd::EChatPriReq).last().record.value("id").toUInt();
        server->setSilent(false);
        server->sendTo("u-alice", ZulCmd::EChatPriResp,
                       {"ChatPriResp",
                        {{"id", chatSeq},
                         {"errorno", 0},
                         {"msg_uuid", "s"},
                         {"msg_time", 1},
                         {"msg_version", 2},
                         {"msg_pre_version", 1}}});
        // Gives the late answer time to arrive. The duplicate from the first half is checked here
        // too, since it could still have been on its way when the count first reached 1.
        QTest::qWait(300);
        QCOMPARE(c.events->grpRsp, 1);
        QCOMPARE(c.events->userChat.size(), 1);
        QCOMPARE(c.events->userChat.first().mid(0, 2), (QVariantList{"late-1", 1}));
    }

    void pushesReachTheQueueAndTheSignals() {
        Client c;
        c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
        int pushCount = 0;
        connect(c.engine.get(), &ZulMsgManager::sigNewPushNotify, this, [&pushCount] { ++pushCount; });
        QVERIFY(server->sendTo("u-alice", ZulCmd::EMailPushNotify,
                               {"MailPushNotify",
                                {{"id", 9u},
                                 {"mail_id", "m-1"},
                                 {"summary", "s"},
                                 {"from", "f"},
                                 {"push_id", "p"},
                                 {"descrip", "d"},
                                 {"operation", "ADD"}}}));
        // Not decoded by the client: dropped without a trace outside the log.
        server->sendTo("u-alice", ZulCmd::ERemindResp, {"RemindResp", {{"id", 3u}, {"errorno", 0}}});
        server->sendTo("u-alice", ZulCmd::ECommonPushNotify,
                       {"CommonPushNotify", {{"id", 4u}, {"msg_body", "b"}}});
        // Sent last over the same connection, so once it is seen, the frames before it have been
        // read as well. The session type 20002 is reported through the group notice, and 1 << 33
        // again checks a version beyond 32 bits.
        server->sendTo("u-alice", ZulCmd::EChatNotify,
                       {"ChatNotify",
                        {{"id", 5u},
                         {"msg_uuid", "n-1"},
                         {"msg_version", qulonglong(1ULL << 33)},
                         {"session_type", 20002}}});
        QTRY_COMPARE_WITH_TIMEOUT(c.events->groupNotify.size(), 1, 3000);
        QCOMPARE(c.events->groupNotify.first(), (QVariantList{"n-1", qlonglong(1LL << 33)}));
        QTRY_COMPARE_WITH_TIMEOUT(pushCount, 1, 3000);
        // Pushes have a queue of their own, with the same rules as the group answers: the taker
        // owns the message, and null means empty. The check further down shows that the push did
        // not land in the other queue.
        std::unique_ptr<ZulMessage> push(c.engine->takePushNotify());
        QVERIFY(push);
        QVERIFY(!c.engine->takePushNotify());
        QCOMPARE(uint(push->command), ZulCmd::EMailPushNotify);
        QCOMPARE(push->record().value("mail_id").toString(), QStringLiteral("m-1"));
        QCOMPARE(push->record().value("operation").toString(), QStringLiteral("ADD"));
        QCOMPARE(c.engine->takeGroupResp(), nullptr);
        QVERIFY(c.engine->isOnline());
    }

    void statusChangeReachesOthersAsNotice() {
        Client a;
        a.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(a.events->okLogins(), 1, 3000);
        Client b;
        b.engine->login("bob@x.cn", "B0b-pass", "u-bob", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(b.events->okLogins(), 1, 3000);
        a.engine->sendSetUserStatus(BUSY);
        QTRY_VERIFY_WITH_TIMEOUT(!b.events->statuses.isEmpty(), 3000);
        QCOMPARE(b.events->statuses.last(), (QVariantList{"u-alice", int(BUSY), 1, true}));
        QCOMPARE(a.engine->status(), int(BUSY));
        // The refusal happens in the engine: the server's count stays at the one request for BUSY,
        // and the engine's own status is left as it was.
        a.engine->sendSetUserStatus(12); // not an OnlineStat: refused, nothing sent
        QTest::qWait(100);
        QCOMPARE(server->countReceived(ZulCmd::EChangeUserStatusReq), 1);
        QCOMPARE(a.engine->status(), int(BUSY));
    }

    void logsNeverHoldPasswordOrChatBody() {
        // Set before the sign-in, so the token is in place during everything the engine logs here.
        setApiToken("tok-5f1e9a");
        {
            // The inner block ends the Client, and with it the engine, before the logs are closed
            // and read.
            Client c;
            c.engine->login("alice@x.cn", "S3cret!pw", "u-alice", ONLINE);
            QTRY_COMPARE_WITH_TIMEOUT(c.events->okLogins(), 1, 3000);
            c.engine->sendPrivateChat("u-bob", 1, "l-1", "very private body");
            QTRY_COMPARE_WITH_TIMEOUT(c.events->userChat.size(), 1, 3000);
        }
        // Closes the log files so that what was written can be read back in full below.
        LoggerRegistry::instance()->closeAll();
        int files = 0;
        bool sawMsgLog = false;
        QDirIterator it(usersDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            ++files;
            if (f.fileName().contains("msgLog")) {
                sawMsgLog = true;
                // The log must show traffic in both directions. Without this, an empty log would
                // pass the three checks below, which only look for text that must be absent.
                QVERIFY(text.contains("[UP][zulmsg.LoginReq]"));
                QVERIFY(text.contains("[DOWN][zulmsg.ChatPriResp]"));
            }
            QVERIFY2(!text.contains("S3cret!pw"), qPrintable(f.fileName()));
            QVERIFY2(!text.contains("very private body"), qPrintable(f.fileName()));
            QVERIFY2(!text.contains("tok-5f1e9a"), qPrintable(f.fileName()));
        }
        // With no file found the loop would not run and nothing would have been checked, so
        // finding none counts as a failure.
        QVERIFY(files > 0);
        QVERIFY(sawMsgLog);
    }
};

// Provides an application object without a GUI. The queued signals and the waiting checks need its
// event loop.
QTEST_GUILESS_MAIN(tst_ZulEngine)
#include "tst_ZulEngine.moc"
