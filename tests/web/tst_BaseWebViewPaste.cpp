// Menus, clipboard and paste of the base view: the copy conversion, the selection image test,
// the menu kinds and enabled states, the exact Ctrl+V, and the paste branches with fake jobs
// that complete when the test says so.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include "WebTestEnv.h"
#include "tests/support/FakeWebViewServices.h"
#include "transfer/AttachWindow.h"
#include "web/BaseWebView.h"

namespace {
// Stands in for the real attachment window and just records what it is given, so a test can read
// back which paths a paste handed over. The base constructors are inherited, which lets the maker
// build it from a key alone.
class PasteAttachWindow : public AttachWindow {
public:
    using AttachWindow::AttachWindow;
    // Appends rather than replaces, so paths from repeated calls add up in the same list.
    void addLargeFiles(const QStringList& paths) override { added += paths; }
    QList<AttachItemInfo> getAttachList() const override { return {}; }
    QStringList added;
};

// Turns a menu into one list that covers order, visibility and enabled state together. Hidden
// actions are skipped and disabled ones get a suffix, so a visible but disabled copy entry reads
// "复制(off)".
QStringList visibleTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            out << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
    return out;
}
} // namespace

// The server, the fake services and the window hook are shared by all tests, while each test
// builds its own view. What the fakes recorded is reset in init(), so job indexes start at 0 in
// every data row.
class TestBaseWebViewPaste : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    HttpTestServer m_api;
    FakeWebViewServices m_services;
    // Filled by the maker in creation order; the list is for looking at the windows and does not
    // own them.
    QList<PasteAttachWindow*> m_windows;
    // The saved attachments passed to the most recent maker call. init() leaves it alone, so a
    // test that reads it has to clear it first.
    QList<AttachItemInfo> m_lastSaved;

    // Loading is asynchronous: qWaitFor keeps the event loop running until the view reports
    // loaded, or gives up after 8 seconds. The result has to be checked by the caller, because
    // later scripts need the page.
    bool open(BaseWebView& view) {
        view.loadUrl(m_api.baseUrl() + QStringLiteral("/qtask/face/modules/post/index.html"));
        return QTest::qWaitFor([&]() { return view.isLoaded(); }, 8000);
    }
    // Creates a one-byte file in the temporary folder and returns its path. QFile closes when it
    // goes out of scope, so the byte is written by the time the caller has the path. Reusing a
    // name overwrites the earlier file.
    QString file(const QString& name) {
        const QString path = m_tmp.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

private slots:
    void initTestCase() {
        // The server has to be up before its host and port are handed to the client settings on
        // the next line.
        QVERIFY(m_api.start());
        webPointClientAt(m_tmp.path(), m_api.hostAndPort());
        setApiUserId(QStringLiteral("me"));
        // The page served to open(). Its paragraph "t" is the text that the image menu test
        // selects.
        m_api.script(QStringLiteral("/qtask/face/modules/post/index.html"),
                     webHtml(webRecorderPage("<p id=\"t\">hello world</p>")));
        // The hook is static, so it serves windows opened by any view in this program. It notes
        // the saved list before it builds the window, which lets tests check both what was passed
        // in and what was created.
        AttachWindow::maker() = [this](const QString& key, const QList<AttachItemInfo>& saved, bool, int) {
            m_lastSaved = saved;
            auto* w = new PasteAttachWindow(key);
            m_windows << w;
            return w;
        };
    }

    // The maker lambda captures this object, so it must be gone before the object is destroyed.
    void cleanupTestCase() { AttachWindow::maker() = nullptr; }

    // Qt Test runs this before each test function and again before each data row.
    void init() {
        m_services.clear();
        m_windows.clear();
    }

    void htmlForCopy_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("copied");
        QTest::newRow("line break kept") << "<p>one<br>two</p>"
                                         << "one<br>two";
        // The time block goes together with its content, whereas the span loses its tags and keeps
        // its text.
        QTest::newRow("time line removed") << "<div class=\"time\">12:00</div><span>hi</span>"
                                           << "hi";
        QTest::newRow("plain image stays") << "<b>x</b><img src=\"a.png\">"
                                           << "x<img src=\"a.png\">";
        // An image with an mntag attribute is replaced by the attribute's value, set on a line of
        // its own by a break on either side.
        QTest::newRow("tagged image becomes its text")
            << "a<img src=\"h.png\" mntag=\"张三\">b" << QString::fromUtf8("a<br>张三<br>b");
    }

    void htmlForCopy() {
        QFETCH(QString, html);
        QFETCH(QString, copied);
        QCOMPARE(BaseWebView::htmlForCopy(html), copied);
    }

    void clipboardPlainTextBreaksLines() {
        // The upper-case BR shows that the match ignores case. In the plain text it becomes "\r\n"
        // and the bold tags vanish, giving "one\r\ntwo!", while the HTML flavour keeps the markup
        // as given.
        BaseWebView::putHtmlOnClipboard(QStringLiteral("one<BR>two<b>!</b>"));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QString("one\r\ntwo!"));
        QCOMPARE(data->html(), QString("one<BR>two<b>!</b>"));
    }

    void selectionImage_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("src");
        QTest::newRow("none") << "<b>text</b>" << false << "";
        QTest::newRow("only tagged") << "<img src=\"h.png\" mntag=\"x\">" << false << "";
        // The search has to go on past the tagged image and must also match upper-case tag and
        // attribute names; the result is p.png.
        QTest::newRow("tagged then plain")
            << "<img src=\"h.png\" mntag=\"x\"><IMG SRC=\"p.png\">" << true << "p.png";
    }

    void selectionImage() {
        QFETCH(QString, html);
        QFETCH(bool, found);
        QFETCH(QString, src);
        BaseWebView view{m_services.deps()};
        // The search also stores the address it found, which currentImage() then returns. Without
        // a match on a new view it stays empty.
        QCOMPARE(view.findSelectedImage(html), found);
        QCOMPARE(view.currentImage(), src);
    }

    // The whole list is compared, so an extra entry, a missing one or a different order fails the
    // row. No text carries "(off)", so the entries must be enabled as well.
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
        BaseWebView view{m_services.deps()};
        view.prepareContextMenu(kind);
        QCOMPARE(visibleTexts(view.contextMenu()), visible);
    }

    // Each entry follows its own input: copy the selection, paste the clipboard, select all the
    // presence of content. The middle row sets content alone, so just the last entry is on.
    void editorMenuEnabledStates_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("html");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("all off") << 0 << 0 << false << QStringList{"复制(off)", "粘贴(off)", "全部选择(off)"};
        QTest::newRow("content only") << 0 << 1 << false << QStringList{"复制(off)", "粘贴(off)", "全部选择"};
        QTest::newRow("all on") << 1 << 1 << true << QStringList{"复制", "粘贴", "全部选择"};
    }

    void editorMenuEnabledStates() {
        QFETCH(int, selected);
        QFETCH(int, html);
        QFETCH(bool, clipboard);
        QFETCH(QStringList, visible);
        // The clipboard outlives a test and may hold data from an earlier one, so the "off" rows
        // need it emptied first.
        QApplication::clipboard()->clear();
        if (clipboard)
            QApplication::clipboard()->setText(QStringLiteral("x"));
        BaseWebView view{m_services.deps()};
        view.showEditorMenu(QStringLiteral("ed"), selected, html, false);
        QCOMPARE(visibleTexts(view.contextMenu()), visible);
    }

    // The same call is made twice, and the text selection is the one thing that differs: with it
    // no menu is built, without it the menu appears and the image address is stored.
    void imageMenuWaitsForNoSelection() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        view.page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('t'));"
                           "window.getSelection().addRange(r);"));
        // Confirms that the script really selected something, so a failure further down points at
        // the menu and not at the setup.
        QVERIFY(!view.selectedHtml().isEmpty());
        view.showImageMenu(QStringLiteral("http://h/a.png"), false);
        QVERIFY(!view.contextMenu());
        view.page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("window.getSelection().removeAllRanges();"));
        view.showImageMenu(QStringLiteral("http://h/a.png"), false);
        QCOMPARE(view.currentImage(), QString("http://h/a.png"));
        QVERIFY(view.contextMenu());
    }

    void onlyExactCtrlVPastes_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("uploads");
        QTest::newRow("ctrl+v") << int(Qt::ControlModifier) << "normal" << 1;
        QTest::newRow("ctrl+v, empty mode") << int(Qt::ControlModifier) << "" << 1;
        // This combination contains Ctrl, so a test for the Ctrl bit alone would let it through;
        // the modifiers have to equal Ctrl exactly.
        QTest::newRow("ctrl+shift+v") << int(Qt::ControlModifier | Qt::ShiftModifier) << "normal" << 0;
        QTest::newRow("other editor mode") << int(Qt::ControlModifier) << "source" << 0;
    }

    void onlyExactCtrlVPastes() {
        QFETCH(int, modifiers);
        QFETCH(QString, mode);
        QFETCH(int, uploads);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("editorMode='%1';").arg(mode));
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QApplication::clipboard()->setImage(image);
        // The event is built by hand and sent straight to the view. sendEvent returns after it has
        // been handled, so the window needs no focus and the job count can be read at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&view, &press);
        QCOMPARE(m_services.imageJobs.size(), uploads);
    }

    void filePasteBranches_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("limits");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QStringList>("names");
        // The expected return value of pasteMimeData. A paste refused with a message still counts
        // as taken; false is for pastes the view leaves alone.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("windows");
        QTest::newRow("paste of files off") << false << "{}" << 0 << QStringList{"a.txt"} << false << "" << 0;
        QTest::newRow("folders only") << true << "{}" << 0 << QStringList{"/"} << false << "" << 0;
        QTest::newRow("number as a json number: no limit")
            << true << "{\"number\":1}" << 1 << QStringList{"a.txt", "b.txt"} << true << "" << 1;
        // One saved file plus two pasted ones makes 3, which is over the limit of 2, so the
        // message appears and no window opens.
        QTest::newRow("number as text") << true << "{\"number\":\"2\"}" << 1 << QStringList{"a.txt", "b.txt"}
                                        << true << "附件个数限制：2个" << 0;
        QTest::newRow("upper-case suffix on an images page")
            << true << "{\"type\":\"image\"}" << 0 << QStringList{"a.PNG"} << true
            << "附件类型限制：只允许添加图片（jpg，jpeg，png格式）" << 0;
        QTest::newRow("images page, png")
            << true << "{\"type\":\"image\"}" << 0 << QStringList{"a.png"} << true << "" << 1;
    }

    void filePasteBranches() {
        QFETCH(bool, enabled);
        QFETCH(QString, limits);
        QFETCH(int, saved);
        QFETCH(QStringList, names);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        QFETCH(int, windows);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        view.setPasteEnabled(enabled);
        QStringList savedList;
        // With saved = 1 this yields [{"id":"s0","fileSize":"3"}], and with 0 an empty array.
        for (int i = 0; i < saved; ++i)
            savedList << QStringLiteral("{\"id\":\"s%1\",\"fileSize\":\"3\"}").arg(i);
        const QString savedJson =
            QStringLiteral("[") + savedList.join(QLatin1Char(',')) + QStringLiteral("]");
        // Base64 carries the JSON into the script without its quotes clashing with the quotes of
        // the script. atob restores it unchanged because the text is plain ASCII.
        view.page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("filterLimit=atob('%1');savedFiles=atob('%2');")
                .arg(QString::fromLatin1(limits.toUtf8().toBase64()),
                     QString::fromLatin1(savedJson.toUtf8().toBase64())));
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& n : names)
            urls << QUrl::fromLocalFile(n.startsWith('/') ? n : file(n));
        data.setUrls(urls);
        // Has to exist before the paste so that a message box raised during it is noted in texts.
        WebBoxCloser boxes;
        QCOMPARE(view.pasteMimeData(&data), taken);
        // Gives queued events a chance to run before boxes and windows are counted.
        QTest::qWait(20);
        QCOMPARE(boxes.texts.join('|'), message);
        QCOMPARE(m_windows.size(), windows);
        // first() needs a non-empty list, hence the check. The window must have received all
        // pasted files.
        if (windows)
            QCOMPARE(m_windows.first()->added.size(), names.size());
    }

    void savedFilesKeepTheirSize_data() {
        QTest::addColumn<QString>("savedJson");
        QTest::addColumn<qint64>("size");
        QTest::newRow("size as text")
            << "[{\"id\":\"s1\",\"name\":\"a.txt\",\"fileSize\":\"3\"}]" << qint64(3);
        // What the attachment window hands back to the page: the size as a number.
        QTest::newRow("size as number")
            << "[{\"id\":\"s1\",\"name\":\"a.txt\",\"fileSize\":4096}]" << qint64(4096);
        QTest::newRow("no size") << "[{\"id\":\"s1\",\"name\":\"a.txt\"}]" << qint64(0);
    }

    void savedFilesKeepTheirSize() {
        QFETCH(QString, savedJson);
        QFETCH(qint64, size);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        view.setPasteEnabled(true);
        view.page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("filterLimit='{}';savedFiles=atob('%1');")
                .arg(QString::fromLatin1(savedJson.toUtf8().toBase64())));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("b.txt")))});
        // Without this, the entry left by the previous row could satisfy the checks even if the
        // maker were not called.
        m_lastSaved.clear();
        QVERIFY(view.pasteMimeData(&data));
        QCOMPARE(m_lastSaved.size(), 1);
        QCOMPARE(m_lastSaved.first().id, QString("s1"));
        QCOMPARE(m_lastSaved.first().name, QString("a.txt"));
        QCOMPARE(m_lastSaved.first().fileSize, size);
    }

    // Two uploads overlap. Each start reports loading:1, but loading:0 may come only after the
    // second one has finished, or the indicator would vanish while work is still pending.
    void imagePastesKeepTheIndicatorUntilTheLast() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        QMimeData data;
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        data.setImageData(image);
        QVERIFY(view.pasteMimeData(&data));
        QVERIFY(view.pasteMimeData(&data));
        QCOMPARE(m_services.uploadedPaths.size(), 2);
        for (const QString& p : qAsConst(m_services.uploadedPaths)) {
            QVERIFY(p.startsWith(userTempDir()));
            // A UUID without braces has 36 characters: 32 hex digits and 4 hyphens. Unique names
            // keep two pastes from overwriting each other.
            QVERIFY(QFileInfo(p).fileName().contains(QRegularExpression("^[0-9a-f-]{36}\\.png$")));
            QVERIFY(!QImage(p).isNull());
        }
        m_services.imageJobs.at(0)(true, QStringLiteral("http://files/1.png"));
        // The exact comparison matters here: one job is still open, so no loading:0 may follow the
        // first insert.
        QCOMPARE(webCalls(view), QString("loading:1\nloading:1\ninsertImg:http://files/1.png"));
        m_services.imageJobs.at(1)(true, QStringLiteral("http://files/2.png"));
        QVERIFY(webCalls(view).endsWith("insertImg:http://files/2.png\nloading:0"));
        QCOMPARE(view.pendingJobs(), 0);
    }

    void failedImageUploadInsertsNothing() {
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        QMimeData data;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::green);
        data.setImageData(image);
        QVERIFY(view.pasteMimeData(&data));
        // Created after the paste and before the job fails, so the message it collects comes from
        // the completion.
        WebBoxCloser boxes;
        m_services.imageJobs.first()(false, QString());
        QCOMPARE(boxes.texts, QStringList{QString::fromUtf8("粘贴操作失败，请重试！")});
        QVERIFY(!webCalls(view).contains("insertImg"));
    }

    void htmlPasteGoesThroughDownloadAndUpload_data() {
        QTest::addColumn<bool>("uploadOk");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << true << "";
        QTest::newRow("upload failed: inserted as it stands") << false << "处理失败，请稍后重试！";
    }

    void htmlPasteGoesThroughDownloadAndUpload() {
        QFETCH(bool, uploadOk);
        QFETCH(QString, message);
        BaseWebView view{m_services.deps()};
        QVERIFY(open(view));
        QMimeData plain;
        plain.setHtml(QStringLiteral("<b>no image</b>"));
        // HTML without an image is not taken, and so no download starts.
        QVERIFY(!view.pasteMimeData(&plain));
        QMimeData data;
        data.setHtml(QStringLiteral("<p>a<img src=\"http://far/x.png\"></p>"));
        QVERIFY(view.pasteMimeData(&data));
        QCOMPARE(m_services.downloadJobs.size(), 1);
        // Finishing the download starts the upload within the same call, so the next line can
        // check for the job without waiting.
        m_services.downloadJobs.first()(QStringLiteral("<p>a<img src=\"file:///tmp/x.png\"></p>"));
        QCOMPARE(m_services.uploadJobs.size(), 1);
        WebBoxCloser boxes;
        // Both rows pass the same HTML, so a failed upload differs by its message alone; the text
        // is inserted either way and the indicator goes off.
        m_services.uploadJobs.first()(uploadOk, QStringLiteral("<p>a<img src=\"http://files/x.png\"></p>"));
        QCOMPARE(boxes.texts.join('|'), message);
        QCOMPARE(webCalls(view),
                 QString("loading:1\ninsertText:<p>a<img src=\"http://files/x.png\"></p>\nloading:0"));
    }

    // There is nothing to compare at the end: the test passes if the late completion runs without
    // touching the deleted view. The view lives on the heap so that it can be destroyed while the
    // job is pending.
    void completionAfterTheViewIsGoneIsDropped() {
        auto* view = new BaseWebView(m_services.deps());
        QMimeData data;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::green);
        data.setImageData(image);
        QVERIFY(view->pasteMimeData(&data));
        delete view;
        m_services.imageJobs.first()(true, QStringLiteral("http://files/late.png"));
    }
};

QTEST_MAIN(TestBaseWebViewPaste)
#include "tst_BaseWebViewPaste.moc"
