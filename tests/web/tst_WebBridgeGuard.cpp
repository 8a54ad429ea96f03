// Only our own documents reach native code: the service's pages on the API host and files of the
// program folder get "jsobject"; another host, a redirect or a navigation to it, a frame of another
// host, any other address of the API host and a file elsewhere get nothing. Script that deletes the object
// cannot crash the client.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>
#include <QWebFrame>

#include "WebTestEnv.h"
#include "tests/support/FakeUrlOpener.h"
#include "web/BaseWebView.h"
#include "web/WebOrigin.h"
#include "web/WebPageBridge.h"

namespace {
// Sets the title to "<typeof jsobject>:<answer of notify or err>".
const QByteArray kProbe =
    "<html><head><title>t</title><script>"
    "function probe(){var has=typeof jsobject;var r;"
    "try{r=jsobject.notify('{\"apiName\":\"close_win\",\"params\":{}}');}catch(e){r='err';}"
    "document.title=has+':'+r;}"
    "</script></head><body onload=\"probe()\">probe</body></html>";

} // namespace

// Loads small probe documents from two local HTTP servers and from disk into a BaseWebView and
// checks which of them can call native code. initTestCase() scripts the answers once, with m_api
// in the part of the service and m_other as the foreign host, and the test functions share both
// servers. The tests that load pages build their own view and count its sigCloseWin, so a
// close_win call that got through is noticed on the native side and not just in the page's title.
// The last test asks WebOrigin::isTrusted() about addresses directly, without a view.
class TestWebBridgeGuard : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    HttpTestServer m_other;
    FakeUrlOpener m_urls;

