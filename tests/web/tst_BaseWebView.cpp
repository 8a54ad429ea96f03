// The base view against a page of the API host: the call convention and the queue, reloads of
// a failing page, the dispatch of the page's requests, agent answers, the cache file, the
// attachment count limits and windows, and printing.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <vector>

#include "WebTestEnv.h"
#include "app/HeapTrim.h"
#include "app/Qv_PublicSignal.h"
#include "tests/support/FakeCacheRelease.h"
#include "tests/support/FakeWebViewServices.h"
#include "transfer/AttachWindow.h"
#include "web/BaseWebView.h"
#include "web/PageScript.h"
#include "web/WebOrigin.h"

namespace {
class FakeAttachWindow : public AttachWindow {
public:
    // The saved list becomes the starting content, so getAttachList returns exactly what the view
    // handed over until a path is added.
    FakeAttachWindow(const QString& key, const QList<AttachItemInfo>& saved)
        : AttachWindow(key), files(saved) {}
    void addLargeFiles(const QStringList& paths) override {
        // Name and size are read from disk through QFileInfo. A path that does not exist still
        // gives an entry, with size 0, and nothing is reported.
        for (const QString& p : paths) {
            AttachItemInfo a;
            a.localPath = p;
            a.name = QFileInfo(p).fileName();
            a.fileSize = QFileInfo(p).size();
            files.append(a);
        }
        // Kept apart from files, so that paths added later can be told from the entries the window
        // was opened with.
        added += paths;
    }
    QList<AttachItemInfo> getAttachList() const override { return files; }
    QList<AttachItemInfo> files;
    QStringList added;
};

// Builds the compact request text that notify takes. Without params it still sends an empty
// object: req("close_win") gives {"apiName":"close_win","params":{},"type":"x"}, with the keys
// sorted by QJsonObject. Requests whose params are a plain string have to be written by hand, as
// in the print test.
QString req(const QString& api, const QJsonObject& params = QJsonObject()) {
    QJsonObject o{{"apiName", api}, {"type", "x"}, {"params", params}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

// One local server, one set of fake services and the window factory serve all test functions,
// while each function builds its own views. What the server and the log have gathered therefore
// carries over from one function to the next, and several tests take a count first and compare
// against it.
class TestBaseWebView : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    FakeWebViewServices m_services;
    // Non-owning pointers, filled by the factory set in initTestCase. An entry dangles once its
    // window has been deleted, so a test that closes a window watches it through a QPointer
    // instead.
    QList<FakeAttachWindow*> m_windows;

    // Meaningful only once the server has been started, as the address comes from it.
    QString pageUrl() const {
        return m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html");
    }
    // Spins the event loop until the page has loaded, and returns false after 8 seconds without
    // success. Wrap it in QVERIFY, or a failed load shows up only as odd results further on. Calls
    // queued on the view before this have run by the time the tests read the page's record.
    bool open(BaseWebView& view) {
        view.loadUrl(pageUrl());
        return QTest::qWaitFor([&]() { return view.isLoaded(); }, 8000);
    }

private slots:
    void initTestCase() {
        new Qv_PublicSignal(this);
        QVERIFY(m_api.start());
        // The server has to be running first, because its host and port are what the client is
        // pointed at. Views and the data functions rely on this address, so it is set before any
        // of them runs.
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"), webHtml(webRecorderPage()));
        // The connection is closed without an answer, which makes every load of the hr page fail.
        // The two tests of failing pages depend on it.
        HttpTestReply dead;
        dead.closeWithoutReply = true;
        m_api.script(QStringLiteral("/qtask/face/modules/hr/index.html"), dead);
        // Replaces the real window with the fake one and records each window made, so a test can
        // count them. The last two parameters of the factory are ignored here.
        AttachWindow::maker() = [this](const QString& key, const QList<AttachItemInfo>& saved, bool, int) {
            auto* w = new FakeAttachWindow(key, saved);
            m_windows.append(w);
            return w;
        };
    }

    // The factory holds a lambda that captured this object, so it is dropped before the object
    // goes away.
    void cleanupTestCase() { AttachWindow::maker() = nullptr; }

    // Qt Test runs this before each test function and again before each data row, so the recorded
    // service calls and windows always belong to the current row alone. The windows themselves are
    // not deleted here.
    void init() {
        m_services.clear();
        m_windows.clear();
    }

    // Every finished page load asks for a heap trim that first lets the web engine's caches go;
    // the loads of one burst share one trim, and the caches go just before it, so that what they
    // held is in it. First of the functions, so that no trim of an earlier page load is pending.
    void pageLoadsLetTheEngineCachesGoOncePerTrim() {
        // Declared before the views, so it is destroyed after them and no view is left holding a
        // pointer to a dead object.
        FakeCacheRelease release;
        m_services.memory = &release;
        std::vector<std::unique_ptr<BaseWebView>> views;
        for (int i = 0; i < 3; ++i)
            views.push_back(std::make_unique<BaseWebView>(m_services.deps()));
        // The views took their dependencies when they were built. Clearing the pointer now keeps
        // the local object out of the views that later tests create.
        m_services.memory = nullptr;
        // The trim counter runs for the whole process, so only its growth is compared.
        const int trimsBefore = HeapTrim::trims();
        // All loads are started before any is waited for, so that they fall into one burst.
        // Loading and waiting view by view could spread them over more than one trim.
        for (const auto& view : views)
            view->loadUrl(pageUrl());
        for (const auto& view : views)
            QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 8000);
        // All pages are loaded, but the trim is delayed, so the caches must not have been released
        // yet.
        QCOMPARE(release.calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trimsBefore + 1, HeapTrim::kDelayMs + 3000);
        QCOMPARE(release.calls, 1);
        // The fake notes how many trims had run when it was called. Seeing the old count there
        // proves that the release came before the trim and not after it.
        QCOMPARE(release.trimsAtCall, trimsBefore);
    }

    // The argument travels as base64 of its UTF-8 bytes inside single quotes. That alphabet has no
    // quote, bracket or semicolon, so no text can end the literal early. The character 中 is the
    // bytes E4 B8 AD, which encode to 5Lit. An empty argument gives a call with no argument at
    // all, not one with an empty string.
    void callConvention_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("script");
        QTest::newRow("no argument") << "f"
                                     << ""
                                     << "f();";
        QTest::newRow("one letter") << "f"
                                    << "a"
                                    << "f('YQ==');";
        QTest::newRow("quote cannot break out") << "f"
                                                << "');alert(1);//"
                                                << "f('Jyk7YWxlcnQoMSk7Ly8=');";
        QTest::newRow("chinese") << "g"
                                 << "中"
                                 << "g('5Lit');";
    }

