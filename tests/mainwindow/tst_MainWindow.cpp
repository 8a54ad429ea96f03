// The program's main window, made by its root, against a messaging server address where nobody
// listens (its requests go to the HTTP test server): hidden after construction with only the
// login window shown, the
// collapse toggle, own-user updates, and a second start after login that builds nothing twice.
// Quitting offline releases at once.
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/sync/pushMsgManager.h"
#include "login/Login.h"
#include "mainwindow/ExitPaths.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/Trayicon.h"
#include "personal/HotKeyManager.h"
#include "session/UserSession.h"
#include "sync/SyncManager.h"
#include "tests/support/InstallPointedAt.h"
#include "tests/support/LookCheck.h"
#include "tests/support/http/HttpTestServer.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "workplace/Workplace.h"
#include "zul/ZulCommands.h"
#include "zul/ZulRecord.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTcpServer>
#include <QTest>

// Each test makes its own Workplace and with it a new main window, while the user id, the status
// and the other session values are global. That is why each test that needs them sets them itself
// and does not rely on the one before.
class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void constructedHidden();
    void collapseOnlyOnOwnTasks();
    void ownUserUpdateReachesHead();
    void secondStartBuildsNothingTwice();
    void finishedSyncStepReachesTaskViews();
    void offlineQuitReleasesAndStoresSplitter();
    void settingPushedFromElsewhereAppliesAtOnce_data();
    void settingPushedFromElsewhereAppliesAtOnce();

private:
    QString m_settings;
    HttpTestServer m_server;
};

void tst_MainWindow::initTestCase() {
    // The server has to be running first, because its host and port are written into the install
    // settings that the program reads.
    QVERIFY(m_server.start());
    m_settings = pointInstallAt(m_server.hostAndPort(), QStringLiteral("qv-mainwindow-install.ini"));
}

// Covers the state between construction and sign-in: the window exists, but what belongs to a
// signed-in user has not been built.
void tst_MainWindow::constructedHidden() {
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    QCOMPARE(MainWindow::instance(), &main);
    QVERIFY(!main.isVisible());
    QVERIFY(main.loginWindow() && main.loginWindow()->isVisible());
    QVERIFY(!main.isSignedIn());
    QVERIFY(!main.trayIcon() && !main.hotKeyManager() && !main.onlineStateAutoChange());
    QCOMPARE(main.splitter()->count(), 2);
    QCOMPARE(main.splitter()->widget(1), main.mainWork());
    // isVisibleTo asks whether the panel would show if the main window did. Plain isVisible would
    // be false for each child here, since the window itself is hidden.
    QVERIFY(!main.collapsePanel()->isVisibleTo(&main));
    QCOMPARE(main.collapseButton()->size(), QSize(10, 31));
    // Before login there is no head to update.
    emit Qv_PublicSignal::instance()->sigUserInfoUpdate(getUserId());
    QVERIFY(!main.titleStrip()->head());
}

// Folding is allowed only while the viewed user is the signed-in one, so the same click is tried
// once with a different viewed user and once with the own.
void tst_MainWindow::collapseOnlyOnOwnTasks() {
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setViewedUserId(QStringLiteral("u-sub"));
    main.collapseButton()->click();
    QVERIFY(!main.isCollapsed());
    // The tab shows an arrow, not a bare grey stub, and the arrow turns once the panel folds.
    QVERIFY(lookcheck::paintsPicture(main.collapseButton()));
    // Taken while the panel is open and compared with the folded state below, to prove that the
    // arrow really changes.
    const QImage open = main.collapseButton()->grab().toImage();
    setViewedUserId(QStringLiteral("u-main"));
    main.collapseButton()->click();
    QVERIFY(main.isCollapsed());
    QVERIFY(lookcheck::paintsPicture(main.collapseButton()));
    QVERIFY(main.collapseButton()->grab().toImage() != open);
    QVERIFY(main.collapsePanel()->isVisibleTo(&main));
    QVERIFY(!main.operatePanel()->isVisibleTo(&main));
    // The same button unfolds the panel again, and the operate panel comes back.
    main.collapseButton()->click();
    QVERIFY(!main.isCollapsed());
    QVERIFY(main.operatePanel()->isVisibleTo(&main));
}