private slots:
    void initTestCase() {
        QVERIFY(m_api.start());
        QVERIFY(m_other.start());
        // Comes after start(), because the address handed to the client contains the server's
        // port.
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        QDir(m_tmp.path()).mkpath(QStringLiteral("prog"));
        // The program folder is one level below the temporary folder, so elsewhere.html lies
        // outside it and can still be written as "../elsewhere.html" from inside.
        WebOrigin::setProgramDirForTest(m_tmp.path() + QStringLiteral("/prog"));

        m_api.script(QStringLiteral("/qtask/face/modules/report/index.html"), webHtml(kProbe));
        m_other.script(QStringLiteral("/foreign.html"), webHtml(kProbe));
        // The redirect's target is a scripted probe page. If the view followed it, the title would
        // change, so an empty title shows that the page did not load here.
        m_api.script(QStringLiteral("/qtask/face/modules/hr/index.html"),
                     HttpTestReply::redirect((m_other.baseUrl() + QStringLiteral("/foreign.html")).toUtf8()));
        m_api.script(QStringLiteral("/qtask/face/modules/finance/index.html"),
                     webHtml("<html><body><script>location.href='" + m_other.baseUrl().toUtf8() +
                             "/foreign.html';</script></body></html>"));
        // The inner frame reports what it could reach by fetching an address of its own host.
        m_api.script(QStringLiteral("/qtask/face/modules/crm/index.html"),
                     webHtml("<html><head><title>t</title></head><body onload=\"document.title='outer'\">"
                             "<iframe src=\"" +
                             m_other.baseUrl().toUtf8() + "/inner.html\"></iframe></body></html>"));
        // The frame's answer tells the cases apart: "object" if it has a bridge of its own, "true"
        // if the parent's bridge took the call, "blocked" if reaching into the parent threw. The
        // image request carries the answer out, since the test cannot read it from the outer
        // page's title.
        m_other.script(QStringLiteral("/inner.html"),
                       webHtml("<html><body><script>var r='none';"
                               "try{r=typeof jsobject;if(r=='undefined'){r=String(parent.jsobject.notify("
                               "'{\"apiName\":\"close_win\",\"params\":{}}'));}}catch(e){r='blocked';}"
                               "new Image().src='/report?r='+r;</script></body></html>"));
        m_other.script(QStringLiteral("/report"), webHtml("ok"));
        // A page of the service that moves on to the address it is given.
        m_api.respond(QStringLiteral("/qtask/face/modules/post/index.html"), [](const HttpTestRequest& r) {
            // The value is put between single quotes in the script, so an address passed as "to"
            // must not contain one.
            return webHtml("<html><body><script>location.href='" +
                           r.queryValue(QStringLiteral("to")).toUtf8() + "';</script></body></html>");
        });
        // An uploaded HTML file as the API host sends it back.
        m_api.script(QStringLiteral("/qtask/api/file/down/f1/upload.html"), webHtml(kProbe));

        QFile out(m_tmp.path() + QStringLiteral("/elsewhere.html"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kProbe);
        out.close();
        // The copy has the same bytes as elsewhere.html, so the different results of the two rows
        // can come from the location alone.
        QVERIFY(QFile::copy(out.fileName(), m_tmp.path() + QStringLiteral("/prog/ours.html")));
        // The link's own path is inside the program folder while its target is outside. A check of
        // the path as written would accept it.
        QVERIFY(QFile::link(out.fileName(), m_tmp.path() + QStringLiteral("/prog/link.html")));
    }

    void onlyOurDocumentsReachNotify_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("closes");
        // The address the desktop's browser gets instead of the view; empty: none.
        QTest::addColumn<QString>("outside");
        const QString api = m_api.baseUrl();
        const QString foreign = m_other.baseUrl() + "/foreign.html";
        const QString prog = QUrl::fromLocalFile(m_tmp.path() + QStringLiteral("/prog/")).toString();
        // "object:true" goes with one close signal and "undefined:err" with none: the probe calls
        // notify() once per load.
        QTest::newRow("api host page") << api + "/qtask/face/modules/report/index.html"
                                       << "object:true" << 1 << QString();
        // Opened directly, the foreign page does show, but without the object. In the two rows
        // after it the view starts from a page of ours, and there the foreign address goes to the
        // browser instead.
        QTest::newRow("other host") << foreign << "undefined:err" << 0 << QString();
        // Our page is left for nothing else: the other host's page never shows here.
        QTest::newRow("redirect to other host")
            << api + "/qtask/face/modules/hr/index.html" << QString() << 0 << foreign;
        QTest::newRow("navigation to other host")
            << api + "/qtask/face/modules/finance/index.html" << QString() << 0 << foreign;
        // The engine keeps the host as the page wrote it and gives the document an origin of its
        // own, though the request reaches the API host: that document is not the service's page.
        const QString report = QStringLiteral("/qtask/face/modules/report/index.html");
        const auto movedTo = [&](const QString& host) {
            const QString to = QStringLiteral("http://%1:%2%3").arg(host).arg(m_api.port()).arg(report);
            return api + QStringLiteral("/qtask/face/modules/post/index.html?to=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(to));
        };
        // The same move with the host as the client knows it. It shows that the rows below fail
        // because of the spelling and not because of the move.
        QTest::newRow("moved to the api host page")
            << movedTo(QUrl(api).host()) << "object:true" << 1 << QString();
        for (const char* host : {"2130706433", "0x7f.1", "127.1", "0177.0.0.1", "0x7f000001"})
            QTest::newRow(qPrintable(QStringLiteral("moved to the api host page, host ") + host))
                << movedTo(QLatin1String(host)) << "undefined:err" << 0 << QString();
        QTest::newRow("uploaded file of the api host") << api + "/qtask/api/file/down/f1/upload.html"
                                                       << "undefined:err" << 0 << QString();
        QTest::newRow("file in program folder") << prog + "ours.html"
                                                << "object:true" << 1 << QString();
        QTest::newRow("file elsewhere") << QUrl::fromLocalFile(m_tmp.path() + "/elsewhere.html").toString()
                                        << "undefined:err" << 0 << QString();
        QTest::newRow("link out of program folder") << prog + "link.html"
                                                    << "undefined:err" << 0 << QString();
        // With the dot segment resolved this is elsewhere.html beside the program folder, although
        // the text of the address begins with that folder.
        QTest::newRow("dot-dot out of program folder") << prog + "../elsewhere.html"
                                                       << "undefined:err" << 0 << QString();
    }

    void onlyOurDocumentsReachNotify() {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(int, closes);
        QFETCH(QString, outside);
        // The opener is shared by all rows, so addresses left by an earlier one would break the
        // exact comparison below.
        m_urls.opened.clear();
        BaseWebView view{WebViewDeps{}};
        // The spy has to exist before loadUrl(), because the probe calls notify() from the page's
        // onload.
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(url);
        if (outside.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(view.title(), title, 8000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_urls.opened, QList<QUrl>{QUrl(outside)}, 8000);
            // The browser may get the address before the view has settled. The pause gives a
            // foreign page that loads after all the time to set its title.
            QTest::qWait(300);
            QCOMPARE(view.title(), title);
        }
        QCOMPARE(closed.count(), closes);
    }

    void frameOfAnotherHostGetsNothing() {
        BaseWebView view{WebViewDeps{}};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        // The count is taken before loading, so that the wait below ends with this view's report
        // and not an older one.
        const int before = m_other.requestsTo(QStringLiteral("/report")).size();
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/crm/index.html"));
        QTRY_VERIFY_WITH_TIMEOUT(m_other.requestsTo(QStringLiteral("/report")).size() > before, 8000);
        QCOMPARE(m_other.requestsTo(QStringLiteral("/report")).last().queryValue(QStringLiteral("r")),
                 QString("blocked"));
        QCOMPARE(closed.count(), 0);
        // The allowed outer page still has its object.
        QCOMPARE(view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("typeof jsobject")).toString(),
                 QString("object"));
    }

    // The first page's own call accounts for the one close signal. Neither the foreign page's
    // probe nor the direct notify() may add a second, even though the bridge object is still alive
    // and the request text is the same.
    void callAfterLeavingIsRefused() {
        BaseWebView view{WebViewDeps{}};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/report/index.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("object:true"), 8000);
        view.loadUrl(m_other.baseUrl() + QStringLiteral("/foreign.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("undefined:err"), 8000);
        // A reference kept from the old document cannot dispatch on the new one.
        QVERIFY(!view.bridge()->notify(QStringLiteral("{\"apiName\":\"close_win\",\"params\":{}}")));
        QCOMPARE(closed.count(), 1);
        QVERIFY(view.bridge()->refusedCalls() >= 1);
    }

    void scriptDeletingTheObjectDoesNotCrash() {
        BaseWebView view{WebViewDeps{}};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/report/index.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("object:true"), 8000);
        QPointer<WebPageBridge> bridge(view.bridge());
        // deleteLater() is a slot of QObject, so script can call it on an exposed object. The call
        // only posts an event.
        view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("jsobject.deleteLater();"));
        // Deferred deletions are sent by hand because processEvents() alone does not carry them
        // out. Without this line the check of the pointer would pass with the deletion still
        // pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(bridge);
        view.reload();
        // The reloaded page runs its probe again, which makes the second signal. The call after it
        // makes the third, so the bridge works both from a fresh load and from script run later.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, 8000);
        QVERIFY(view.page()
                    ->mainFrame()
                    ->evaluateJavaScript(
                        QStringLiteral("jsobject.notify('{\"apiName\":\"close_win\",\"params\":{}}')"))
                    .toBool());
        QCOMPARE(closed.count(), 3);
    }

    void qrcIsOursAndUnknownSchemesAreNot_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("trusted");
        const QString api = m_api.baseUrl();
        QTest::newRow("qrc") << QUrl("qrc:/x.html") << true;
        QTest::newRow("api page") << QUrl(api + "/qtask/admin/index.html") << true;
        QTest::newRow("api, not a page") << QUrl(api + "/qtask/x") << false;
        // Both servers run on the same host, so the port alone makes this address foreign.
        QTest::newRow("api host, other port") << QUrl(m_other.baseUrl() + "/qtask/admin/index.html") << false;
        QTest::newRow("api host, https")
            << QUrl(QString(api).replace("http:", "https:") + "/qtask/admin/index.html") << false;
        QTest::newRow("user info") << QUrl("http://evil@" + m_api.hostAndPort() + "/qtask/admin/index.html")
                                   << false;
        QTest::newRow("api file download") << QUrl(api + "/qtask/api/file/down/1/a.html") << false;
        QTest::newRow("api file download, other case")
            << QUrl(api + "/QTASK/api/File/Down/1/a.html") << false;
        // Resolving "x/.." leaves /qtask/api/file/down/1/a.html, the same download as in the plain
        // row.
        QTest::newRow("api file download, dot segments")
            << QUrl(api + "/qtask/x/../api/file/down/1/a.html") << false;
        // %2F is an encoded slash; decoded, the path is again that of a download.
        QTest::newRow("api file download, encoded") << QUrl(api + "/qtask/api/file%2Fdown/1/a.html") << false;
        QTest::newRow("api mail attachment") << QUrl(api + "/qtask/api/inbox/file/1/a.html") << false;
        QTest::newRow("api path beside the downloads") << QUrl(api + "/qtask/api/file/list.html") << false;
        QTest::newRow("data") << QUrl("data:text/html,x") << false;
        QTest::newRow("about") << QUrl("about:blank") << false;
        QTest::newRow("empty") << QUrl() << false;
    }

    void qrcIsOursAndUnknownSchemesAreNot() {
        QFETCH(QUrl, url);
        QFETCH(bool, trusted);
        QCOMPARE(WebOrigin::isTrusted(url), trusted);
    }
};

QTEST_MAIN(TestWebBridgeGuard)
#include "tst_WebBridgeGuard.moc"