    void callConvention() {
        QFETCH(QString, function);
        QFETCH(QString, argument);
        QFETCH(QString, script);
        BaseWebView view{m_services.deps()};
        // No page is loaded, so the call returns an invalid value and the script waits in the
        // queue, where its exact text can be compared.
        QVERIFY(!view.callJsFunction(function, argument).isValid());
        QCOMPARE(view.queuedScripts(), QStringList{script});
    }

    // The recorder page logs the decoded argument as name:text, so a wrong character set or a
    // second round of encoding would show in the compared line.
    void objectsArriveAsUtf8JsonOnce() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        view.callJsFunctionWithObject(QStringLiteral("rec"), QJsonObject{{"名", "值"}});
        QCOMPARE(webCalls(view), QString::fromUtf8("rec:{\"名\":\"值\"}"));
    }

    // Values that are legal in JSON but awkward inside a script. U+2028 and U+2029, for example,
    // ended a line within a string literal in older JavaScript, although JSON allows them
    // unescaped.
    void jsonArrivesAsTheSameObject_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("line separators") << QString::fromUtf8("a\u2028b\u2029c");
        QTest::newRow("quotes and a closing call") << QStringLiteral("x\"); alert(1); ('\\");
        QTest::newRow("markup and controls") << QStringLiteral("</script><p>\n\t\r\x01");
        QTest::newRow("chinese") << QStringLiteral("中文");
    }

    // A literal the page could not parse, or one that ends early, would lose the mail or run text.
    void jsonArrivesAsTheSameObject() {
        QFETCH(QString, value);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        // keep reads o.v, which works only if the page receives a real object. Had it received
        // JSON text, o.v would be undefined and the comparison below would fail.
        view.evaluateJs(QStringLiteral("window.got = ''; function keep(o) { window.got = o.v; }"));
        view.callJsFunctionWithJson(QStringLiteral("keep"),
                                    PageScript::compactJson(QJsonObject{{"v", value}}));
        QCOMPARE(view.evaluateJs(QStringLiteral("window.got")).toString(), value);
    }

    // Plain scripts and function calls must share one queue. With two queues, the script in the
    // middle would run before or after both calls and the recorded order would change.
    void callsBeforeLoadRunInOrderAfterIt() {
        BaseWebView view{m_services.deps()};
        view.callJsFunction(QStringLiteral("rec"), QStringLiteral("1"));
        QVERIFY(!view.evaluateJs(QStringLiteral("rec(btoa('2'));")).isValid());
        view.callJsFunction(QStringLiteral("rec"), QStringLiteral("3"));
        QCOMPARE(view.queuedScripts().size(), 3);
        QCOMPARE(view.queuedScripts().at(1), QString("rec(btoa('2'));"));
        QVERIFY(open(view));
        QCOMPARE(webCalls(view), QString("rec:1\nrec:2\nrec:3"));
        QVERIFY(view.queuedScripts().isEmpty());
        // Three calls were queued, yet the line must report 0, so it has to be written after the
        // queue has been run.
        QVERIFY(webAllLogText().contains(
            QStringLiteral("[webview] loaded: succ %1 m_jsFuncList.count=0").arg(pageUrl())));
    }

    void failingPageIsReloadedFourTimesAndLoggedOnce() {
        BaseWebView view{m_services.deps()};
        view.callJsFunction(QStringLiteral("rec"), QStringLiteral("kept"));
        view.callJsFunction(QStringLiteral("rec"), QStringLiteral("kept2"));
        // Attached before loadUrl so that the first failure is counted too.
        QSignalSpy finished(view.page()->mainFrame(), &QWebFrame::loadFinished);
        // The query carries a password, which must not appear in the log line about the failure.
        const QString url =
            m_api.baseUrl() + QStringLiteral("/qtask/face/modules/hr/index.html?password=hunter2");
        const QString failLine = QStringLiteral("[webview] loaded: fail ");
        // The log text covers the whole run, so earlier failures are counted first and only the
        // difference matters.
        const int linesBefore = webAllLogText().count(failLine);
        view.loadUrl(url);
        QVERIFY(QTest::qWaitFor([&]() { return webAllLogText().count(failLine) > linesBefore; }, 15000));
        // Leaves time for a surplus reload or a second failure line to turn up; without it the
        // exact counts below could pass too early.
        QTest::qWait(200);
        // The first load and four reloads, all failed.
        QCOMPARE(finished.count(), 5);
        for (const auto& args : finished)
            QCOMPARE(args.first().toBool(), false);
        QCOMPARE(view.loadRetries(), 4);
        const QString log = webAllLogText();
        QCOMPARE(log.count(failLine), linesBefore + 1);
        // Failed loads must not use up the queue: both calls are still waiting.
        QVERIFY(log.contains(QStringLiteral("m_jsFuncList.count=2")));
        QVERIFY(!log.contains(QStringLiteral("hunter2")));
        QVERIFY(!view.isLoaded());

        // A new address starts counting again, and the queued calls run on it.
        QVERIFY(open(view));
        QCOMPARE(view.loadRetries(), 0);
        QCOMPARE(webCalls(view), QString("rec:kept\nrec:kept2"));
    }

    void failedRepliesAreLoggedOnceWhateverTheNumberOfViews() {
        // Views share one network manager; another open view must not log this view's failures.
        BaseWebView bystander{m_services.deps()};
        BaseWebView view{m_services.deps()};
        QSignalSpy finished(view.page()->mainFrame(), &QWebFrame::loadFinished);
        // Characters 1 to 8 of the UUID text skip the opening brace and give eight hex digits.
        // They make the address unique, so its log lines can be counted without a starting count.
        const QString url = m_api.baseUrl() + QStringLiteral("/qtask/face/modules/hr/index.html?marker=%1")
                                                  .arg(QUuid::createUuid().toString().mid(1, 8));
        const QString errorLine = QStringLiteral("[webview] error url=") + url;
        const QString failLine = QStringLiteral("[webview] loaded: fail ") + url;
        view.loadUrl(url);
        QVERIFY(QTest::qWaitFor([&]() { return webAllLogText().contains(failLine); }, 15000));
        QTest::qWait(200);
        QCOMPARE(finished.count(), 5);
        // One error line for each failed load, five in all. If the bystander logged them as well,
        // there would be ten.
        QCOMPARE(webAllLogText().count(errorLine), finished.count());
    }

    // handled is what notify returns, and hook is the list of service calls it caused. A row with
    // true and an empty hook is a request that was recognised but led to no service call, which is
    // how refusals appear. Text that is not JSON counts as handled, while valid JSON that is no
    // object, or has an unknown name, does not.
    void dispatch_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("hook");
        QTest::newRow("not json") << "{apiName:" << true << "";
        QTest::newRow("array") << "[1,2]" << false << "";
        QTest::newRow("unknown name") << req("nothing_here") << false << "";
        QTest::newRow("create task") << req("create_task") << true << "newTask 7";
        QTest::newRow("source image")
            << req("view_source_image", {{"url", "http://x/a.png"}}) << true << "resource http://x/a.png";
        // The relative address is joined to the API base, and ../../f.doc is cut down to f.doc, so
        // the page cannot choose a folder. The request names no file id, so a fresh one is made,
        // shown as *.
        QTest::newRow("download relative")
            << req("download_file", {{"url", "qtask/f.doc"}, {"name", "../../f.doc"}}) << true
            << QStringLiteral("save %1qtask/f.doc * f.doc 0 3").arg(getApiBaseUrl(0));
        QTest::newRow("download absolute") << req("download_file", {{"url", "https://h/f"}, {"name", "f"}})
                                           << true << "save https://h/f * f 0 3";
        QTest::newRow("attachment download keeps only the base name")
            << req("get_attachment", {{"action", "download"},
                                      {"url", "http://h/x"},
                                      {"fileid", "9"},
                                      {"filename", "../../.bashrc"},
                                      {"filesize", "12"}})
            << true << "save http://h/x 9 .bashrc 12 1";
        QTest::newRow("attachment open of a remote file")
            << req("get_attachment",
                   {{"action", "open"}, {"url", "http://h/x"}, {"fileid", "9"}, {"filename", "a.txt"}})
            << true << "open http://h/x 9 a.txt 0 1";
        QTest::newRow("attachment open of a system file refused")
            << req("get_attachment",
                   {{"action", "open"}, {"url", "/etc/passwd"}, {"fileid", "9"}, {"filename", "a"}})
            << true << "";
        // The address is acceptable here; the id alone causes the refusal.
        QTest::newRow("attachment open with a path as id refused")
            << req("get_attachment",
                   {{"action", "open"}, {"url", "http://h/x"}, {"fileid", "../.."}, {"filename", "a"}})
            << true << "";
        QTest::newRow("unknown attachment action")
            << req("get_attachment", {{"action", "run"}}) << true << "";
        // A link to a download path on the API host becomes a save, with the file name taken from
        // the last part of the path.
        QTest::newRow("server file link")
            << req("click_hyperlinks",
                   {{"href", "http://" + m_api.hostAndPort() + "/qtask/api/file/down/r.pdf"}})
            << true << "save http://" + m_api.hostAndPort() + "/qtask/api/file/down/r.pdf * r.pdf 0 3";
        QTest::newRow("script link refused")
            << req("click_hyperlinks", {{"href", "javascript:alert(1)"}}) << true << "";
        QTest::newRow("file link refused")
            << req("click_hyperlinks", {{"href", "file:///bin/sh"}}) << true << "";
    }

    // The view is never loaded, so these requests are dispatched without a page.
    void dispatch() {
        QFETCH(QString, request);
        QFETCH(bool, handled);
        QFETCH(QString, hook);
        BaseWebView view{m_services.deps()};
        QCOMPARE(view.notify(request), handled);
        QStringList seen;
        for (const FakeWebViewServices::Call& c : m_services.calls) {
            QStringList args = c.args;
            // Fresh file ids are new UUIDs: shown as "*".
            if (args.size() > 1 && QUuid(QStringLiteral("{%1}").arg(args[1])).isNull() == false)
                args[1] = QStringLiteral("*");
            // Each call becomes one string and all are joined with a bar, so an unexpected second
            // call fails the comparison as surely as a wrong argument does.
            seen << (c.what + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
        }
        QCOMPARE(seen.join(QLatin1Char('|')), hook);
    }

    // The link_to request splits by its view field: detail goes out as sigViewTaskById with the
    // id, and post as the link_to signal with title and view. A count of 1 on both spies shows
    // that neither request raised both signals.
    void signalsOfTheHub() {
        BaseWebView view{m_services.deps()};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        QSignalSpy expired(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigTokenExpired);
        QSignalSpy upgrade(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigForceUpdate);
        QSignalSpy task(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigViewTaskById);
        QSignalSpy link(Qv_PublicSignal::instance(), &Qv_PublicSignal::link_to);
        QVERIFY(view.notify(req("close_win")));
        QVERIFY(view.notify(req("token_is_overdue")));
        QVERIFY(view.notify(req("mandatory_upgrade")));
        QVERIFY(view.notify(req("link_to", {{"view", "detail"}, {"id", "t1"}, {"title", "x"}})));
        QVERIFY(view.notify(req("link_to", {{"view", "post"}, {"id", "p1"}, {"title", "标题"}})));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(expired.count(), 1);
        QCOMPARE(upgrade.count(), 1);
        QCOMPARE(task.count(), 1);
        QCOMPARE(task.first().first().toString(), QString("t1"));
        QCOMPARE(link.count(), 1);
        QCOMPARE(link.first().at(0).toString(), QString::fromUtf8("标题"));
        QCOMPARE(link.first().at(2).toString(), QString("post"));
        // Adding or removing a request name changes this number, so it has to be updated together
        // with the table of names.
        QCOMPARE(view.apiNames().size(), 19);
    }

    // replydata is what the page should get, as compact JSON with sorted keys. A good reply passes
    // through unchanged. Any failure arrives with result 1: the server's 5 becomes 1 and keeps its
    // msg, while an unreadable reply and a lost connection each get a fixed text.
    void agentAnswers_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("dropConnection");
        QTest::addColumn<QString>("replydata");
        QTest::newRow("ok") << QByteArray("{\"result\":0,\"data\":{\"n\":1}}") << false
                            << "{\"data\":{\"n\":1},\"result\":0}";
        QTest::newRow("server error")
            << QByteArray("{\"result\":5,\"msg\":\"不行\"}") << false << "{\"msg\":\"不行\",\"result\":1}";
        QTest::newRow("not json") << QByteArray("<html>") << false
                                  << "{\"msg\":\"数据获取失败！\",\"result\":1}";
        QTest::newRow("network failure")
            << QByteArray() << true
            << "{\"msg\":\"哎呀，好像出错了！网络异常或者超时，请稍后重试。\",\"result\":1}";
    }

    void agentAnswers() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, dropConnection);
        QFETCH(QString, replydata);
        HttpTestReply r = HttpTestReply::json(reply);
        r.closeWithoutReply = dropConnection;
        m_api.script(QStringLiteral("/qtask/agent.json"), r);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        // The page sends /agent.json, but the reply is scripted under /qtask, so the view has to
        // add that prefix. The fields action, page and taskid are not interpreted; they come back
        // in the answer so that the page can match it to its request.
        QVERIFY(view.notify(req("client_http_agent", {{"url", "/agent.json"},
                                                      {"type", "post"},
                                                      {"param", "a=1"},
                                                      {"action", "act"},
                                                      {"page", "pg"},
                                                      {"taskid", "t9"}})));
        QVERIFY(QTest::qWaitFor([&]() { return webCalls(view).startsWith("getResult:"); }, 8000));
        QCOMPARE(view.pendingHttpAgentCount(), 0);
        // The recorded line is the function name, a colon and the JSON text, so the prefix is cut
        // off before parsing.
        const QJsonObject answer =
            QJsonDocument::fromJson(webCalls(view).mid(QStringLiteral("getResult:").size()).toUtf8())
                .object();
        QCOMPARE(answer.value("action").toString(), QString("act"));
        QCOMPARE(answer.value("page").toString(), QString("pg"));
        QCOMPARE(answer.value("taskid").toString(), QString("t9"));
        QVERIFY(answer.value("url").toString().endsWith("agent.json"));
        QCOMPARE(QString::fromUtf8(
                     QJsonDocument(answer.value("replydata").toObject()).toJson(QJsonDocument::Compact)),
                 replydata);
    }

    void refusedAgentNeverAnswers_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("type");
        QTest::newRow("unknown type") << "agent.json"
                                      << "PUT";
        QTest::newRow("no type") << "agent.json"
                                 << "";
    }

    void refusedAgentNeverAnswers() {
        QFETCH(QString, url);
        QFETCH(QString, type);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        // Taken after the page has loaded, because that load is itself a request to the server.
        const int before = m_api.requestCount();
        QVERIFY(view.notify(req("client_http_agent", {{"url", url}, {"type", type}})));
        // Nothing will ever answer it, so it is not kept until the view closes.
        QCOMPARE(view.pendingHttpAgentCount(), 0);
        // Gives a request sent by mistake time to reach the server before the count is compared.
        QTest::qWait(200);
        QCOMPARE(m_api.requestCount(), before);
        QCOMPARE(webCalls(view), QString());
    }

    // The value holds a semicolon, a quote and a percent sign, some of which have a meaning of
    // their own in an ini file, next to Chinese text. A key that was never saved comes back as an
    // empty string, and asking for an empty list makes no call to the page, so only one line is
    // recorded.
    void cacheRoundTrip() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        QVERIFY(view.notify(req("saveCacheData", {{"data", QJsonObject{{"k1", "中文;'%"}, {"k2", "v2"}}}})));
        QVERIFY(view.notify(req("getCacheData", {{"data", QJsonArray{"k1", "missing"}}})));
        QVERIFY(view.notify(req("getCacheData", {{"data", QJsonArray{}}})));
        QCOMPARE(webCalls(view), QString::fromUtf8("cache:{\"k1\":\"中文;'%\",\"missing\":\"\"}"));
        QVERIFY(QFileInfo::exists(currentUserDir() + QStringLiteral("cacheData.ini")));
    }

    // Three files against a limit of 3 already count as full: the message appears and no window is
    // made. The limit is sent as a string here, unlike the number in the next test.
    void attachmentCountLimitNeedsNoDialog() {
        BaseWebView view{m_services.deps()};
        // Has to exist before the request, since the message box comes up while notify is running.
        WebBoxCloser boxes;
        const QJsonArray three{QJsonObject{{"id", "1"}}, QJsonObject{{"id", "2"}}, QJsonObject{{"id", "3"}}};
        QVERIFY(view.notify(req("addAttachFile", {{"id", "k"}, {"files", three}, {"number", "3"}})));
        QCOMPARE(boxes.texts, QStringList{QString::fromUtf8("附件个数限制：3个")});
        QVERIFY(m_windows.isEmpty());
    }

    // Follows a window from request to answer. The size comes in as the string "7", is held as the
    // integer 7 and goes back to the page as a number.
    void attachWindowHandsItsFilesBack() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        const QJsonArray one{
            QJsonObject{{"id", "1"}, {"name", "a.txt"}, {"fileSize", "7"}, {"path", "http://h/a"}}};
        QVERIFY(view.notify(req("openAttachWin", {{"id", "k"}, {"files", one}, {"number", 5}})));
        QCOMPARE(m_windows.size(), 1);
        QCOMPARE(m_windows.first()->files.first().fileSize, qint64(7));
        // The same key only raises the open window.
        QVERIFY(view.notify(req("openAttachWin", {{"id", "k"}, {"files", one}})));
        QCOMPARE(m_windows.size(), 1);
        QPointer<FakeAttachWindow> win(m_windows.first());
        // The answer is recorded by the time emit returns, so it can be read without waiting.
        emit win->closeWidget();
        const QJsonObject answer =
            QJsonDocument::fromJson(webCalls(view).mid(QStringLiteral("appendFiles:").size()).toUtf8())
                .object();
        QCOMPARE(answer.value("id").toString(), QString("k"));
        const QJsonObject file = answer.value("files").toArray().first().toObject();
        QCOMPARE(file.value("fileSize").toDouble(), 7.0);
        // A missing key also reads as an empty string, so this holds whether md5 is sent empty or
        // left out.
        QCOMPARE(file.value("md5").toString(), QString());
        QCOMPARE(file.value("path").toString(), QString("http://h/a"));
        // The view forgets the key at once, while the window itself is deleted a little later,
        // which is why the next check waits.
        QVERIFY(!view.attachWindow("k"));
        QTRY_VERIFY(!win);
    }

    void printViewIsMadeOnceAndReused() {
        BaseWebView view{m_services.deps()};
        // Here params is a plain string, which req cannot build. The path has no host, and the
        // check on url() shows that it is resolved against the API host.
        QVERIFY(view.notify(QStringLiteral(
            "{\"apiName\":\"print_html\",\"params\":\"/qtask/face/modules/post/index.html\"}")));
        QPointer<BaseWebView> print(view.printView());
        QVERIFY(print);
        QTRY_VERIFY_WITH_TIMEOUT(print->isLoaded(), 8000);
        QCOMPARE(print->url().toString(), pageUrl());
        // The second request gives the full address, and the same view must serve it.
        QVERIFY(view.notify(QStringLiteral("{\"apiName\":\"print_html\",\"params\":\"%1\"}").arg(pageUrl())));
        QCOMPARE(view.printView(), print.data());
    }
};

// Qt Test runs the private slots in the order they are declared, which the heap trim test relies
// on to be first.
QTEST_MAIN(TestBaseWebView)
#include "tst_BaseWebView.moc"
