/*
 * Drives the hub that sits between the presence and chat code and the signals the windows listen
 * to. Each test builds a Qv_PublicSignal on the stack, with a fake engine, a fake record lookup or
 * neither, calls one of its slots, and then reads the emitted signals through spies and what the
 * fakes noted. User status, the by-hand flag, the status before idle and the reload flag live
 * outside the hub in process-wide values, so they are reset before each test. Only one hub exists
 * at a time, since instance() refers to the one alive.
 */
#include "app/HubEngineLink.h"
#include "app/LastChatRecordLookup.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Notes what the hub asks of the engine, in order, as text that a data row can spell out.
// Connecting is counted apart, so the constructor's call does not show up in the list compared
// after a presence change.
class FakeEngine : public HubEngineLink {
public:
    QStringList calls;
    int connected = 0;
    void connectHub(Qv_PublicSignal*) override { ++connected; }
    void sendSetUserStatus(UserStatus s) override { calls << QStringLiteral("status %1").arg(int(s)); }
    void reconnect(UserStatus s) override { calls << QStringLiteral("reconnect %1").arg(int(s)); }
    void sendLogout() override { calls << QStringLiteral("logout"); }
};

// Answers every read with `answer`, filled in as the conversation's newest record when true.
class FakeRecords : public LastChatRecordLookup {
public:
    bool answer = true;
    QList<int> kinds;
    bool newestRecord(int kind, const QString& id, LastChatRecord* out) override {
        // Noted before the answer is chosen, so a lookup that finds nothing still shows which kind
        // was asked for.
        kinds << kind;
        if (!answer)
            return false;
        // Built from the id asked for, so a test that sees "sender-of-c42" knows that the lookup
        // got the conversation's id and that its result reached the signal.
        out->senderId = QStringLiteral("sender-of-") + id;
        out->body = QStringLiteral("last words");
        out->msgType = MSG_IMAGE;
        return true;
    }
};

// The statuses a spy caught, in order of emission, as plain ints to compare with the lists in the
// data rows.
QList<int> statuses(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy)
        out << args.at(0).value<UserStatus>();
    return out;
}

