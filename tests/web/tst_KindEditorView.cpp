// The rich-text editor on the real editor page of the program folder: loading and the
// placeholder, one change signal per real change, setHtml, the plain text, the editor menu,
// and pasted script that must never reach the page bridge.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QWebFrame>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/WorkHtmlJS.h"
#include "pages/WorkHtmlJSMaker.h"
#include "tests/support/FakeWebViewServices.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"
#include "web/WebPageBridge.h"

namespace {
// Waits in two stages, since a loaded page does not yet have an editor. The load signal is awaited
// only if the view is not loaded already, because a signal sent earlier would never arrive at this
// spy.
bool waitEditor(KindEditorView& view) {
    QSignalSpy loaded(&view, &KindEditorView::kindEditorWebLoaded);
    if (!view.isLoaded() && !loaded.wait(10000))
        return false;
    // KindEditor builds itself once its scripts ran.
    return QTest::qWaitFor(
        [&]() {
            return view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("editor !== null")).toBool();
        },
        5000);
}

// Results come back as text, so callers compare strings whatever type the script produced.
QString js(KindEditorView& view, const QString& script) {
    return view.page()->mainFrame()->evaluateJavaScript(script).toString();
}

// A script statement that asks the bridge to close the window. A request that gets through shows
// up as sigCloseWin, which makes it countable.
const char* const kCloseRequest = "jsobject.notify('{\\\"apiName\\\":\\\"close_win\\\",\\\"params\\\":{}}')";
} // namespace

// Every test creates a new view on the real editor page, while the dispatcher maker and the fake
// services are shared and outlive those views.
class TestKindEditorView : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    QList<std::function<void(bool, const QString&)>> m_uploads;
    FakeWebViewServices m_services;

