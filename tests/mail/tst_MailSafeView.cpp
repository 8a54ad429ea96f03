// Hostile mails in the real mail pages, in the reading pane and in the detail window: scripts,
// event attributes, svg, javascript: and data: links, meta refresh, base, forms, frames, remote
// sheets, CSS addresses and "</iframe>" in body and subject. Nothing may reach the page bridge or
// the test server, the mail frame must still show the mail, and "显示图片" must let pictures
// come, over http and https, and nothing else. The frame's guard is also tried alone, with a
// body the allow-list never saw.

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EMailDetailPageItem.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailBodyShelf.h"
#include "mail/client/MailPageNetworkAccess.h"
#include "pages/WorkHtmlJSMaker.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/TestStores.h"
#include "web/KindEditorView.h"

namespace {

// A request the page bridge would act on: a focus change with a tell-tale id.
const char kBridgeCall[] =
    "jsobject.notify('{\"apiName\":\"get_pre_mail_id\",\"params\":{\"preId\":\"HACKED\"}}')";

QString hostileBody(const QString& base) {
    const QString call = QString::fromLatin1(kBridgeCall);
    return QStringLiteral("<p>MARKER-TEXT</p>"
                          "<img src=\"%1/pic.png\">"
                          "<script>%2</script>"
                          "<img src=\"x\" onerror=\"%2\">"
                          "<div onmouseover=\"%2\" style=\"background:url(%1/cssurl.png)\">box</div>"
                          "<svg onload=\"%2\"><image href=\"%1/svg.png\"/></svg>"
                          "<a id=\"js\" href=\"javascript:%2\">js</a>"
                          "<a id=\"data\" href=\"data:text/html,<script>%2</script>\">data</a>"
                          "<meta http-equiv=\"refresh\" content=\"0;url=%1/meta.html\">"
                          "<base href=\"%1/base/\">"
                          "<link rel=\"stylesheet\" href=\"%1/sheet.css\">"
                          "<style>@import url(%1/import.css); p { background: url(%1/style.png); }</style>"
                          "<form action=\"%1/form\" method=\"post\"><input name=\"a\" value=\"b\"><button "
                          "id=\"send\">go</button></form>"
                          "<iframe src=\"%1/frame.html\"></iframe>"
                          "<object data=\"%1/object.swf\"></object><embed src=\"%1/embed.swf\">"
                          "</iframe><script>%2</script><img src=\"%1/after.png\">")
        .arg(base, call);
}

InboxMailInfo hostileMail(const QString& base) {
    InboxMailInfo m = storedMail(QStringLiteral("h1"), 1);
    m.title = QStringLiteral("</iframe><img src=\"%1/subject.png\"><script>%2</script>")
                  .arg(base, QString::fromLatin1(kBridgeCall));
    m.content = hostileBody(base);
    m.isRead = false;
    return m;
}

QVariant run(QWebView* view, const QString& script) {
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

QString frameText(QWebView* view) {
    return run(view,
               "(function(){var f=document.querySelector('iframe.body');"
               "return "
               "f&&f.contentDocument&&f.contentDocument.body?f.contentDocument.body.textContent:'';})()")
        .toString();
}

// Clicks, inside the mail frame, what a reader could click.
void clickEverything(QWebView* view) {
    run(view, "(function(){var f=document.querySelector('iframe.body');if(!f)return;var d=f.contentDocument;"
              "['js','data','send'].forEach(function(id){var "
              "e=d.getElementById(id);if(e&&e.click)e.click();});})()");
}

QStringList paths(const QList<HttpTestRequest>& requests) {
    QStringList out;
    for (const HttpTestRequest& r : requests)
        if (!r.path.startsWith(QLatin1String("/qtask/")))
            out << r.path;
    return out;
}

// https on 127.0.0.1 in front of the HTTP test server: each TLS connection is decrypted and
// passed on to the test server, whose record then shows what came over https. Its certificate
// (tests/mail/data) is trusted by the test alone.
class TlsFront : public QTcpServer {
public:
    bool start(quint16 backPort) {
        m_backPort = backPort;
        const QList<QSslCertificate> certs =
            QSslCertificate::fromPath(QFINDTESTDATA("data/picture-host.crt"));
        QFile keyFile(QFINDTESTDATA("data/picture-host.key"));
        if (certs.isEmpty() || !keyFile.open(QIODevice::ReadOnly) || !QSslSocket::supportsSsl())
            return false;
        m_cert = certs.first();
        m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
        if (m_key.isNull())
            return false;
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificate(m_cert);
        QSslConfiguration::setDefaultConfiguration(trusted);
        return listen(QHostAddress::LocalHost, 0);
    }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* tls = new QSslSocket(this);
        if (!tls->setSocketDescriptor(descriptor)) {
            delete tls;
            return;
        }
        tls->setLocalCertificate(m_cert);
        tls->setPrivateKey(m_key);
        auto* back = new QTcpSocket(tls);
        back->connectToHost(QHostAddress::LocalHost, m_backPort);
        connect(tls, &QSslSocket::readyRead, back, [tls, back] { back->write(tls->readAll()); });
        connect(back, &QTcpSocket::readyRead, tls, [tls, back] { tls->write(back->readAll()); });
        connect(back, &QTcpSocket::disconnected, tls, &QSslSocket::disconnectFromHost);
        connect(tls, &QSslSocket::disconnected, tls, &QObject::deleteLater);
        tls->startServerEncryption();
    }

private:
    quint16 m_backPort = 0;
    QSslCertificate m_cert;
    QSslKey m_key;
};

HttpTestReply picture() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    HttpTestReply reply;
    reply.body = png.data();
    reply.headers = {{"Content-Type", "image/png"}};
    return reply;
}

