// The services the web views ask of other subsystems, the program's own (as its workplace holds them),
// against the HTTP test server: a framed page's file download and its cancel, picture uploads and
// downloads of pastes and image saves, and the opener of a page's source image.
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "app/CommonHelpers.h"
#include "app/MediaCache.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskAttachmentOperation.h"
#include "tests/support/FakeUrlOpener.h"
#include "ui/frame/WebViewDialog.h"
#include "web/BaseWebView.h"
#include "web/SourceImageOpener.h"
#include "web/WebMemoryRelease.h"
#include "web/WebViewWin.h"
#include "web/WorkWebView.h"
#include "workplace/WorkplaceWebViewServices.h"

namespace {
// Runs downloads, uploads, pastes and openings of source images through the program's own service
// objects against scripted HTTP servers. The results are judged by the requests the servers saw,
// the files on disk, the message boxes and the addresses handed to the desktop. One server, m_api,
// plays both the service, reached as localhost, and a foreign site, reached by its base address,
// so the host name tells them apart. views() bundles the shared services for the views, and init()
// resets the shared switches before each row. m_api's record of requests runs on through the whole
// run, so tests compare counts with a value taken beforehand.
QByteArray pngBytes(const QColor& color) {
    QImage img(12, 8, QImage::Format_RGB32);
    img.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return out;
}

// Creates missing parent folders first. False means a failed open or a short write; the file is
// closed when f goes out of scope, so a reader called afterwards sees the data.
bool writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Builds the text a page would pass to notify(), for example
// {"apiName":"view_source_image","params":{"url":"..."}}.
QString serviceRequest(const QString& api, const QJsonObject& params) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"apiName", api}, {"params", params}}).toJson(QJsonDocument::Compact));
}

// What a download left behind: how many boxes told the user about it, whether the one box was the
// success text, and what the target file holds afterwards.
struct DownloadOutcome {
    int calls = 0;
    bool ok = false;
    QByteArray content;
};

// What a local picture tag becomes when pasted HTML is uploaded.
enum class Fate { Uploaded, Unchanged, Dropped };

// Where the source file ends: the file or its folder opened on the desktop, or a box whose text
// starts so.
enum class Opened { Nothing, File, Folder };
// The box text is compared as a beginning, because a failure's reason may follow it. The requests
// are those that reached m_api, so 0 means the address was answered without asking the server.
struct OpenOutcome {
    Opened opened = Opened::Nothing;
    QString box;
    int requests = 0;
};
} // namespace

// The test data tables keep their values in QVariant, which needs these types declared. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DownloadOutcome)
Q_DECLARE_METATYPE(Fate)
Q_DECLARE_METATYPE(OpenOutcome)