void tst_MainWindow::ownUserUpdateReachesHead() {
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setUserName(QStringLiteral("李娜"));
    // Status 0 is offline, so the test needs no messaging connection.
    setUserStatus(UserStatus(0));
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    // Takes the window through its start after login, which creates the head, without a real
    // sign-in.
    main.showTaskPage();
    auto* head = qobject_cast<MainHead*>(main.titleStrip()->head());
    QVERIFY(head);
    QCOMPARE(head->shownName(), QStringLiteral("李娜"));
    main.on_UserInfoUpdate(QStringLiteral("u-main")); // the hub does not know the user yet
    QCOMPARE(head->shownName(), QStringLiteral("李娜"));
    Im_UserListManager* hub = Im_UserListManager::instance();
    QVERIFY(hub);
    // Both users are stored under the same new name. The update for u-other is then ignored
    // because of its id, not because its data is missing, and the name would show if it got
    // through.
    for (const char* id : {"u-main", "u-other"})
        hub->userStore()->addItem(new Im_UserItemData(QString::fromLatin1(id), QStringLiteral("新名字"),
                                                      QString(), QString(), QString(), QString(), 0));
    main.on_UserInfoUpdate(QStringLiteral("u-other"));
    QCOMPARE(head->shownName(), QStringLiteral("李娜"));
    main.on_UserInfoUpdate(QStringLiteral("u-main"));
    QCOMPARE(head->shownName(), QStringLiteral("新名字"));
    // Quits while the workplace still exists, so the signed-in parts are released before the
    // window is destroyed.
    main.on_MainQuit();
}

void tst_MainWindow::secondStartBuildsNothingTwice() {
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setCompanyName(QStringLiteral("星河协同"));
    setUserStatus(UserStatus(0));
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    main.showTaskPage();
    QVERIFY(main.isSignedIn());
    // The login window is gone once the start is done, not merely hidden.
    QVERIFY(!main.loginWindow());
    QVERIFY(main.isVisible());
    QVERIFY(main.isFrameMaximized());
    QCOMPARE(main.windowTitle(), QStringLiteral("星河协同"));
    // Kept to compare after the second start, which must leave the same two objects in place.
    Trayicon* tray = main.trayIcon();
    HotKeyManager* hot = main.hotKeyManager();
    QVERIFY(tray && hot);
    const int trays = main.findChildren<HotKeyManager*>().size();
    main.showTaskPage();
    QCOMPARE(main.trayIcon(), tray);
    QCOMPARE(main.hotKeyManager(), hot);
    // Equal pointers alone would not reveal a second object left beside the first, so the children
    // are counted as well.
    QCOMPARE(main.findChildren<HotKeyManager*>().size(), trays);
    // The culture words fall back to the fixed text without a request.
    QTRY_COMPARE(main.titleStrip()->promptText(), QStringLiteral("让工作快起来！（设置里可改）"));
    main.on_MainQuit();
}

void tst_MainWindow::finishedSyncStepReachesTaskViews() {
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setUserStatus(UserStatus(0));
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    main.showTaskPage();
    // The spies are made after the start, so signals sent while it ran are not counted.
    QSignalSpy closed(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigCloseTask);
    QSignalSpy list(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigRefreshTaskListForSync);
    QStringList ids{QStringLiteral("t-1")};
    // Calls the slot as a finished step would. A deleted task has to close its open views and
    // refresh the list. Both signals are checked without waiting, so they have to be sent during
    // this call.
    UserSession::current()->taskSync()->on_syncFinish(ESyncType_TaskDel, ids);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().at(0).toStringList(), ids);
    QCOMPARE(list.count(), 1);
    main.on_MainQuit();
}

void tst_MainWindow::offlineQuitReleasesAndStoresSplitter() {
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setUserStatus(UserStatus(0));
    // The user's file, named while the user's values are there (the session takes them away).
    const QString settings = userFilePath(1);
    // Sizes left by an earlier run would let the test pass without anything being stored.
    QFile::remove(settings);
    {
        // The scope ends the workplace before the file is read, so the check sees what a later
        // start of the program would find.
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        main.showTaskPage();
        main.on_MainQuit();
        QVERIFY(main.isQuitting());
        QVERIFY(!main.trayIcon());
        QVERIFY(!main.msgManager());
        main.on_MainQuit(); // late: nothing happens
        main.on_LogOut();
    }
    // One size for each of the splitter's two panes. The values depend on the screen, so only
    // their number is checked.
    const QVariantList sizes =
        QSettings(settings, QSettings::IniFormat).value(QStringLiteral("navigationSplitterSizes")).toList();
    QCOMPARE(sizes.size(), 2);
}

