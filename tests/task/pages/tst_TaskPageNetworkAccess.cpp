// What a task page fetches: a description or comment that names pictures on other servers shows
// them without asking those servers (the reader's address and time stay with the service);
// pictures on the service's API host, local files and resources load as before.
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskPageNetworkAccess.h"
#include "task/pages/TaskWorkWebview.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

#include <QWebFrame>
#include <QWebPage>

class tst_TaskPageNetworkAccess : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // Two servers on the same machine that differ in their port. That is enough to make the second
    // one foreign, since a different port is a different origin.
    HttpTestServer m_api;
    HttpTestServer m_foreign;
    QTemporaryDir m_dir;
    FakeContactPersons m_people;

private slots:
    void initTestCase() {
        QVERIFY(m_api.start() && m_foreign.start());
        const QString ini = m_dir.filePath("install.ini");
        {
            // The inner block ends the life of the settings object, which writes the file out. The
            // path is handed to InstallSettings only after that, when the values are on disk.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("server/apiHost", m_api.hostAndPort());
            s.setValue("server/msgApiHost", "127.0.0.1:9");
        }
        InstallSettings::setFilePath(ini);
        // The test servers speak plain http, and the scheme is part of the comparison: the https
        // row below expects a refusal for the very same host and port.
        setUseHttpsScheme(false);
        const HttpTestReply png{200,
                                QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQ"
                                                       "VR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="),
                                {{"Content-Type", "image/png"}}};
        // Both servers offer a real picture. A foreign request would therefore be answered and
        // counted, and the zero below cannot come from a missing reply.
        m_api.script("/pic/own.png", png);
        m_foreign.script("/pic/tracker.png", png);
    }
    void cleanupTestCase() { InstallSettings::setFilePath(QString()); }

    void isAllowed_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("API host") << m_api.baseUrl() + "/pic/own.png" << true;
        // Same host name with another port, so a check of the name alone would wrongly let this
        // row through.
        QTest::newRow("API host, other port") << "http://127.0.0.1:1/pic/own.png" << false;
        QTest::newRow("API host over https: another origin")
            << "https://" + m_api.hostAndPort() + "/p.png" << false;
        QTest::newRow("other server") << m_foreign.baseUrl() + "/pic/tracker.png" << false;
        QTest::newRow("other name") << "http://pictures.example/a.png" << false;
        QTest::newRow("ftp") << "ftp://pictures.example/a.png" << false;
        QTest::newRow("local page") << "file:///tmp/tasks.html" << true;
        QTest::newRow("resource") << "qrc:/public/imgerror.jpg" << true;
        QTest::newRow("inline picture") << "data:image/png;base64,AAAA" << true;
    }
    void isAllowed() {
        QFETCH(QString, url);
        QTEST(TaskPageNetworkAccess::isAllowed(QUrl(url)), "allowed");
    }

    void pageFetchesOnlyTheServicesPictures() {
        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_stores);
        const QString html = "<html><body><div id='desc'><img src='" + m_api.baseUrl() +
                             "/pic/own.png'>"
                             "<img src='" +
                             m_foreign.baseUrl() + "/pic/tracker.png'></div></body></html>";
        // The local base address makes the markup count as a page from the template folder, so its
        // pictures are requested from a file page.
        view.page()->mainFrame()->setHtml(html,
                                          QUrl::fromLocalFile(TaskWorkWebview::templateDir() + "tasks.html"));
        // The order matters. The request for the own picture proves that the page has begun to
        // fetch its pictures, and the short wait then gives a foreign request time to arrive.
        // Checking for zero straight away would prove nothing.
        QVERIFY(m_api.waitForRequests(1, 8000));
        QTest::qWait(300);
        QCOMPARE(m_foreign.requestCount(), 0);
        QCOMPARE(m_api.requestsTo("/pic/own.png").size(), 1);
    }
};

QTEST_MAIN(tst_TaskPageNetworkAccess)
#include "tst_TaskPageNetworkAccess.moc"
