// Only our own documents reach native code: pages of the API host and files of the program
// folder get "jsobject"; another host, a redirect or a navigation to it, a frame of another host
// and a file elsewhere get nothing. Script that deletes the object cannot crash the client.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>
#include <QWebFrame>

#include "WebTestEnv.h"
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

class TestWebBridgeGuard : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    HttpTestServer m_other;

private slots:
    void initTestCase() {
        QVERIFY(m_api.start());
        QVERIFY(m_other.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        QDir(m_tmp.path()).mkpath(QStringLiteral("prog"));
        WebOrigin::setProgramDirForTest(m_tmp.path() + QStringLiteral("/prog"));

        m_api.script(QStringLiteral("/qtask/ok.html"), webHtml(kProbe));
        m_other.script(QStringLiteral("/foreign.html"), webHtml(kProbe));
        m_api.script(QStringLiteral("/qtask/redir"),
                     HttpTestReply::redirect((m_other.baseUrl() + QStringLiteral("/foreign.html")).toUtf8()));
        m_api.script(QStringLiteral("/qtask/leave.html"),
                     webHtml("<html><body><script>location.href='" + m_other.baseUrl().toUtf8() +
                             "/foreign.html';</script></body></html>"));
        // The inner frame reports what it could reach by fetching an address of its own host.
        m_api.script(QStringLiteral("/qtask/frame.html"),
                     webHtml("<html><head><title>t</title></head><body onload=\"document.title='outer'\">"
                             "<iframe src=\"" +
                             m_other.baseUrl().toUtf8() + "/inner.html\"></iframe></body></html>"));
        m_other.script(QStringLiteral("/inner.html"),
                       webHtml("<html><body><script>var r='none';"
                               "try{r=typeof jsobject;if(r=='undefined'){r=String(parent.jsobject.notify("
                               "'{\"apiName\":\"close_win\",\"params\":{}}'));}}catch(e){r='blocked';}"
                               "new Image().src='/report?r='+r;</script></body></html>"));
        m_other.script(QStringLiteral("/report"), webHtml("ok"));
        // An uploaded HTML file as the API host sends it back.
        m_api.script(QStringLiteral("/qtask/api/file/down/f1/upload.html"), webHtml(kProbe));

        QFile out(m_tmp.path() + QStringLiteral("/elsewhere.html"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kProbe);
        out.close();
        QVERIFY(QFile::copy(out.fileName(), m_tmp.path() + QStringLiteral("/prog/ours.html")));
        QVERIFY(QFile::link(out.fileName(), m_tmp.path() + QStringLiteral("/prog/link.html")));
    }

    void onlyOurDocumentsReachNotify_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("closes");
        const QString api = m_api.baseUrl();
        const QString prog = QUrl::fromLocalFile(m_tmp.path() + QStringLiteral("/prog/")).toString();
        QTest::newRow("api host page") << api + "/qtask/ok.html"
                                       << "object:true" << 1;
        QTest::newRow("other host") << m_other.baseUrl() + "/foreign.html"
                                    << "undefined:err" << 0;
        QTest::newRow("redirect to other host") << api + "/qtask/redir"
                                                << "undefined:err" << 0;
        QTest::newRow("navigation to other host") << api + "/qtask/leave.html"
                                                  << "undefined:err" << 0;
        QTest::newRow("uploaded file of the api host") << api + "/qtask/api/file/down/f1/upload.html"
                                                       << "undefined:err" << 0;
        QTest::newRow("file in program folder") << prog + "ours.html"
                                                << "object:true" << 1;
        QTest::newRow("file elsewhere")
            << QUrl::fromLocalFile(m_tmp.path() + "/elsewhere.html").toString() << "undefined:err" << 0;
        QTest::newRow("link out of program folder") << prog + "link.html"
                                                    << "undefined:err" << 0;
        QTest::newRow("dot-dot out of program folder") << prog + "../elsewhere.html"
                                                       << "undefined:err" << 0;
    }

    void onlyOurDocumentsReachNotify() {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(int, closes);
        BaseWebView view{nullptr};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(url);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), title, 8000);
        QCOMPARE(closed.count(), closes);
    }

    void frameOfAnotherHostGetsNothing() {
        BaseWebView view{nullptr};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        const int before = m_other.requestsTo(QStringLiteral("/report")).size();
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/frame.html"));
        QTRY_VERIFY_WITH_TIMEOUT(m_other.requestsTo(QStringLiteral("/report")).size() > before, 8000);
        QCOMPARE(m_other.requestsTo(QStringLiteral("/report")).last().queryValue(QStringLiteral("r")),
                 QString("blocked"));
        QCOMPARE(closed.count(), 0);
        // The allowed outer page still has its object.
        QCOMPARE(view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("typeof jsobject")).toString(),
                 QString("object"));
    }

    void callAfterLeavingIsRefused() {
        BaseWebView view{nullptr};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/ok.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("object:true"), 8000);
        view.loadUrl(m_other.baseUrl() + QStringLiteral("/foreign.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("undefined:err"), 8000);
        // A reference kept from the old document cannot dispatch on the new one.
        QVERIFY(!view.bridge()->notify(QStringLiteral("{\"apiName\":\"close_win\",\"params\":{}}")));
        QCOMPARE(closed.count(), 1);
        QVERIFY(view.bridge()->refusedCalls() >= 1);
    }

    void scriptDeletingTheObjectDoesNotCrash() {
        BaseWebView view{nullptr};
        QSignalSpy closed(&view, &BaseWebView::sigCloseWin);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/ok.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("object:true"), 8000);
        QPointer<WebPageBridge> bridge(view.bridge());
        view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("jsobject.deleteLater();"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(bridge);
        view.reload();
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
        QTest::newRow("api") << QUrl(api + "/qtask/x") << true;
        QTest::newRow("api host, other port") << QUrl(m_other.baseUrl() + "/x") << false;
        QTest::newRow("api host, https") << QUrl(QString(api).replace("http:", "https:") + "/x") << false;
        QTest::newRow("user info") << QUrl("http://evil@" + m_api.hostAndPort() + "/x") << false;
        QTest::newRow("api file download") << QUrl(api + "/qtask/api/file/down/1/a.html") << false;
        QTest::newRow("api file download, other case")
            << QUrl(api + "/QTASK/api/File/Down/1/a.html") << false;
        QTest::newRow("api file download, dot segments")
            << QUrl(api + "/qtask/x/../api/file/down/1/a.html") << false;
        QTest::newRow("api file download, encoded") << QUrl(api + "/qtask/api/file%2Fdown/1/a.html") << false;
        QTest::newRow("api mail attachment") << QUrl(api + "/qtask/api/inbox/file/1/a.html") << false;
        QTest::newRow("api page beside the downloads") << QUrl(api + "/qtask/api/file/list.html") << true;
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
