// The automatic away status on a fake idle source: away after the threshold, back at the first
// input, never for an offline user, and the settings that switch it.
#include "app/EventFliter.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "mainwindow/OnlineStateAutoChange.h"
#include "platform/IdleTime.h"

#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {
// Reports whatever idle time the test has set. It ignores noteInput, so simulated input does not
// bring the time back to zero.
class FakeIdle : public IdleTimeSource {
public:
    qint64 idle = 0;
    qint64 idleMillis() override { return idle; }
    void noteInput() override {}
};
} // namespace

// Each test sets a user status, lets a detector read the fake idle time and calls slotTimeout
// itself instead of waiting for the minute check. What the changer announces is collected by a spy
// on the hub's sigUserStatusChange, so the expected lists hold status numbers in the order
// announced, with 4 for away.
class tst_OnlineStateAutoChange : public QObject {
    Q_OBJECT
private slots:
    void init();
    void transitions_data();
    void transitions();
    void awayRepeatsEachCheck();
    void switchedOffWhileAway();
    void minutesChangeKeepsTheCheckRunning();
    void storedSettings_data();
    void storedSettings();
    void secondChangerKeepsItsDetectorWhenTheFirstGoes();

private:
    QList<int> shown() const;
    Qv_PublicSignal* m_hub = nullptr;
    QSignalSpy* m_spy = nullptr;
    FakeIdle m_idle;
};

void tst_OnlineStateAutoChange::init() {
    // The spy goes before the hub it watches, and both are made anew, so each row starts with no
    // recorded status.
    delete m_spy;
    delete m_hub;
    m_hub = new Qv_PublicSignal(this);
    m_spy = new QSignalSpy(m_hub, &Qv_PublicSignal::sigUserStatusChange);
    setUserId(QStringLiteral("u-away"));
    setApiUserId(QStringLiteral("u-away"));
    // Removes the settings left by an earlier row; without them the changer falls back to its
    // defaults.
    QFile::remove(userFilePath(1));
    m_idle.idle = 0;
}

// Gives the announced statuses as plain numbers, oldest first.
QList<int> tst_OnlineStateAutoChange::shown() const {
    QList<int> out;
    for (const QList<QVariant>& args : *m_spy)
        out << int(args.at(0).value<UserStatus>());
    return out;
}

void tst_OnlineStateAutoChange::transitions_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("idleMs");
    QTest::addColumn<QList<int>>("expected");
    // The threshold is inclusive: 5 * 60000 = 300000 ms turns the user away, while 299999 ms in a
    // later row does not. The second number is the status announced at the first input, here 1
    // again.
    QTest::newRow("online, idle long enough") << 1 << qint64(5 * 60000) << QList<int>{4, 1};
    QTest::newRow("busy comes back busy") << 3 << qint64(6 * 60000) << QList<int>{4, 3};
    // A user who chose away is announced as away twice: by the check and again on return.
    QTest::newRow("away by hand re-announced") << 4 << qint64(5 * 60000) << QList<int>{4, 4};
    QTest::newRow("not yet idle") << 1 << qint64(5 * 60000 - 1) << QList<int>{};
    QTest::newRow("offline never away") << 0 << qint64(10 * 60000) << QList<int>{};
    QTest::newRow("mobile never away") << 5 << qint64(10 * 60000) << QList<int>{};
}

void tst_OnlineStateAutoChange::transitions() {
    QFETCH(int, status);
    QFETCH(qint64, idleMs);
    QFETCH(QList<int>, expected);
    setUserStatus(UserStatus(status));
    OnlineStateAutoChange away;
    QVERIFY(away.detector());
    away.detector()->setIdleSource(&m_idle);
    QCOMPARE(away.detector()->threshold(), qint64(5 * 60000));
    m_idle.idle = idleMs;
    away.detector()->slotTimeout();
    if (!expected.isEmpty()) {
        QCOMPARE(getStatusBeforeIdle(), UserStatus(status));
        // While the user is away automatically, the status does not count as set by hand; the
        // first input makes it count again, as the end of the test checks.
        QVERIFY(!isStatusByHand());
        // The stored status stays the user's own.
        QCOMPARE(getUserStatus(), UserStatus(status));
    }
    QWidget w;
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The widget has no link to the changer, so the move has to be noticed for the application as
    // a whole. sendEvent delivers at once, and the list can be compared right after it.
    QApplication::sendEvent(&w, &move);
    QCOMPARE(shown(), expected);
    if (!expected.isEmpty())
        QVERIFY(isStatusByHand());
    away.detector()->setIdleSource(nullptr);
}

