// The work view: page calls and their queue, reloads, menus, paste branches with fake jobs, the
// attachment limits and upload window, the comment drafts in the task-draft store and the two
// confirmations with their "不再提示" setting.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "pages/WorkHtmlJSMaker.h"
#include "storage/DBManager.h"
#include "task/store/DBTaskDraft.h"
#include "tests/support/FakeWebViewServices.h"
#include "tests/support/TestStores.h"
#include "transfer/AttachWindow.h"
#include "ui/frame/PlainMessageBox.h"
#include "web/WorkWebView.h"

namespace {
// Replaces the real upload window in these tests. It notes the paths it is given instead of
// uploading them, and reports whatever list a test has put into it, so a test decides which files
// the window seems to hold when it closes.
class WorkAttachWindow : public AttachWindow {
public:
    using AttachWindow::AttachWindow;
    // Paths pile up over calls, so a second request that reuses the window shows as a longer list:
    // one file, then another, gives size 2.
    void addLargeFiles(const QStringList& paths) override { added += paths; }
    QList<AttachItemInfo> getAttachList() const override { return list; }
    QStringList added;
    QList<AttachItemInfo> list;
};

// Lists the menu in its own order, leaving out hidden actions and marking disabled ones. A visible
// but disabled 复制 becomes "复制(off)", so one list comparison checks visibility, state and order
// together.
QStringList workVisibleTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            out << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
    return out;
}

// Page functions of the comment editor on top of the recorder page.
const char kCommentScript[] = "<script>var insertHtml=mk('insertHtml');var comment='{}';"
                              "function getUnsubmitComment(){return comment;}</script><p id=\"t\">hello</p>";

// Derives the other fields from the id: "f1" gives the name f1.txt, local path /tmp/f1 and path
// files/f1. No file is created on disk, and md5 is not set, which is why it appears as "" in the
// expected JSON.
AttachItemInfo workFile(const QString& id, qint64 size) {
    AttachItemInfo a;
    a.id = id;
    a.name = id + QStringLiteral(".txt");
    a.fileSize = size;
    a.localPath = QStringLiteral("/tmp/") + id;
    a.path = QStringLiteral("files/") + id;
    return a;
}
} // namespace

// The server, fake services and draft database are shared by all tests, while each test makes its
// own view. init() resets the recorded state, but scripted pages and stored drafts outlive a test,
// so a test that writes a draft also has to remove it.
class TestWorkWebView : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    FakeWebViewServices m_services;
    // Plain pointers in order of creation, not owned here. A view may have its window deleted
    // after closing, so entries are only good within the test that made them; init() empties the
    // list without deleting anything.
    QList<WorkAttachWindow*> m_windows;
    QList<AttachItemInfo> m_lastSaved;
    // -1 means that no window has been made since init(); 0 would be ambiguous, as tests pass it
    // as a real limit.
    int m_lastLimit = -1;

    // The views' needs, with the stores that keep the unsubmitted comments' drafts.
    WebViewDeps draftDeps() {
        WebViewDeps deps = m_services.deps(&m_dispatchers);
        // This is the only difference from the plain deps() most tests use. Without it a view
        // neither saves nor finds drafts, as viewWithoutStoresKeepsNoDraft() checks.
        deps.stores = &m_stores;
        return deps;
    }
    // Loads the recorder page scripted in initTestCase() and spins the event loop for up to 8
    // seconds. It returns false on a timeout, so callers wrap it in QVERIFY. Calls made to the
    // view before this are queued; afterwards they reach the page directly.
    bool open(WorkWebView& view) {
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        return QTest::qWaitFor([&]() { return view.isLoaded(); }, 8000);
    }
    // Creates a one-byte file in the temporary directory, so that a local URL points at something
    // real. The QFile closes on return, and using a name again overwrites the earlier file.
    QString file(const QString& name) {
        const QString path = m_tmp.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }
    // Goes straight to the frame and bypasses the view's queue, so it has to come after open():
    // variables set earlier would not be there in the page loaded later.
    static void js(WorkWebView& view, const QString& script) {
        view.page()->mainFrame()->evaluateJavaScript(script);
    }