private slots:
    void initTestCase() {
        // Must run before the first view is created, so that the editor page is looked up in the
        // build's program folder.
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        // Fails at once if the editor script is absent, instead of letting each test run into the
        // timeouts of waitEditor().
        QVERIFY(QFileInfo::exists(QStringLiteral(QV_BUILD_DIR "/bin/kindeditor/kindeditor-all-min.js")));
        setApiUserId(QStringLiteral("me"));
        m_services.passHtmlThrough = true;
    }

    void loadsWithPlaceholderAndBridge() {
        KindEditorView view(QStringLiteral("请输入任务描述"), m_services.deps(&m_dispatchers));
        QVERIFY(waitEditor(view));
        QVERIFY(view.isLoaded());
        QCOMPARE(js(view, QStringLiteral("document.getElementById('placeholder').innerText")),
                 QStringLiteral("请输入任务描述"));
        // Asks from inside the page, so it proves that scripts there can see the bridge object;
        // the next check looks at the same thing from the C++ side.
        QCOMPARE(js(view, QStringLiteral("typeof jsobject")), QStringLiteral("object"));
        QVERIFY(view.bridge()->isPublished());
    }

    void setHtmlSignalsOnlyRealChanges() {
        KindEditorView view{QString(), m_services.deps(&m_dispatchers)};
        QVERIFY(waitEditor(view));
        // The spy starts after the editor is ready, so signals sent while it was being built are
        // not counted.
        QSignalSpy changed(&view, &KindEditorView::sigContentChanged);
        view.setHtml(QStringLiteral("<p>第一段</p>"));
        QCOMPARE(changed.count(), 1);
        // Setting equal content again must leave the count at 1; the different paragraph below
        // raises it to 2.
        view.setHtml(QStringLiteral("<p>第一段</p>"));
        QCOMPARE(changed.count(), 1);
        view.setHtml(QStringLiteral("<p>第二段</p>"));
        QCOMPARE(changed.count(), 2);
        QVERIFY(view.getHtml().contains(QStringLiteral("第二段")));
    }

    void typingOneCharacterSignalsOnce() {
        KindEditorView view{QString(), m_services.deps(&m_dispatchers)};
        // Key input needs a window that is shown and active, unlike the tests that work through
        // scripts and setHtml.
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(waitEditor(view));
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        // Focus is needed twice: the widget must have it to receive keys, and the editor inside
        // the page must have it to turn them into text.
        view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("editor.focus();"));
        QTest::qWait(50);
        QSignalSpy changed(&view, &KindEditorView::sigContentChanged);
        QTest::keyClick(&view, Qt::Key_A);
        // The signal may come some time after the key press, so this polls for it. The wait and
        // second comparison that follow catch a duplicate signal arriving late.
        QTRY_COMPARE(changed.count(), 1);
        QTest::qWait(50);
        QCOMPARE(changed.count(), 1);
        // Moving the caret changes no content, so the count has to stay at 1.
        QTest::keyClick(&view, Qt::Key_Left);
        QTest::qWait(50);
        QCOMPARE(changed.count(), 1);
        QVERIFY(view.getHtml().contains(QLatin1Char('a')));
    }

    void plainTextShowsImagesAsText() {
        KindEditorView view{QString(), m_services.deps(&m_dispatchers)};
        QVERIFY(waitEditor(view));
        // The two images become two "[图片]" marks. The bold tags disappear without leaving a gap,
        // so "看" and "图" end up side by side.
        view.setHtml(
            QStringLiteral("<p>看<b>图</b><img src=\"http://h/1.png\">和<img src=\"http://h/2.png\"></p>"));
        const QString text = view.getPlainText();
        QCOMPARE(text.count(QStringLiteral("[图片]")), 2);
        QVERIFY(!text.contains(QLatin1Char('<')));
        QVERIFY(text.contains(QStringLiteral("看图")));
    }

    // The same close request is wrapped in different carriers. asHtml decides whether the payload
    // is offered as HTML or as plain text.
    void pastedScriptNeverReachesTheBridge_data() {
        QTest::addColumn<bool>("asHtml");
        QTest::addColumn<QString>("payload");
        const QString req = QString::fromLatin1(kCloseRequest);
        QTest::newRow("text with an image tag") << false << "<img src=x onerror=\"" + req + "\">";
        QTest::newRow("text with a script tag") << false << "<script>" + req + "</script>";
        QTest::newRow("html with an event attribute")
            << true << "<p>x</p><img src=\"x\" onerror=\"" + req + "\">";
        QTest::newRow("html with a script") << true << "<p>y</p><script>" + req + "</script>";
        QTest::newRow("html with a script link") << true << "<a href=\"javascript:" + req + "\">link</a>";
        QTest::newRow("html with a frame") << true << "<iframe src=\"javascript:" + req + "\"></iframe>";
    }

    void pastedScriptNeverReachesTheBridge() {
        QFETCH(bool, asHtml);
        QFETCH(QString, payload);
        KindEditorView view{QString(), m_services.deps(&m_dispatchers)};
        QVERIFY(waitEditor(view));
        // Watches the receiving end of the bridge, so a request is noticed whichever way it was
        // triggered.
        QSignalSpy closed(view.htmlJs(), &WorkHtmlJS::sigCloseWin);
        QMimeData data;
        if (asHtml)
            data.setHtml(payload);
        else
            data.setText(payload);
        QVERIFY(view.pasteMimeData(&data));
        // Image errors, scripts and frames act after the paste has returned, so they need time to
        // fire before the count means anything.
        QTest::qWait(300);
        // Click every link the paste left behind.
        view.page()->mainFrame()->evaluateJavaScript(QStringLiteral(
            "var ls=editor.edit.doc.getElementsByTagName('a');for(var i=0;i<ls.length;i++){ls[i].click();}"));
        QTest::qWait(100);
        QCOMPARE(closed.count(), 0);
        // Lower case lets the searches below find a tag or attribute in any spelling.
        const QString html = view.getHtml().toLower();
        // Pasted text stays text (escaped); pasted HTML loses what could run.
        QVERIFY2(!html.contains(QLatin1String("<img")) || asHtml, qPrintable(html));
        QVERIFY2(!html.contains(QLatin1String("<script")) && !html.contains(QLatin1String("<iframe")),
                 qPrintable(html));
        // Checked for HTML pastes alone: pasted text may still contain these words, as visible
        // characters.
        if (asHtml)
            QVERIFY2(!html.contains(QLatin1String("onerror")) && !html.contains(QLatin1String("javascript:")),
                     qPrintable(html));
        // The page's own bridge still works: the guard did not just break everything.
        view.page()->mainFrame()->evaluateJavaScript(QString::fromLatin1(kCloseRequest));
        QCOMPARE(closed.count(), 1);
        // The visible text must still show the angle bracket, so the payload was kept as typed and
        // not removed.
        if (!asHtml)
            QVERIFY(view.getPlainText().contains(QStringLiteral("<")));
    }

    void editorMenuStates() {
        KindEditorView view{QString(), m_services.deps(&m_dispatchers)};
        QVERIFY(waitEditor(view));
        QApplication::clipboard()->clear();
        // The popup would otherwise stay open and hold up the test. The timer is started before
        // the menu is requested and closes whichever popup is active every 10 ms.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, []() {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(10);
        // With the first argument false no menu is created; the same call with true builds it.
        view.slotRightClickedInEditor(false, false, QStringLiteral("content"));
        QVERIFY(!view.editorMenu());
        view.slotRightClickedInEditor(true, false, QStringLiteral("content"));
        QVERIFY(view.editorMenu());
        // The menu object remains after its popup has closed, so its actions can still be
        // inspected.
        const QList<QAction*> actions = view.editorMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->isEnabled(), false); // copy: no selection
        QCOMPARE(actions.at(1)->isEnabled(), false); // paste: empty clipboard
        QCOMPARE(actions.at(2)->isEnabled(), true);  // select all: content
    }

    // Produces a picture for viewing; the checks cover the loading and the saving, not how the
    // editor looks.
    void screenshot() {
        KindEditorView view(QStringLiteral("写下你的想法，Ctrl+V 可粘贴图片"),
                            m_services.deps(&m_dispatchers));
        view.resize(520, 260);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(waitEditor(view));
        view.setHtml(QStringLiteral("<p><b>本周计划</b></p><p>完成客户回访，整理<span "
                                    "style=\"color:#e53333;\">季度报告</span>。</p>"));
        // Leaves time for the new content to be painted before the view is grabbed.
        QTest::qWait(200);
        const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/web");
        // Saving does not create missing folders, so the path is made first.
        QDir().mkpath(dir);
        QVERIFY(view.grab().save(dir + QStringLiteral("/editor.png")));
    }
};

QTEST_MAIN(TestKindEditorView)
#include "tst_KindEditorView.moc"
