// The page views take their request dispatcher from the installed maker, each view its own and
// gone with the view; without a maker a plain one that answers no request.
#include <QPointer>
#include <QtTest>

#include "tests/support/FakePageRequestDispatcherMaker.h"
#include "web/PageRequestDispatcher.h"
#include "web/WebView.h"
#include "web/WorkWebView.h"

namespace {
const QString kDispatcherMakerRequest = QStringLiteral(R"({"apiName":"close_win","params":{}})");
} // namespace

class TestPageRequestDispatcherMaker : public QObject {
    Q_OBJECT
private slots:
    void withoutMakerViewsAnswerNoRequest() {
        QVERIFY(!PageRequestDispatcherMaker::current());
        WorkWebView work;
        WebView editor;
        for (PageRequestDispatcher* d : {work.htmlJs(), editor.htmlJs()}) {
            QVERIFY(d);
            QCOMPARE(d->metaObject(), &PageRequestDispatcher::staticMetaObject);
            QSignalSpy closed(d, &PageRequestDispatcher::sigCloseWin);
            QVERIFY(!d->notify(kDispatcherMakerRequest));
            QCOMPARE(closed.count(), 0);
        }
    }

    void eachViewGetsItsOwnDispatcherGoneWithIt() {
        QPointer<PageRequestDispatcher> forWork, forEditor;
        {
            FakePageRequestDispatcherMaker maker;
            auto* work = new WorkWebView;
            auto* editor = new WebView;
            QCOMPARE(maker.made.size(), 2);
            forWork = maker.made.at(0);
            forEditor = maker.made.at(1);
            QCOMPARE(work->htmlJs(), forWork.data());
            QCOMPARE(editor->htmlJs(), forEditor.data());
            delete work;
            delete editor;
            QVERIFY(!forWork);
            QVERIFY(!forEditor);
        }
        // The maker's end puts back none.
        QVERIFY(!PageRequestDispatcherMaker::current());
    }
};

QTEST_MAIN(TestPageRequestDispatcherMaker)
#include "tst_PageRequestDispatcherMaker.moc"
