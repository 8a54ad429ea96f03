// The page views take their request dispatcher from the maker they are given, each view its own
// and gone with the view; given none, a plain one that answers no request.
#include <QPointer>
#include <QtTest>

#include "tests/support/FakePageRequestDispatcherMaker.h"
#include "web/PageRequestDispatcher.h"
#include "web/WebView.h"
#include "web/WorkWebView.h"

namespace {
// The same request goes to both views, so a plain dispatcher's refusal can be checked twice with
// identical input.
const QString kDispatcherMakerRequest = QStringLiteral(R"({"apiName":"close_win","params":{}})");
} // namespace

class TestPageRequestDispatcherMaker : public QObject {
    Q_OBJECT
private slots:
    void withoutMakerViewsAnswerNoRequest() {
        WorkWebView work{WebViewDeps{}};
        WebView editor{WebViewDeps{}};
        for (PageRequestDispatcher* d : {work.htmlJs(), editor.htmlJs()}) {
            QVERIFY(d);
            // Comparing meta-object pointers demands exactly this class; a qobject_cast would also
            // accept a subclass that does answer requests.
            QCOMPARE(d->metaObject(), &PageRequestDispatcher::staticMetaObject);
            QSignalSpy closed(d, &PageRequestDispatcher::sigCloseWin);
            // A false result alone could hide a side effect, so the spy also checks that close_win
            // raised no signal.
            QVERIFY(!d->notify(kDispatcherMakerRequest));
            QCOMPARE(closed.count(), 0);
        }
    }

    void eachViewGetsItsOwnDispatcherGoneWithIt() {
        QPointer<PageRequestDispatcher> forWork, forEditor;
        {
            FakePageRequestDispatcherMaker maker;
            auto* work = new WorkWebView(WebViewDeps{&maker});
            auto* editor = new WebView(WebViewDeps{&maker});
            // Two entries after two constructions show one dispatcher per view, and construction
            // order fixes the indexes used below.
            QCOMPARE(maker.made.size(), 2);
            forWork = maker.made.at(0);
            forEditor = maker.made.at(1);
            QCOMPARE(work->htmlJs(), forWork.data());
            QCOMPARE(editor->htmlJs(), forEditor.data());
            delete work;
            delete editor;
            // QPointer turns null when its object is destroyed, and the maker is still alive here,
            // so the views' deletion ended the dispatchers.
            QVERIFY(!forWork);
            QVERIFY(!forEditor);
        }
    }
};

QTEST_MAIN(TestPageRequestDispatcherMaker)
#include "tst_PageRequestDispatcherMaker.moc"