class TestWebServiceHooks : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge and reach the program's services, as
    // in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // The order of these members matters: m_pictures takes m_http by reference and m_services
    // takes m_pictures. Members are built in the order of declaration and destroyed in reverse, so
    // each outlives its user.
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    WebMemoryRelease m_webMemory;
    WorkplaceWebViewServices m_services{m_pictures};
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    HttpTestServer m_otherPort; // another port of the service's host
    QList<QUrl> m_opened;
    FakeUrlOpener m_urls;
    // Read by the upload handler when a request arrives, so a test sets it before it triggers the
    // upload.
    bool m_refuseUploads = false;
    // Holds scheme, host and port without a closing slash; the paths added to it begin with one.
    QString m_service;

    // What the workplace gives its views.
    WebViewDeps views() {
        // The one m_services object fills five of the places. The view gets pointers to members of
        // this fixture, so it must not outlive it.
        return {&m_dispatchers, &m_services, &m_services, &m_services,
                &m_services,    &m_services, &m_webMemory};
    }
    // Counts upload requests that arrived, including those the handler refused.
    int uploads() const { return m_api.requestsTo(QStringLiteral("/qtask/api/file.json")).size(); }
    // The same server and files under the address that is not the service's. A foreign picture can
    // therefore be fetched, and a test sees whether it was.
    QString foreign(const QString& path) const { return m_api.baseUrl() + path; }
    QString outside(const QString& name) const { return m_tmp.path() + QStringLiteral("/outside/") + name; }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        QVERIFY(m_api.start());
        QVERIFY(m_otherPort.start());
        // The service is "localhost"; pictures at 127.0.0.1 are another site's.
        m_service = QStringLiteral("http://localhost:%1").arg(m_api.port());
        // The client is given the localhost spelling, which is what makes m_api.baseUrl() a
        // foreign address to it.
        webPointClientAt(m_tmp.path(), QStringLiteral("localhost:%1").arg(m_api.port()));
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        setApiToken(QStringLiteral("tok"));
        // The opener records instead of starting a program, so m_opened lists what the desktop
        // would have been given.
        m_urls.onOpen = [this](const QUrl& url) { m_opened << url; };
        // Plays the upload service. The reply is built from the file name that was sent: a.png
        // comes back as uuid "u-a.png" with the address m_service + "/stored/a.png", so a test can
        // work out the address to expect from the request.
        m_api.respond(QStringLiteral("/qtask/api/file.json"), [this](const HttpTestRequest& r) {
            QString name;
            for (const HttpTestPart& p : r.parts)
                if (p.name == QLatin1String("file"))
                    name = p.fileName;
            // A request without a named file part is refused like one under m_refuseUploads, so a
            // malformed upload cannot pass for a success.
            if (m_refuseUploads || name.isEmpty())
                return HttpTestReply::json("{\"result\":1,\"msg\":\"refused\"}");
            const QJsonObject file{
                {"uuid", "u-" + name}, {"name", name}, {"url", m_service + "/stored/" + name}};
            return HttpTestReply::json(
                QJsonDocument(QJsonObject{{"result", 0}, {"file", file}}).toJson(QJsonDocument::Compact));
        });
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"), webHtml(webRecorderPage()));
        m_api.script(QStringLiteral("/pic/red.png"), HttpTestReply{200, pngBytes(Qt::red), {}});
        m_api.script(QStringLiteral("/pic/missing.png"), HttpTestReply{404, "gone", {}});
    }

    void init() {
        m_opened.clear();
        m_refuseUploads = false;
    }

    // Objects given to deleteLater() during a row are destroyed here and do not reach into the
    // next row.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void downloadFile_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<DownloadOutcome>("expected");
        QTest::newRow("complete replaces the file")
            << HttpTestReply{200, "new bytes", {}} << false << DownloadOutcome{1, true, "new bytes"};
        QTest::newRow("server error keeps the old file")
            << HttpTestReply{404, "no", {}} << false << DownloadOutcome{1, false, "old"};
        // At 10 bytes every 50 ms the 100000 bytes would take 500 seconds, so the transfer is
        // surely still running when the test cancels it.
        HttpTestReply slow{200, QByteArray(100000, 's'), {}};
        slow.dripBytes = 10;
        slow.dripIntervalMs = 50;
        QTest::newRow("cancelled: never told, old file kept")
            << slow << true << DownloadOutcome{0, false, "old"};
    }

    // A page's download in its framed window, into the file chosen in the save dialog.
    void downloadFile() {
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, cancel);
        QFETCH(DownloadOutcome, expected);
        // The first eight characters of the row's name give each row its own folder: "complete",
        // "server e" and "cancelle". The check for leftover files then sees this row's files
        // alone.
        const QString folder =
            m_tmp.path() + QStringLiteral("/dl-") + QString::fromLatin1(QTest::currentDataTag()).left(8);
        const QString target = folder + QStringLiteral("/file.bin");
        // The old content shows later whether the target was replaced or left alone.
        QVERIFY(writeFile(target, "old"));
        // The request count so far makes the path new for each row, since every row sends at least
        // one request.
        const QString path = QStringLiteral("/files/%1").arg(m_api.requestCount());
        m_api.script(path, reply);
        const int before = m_api.requestCount();
        auto* win = new WebViewWin(views());
        WebFileDialogAnswerer dialogs;
        // The choice must be set before the slot runs, because the save dialog is answered while
        // the slot is working.
        dialogs.choice = target;
        win->slotDownloadAccountList(foreign(path));
        QVERIFY(win->isDownloading());
        WebBoxCloser boxes; // after the save dialog, which it would close too
        if (cancel) {
            // Waiting for the request and then 100 ms puts the cancel in the middle of the body,
            // after about two portions of 10 bytes.
            QVERIFY(m_api.waitForRequests(before + 1));
            QTest::qWait(100);
            delete win; // the window's end cancels its download
            // Leaves time for a late message, which would be counted as a call below.
            QTest::qWait(400);
        } else {
            // The window is kept until the download has ended and its box has been seen. Deleting
            // it earlier would turn this row into a cancel.
            QTRY_VERIFY_WITH_TIMEOUT(!win->isDownloading(), 8000);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 3000);
            delete win;
        }
        DownloadOutcome got;
        // The number of boxes stands for the number of times the user was told.
        got.calls = boxes.texts.size();
        got.ok = boxes.texts == QStringList{QStringLiteral("下载成功！")};
        got.content = readFile(target);
        QCOMPARE(got.calls, expected.calls);
        QCOMPARE(got.ok, expected.ok);
        QCOMPARE(got.content, expected.content);
        if (got.calls == 1 && !got.ok) // the failure's reason is shown
            QVERIFY(!boxes.texts.first().isEmpty());
        // No half file beside the target.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"file.bin"});
    }

    void imageSaveDownload_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::newRow("picture") << "/pic/red.png" << true;
        QTest::newRow("missing") << "/pic/missing.png" << false;
    }

    void imageSaveDownload() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        // The flag becomes part of the name, saved-1.png or saved-0.png, so the failing row cannot
        // find the file of the successful one.
        const QString target = m_tmp.path() + QStringLiteral("/saved-%1.png").arg(ok);
        int calls = 0;
        // Starts as the opposite of the expected value, so the comparison holds only if the
        // callback has set it.
        bool result = !ok;
        // The callback writes to local variables by reference, so the function must wait for it
        // before it returns.
        m_services.downloadImage(foreign(path), target, [&](bool r) {
            ++calls;
            result = r;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 8000);
        QCOMPARE(result, ok);
        // A failed download must leave no file at the target, not even an empty one.
        QCOMPARE(QFileInfo::exists(target), ok);
        if (ok)
            QCOMPARE(readFile(target), pngBytes(Qt::red));
    }

    void pastedPictureIsUploadedAndInserted_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("uploaded") << false;
        QTest::newRow("refused by the service") << true;
    }

    void pastedPictureIsUploadedAndInserted() {
        QFETCH(bool, refused);
        m_refuseUploads = refused;
        BaseWebView view{views()};
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        // The paste ends in calls to functions of the page, so the page has to be loaded first.
        QTRY_VERIFY_WITH_TIMEOUT(view.isLoaded(), 8000);
        const int before = uploads();
        QMimeData data;
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The clipboard data holds a picture and no HTML or text, so the paste takes the picture's
        // way.
        data.setImageData(picture);
        WebBoxCloser boxes;
        // The return value says that the view took the paste over. The upload is still under way
        // at this point.
        QVERIFY(view.pasteMimeData(&data));
        // The page records the end of its loading display as "loading:0". It is awaited with and
        // without a refusal, which makes it the common end point for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT(webCalls(view).contains(QStringLiteral("loading:0")), 8000);
        QCOMPARE(uploads(), before + 1);
        const HttpTestRequest sent = m_api.requestsTo(QStringLiteral("/qtask/api/file.json")).last();
        QCOMPARE(sent.parts.last().name, QStringLiteral("file"));
        // Decoding the sent bytes shows that a real picture was uploaded and not just a part with
        // the right name.
        QVERIFY(!QImage::fromData(sent.parts.last().data).isNull());
        const QStringList inserted =
            webCalls(view).split(QLatin1Char('\n')).filter(QStringLiteral("insertImg:"));
        if (refused) {
            QVERIFY(inserted.isEmpty());
            QCOMPARE(boxes.texts, QStringList{"粘贴操作失败，请重试！"});
        } else {
            // The page must receive the address from the service's reply, not a local path.
            QCOMPARE(inserted, QStringList{"insertImg:" + m_service + "/stored/" +
                                           QFileInfo(sent.parts.last().fileName).fileName()});
            QVERIFY(boxes.texts.isEmpty());
        }
    }

    void pastedHtmlFetchesOtherSitesPicturesAndSendsThemOn() {
        BaseWebView view{views()};
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        QTRY_VERIFY_WITH_TIMEOUT(view.isLoaded(), 8000);
        // The picture's address is used by other tests too, so just the increase says something
        // about this paste.
        const int fetchesBefore = m_api.requestsTo(QStringLiteral("/pic/red.png")).size();
        const int uploadsBefore = uploads();
        // No answer is scripted for this path, as the service's own picture is not to be fetched.
        const QString own = m_service + QStringLiteral("/pic/own.png");
        QMimeData data;
        // The first picture comes from the foreign address and has to be copied. The second
        // already lies with the service and has to stay as it is.
        data.setHtml(
            QStringLiteral("<p>看</p><img src=\"%1\"><img src=\"%2\">").arg(foreign("/pic/red.png"), own));
        QVERIFY(view.pasteMimeData(&data));
        QTRY_VERIFY_WITH_TIMEOUT(webCalls(view).contains(QStringLiteral("insertText:")), 8000);
        // The other site's picture went through a local copy to the service; the service's own
        // picture stayed an address and was never fetched.
        QCOMPARE(m_api.requestsTo(QStringLiteral("/pic/red.png")).size(), fetchesBefore + 1);
        QVERIFY(m_api.requestsTo(QStringLiteral("/pic/own.png")).isEmpty());
        QCOMPARE(uploads(), uploadsBefore + 1);
        // The local copy was uploaded under a name the test does not know beforehand, so the name
        // is read from the request and used to build the expected address.
        const QString sentName =
            m_api.requestsTo(QStringLiteral("/qtask/api/file.json")).last().parts.last().fileName;
        const QString text =
            webCalls(view).split(QLatin1Char('\n')).filter(QStringLiteral("insertText:")).first();
        QVERIFY2(text.contains(m_service + "/stored/" + QFileInfo(sentName).fileName()), qPrintable(text));
        QVERIFY2(text.contains(own), qPrintable(text));
        // Neither the path of the local copy nor the foreign address may remain in the inserted
        // text, since other readers of the page could not rely on either.
        QVERIFY2(!text.contains(QStringLiteral("file://")) && !text.contains(m_api.baseUrl()),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("看")));
    }

    // The source column holds a key, not a path. The test turns it into one and creates the file
    // that goes with it.
    void pastedHtmlSendsOnlyTheClientsOwnPictures_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Fate>("fate");
        QTest::newRow("temporary folder") << "temp" << Fate::Uploaded;
        QTest::newRow("image folder, as a file address") << "image-url" << Fate::Uploaded;
        QTest::newRow("built-in picture") << "resource" << Fate::Uploaded;
        QTest::newRow("picture elsewhere on the disk") << "outside" << Fate::Dropped;
        QTest::newRow("link in the temporary folder to elsewhere") << "link" << Fate::Dropped;
        QTest::newRow("not a picture, in the temporary folder") << "text" << Fate::Dropped;
        QTest::newRow("web address") << "web" << Fate::Unchanged;
    }

    void pastedHtmlSendsOnlyTheClientsOwnPictures() {
        QFETCH(QString, source);
        QFETCH(Fate, fate);
        // The first four characters of the row's name, without spaces, make file names that do not
        // collide: "temp", "imag", "link" and "not".
        const QString stamp = QString::fromLatin1(QTest::currentDataTag()).left(4).remove(QLatin1Char(' '));
        QString src;
        if (source == QLatin1String("temp")) {
            src = userTempDir() + stamp + QStringLiteral(".png");
            QVERIFY(writeFile(src, pngBytes(Qt::green)));
        } else if (source == QLatin1String("image-url")) {
            const QString path = userImageDir() + stamp + QStringLiteral(".png");
            QVERIFY(writeFile(path, pngBytes(Qt::green)));
            // The picture is named by a file address here, while the row for the temporary folder
            // uses a bare path. Both forms have to be recognised.
            src = localFileUrl(path);
        } else if (source == QLatin1String("resource")) {
            src = QStringLiteral(":/public/DefaultLogo.png");
        } else if (source == QLatin1String("outside")) {
            // A valid picture in a folder that is not one of the client's, so it can be refused
            // for its place alone.
            src = outside(QStringLiteral("secret.png"));
            QVERIFY(writeFile(src, pngBytes(Qt::black)));
        } else if (source == QLatin1String("link")) {
            QVERIFY(writeFile(outside(QStringLiteral("linked.png")), pngBytes(Qt::black)));
            src = userTempDir() + stamp + QStringLiteral("-link.png");
            // QFile::link() fails if the name is already taken, so a leftover link is removed
            // first.
            QFile::remove(src);
            QVERIFY(QFile::link(outside(QStringLiteral("linked.png")), src));
        } else if (source == QLatin1String("text")) {
            src = userTempDir() + stamp + QStringLiteral(".png");
            // The name ends in .png but the bytes are text, so the decision has to rest on the
            // content.
            QVERIFY(writeFile(src, "not a picture"));
        } else {
            src = m_service + QStringLiteral("/stored/old.png");
        }
        const int before = uploads();
        const QString html = QStringLiteral("<p>a</p><img src=\"%1\"/>").arg(src);
        int calls = 0;
        bool ok = false;
        QString rewritten;
        // The result and the rewritten HTML come back through a callback, which here writes to
        // locals. The wait for one call must therefore stay ahead of the checks.
        m_services.uploadHtmlImages(html, [&](bool r, const QString& out) {
            ++calls;
            ok = r;
            rewritten = out;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 8000);
        // A dropped picture is not a failure: the callback reports success and the rest of the
        // HTML is kept.
        QVERIFY(ok);
        QVERIFY2(rewritten.startsWith(QStringLiteral("<p>a</p>")), qPrintable(rewritten));
        switch (fate) {
        case Fate::Uploaded:
            QCOMPARE(uploads(), before + 1);
            QVERIFY2(rewritten.contains(m_service + QStringLiteral("/stored/")), qPrintable(rewritten));
            // The local path must be gone, not just joined by the new address.
            QVERIFY(!rewritten.contains(src));
            break;
        case Fate::Unchanged:
            QCOMPARE(uploads(), before);
            // HTML with nothing to upload comes back exactly as it was given.
            QCOMPARE(rewritten, html);
            break;
        case Fate::Dropped:
            QCOMPARE(uploads(), before);
            // The whole tag is removed, not just its address, so no broken picture stays in the
            // text.
            QCOMPARE(rewritten, QStringLiteral("<p>a</p>"));
            break;
        }
    }

    void sourceImage_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<OpenOutcome>("expected");
        const HttpTestReply png{200, pngBytes(Qt::yellow), {}};
        const HttpTestReply pdf{200, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\n%%EOF\n", {}};
        QTest::newRow("empty address")
            << QString() << png << false << OpenOutcome{Opened::Nothing, "资源路径为空！", 0};
        // Zero requests with the file opened shows that the stored copy was used.
        QTest::newRow("cached copy opens at once")
            << "/res/cached.png" << png << true << OpenOutcome{Opened::File, "", 0};
        QTest::newRow("downloaded, then opened")
            << "/res/new.png" << png << false << OpenOutcome{Opened::File, "", 1};
        QTest::newRow("picture without a suffix")
            << "/res/picture" << png << false << OpenOutcome{Opened::File, "", 1};
        QTest::newRow("document downloaded, then opened")
            << "/res/report.pdf" << pdf << false << OpenOutcome{Opened::File, "", 1};
        // The suffix is in capitals, so recognising a document must not depend on case.
        QTest::newRow("cached document opens at once")
            << "/res/plan.PDF" << pdf << true << OpenOutcome{Opened::File, "", 0};
        QTest::newRow("failed download") << "/res/lost.png" << HttpTestReply{404, "no", {}} << false
                                         << OpenOutcome{Opened::Nothing, "资源下载失败：", 1};
        // Types the desktop would run, and pictures that are none, stay in their folder.
        QTest::newRow("not a picture") << "/res/fake.png" << HttpTestReply{200, "#!/bin/sh\nrm -rf ~\n", {}}
                                       << false << OpenOutcome{Opened::Folder, "", 1};
        // The reverse of the row before: the bytes are a real picture, but the name has a suffix
        // the desktop could start. Content alone is not enough to open a file.
        QTest::newRow("picture named as a program")
            << "/res/run.desktop" << png << false << OpenOutcome{Opened::Folder, "", 1};
        QTest::newRow("script") << "/res/setup.sh" << HttpTestReply{200, "#!/bin/sh\n", {}} << false
                                << OpenOutcome{Opened::Folder, "", 1};
        // Only the service's addresses are fetched: a local one is refused before anything is
        // copied into the user's folder, another site's before it is asked.
        const char* notOurs = "资源地址不是本系统的地址，未打开。";
        QTest::newRow("local file") << "file:///etc/passwd" << png << false
                                    << OpenOutcome{Opened::Nothing, notOurs, 0};
        // The test writes a real picture to this path, so a refusal cannot be explained by a
        // missing file.
        QTest::newRow("local picture") << QString("file://" + QDir::tempPath() + "/qv_local_source.png")
                                       << png << false << OpenOutcome{Opened::Nothing, notOurs, 0};
        QTest::newRow("data address")
            << "data:image/png;base64,AAAA" << png << false << OpenOutcome{Opened::Nothing, notOurs, 0};
        // "@other" has six characters; cutting them off leaves /res/elsewhere.png, which is
        // scripted on the server. The picture could be had, and the expected 0 requests show it
        // was not asked for.
        QTest::newRow("another site's picture")
            << "@other/res/elsewhere.png" << png << false << OpenOutcome{Opened::Nothing, notOurs, 0};
    }

    // A path becomes one of three addresses: "@other/..." goes to the foreign spelling of the
    // server, an empty path or one with a colon is used as it stands, and the rest is put behind
    // m_service.
    void sourceImage() {
        QFETCH(QString, path);
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, cached);
        QFETCH(OpenOutcome, expected);
        // "@other": the same server by the address of no service host.
        const QString url = path.startsWith(QLatin1Char('@'))                   ? foreign(path.mid(6))
                            : path.isEmpty() || path.contains(QLatin1Char(':')) ? path
                                                                                : m_service + path;
        if (!path.isEmpty())
            m_api.script(path.startsWith(QLatin1Char('@')) ? path.mid(6) : path, reply);
        const QString cache = SourceImageOpener::cachePath(url);
        if (QUrl(url).isLocalFile() && QUrl(url).toLocalFile().startsWith(QDir::tempPath()))
            QVERIFY(writeFile(QUrl(url).toLocalFile(), pngBytes(Qt::yellow)));
        // The copy is placed where the opener will look for it, with the body the server would
        // have sent, so the content check below fits both ways.
        if (cached)
            QVERIFY(writeFile(cache, reply.body));
        const int before = m_api.requestCount();
        BaseWebView view{views()};
        WebBoxCloser boxes;
        // notify() returns true for refused addresses too: it says that the request was
        // dispatched, and the outcome follows as an opening or a box.
        QVERIFY(view.notify(serviceRequest(QStringLiteral("view_source_image"), {{"url", url}})));
        // Either outcome ends the wait, so a wrong one fails in the checks below at once and not
        // by running out of time.
        QTRY_VERIFY_WITH_TIMEOUT(!m_opened.isEmpty() || !boxes.texts.isEmpty(), 8000);
        // A short pause to catch a second box, a second opening or a late request, since the
        // counts below are exact.
        QTest::qWait(50);
        QCOMPARE(m_api.requestCount() - before, expected.requests);
        if (expected.opened != Opened::Nothing) {
            // For a folder outcome the desktop gets the directory of the stored file, so the file
            // can be seen without being run.
            const QString shown = expected.opened == Opened::File ? cache : QFileInfo(cache).absolutePath();
            QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(shown)});
            // The stored bytes equal the reply even where just the folder was opened; the type
            // decides about opening, not about keeping.
            QCOMPARE(readFile(cache), reply.body);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
        } else {
            QVERIFY(m_opened.isEmpty());
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts.first().startsWith(expected.box), qPrintable(boxes.texts.first()));
        }
        // A refused address must leave nothing in the cache. Rows with a prepared copy are left
        // out, as their file is there on purpose, and so is the empty address.
        if (!cached && !url.isEmpty() && expected.requests == 0)
            QVERIFY2(!QFileInfo::exists(cache), qPrintable(cache));
    }

    // A source picture follows no redirect out of its address's origin, through either bridge:
    // another port of the service's host (which serves the same files) is another service, and
    // a document there was handed to the desktop.
    void sourcePictureStaysInItsOrigin_data() {
        QTest::addColumn<bool>("workPage"); // the work pages' bridge, else the page views'
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("to"); // scheme and port of the redirect's target
        // Each case runs once per bridge, so the two ways to the opener have to keep the same
        // rule.
        for (const bool workPage : {false, true}) {
            const QString bridge = workPage ? QStringLiteral(", work pages") : QStringLiteral(", page views");
            QTest::newRow(qPrintable("picture to another port" + bridge)) << workPage << "/res/moved.png"
                                                                          << "http";
            QTest::newRow(qPrintable("document to another port" + bridge)) << workPage << "/res/moved.pdf"
                                                                           << "http";
            QTest::newRow(qPrintable("picture to https" + bridge)) << workPage << "/res/moved.png"
                                                                   << "https";
        }
    }
    void sourcePictureStaysInItsOrigin() {
        QFETCH(bool, workPage);
        QFETCH(QString, path);
        QFETCH(QString, to);
        // Starts the record of the other server afresh, so that the check for zero requests at the
        // end concerns this row alone.
        m_otherPort.clear();
        // The target would answer with a good picture or document. If the redirect were followed,
        // the file would open and the test would fail.
        m_otherPort.script(QStringLiteral("/res/moved.png"), HttpTestReply{200, pngBytes(Qt::yellow), {}});
        m_otherPort.script(QStringLiteral("/res/moved.pdf"), HttpTestReply{200, "%PDF-1.4\n%%EOF\n", {}});
        m_api.script(
            path,
            HttpTestReply::redirect(
                QStringLiteral("%1://localhost:%2%3").arg(to).arg(m_otherPort.port()).arg(path).toUtf8()));
        const QString url = m_service + path;
        // Rows share addresses, and a copy left by an earlier one would open without a request and
        // hide the redirect.
        QFile::remove(SourceImageOpener::cachePath(url));
        m_opened.clear();
        WebBoxCloser boxes;
        BaseWebView view{views()};
        TaskAttachmentOperation operation;
        // The work pages' operation takes the address directly, while the page view gets it
        // wrapped in a request as a page would send it.
        if (workPage)
            operation.openResource(url);
        else
            QVERIFY(view.notify(serviceRequest(QStringLiteral("view_source_image"), {{"url", url}})));
        QTRY_VERIFY_WITH_TIMEOUT(!m_opened.isEmpty() || !boxes.texts.isEmpty(), 8000);
        QVERIFY2(m_opened.isEmpty(), qPrintable(m_opened.value(0).toString()));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("资源下载失败：")),
                 qPrintable(boxes.texts.first()));
        // Refusing the file after fetching it is not enough: the other port must not be asked at
        // all.
        QCOMPARE(m_otherPort.requestCount(), 0);
    }

    // The terms dialog shows the service's terms page and nothing else: any other address, the
    // service's own uploads among them, goes to the desktop's browser, and so does wherever the
    // terms page would lead.
    void termsDialogShowsOnlyTheTermsPage_data() {
        QTest::addColumn<QString>("path"); // on the service; "@" first: on another site
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("browser"); // the address the browser gets; "" none
        const QString terms = QStringLiteral("/qtask/html/terms.html");
        const HttpTestReply page = webHtml("<p>terms-text</p>");
        // The one row that expects the dialog and no browser, and so the one whose text is looked
        // for in the view.
        QTest::newRow("the terms page") << terms << page << true << "";
        QTest::newRow("an uploaded page of the service")
            << "/qtask/upload/terms.html" << page << false << m_service + "/qtask/upload/terms.html";
        // With the dot segments resolved this is /qtask/html/terms.html, because the two ".."
        // remove "x.html;" and "upload". It must still not count as the terms page, and the
        // browser gets it as written.
        QTest::newRow("the terms path with a parameter")
            << "/qtask/upload/x.html;/../../html/terms.html" << page << false
            << m_service + "/qtask/upload/x.html;/../../html/terms.html";
        // Decoding %2f gives upload/../html, which again resolves to the terms path. The
        // comparison must not be made on the decoded form.
        QTest::newRow("the terms path with an encoded separator")
            << "/qtask/upload%2f..%2fhtml/terms.html" << page << false
            << m_service + "/qtask/upload%2f..%2fhtml/terms.html";
        QTest::newRow("another site's terms") << "@" + terms << page << false << foreign(terms);
        // The dialog does open here, because the address itself is right. The redirect is what
        // goes to the browser.
        QTest::newRow("the terms page leading elsewhere")
            << terms << HttpTestReply::redirect(foreign("/elsewhere.html").toUtf8()) << true
            << foreign("/elsewhere.html");
    }
    void termsDialogShowsOnlyTheTermsPage() {
        QFETCH(QString, path);
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, dialog);
        QFETCH(QString, browser);
        const bool elsewhere = path.startsWith(QLatin1Char('@'));
        // The mark is removed before the path is scripted, so the foreign address has a page to
        // show and is not refused for want of one.
        if (elsewhere)
            path.remove(0, 1);
        m_api.script(path, reply);
        m_api.script(QStringLiteral("/elsewhere.html"), webHtml("<p>elsewhere-text</p>"));
        m_opened.clear();
        // The manager gets a function that makes the view, so its dialog works with the same
        // services as the other views of this fixture.
        AlonePageManager pages(nullptr, [this]() -> QWebView* { return new WorkWebView(views(), nullptr); });
        pages.showServiceTerms((elsewhere ? foreign(QString()) : m_service) + path);
        // The dialog is looked up among the top-level windows. Hidden ones are passed over, so one
        // closed in an earlier row is not taken for this row's.
        const auto shownDialog = []() -> WebViewDialog* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<WebViewDialog*>(w); d && d->isVisible())
                    return d;
            return nullptr;
        };
        WebViewDialog* shown = shownDialog();
        // Checked without waiting: the dialog has to be visible by the time showServiceTerms()
        // returns.
        QCOMPARE(shown != nullptr, dialog);
        if (shown) {
            // Gives a redirect time to be followed, so that the absence of the foreign text below
            // means something.
            QTest::qWait(1000);
            const QString text = shown->webView()->page()->mainFrame()->toPlainText();
            QVERIFY2(!text.contains(QLatin1String("elsewhere-text")), qPrintable(text));
            if (browser.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(shown->webView()->page()->mainFrame()->toPlainText().contains(
                                             QLatin1String("terms-text")),
                                         5000);
        }
        // When no address is expected the comparison holds at once, so the second spent above is
        // what would reveal an unwanted opening.
        QTRY_COMPARE_WITH_TIMEOUT(m_opened, browser.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(browser)},
                                  5000);
        // The foreign page must not even be requested by the view. The record covers the whole
        // run, so no other test may ask for this path.
        QVERIFY(m_api.requestsTo(QStringLiteral("/elsewhere.html")).isEmpty());
        if (shown)
            shown->close();
    }

    void sourceImageCacheNames_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("suffix kept") << "http://h/a/report.PNG"
                                     << ".PNG";
        // The dot is added even when there is no suffix, so the name is the hash followed by ".".
        QTest::newRow("no suffix ends in a dot") << "http://h/a/picture"
                                                 << ".";
        // The query is left out of the suffix but stays part of the hashed address, so ?v=1 and
        // ?v=2 would be stored as two files.
        QTest::newRow("the path's suffix, not the query's") << "http://h/a/p.png?v=1"
                                                            << ".png";
        // After the last dot comes "%2fx", which decodes to "/x". Used as a suffix it would bring
        // a separator into the file name, so the result is the same as without a suffix.
        QTest::newRow("path in the suffix is refused") << "http://h/a/p.png/..%2f..%2fx"
                                                       << ".";
    }

    void sourceImageCacheNames() {
        QFETCH(QString, url);
        QFETCH(QString, suffix);
        const QString path = SourceImageOpener::cachePath(url);
        // The whole address goes into the hash as it was given, and the suffix keeps its case:
        // report.PNG ends in .PNG.
        QCOMPARE(path, userTempDir() + md5Hex(url) + suffix);
        // Addresses differing in case are two files.
        QVERIFY(SourceImageOpener::cachePath(url.toUpper()) != path);
    }
};

// Gives the test a main function with an application object, which the widgets need. The .moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(TestWebServiceHooks)
#include "tst_WebServiceHooks.moc"
