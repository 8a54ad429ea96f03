// Signed in as lina against the local demo service: the culture wish in the title strip, the
// reminder marks on 人事行政 and 同事圈, the applications of the contacts hub with their icons,
// the projects P1 (opens) and P2 (refused), and in the post bar 投票 opens the colleague-circle
// editor, whose vote visible to 王芳 only (chosen in the people selector) is in the reloaded list:
// 王芳 sees it, 刘洋 does not.
// Screenshots of the editor and the post bar go to the build folder.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebFrame>
#include <QtTest>

#include "PostEditorKit.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_AppItem.h"
#include "contacts/Im_UserListManager.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "org/DBOrg.h"
#include "pages/IndexWidgetItem.h"
#include "pages/WorkHtmlJS.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/OptionCell.h"
#include "storage/DBManager.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/FakePostPrompts.h"
#include "tests/support/TestStores.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "web/AppComWin.h"
#include "web/AppWebview.h"
#include "web/AppWorkForm.h"
#include "web/EWebAppType.h"
#include "workplace/Workplace.h"

namespace {
QString postsShotDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/posts/"); }

// The editor is opened by the post bar, so the test gets no pointer to it and searches the
// top-level windows instead. Hidden editors are skipped, and null means none is open yet, which
// lets a caller poll.
CreateColleagueCircle* openCircleEditor() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CreateColleagueCircle*>(w))
            if (c->isVisible())
                return c;
    return nullptr;
}

// The loaded flag gets up to ten seconds. Only then is the script variable polled, for five more,
// since the page can be loaded before its script has created the editor.
bool realEditorReady(KindEditorView* view) {
    return QTest::qWaitFor([view] { return view->isLoaded(); }, 10000) &&
           QTest::qWaitFor(
               [view] {
                   return view->page()
                       ->mainFrame()
                       ->evaluateJavaScript(QStringLiteral("editor !== null"))
                       .toBool();
               },
               5000);
}
} // namespace

