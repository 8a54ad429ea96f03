// Web-application views and windows: the names told to every page, base-first dispatch, the
// page addresses with encoded values, one window per address, window states, refreshes of the
// work-area page, and the editor and group requests through their hooks.
#include <QtTest>

#include <QGuiApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/GroupManager.h"
#include "contacts/GroupOperateWindow.h"
#include "tests/support/FakeGroupOperateWindow.h"
#include "tests/support/FakeWebViewServices.h"
#include "web/AppComWin.h"
#include "web/AppWebview.h"
#include "web/AppWorkForm.h"
#include "web/WebAppModule.h"

namespace {
// Builds the text that notify() takes, for example {"apiName":"close_win","params":{}}. Without
// params the key is still there, with an empty object.
QString appReq(const QString& api, const QJsonObject& params = QJsonObject()) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"apiName", api}, {"params", params}}).toJson(QJsonDocument::Compact));
}
} // namespace

// What a request causes is seen in two places: m_services records the calls the views make through
// their hooks, and windows() finds the real windows among the application's top-level widgets.
// init() empties the records and cleanup() closes the windows, so each data row starts with
// neither.
class TestAppWebview : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    FakeWebViewServices m_services;
    // Has to stay below m_services: members are made in the order of declaration, and this one is
    // built from the hooks of the fake. On destruction the module goes first, while the fake still
    // exists.
    WebAppModule m_webApps{m_services.deps()};
    // Filled by the window factory set in initTestCase, one entry for each group window asked for,
    // such as "讨论 a:2,u&1:0".
    QStringList m_opened;

    // The windows asked for, as "post 0" or "circle 2", then the discussion groups started.
    QStringList opened() const {
        // The recorded service calls come first and the groups after them, whatever their order in
        // time, so a test that mixes both cannot check their sequence.
        QStringList out;
        for (const FakeWebViewServices::Call& c : m_services.calls)
            out << c.what + QLatin1Char(' ') + c.args.join(QLatin1Char(' '));
        return out + m_opened;
    }

    // Hidden windows are left out, so a window that has been closed but not yet deleted no longer
    // counts.
    QList<AppComWin*> windows() const {
        QList<AppComWin*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<AppComWin*>(w))
                if (win->isVisible())
                    out << win;
        return out;
    }