void tst_OnlineStateAutoChange::awayRepeatsEachCheck() {
    setUserStatus(UserStatus(1));
    OnlineStateAutoChange away;
    away.detector()->setIdleSource(&m_idle);
    m_idle.idle = 7 * 60000;
    away.detector()->slotTimeout();
    // The idle time has not changed, yet the second check announces away once more.
    away.detector()->slotTimeout();
    QCOMPARE(shown(), (QList<int>{4, 4}));
    away.detector()->setIdleSource(nullptr);
}

void tst_OnlineStateAutoChange::switchedOffWhileAway() {
    setUserStatus(UserStatus(1));
    OnlineStateAutoChange away;
    away.detector()->setIdleSource(&m_idle);
    m_idle.idle = 7 * 60000;
    away.detector()->slotTimeout();
    // The fake source is detached first, because switching the setting off leaves no detector to
    // call.
    away.detector()->setIdleSource(nullptr);
    emit m_hub->sigIdleTimeOnoff(false);
    QVERIFY(!away.detector());
    QWidget w;
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    // With the detector gone, the input announces no return: the list still holds only the 4 from
    // before.
    QCOMPARE(shown(), QList<int>{4});
    emit m_hub->sigIdleTimeOnoff(true);
    // Switching the setting on again creates a detector at once.
    QVERIFY(away.detector());
}

void tst_OnlineStateAutoChange::minutesChangeKeepsTheCheckRunning() {
    setUserStatus(UserStatus(1));
    OnlineStateAutoChange away;
    QVERIFY(away.detector()->checkTimer().isActive());
    emit m_hub->sigIdleTimeCountValue(9);
    // The signal carries minutes and the threshold is in milliseconds: 9 * 60000 = 540000.
    QCOMPARE(away.detector()->threshold(), qint64(9 * 60000));
    // The detector's check keeps running every minute; setting its threshold restarts that
    // minute (the detector's own tests cover it), it does not stop the check.
    QVERIFY(away.detector()->checkTimer().isActive());
    QCOMPARE(away.detector()->checkTimer().interval(), 60000);
}

void tst_OnlineStateAutoChange::storedSettings_data() {
    QTest::addColumn<QVariant>("on");
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<bool>("detector");
    QTest::addColumn<qint64>("threshold");
    // An invalid QVariant means that the key is not written, so this row reads the defaults: on,
    // with 5 minutes.
    QTest::newRow("defaults") << QVariant() << QVariant() << true << qint64(300000);
    QTest::newRow("12 minutes") << QVariant(true) << QVariant(12) << true << qint64(720000);
    // The threshold of 0 is not compared, as there is no detector to ask.
    QTest::newRow("off") << QVariant(false) << QVariant(3) << false << qint64(0);
}

void tst_OnlineStateAutoChange::storedSettings() {
    QFETCH(QVariant, on);
    QFETCH(QVariant, minutes);
    QFETCH(bool, detector);
    QFETCH(qint64, threshold);
    {
        // The settings object is gone at the end of this block, so the file is written before the
        // changer reads it.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        if (on.isValid())
            s.setValue(QStringLiteral("idledisplay"), on);
        if (minutes.isValid())
            s.setValue(QStringLiteral("idleminutes"), minutes);
    }
    OnlineStateAutoChange away;
    QCOMPARE(away.detector() != nullptr, detector);
    if (detector)
        QCOMPARE(away.detector()->threshold(), threshold);
}

// Each changer has a detector of its own: the first one going takes only its own, and the second
// still turns the user away.
void tst_OnlineStateAutoChange::secondChangerKeepsItsDetectorWhenTheFirstGoes() {
    setUserStatus(UserStatus(1));
    // Held by pointer so that it can be destroyed while the second one lives on.
    auto first = std::make_unique<OnlineStateAutoChange>();
    OnlineStateAutoChange second;
    QVERIFY(first->detector() && second.detector());
    QVERIFY(first->detector() != second.detector());
    first.reset();
    second.detector()->setIdleSource(&m_idle);
    m_idle.idle = 5 * 60000;
    second.detector()->slotTimeout();
    second.detector()->setIdleSource(nullptr);
    // Exactly one away is announced, and it comes from the second changer.
    QCOMPARE(shown(), QList<int>{4});
}

QTEST_MAIN(tst_OnlineStateAutoChange)
#include "tst_OnlineStateAutoChange.moc"