// What one presence call must leave behind.
struct Outcome {
    // Status kept in the shared value after the call; it can differ from the announced one, as
    // when auto-leave announces 4 and keeps 1.
    int stored;
    QList<int> announced;
    QStringList engine;
    // How often sigLockButton was emitted.
    int locks;
    bool reloadPending;
};
} // namespace
// Lets the struct travel through a test data column. It has to stand at global scope, after the
// type is complete and outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class tst_PublicSignal : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, because a QSignalSpy can record arguments of the hub's own enum
    // types only when those are registered.
    void initTestCase() { registerHubMetaTypes(); }

    // Qt Test runs this before every test and every data row, so no row starts from the status or
    // flags the previous one left.
    void init() {
        setUserStatus(OFFLINE);
        setStatusByHand(true);
        setStatusBeforeIdle(OFFLINE);
        setUserListReloadPending(false);
    }

    void instanceIsTheConstructedHubAndConnectsTheEngine() {
        QVERIFY(!Qv_PublicSignal::instance());
        FakeEngine engine;
        {
            Qv_PublicSignal hub(&engine);
            QCOMPARE(Qv_PublicSignal::instance(), &hub);
            QCOMPARE(engine.connected, 1);
        }
        // The hub's destructor must clear the pointer. The check at the top of this test relies on
        // that too, for hubs of other tests.
        QVERIFY(!Qv_PublicSignal::instance());
    }

    void presenceRules_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<int>("beforeIdle");
        QTest::addColumn<int>("arg");
        QTest::addColumn<Outcome>("expected");

        QTest::newRow("login failed") << "login-fail" << 1 << true << 0 << 1 << Outcome{0, {0}, {}, 0, false};
        QTest::newRow("login by hand") << "login" << 0 << true << 0 << 3 << Outcome{3, {3}, {}, 0, false};
        // The user was set idle by the program, not by hand: the login brings 4, but the saved 1
        // is stored and announced, and the engine is told because the server's view differs.
        QTest::newRow("login during idle restores saved")
            << "login" << 0 << false << 1 << 4 << Outcome{1, {1}, {"status 1"}, 0, false};
        // The engine gets no call here, unlike when the user chooses offline: this slot reports a
        // logout that has already happened.
        QTest::newRow("logout") << "logout" << 1 << true << 0 << 0 << Outcome{0, {0}, {}, 0, false};
        QTest::newRow("online to busy")
            << "choose" << 1 << true << 0 << 3 << Outcome{3, {3}, {"status 3"}, 0, false};
        QTest::newRow("same online again re-sent")
            << "choose" << 1 << true << 0 << 1 << Outcome{1, {1}, {"status 1"}, 0, false};
        // Nothing is stored or announced yet: the engine is only asked to reconnect with the
        // wanted status, and the button is locked meanwhile. The status changes when a login is
        // reported, as in the login rows.
        QTest::newRow("offline to online reconnects")
            << "choose" << 0 << true << 0 << 1 << Outcome{0, {}, {"reconnect 1"}, 1, false};
        QTest::newRow("online to offline")
            << "choose" << 4 << true << 0 << 0 << Outcome{0, {0}, {"logout"}, 1, true};
        // Already offline, so there is nothing to announce or log out from, yet the user list is
        // still marked for reloading.
        QTest::newRow("offline to offline") << "choose" << 0 << true << 0 << 0 << Outcome{0, {}, {}, 0, true};
        // The stored status stays 1, so that what the user chose is not lost; the windows and the
        // engine see 4.
        QTest::newRow("auto-leave shows away only")
            << "autoleave" << 1 << false << 1 << 4 << Outcome{1, {4}, {"status 4"}, 0, false};
        QTest::newRow("auto-leave while offline")
            << "autoleave" << 0 << false << 1 << 4 << Outcome{0, {}, {}, 0, false};
        QTest::newRow("auto-leave with 0")
            << "autoleave" << 1 << false << 1 << 0 << Outcome{1, {}, {}, 0, false};
    }
    void presenceRules() {
        QFETCH(QString, call);
        QFETCH(int, current);
        QFETCH(bool, byHand);
        QFETCH(int, beforeIdle);
        QFETCH(int, arg);
        QFETCH(Outcome, expected);
        FakeEngine engine;
        Qv_PublicSignal hub(&engine);
        // State is set after the hub is built and before the spies, so that they record just what
        // the call under test emits.
        setUserStatus(UserStatus(current));
        setStatusByHand(byHand);
        setStatusBeforeIdle(UserStatus(beforeIdle));
        QSignalSpy changes(&hub, &Qv_PublicSignal::sigUserStatusChange);
        QSignalSpy locks(&hub, &Qv_PublicSignal::sigLockButton);
        // The first argument of on_userLogin is a result code: 0 is success, and 1 stands for a
        // failure here. A name without a branch ends in the auto-leave call, so a new kind of row
        // needs its own.
        if (call == "login-fail")
            hub.on_userLogin(1, UserStatus(arg), QString());
        else if (call == "login")
            hub.on_userLogin(0, UserStatus(arg), QStringLiteral("ok"));
        else if (call == "logout")
            hub.on_userLogout();
        else if (call == "choose")
            hub.on_setUserStatus(UserStatus(arg));
        else
            hub.slotAutoLeaveSetUserStatus(UserStatus(arg));
        QCOMPARE(int(getUserStatus()), expected.stored);
        QCOMPARE(statuses(changes), expected.announced);
        QCOMPARE(engine.calls, expected.engine);
        QCOMPARE(locks.count(), expected.locks);
        QCOMPARE(isUserListReloadPending(), expected.reloadPending);
    }

    void presenceChangesAreLogged() {
        setApiUserId(QStringLiteral("hub-log-user"));
        Qv_PublicSignal hub;
        // From offline, choosing a status would take the reconnect path and leave the status
        // unset, so the BUSY line expected below needs a start from online.
        setUserStatus(ONLINE);
        hub.on_setUserStatus(BUSY);
        hub.on_setUserStatus(OFFLINE);
        QFile f(logDir() + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd/")) +
                QStringLiteral("infoLog.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        // Put back before the log is checked: a failing QVERIFY returns from the function at once,
        // and later tests would keep this user id.
        setApiUserId(QString());
        QVERIFY(log.contains("][StatusChange]: on_setUserStatus status = 3 \n"));
        QVERIFY(log.contains("][UserStatus]: set status = 3 \n"));
        QVERIFY(log.contains("][StatusChange]: on_setUserStatus offline \n"));
    }

    void withoutEngineTheStatusStillChanges() {
        Qv_PublicSignal hub;
        setUserStatus(ONLINE);
        QSignalSpy changes(&hub, &Qv_PublicSignal::sigUserStatusChange);
        hub.on_setUserStatus(BUSY);
        QCOMPARE(getUserStatus(), BUSY);
        QCOMPARE(statuses(changes), QList<int>{BUSY});
    }

    void openChatWinReadsTheRecordTableOfItsKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("recordKind");
        // Groups and departments share kind 2.
        QTest::newRow("one-to-one") << int(USER_CHAT_WIDGET) << 1;
        QTest::newRow("group") << int(GROUP_CHAT_WIDGET) << 2;
        QTest::newRow("department") << int(DEPT_CHAT_WIDGET) << 2;
        QTest::newRow("application") << int(APP_CHAT_WIDGET) << 3;
    }
    void openChatWinReadsTheRecordTableOfItsKind() {
        QFETCH(int, type);
        QFETCH(int, recordKind);
        FakeRecords records;
        Qv_PublicSignal hub(nullptr, &records);
        // The signature is written out with all six arguments, so the flag at index 5 is recorded.
        QSignalSpy last(&hub, SIGNAL(sigLastSimpleChatMsg(QString, UserChatWidgetType, QString, QString,
                                                          UserChatMsgType, bool)));
        QSignalSpy opened(&hub, &Qv_PublicSignal::sigOpenChatWin);
        hub.slotOpenChatWin(UserChatWidgetType(type), QStringLiteral("c42"));
        QCOMPARE(records.kinds, QList<int>{recordKind});
        QCOMPARE(last.count(), 1);
        QCOMPARE(last.at(0).at(0).toString(), QStringLiteral("c42"));
        QCOMPARE(int(last.at(0).at(1).value<UserChatWidgetType>()), type);
        QCOMPARE(last.at(0).at(2).toString(), QStringLiteral("sender-of-c42"));
        QCOMPARE(int(last.at(0).at(4).value<UserChatMsgType>()), int(MSG_IMAGE));
        QCOMPARE(last.at(0).at(5).toBool(), true);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(int(opened.at(0).at(0).value<UserChatWidgetType>()), type);
        QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("c42"));
    }

    void conversationWithoutRecordsAnnouncesEmptyText() {
        FakeRecords records;
        // The lookup then leaves its out record untouched, so the empty texts and MSG_TEXT checked
        // below are what the hub announces by itself.
        records.answer = false;
        Qv_PublicSignal hub(nullptr, &records);
        QSignalSpy updated(&hub, &Qv_PublicSignal::sigUpdateSimpleChatMsg);
        // A free function that is not handed the hub, yet the lookup and the signal come from the
        // one above, which therefore has to exist first.
        announceUpdatedChatMessage(QStringLiteral("g1"), GROUP_CHAT_WIDGET);
        QCOMPARE(records.kinds, QList<int>{2});
        QCOMPARE(updated.count(), 1);
        QVERIFY(updated.at(0).at(2).toString().isEmpty());
        QVERIFY(updated.at(0).at(3).toString().isEmpty());
        QCOMPARE(int(updated.at(0).at(4).value<UserChatMsgType>()), int(MSG_TEXT));
    }

    void fiveArgumentEmissionMeansMarkSelect() {
        Qv_PublicSignal hub;
        QList<bool> marks;
        connect(&hub, &Qv_PublicSignal::sigLastSimpleChatMsg, this,
                [&](QString, UserChatWidgetType, QString, QString, UserChatMsgType, bool mark) {
                    marks << mark;
                });
        emit hub.sigLastSimpleChatMsg(QStringLiteral("u1"), USER_CHAT_WIDGET, QStringLiteral("s"),
                                      QStringLiteral("b"), MSG_TEXT);
        QCOMPARE(marks, QList<bool>{true});
    }

    void relaySlotsPassArgumentsOn() {
        Qv_PublicSignal hub;
        QSignalSpy tray(&hub, SIGNAL(sigChangeTrayToolTipContents(int, bool)));
        QSignalSpy sign(&hub, &Qv_PublicSignal::sigCurrSignChange);
        QSignalSpy model(&hub, &Qv_PublicSignal::sigChatModelChange);
        hub.on_getTrayToolTipContentChangeSig(2, false);
        hub.on_sigCurrSignChange(QStringLiteral("新签名"));
        hub.on_getChatModelChangeSig(CHAT_MODEL_STANDARD);
        QCOMPARE(tray.at(0).at(0).toInt(), 2);
        QCOMPARE(tray.at(0).at(1).toBool(), false);
        // This slot does more than relay: it also stores the signature.
        QCOMPARE(getUserSignature(), QStringLiteral("新签名"));
        QCOMPARE(sign.at(0).at(0).toString(), QStringLiteral("新签名"));
        QCOMPARE(int(model.at(0).at(0).value<ChatModelType>()), int(CHAT_MODEL_STANDARD));
    }
};

// Runs with a core application only, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_PublicSignal)
#include "tst_PublicSignal.moc"
