// Signed in as lina against the local demo service, through the program's own workplace:
// the recent chats hold every stored conversation with its unread count, the demo group among
// them; head pictures replace the default ones; no disturb switched in a menu stays on and is
// what the service keeps; a group she made is dissolved and the demo group left. Then every
// module the operate panel lists, clicked in turn, shows its page in the work area with its
// content (the contacts open the chat window instead), a link of the work-summary page opens the
// summary in its detail tab, and the dashboard shows its page.
// Screenshots in build/screenshots/workplace/. None of it prints debug lines, rejected style sheets or bad
// timers.
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/ChatCarrier.h"
#include "im/groupacts/ActQmsgSettingGet.h"
#include "im/store/DBChatContact.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mainwindow/MainWork.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/OperatePanelWidget.h"
#include "storage/DBManager.h"
#include "tests/mainwindow/DemoWorkplace.h"
#include "tests/support/LookCheck.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "web/AppComWin.h"
#include "web/AppDetailTabWin.h"
#include "web/AppWebview.h"
#include "web/AppWorkForm.h"
#include "web/WebAppModule.h"
#include "web/WebOrigin.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWebFrame>
#include <QWebView>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

struct Module {
    CheckType type;
    const char* file;
    const char* pageTitle; // of the module's web page; the task page's of its list view; none
};

const Module kModules[] = {
    {CheckTask, "tasks", "任务列表"},
    {CheckWorkSummary, "work-summary", "工作总结"},
    {CheckExaminationManage, "assessment", "考核管理"},
    {CheckWorkAttendance, "personnel", "人事行政"},
    {CheckReimburse, "approvals", "财务审批"},
    {CheckDocuCenter, "document-centre", "文档中心"},
    {CheckProject, "projects", "项目"},
    {CheckPostBar, "colleague-circle", "帖吧"},
    {CheckCRM, "crm", "CRM"},
    {CheckEmailBox, "mail", nullptr},
    {CheckContacts, "contacts", nullptr},
};

const Module* moduleOf(CheckType type) {
    for (const Module& m : kModules)
        if (m.type == type)
            return &m;
    return nullptr;
}

QString shotDir() {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/workplace");
    QDir().mkpath(dir);
    return dir;
}

QString frameTitle(AppWebview* view) { return view->page()->mainFrame()->title(); }

} // namespace

class tst_WorkplaceModules : public QObject {
    Q_OBJECT
    TestStores m_stores;
    DemoServiceProcess m_service;

private slots:
    void initTestCase() {
        // The pages the program finds beside itself.
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        QVERIFY(DemoWorkplace::startService(m_service, QStringLiteral("workplace-modules")));
    }
    void cleanupTestCase() {
        m_service.stop();
        WebOrigin::setProgramDirForTest(QString());
    }