// The test slots share one sign-in and run in the order they are declared, between initTestCase
// and cleanupTestCase.
class tst_PostsDemoEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Declared before the service, so it is destroyed after it and the folder outlives the service
    // that keeps its files there.
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    FakePostPrompts m_postPrompts;
    FakeLoginPrompts m_loginPrompts;
    std::unique_ptr<Workplace> m_workplace;
    // Not owned: it points to the window held by m_workplace and must be cleared before that is
    // reset.
    MainWindow* m_main = nullptr;

    // The posts another person's list gives, by title.
    QStringList titlesSeenBy(const QString& account) {
        const DemoPerson* p = m_service.findByAccount(account);
        QNetworkAccessManager net;
        // The request carries the other person's own token and bypasses the signed-in client, so
        // the answer shows what the service grants that person.
        QNetworkReply* reply = net.get(QNetworkRequest(
            QUrl(m_service.http()->baseUrl() + QStringLiteral("/qtask/api/post/list.json?token=") +
                 m_service.tokenFor(*p))));
        // The reply finishes through the event loop, which has not run since get(), so connecting
        // the spy now cannot miss the signal.
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A timeout gives a list of one odd title instead of an empty one. It fails both the check
        // that wangfang's list contains the vote and the check that liuyang's has three entries,
        // so silence cannot pass as a hidden post.
        if (!done.wait(5000))
            return {QStringLiteral("no answer")};
        QStringList titles;
        for (const QJsonValue& v : QJsonDocument::fromJson(reply->readAll()).object().value("list").toArray())
            titles << v.toObject().value("title").toString();
        reply->deleteLater();
        return titles;
    }

    // Looks the entry up by its visible text on every call. Null means no such entry at the
    // moment, which polling callers treat as not yet there.
    IndexWidgetItem* panelEntry(const QString& name) const {
        for (IndexWidgetItem* item : m_main->operatePanel()->findChildren<IndexWidgetItem*>())
            if (item->nameLabel()->text() == name)
                return item;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(postsShotDir()));
        m_service.scriptedPeer()->setActive(false);
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        // The settings path, the http scheme and the program folder must all be in place before
        // the Workplace is built below, so that nothing it creates works from other values.
        InstallSettings::setFilePath(m_service.settingsPath());
        setUseHttpsScheme(false);
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin/"));
        // Windows come and go during the test. By default the application would quit as soon as
        // the last visible one closed.
        qApp->setQuitOnLastWindowClosed(false);
        m_postPrompts.echo = true;
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        Login* login = m_main->loginWindow();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QLineEdit* account = login->form().login_account->box()->lineEdit();
        QTest::mouseClick(account, Qt::LeftButton);
        QTest::keyClicks(account, QStringLiteral("lina"));
        QTest::keyClicks(login->form().login_passwd, QStringLiteral("Demo@2026"));
        // The spy is set up before Return is pressed. wait() counts only signals emitted after it
        // begins, so the sign-in has to complete later, from the event loop.
        QSignalSpy signedIn(m_main, &MainWindow::sigSignedIn);
        QTest::keyClick(login, Qt::Key_Return);
        QVERIFY(signedIn.wait(15000));
        // Signing in does not yet mean the contacts are there. The application lookups in the
        // first test rely on this wait.
        QTRY_VERIFY_WITH_TIMEOUT(Im_UserListManager::instance()->isDataLoaded(), 15000);
    }
    void cleanupTestCase() {
        // The pointer is still null when the setup failed before the workplace was made. Otherwise
        // the program quits first, pending events get a moment to run, and only then is the
        // workplace destroyed.
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
        WebOrigin::setProgramDirForTest(QString());
    }

    void wishMarksAndApplications() {
        QTRY_COMPARE(m_main->titleStrip()->promptText(),
                     QStringLiteral("客户第一，团队合作，每天进步一点点。——张伟，总经理"));
        m_main->slotGetNavigationObjUnread(0);
        // The entry is tested for null before its label is read, because the condition is
        // evaluated again and again while the panel may still be filling.
        QTRY_VERIFY_WITH_TIMEOUT(panelEntry(QStringLiteral("人事行政")) &&
                                     !panelEntry(QStringLiteral("人事行政"))->unreadLabel()->isHidden(),
                                 5000);
        QTRY_VERIFY(!panelEntry(QStringLiteral("同事圈"))->unreadLabel()->isHidden());
        // An entry that is not on the panel is accepted; if it is there, it must carry no mark.
        // The check follows the two waits, since a hidden label before the marks arrive would
        // prove nothing.
        if (IndexWidgetItem* reports = panelEntry(QStringLiteral("项目管理")))
            QVERIFY(reports->unreadLabel()->isHidden());

        Im_UserListManager* hub = Im_UserListManager::instance();
        QVERIFY(hub);
        Im_AppItem* attend = hub->findAppItem(QStringLiteral("app-attend"));
        QVERIFY(attend);
        QCOMPARE(attend->name(), QStringLiteral("考勤打卡"));
        QVERIFY(hub->findAppItem(QStringLiteral("app-expense")));
        // The icon arrives once the queued download has run.
        QTRY_VERIFY_WITH_TIMEOUT(
            attend->headImage().endsWith(QLatin1String(".png")) && QFile::exists(attend->headImage()), 10000);
        // The list must have reached the organisation database as well, with two applications and
        // no duplicates.
        ActGetAppInfoListRsp stored;
        QVERIFY(DBManager::instance()->orgDb()->getAppInfoList(stored));
        QCOMPARE(stored.list.size(), 2);
    }

    void projectsOpenOnlyForTheirPeople() {
        FakePagePrompts prompts;
        // An empty title matches every visible window of this type, which gives the total; a title
        // narrows the search to one project.
        const auto shownWindows = [](const QString& title) {
            QList<AppComWin*> found;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<AppComWin*>(w))
                    if (win->isVisible() && (title.isEmpty() || win->windowTitle() == title))
                        found << win;
            return found;
        };
        // Windows may already be open, so the later check is relative: with none before, P1 makes
        // one and the refused P2 must leave it at one.
        const int before = shownWindows(QString()).size();
        WorkHtmlJS js;
        js.notify(QStringLiteral(R"({"apiName":"view_project_detail","type":"page","params":{"id":"P1"}})"));
        QTRY_COMPARE(shownWindows(QStringLiteral("官网改版")).size(), 1);
        js.notify(QStringLiteral(R"({"apiName":"view_project_detail","type":"page","params":{"id":"P2"}})"));
        // The whole list is compared, so P1 must have raised no notice and P2 exactly one. Waiting
        // for the notice also ensures that the refusal has been handled before the windows are
        // counted.
        QTRY_COMPARE(prompts.notices, QStringList{QStringLiteral("提示|您没有权限查看此项目|确定")});
        QCOMPARE(shownWindows(QString()).size(), before + 1);
        shownWindows(QStringLiteral("官网改版")).first()->close();
    }

    void voteVisibleToWangfangOnly() {
        // The work wiring shows the post bar in the work area; here it stands alone.
        AppWorkForm bar(WebAppPost, m_workplace->webViews());
        bar.resize(960, 720);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.loadAppPage();
        QWebFrame* frame = bar.view()->page()->mainFrame();
        // The page returns its posts as JSON text. Until the script can answer, the text is empty
        // and parses to an empty array, so the size is 0 and polling continues.
        const auto shown = [frame] {
            return QJsonDocument::fromJson(
                       frame->evaluateJavaScript(QStringLiteral("shownPosts()")).toString().toUtf8())
                .array();
        };
        // Three posts are the starting point for the later checks: lina's list must grow to four
        // while liuyang's stays at three.
        QTRY_COMPARE_WITH_TIMEOUT(shown().size(), 3, 10000);
        QCOMPARE(shown().at(1).toObject().value("title").toString(), QStringLiteral("季度团建去哪里？"));
        QCOMPARE(shown().at(1).toObject().value("counts").toArray(), (QJsonArray{2, 1, 0}));

        // Clicks the page's own button, so the way from the page's script to the native editor is
        // tested too.
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('new-VOTE').click();"));
        CreateColleagueCircle* editor = nullptr;
        // The assignment sits inside the polled condition, so each attempt searches again and the
        // pointer is set once the wait succeeds.
        QTRY_VERIFY_WITH_TIMEOUT((editor = openCircleEditor()) != nullptr, 5000);
        QCOMPARE(editor->kind(), int(PostKindVote));
        QVERIFY(realEditorReady(editor->editor()));
        // The editor is deleted after posting. This pointer then turns null by itself, while the
        // plain one would dangle.
        QPointer<CreateColleagueCircle> alive(editor);
        editor->themeEdit()->setText(QStringLiteral("年会节目怎么定？"));
        editor->editor()->setHtml(QStringLiteral("<p>三选一，周五前投完。</p>"));
        // Adds an option cell before the loop below, which reads cells 0 to 2.
        postChild<QPushButton>(editor, "m_pAddOptPBtn")->click();
        const QStringList options{QStringLiteral("合唱"), QStringLiteral("小品"), QStringLiteral("乐队")};
        for (int i = 0; i < 3; ++i)
            editor->optionCells().at(i)->contentEdit()->setText(options.at(i));
        postChild<QRadioButton>(editor, "m_pCustomRBtn")->setChecked(true);
        postChild<QPushButton>(editor, "m_pAddVisiblePBtn")->click();
        // There is no polling here: the selector has to be visible by the time click() returns,
        // and it must not block that call.
        ES_EmployeeSelect* select = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ES_EmployeeSelect*>(w); s && s->isVisible())
                select = s;
        QVERIFY(select);
        QCOMPARE(select->windowTitle(), QStringLiteral("添加可见人"));
        // Only the id is filled in, so both the count in the label and the visibility of the post
        // have to work without a name.
        ES_EmployeeDataStr wangfang;
        wangfang.id = QStringLiteral("u-0003");
        select->setChosenEmployees({wangfang});
        // Calls the confirming slot directly. The label is compared at once, so the choice must
        // reach the editor before the slot returns.
        select->slotMakeSurePbClicked();
        QCOMPARE(postChild<QLabel>(editor, "m_pNumPromptLabel")->text(), QStringLiteral("已添加1人"));
        QTest::qWait(200);
        QVERIFY(editor->grab().save(postsShotDir() + QStringLiteral("demo-vote-editor.png")));

        postChild<QPushButton>(editor, "m_pOkPBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 5000); // closed after the success, and deleted
        // The test asks for no reload; the bar has to refresh by itself, from three posts to four.
        // The new one comes first.
        QTRY_COMPARE_WITH_TIMEOUT(shown().size(), 4, 5000);
        const QJsonObject mine = shown().at(0).toObject();
        QCOMPARE(mine.value("title").toString(), QStringLiteral("年会节目怎么定？"));
        // One count for each of the three options, all zero before anyone has voted.
        QCOMPARE(mine.value("counts").toArray(), (QJsonArray{0, 0, 0}));
        QVERIFY(bar.grab().save(postsShotDir() + QStringLiteral("post-bar-new-vote.png")));

        QVERIFY(titlesSeenBy(QStringLiteral("wangfang")).contains(QStringLiteral("年会节目怎么定？")));
        // liuyang must still get the three earlier posts, so an empty or failed answer does not
        // count as the vote being hidden.
        const QStringList liuyang = titlesSeenBy(QStringLiteral("liuyang"));
        QCOMPARE(liuyang.size(), 3);
        QVERIFY(!liuyang.contains(QStringLiteral("年会节目怎么定？")));

        // lina votes from the bar: the count goes up and her vote buttons go.
        frame->evaluateJavaScript(QStringLiteral("document.querySelector('.post .vote').click();"));
        // The click hit the first vote button of the newest post, so the counts go from 0, 0, 0 to
        // 1, 0, 0. They are polled because the vote is answered asynchronously.
        QTRY_COMPARE_WITH_TIMEOUT(shown().at(0).toObject().value("counts").toArray(), (QJsonArray{1, 0, 0}),
                                  5000);
        QCOMPARE(frame
                     ->evaluateJavaScript(QStringLiteral(
                         "document.querySelectorAll('.post')[0].querySelectorAll('.vote').length"))
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(tst_PostsDemoEndToEnd)
#include "tst_PostsDemoEndToEnd.moc"