private slots:
    void initTestCase() {
        new Qv_PublicSignal(this);
        // The server has to be listening before the next line, which passes its host and port to
        // the client settings.
        QVERIFY(m_api.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"),
                     webHtml(webRecorderPage(kCommentScript)));
        // Every window a view asks for now comes from this lambda, which keeps the saved files and
        // the limit for later checks. It captures this, so it must not stay installed longer than
        // the test object lives.
        AttachWindow::maker() = [this](const QString& key, const QList<AttachItemInfo>& saved, bool,
                                       int limit) {
            m_lastSaved = saved;
            m_lastLimit = limit;
            auto* w = new WorkAttachWindow(key);
            m_windows << w;
            return w;
        };
        QVERIFY(DBManager::instance()->taskDraftDb());
    }

    // Removes the lambda that captured this object.
    void cleanupTestCase() { AttachWindow::maker() = nullptr; }

    // Runs before each test function and also before each data row, so the job counts and window
    // lists checked in a row belong to that row alone.
    void init() {
        m_services.clear();
        m_windows.clear();
        m_lastSaved.clear();
        m_lastLimit = -1;
    }

    // Objects given to deleteLater() normally wait for the event loop. Flushing them here keeps a
    // window from one test from being destroyed in the middle of the next.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Arguments travel as Base64 of their UTF-8 bytes: 中 is the three bytes E4 B8 AD, which make
    // the four characters 5Lit. The Base64 alphabet has no quote or bracket, so an argument cannot
    // end the string literal it is placed in.
    void callScripts_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("script");
        QTest::newRow("no argument") << "f"
                                     << ""
                                     << "f();";
        QTest::newRow("Base64 of UTF-8") << "f" << QString::fromUtf8("中") << "f('5Lit');";
        QTest::newRow("quotes cannot break out") << "g"
                                                 << "');x('"
                                                 << "g('Jyk7eCgn');";
    }

    // The view never loads a page here, so the call is queued and returns an invalid QVariant.
    // That makes the exact script text readable from the queue.
    void callScripts() {
        QFETCH(QString, function);
        QFETCH(QString, argument);
        QFETCH(QString, script);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(!view.callJsFunction(function, argument).isValid());
        QCOMPARE(view.queuedScripts(), QStringList{script});
    }

    // Covers the three call forms, plain text, object and array, all made before there is a page.
    // The queue has to keep their order and be empty once the load has flushed it.
    void queuedCallsRunInOrderAfterLoad() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        view.callJsFunction(QStringLiteral("rec"), QStringLiteral("a"));
        view.callJsFunctionWithObject(QStringLiteral("rec"), QJsonObject{{"k", 1}});
        view.callJsFunctionWithArray(QStringLiteral("appendFiles"), QJsonArray{QStringLiteral("x")});
        QVERIFY(open(view));
        // The recorder shows arguments as the page functions receive them, so "a" and the compact
        // JSON appear decoded and not as Base64.
        QCOMPARE(webCalls(view), QString("rec:a\nrec:{\"k\":1}\nappendFiles:[\"x\"]"));
        QVERIFY(view.queuedScripts().isEmpty());
        QVERIFY(webAllLogText().contains(QStringLiteral("webview loaded:m_jsFuncList.count=3 ok=1 ") +
                                         m_api.baseUrl()));
        // Loaded: calls run at once and return the page's answer.
        QCOMPARE(view.evaluateJs(QStringLiteral("1+1")).toInt(), 2);
    }

    // The page's address holds the token; a picture of another origin must not get it as the
    // referrer, one of the page's own origin may.
    void noReferrerToOtherOrigins() {
        // A second server on the same machine listens on a different port, and a different port is
        // already a different origin for the browser.
        HttpTestServer other;
        QVERIFY(other.start());
        HttpTestReply picture;
        // Only the GIF signature, with no picture data. The test looks at the requests for the
        // pictures, not at how they are drawn.
        picture.body = QByteArray("GIF89a");
        other.script(QStringLiteral("/pic.gif"), picture);
        m_api.script(QStringLiteral("/own.gif"), picture);
        m_api.script(QStringLiteral("/qtask/face/modules/report/index.html"),
                     webHtml("<html><body><img src=\"" + other.baseUrl().toUtf8() +
                             "/pic.gif\">"
                             "<img src=\"/own.gif\"></body></html>"));
        WorkWebView view{m_services.deps(&m_dispatchers)};
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/report/index.html?token=SECRET"));
        // The two pictures load independently, so both requests are awaited before any header is
        // read.
        QVERIFY(other.waitForRequests(1, 8000));
        QTRY_VERIFY(!m_api.requestsTo(QStringLiteral("/own.gif")).isEmpty());
        QVERIFY(!other.requests().first().headers.contains("referer"));
        // The counterpart of the check above: the full address, query included, does go to the
        // page's own origin. Without it the test would also pass if referrers were switched off
        // altogether.
        QVERIFY(
            m_api.requestsTo(QStringLiteral("/own.gif")).first().headers.value("referer").contains("SECRET"));
    }

    // One first load and four retries make five loadFinished signals. The counter rises with each
    // failure, the last one included, so it ends at 5 and not at 4.
    void failedLoadIsRetriedFourTimes() {
        QTcpServer closed;
        // Listening briefly and closing again yields a port where nothing answers, so each load
        // fails quickly with a refused connection.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QSignalSpy spy(view.page()->mainFrame(), &QWebFrame::loadFinished);
        const QString url = QStringLiteral("http://127.0.0.1:%1/gone.html").arg(port);
        view.loadUrl(url);
        QVERIFY(QTest::qWaitFor([&]() { return spy.count() >= 5; }, 8000));
        // Gives an unwanted sixth attempt time to show up before the count is compared.
        QTest::qWait(200);
        QCOMPARE(spy.count(), 5);
        QCOMPARE(view.loadRetries(), 5);
        // The failure is logged once for the whole series, not once per attempt.
        QCOMPARE(webAllLogText().count(QStringLiteral("load fail ") + url), 1);
    }

    // The number selects which actions stay visible. Kinds 0 and 2 both offer saving the picture,
    // but only 0 offers copying its link; pasting and selecting everything belong to kind 5.
    void menuKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("image") << 0 << QStringList{"复制", "另存为", "复制链接"};
        QTest::newRow("selection") << 1 << QStringList{"复制"};
        QTest::newRow("selection with image") << 2 << QStringList{"复制", "另存为"};
        QTest::newRow("editor") << 5 << QStringList{"复制", "粘贴", "全部选择"};
    }

    void menuKinds() {
        QFETCH(int, kind);
        QFETCH(QStringList, visible);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        // Prepares the menu without popping it up, so it can be inspected with no event loop
        // running. releaseContextMenu() must then leave the view without a menu.
        view.prepareContextMenu(kind);
        QCOMPARE(workVisibleTexts(view.contextMenu()), visible);
        view.releaseContextMenu();
        QVERIFY(!view.contextMenu());
    }

    // An mntag attribute makes the search skip an image. In the last row h.png is tagged and
    // passed over, p.png is taken, and q.png is never reached. When nothing is found, the current
    // image of a fresh view stays empty.
    void untaggedImage_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("src");
        QTest::newRow("none") << "<b>text</b>" << false << "";
        QTest::newRow("all tagged") << "<img src=\"h.png\" mntag=\"x\">" << false << "";
        QTest::newRow("first untagged wins")
            << "<img src=\"h.png\" mntag=\"x\"><img src=\"p.png\"><img src=\"q.png\">" << true << "p.png";
    }

    void untaggedImage() {
        QFETCH(QString, html);
        QFETCH(bool, found);
        QFETCH(QString, src);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QCOMPARE(view.findUntaggedImage(html), found);
        QCOMPARE(view.currentImage(), src);
    }

    // The editor's menu keeps unusable items visible but disabled, hence the "(off)" entries. An
    // empty clipboard disables 粘贴, and the two false flags go with the other two items being off.
    void editorMenuShowsDisabledItems() {
        QApplication::clipboard()->clear();
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QStringList seen;
        QTimer closer;
        // slotRightClickedInEditor() returns only after the popup has closed, so the menu has to
        // be read from a timer that fires inside its event loop. The texts are taken before
        // close(), because the view may drop the menu afterwards.
        connect(&closer, &QTimer::timeout, [&]() {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                seen = workVisibleTexts(view.contextMenu());
                popup->close();
            }
        });
        closer.start(10);
        view.slotRightClickedInEditor(false, false, QStringLiteral("ed"));
        QCOMPARE(seen, (QStringList{"复制(off)", "粘贴(off)", "全部选择(off)"}));
        QApplication::clipboard()->setText(QStringLiteral("x"));
        view.slotRightClickedInEditor(true, true, QStringLiteral("ed"));
        QCOMPARE(seen, (QStringList{"复制", "粘贴", "全部选择"}));
    }

    // Fixes the order of precedence: an image wins over HTML, and HTML over plain text. Web URLs
    // are no attachments and end up as text. For image and html the only page call is loading:1,
    // since the fake jobs do not finish until a test calls them.
    void pasteBranches_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("imageJobs");
        QTest::addColumn<int>("htmlJobs");
        QTest::newRow("text") << "text" << true << QString("insertText:a'b") << 0 << 0;
        QTest::newRow("html before text") << "html" << true << QString("loading:1") << 0 << 1;
        QTest::newRow("image before html") << "image+html" << true << QString("loading:1") << 1 << 0;
        QTest::newRow("web urls fall back to text")
            << "urls+text" << true << QString("insertText:see") << 0 << 0;
        // A payload with URLs also offers them as its text.
        QTest::newRow("web urls alone")
            << "urls" << true << QString("insertText:http://example.invalid/a") << 0 << 0;
        QTest::newRow("nothing") << "empty" << false << QString() << 0 << 0;
    }

    // Each row builds one clipboard payload, pastes it and compares three things: whether it was
    // taken, what the page was told, and which kind of job was started.
    void pasteBranches() {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        QFETCH(QString, calls);
        QFETCH(int, imageJobs);
        QFETCH(int, htmlJobs);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        QMimeData data;
        if (kind == QLatin1String("text"))
            data.setText(QStringLiteral("a'b"));
        if (kind == QLatin1String("html"))
            data.setHtml(QStringLiteral("<b>x</b>"));
        if (kind == QLatin1String("image+html")) {
            // The image is given together with HTML that refers to a picture, so the row fails if
            // the HTML branch is tried first.
            QImage img(4, 4, QImage::Format_ARGB32);
            img.fill(Qt::red);
            data.setImageData(img);
            data.setHtml(QStringLiteral("<img src=\"http://x/a.png\">"));
        }
        if (kind.startsWith(QLatin1String("urls"))) {
            data.setUrls({QUrl(QStringLiteral("http://example.invalid/a"))});
            if (kind.endsWith(QLatin1String("text")))
                data.setText(QStringLiteral("see"));
        }
        QCOMPARE(view.pasteMimeData(&data), taken);
        QCOMPARE(webCalls(view), calls);
        QCOMPARE(m_services.imageJobs.size(), imageJobs);
        QCOMPARE(m_services.downloadJobs.size(), htmlJobs);
    }

    // The page gets loading:1 for each paste but loading:0 only when no job is left. Here two jobs
    // are pending; the first succeeds and inserts its picture with one still open, the second
    // fails, brings the count to 0 and ends the loading state.
    void loadingStaysUntilLastUploadEnds() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::blue);
        QMimeData data;
        data.setImageData(img);
        QVERIFY(view.pasteMimeData(&data));
        QVERIFY(view.pasteMimeData(&data));
        QCOMPARE(m_services.imageJobs.size(), 2);
        m_services.imageJobs.at(0)(true, QStringLiteral("http://f/1.png"));
        QCOMPARE(webCalls(view), QString("loading:1\nloading:1\ninsertImg:http://f/1.png"));
        // Set up before the failing callback, because the message box appears during that call.
        WebBoxCloser boxes;
        m_services.imageJobs.at(1)(false, QString());
        QCOMPARE(boxes.texts, QStringList{"粘贴操作失败，请重试！"});
        QCOMPARE(webCalls(view), QString("loading:1\nloading:1\ninsertImg:http://f/1.png\nloading:0"));
        QCOMPARE(view.pendingJobs(), 0);
    }

    // Pasted HTML passes through two jobs: the download job returns HTML with local content, which
    // starts the upload job. If the upload fails, the user is told, but the HTML handed back is
    // still inserted, so the pasted text is not lost.
    void pastedHtmlIsInsertedEvenWhenUploadFails() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        QMimeData data;
        data.setHtml(QStringLiteral("<p>x</p>"));
        QVERIFY(view.pasteMimeData(&data));
        // Finishing the download by hand starts the upload within the same call, so its job can be
        // checked on the next line.
        m_services.downloadJobs.at(0)(QStringLiteral("<p>local</p>"));
        QCOMPARE(m_services.uploadJobs.size(), 1);
        WebBoxCloser boxes;
        m_services.uploadJobs.at(0)(false, QStringLiteral("<p>up</p>"));
        QCOMPARE(boxes.texts, QStringList{"处理失败，请稍后重试！"});
        QCOMPARE(webCalls(view), QString("loading:1\ninsertText:<p>up</p>\nloading:0"));
    }

    // A refusal covers the whole batch. With limit 2, one saved file plus two pasted makes 3, so
    // neither is added; with limit 3 the same sum just fits. Likewise b.PNG causes a.png to be
    // refused too, as the suffix is compared with its case.
    void localFileLimits_data() {
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("added");
        // fileSize is a string here, as is the number in the limits; the test below expects the
        // size to arrive as the integer 12.
        const QString one = QStringLiteral(
            "[{\"id\":\"s\",\"name\":\"s\",\"fileSize\":\"12\",\"localPath\":\"\",\"path\":\"p\"}]");
        QTest::newRow("no limit") << "{}"
                                  << "[]" << QStringList{"a.txt", "b.txt"} << "" << 2;
        QTest::newRow("images only, capital suffix refused")
            << "{\"type\":\"image\"}"
            << "[]" << QStringList{"a.png", "b.PNG"} << "附件类型限制：只允许添加图片（jpg，jpeg，png格式）"
            << 0;
        QTest::newRow("images only, all images") << "{\"type\":\"image\"}"
                                                 << "[]" << QStringList{"a.jpg", "b.jpeg"} << "" << 2;
        QTest::newRow("limit reached with saved")
            << "{\"number\":\"2\"}" << one << QStringList{"a.txt", "b.txt"} << "附件个数限制：2个" << 0;
        QTest::newRow("limit just met")
            << "{\"number\":\"3\"}" << one << QStringList{"a.txt", "b.txt"} << "" << 2;
    }

    // The view asks the page for the limits and the files already saved, so a row sets them as
    // page variables and then pastes real local files.
    void localFileLimits() {
        QFETCH(QString, limits);
        QFETCH(QString, saved);
        QFETCH(QStringList, names);
        QFETCH(QString, box);
        QFETCH(int, added);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        // The JSON goes inside single-quoted script strings, so row values must not contain a
        // single quote. Passing both values to one arg() call keeps text in the first from being
        // taken for a placeholder of the second.
        js(view, QStringLiteral("filterLimit='%1';savedFiles='%2';").arg(limits, saved));
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& n : names)
            urls << QUrl::fromLocalFile(file(n));
        data.setUrls(urls);
        WebBoxCloser boxes;
        // True even when the files are refused: the payload counts as handled, and the paste does
        // not go on to insert the paths as text.
        QVERIFY(view.pasteMimeData(&data));
        QCOMPARE(boxes.texts, box.isEmpty() ? QStringList() : QStringList{box});
        // The limits are checked before a window is made, so a refused batch leaves no empty
        // window behind.
        QCOMPARE(m_windows.size(), added ? 1 : 0);
        if (added) {
            QCOMPARE(m_windows.first()->added.size(), added);
            QCOMPARE(m_lastSaved.size(), saved == QLatin1String("[]") ? 0 : 1);
            if (!m_lastSaved.isEmpty())
                QCOMPARE(m_lastSaved.first().fileSize, qint64(12));
        }
        // Pasting into the page must not turn on the comment mode, which changes what closing the
        // window does.
        QVERIFY(!view.isCommentAttachMode());
    }

    // While a window is open, a further request only adds its files to it. The maker is not called
    // again, so the limit it recorded stays 0 and the later 5 never reaches it.
    void secondRequestRaisesTheSameWindow() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        view.openAttachUploadWidget({}, {file("a.txt")}, FileFilterAll, 0);
        view.openAttachUploadWidget({workFile("x", 1)}, {file("b.txt")}, FileFilterImages, 5);
        QCOMPARE(m_windows.size(), 1);
        QCOMPARE(m_lastLimit, 0);
        QCOMPARE(m_windows.first()->added.size(), 2);
        QVERIFY(view.hasAttachUploadWidget());
    }

    // Three files at limit 3 are refused here, although localFileLimits() accepts a total equal to
    // its limit: this request comes before any new file is chosen, so a full list leaves no room
    // for one. The comment mode is set despite the refusal.
    void attachRequestAtLimitAsksNothing() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QList<AttachItemInfo> three{workFile("a", 1), workFile("b", 1), workFile("c", 1)};
        WebBoxCloser boxes;
        view.slotAddAttachFile(QStringLiteral("t1"), three, FileFilterAll, 3);
        QCOMPARE(boxes.texts, QStringList{"附件个数限制：3个"});
        QVERIFY(view.isCommentAttachMode());
        // A later request without a task id is still a comment's.
        view.slotAddAttachFile(QString(), three, FileFilterAll, 2);
        QVERIFY(view.isCommentAttachMode());
        QCOMPARE(m_windows.size(), 0);
    }

    // Outside comment mode, closing the window sends its list to the page as JSON and the view
    // lets go of the window. Compare commentWindowCloseStoresDraft(), where neither happens.
    void closedWindowHandsFilesToPage() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        view.openAttachUploadWidget({}, {}, FileFilterAll, 0);
        // A QPointer turns null when its object is destroyed, which lets the end of the test see
        // the deferred deletion.
        QPointer<WorkAttachWindow> win = m_windows.first();
        // The size does not fit in 32 bits, so the test also shows that it reaches the page in
        // full, neither cut off nor in exponent form.
        win->list = {workFile("f1", 5000000000LL)};
        emit win->closeWidget();
        QCOMPARE(webCalls(view),
                 QString("appendFiles:[{\"fileSize\":5000000000,\"id\":\"f1\",\"localPath\":\"/tmp/f1\","
                         "\"md5\":\"\",\"name\":\"f1.txt\",\"path\":\"files/f1\"}]"));
        QVERIFY(!view.hasAttachUploadWidget());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!win);
    }

    // In comment mode the close event stores a draft instead of calling the page: text and task id
    // come from the page, the files from the window. The signal then carries the task id, and the
    // view still holds the window.
    void commentWindowCloseStoresDraft() {
        WorkWebView view{draftDeps()};
        QVERIFY(open(view));
        // The page reports no files, so the one found in the draft later can only have come from
        // the window.
        js(view, QStringLiteral("comment='{\"taskid\":\"T-9\",\"html\":\"<p>half</p>\",\"files\":[]}';"));
        {
            // A request refused at its limit still makes the window a comment's.
            QList<AttachItemInfo> one{workFile("old", 1)};
            WebBoxCloser boxes;
            view.slotAddAttachFile(QStringLiteral("T-9"), one, FileFilterAll, 1);
        }
        view.openAttachUploadWidget({}, {}, FileFilterAll, 0);
        WorkAttachWindow* win = m_windows.first();
        win->list = {workFile("up", 77)};
        QSignalSpy asked(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigPageNeedSetUnSubmitAttachComment);
        emit win->closeWidget();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), QString("T-9"));
        QVERIFY(view.hasAttachUploadWidget());
        QCOMPARE(webCalls(view), QString());
        TaskCommentDraft draft;
        QVERIFY(DBManager::instance()->taskDraftDb()->loadDraft(QStringLiteral("T-9"), draft));
        QCOMPARE(draft.comment, QString("<p>half</p>"));
        QCOMPARE(draft.files.size(), 1);
        QCOMPARE(draft.files.first().fileSize, qint64(77));
        // Detaching does not destroy the window at once, so the test schedules its deletion
        // itself.
        view.setAttachUploadWidget(nullptr);
        QVERIFY(!view.hasAttachUploadWidget());
        win->deleteLater();
        // The draft database is shared with the other tests, so the draft must not stay behind.
        view.deleteSavedComment(QStringLiteral("T-9"));
    }

    // The view that saves is destroyed before another one restores, so the draft has to pass
    // through the store. The apostrophe and the Chinese text check that quoting and encoding
    // survive the trip in both directions.
    void draftRoundTrip() {
        {
            WorkWebView view{draftDeps()};
            QVERIFY(open(view));
            js(view, QStringLiteral("comment=JSON.stringify({taskid:'T-1',html:'<p>it\\'s "
                                    "中文</p>',files:[{id:'a',name:'a.doc',"
                                    "fileSize:2048,localPath:'/x/a.doc',path:'u/a'}]});"));
            view.saveUnsubmittedComment();
        }
        WorkWebView other{draftDeps()};
        QVERIFY(open(other));
        other.restoreUnsubmittedComment(QStringLiteral("T-1"));
        QCOMPARE(webCalls(other),
                 QString::fromUtf8(
                     "insertHtml:<p>it's 中文</p>\nappendFiles:[{\"fileSize\":2048,\"id\":\"a\","
                     "\"localPath\":\"/x/a.doc\",\"md5\":\"\",\"name\":\"a.doc\",\"path\":\"u/a\"}]"));
        other.deleteSavedComment(QStringLiteral("T-1"));
        // Empties the page's record, so the last comparison sees only the second restore. With no
        // draft left, restoring still makes both calls, with empty values.
        js(other, QStringLiteral("calls=[];"));
        other.restoreUnsubmittedComment(QStringLiteral("T-1"));
        QCOMPARE(webCalls(other), QString("insertHtml:\nappendFiles:[]"));
    }

    // A view made without the stores keeps no draft: the signed-in user's file stays as it was.
    void viewWithoutStoresKeepsNoDraft() {
        // Uses the plain deps(), and looks into the database directly to see what the view did or
        // did not touch.
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        js(view, QStringLiteral("comment='{\"taskid\":\"T-4\",\"html\":\"<p>lost</p>\",\"files\":[]}';"));
        view.saveUnsubmittedComment();
        QVERIFY(!DBManager::instance()->taskDraftDb()->hasDraft(QStringLiteral("T-4")));
        // Puts a draft in place behind the view's back, to show that such a view neither reads it
        // on restore nor removes it on delete.
        QVERIFY(DBManager::instance()->taskDraftDb()->saveDraft(
            TaskCommentDraft{QStringLiteral("T-4"), QStringLiteral("<p>kept</p>"), {}}));
        view.restoreUnsubmittedComment(QStringLiteral("T-4"));
        QCOMPARE(webCalls(view), QString("insertHtml:\nappendFiles:[]"));
        view.deleteSavedComment(QStringLiteral("T-4"));
        QVERIFY(DBManager::instance()->taskDraftDb()->hasDraft(QStringLiteral("T-4")));
        DBManager::instance()->taskDraftDb()->deleteDraft(QStringLiteral("T-4"));
    }

    // The page holds a comment for T-2. A submit reported for T-3 must leave the editor alone, so
    // text being written for one task is not wiped by another; only the matching id empties text
    // and files.
    void clearOnlyTheSubmittedTask() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        js(view, QStringLiteral("comment='{\"taskid\":\"T-2\",\"html\":\"x\"}';"));
        view.clearSubmittedComment(QStringLiteral("T-3"));
        QCOMPARE(webCalls(view), QString());
        view.clearSubmittedComment(QStringLiteral("T-2"));
        QCOMPARE(webCalls(view), QString("insertHtml:\nappendFiles:[]"));
    }

    // "first" and "second" are the box's two buttons, and "close" dismisses it without either. A
    // tick is stored even with a cancelling answer, but not when the box is dismissed, which
    // counts as a no.
    void confirmations_data() {
        QTest::addColumn<bool>("switching");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("remindAfter");
        QTest::newRow("switch now") << true << "first" << false << true << true;
        QTest::newRow("close now, never again") << false << "first" << true << true << false;
        QTest::newRow("cancel with tick") << true << "second" << true << false << false;
        QTest::newRow("box closed, tick ignored") << false << "close" << true << false << true;
    }

    void confirmations() {
        QFETCH(bool, switching);
        QFETCH(QString, answer);
        QFETCH(bool, tick);
        QFETCH(bool, result);
        QFETCH(bool, remindAfter);
        const QString key = QStringLiteral("unSubmitCommentNeedRemindAgain");
        // The setting is kept in the user's file, so without this a row that ticked the box would
        // silence the question in the rows after it.
        QSettings(userFilePath(1), QSettings::IniFormat).remove(key);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QString text;
        QString first;
        QTimer answerer;
        // The confirmation blocks until its box is answered, so a timer inside that wait finds the
        // box and answers it. The tick has to be set first, since answering ends the box.
        connect(&answerer, &QTimer::timeout, [&]() {
            auto* box = qobject_cast<PlainMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            box->setChecked(tick);
            if (answer == QLatin1String("first"))
                box->Yesclose();
            else if (answer == QLatin1String("second"))
                box->Noclose();
            else
                box->reject();
        });
        answerer.start(10);
        const bool got = switching ? view.confirmSwitchWithUnsubmittedComment()
                                   : view.confirmCloseWithUnsubmittedComment();
        answerer.stop();
        QCOMPARE(got, result);
        QVERIFY(text.endsWith(switching ? QStringLiteral("要马上查看其他信息吗？")
                                        : QStringLiteral("要立即关闭吗？")));
        // A missing key reads as false, so the rows that expect true also prove that the value was
        // really written.
        QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat).value(key).toBool(), remindAfter);
        if (!remindAfter) {
            // No box any more: the answer is yes at once.
            text.clear();
            // Asks the closing question even after a row that ticked the switching one, so both
            // share a single setting. The result is yes even if the ticked answer was a cancel.
            QVERIFY(view.confirmCloseWithUnsubmittedComment());
            QVERIFY(text.isEmpty());
        }
    }

    // The modifiers must equal Ctrl exactly: Ctrl+Shift contains Ctrl and is still not taken as a
    // paste. With pasting not enabled, plain Ctrl+V inserts nothing either.
    void ctrlVOnlyWhenEnabledAndExact_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("enabled, Ctrl") << true << int(Qt::ControlModifier) << true;
        QTest::newRow("enabled, Ctrl+Shift") << true << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("not enabled") << false << int(Qt::ControlModifier) << false;
    }

    void ctrlVOnlyWhenEnabledAndExact() {
        QFETCH(bool, enabled);
        QFETCH(int, modifiers);
        QFETCH(bool, pasted);
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        view.setPasteEnabled(enabled);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::KeyboardModifiers(modifiers));
        // Sent directly to the view, so the result does not depend on which window has the
        // keyboard focus.
        QApplication::sendEvent(&view, &press);
        QCOMPARE(webCalls(view).contains(QStringLiteral("insertText:clip")), pasted);
    }

    // A drop takes the same route as a paste, so dropped text arrives through insertText.
    void dropIsPastedAndAlwaysConsumed() {
        WorkWebView view{m_services.deps(&m_dispatchers)};
        QVERIFY(open(view));
        QMimeData text;
        text.setText(QStringLiteral("dropped"));
        // The event keeps only a pointer to the mime data, so the data is declared first and
        // outlives it.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Called through QObject, where eventFilter() is public, with the view as both filter and
        // watched object.
        QObject* filter = &view; // the view filters its own events
        QVERIFY(filter->eventFilter(&view, &drop));
        QCOMPARE(webCalls(view), QString("insertText:dropped"));
        QMimeData empty;
        QDropEvent nothing(QPointF(5, 5), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(filter->eventFilter(&view, &nothing)); // consumed even when nothing was pasted
    }
};

// Creates the QApplication that the menus, message boxes and clipboard need. The .moc include
// below is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWorkWebView)
#include "tst_WorkWebView.moc"
