// A real page of the test tree calls jsobject.notify: the requests reach the bridge, the page
// store keeps what the page saved, and the view answers the page's cache request.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebElement>
#include <QWebFrame>

#include "app/SessionValues.h"
#include "pages/WorkHtmlJS.h"
#include "pages/WorkHtmlJSMaker.h"
#include "web/PageRequests.h"
#include "web/WebOrigin.h"
#include "web/WorkWebView.h"

class TestWorkHtmlJSPage : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
private slots:
    void pageRequestsReachTheBridge() {
        setApiUserId(QStringLiteral("me"));
        QTemporaryDir prog;
        const QString page = prog.filePath(QStringLiteral("notify_page.html"));
        QVERIFY(QFile::copy(QFINDTESTDATA("notify_page.html"), page));
        WebOrigin::setProgramDirForTest(QFileInfo(prog.path()).canonicalFilePath());

        WorkWebView view{WebViewDeps{&m_dispatchers}};
        QSignalSpy children(view.htmlJs(), &WorkHtmlJS::sigGetTaskChildren);
        QSignalSpy cache(view.htmlJs(), &WorkHtmlJS::sigGetCacheData);
        view.loadUrl(QUrl::fromLocalFile(page).toString());
        QTRY_VERIFY_WITH_TIMEOUT(view.title().startsWith(QStringLiteral("done:")), 8000);
        QCOMPARE(view.title(), QStringLiteral("done:true,true,true,true"));
        QCOMPARE(children.count(), 1);
        QCOMPARE(children.at(0).at(0).toString(), QStringLiteral("c7"));
        QCOMPARE(cache.count(), 1);
        QCOMPARE(cache.at(0).at(0).toStringList(), QStringList{QStringLiteral("draft")});

        QSettings ini(PageRequests::cacheFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("draft")).toString(), QStringLiteral("草稿 & <b>"));
        // The view answered the page with the stored text (Base64 of the compact JSON).
        QTRY_VERIFY_WITH_TIMEOUT(!view.page()
                                      ->mainFrame()
                                      ->documentElement()
                                      .findFirst(QStringLiteral("body"))
                                      .attribute(QStringLiteral("data-answer"))
                                      .isEmpty(),
                                 5000);
        const QString answer = view.page()
                                   ->mainFrame()
                                   ->documentElement()
                                   .findFirst(QStringLiteral("body"))
                                   .attribute(QStringLiteral("data-answer"));
        const QByteArray json = QByteArray::fromBase64(answer.toLatin1());
        QVERIFY2(json.contains("\"draft\""), json.constData());
        QVERIFY2(QString::fromUtf8(json).contains(QStringLiteral("草稿")), json.constData());
        WebOrigin::setProgramDirForTest(QString());
    }
};

QTEST_MAIN(TestWorkHtmlJSPage)
#include "tst_WorkHtmlJSPage.moc"
