// The program's own root, built here against test servers whose answers the walk scripts: the
// organisation's first load failing, which the demo service never does.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/OrgTreeErrorPromptFrame.h"
#include "mainwindow/MainWindow.h"
#include "org/DBOrg.h"
#include "pages/MainIM.h"
#include "pages/OperatePanelWidget.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/msg/ZulTestServer.h"
#include "workplace/Workplace.h"

#include <memory>

class tst_OrgLoadPrompt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedFirstOrganisationLoadOffersTheReload();

private:
    QTemporaryDir m_dir;
    HttpTestServer m_api;
    ZulTestServer m_msg;
    std::unique_ptr<Workplace> m_workplace;
};

void tst_OrgLoadPrompt::initTestCase() {
    QVERIFY(m_api.start());
    QVERIFY(m_msg.start());
    const QString ini = m_dir.filePath(QStringLiteral("install.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), m_api.hostAndPort());
        s.setValue(QStringLiteral("server/msgApiHost"), m_api.hostAndPort());
        s.setValue(QStringLiteral("server/msgHost"), m_msg.host());
        s.setValue(QStringLiteral("server/msgPort"), m_msg.port());
    }
    InstallSettings::setFilePath(ini);
    setUseHttpsScheme(false);
    m_workplace = std::make_unique<Workplace>();
}

void tst_OrgLoadPrompt::cleanupTestCase() {
    m_workplace.reset();
    InstallSettings::setFilePath(QString());
}

// The organisation's first load failing shows the recent-chat panel's error with "刷新" instead of
// the loading text for ever; "刷新" asks the server again and, answered, the error stays away.
void tst_OrgLoadPrompt::failedFirstOrganisationLoadOffersTheReload() {
    setApiUserId(QStringLiteral("u-wiring"));
    setUserId(QStringLiteral("u-wiring"));
    initApiUrls();
    const QString sync = QStringLiteral("/qtask/proxy/comp/list_dept_member/sync.json");
    m_api.scriptSequence(sync, {HttpTestReply::json("{\"result\":1,\"msg\":\"busy\"}"),
                                HttpTestReply::json("{\"result\":0,\"msg\":\"ok\",\"continue\":0}")});
    auto* panel = qobject_cast<OperatePanelWidget*>(m_workplace->mainWindow().operatePanel());
    QVERIFY(panel);
    panel->initFunctionTree(); // as the window's start after the sign-in
    OrgTreeErrorPromptFrame* prompt = panel->mainIM()->promptFrame();
    QVERIFY(prompt->errorFrame()->isHidden());

    // The server refuses and there is no local copy to fall back on: the store cannot open.
    {
        DBOrg unreadable(QStringLiteral("wiring_unreadable"), m_dir.path(), QString());
        DBOrg* previous = TestStores::override<DBOrg>(&unreadable);
        Im_UserListManager::instance()->loadInitialData();
        QTRY_VERIFY_WITH_TIMEOUT(!prompt->errorFrame()->isHidden(), 5000);
        TestStores::override<DBOrg>(previous);
    }
    QVERIFY(prompt->loadingLabel()->isHidden());
    QVERIFY(!prompt->isHidden());
    QCOMPARE(m_api.requestsTo(sync).size(), 1);

    prompt->reloadButton()->click();
    QVERIFY(!prompt->loadingLabel()->isHidden());
    QVERIFY(prompt->errorFrame()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(Im_UserListManager::instance()->isOrgReady(), 5000);
    QCOMPARE(m_api.requestsTo(sync).size(), 2);
    QVERIFY(prompt->errorFrame()->isHidden());
}

QTEST_MAIN(tst_OrgLoadPrompt)
#include "tst_OrgLoadPrompt.moc"
