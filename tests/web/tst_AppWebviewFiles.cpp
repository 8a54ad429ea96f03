// Web-application view files and refreshes: template downloads with their dialog, progress
// widget, time-out and end; the spreadsheet upload to the server; the document centre's upload
// window and its downloads through the standalone-window manager; the loading overlay; the page
// refresh on a user's change, a changed post and the push manager's call.
#include <QtTest>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMovie>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "im/sync/pushMsgManager.h"
#include "pages/AlonePageManager.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/TestStores.h"
#include "transfer/DocUploadWindow.h"
#include "web/AppWebview.h"
#include "web/AttachmentSaves.h"
#include "web/EWebAppType.h"
#include "web/TemplateDLProgress.h"
#include "web/WebLoading.h"

using ProgressReports = QList<QPair<qlonglong, qlonglong>>;
// Lets the list be a column type for addColumn and QFETCH. The alias is needed because the macro
// would take the comma inside QPair<qlonglong, qlonglong> as the end of its argument.
Q_DECLARE_METATYPE(ProgressReports)

namespace {
// One download the standalone-window manager hands to the attachment download manager.
struct AttachDownload {
    // The data rows fill this struct by position, in the order file id, address, save path, file
    // name, size, operation, module. Moving a field would put the values of those rows in the
    // wrong place.
    QString fileId, url, savePath, fileName;
    qulonglong size = 0;
    int operation = 0;
    int module = 0;
    // QCOMPARE on the list needs this comparison. It covers all seven fields, so one that is added
    // later has to be added here as well.
    bool operator==(const AttachDownload& o) const {
        return fileId == o.fileId && url == o.url && savePath == o.savePath && fileName == o.fileName &&
               size == o.size && operation == o.operation && module == o.module;
    }
};
using AttachDownloads = QList<AttachDownload>;
} // namespace
// Has to stand outside the namespaces, because the macro specialises a template of the global one.
Q_DECLARE_METATYPE(AttachDownloads)

namespace QTest {
// QCOMPARE prints both lists through this when they differ. Qt Test frees the text with delete[],
// hence the copy made by qstrdup.
template <> inline char* toString(const AttachDownloads& list) {
    QStringList out;
    for (const AttachDownload& d : list)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(d.fileId, d.url, d.savePath, d.fileName)
                   .arg(d.size)
                   .arg(d.operation)
                   .arg(d.module);
    return qstrdup(out.join(QStringLiteral(" ; ")).toUtf8().constData());
}
} // namespace QTest

namespace {
QString filesReq(const QString& api, const QJsonObject& params = QJsonObject()) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"apiName", api}, {"params", params}}).toJson(QJsonDocument::Compact));
}

// Keeps what it is given instead of uploading it. The paths of several calls run together in one
// list, while urls gets one entry for each call, so its length tells how often the window was
// used.
class FakeDocUploadWindow : public DocUploadWindow {
public:
    void addFiles(const QStringList& paths, const QString& url) override {
        added += paths;
        urls << url;
    }
    QStringList added;
    QStringList urls;
};

// The views' saves handed to a standalone windows' manager, as the program's services do.
class ManagerSaves : public AttachmentSaves {
public:
    explicit ManagerSaves(AlonePageManager& manager) : m_manager(manager) {}
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, qint64 size,
                          int module) override {
        // The size arrives signed and is passed on unsigned, so a negative one would turn into a
        // huge number. The module number is only cast, and the test expects it unchanged at the
        // far end.
        m_manager.saveAttachmentAs(url, fileId, name, qulonglong(size), FileDownFromModule(module));
    }
    void saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) override {
        m_manager.saveAttachmentsTo(items, FileDownFromModule(module));
    }

private:
    // Held by reference, so the manager has to be declared before this object and outlive it.
    AlonePageManager& m_manager;
};

// QDesktopServices calls its handler by slot name and with a QUrl, which is why this is a QObject
// with a slot. With it in place, a finished download is noted here instead of being opened in a
// program on the test machine.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
} // namespace

