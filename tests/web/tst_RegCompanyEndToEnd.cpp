// From the login window under a real X server against the in-process demo service: "注册企业"
// opens the registration window, the form registers a new company account, the window closes,
// the login window takes the account over and the account signs in. The password window opens
// from "找回密码" and closes on the page's request. Neither the password nor the token of the
// session reaches a log. Screenshots go to the build folder.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QWebFrame>

#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "web/AppComWin.h"
#include "web/AppDetailTabWin.h"
#include "web/AppDetailWebview.h"
#include "web/AppWebview.h"
#include "web/RegCompanyWebView.h"
#include "web/RegCompanyWin.h"
#include "web/WebAppModule.h"
#include "web/WebViewWin.h"
#include "web/WorkWebView.h"
#include "workplace/Workplace.h"

namespace {
// mkpath also succeeds when the folder already exists, so each caller can ask for the path without
// preparing anything.
QString shotDir() {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/web");
    QDir().mkpath(dir);
    return dir;
}

// Qt lists hidden top-level widgets too, hence the visibility check; the result is null while no
// such window is shown.
template <typename T> T* visibleTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            if (t->isVisible())
                return t;
    return nullptr;
}

// Joins the files found at any depth under the data root. A file that can't be opened is skipped,
// so callers must check that the text isn't empty before trusting an absence.
QString logsText() {
    QString all;
    QDirIterator it(appDataRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

// Holds no quote or backslash, so it can be placed in a single-quoted script string unescaped, and
// it is distinctive enough to search the logs for.
const QString kPassword = QStringLiteral("Reg#Secret2026");
} // namespace

// Qt Test runs the slots in declaration order and they share one service, so an account registered
// in one slot stays known to later ones. Each slot builds its own Workplace.
class TestRegCompanyEndToEnd : public QObject {
    Q_OBJECT
    LocalDemoService m_service;
    FakeLoginPrompts m_prompts;

private slots:
    void initTestCase() {
        const QString folder =
            qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QStringLiteral("/service");
        QVERIFY(m_service.start(folder));
        // The settings must point at the local service before a slot builds its Workplace.
        InstallSettings::setFilePath(m_service.settingsPath());
        setUseHttpsScheme(false);
    }

    // First: after the registration the login window signs in by itself.
    void passwordWindowClosesOnRequest() {
        // The program's root: the login pages' views hand their requests to its bridge.
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        Login* login = main.loginWindow();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QTest::mouseClick(login->form().retrieve_passwd, Qt::LeftButton);
        auto* win = qobject_cast<WebViewWin*>(login->findPasswordWindow());
        QVERIFY(win);
        // The page can get its own window destroyed, so the waits test this guard before they
        // touch win.
        QPointer<WebViewWin> guard(win);
        QCOMPARE(win->windowTitle(), QStringLiteral("找回密码"));
        QWebFrame* frame = win->view()->page()->mainFrame();
        // Stops on destruction as well as on the title; otherwise the lambda would use a dead
        // window. The check after the pause tells the two outcomes apart.
        QVERIFY(QTest::qWaitFor(
            [&]() { return !guard || win->view()->title() == QStringLiteral("找回密码"); }, 8000));
        QTest::qWait(100);
        QVERIFY2(guard, "the password window closed by itself");
        QVERIFY(win->grab().save(shotDir() + QStringLiteral("/password.png")));
        // Fills in the field and sends the page's own request by script, standing in for a user
        // who finishes the form.
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('login').value='lina';"
                                                 "ask('login',{id:'lina'});"));
        // Hiding the window isn't enough here: the guard clears only once the object is destroyed,
        // which may happen while qWaitFor runs the event loop.
        QVERIFY(QTest::qWaitFor([&]() { return !guard; }, 5000));
        QCOMPARE(login->form().login_account->accountText(), QStringLiteral("lina"));
    }

    void registerThenSignIn() {
        // The program's root: the login pages' views hand their requests to its bridge.
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        Login* login = main.loginWindow();
        QVERIFY(login);
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QTest::mouseClick(login->form().register_account, Qt::LeftButton);
        RegCompanyWin* reg = nullptr;
        // The assignment inside the condition leaves reg pointing at the window found by the last
        // poll, so no second lookup is needed.
        QVERIFY(QTest::qWaitFor([&]() { return (reg = visibleTopLevel<RegCompanyWin>()) != nullptr; }, 5000));
        QPointer<RegCompanyWin> regGuard(reg);
        QVERIFY(!login->isVisible());
        QCOMPARE(reg->windowTitle(), QStringLiteral("注册新企业"));
        QWebFrame* frame = reg->view()->page()->mainFrame();
        QVERIFY(QTest::qWaitFor([&]() { return reg->view()->isLoaded(); }, 8000));
        // The page needs the bridge object to report the new account, so its absence fails here
        // rather than as a timeout after the click.
        QCOMPARE(frame->evaluateJavaScript(QStringLiteral("typeof jsobject")).toString(),
                 QStringLiteral("object"));
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('comp').value='云帆贸易有限公司';"
                                                 "document.getElementById('nick').value='周云帆';"
                                                 "document.getElementById('login').value='yunfan';"
                                                 "document.getElementById('pwd').value='%1';")
                                      .arg(kPassword));
        // Lets the event loop run so the filled-in values can be painted before the grab.
        QTest::qWait(100);
        QVERIFY(reg->grab().save(shotDir() + QStringLiteral("/registration.png")));
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('reg').click();"));

        // The page registers, reports the account and the window closes.
        QVERIFY(QTest::qWaitFor([&]() { return !regGuard || !regGuard->isVisible(); }, 8000));
        // Waited for separately, since the login window may reappear a moment after the
        // registration window goes.
        QVERIFY(QTest::qWaitFor([&]() { return login->isVisible(); }, 3000));
        QCOMPARE(login->form().login_account->accountText(), QStringLiteral("yunfan"));
        // Asks the service itself, so a page that merely reported success without registering
        // would fail.
        QVERIFY(m_service.findByAccount(QStringLiteral("yunfan")));

        // Only the password is typed; the account name is already there from the registration.
        QTest::keyClicks(login->form().login_passwd, kPassword);
        QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
        QTest::keyClick(login, Qt::Key_Return);
        // wait() counts only emissions that arrive while it runs. On failure the message shows the
        // collected prompts, joined by a bar.
        QVERIFY2(signedIn.wait(15000), qPrintable(m_prompts.notices.join(QLatin1Char('|'))));
        // Also needed by the log check at the end: a search for an empty token would match any
        // text.
        QVERIFY(!apiToken().isEmpty());

        // The signed-in user's post bar in a window of its own.
        AppComWin* app =
            WebAppModule::instance()->openAppWindow(WebAppPost, WebAppModule::workPageAddress(WebAppPost),
                                                    QStringLiteral("帖吧"), true, QStringLiteral("normal"));
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QWebFrame* appFrame = app->view()->page()->mainFrame();
        QVERIFY(QTest::qWaitFor(
            [&]() {
                // Before the posts exist the count is 0, so polling continues until exactly three
                // are in the document.
                return appFrame
                           ->evaluateJavaScript(QStringLiteral("document.querySelectorAll('.post').length"))
                           .toInt() == 3;
            },
            8000));
        QCOMPARE(appFrame->evaluateJavaScript(QStringLiteral("names.length")).toInt(), 32);
        QVERIFY(app->grab().save(shotDir() + QStringLiteral("/webapp.png")));
        app->close();

        // A post's detail in the post bar's detail-tab window.
        AppDetailTabWin* tabs = WebAppModule::instance()->openAppDetailTab(
            WebAppPost, QStringLiteral("本周例会纪要"), QStringLiteral("P-1001"));
        QVERIFY(QTest::qWaitForWindowExposed(tabs));
        // The window was opened for a single post, so its first page is the one to inspect.
        QWebFrame* detail = tabs->pages().first()->page()->mainFrame();
        QVERIFY(QTest::qWaitFor(
            [&]() {
                // While the element is missing the script yields no value, which converts to an
                // empty string and keeps the poll going. Finding P-1001 shows that the id passed
                // to openAppDetailTab reached the page.
                return detail->evaluateJavaScript(QStringLiteral("document.getElementById('body').innerText"))
                    .toString()
                    .contains(QStringLiteral("P-1001"));
            },
            8000));
        QTest::qWait(100);
        QVERIFY(tabs->grab().save(shotDir() + QStringLiteral("/detailtabs.png")));
        tabs->close();

        // Read last, so the text covers registration, sign-in and both app windows, with the token
        // still set for comparison.
        const QString logs = logsText();
        // Without this, an empty or misplaced log folder would let both searches below pass.
        QVERIFY(!logs.isEmpty());
        QVERIFY2(!logs.contains(kPassword), "the registration password reached a log");
        QVERIFY2(!logs.contains(apiToken()), "the session token reached a log");
    }
};

QTEST_MAIN(TestRegCompanyEndToEnd)
#include "tst_RegCompanyEndToEnd.moc"
