// Detail tabs of the web applications: one tab per detail key, the detail page addresses, tab
// closing by the tab and by the page, the window title, the window closing with its last tab and
// the module's one window per application; the colleague-circle search window.
#include <QtTest>

#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "web/AppDetailTabWin.h"
#include "web/AppDetailWebview.h"
#include "web/CultureWallSearchWin.h"
#include "web/EWebAppType.h"
#include "web/WebAppModule.h"

// Each test builds its windows from the identity and server that initTestCase sets up once. Qt
// Test runs initTestCase before the _data functions, so the expected addresses can be put together
// from the same user, company and token values that the windows read.
class TestAppDetailTabWin : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    WebAppModule m_webApps{WebViewDeps{}};

    // Reads the address asked for rather than the one arrived at, so a page can be checked as soon
    // as its tab exists, without waiting for the load to end.
    static QString address(AppDetailWebview* page) {
        return page->page()->mainFrame()->requestedUrl().toString();
    }

private slots:
    void initTestCase() {
        // The test object owns the signal hub. QObject children are deleted after the members of
        // the derived class, so the hub outlives m_webApps and the server.
        new Qv_PublicSignal(this);
        QVERIFY(m_api.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        // The values hold an ampersand, a space, a hash and an equals sign on purpose. Put into an
        // address without encoding, api&u would end the parameter at "api" and start a new one
        // called "u", and the comparisons would fail.
        setApiUserId(QStringLiteral("api&u"));
        setUserId(QStringLiteral("api&u"));
        setAccountId(QStringLiteral("acc 1"));
        setCompanyName(QStringLiteral("云帆&贸易"));
        setCompanyId(QStringLiteral("c#9"));
        setUserPassword(QStringLiteral("pw=1&2"));
        setApiToken(QStringLiteral("tok"));
        for (const char* path :
             {"/qtask/face/modules/post/detail.html", "/qtask/html/quorvaneQT/kpi/list.html"})
            m_api.script(QString::fromLatin1(path), webHtml(webRecorderPage()));
    }

    // Windows that were closed with deleteLater are destroyed here, before the next test or data
    // row starts counting windows.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void detailAddresses_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tail");
        const QString cq = appendCommonQuery();
        // The test passes the key k&=1, so the ampersand has to become %26 and the equals sign
        // %3D.
        QTest::newRow("post by key") << int(WebAppPost)
                                     << "face/modules/post/detail.html" + cq + "&post_id=k%26%3D1";
        QTest::newRow("project ignores the key")
            << int(WebAppProject) << "html/quorvaneQT/project/list.html" + cq + "&userID=api%26u";
        QTest::newRow("report by key and user")
            << int(WebAppReport)
            << "face/modules/report/reportDetail.html" + cq + "&report_id=k%26%3D1&userID=api%26u";
        // The whole tail is compared, so a password added to the query would fail this row. In c#9
        // the hash has to become %23, because a bare one would start the fragment and cut off
        // comp_id and the user_uuid behind it.
        QTest::newRow("admin, its password posted apart")
            << int(WebAppAdmin)
            << "admin/index.html" + cq +
                   "&is_first=2&user_id=acc%201&comp_name=%E4%BA%91%E5%B8%86%26%E8%B4%B8%E6%98%93&comp_id=c%"
                   "239"
                   "&user_uuid=api%26u";
        QTest::newRow("documents") << int(WebAppDocCenter)
                                   << "html/quorvaneQT/document_center/list.html" + cq + "&user_id=api%26u";
        QTest::newRow("kpi") << int(WebAppKpi) << "html/quorvaneQT/kpi/list.html" + cq + "&userID=api%26u";
        // The fragment has to come after the common query, since whatever follows the hash is not
        // sent to the server.
        QTest::newRow("crm") << int(WebAppCrm) << "face/modules/crm/index.html" + cq + "#custom";
        QTest::newRow("finance has none") << int(WebAppFinance) << "";
        QTest::newRow("dashboard has none") << int(WebAppDashboard) << "";
        QTest::newRow("unknown has none") << 42 << "";
    }

    void detailAddresses() {
        QFETCH(int, type);
        QFETCH(QString, tail);
        // An empty tail means that no address at all is expected. Without this choice the expected
        // value would be the base address plus "qtask/".
        QCOMPARE(AppDetailTabWin::detailAddress(type, QStringLiteral("k&=1")),
                 tail.isEmpty() ? QString() : getApiBaseUrl(0) + QStringLiteral("qtask/") + tail);
    }

    void sameKeyOpensOnce() {
        AppDetailTabWin win(WebAppPost, WebViewDeps{});
        win.addDetail(QStringLiteral("p1"), QStringLiteral("第一帖"));
        win.addDetail(QStringLiteral("p2"), QStringLiteral("第二帖"));
        QCOMPARE(win.tabs()->currentIndex(), 1);
        // The key decides, not the title: asking for p1 again selects tab 0 and keeps its first
        // title, and the count stays at 2.
        win.addDetail(QStringLiteral("p1"), QStringLiteral("改了标题"));
        QCOMPARE(win.tabs()->count(), 2);
        QCOMPARE(win.pages().size(), 2);
        QCOMPARE(win.tabs()->currentIndex(), 0);
        QCOMPARE(win.tabs()->tabText(0), QStringLiteral("第一帖"));
        QCOMPARE(win.windowTitle(), QStringLiteral("第一帖"));
        QCOMPARE(win.pages().first()->detailKey(), QStringLiteral("p1"));
        QVERIFY(address(win.pages().first()).contains(QStringLiteral("post_id=p1")));
        // Every detail page is told the client's request names once it has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(win.pages().first()->isLoaded(), 8000);
        QVERIFY(webCalls(*win.pages().first()).startsWith(QStringLiteral("getClientData:{\"allApiName\":[")));
    }

    // The KPI address carries no key, so a and b lead to the same page. They still get two tabs,
    // because tabs are told apart by key and not by address.
    void keysOfAKeylessAddressStillOpenTabsOfTheirOwn() {
        AppDetailTabWin win(WebAppKpi, WebViewDeps{});
        win.addDetail(QStringLiteral("a"), QStringLiteral("A"));
        win.addDetail(QStringLiteral("b"), QStringLiteral("B"));
        QCOMPARE(win.tabs()->count(), 2);
        QCOMPARE(address(win.pages().at(0)), address(win.pages().at(1)));
    }

    void closingTabs() {
        AppDetailTabWin win(WebAppPost, WebViewDeps{});
        // The window has to be visible first, or the last check, that closing the final tab hides
        // it, would hold from the start.
        win.show();
        QSignalSpy closed(&win, &ComWidget::sigWinClosed);
        for (const QString& k : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            win.addDetail(k, QStringLiteral("帖") + k);
        win.slotCloseTab(7); // no such tab
        QCOMPARE(win.tabs()->count(), 3);
        win.slotCloseTab(-1); // the current one, the last
        QCOMPARE(win.tabs()->count(), 2);
        QCOMPARE(win.windowTitle(), QStringLiteral("帖2"));
        QVERIFY(win.titleBar());
        // The page's own close request closes its tab, whatever the current tab.
        win.tabs()->setCurrentIndex(1);
        // Tab 1 is current while page 0 asks to close. A handler that closed the current tab
        // instead would leave key 1, and the next check expects key 2.
        emit win.pages().at(0)->sigCloseWin();
        QCOMPARE(win.tabs()->count(), 1);
        QCOMPARE(win.pages().first()->detailKey(), QStringLiteral("2"));
        QCOMPARE(closed.count(), 0);
        // QTabWidget only reports the wish to close and removes nothing itself, so this checks the
        // window's own handling of the signal as a click on the tab's button would.
        emit win.tabs()->tabCloseRequested(0);
        QCOMPARE(win.tabs()->count(), 0);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!win.isVisible());
    }

    void moduleKeepsOneWindowPerApplication() {
        WebAppModule* module = WebAppModule::instance();
        QPointer<AppDetailTabWin> first =
            module->openAppDetailTab(WebAppReport, QStringLiteral("周报"), QStringLiteral("r1"));
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(module->openAppDetailTab(WebAppReport, QStringLiteral("月报"), QStringLiteral("r2")),
                 first.data());
        QCOMPARE(first->tabs()->count(), 2);
        AppDetailTabWin* other =
            module->openAppDetailTab(WebAppKpi, QStringLiteral("考核"), QStringLiteral("k"));
        QVERIFY(other != first);
        other->close();
        first->close();
        // The deletion has to be carried out here, otherwise the QPointer would still hold the
        // closed window. Afterwards the module must have forgotten both windows, or its next call
        // would hand out a dead pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(!module->detailTabWindow(WebAppReport));
        QVERIFY(!module->detailTabWindow(WebAppKpi));
    }

    // The style sheet selects the tab bar by object name, so renaming it on one side only would
    // drop the style without any error.
    void tabObjectNamesForTheStyleSheet() {
        AppDetailTabWin win(WebAppPost, WebViewDeps{});
        QCOMPARE(win.tabs()->objectName(), QStringLiteral("KpiDetailSubPage"));
        QCOMPARE(win.tabs()->tabBar()->objectName(), QStringLiteral("Kpi_tabBar"));
        QVERIFY(win.styleSheet().contains(QStringLiteral("QTabBar#Kpi_tabBar::tab:selected")));
        QVERIFY(win.tabs()->tabsClosable());
    }

    void searchWindowTakesTheKeyword() {
        CultureWallSearchWin win;
        QCOMPARE(win.windowTitle(), QStringLiteral("同事圈搜索"));
        win.search(QStringLiteral("例会"));
        QCOMPARE(win.keyword(), QStringLiteral("例会"));
    }
};

QTEST_MAIN(TestAppDetailTabWin)
#include "tst_AppDetailTabWin.moc"
