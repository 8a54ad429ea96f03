// The tray icon: its tool tip from the settings and the user store, the icon per presence, the
// sound switch and the activation reasons.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "mainwindow/Trayicon.h"
#include "tests/support/TestStores.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Drives a Trayicon through its menu actions, the hub's signals, and the session and settings
// values, then reads back its texts, icon and emitted signals. QTest calls init() before each test
// function and each data row, so a case starts with a new hub, user u-tray online and no settings
// file. The tests build their own tray after that and after any settings they write, because its
// first tool tip depends on them. Signals emitted on m_hub reach the tray; that is how presence
// and user updates are played in.
class tst_Trayicon : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void init();
    void toolTip_data();
    void toolTip();
    void iconPerStatus_data();
    void iconPerStatus();
    void soundSwitchedTwiceComesBack();
    void otherUsersUpdateKeepsToolTip();
    void activation_data();
    void activation();
    void menuEntries();

private:
    Qv_PublicSignal* m_hub = nullptr;
};

void tst_Trayicon::init() {
    // Null on the first call. The old hub goes before the new one is made, so two never live side
    // by side; the last one is deleted with its parent, the test object.
    delete m_hub;
    m_hub = new Qv_PublicSignal(this);
    setUserId(QStringLiteral("u-tray"));
    setApiUserId(QStringLiteral("u-tray"));
    setUserName(QStringLiteral("李娜"));
    setUserStatus(UserStatus(1));
    // Values stored by an earlier case, such as the sound switch, would otherwise spoil the row
    // that expects defaults.
    QFile::remove(userFilePath(1));
}

void tst_Trayicon::toolTip_data() {
    // An invalid QVariant means the key is not written at all, so the first row checks the
    // defaults: sound off, message box on.
    QTest::addColumn<QVariant>("sound");
    QTest::addColumn<QVariant>("notice");
    QTest::addColumn<QString>("expected");
    const QString tail = QStringLiteral("会话消息： 任务栏高亮闪动\n");
    QTest::newRow("defaults") << QVariant() << QVariant()
                              << "阔文： \n声音： 关闭\n消息提醒框： 开启\n" + tail;
    QTest::newRow("sound on, notice off")
        << QVariant(true) << QVariant(false) << "阔文： \n声音： 开启\n消息提醒框： 关闭\n" + tail;
}

void tst_Trayicon::toolTip() {
    QFETCH(QVariant, sound);
    QFETCH(QVariant, notice);
    QFETCH(QString, expected);
    {
        // The inner block matters: the QSettings destructor writes the values out before the tray
        // is built.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        if (sound.isValid())
            s.setValue(QStringLiteral("hintvoicenotice"), sound);
        if (notice.isValid())
            s.setValue(QStringLiteral("getmessagenotice"), notice);
    }
    Trayicon tray;
    // No remembered account for this user: the name stays empty.
    QCOMPARE(tray.toolTipText(), expected);
}

void tst_Trayicon::iconPerStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("icon");
    QTest::newRow("offline") << 0 << ":/public/LOGO_offline.png";
    QTest::newRow("online") << 1 << ":/public/LOGO_online.png";
    QTest::newRow("busy") << 3 << ":/public/LOGO_busy.png";
    QTest::newRow("away") << 4 << ":/public/LOGO_leave.png";
    QTest::newRow("stealth keeps busy") << 2 << ":/public/LOGO_busy.png";
    QTest::newRow("mobile keeps busy") << 5 << ":/public/LOGO_busy.png";
}

void tst_Trayicon::iconPerStatus() {
    QFETCH(int, status);
    QFETCH(QString, icon);
    Trayicon tray;
    // Starting from busy gives the last two rows an icon to keep: after 3 then 5 the path is still
    // LOGO_busy.png, while currentStatus() already says 5.
    emit m_hub->sigUserStatusChange(UserStatus(3));
    emit m_hub->sigUserStatusChange(UserStatus(status));
    QCOMPARE(tray.iconPath(), icon);
    QCOMPARE(int(tray.currentStatus()), status);
}

void tst_Trayicon::soundSwitchedTwiceComesBack() {
    setHintVoiceNotice(false);
    Trayicon tray;
    QSignalSpy closeVoice(&tray, &Trayicon::sig_closeVoice);
    const QString first = tray.toolTipText();
    // The entry reads "turn sound off", so its icon marks the muted state: present while sound is
    // off, null while it is on.
    QVERIFY(!tray.action(Trayicon::Sound)->icon().isNull());
    tray.action(Trayicon::Sound)->trigger();
    QVERIFY(getHintVoiceNotice());
    QVERIFY(tray.action(Trayicon::Sound)->icon().isNull());
    QVERIFY(tray.toolTipText().contains(QStringLiteral("声音： 开启")));
    // A separate QSettings object checks that the switch reached the user's settings, not just the
    // session value.
    QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat).value("hintvoicenotice").toBool(), true);
    tray.action(Trayicon::Sound)->trigger();
    QVERIFY(!getHintVoiceNotice());
    QVERIFY(!tray.action(Trayicon::Sound)->icon().isNull());
    QCOMPARE(tray.toolTipText(), first);
    QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat).value("hintvoicenotice").toBool(), false);
    // Despite its name, the signal comes on both switches, on and off.
    QCOMPARE(closeVoice.count(), 2);
}

void tst_Trayicon::otherUsersUpdateKeepsToolTip() {
    Trayicon tray;
    const QString before = tray.toolTipText();
    emit m_hub->sigUserInfoUpdate(QStringLiteral("u-other"));
    QCOMPARE(tray.toolTipText(), before);
    // The own id makes the tray take up the name, which was empty until now.
    emit m_hub->sigUserInfoUpdate(QStringLiteral("u-tray"));
    QVERIFY(tray.toolTipText().startsWith(QStringLiteral("阔文： 李娜\n")));
}

void tst_Trayicon::activation_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("opens");
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << 1;
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << 0;
    QTest::newRow("context") << int(QSystemTrayIcon::Context) << 0;
}

void tst_Trayicon::activation() {
    QFETCH(int, reason);
    QFETCH(int, opens);
    Trayicon tray;
    QSignalSpy spy(&tray, &Trayicon::sig_openMainDisplay);
    // Emitting the icon's own signal stands in for the desktop, so no real click is needed.
    emit tray.trayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(spy.count(), opens);
}

void tst_Trayicon::menuEntries() {
    Trayicon tray;
    QSignalSpy status(&tray, &Trayicon::sig_userStatusChange);
    QSignalSpy quit(&tray, &Trayicon::sig_quit);
    QStringList texts;
    for (QAction* a : tray.menu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{"我在线上", "离开", "忙碌", "离线", "-", "关闭声音", "打开主面板", "退出"}));
    for (Trayicon::Entry e : {Trayicon::Online, Trayicon::Leave, Trayicon::Busy, Trayicon::Offline})
        tray.action(e)->trigger();
    QList<int> sent;
    for (const QList<QVariant>& args : status)
        sent << int(args.at(0).value<UserStatus>());
    // Menu order, not numeric order: online 1, away 4, busy 3, offline 0. Online is sent although
    // init() already set that status.
    QCOMPARE(sent, (QList<int>{1, 4, 3, 0}));
    tray.action(Trayicon::Quit)->trigger();
    QCOMPARE(quit.count(), 1);
}

QTEST_MAIN(tst_Trayicon)
#include "tst_Trayicon.moc"
