// The login window's pages as the program makes them, before any workplace exists: the
// registration page's sign-in after registering and the password page's sign-in reach the login
// window (they went to a bridge that answered nothing).

#include "pages/WorkHtmlJS.h"
#include "tests/support/FakePageRequestDispatcherMaker.h"
#include "web/PageRequestDispatcher.h"
#include "web/RegCompanyWebView.h"
#include "web/WorkWebView.h"
#include "workplace/WorkplaceLoginPages.h"

#include <QPointer>
#include <QtTest>
#include <memory>

namespace {
QString pageRequest(const QString& api, const QString& params) {
    return QStringLiteral("{\"apiName\":\"%1\",\"params\":%2}").arg(api, params);
}
} // namespace

class tst_WorkplaceLoginPages : public QObject {
    Q_OBJECT

private slots:
    void registrationSignsInTheNewAccount() {
        WorkplaceLoginPages pages;
        QString account = QStringLiteral("(not closed)");
        QPointer<QWidget> win = pages.makeRegistrationWindow([&](const QString& id) { account = id; });
        QVERIFY(win);
        auto* view = win->findChild<RegCompanyWebView*>();
        QVERIFY(view);
        QVERIFY(view->htmlJs()->notify(pageRequest(QStringLiteral("loginAfterReg"),
                                                   QStringLiteral(R"({"id":"new@x.cn","password":"pw"})"))));
        QTRY_VERIFY(!win);
        QCOMPARE(account, QStringLiteral("new@x.cn"));
    }

    void passwordPageSignsIn() {
        WorkplaceLoginPages pages;
        QString account;
        QPointer<QWidget> win =
            pages.makePasswordWindow(QStringLiteral("about:blank"), [&](const QString& id) { account = id; });
        QVERIFY(win);
        auto* view = win->findChild<WorkWebView*>();
        QVERIFY(view);
        QVERIFY(view->htmlJs()->notify(
            pageRequest(QStringLiteral("login"), QStringLiteral(R"({"id":"back@x.cn"})"))));
        QCOMPARE(account, QStringLiteral("back@x.cn"));
        delete win;
    }

    // While a workplace lives the pages' views hand their requests to the workplace's bridge;
    // before and after it, to the pages' own.
    void pagesTakeTheWorkplacesViewsWhileOneLives() {
        WorkplaceLoginPages pages;
        FakePageRequestDispatcherMaker workplaceBridge;
        WebViewDeps workplaceViews;
        workplaceViews.dispatchers = &workplaceBridge;
        // Whether a password page made now hands its requests to the workplace's bridge, else to
        // the pages' own.
        auto toWorkplace = [&pages, &workplaceBridge] {
            std::unique_ptr<QWidget> win(
                pages.makePasswordWindow(QStringLiteral("about:blank"), [](const QString&) {}));
            auto* view = win ? win->findChild<WorkWebView*>() : nullptr;
            if (!view)
                return QStringLiteral("no view");
            if (!workplaceBridge.made.isEmpty() && view->htmlJs() == workplaceBridge.made.last().data())
                return QStringLiteral("workplace");
            return qobject_cast<WorkHtmlJS*>(view->htmlJs()) ? QStringLiteral("own")
                                                             : QStringLiteral("other");
        };
        QCOMPARE(toWorkplace(), QStringLiteral("own"));
        pages.useWorkplace(&workplaceViews);
        QCOMPARE(toWorkplace(), QStringLiteral("workplace"));
        pages.useWorkplace(nullptr);
        QCOMPARE(toWorkplace(), QStringLiteral("own"));
        QCOMPARE(workplaceBridge.made.size(), 1);
    }
};

QTEST_MAIN(tst_WorkplaceLoginPages)
#include "tst_WorkplaceLoginPages.moc"
