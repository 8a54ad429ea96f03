// Signed in as zhangwei against the local demo service: his authorities arrive, 系统管理 is
// shown in the expanded list and in the collapsed column, his task item offers the subordinate
// selector, and pictures of both panel forms and of an open module menu are kept under
// build/screenshots/pages/.
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/DragDropWidget.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/ItemMenuWidget.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PushButtonItem.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/LookCheck.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "workplace/Workplace.h"

namespace {
QString shotDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/pages/"); }
} // namespace

class tst_PanelEndToEnd : public QObject {
    Q_OBJECT
    DemoServiceProcess m_service;
    FakeLoginPrompts m_loginPrompts; // the login window's notices are not shown

private slots:
    void initTestCase() {
        const QString folder =
            qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) + QStringLiteral("/panel");
        const QString settings = m_service.start(folder);
        QVERIFY2(!settings.isEmpty(), qPrintable(m_service.error()));
        InstallSettings::setFilePath(settings);
        setUseHttpsScheme(false);
        QDir().mkpath(shotDir());
    }
    void cleanupTestCase() { m_service.stop(); }

    void administratorSeesSystemManagement() {
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        Login* login = main.loginWindow();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QLineEdit* account = login->form().login_account->box()->lineEdit();
        QTest::mouseClick(account, Qt::LeftButton);
        QTest::keyClicks(account, QStringLiteral("zhangwei"));
        QTest::keyClicks(login->form().login_passwd, QStringLiteral("Demo@2026"));
        QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
        QTest::keyClick(login, Qt::Key_Return);
        QVERIFY(signedIn.wait(15000));
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        auto* panel = qobject_cast<OperatePanelWidget*>(main.operatePanel());
        QVERIFY(panel);
        QCOMPARE(OperatePanelWidget::instance(), panel);
        auto* collapsed = qobject_cast<CollapseOperatePanelWidget*>(main.collapsePanel());
        QVERIFY(collapsed);
        AuthorityManager* auth = AuthorityManager::instance();
        QVERIFY(auth);
        QTRY_VERIFY_WITH_TIMEOUT(auth->hasAuthorityType(100001), 10000);
        QVERIFY(auth->hasAuthorityType(100003));
        QVERIFY(auth->hasAuthorityType(100009));
        QTRY_VERIFY(auth->isAdmin(QStringLiteral("u-0001")));
        QTRY_VERIFY(auth->hasDocManagerAuth());
        QVERIFY(auth->grantedToMe().isEmpty());

        FunctionTreeWidget* own = panel->ownList();
        QVERIFY(own);
        QTRY_VERIFY(!own->isItemHidden(CheckSystemManage));
        FunctionTreeItem* system = FunctionTreeWidget::findItem(own->root(), CheckSystemManage);
        QCOMPARE(system->name(), QStringLiteral("系统管理"));
        QTRY_VERIFY(system->itemWidget()->isVisible());
        DragDropWidget* column = collapsed->dragDropWidget();
        QVERIFY(column);
        QVERIFY(!column->button(CheckSystemManage)->isHidden());
        // His reports lina and liuyang: the task item offers the selector.
        FunctionTreeItem* task = FunctionTreeWidget::findItem(own->root(), CheckTask);
        QTRY_VERIFY(!task->itemWidget()->subordinatesButton()->isHidden());
        // The document centre's log entry follows the document-manager authority.
        QTRY_COMPARE(ItemMenuWidget::instance()->getMenu(CheckDocuCenter)->actions().size(), 2);

        // The last layout pass after the authorities and pictures arrived: longer on a loaded
        // machine. A text that stays cut still fails below.
        QElapsedTimer settling;
        settling.start();
        do
            QTest::qWait(100);
        while (!lookcheck::windowProblems(panel).isEmpty() && settling.elapsed() < 5000);
        QVERIFY(panel->grab().save(shotDir() + QStringLiteral("operate-panel.png")));
        QVERIFY(lookcheck::looksFinished(panel, QStringLiteral("operate panel")));
        // 新建任务 stands clear of the title strip above the panel.
        QVERIFY(panel->createButton()->mapTo(panel, QPoint(0, 0)).y() >= 8);

        // The module menu of 任务, opened beside its row.
        QMenu* menu = ItemMenuWidget::instance()->getMenu(CheckTask);
        const QRect row = own->visualRect(own->indexOfType(CheckTask));
        // Now and then, on a loaded machine, the popup closes again before the X server draws it
        // and is never exposed: open it once more then.
        bool exposed = false;
        for (int attempt = 0; attempt < 3 && !exposed; ++attempt) {
            menu->popup(own->viewport()->mapToGlobal(row.center()));
            exposed = QTest::qWaitForWindowExposed(menu, 5000);
        }
        QVERIFY(exposed);
        QTest::qWait(300);
        QVERIFY(main.screen()->grabWindow(0).save(shotDir() + QStringLiteral("task-menu.png")));
        menu->hide();

        // The collapsed form shows the same administration module. The window collapses only
        // while the user views his own tasks, which the task page records.
        setViewedUserId(getUserId());
        main.slotCollapseSingleView();
        QTRY_VERIFY(collapsed->isVisible());
        QVERIFY(!panel->isVisible());
        QVERIFY(column->button(CheckSystemManage)->isVisible());
        QTest::qWait(300);
        QVERIFY(collapsed->grab().save(shotDir() + QStringLiteral("collapsed-panel.png")));
        QVERIFY(main.grab().save(shotDir() + QStringLiteral("main-window-collapsed.png")));
        main.slotCollapseSingleView();
        QTRY_VERIFY(panel->isVisible());
    }
};

QTEST_MAIN(tst_PanelEndToEnd)
#include "tst_PanelEndToEnd.moc"
