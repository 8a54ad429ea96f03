// Every way out of a signed-in client against a fake owner: what each path waits for, whether
// it clears the auto-login, starts a new instance or removes local data, and that the release
// runs once whatever arrives afterwards.
#include "app/SessionValues.h"
#include "mainwindow/ExitHost.h"
#include "mainwindow/ExitPaths.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Runs ExitPaths against a host that writes down each action by name, in order, so a test reads
// what an exit did from the counts and positions in calls. Questions are answered at once from a
// table, with no dialog. The engine's log-out answer does not come by itself: a test calls
// onLogOut() at the point where the engine would answer, and the steps held back until then appear
// in calls after it. The sign-in status is global to the process, so it is set again before each
// test.
struct FakeExitHost : ExitHost {
    QStringList calls;
    // A prompt without an entry here is answered with 0, which also stands for a box closed
    // without a choice.
    QMap<Prompt, int> answers;
    // Kept beside calls, because there each question is just "ask" and does not tell which prompt
    // it was.
    QList<Prompt> asked;
    bool loginExists = false;
    bool startOk = true;

    int ask(Prompt p, const QString&) override {
        asked << p;
        calls << QStringLiteral("ask");
        return answers.value(p, 0);
    }
    // Keeps the text up to the first space, so a line that starts with "on_MainQuit " is recorded
    // as "log:on_MainQuit" whatever follows.
    void log(int, const QString& line) override { calls << QStringLiteral("log:") + line.section(' ', 0, 0); }
    void hideWindows() override { calls << QStringLiteral("hide"); }
    bool loginWindowExists() const override { return loginExists; }
    void saveDeptOpenStates() override { calls << QStringLiteral("saveDept"); }
    // Two names, so that a test can tell a log-out whose answer is awaited from one that is just
    // sent.
    void sendLogout(bool await) override {
        calls << (await ? QStringLiteral("logoutWait") : QStringLiteral("logout"));
    }
    void reconnectEngine() override { calls << QStringLiteral("reconnect"); }
    void clearAutoLogin() override { calls << QStringLiteral("clearAuto"); }
    void removeUserData() override { calls << QStringLiteral("removeData"); }
    void releaseManagers() override { calls << QStringLiteral("releaseManagers"); }
    void releaseRest() override { calls << QStringLiteral("releaseRest"); }
    // Recorded before the result is given, so a start that fails still counts as an attempt.
    bool startNewInstance() override {
        calls << QStringLiteral("newInstance");
        return startOk;
    }
    bool startUpdater() override {
        calls << QStringLiteral("updater");
        return true;
    }
    QString programPath() const override { return QStringLiteral("/opt/qv/QuorVane"); }

    // Compares whole entries: counting "logout" does not pick up "logoutWait".
    int count(const QString& c) const { return calls.count(c); }
};

// What one way out is expected to do. With waitsForLogout false the release must already be over
// when the triggering call returns.
struct PathOutcome {
    bool waitsForLogout;
    bool clearsAutoLogin;
    bool newInstance;
    bool removesData;
};

} // namespace
// Lets QTest carry the struct in a data column. The macro has to stand outside any namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(PathOutcome)

class tst_ExitPaths : public QObject {
    Q_OBJECT
private slots:
    // offlineQuitReleasesAtOnce() sets the status to 0; without this the tests after it would run
    // as offline too.
    void init() { setUserStatus(UserStatus(1)); }
    void pathsCompared_data();
    void pathsCompared();
    void offlineQuitReleasesAtOnce();
    void newInstanceStartsAfterTheEngineStopped();
    void releaseRunsOnce();
    void quitBeforeLoginKeepsDeptStates();
    void twoTokenExpiriesAskOnce();
    void tokenLaterAsksAgain();
    void anotherLoginReloginKeepsWindow();
    void failedRestartIsReported();
    void forcedUpdatePromptRepeats();
};

// The path number selects the case in pathsCompared(), so a new row needs a case of its own there.
// The four flags follow the field order of PathOutcome: "switch account" waits, clears the
// auto-login, starts an instance and keeps the data.
void tst_ExitPaths::pathsCompared_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<PathOutcome>("expected");
    QTest::newRow("quit") << 0 << PathOutcome{true, false, false, false};
    QTest::newRow("switch account") << 1 << PathOutcome{true, true, true, false};
    QTest::newRow("token expiry, relogin") << 2 << PathOutcome{true, true, true, false};
    QTest::newRow("elsewhere, quit") << 3 << PathOutcome{true, false, false, false};
    QTest::newRow("verdict 210005") << 4 << PathOutcome{true, false, true, false};
    QTest::newRow("account removed") << 5 << PathOutcome{false, false, false, true};
}