// The pages come from one scripted recorder page, which writes down each call that the views make
// into it; webCalls() reads them back, one to a line. File opening and the document upload window
// are replaced for the whole run, and init() empties what they have recorded.
class TestAppWebviewFiles : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    OpenedUrls m_opened;
    // The windows made by the replacement maker, in order. The list does not own them and may hold
    // pointers to windows already deleted, so a test that outlives one watches it through a
    // QPointer.
    QList<FakeDocUploadWindow*> m_docWindows;

    // Reports a load that has not ended after 8 seconds by returning false, so the failure shows
    // up in the calling test. Views without a loaded page have nowhere to record calls, which is
    // why tests that read webCalls() open the page first.
    bool open(AppWebview& view) {
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        return QTest::qWaitFor([&]() { return view.isLoaded(); }, 8000);
    }
    // Writes a file of one byte and returns its path. Calling it again with the same name gives
    // the same path, so the comparisons can use it for the expected value too.
    QString file(const QString& name) {
        const QString path = m_tmp.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

private slots:
    void initTestCase() {
        new Qv_PublicSignal(this);
        QVERIFY(m_api.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        setApiToken(QStringLiteral("tok"));
        // Besides the usual recorder, the page gets the two refresh functions and a member list
        // with one entry. After the escapes of C++ and JavaScript that entry is a'b, an id with a
        // quote in it.
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"),
                     webHtml(webRecorderPage(
                         "<script>var refreshLoad=mk('refreshLoad'),refreshPage=mk('refreshPage');"
                         "var members=['a\\'b'];function isMembers(id){return members.indexOf(id)>=0;}"
                         "</script>")));
        // The handler holds for the whole process and points at a member of this object, so
        // cleanupTestCase has to take it out again.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
        DocUploadWindow::maker() = [this]() -> DocUploadWindow* {
            auto* w = new FakeDocUploadWindow;
            m_docWindows << w;
            return w;
        };
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DocUploadWindow::maker() = nullptr;
    }

    void init() {
        m_opened.urls.clear();
        m_docWindows.clear();
        // The time-out is static and shared by the views, so this undoes what a test with a
        // shorter one has left behind.
        AppWebview::setTemplateTimeout(10000);
    }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void requestsOfThisView_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("handled");
        QTest::newRow("own name") << filesReq("uploadBatchFile") << true;
        QTest::newRow("base name") << filesReq("close_win") << true;
        QTest::newRow("unknown name") << filesReq("nobody_knows") << false;
        QTest::newRow("no apiName") << QString("{\"params\":{}}") << false;
        // Text that does not parse counts as handled, while a proper object without an apiName
        // does not.
        QTest::newRow("not JSON") << QString("{oops") << true;
    }

    void requestsOfThisView() {
        QFETCH(QString, request);
        QFETCH(bool, handled);
        AppWebview view(WebAppDocCenter, WebViewDeps{});
        WebFileDialogAnswerer dialogs; // the spreadsheet upload asks for a file: cancelled
        // The spreadsheet request is handled even though no file was chosen: cancelling the dialog
        // is a normal end, and no upload may be left running.
        QCOMPARE(view.notify(request), handled);
        QCOMPARE(view.runningUploads(), 0);
        QVERIFY(!view.allApiNames().contains(QStringLiteral("nobody_knows")));
    }

    void progressWidget_data() {
        QTest::addColumn<ProgressReports>("reports");
        QTest::addColumn<QStringList>("shown");
        using R = QList<QPair<qlonglong, qlonglong>>;
        // The texts belong to the reports by position. The third one is empty because the widget
        // has to be gone as soon as the last byte is reported, so 100% is not shown.
        QTest::newRow("0, 50, 100 % then gone")
            << R{{0, 1000}, {500, 1000}, {1000, 1000}} << QStringList{"0%", "50%", ""};
        // A total of -1 is how Qt reports a size it does not know. There is no percentage to work
        // out, so no widget may appear, and the same goes for a total of 0, which would mean
        // dividing by zero.
        QTest::newRow("unknown total") << R{{10, -1}} << QStringList{""};
        QTest::newRow("empty total") << R{{0, 0}} << QStringList{""};
        // 1 of 3 is 33.3 percent, and the fraction is dropped.
        QTest::newRow("truncated percentage") << R{{1, 3}} << QStringList{"33%"};
    }

    void progressWidget() {
        QFETCH(ProgressReports, reports);
        QFETCH(QStringList, shown);
        QWidget host;
        host.resize(600, 400);
        auto* view = new AppWebview(WebAppKpi, WebViewDeps{}, &host);
        for (int i = 0; i < reports.size(); ++i) {
            // Calls the slot by name, with argument types that have to match its signature
            // exactly. A renamed slot or a changed type makes invokeMethod return false, which the
            // check reports.
            QVERIFY(QMetaObject::invokeMethod(view, "fileDownloadUpdatePrgCb",
                                              Q_ARG(qlonglong, reports.at(i).first),
                                              Q_ARG(qlonglong, reports.at(i).second)));
            TemplateDLProgress* w = view->templateProgress();
            QCOMPARE(w ? w->progressText() : QString(), shown.at(i));
            if (w) {
                // The widget belongs to the view's parent and is centred in it. In the host of 600
                // by 400, a widget of 100 by 40 would sit at 250, 180.
                QCOMPARE(w->parentWidget(), &host);
                QCOMPARE(w->pos(), QPoint(300 - w->width() / 2, 200 - w->height() / 2));
            }
        }
    }

    void templateDownloadOpensTheFile() {
        m_api.script(QStringLiteral("/files/report.xlsx"), HttpTestReply{200, QByteArray(2000, 'r'), {}});
        AppWebview view(WebAppKpi, WebViewDeps{});
        QVERIFY(open(view));
        WebFileDialogAnswerer dialogs;
        const QString target = m_tmp.path() + QStringLiteral("/saved.xlsx");
        dialogs.choice = target;
        QVERIFY(
            view.notify(filesReq("download_template", {{"href", m_api.baseUrl() + "/files/report.xlsx"}})));
        // The proposal is the documents folder plus the last part of the address. The dialog's
        // answer replaces it, so the file ends up as saved.xlsx.
        QCOMPARE(dialogs.proposed,
                 QStringList{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                             "/report.xlsx"});
        QVERIFY(view.isDownloading());
        QTRY_VERIFY_WITH_TIMEOUT(!view.isDownloading(), 8000);
        QCOMPARE(QFileInfo(target).size(), qint64(2000));
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
        // The page is told once when the download starts and once when it ends. The filter leaves
        // out the other calls the page has recorded, such as the request names sent after loading.
        QCOMPARE(webCalls(view).split(QLatin1Char('\n')).filter(QStringLiteral("loading")),
                 (QStringList{"loading:1", "loading:0"}));
        QVERIFY(!view.templateProgress());
    }

    void cancelledDialogStartsNothing() {
        AppWebview view(WebAppKpi, WebViewDeps{});
        // The page has to be loaded here, or the check that it was not told of any loading would
        // pass without meaning anything.
        QVERIFY(open(view));
        setSaveAsPath(QString());
        WebFileDialogAnswerer dialogs;
        QVERIFY(view.notify(filesReq("excelSuccess", {{"href", "/x.xls"}})));
        QCOMPARE(dialogs.proposed.size(), 1);
        // An empty remembered folder proposes a bare name: the time in milliseconds and ".xls".
        QVERIFY2(
            QRegularExpression(QStringLiteral("/\\d{13}\\.xls$")).match(dialogs.proposed.first()).hasMatch(),
            qPrintable(dialogs.proposed.first()));
        QVERIFY(!view.isDownloading());
        QVERIFY(!webCalls(view).contains(QStringLiteral("loading")));
    }

    void stalledDownloadIsReportedButStillOpened() {
        // 1000 bytes in pieces of 100, one every 80 ms, take about 800 ms. The time-out of 250 ms
        // falls in the middle although data keeps arriving, so it is measured from the start and
        // not from the last piece.
        HttpTestReply slow{200, QByteArray(1000, 's'), {}};
        slow.dripBytes = 100;
        slow.dripIntervalMs = 80;
        m_api.script(QStringLiteral("/files/slow.xls"), slow);
        AppWebview::setTemplateTimeout(250);
        QWidget host;
        auto* view = new AppWebview(WebAppKpi, WebViewDeps{}, &host);
        WebFileDialogAnswerer dialogs;
        const QString target = m_tmp.path() + QStringLiteral("/slow.xls");
        dialogs.choice = target;
        view->notify(filesReq("download_template", {{"href", m_api.baseUrl() + "/files/slow.xls"}}));
        WebBoxCloser boxes; // after the file dialog, which it would close too
        QTRY_VERIFY_WITH_TIMEOUT(!view->isDownloading(), 8000);
        // The time-out reports the failure once and lets the transfer go on. The later end of the
        // download must not add a second message, and it still opens the file.
        QVERIFY2(boxes.texts.count(QStringLiteral("下载失败")) == 1, qPrintable(boxes.texts.join('|')));
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
        QVERIFY(!view->templateProgress());
    }

    void anEarlierTimeOutDoesNotCutTheNextDownload() {
        m_api.script(QStringLiteral("/files/quick.xls"), HttpTestReply{200, QByteArray(500, 'q'), {}});
        // 10 bytes every 100 ms make 100000 bytes last about 1000 seconds, so this download is
        // certain to be running when the test looks at it.
        HttpTestReply stalled{200, QByteArray(100000, 's'), {}};
        stalled.dripBytes = 10;
        stalled.dripIntervalMs = 100;
        m_api.script(QStringLiteral("/files/stalled.xls"), stalled);
        AppWebview::setTemplateTimeout(2000);
        QWidget host;
        auto* view = new AppWebview(WebAppKpi, WebViewDeps{}, &host);
        WebFileDialogAnswerer dialogs;
        dialogs.choice = m_tmp.path() + QStringLiteral("/quick.xls");
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        view->notify(filesReq("download_template", {{"href", m_api.baseUrl() + "/files/quick.xls"}}));
        QTRY_VERIFY_WITH_TIMEOUT(!view->isDownloading(), 8000);
        // The timing below rests on this: the first download has to be over within a second, so
        // that the second can start at about 1000 ms.
        QVERIFY(sinceFirst.elapsed() < 1000);
        QTest::qWait(int(1000 - sinceFirst.elapsed()));
        // The second runs on; the first one's time-out (at 2 s) is not its own (at 3 s).
        dialogs.choice = m_tmp.path() + QStringLiteral("/stalled.xls");
        view->notify(filesReq("download_template", {{"href", m_api.baseUrl() + "/files/stalled.xls"}}));
        WebBoxCloser boxes;
        QTRY_VERIFY_WITH_TIMEOUT(view->templateProgress(), 2000);
        // Looks at 2500 ms after the start, half a second after the first time-out would have
        // struck and half a second before the second one is due. A timer left over from the first
        // download would have shown its message by now.
        QTest::qWait(int(2500 - sinceFirst.elapsed()));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
        QVERIFY(view->templateProgress());
        QVERIFY(view->isDownloading());
    }

    void failedDownloadShowsItsMessage() {
        m_api.script(QStringLiteral("/files/missing.xls"), HttpTestReply{404, "no", {}});
        AppWebview view(WebAppKpi, WebViewDeps{});
        QVERIFY(open(view));
        WebFileDialogAnswerer dialogs;
        dialogs.choice = m_tmp.path() + QStringLiteral("/missing.xls");
        view.notify(filesReq("download_template", {{"href", m_api.baseUrl() + "/files/missing.xls"}}));
        WebBoxCloser boxes; // after the file dialog, which it would close too
        QTRY_VERIFY_WITH_TIMEOUT(!view.isDownloading(), 8000);
        // One message and not several, with some text in it. The wording is left open.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(!boxes.texts.first().isEmpty());
        QVERIFY(m_opened.urls.isEmpty());
        // The last call to the page has to end the loading state after a failure as well, or the
        // page would go on showing it.
        QVERIFY2(webCalls(view).endsWith(QStringLiteral("loading:0")), qPrintable(webCalls(view)));
    }

    void documentUploadsShareOneWindow() {
        AppWebview view(WebAppDocCenter, WebViewDeps{});
        QVERIFY(open(view));
        WebFileDialogAnswerer dialogs;
        dialogs.choice = file("one.doc");
        QVERIFY(view.notify(filesReq("upload_files", {{"url", "/doc/upload"}})));
        dialogs.choice = file("two.doc");
        QVERIFY(view.notify(filesReq("upload_files", {{"url", "/doc/upload"}})));
        QCOMPARE(m_docWindows.size(), 1);
        // Watched through a QPointer, because the test goes on after the window has been deleted.
        QPointer<FakeDocUploadWindow> win = m_docWindows.first();
        QCOMPARE(win->added, (QStringList{file("one.doc"), file("two.doc")}));
        QCOMPARE(win->urls, (QStringList{"/doc/upload", "/doc/upload"}));
        // The folder of the chosen file is remembered for the next dialog, with its closing slash.
        QCOMPARE(getOpenFilePath(), m_tmp.path() + QLatin1Char('/'));
        // The page is refreshed here although the signal carries false, and it is the last thing
        // the page is told.
        emit win->allUploadFinished(false);
        QVERIFY(webCalls(view).endsWith(QStringLiteral("refreshPage:")));
        emit win->closeWidget();
        // The view has to let go of the window at once, while the window itself is deleted later.
        // In between, the view must not return it for another upload.
        QVERIFY(!view.docUploadWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!win);
    }

    void spreadsheetUploadReachesTheServer_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent with token, file and headers") << QByteArray("PK\x03\x04 sheet") << true;
        QTest::newRow("empty file refused before sending") << QByteArray() << false;
    }

    void spreadsheetUploadReachesTheServer() {
        QFETCH(QByteArray, content);
        QFETCH(bool, sent);
        m_api.script(QStringLiteral("/qtask/api/staff/import.json"), HttpTestReply::json("{\"result\":0}"));
        // The bool is written as 1 or 0, so the two rows use the files 名单 1.xlsx and 名单 0.xlsx.
        // The Chinese letters also test the file name in the upload.
        const QString sheet = m_tmp.path() + QStringLiteral("/名单 %1.xlsx").arg(sent);
        {
            QFile f(sheet);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The server keeps the requests of earlier rows, so the rows are judged by the difference.
        // The first goes from 0 to 1, and the empty file has to leave the count at 1.
        const int before = m_api.requestsTo(QStringLiteral("/qtask/api/staff/import.json")).size();
        AppWebview view(WebAppAdmin, WebViewDeps{});
        QVERIFY(open(view));
        WebFileDialogAnswerer dialogs;
        dialogs.choice = sheet;
        QVERIFY(view.notify(filesReq("uploadBatchFile", {{"url", "qtask/api/staff/import.json"},
                                                         {"httpHeader", QJsonObject{{"X-Import", "staff"}}},
                                                         {"page", "p1"},
                                                         {"action", "import"},
                                                         {"taskid", "t1"},
                                                         {"pid", "9"},
                                                         {"param", "a=1"}})));
        QCOMPARE(dialogs.proposed,
                 QStringList{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
        QTRY_COMPARE_WITH_TIMEOUT(view.runningUploads(), 0, 8000);
        const QList<HttpTestRequest> got = m_api.requestsTo(QStringLiteral("/qtask/api/staff/import.json"));
        QCOMPARE(got.size(), before + (sent ? 1 : 0));
        if (sent) {
            const HttpTestRequest& r = got.last();
            QCOMPARE(r.method, QByteArray("POST"));
            QCOMPARE(r.headers.value("x-import"), QByteArray("staff"));
            // The form consists of the token and then the file. The other values of the request,
            // such as page, action and taskid, must not turn up as further parts.
            QCOMPARE(r.parts.size(), 2);
            QCOMPARE(r.parts.at(0).name, QStringLiteral("token"));
            QCOMPARE(r.parts.at(0).data, QByteArray("tok"));
            QCOMPARE(r.parts.at(1).name, QStringLiteral("file"));
            QCOMPARE(r.parts.at(1).fileName, QFileInfo(sheet).fileName());
            QCOMPARE(r.parts.at(1).data, content);
        }
        // The agent's end reaches the view only to let the agent go; the page is not called.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!webCalls(view).contains(QStringLiteral("getResult")));
    }

    void documentDownloadsReachTheManager_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<AttachDownloads>("expected");
        const QString folder = m_tmp.path() + QStringLiteral("/docs");
        // The path the save dialog is made to answer with. Where one document is asked for, it
        // goes to this path while its own name is still passed along, so the two differ on
        // purpose.
        const QString single = folder + QStringLiteral("/chosen.pdf");
        QTest::newRow("one document")
            << filesReq("get_document_center_attachment", {{"url", "http://h/d/1"},
                                                           {"fileid", "f1"},
                                                           {"filename", "报告.pdf"},
                                                           {"filesize", "2048"}})
            << AttachDownloads{{"f1", "http://h/d/1", single, "报告.pdf", 2048, 1, 2}};
        // The size 12kb is not read as 12: text that is not a number as a whole counts as 0, and
        // the download goes ahead.
        QTest::newRow("size that is no number")
            << filesReq(
                   "get_document_center_attachment",
                   {{"url", "http://h/d/2"}, {"fileid", "f2"}, {"filename", "b.doc"}, {"filesize", "12kb"}})
            << AttachDownloads{{"f2", "http://h/d/2", single, "b.doc", 0, 1, 2}};
        // Two files or more ask once for a folder and keep their own names in it. One size is a
        // number and the other a text, and both have to be read.
        QTest::newRow("batch of two into a folder")
            << filesReq("batch_download_files", {{"files", QJsonArray{QJsonObject{{"url", "http://h/d/3"},
                                                                                  {"fileid", "f3"},
                                                                                  {"filename", "x.txt"},
                                                                                  {"filesize", 5}},
                                                                      QJsonObject{{"url", "http://h/d/4"},
                                                                                  {"fileid", "f4"},
                                                                                  {"filename", "y.txt"},
                                                                                  {"filesize", "7"}}}}})
            << AttachDownloads{{"f3", "http://h/d/3", folder + "/x.txt", "x.txt", 5, 1, 2},
                               {"f4", "http://h/d/4", folder + "/y.txt", "y.txt", 7, 1, 2}};
        // A batch with a single file takes the way of a single document and asks for a file, not
        // for a folder.
        QTest::newRow("batch of one asks for a file")
            << filesReq("batch_download_files", {{"files", QJsonArray{QJsonObject{{"url", "http://h/d/5"},
                                                                                  {"fileid", "f5"},
                                                                                  {"filename", "z.txt"},
                                                                                  {"filesize", 1}}}}})
            << AttachDownloads{{"f5", "http://h/d/5", single, "z.txt", 1, 1, 2}};
        QTest::newRow("empty batch") << filesReq("batch_download_files", {{"files", QJsonArray{}}})
                                     << AttachDownloads{};
    }

    void documentDownloadsReachTheManager() {
        QFETCH(QString, request);
        QFETCH(AttachDownloads, expected);
        const QString folder = m_tmp.path() + QStringLiteral("/docs");
        QDir().mkpath(folder);
        // The rows share one folder, so it is emptied first. A file left over from an earlier row
        // could otherwise have a say in the names used.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + name);
        AlonePageManager manager;
        ManagerSaves saves(manager);
        FakePagePrompts prompts;
        prompts.saveAnswer = folder + QStringLiteral("/chosen.pdf");
        prompts.directoryAnswer = folder;
        AttachDownloads got;
        QMetaObject::Connection c = connect(
            Qv_PublicSignal::instance(), &Qv_PublicSignal::sigAttachFileOperate, this,
            [&](QString id, QString url, QString path, QString name, qulonglong size, int operation,
                int module) {
                // The path is brought to forward slashes, so that the comparison also holds on
                // Windows.
                got.append({id, url, QDir::fromNativeSeparators(path), name, size, operation, module});
            });
        WebViewDeps deps;
        deps.saves = &saves;
        AppWebview view(WebAppDocCenter, deps);
        QVERIFY(view.notify(request));
        // The lambda writes to a local list, but its connection is tied to the test object, which
        // lives on. It has to be cut before the list goes, or the next row's signals would reach a
        // dead variable.
        disconnect(c);
        QCOMPARE(got, expected);
        if (expected.size() == 1) {
            QCOMPARE(prompts.saveProposals.size(), 1);
            // The dialog has to propose the document's own name, even though the answer it gets is
            // another one.
            QCOMPARE(QFileInfo(prompts.saveProposals.first()).fileName(), expected.first().fileName);
        }
    }

    // The standalone windows' post editors reach the pages the same way (the program connects them).
    void postChangesRefreshEveryApplicationPage() {
        pushMsgManager push(m_stores);
        AppWebview post(WebAppPost, WebViewDeps{});
        AppWebview documents(WebAppDocCenter, WebViewDeps{});
        QVERIFY(open(post));
        QVERIFY(open(documents));
        // One signal has to reach both pages, although only one of them shows posts, and each of
        // them exactly once.
        emit push.sigRefreshPostList();
        for (AppWebview* view : {&post, &documents})
            QCOMPARE(webCalls(*view).split(QLatin1Char('\n')).filter(QStringLiteral("refreshLoad")),
                     QStringList{"refreshLoad:"});
    }

    void userChangeRefreshesOnlyPagesWithTheMember_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("refreshed");
        // The id goes into a script as quoted text, so its quote has to be escaped for a'b to be
        // found in the page's member list.
        QTest::newRow("member with a quote") << "a'b" << true;
        QTest::newRow("not a member") << "zz" << false;
        // Put into the script unescaped, this id would end the question about membership and call
        // refreshLoad itself. Escaped, it is just an id that is not in the list.
        QTest::newRow("script cannot break out") << "x');refreshLoad('" << false;
    }

    void userChangeRefreshesOnlyPagesWithTheMember() {
        QFETCH(QString, uid);
        QFETCH(bool, refreshed);
        AppWebview view(WebAppPost, WebViewDeps{});
        QVERIFY(open(view));
        emit Qv_PublicSignal::instance()->sigUserInfoUpdate(uid);
        // Read straight after the signal without waiting, so the page has to be asked and
        // refreshed while the signal is being delivered.
        QCOMPARE(webCalls(view).contains(QStringLiteral("refreshLoad")), refreshed);
    }

    void overlayCoversThePageWhileItLoads() {
        m_api.script(QStringLiteral("/qtask/face/modules/report/index.html"), [] {
            HttpTestReply r = webHtml("<html><body>slow</body></html>");
            // Holds the answer back for 400 ms, so that the page is still loading while the
            // overlay is checked and resized.
            r.delayMs = 400;
            return r;
        }());
        AppWebview view(WebAppPost, WebViewDeps{});
        view.resize(300, 200);
        view.show();
        QSignalSpy started(&view, &QWebView::loadStarted);
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/report/index.html"));
        // loadStarted may already have come during loadUrl(). The spy's wait() returns true only
        // for a new signal, so the count is looked at first.
        QVERIFY(started.count() || started.wait(4000));
        QVERIFY(view.loadingWidget()->isVisible());
        QCOMPARE(view.loadingWidget()->movie()->state(), QMovie::Running);
        view.resize(500, 420);
        // The overlay has to follow the view's size during the load, or the part of the page that
        // was added would lie uncovered.
        QCOMPARE(view.loadingWidget()->geometry(), QRect(0, 0, 500, 420));
        QTRY_VERIFY_WITH_TIMEOUT(view.isLoaded(), 8000);
        QVERIFY(!view.loadingWidget()->isVisible());
        // Hiding the overlay is not enough: the animation has to stop too, or it would go on
        // running unseen.
        QCOMPARE(view.loadingWidget()->movie()->state(), QMovie::NotRunning);
    }

    void progressTexts_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0%";
        QTest::newRow("full") << 100 << "100%";
    }

    void progressTexts() {
        QFETCH(int, percent);
        QFETCH(QString, text);
        TemplateDLProgress w;
        // A new widget shows this text before it has been given any progress, so the checks that
        // follow really see the effect of setProgress().
        QCOMPARE(w.progressText(), QString("18%"));
        w.setProgress(percent);
        QCOMPARE(w.progressText(), text);
    }
};

QTEST_MAIN(TestAppWebviewFiles)
#include "tst_AppWebviewFiles.moc"