    void everyModuleShowsItsPage() {
        const DemoWorkplace::NoiseCatcher catcher;
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        QVERIFY(DemoWorkplace::signIn(main, QStringLiteral("lina")));
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY_WITH_TIMEOUT(Im_UserListManager::instance()->isDataLoaded(), 10000);

        // Every stored conversation is in the recent chats with its unread count.
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_LatelyListModel* recent = hub->latelyListView()->latelyModel();
        const auto nodeOf = [recent](const QString& id) -> LatelyListNode* {
            for (int row = 0; row < recent->rowCount(); ++row)
                if (recent->nodeAt(row)->chatObjectId() == id)
                    return recent->nodeAt(row);
            return nullptr;
        };
        QList<ActContactInfo> stored;
        const auto readStored = [&stored] {
            stored.clear();
            DBManager::instance()->chatContactDb()->getContacts(stored);
            return stored.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(readStored() >= 4, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recent->rowCount(), stored.size(), 10000);
        for (const ActContactInfo& c : qAsConst(stored)) {
            LatelyListNode* node = nodeOf(c.id);
            QVERIFY2(node, qPrintable(c.id));
            QCOMPARE(node->unreadCount(), c.msgNum);
        }
        LatelyListNode* group = nodeOf(QStringLiteral("g-demo-rd"));
        QVERIFY(group);
        QVERIFY(group->unreadCount() > 0);

        // The head pictures downloaded replace the default ones.
        for (const QString& id :
             {QStringLiteral("u-0001"), QStringLiteral("u-0003"), QStringLiteral("u-0004")}) {
            const auto downloaded = [hub, id] {
                const Im_UserItemData* user = hub->findUserItem(id);
                return user && !user->headImage().startsWith(QLatin1Char(':')) &&
                       QFileInfo(user->headImage()).isFile();
            };
            QTRY_VERIFY2_WITH_TIMEOUT(downloaded(), qPrintable(hub->findUserItem(id)->headImage()), 10000);
        }

        // No disturb, switched on in a colleague's menu, stays on and is what the service keeps.
        // The dissolve and leave questions below are answered yes.
        ModalBoxAnswerer yes(QStringLiteral("确定"));
        const auto trigger = [hub](Im_Item* item, const QString& text) {
            std::unique_ptr<QMenu> menu(hub->buildMenuFor(item, nullptr, nullptr));
            for (QAction* act : menu->actions())
                if (act->text() == text) {
                    act->trigger();
                    return true;
                }
            return false;
        };
        QVERIFY(trigger(hub->findUserItem(QStringLiteral("u-0003")), QStringLiteral("会话免打扰")));
        QVERIFY(hasSessionSetting(QStringLiteral("u-0003"), USER_CHAT_WIDGET));
        QList<SettingContactInfo> kept;
        bool answered = false;
        QObject context;
        QTest::qWait(1000); // a refused switch would be undone by now
        QVERIFY(hub->findUserItem(QStringLiteral("u-0003"))->isNoDisturb());
        auto* fetch = new ActQmsgSettingGet(m_stores);
        QObject::connect(fetch, &ActQmsgSettingGet::sigGetHttpResult, &context,
                         [&](const ActQmsgSettingGetRsp& rsp) {
                             answered = rsp.success;
                             kept = rsp.list;
                         });
        fetch->setAutoDelete(true);
        fetch->start();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
        const auto isOn = [&kept](const QString& id) {
            for (const SettingContactInfo& s : qAsConst(kept))
                if (s.contactId == id)
                    return s.isNoDisturb;
            return false;
        };
        QVERIFY(isOn(QStringLiteral("u-0003")));
        QVERIFY(hasSessionSetting(QStringLiteral("u-0003"), USER_CHAT_WIDGET));

        // A group lina makes, she dissolves from its menu; the demo group, which she did not make,
        // she leaves. Both are gone from her groups.
        QString made;
        hub->requests()->groupNew(QStringLiteral("周五评审"), QString(), QString(), 1,
                                  [&made](bool ok, const QString&, const QString& id) {
                                      if (ok)
                                          made = id;
                                  });
        QTRY_VERIFY_WITH_TIMEOUT(!made.isEmpty(), 5000);
        // As the discussion-group window goes on: the members, then the hub reads the group.
        bool added = false;
        hub->requests()->groupAddMembers(made, {QStringLiteral("u-0003")},
                                         [&added](bool ok, const QString&, const QString&) { added = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(added, 5000);
        emit Qv_PublicSignal::instance()->sigGroupChangeToUserListMgr(made);
        QTRY_VERIFY_WITH_TIMEOUT(hub->findGroupItem(made), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(trigger(hub->findGroupItem(made), QStringLiteral("解散群组")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!hub->findGroupItem(made), 5000);
        QVERIFY(trigger(hub->findGroupItem(QStringLiteral("g-demo-rd")), QStringLiteral("退出群组")));
        QTRY_VERIFY_WITH_TIMEOUT(!hub->findGroupItem(QStringLiteral("g-demo-rd")), 5000);

        // Each module the panel lists, clicked in turn, shows its page with its content.
        OperatePanelWidget* panel = OperatePanelWidget::instance();
        QVERIFY(panel);
        FunctionTreeWidget* own = panel->ownList();
        MainWork* work = main.mainWork();
        auto* tabs = work->findChild<QTabWidget*>(QStringLiteral("mw_tabWidget"));
        QVERIFY(tabs);
        QList<CheckType> listed;
        for (CheckType type : own->order())
            if (!own->isItemHidden(type))
                listed << type;
        QVERIFY(listed.contains(CheckEmailBox) && listed.contains(CheckContacts));
        for (CheckType type : qAsConst(listed)) {
            const Module* m = moduleOf(type);
            QVERIFY2(m, qPrintable(QStringLiteral("module %1 is listed but not walked").arg(int(type))));
            const QModelIndex at = own->indexOfType(type);
            QVERIFY2(at.isValid(), m->file);
            own->scrollTo(at);
            if (type == CheckContacts) {
                // The contacts open the chat window over the colleagues; the work area stays.
                MsgChatManager* chats = MsgChatManager::instance();
                QVERIFY(chats);
                if (const ChatCarrier* carrier = chats->carrierForm())
                    carrier->widget->hide();
                QWidget* shown = tabs->currentWidget();
                QTest::mouseClick(own->viewport(), Qt::LeftButton, {}, own->visualRect(at).center());
                QTRY_VERIFY(chats->carrierForm());
                QWidget* window = chats->carrierForm()->widget;
                QTRY_VERIFY_WITH_TIMEOUT(window->windowHandle() && window->windowHandle()->isExposed(), 5000);
                QVERIFY(hub->orgTreeView() && hub->orgTreeView()->window() == window);
                QVERIFY(hub->orgTreeView()->model()->rowCount() > 0);
                QCOMPARE(tabs->currentWidget(), shown);
                QTest::qWait(200); // the window paints
                QVERIFY(window->grab().save(shotDir() + QStringLiteral("/contacts.png")));
                QVERIFY(lookcheck::looksFinished(window, QStringLiteral("contacts")));
                window->hide();
                continue;
            }
            QTest::mouseClick(own->viewport(), Qt::LeftButton, {}, own->visualRect(at).center());
            const int index = MainWork::pageForCheckType(type);
            QTRY_COMPARE(tabs->currentWidget(), work->tabFor(index));
            if (type == CheckTask) {
                // The task page's own pages: lina's tasks listed (the title carries their count),
                // the detail page beside the list (a task once one is chosen or the lists reload).
                const auto pageText = [&main](const QString& title) {
                    for (QWebView* view : main.findChildren<QWebView*>())
                        if (view->isVisible() && view->page()->mainFrame()->title().startsWith(title))
                            return view->page()->mainFrame()->toPlainText();
                    return QString();
                };
                QTRY_VERIFY2_WITH_TIMEOUT(
                    pageText(QString::fromUtf8(m->pageTitle)).contains(QStringLiteral("T101 年度预算编制")),
                    qPrintable(pageText(QString::fromUtf8(m->pageTitle))), 10000);
                QTRY_VERIFY_WITH_TIMEOUT(!pageText(QStringLiteral("任务详情")).isEmpty(), 10000);
            } else if (type == CheckEmailBox) {
                // The received box lists every mail of its first page the sync stored.
                auto* box = qobject_cast<EmailBoxForm*>(work->mailPage());
                QVERIFY(box);
                QVERIFY(box->isVisible());
                const auto rows = [box] {
                    return box->webView()
                        ->page()
                        ->mainFrame()
                        ->evaluateJavaScript(QStringLiteral("document.querySelectorAll('.row').length"))
                        .toInt();
                };
                QTRY_VERIFY_WITH_TIMEOUT(box->webView()->isLoaded() && rows() > 0, 10000);
                QTRY_COMPARE_WITH_TIMEOUT(rows(), box->mailCache(MailBoxReceive).mails.size(), 5000);
            } else {
                auto* form = qobject_cast<AppWorkForm*>(work->appPage(index));
                QVERIFY2(form, m->file);
                QTRY_COMPARE_WITH_TIMEOUT(frameTitle(form->view()), QString::fromUtf8(m->pageTitle), 10000);
                QVERIFY2(form->isVisible(), m->file);
                if (type == CheckDocuCenter) {
                    // Its documents' times in the interface's form, not the engine's English one.
                    const auto text = [form] { return form->view()->page()->mainFrame()->toPlainText(); };
                    QTRY_VERIFY2_WITH_TIMEOUT(text().contains(QStringLiteral("2026-03-02 09:30")),
                                              qPrintable(text()), 10000);
                    QVERIFY2(!text().contains(QStringLiteral("AM")) && !text().contains(QStringLiteral("PM")),
                             qPrintable(text()));
                }
            }
            QTest::qWait(200); // the page paints
            QVERIFY(main.grab().save(shotDir() + QLatin1Char('/') + QLatin1String(m->file) +
                                     QStringLiteral(".png")));
            QVERIFY(lookcheck::looksFinished(&main, QLatin1String(m->file)));
        }

        // A link of the work-summary page opens the summary in the detail tab of its application.
        // Chosen again: a module's page is let go while another one is shown, and loaded anew.
        const int summaryPage = MainWork::pageForCheckType(CheckWorkSummary);
        work->setCurWidget(summaryPage);
        auto* summaries = qobject_cast<AppWorkForm*>(work->appPage(summaryPage));
        QVERIFY(summaries);
        QVERIFY(summaries->view());
        QTRY_COMPARE_WITH_TIMEOUT(frameTitle(summaries->view()), QStringLiteral("工作总结"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(summaries->view()->isLoaded(), 10000);
        summaries->view()->page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("document.querySelector('a.detail').onclick()"));
        AppDetailTabWin* detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = WebAppModule::instance()->detailTabWindow(WebAppReport)) != nullptr, 5000);
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        QCOMPARE(detail->tabs()->count(), 1);
        QCOMPARE(detail->tabs()->tabText(0), QStringLiteral("研发部第11周周报"));
        QTest::qWait(300);
        QVERIFY(detail->grab().save(shotDir() + QStringLiteral("/work-summary-detail.png")));
        QVERIFY(lookcheck::looksFinished(detail, QStringLiteral("work summary detail")));
        detail->close();

        // The dashboard shows the demo's page, not the service's refusal as raw text.
        WebAppModule::instance()->openDashboard();
        AppComWin* board = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<AppComWin*>(w);
                win && win->isVisible() && win->windowTitle() == QStringLiteral("仪表盘"))
                board = win;
        QVERIFY(board);
        QTRY_COMPARE_WITH_TIMEOUT(frameTitle(board->view()), QStringLiteral("仪表盘"), 10000);
        const QString boardText = board->view()->page()->mainFrame()->toPlainText();
        QVERIFY2(boardText.contains(QStringLiteral("按期完成率")) &&
                     !boardText.contains(QStringLiteral("\"result\"")),
                 qPrintable(boardText));
        QTest::qWait(200);
        QVERIFY(board->grab().save(shotDir() + QStringLiteral("/dashboard.png")));
        QVERIFY(lookcheck::looksFinished(board, QStringLiteral("dashboard")));
        board->close();

        // The project list opens each project in its window: lina's own shows its summary and
        // people, another team's says she may not see it.
        const int projectPage = MainWork::pageForCheckType(CheckProject);
        work->setCurWidget(projectPage);
        auto* projects = qobject_cast<AppWorkForm*>(work->appPage(projectPage));
        QVERIFY(projects);
        QTRY_VERIFY_WITH_TIMEOUT(projects->view() && projects->view()->isLoaded(), 10000);
        const struct {
            const char* id;
            const char* title;
            const char* shown;
            const char* hidden;
        } projectCases[] = {{"P1", "官网改版", "参与人：李娜、王芳", "您没有权限查看此项目"},
                            {"P2", "年度预算", "您没有权限查看此项目", "各部门明年的预算汇总"}};
        for (const auto& c : projectCases) {
            projects->view()->page()->mainFrame()->evaluateJavaScript(
                QStringLiteral("document.querySelector('a[data-id=\"%1\"]').onclick()")
                    .arg(QLatin1String(c.id)));
            AppComWin* project = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* win = qobject_cast<AppComWin*>(w);
                            win && win->isVisible() && win->windowTitle() == QString::fromUtf8(c.title))
                            project = win;
                    return project != nullptr;
                }(),
                5000);
            const auto text = [project] { return project->view()->page()->mainFrame()->toPlainText(); };
            QTRY_VERIFY2_WITH_TIMEOUT(text().contains(QString::fromUtf8(c.shown)), qPrintable(text()), 10000);
            QVERIFY2(!text().contains(QString::fromUtf8(c.hidden)), qPrintable(text()));
            QTest::qWait(200);
            QVERIFY(
                project->grab().save(shotDir() + QStringLiteral("/project-%1.png").arg(QLatin1String(c.id))));
            project->close();
        }

        main.on_MainQuit();
        QTRY_VERIFY_WITH_TIMEOUT(main.isQuitting(), 3000);
        // Nothing of the whole tour is printed that a user should not see on the terminal.
        QCOMPARE(catcher.noise(), QStringList());
    }
};

QTEST_MAIN(tst_WorkplaceModules)
#include "tst_WorkplaceModules.moc"