void tst_ExitPaths::pathsCompared() {
    QFETCH(int, path);
    QFETCH(PathOutcome, expected);
    FakeExitHost host;
    // Both answers are set for every row, but each matters to one path: yes to the expired token
    // signs in again (path 2), no to the login elsewhere quits (path 3).
    host.answers[ExitHost::Prompt::TokenExpired] = ExitHost::kYes;
    host.answers[ExitHost::Prompt::AnotherLogin] = ExitHost::kNo;
    ExitPaths exits(&host);
    switch (path) {
    case 0:
        exits.onMainQuit();
        break;
    case 1:
        exits.onChangeUserLogin();
        break;
    case 2:
        exits.onTokenExpired();
        break;
    case 3:
        exits.onAnotherLogin();
        break;
    case 4:
        exits.loginResult(ExitPaths::kVerdictRelogin, QStringLiteral("账号异常"));
        break;
    case 5:
        exits.loginResult(ExitPaths::kVerdictRemoved, QString());
        break;
    }
    // Compared with exactly 1, so a path that should wait also fails if it sends the log-out
    // twice.
    QCOMPARE(host.count("logoutWait") == 1, expected.waitsForLogout);
    if (expected.waitsForLogout) {
        // Nothing is released before the engine answers.
        QCOMPARE(host.count("releaseManagers"), 0);
        exits.onLogOut();
    }
    // Reached by both kinds of path: after onLogOut() for those that wait, straight after the
    // trigger for "account removed".
    QCOMPARE(host.count("releaseManagers"), 1);
    QCOMPARE(host.count("releaseRest"), 1);
    QVERIFY(exits.isReleased());
    QCOMPARE(host.count("clearAuto") == 1, expected.clearsAutoLogin);
    QCOMPARE(host.count("newInstance"), expected.newInstance ? 1 : 0);
    QCOMPARE(host.count("removeData") == 1, expected.removesData);
    // Whatever else a path does, a new instance or the removal of data included, comes before this
    // last step.
    QCOMPARE(host.calls.last(), QStringLiteral("releaseRest"));
}

// With status 0 there is no engine answer to wait for, so neither form of log-out is sent and the
// release happens inside onMainQuit(), without an onLogOut() call.
void tst_ExitPaths::offlineQuitReleasesAtOnce() {
    setUserStatus(UserStatus(0));
    FakeExitHost host;
    ExitPaths exits(&host);
    exits.onMainQuit();
    QCOMPARE(host.count("logoutWait"), 0);
    QCOMPARE(host.count("logout"), 0);
    QVERIFY(host.calls.contains("log:on_MainQuit"));
    QCOMPARE(host.count("releaseRest"), 1);
}

void tst_ExitPaths::newInstanceStartsAfterTheEngineStopped() {
    FakeExitHost host;
    ExitPaths exits(&host);
    exits.onChangeUserLogin();
    exits.onLogOut();
    const int released = host.calls.indexOf("releaseManagers");
    const int started = host.calls.indexOf("newInstance");
    // indexOf() gives -1 for a missing entry, hence the check on released: without it, a start
    // with no release before it would pass as 0 > -1.
    QVERIFY(released >= 0 && started > released);
    QVERIFY(started < host.calls.indexOf("releaseRest"));
}

void tst_ExitPaths::releaseRunsOnce() {
    FakeExitHost host;
    ExitPaths exits(&host);
    exits.offNotifyQuit();
    // Late arrivals: the engine's log-out answer, another quit, another verdict.
    exits.onLogOut();
    exits.onMainQuit();
    exits.onChangeUserLogin();
    // Taken alone this verdict removes the data, and the account switch above starts a new
    // instance. After the release neither may have an effect, so the totals below stay at one
    // removal and no instance.
    exits.loginResult(ExitPaths::kVerdictRemoved, QString());
    exits.release();
    QCOMPARE(host.count("releaseManagers"), 1);
    QCOMPARE(host.count("releaseRest"), 1);
    QCOMPARE(host.count("removeData"), 1);
    QCOMPARE(host.count("newInstance"), 0);
}

// Both hosts quit with the same status; only the existing login window differs, and it alone
// decides whether the department states are saved.
void tst_ExitPaths::quitBeforeLoginKeepsDeptStates() {
    FakeExitHost host;
    host.loginExists = true;
    ExitPaths exits(&host);
    exits.onMainQuit();
    QCOMPARE(host.count("saveDept"), 0);
    FakeExitHost after;
    ExitPaths exits2(&after);
    exits2.onMainQuit();
    QCOMPARE(after.count("saveDept"), 1);
}