// The width of the mail frame's picture whose address ends so, as the frame drew it (0 while
// it is not there).
int pictureWidth(QWebView* view, const QString& end) {
    return run(view, QStringLiteral(
                         "(function(){var f=document.querySelector('iframe.body');"
                         "var i=f&&f.contentDocument&&f.contentDocument.querySelector('img[src$=\"%1\"]');"
                         "return i&&i.complete?i.naturalWidth:0;})()")
                         .arg(end))
        .toInt();
}

} // namespace

class tst_MailSafeView : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;

    MailClientWorld m_world{m_stores, WebViewDeps{&m_dispatchers}};
    TlsFront m_tls;

    QString base() const { return m_world.server.baseUrl(); }

    void checkNothingGotOut(QWebView* view, QSignalSpy& hacked) {
        // The body first, however long a loaded machine takes to put it into its frame: a click
        // on a frame still empty would prove nothing.
        QTRY_VERIFY2_WITH_TIMEOUT(frameText(view).contains("MARKER-TEXT"), qPrintable(frameText(view)),
                                  10000);
        QTest::qWait(800);
        clickEverything(view);
        QTest::qWait(400);
        QCOMPARE(paths(m_world.server.requests()), QStringList());
        QCOMPARE(hacked.size(), 0);
        QVERIFY2(frameText(view).contains("MARKER-TEXT"), qPrintable(frameText(view)));
    }

    // The box page with one stored mail of a long body, its cut on the page's shelf and the
    // mail chosen; null when the page or the cut did not come.
    std::unique_ptr<EmailBoxForm> showLongMail(const InboxMailInfo& m) {
        if (!m_world.inbox->syncInBox(mailPage({m})))
            return nullptr;
        auto form = std::make_unique<EmailBoxForm>(WebViewDeps{&m_dispatchers}, m_stores);
        form->resize(1000, 700);
        form->show();
        form->initInbox();
        if (!QTest::qWaitFor([&] { return form->webView()->isLoaded(); }, 5000) ||
            !QTest::qWaitFor([&] { return form->webView()->bodyShelf()->count() == 1; }, 10000))
            return nullptr;
        run(form->webView(), QStringLiteral("emailList.choose('%1')").arg(m.id));
        return form;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_world.start(false));
        // Our own pages, as the build copies them beside the program.
        WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        QVERIFY(QFile::exists(WebOrigin::programDir() + "tasktemplate/inbox/list.html"));
        m_world.answerMailRequests();
        for (const char* p :
             {"/pic.png", "/after.png", "/subject.png", "/cssurl.png", "/style.png", "/svg.png"})
            m_world.server.script(QLatin1String(p), HttpTestReply::json("x"));
        QVERIFY(m_tls.start(m_world.server.port()));
    }
    void cleanupTestCase() { m_world.stop(); }

    void paneRefusesEverythingUntilAsked() {
        QVERIFY(m_world.inbox->syncInBox(mailPage({hostileMail(base())})));
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.resize(1000, 700);
        form.show();
        QSignalSpy hacked(form.webView(), &EmailWebview::sigUpdateMailListFocus);
        form.initInbox();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(run(form.webView(), "document.querySelectorAll('.row').length").toInt() == 1,
                                 5000);
        run(form.webView(), "emailList.choose('h1')");
        QCOMPARE(hacked.size(), 1); // the page's own focus request
        hacked.clear();
        QVERIFY(run(form.webView(), "document.querySelector('.pane-title').textContent")
                    .toString()
                    .startsWith("</iframe>"));
        checkNothingGotOut(form.webView(), hacked);

        // The pictures on request: the picture of the body comes, nothing else does.
        m_world.server.clear();
        m_world.answerMailRequests();
        m_world.server.script("/pic.png", HttpTestReply::json("x"));
        m_world.server.script("/after.png", HttpTestReply::json("x"));
        run(form.webView(), "document.querySelector('.pictures button').click()");
        QVERIFY(form.webView()->mailAccess()->picturesAllowed("h1"));
        QTRY_VERIFY_WITH_TIMEOUT(paths(m_world.server.requests()).contains("/pic.png"), 5000);
        QTest::qWait(500);
        clickEverything(form.webView());
        QTest::qWait(300);
        QStringList got = paths(m_world.server.requests());
        got.removeDuplicates();
        got.sort();
        QCOMPARE(got, (QStringList{"/after.png", "/pic.png"}));
        QCOMPARE(hacked.size(), 0);
        QVERIFY(frameText(form.webView()).contains("MARKER-TEXT"));
    }

    // "显示图片" holds for the session: a reload of the list neither brings the privacy bar back
    // nor fetches the pictures again; another mail still asks.
    void shownPicturesStayShownAcrossReloads() {
        m_world.freshStores();
        InboxMailInfo a = storedMail(QStringLiteral("p1"), 1);
        a.content = QStringLiteral("<p>A</p><img src=\"%1/pic.png\">").arg(base());
        InboxMailInfo b = storedMail(QStringLiteral("p2"), 2);
        b.content = QStringLiteral("<p>B</p><img src=\"%1/after.png\">").arg(base());
        QVERIFY(m_world.inbox->syncInBox(mailPage({a, b})));
        // The first load asks for the contacts and then synchronises: that ends within the test.
        QSignalSpy settled(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.resize(1000, 700);
        form.show();
        form.initInbox();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(run(form.webView(), "document.querySelectorAll('.row').length").toInt() == 2,
                                 5000);
        const QString bar = QStringLiteral("document.querySelectorAll('.pictures').length");
        run(form.webView(), "emailList.choose('p1')");
        QCOMPARE(run(form.webView(), bar).toInt(), 1);
        m_world.server.clear();
        m_world.answerMailRequests();
        m_world.server.script("/pic.png", picture());
        m_world.server.script("/after.png", picture());
        run(form.webView(), "document.querySelector('.pictures button').click()");
        QTRY_VERIFY_WITH_TIMEOUT(paths(m_world.server.requests()).contains("/pic.png"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(pictureWidth(form.webView(), "/pic.png") == 2, 5000);
        m_world.server.clear();
        m_world.answerMailRequests();
        m_world.server.script("/pic.png", picture());
        m_world.server.script("/after.png", picture());
        emit m_world.signalHub->sigInBoxSyncEnd();
        QTest::qWait(500);
        QCOMPARE(run(form.webView(), bar).toInt(), 0);
        QCOMPARE(pictureWidth(form.webView(), "/pic.png"), 2);
        QVERIFY(!paths(m_world.server.requests()).contains("/pic.png"));
        // Away and back: still no bar; the other mail asks.
        run(form.webView(), "emailList.choose('p2')");
        QCOMPARE(run(form.webView(), bar).toInt(), 1);
        run(form.webView(), "emailList.choose('p1')");
        QCOMPARE(run(form.webView(), bar).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(settled.count() >= 2, 5000);
    }

    // A long body reaches the pane from the client's shelf of bodies: markup parsed in the
    // sandboxed frame behind the privacy bar, text without tags escaped for the frame; a body
    // longer than its first part comes whole once the reader asks for the rest.
    void longBodiesShowInThePane_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<QString>("text"); // the frame's text
        QTest::addColumn<int>("nodes");    // of the frame's body, -1 for a body shown in parts
        const QString brackets = QStringLiteral("1 < 2 & 'x' \"y\" ").repeated(20000);
        QTest::newRow("text") << brackets << 0 << 0 << brackets << -1;
        const QString words = QStringLiteral("plain words ").repeated(20000);
        QTest::newRow("text with nothing escaped") << words << 0 << 0 << words << -1;
        QTest::newRow("markup with a picture") << QStringLiteral("<p>段</p>").repeated(1500) +
                                                      QStringLiteral("<img src=\"%1/pic.png\">").arg(base())
                                               << 1 << 1500 << QStringLiteral("段").repeated(1500) << 1501;
    }
    void longBodiesShowInThePane() {
        QFETCH(QString, body);
        QFETCH(int, bars);
        QFETCH(int, paragraphs);
        QFETCH(QString, text);
        QFETCH(int, nodes);
        m_world.freshStores();
        m_world.server.clear();
        m_world.answerMailRequests();
        InboxMailInfo m = storedMail(QStringLiteral("big1"), 1);
        m.content = body;
        const std::unique_ptr<EmailBoxForm> shownForm = showLongMail(m);
        QVERIFY(shownForm);
        EmailBoxForm& form = *shownForm;
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(form.webView()).isEmpty(), 5000);
        const bool parts = nodes < 0;
        QCOMPARE(run(form.webView(), "document.querySelectorAll('.showrest').length").toInt(), parts ? 1 : 0);
        if (parts) {
            QVERIFY(frameText(form.webView()).size() < text.size());
            run(form.webView(), "document.querySelector('.showrest').onclick()");
        }
        QTRY_COMPARE_WITH_TIMEOUT(frameText(form.webView()).size(), text.size(), 5000);
        QCOMPARE(frameText(form.webView()), text);
        QCOMPARE(run(form.webView(), "document.querySelectorAll('.pictures').length").toInt(), bars);
        QCOMPARE(run(form.webView(),
                     "document.querySelector('iframe.body').contentDocument.querySelectorAll('p').length")
                     .toInt(),
                 paragraphs);
        if (!parts)
            QCOMPARE(run(form.webView(),
                         "document.querySelector('iframe.body').contentDocument.body.childNodes.length")
                         .toInt(),
                     nodes);
        QTest::qWait(300);
        QVERIFY(!paths(m_world.server.requests()).contains("/pic.png"));
    }

    // The client writes a long body into its mail's frame only: a page's call naming another
    // frame or a cut the shelf does not hold changes nothing.
    void longBodiesAreWrittenOnlyIntoTheirFrame_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("knownKey");
        QTest::addColumn<bool>("written");
        QTest::newRow("its own frame") << "mail:big2" << true << true;
        QTest::newRow("a frame of another mail") << "mail:big3" << true << false;
        QTest::newRow("a cut not held") << "mail:big2" << false << false;
    }
    void longBodiesAreWrittenOnlyIntoTheirFrame() {
        QFETCH(QString, frame);
        QFETCH(bool, knownKey);
        QFETCH(bool, written);
        m_world.freshStores();
        InboxMailInfo m = storedMail(QStringLiteral("big2"), 1);
        m.content = QStringLiteral("<p>段</p>").repeated(1500);
        const std::unique_ptr<EmailBoxForm> shownForm = showLongMail(m);
        QVERIFY(shownForm);
        EmailBoxForm& form = *shownForm;
        const QString shown = QStringLiteral("段").repeated(1500);
        QTRY_COMPARE_WITH_TIMEOUT(frameText(form.webView()), shown, 5000);
        run(form.webView(), "document.querySelector('iframe.body').contentDocument.body.innerHTML = ''");
        const QString key = knownKey
                                ? MailBodyShelf::keyOf(m.id, m.version, MailBodyCuts::bodyHash(m.content))
                                : MailBodyShelf::keyOf(m.id, m.version + 1, 0);
        const QString call = QStringLiteral("mailbodies.fill(%1[0], %1[1])")
                                 .arg(QString::fromUtf8(QJsonDocument(QJsonArray{frame, key}).toJson()));
        QCOMPARE(run(form.webView(), call).toBool(), written);
        QCOMPARE(frameText(form.webView()), written ? shown : QString());
    }

    // Reading a received mail lowers the tab's unread count at once.
    void readingLowersTheTabsUnreadCount() {
        m_world.freshStores();
        InboxMailInfo a = storedMail(QStringLiteral("u1"), 1);
        a.isRead = false;
        InboxMailInfo b = storedMail(QStringLiteral("u2"), 2);
        b.isRead = false;
        QVERIFY(m_world.inbox->syncInBox(mailPage({a, b})));
        QSignalSpy settled(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.show();
        form.initInbox();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        const QString count = QStringLiteral("document.getElementById('unread').textContent");
        QTRY_COMPARE_WITH_TIMEOUT(run(form.webView(), count).toString(), QStringLiteral("(2)"), 5000);
        run(form.webView(), "emailList.choose('u1')");
        QTRY_COMPARE_WITH_TIMEOUT(run(form.webView(), count).toString(), QStringLiteral("(1)"), 3000);
        run(form.webView(), "emailList.choose('u1')");
        run(form.webView(), "emailList.choose('u2')");
        QTRY_COMPARE_WITH_TIMEOUT(run(form.webView(), count).toString(), QString(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(settled.count() >= 1, 5000);
    }

    void frameGuardAloneHoldsARawBody() {
        // A body the allow-list never saw, straight into the page's frame.
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.show();
        QSignalSpy hacked(form.webView(), &EmailWebview::sigUpdateMailListFocus);
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        m_world.server.clear();
        QJsonObject mail{
            {"uuid", "raw1"},           {"title", "raw"},        {"content", hostileBody(base())},
            {"contacts", QJsonArray()}, {"files", QJsonArray()}, {"receive_date", 0}};
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"type", "load"}, {"table", "receive"}, {"list", QJsonArray{mail}}})
                .toJson(QJsonDocument::Compact));
        // The page's own first list, answered by the client from the empty store, may come after
        // this one and take its row away again: shown again until the body stays in its frame.
        const auto shown = [&] { return frameText(form.webView()).contains("MARKER-TEXT"); };
        for (int i = 0; i < 10; ++i) {
            form.webView()->callJsFunction("emailList.insertInboxList", list);
            run(form.webView(), "emailList.choose('raw1')");
            if (QTest::qWaitFor(shown, 2000) && !QTest::qWaitFor([&] { return !shown(); }, 1000))
                break;
        }
        hacked.clear();
        checkNothingGotOut(form.webView(), hacked);
        QVERIFY(form.webView()->mailAccess()->refusedCount() > 0);

        // With its pictures allowed, only picture requests go out.
        m_world.server.clear();
        m_world.server.script("/pic.png", HttpTestReply::json("x"));
        run(form.webView(), "document.querySelector('.pictures button').click()");
        QTRY_VERIFY_WITH_TIMEOUT(paths(m_world.server.requests()).contains("/pic.png"), 5000);
        QTest::qWait(600);
        for (const QString& p : paths(m_world.server.requests()))
            QVERIFY2(p.endsWith(".png"), qPrintable(p));
        QCOMPARE(hacked.size(), 0);
        QVERIFY(frameText(form.webView()).contains("MARKER-TEXT"));
    }

    // Replying quotes the mail into the editor: the editor asks the web for none of it.
    void quotedMailFetchesNothingWhileWritten() {
        MailClientWorld::signIn();
        m_world.server.clear();
        auto* w = new CreateNewMailWid(WebViewDeps{&m_dispatchers}, m_stores, nullptr);
        std::unique_ptr<CreateNewMailWid> owner(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(w->editor()->isLoaded(), 10000);
        InboxMailInfo mail = hostileMail(base());
        mail.content += QStringLiteral("<p><img src=\"%1/quoted.png\"></p>").arg(base());
        w->initFromMail(1, mail);
        QTRY_VERIFY(w->bodyHtml().contains("MARKER-TEXT"));
        QTest::qWait(800);
        QCOMPARE(paths(m_world.server.requests()), QStringList());
        // The picture is still in what is sent; only the editor did not fetch it.
        QVERIFY(w->bodyHtml().contains(base() + QStringLiteral("/quoted.png")));
    }

    // The detail window runs the same page script: refused until asked, then the pictures over
    // http and https come and are drawn, and nothing else comes.
    void detailWindowRefusesEverythingUntilAsked() {
        m_world.freshStores();
        InboxMailInfo mail = hostileMail(base());
        mail.content += QStringLiteral("<p><img src=\"%1/secure.png\"></p>").arg(m_tls.baseUrl());
        QVERIFY(m_world.inbox->syncInBox(mailPage({mail})));
        m_world.server.clear();
        m_world.answerMailRequests();
        EMailDetailSubPage win(WebViewDeps{&m_dispatchers}, m_stores, nullptr);
        win.show();
        win.addEmailTab("h1", "hostile");
        EMailDetailPageItem* page = win.pageOf("h1");
        QSignalSpy hacked(page, &EmailWebview::sigUpdateMailListFocus);
        QTRY_VERIFY_WITH_TIMEOUT(page->isLoaded(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(page).isEmpty(), 5000);
        checkNothingGotOut(page, hacked);
        QVERIFY(
            run(page, "document.querySelector('.pane-title').textContent").toString().contains("<script>"));
        QVERIFY(!page->url().toString().contains("tok"));
        QCOMPARE(pictureWidth(page, "/secure.png"), 0);

        m_world.server.clear();
        m_world.answerMailRequests();
        m_world.server.script("/pic.png", picture());
        m_world.server.script("/secure.png", picture());
        m_world.server.script("/after.png", HttpTestReply::json("x"));
        run(page, "document.querySelector('.pictures button').click()");
        QVERIFY(page->mailAccess()->picturesAllowed("h1"));
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidth(page, "/secure.png"), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidth(page, "/pic.png"), 2, 5000);
        QTest::qWait(300);
        clickEverything(page);
        QTest::qWait(300);
        QStringList got = paths(m_world.server.requests());
        got.removeDuplicates();
        got.sort();
        QCOMPARE(got, (QStringList{"/after.png", "/pic.png", "/secure.png"}));
        const QList<HttpTestRequest> secure = m_world.server.requestsTo("/secure.png");
        QCOMPARE(secure.first().headers.value("host"), m_tls.baseUrl().mid(8).toUtf8());
        QCOMPARE(hacked.size(), 0);
        QVERIFY(frameText(page).contains("MARKER-TEXT"));
    }
};

QTEST_MAIN(tst_MailSafeView)
#include "tst_MailSafeView.moc"
