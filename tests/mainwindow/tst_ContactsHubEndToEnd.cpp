// The contacts hub of a client signed in to the local demo service: it loads the demo company,
// asks for the presence of everyone, and follows a colleague coming online.
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_UserListManager.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "tests/mainwindow/DemoWorkplace.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Where the colleague stands among the department's entries; -1 when not there.
int rowIn(const Im_DirItem* dept, const QString& userId) {
    for (int i = 0; i < dept->childCount(); ++i)
        if (dept->childAt(i)->id() == userId)
            return i;
    return -1;
}

bool signIn(ZulMsgManager& engine, const QString& login, const QString& id) {
    QSignalSpy in(&engine, &ZulMsgManager::sigLogin);
    engine.startService();
    engine.login(login, QStringLiteral("Demo@2026"), id, ONLINE);
    return QTest::qWaitFor([&] { return !in.isEmpty(); }, 5000) && in.first().first().toInt() == 0;
}
} // namespace

class tst_ContactsHubEndToEnd : public QObject {
    Q_OBJECT
    DemoServiceProcess m_service;

private slots:
    void initTestCase() {
        // The scripted colleague stays away: who is online is up to this test.
        QVERIFY(
            DemoWorkplace::startService(m_service, QStringLiteral("hub"), {QStringLiteral("--quiet-peer")}));
    }
    void cleanupTestCase() { m_service.stop(); }

    void loadsTheCompanyAndFollowsPresence() {
        // 王芳 is online before 刘洋 signs in: only asking for everyone's presence shows her.
        ZulMsgManager wangfang(QStringLiteral("1.0.7"));
        QVERIFY(signIn(wangfang, QStringLiteral("wangfang"), QStringLiteral("u-0003")));

        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        QVERIFY(DemoWorkplace::signIn(main, QStringLiteral("liuyang")));
        Im_UserListManager* hub = Im_UserListManager::instance();
        QVERIFY(hub);
        QTRY_VERIFY_WITH_TIMEOUT(hub->isInitFinished(), 10000);

        // The demo company: three departments under the company, four people.
        Im_DirItem* company = hub->companyRootItem();
        QVERIFY(company);
        QCOMPARE(company->name(), QStringLiteral("星河协同科技有限公司"));
        Im_DirItem* rnd = hub->findDeptItemById(QStringLiteral("d-0002"));
        QVERIFY(rnd);
        QCOMPARE(rnd->name(), QStringLiteral("研发部"));
        for (const char* id : {"u-0001", "u-0002", "u-0003", "u-0004"})
            QVERIFY2(hub->findUserItem(QString::fromLatin1(id)), id);

        // Presence asked for at the end of the load: 王芳 counts in her department and leads it.
        QTRY_COMPARE_WITH_TIMEOUT(rnd->onlineCount(), 1, 5000);
        QCOMPARE(rowIn(rnd, QStringLiteral("u-0003")), 0);
        QCOMPARE(rowIn(rnd, QStringLiteral("u-0002")), 1);
        const int companyOnline = company->onlineCount();

        // 李娜 comes online: the counters rise and her row moves up (online, and before 王芳 by name).
        ZulMsgManager lina(QStringLiteral("1.0.7"));
        QVERIFY(signIn(lina, QStringLiteral("lina"), QStringLiteral("u-0002")));
        QTRY_COMPARE_WITH_TIMEOUT(rnd->onlineCount(), 2, 5000);
        QCOMPARE(company->onlineCount(), companyOnline + 1);
        QCOMPARE(rowIn(rnd, QStringLiteral("u-0002")), 0);
        QCOMPARE(rowIn(rnd, QStringLiteral("u-0003")), 1);

        lina.stop();
        wangfang.stop();
        main.on_MainQuit();
        QTRY_VERIFY_WITH_TIMEOUT(main.isQuitting(), 5000);
    }
};

QTEST_MAIN(tst_ContactsHubEndToEnd)
#include "tst_ContactsHubEndToEnd.moc"