void tst_ExitPaths::twoTokenExpiriesAskOnce() {
    // The second expiry arrives while the first question is still open.
    struct Reentrant : FakeExitHost {
        ExitPaths* exits = nullptr;
        int ask(Prompt p, const QString& t) override {
            const int r = FakeExitHost::ask(p, t);
            // The base class has already added this question, so the size is 1 only during the
            // first one. Without that condition a second question would call back in again without
            // end.
            if (p == Prompt::TokenExpired && asked.size() == 1)
                exits->onTokenExpired();
            return r;
        }
    } nested;
    ExitPaths nestedExits(&nested);
    // Set afterwards because each object needs the other: ExitPaths takes the host in its
    // constructor.
    nested.exits = &nestedExits;
    nested.answers[ExitHost::Prompt::TokenExpired] = ExitHost::kYes;
    nestedExits.onTokenExpired();
    QCOMPARE(nested.asked.count(ExitHost::Prompt::TokenExpired), 1);
    QCOMPARE(nested.count("clearAuto"), 1);
    QCOMPARE(nested.count("logoutWait"), 1);
}

// Here the second expiry comes after the first question was answered with no, so it is asked
// again, and the client stays signed in with its auto-login kept.
void tst_ExitPaths::tokenLaterAsksAgain() {
    FakeExitHost host;
    host.answers[ExitHost::Prompt::TokenExpired] = ExitHost::kNo;
    ExitPaths exits(&host);
    exits.onTokenExpired();
    exits.onTokenExpired();
    QCOMPARE(host.asked.count(ExitHost::Prompt::TokenExpired), 2);
    QCOMPARE(host.count("clearAuto"), 0);
    QVERIFY(!exits.isReleased());
}

void tst_ExitPaths::anotherLoginReloginKeepsWindow() {
    FakeExitHost host;
    host.answers[ExitHost::Prompt::AnotherLogin] = ExitHost::kYes;
    ExitPaths exits(&host);
    exits.onAnotherLogin();
    QCOMPARE(host.count("reconnect"), 1);
    QCOMPARE(host.count("hide"), 0);
    FakeExitHost closed; // the box closed without a choice quits
    ExitPaths exits2(&closed);
    exits2.onAnotherLogin();
    QCOMPARE(closed.count("logoutWait"), 1);
}

void tst_ExitPaths::failedRestartIsReported() {
    FakeExitHost host;
    host.startOk = false;
    ExitPaths exits(&host);
    exits.loginResult(ExitPaths::kVerdictRelogin, QStringLiteral("x"));
    exits.onLogOut();
    // The order shows when each is asked: the verdict at once, the failed start only after
    // onLogOut(), when the new instance is tried. The release still runs to its end.
    QCOMPARE(host.asked,
             (QList<ExitHost::Prompt>{ExitHost::Prompt::LoginVerdict, ExitHost::Prompt::ReloginStartFailed}));
    QCOMPARE(host.count("releaseRest"), 1);
}

void tst_ExitPaths::forcedUpdatePromptRepeats() {
    FakeExitHost host;
    host.answers[ExitHost::Prompt::ForceUpdate] = 0;
    ExitPaths exits(&host);
    // Three notices before the first prompt share one timer and lead to a single question.
    exits.onForceUpdate();
    exits.onForceUpdate();
    exits.onForceUpdate();
    QTimer* timer = exits.forceUpdateTimer();
    QVERIFY(timer && timer->isSingleShot() && timer->isActive());
    QCOMPARE(timer->interval(), ExitPaths::kFirstUpdatePromptMs);
    // Runs the event loop so that the timer can fire; kFirstUpdatePromptMs has to stay below these
    // 2000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(host.asked.size(), 1, 2000);
    QCOMPARE(host.count("updater"), 0);
    // The refused prompt has started the same timer again, now with the repeat interval.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), ExitPaths::kRepeatUpdatePromptMs);
    QCOMPARE(exits.forceUpdateTimer(), timer);
    // The five-minute timer's turn, answered with the upgrade this time.
    host.answers[ExitHost::Prompt::ForceUpdate] = ExitHost::kYes;
    exits.showForceUpdate();
    QCOMPARE(host.asked.size(), 2);
    QCOMPARE(host.count("updater"), 1);
    QCOMPARE(timer->interval(), ExitPaths::kRepeatUpdatePromptMs);
}

// No widget is created here, so a core application is enough; it still gives the event loop the
// update timer needs.
QTEST_GUILESS_MAIN(tst_ExitPaths)
#include "tst_ExitPaths.moc"
