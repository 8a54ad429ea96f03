// The recent-chat side panel's prompt while the contacts hub makes its first load: loading,
// the error with "刷新" when the load fails, and the list once a reload succeeds.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "contacts/OrgTreeErrorPromptFrame.h"
#include "pages/MainIM.h"
#include "tests/contacts/HubFixture.h"
#include "tests/support/TestStores.h"

class tst_MainIM : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void failedFirstLoadOffersAReloadThatShowsTheList();
};

void tst_MainIM::failedFirstLoadOffersAReloadThatShowsTheList() {
    HubFixture f;
    Im_UserListManager* hub = f.make();
    {
        MainIM im;
        im.show();
        im.initUserList();
        OrgTreeErrorPromptFrame* prompt = im.promptFrame();
        QVERIFY(prompt->isVisible());
        QVERIFY(prompt->loadingLabel()->isVisible());
        QVERIFY(!prompt->errorFrame()->isVisible());

        hub->loadInitialData();
        f.pendingOrg.takeFirst()(ActOrgGetRsp());
        f.answerAllFirstLoad();
        QVERIFY(prompt->isVisible());
        QVERIFY(!prompt->loadingLabel()->isVisible());
        QVERIFY(prompt->errorFrame()->isVisible());

        prompt->reloadButton()->click();
        QVERIFY(prompt->loadingLabel()->isVisible());
        QVERIFY(!prompt->errorFrame()->isVisible());
        QCOMPARE(f.pendingOrg.size(), 1);
        f.answerAllFirstLoad();
        QVERIFY(!prompt->isVisible());
    }
}

QTEST_MAIN(tst_MainIM)
#include "tst_MainIM.moc"