private slots:
    void initTestCase() {
        new Qv_PublicSignal(this);
        QVERIFY(m_api.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        setApiUserId(QStringLiteral("u&1"));
        setUserId(QStringLiteral("u&1"));
        setApiToken(QStringLiteral("tok-SECRET-42"));
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"), webHtml(webRecorderPage()));
        // The factory takes the place of the real group window and writes down what it would have
        // been given: the name, then each member as id:role in the order received. A mode other
        // than ModeCreate is marked with "(managed) ", so a group opened the wrong way fails the
        // comparison.
        GroupManager::windowFactory() = [this](const GroupDetailInfo& record,
                                               const QList<GroupMemberInfo>& members, int mode, bool) {
            QStringList m;
            for (const GroupMemberInfo& p : members)
                m << QStringLiteral("%1:%2").arg(p.userId).arg(p.role);
            m_opened << (mode == GroupManager::ModeCreate ? QString() : QStringLiteral("(managed) ")) +
                            record.name + QLatin1Char(' ') + m.join(QLatin1Char(','));
            // A new group's editor closed at once: its controller ends and goes.
            auto* window = new FakeGroupOperateWindow;
            window->cancelOnShow = true;
            return window;
        };
    }

    // The factory holds a pointer to this test object and is kept outside of it, so it has to be
    // cleared before the object goes.
    void cleanupTestCase() { GroupManager::windowFactory() = nullptr; }

    void init() {
        m_services.clear();
        m_opened.clear();
    }

    void cleanup() {
        for (AppComWin* w : windows())
            w->close();
        // close() may leave the deletion to the event loop. Carrying it out here keeps the windows
        // of one row from reaching the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void everyPageLearnsAllNames() {
        AppWebview view(WebAppPost, m_services.deps());
        const QStringList names = view.allApiNames();
        // The view's own 13 names come first and in this order. The other 19 of the 32 are only
        // counted, so a request added to or taken from the view or its base changes the total here
        // and in the check of what the page was sent.
        QCOMPARE(names.mid(0, 13), (QStringList{"batch_download_files", "config_card_punch", "create_new_kpi",
                                                "create_new_post", "download_template", "excelSuccess",
                                                "get_document_center_attachment", "open_webview_win",
                                                "refresh_preview", "start_discussions", "uploadBatchFile",
                                                "upload_files", "view_doc_center_log"}));
        QCOMPARE(names.size(), 32);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        QTRY_VERIFY_WITH_TIMEOUT(view.isLoaded(), 8000);
        const QString calls = webCalls(view);
        QVERIFY(calls.startsWith(QStringLiteral("getClientData:")));
        // The prefix "getClientData:" is 14 characters long, and what follows it has to be one
        // JSON document. A second recorded call behind it would make the parsing fail and the
        // count come out as 0.
        const QJsonObject sent = QJsonDocument::fromJson(calls.mid(14).toUtf8()).object();
        QCOMPARE(sent.value("allApiName").toArray().size(), 32);
    }

    void baseNamesWinAndUnknownNamesFail() {
        AppWebview view(WebAppPost, m_services.deps());
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        QVERIFY(view.notify(appReq("close_win")));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!view.notify(appReq("no_such_request")));
        // False is the answer to a name nobody handles. Text that does not parse still counts as
        // handled, and so does a batch download whose params name no files.
        QVERIFY(view.notify(QStringLiteral("not json")));
        QVERIFY(view.notify(appReq("batch_download_files")));
    }

    void addressesEncodeEveryValue_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tail");
        // Taken after initTestCase has set the user u&1 and the token, so it matches what the
        // addresses under test are built from. The user id has to show up as u%261.
        const QString common = appendCommonQuery();
        QTest::newRow("post") << int(WebAppPost)
                              << "qtask/face/modules/post/index.html" + common + "&userID=u%261";
        QTest::newRow("documents") << int(WebAppDocCenter)
                                   << "qtask/html/quorvaneQT/document_center/list.html" + common +
                                          "&user_id=u%261";
        QTest::newRow("crm") << int(WebAppCrm) << "qtask/face/modules/crm/index.html" + common + "#custom";
        QTest::newRow("dashboard has no work page") << int(WebAppDashboard) << "";
    }

    void addressesEncodeEveryValue() {
        QFETCH(int, type);
        QFETCH(QString, tail);
        const QString url = WebAppModule::workPageAddress(type);
        QCOMPARE(url, tail.isEmpty() ? QString() : getApiBaseUrl(0) + tail);
    }

    // The password signs the page in from a posted form: in an address it would stay in server
    // and proxy logs and the history.
    void adminPagePostsThePasswordAndNeverLogsIt() {
        // The password needs encoding in three ways: the ampersand becomes %26, the equals sign
        // %3D, and 中 its three UTF-8 bytes %E4%B8%AD. The body expected below is the result.
        setUserPassword(QStringLiteral("p&ss=中"));
        const QString url = WebAppModule::workPageAddress(WebAppAdmin);
        QVERIFY(url.contains(QStringLiteral("&is_first=2&user_id=")));
        QVERIFY(!url.contains(QStringLiteral("password")));
        QVERIFY(url.endsWith(QStringLiteral("&user_uuid=u%261")));
        AppWorkForm form(WebAppAdmin, m_services.deps());
        m_api.script(QStringLiteral("/qtask/admin/index.html"), webHtml(webRecorderPage()));
        form.loadAppPage();
        QTRY_VERIFY_WITH_TIMEOUT(form.view()->isLoaded(), 8000);
        const QList<HttpTestRequest> asked = m_api.requestsTo(QStringLiteral("/qtask/admin/index.html"));
        // Exactly one request is expected, so the page must not be fetched once without the form
        // and then again with it.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QByteArray("POST"));
        QCOMPARE(asked.first().body, QByteArray("password=p%26ss%3D%E4%B8%AD"));
        QVERIFY(!asked.first().rawTarget.contains("password"));
        // Never to another host than the configured one.
        QVERIFY(WebAppModule::adminPageForm(QStringLiteral("http://elsewhere.example/qtask/admin/index.html"))
                    .isEmpty());
        // The same address with another scheme gets no form either. The replacement works on a
        // copy, because QString::replace changes the string it is called on.
        QVERIFY(
            WebAppModule::adminPageForm(QString(url).replace(QStringLiteral("http"), QStringLiteral("ftp")))
                .isEmpty());
        // The first check proves that the load was logged at all. Without it, the checks for
        // missing text would also pass on an empty log. The password is looked for both as typed
        // and as encoded.
        const QString logs = webAllLogText();
        QVERIFY(logs.contains(QStringLiteral("admin/index.html")));
        QVERIFY(!logs.contains(QStringLiteral("p%26ss")));
        QVERIFY(!logs.contains(QStringLiteral("p&ss")));
        QVERIFY(!logs.contains(QStringLiteral("tok-SECRET-42")));
    }

    void kpiTypeIsEncoded() {
        AppWebview view(WebAppKpi, m_services.deps());
        // Left as it is, the value 2&evil=1 would give the page a second parameter named evil.
        // Encoded, it stays one value, 2%26evil%3D1, and the user id still follows it.
        QVERIFY(view.notify(appReq("create_new_kpi", {{"kpitype", "2&evil=1"}})));
        QCOMPARE(windows().size(), 1);
        const QString url =
            windows().first()->view()->page()->mainFrame()->requestedUrl().toString(QUrl::FullyEncoded);
        QVERIFY2(url.contains(QStringLiteral("&kpitype=2%26evil%3D1&userID=u%261")), qPrintable(url));
        QCOMPARE(windows().first()->windowTitle(), QStringLiteral("新建考核表"));
    }

    void uniqueWindows_data() {
        QTest::addColumn<QJsonValue>("isUnique");
        QTest::addColumn<int>("count");
        QTest::newRow("unique") << QJsonValue(1) << 1;
        QTest::newRow("unique as text") << QJsonValue("1") << 1;
        QTest::newRow("not unique") << QJsonValue(0) << 2;
        // A null value makes the test leave the key out of the request altogether, so this row is
        // about a missing isUnique and not about one that is null.
        QTest::newRow("absent") << QJsonValue() << 2;
    }

    void uniqueWindows() {
        QFETCH(QJsonValue, isUnique);
        QFETCH(int, count);
        AppWebview view(WebAppProject, m_services.deps());
        QJsonObject p{{"url", "qtask/face/modules/post/index.html"}, {"title", "项目详情"}};
        if (!isUnique.isNull())
            p.insert("isUnique", isUnique);
        // The same request is sent twice. With isUnique as 1 or "1" the second must end up in the
        // first window, and otherwise it opens another one at the same address.
        QVERIFY(view.notify(appReq("open_webview_win", p)));
        QVERIFY(view.notify(appReq("open_webview_win", p)));
        QCOMPARE(windows().size(), count);
        QCOMPARE(windows().first()->windowTitle(), QStringLiteral("项目详情"));
        QVERIFY(windows().first()->view()->page()->mainFrame()->requestedUrl().toString().startsWith(
            m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html")));
    }

    // The main menu's template editor and a project's detail: one window each, reused.
    void templateEditorAndProjectDetailWindows() {
        WebAppModule* module = WebAppModule::instance();
        AppComWin* editor = module->openKpiTemplateEditor();
        // The second call has to return the same pointer, so asking for the editor again brings
        // back the open window instead of a copy.
        QCOMPARE(module->openKpiTemplateEditor(), editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("编辑考核模板"));
        const QString editorUrl = editor->view()->page()->mainFrame()->requestedUrl().toString();
        QVERIFY2(editorUrl.startsWith(m_api.baseUrl() +
                                      QStringLiteral("/qtask/html/quorvaneQT/kpi/kpi_modal_ui.html?")),
                 qPrintable(editorUrl));
        QVERIFY2(editorUrl.endsWith(QStringLiteral("&userID=u%261")), qPrintable(editorUrl));
        AppComWin* project =
            module->openProjectDetail(QStringLiteral("P-01&x"), QStringLiteral("协同平台二期"));
        QCOMPARE(module->openProjectDetail(QStringLiteral("P-01&x"), QStringLiteral("协同平台二期")),
                 project);
        QCOMPARE(project->windowTitle(), QStringLiteral("协同平台二期"));
        QVERIFY(project->isFrameMaximized());
        const QString projectUrl = project->view()->page()->mainFrame()->requestedUrl().toString();
        QVERIFY2(projectUrl.contains(QStringLiteral("/qtask/html/quorvaneQT/project/detail.html?")),
                 qPrintable(projectUrl));
        // The project id P-01&x is encoded and comes last. The check can use toString() because
        // QUrl keeps %26 in a query as it is: decoding it would change where the parameter ends.
        QVERIFY2(projectUrl.endsWith(QStringLiteral("&userID=u%261&project_id=P-01%26x")),
                 qPrintable(projectUrl));
        // Another project id gives another address and therefore a window of its own.
        QVERIFY(module->openProjectDetail(QStringLiteral("P-02"), QStringLiteral("华东渠道拓展")) != project);
    }

    void closedUniqueWindowIsMadeAnew() {
        AppComWin* first = WebAppModule::instance()->openAppWindow(
            WebAppPost, QStringLiteral("qtask/face/modules/post/index.html"), QStringLiteral("a"), true,
            QString());
        QPointer<AppComWin> guard(first);
        first->close();
        // Waits until the closed window is really gone, so the next call cannot be answered with
        // it.
        QTRY_VERIFY(!guard);
        AppComWin* second = WebAppModule::instance()->openAppWindow(
            WebAppPost, QStringLiteral("qtask/face/modules/post/index.html"), QStringLiteral("b"), true,
            QString());
        // The title tells the windows apart. Comparing the pointers would prove nothing, since the
        // new window may be allocated at the address of the old one.
        QCOMPARE(second->windowTitle(), QStringLiteral("b"));
    }

    // A size is given as two percentages of the available screen, width*height. Neither 0 nor 100
    // is accepted, and one bad half refuses the whole text: 50*100 does not even set the width.
    void windowStates_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("resized");
        QTest::newRow("percentages") << "50*40" << true;
        QTest::newRow("zero") << "0*50" << false;
        QTest::newRow("hundred") << "50*100" << false;
        QTest::newRow("not numbers") << "a*b" << false;
        QTest::newRow("three parts") << "10*10*10" << false;
        QTest::newRow("normal") << "normal" << false;
    }

    void windowStates() {
        QFETCH(QString, state);
        QFETCH(bool, resized);
        QWidget w;
        w.setGeometry(10, 20, 300, 200);
        const QRect before = w.geometry();
        WebAppModule::applyWinState(&w, state);
        if (!resized) {
            QCOMPARE(w.geometry(), before);
            return;
        }
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // Follows the same float arithmetic and cutting to whole pixels as the window code, as
        // rounding could differ by one pixel. On an available area of 1920 by 1040, the state
        // 50*40 gives 960 by 416, placed at 480, 312.
        const int width = int(avail.width() * 0.5f);
        const int height = int(avail.height() * 0.4f);
        QCOMPARE(w.geometry(), QRect(int((avail.width() - width) / 2.0), int((avail.height() - height) / 2.0),
                                     width, height));
    }

    // The refresh comes from a third view, as from a separate window, and has to find the
    // work-area page of its own application type. Neither form has loaded a page, so the script
    // waits in the queue, where it can be read: the name reloadList has become the call
    // reloadList();.
    void refreshReachesOnlyTheSameApplication() {
        AppWorkForm kpi(WebAppKpi, m_services.deps());
        AppWorkForm post(WebAppPost, m_services.deps());
        AppWebview window(WebAppKpi, m_services.deps());
        QVERIFY(window.notify(appReq("refresh_preview", {{"function", "reloadList"}})));
        QCOMPARE(kpi.view()->queuedScripts(), QStringList{"reloadList();"});
        QVERIFY(post.view()->queuedScripts().isEmpty());
    }

    void editorsAndGroups_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("opened");
        QTest::newRow("notice") << appReq("create_new_post", {{"type", "NOTICE"}}) << "circle 1";
        QTest::newRow("activity") << appReq("create_new_post", {{"type", "ACTIVITY"}}) << "circle 3";
        // The type is matched by its exact letters, and whatever is not recognised falls back to
        // the ordinary post editor.
        QTest::newRow("lower case is a post") << appReq("create_new_post", {{"type", "notice"}}) << "post 0";
        // The members c, a, u&1, b are sorted and given role 2. The user is taken out of the list
        // and put last with role 0, so nobody appears twice.
        QTest::newRow("group sorted, me creator")
            << appReq("start_discussions", {{"name", "讨论"}, {"members", QJsonArray{"c", "a", "u&1", "b"}}})
            << "讨论 a:2,b:2,c:2,u&1:0";
        QTest::newRow("group of me alone") << appReq("start_discussions", {{"name", "x"}}) << "x u&1:0";
    }

    void editorsAndGroups() {
        QFETCH(QString, request);
        // This local hides the member function of the same name, which is why the comparison below
        // has to write this->opened(). Comparing the whole list also shows that nothing else was
        // opened.
        QFETCH(QString, opened);
        AppWebview view(WebAppPost, m_services.deps());
        QVERIFY(view.notify(request));
        // The group's editor opens from the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(this->opened(), QStringList{opened}, 3000);
    }

    void dashboardButtonOpensOneMaximisedWindow() {
        WebAppModule::instance()->openDashboard();
        WebAppModule::instance()->openDashboard();
        // Both calls have to end in one window. The dashboard has its own address here, although
        // workPageAddress() gives none for it.
        QCOMPARE(windows().size(), 1);
        AppComWin* win = windows().first();
        QCOMPARE(win->windowTitle(), QStringLiteral("仪表盘"));
        const QString url = win->view()->page()->mainFrame()->requestedUrl().toString();
        QVERIFY2(url.startsWith(getApiBaseUrl(0) +
                                QStringLiteral("qtask/face/modules/analyze/index.html?app_key=")),
                 qPrintable(url));
        QCOMPARE(win->geometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    }

    // A work-area page hidden because another module was chosen lets its view go, unless
    // something started from it still needs it; the next load makes it anew.
    void hiddenPageLetsItsViewGo_data() {
        // The column running names what is going on when the page is hidden: "agent" an open
        // request, "print" a print view, "window" the whole window hidden instead of the page. The
        // column kept says whether the view has to survive that.
        QTest::addColumn<int>("appType");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("kept");
        QTest::newRow("nothing running") << int(WebAppKpi) << "" << false;
        QTest::newRow("request without its answer yet") << int(WebAppKpi) << "agent" << true;
        QTest::newRow("print view open") << int(WebAppProject) << "print" << true;
        QTest::newRow("system management, loaded once") << int(WebAppAdmin) << "" << true;
        QTest::newRow("main window hidden, not another module") << int(WebAppCrm) << "window" << true;
    }
    void hiddenPageLetsItsViewGo() {
        QFETCH(int, appType);
        QFETCH(QString, running);
        QFETCH(bool, kept);
        // The server is scripted by path, so the query and the fragment are taken off the address
        // first.
        m_api.script(QUrl(WebAppModule::workPageAddress(appType)).path(), webHtml(webRecorderPage()));
        // The answer is held back, so the request is still open when the page is hidden.
        HttpTestReply silent = HttpTestReply::json("{}");
        silent.stallAfter = 0;
        m_api.script(QStringLiteral("/qtask/silent.json"), silent);
        QWidget window;
        // Page 0 is blank and page 1 holds the form. Switching to page 0 hides the form while its
        // window stays visible, which is how choosing another module looks to it. Hiding the
        // window leaves the form the chosen page.
        auto* stack = new QStackedWidget(&window);
        stack->addWidget(new QWidget);
        auto* holder = new QWidget;
        auto* form = new AppWorkForm(appType, m_services.deps(), holder);
        stack->addWidget(holder);
        stack->setCurrentIndex(1);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form->loadAppPage();
        QTRY_VERIFY_WITH_TIMEOUT(form->view()->isLoaded(), 8000);
        QPointer<AppWebview> first = form->view();
        if (running == QLatin1String("agent"))
            QVERIFY(first->notify(appReq("client_http_agent", {{"url", "/silent.json"}, {"type", "post"}})));
        if (running == QLatin1String("print"))
            QVERIFY(first->notify(QStringLiteral(
                R"({"apiName":"print_html","params":"/qtask/face/modules/post/index.html"})")));
        if (running == QLatin1String("window"))
            window.hide();
        else
            stack->setCurrentIndex(0);
        // Gives work put off to the event loop time to run, then carries out the deletions it
        // asked for. Without both steps a view that is to be let go could still be found alive.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!first.isNull(), kept);
        // The form has to agree with what happened: once the view is gone its pointer must be null
        // and not dangling.
        QCOMPARE(form->view() != nullptr, kept);
        // Chosen again: loaded, in a view of its own if the old one went.
        window.show();
        stack->setCurrentIndex(1);
        form->loadAppPage();
        QVERIFY(form->view());
        QTRY_VERIFY_WITH_TIMEOUT(form->view()->isLoaded(), 8000);
        // Qt does not show a child widget that is added to a parent already visible, so a view
        // made anew has to be shown by the form itself.
        QVERIFY(form->view()->isVisible());
    }

    void attendanceProgramMissing() {
        AppWebview view(WebAppHr, m_services.deps());
        // Made before the request, so that it is in place when the message box opens.
        WebBoxCloser boxes;
        QVERIFY(view.notify(appReq("config_card_punch")));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("阔文考勤程序 未找到！")});
    }
};

QTEST_MAIN(TestAppWebview)
#include "tst_AppWebview.moc"
