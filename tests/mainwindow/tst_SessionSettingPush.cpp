// lina signed in on the desktop through the program's own workplace, and on her phone at
// the same time: no disturb switched on the phone reaches the desktop at once, in the session
// set and in the contacts, and so does switching it off. No sign-in again.
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "tests/mainwindow/DemoWorkplace.h"
#include "tests/support/msg/ZulTestPhone.h"
#include "workplace/Workplace.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

#include <QtTest>

namespace {

const QString kWangFang = QStringLiteral("u-0003");

ZulRecord noDisturb(const QString& contactId, bool on) {
    return {
        QStringLiteral("SessionSettingReq"),
        {{"contact_id", contactId},
         {"session_type", int(USER_CHAT_WIDGET)},
         {"common", QString()},
         {"pc", on ? QStringLiteral("{\"no_disturb\":true}") : QStringLiteral("{\"no_disturb\":false}")}}};
}

} // namespace

class tst_SessionSettingPush : public QObject {
    Q_OBJECT
    DemoServiceProcess m_service;

private slots:
    void initTestCase() {
        QVERIFY(DemoWorkplace::startService(m_service, QStringLiteral("session-setting-push")));
    }
    void cleanupTestCase() { m_service.stop(); }

    void noDisturbFromHerPhoneReachesTheDesktopAtOnce() {
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        QVERIFY(DemoWorkplace::signIn(main, QStringLiteral("lina")));
        QTRY_VERIFY_WITH_TIMEOUT(Im_UserListManager::instance()->isDataLoaded(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(main.msgManager()->isOnline(), 5000);
        Im_UserListManager* hub = Im_UserListManager::instance();
        QVERIFY(hub);
        QTRY_VERIFY_WITH_TIMEOUT(hub->findUserItem(kWangFang), 10000);
        QVERIFY(!hasSessionSetting(kWangFang, USER_CHAT_WIDGET));
        QVERIFY(!hub->findUserItem(kWangFang)->isNoDisturb());

        ZulTestPhone phone;
        QVERIFY2(
            phone.signIn(InstallSettings::text(QStringLiteral("server/msgHost"), QStringLiteral("127.0.0.1")),
                         quint16(InstallSettings::port(QStringLiteral("server/msgPort"), 0)),
                         QStringLiteral("lina"), QStringLiteral("Demo@2026"), QStringLiteral("u-0002")),
            qPrintable(phone.error()));

        for (const bool on : {true, false}) {
            const ZulRecord answer =
                phone.ask(ZulCmd::ESessionSettingReq, noDisturb(kWangFang, on), ZulCmd::ESessionSettingResp);
            QVERIFY2(!answer.type.isEmpty(), qPrintable(phone.error()));
            QCOMPARE(answer.value(QStringLiteral("errorno")).toInt(), 0);
            // At once: well before any sign-in again or periodic request could bring it.
            QTRY_COMPARE_WITH_TIMEOUT(hasSessionSetting(kWangFang, USER_CHAT_WIDGET), on, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(hub->findUserItem(kWangFang)->isNoDisturb(), on, 3000);
        }
        // The desktop was never put out by the phone.
        QVERIFY(main.msgManager()->isOnline());
        // The group she keeps quiet stays quiet: only the changed conversation moved.
        QVERIFY(hasSessionSetting(QStringLiteral("g-demo-rd"), GROUP_CHAT_WIDGET));

        main.on_MainQuit();
        QTRY_VERIFY_WITH_TIMEOUT(main.isQuitting(), 5000);
    }
};

QTEST_MAIN(tst_SessionSettingPush)
#include "tst_SessionSettingPush.moc"