// Another client of the user changed no disturb of a conversation with u-bob: the push names the
// conversation, the settings request that follows brings the value, and the session set takes
// it at once. What the request answers belongs to the signed-in account only.
void tst_MainWindow::settingPushedFromElsewhereAppliesAtOnce_data() {
    // The conversation kind as the push numbers it. 10001 leads to a request, whereas 0 is not
    // recognised and the push is dropped.
    QTest::addColumn<int>("pushedType");
    QTest::addColumn<QString>("recordOwner");
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<bool>("answeredOn");
    // Used for the requests sent after the push and also for the change signals, because each
    // answered request is followed by one signal, even when no record in it applies.
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("isOn");
    QTest::addColumn<int>("announced"); // records the hub's settings signal carries
    QTest::newRow("switched on") << 10001 << "u-main" << false << true << 1 << true << 1;
    QTest::newRow("switched off") << 10001 << "u-main" << true << false << 1 << false << 1;
    // The answer is fetched and the signal still comes, but it carries no record, and the
    // conversation keeps the value it had.
    QTest::newRow("another account's on is ignored")
        << 10001 << "u-other" << false << true << 1 << false << 0;
    QTest::newRow("another account's off is ignored")
        << 10001 << "u-other" << true << false << 1 << true << 0;
    // The server would answer with the value on, but it is never asked, so the setting stays off.
    QTest::newRow("no known conversation kind") << 0 << "u-main" << false << true << 0 << false << 0;
}

void tst_MainWindow::settingPushedFromElsewhereAppliesAtOnce() {
    QFETCH(int, pushedType);
    QFETCH(QString, recordOwner);
    QFETCH(bool, wasOn);
    QFETCH(bool, answeredOn);
    QFETCH(int, requests);
    QFETCH(bool, isOn);
    QFETCH(int, announced);
    setUserId(QStringLiteral("u-main"));
    setApiUserId(QStringLiteral("u-main"));
    setUserStatus(UserStatus(0));
    // The sign-in's own request finds nothing; what follows the push brings the record.
    bool pushed = false;
    int asked = 0;
    // The pc value is a JSON document inside a JSON string, which is why its quotes are escaped
    // once more. The last arg() takes both texts in one call, so a marker inside the owner's name
    // could not be replaced by mistake.
    const QByteArray record =
        QStringLiteral("{\"contact_id\":\"u-bob\",\"session_type\":%1,\"user_id\":\"%2\","
                       "\"pc\":\"{\\\"no_disturb\\\":%3}\"}")
            .arg(int(USER_CHAT_WIDGET))
            .arg(recordOwner, answeredOn ? QStringLiteral("true") : QStringLiteral("false"))
            .toUtf8();
    // Answers both the start-up request and the one after the push. Until pushed is set, the list
    // is empty and nothing is counted.
    m_server.respond(QStringLiteral("/qmsg/ssetting/get"), [&](const HttpTestRequest&) {
        if (!pushed)
            return HttpTestReply::json(R"({"success":true,"result":[]})");
        ++asked;
        return HttpTestReply::json(R"({"success":true,"result":[)" + record + "]}");
    });
    // The handler refers to local variables of this function. The guard is declared after them and
    // before the workplace, so on any exit the workplace goes first, then the handler, and the
    // variables last.
    const auto restore = qScopeGuard([this] { m_server.clear(); });
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    QSignalSpy changed(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigSessionSettingChanged);
    main.showTaskPage();
    // The start sends one signal of its own. It has to arrive and be cleared before the push, or
    // it would be counted as the push's result.
    QTRY_COMPARE(changed.count(), 1); // the start-up steps after showing
    changed.clear();
    const SettingContactInfo bob(QStringLiteral("u-bob"), USER_CHAT_WIDGET);
    // Sets the starting value explicitly in both directions, since the session set may still hold
    // what an earlier row left.
    if (wasOn)
        addSessionSetting(bob);
    else
        removeSessionSetting(bob);

    // From here on the server answers with the record, so this has to come before the push is
    // handled.
    pushed = true;
    QVERIFY(pushMsgManager::instance());
    // Hands the push straight to its handler, as no messaging server is there to send one.
    pushMsgManager::instance()->handlePush(
        ZulCmd::ESessionSettingNotify,
        ZulRecord(QStringLiteral("SessionSettingNotify"), {{"contact_id", QStringLiteral("u-bob")},
                                                           {"session_type", pushedType},
                                                           {"version", qulonglong(9)}}));
    // When no request is expected, this is true at once. The wait on the next line is then what
    // catches an unwanted one.
    QTRY_COMPARE(changed.count(), requests);
    QTest::qWait(100); // no second request or late change
    QCOMPARE(asked, requests);
    QCOMPARE(hasSessionSetting(QStringLiteral("u-bob"), USER_CHAT_WIDGET), isOn);
    QCOMPARE(changed.count(), requests);
    // Without a signal there is no first entry to read, so the record count is checked only where
    // a request was expected.
    if (requests)
        QCOMPARE(changed.first().first().value<QList<SettingContactInfo>>().size(), announced);
    main.on_MainQuit();
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
