// Signed in as lina against the local demo service: the maximised workplace with her name and
// presence, the task row's selector listing whose tasks she may view, then quitting while online
// sends the log-out and releases within 2 s, and the splitter sizes are stored. Screenshots in the
// build folder.
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "im/chatwin/MsgImPlatformWidget.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "mainwindow/Trayicon.h"
#include "org/DBOrg.h"
#include "pages/AuthorityManager.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/OperatePanelWidget.h"
#include "storage/DBManager.h"
#include "task/pages/TaskMorePersonList.h"
#include "tests/mainwindow/DemoWorkplace.h"
#include "tests/support/TestStores.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {
MessageNoticeWidget* onlineNotice() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<MessageNoticeWidget*>(w))
            if (n->isVisible() && n->noticeInfo().firstLine == QStringLiteral("上线了"))
                return n;
    return nullptr;
}

QModelIndex indexOfItem(const QAbstractItemModel* model, const QString& id, const QModelIndex& parent = {}) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex at = model->index(row, 0, parent);
        if (Im_Item* item = Im_DirTreeModel::itemOf(at); item && item->id() == id)
            return at;
        const QModelIndex below = indexOfItem(model, id, at);
        if (below.isValid())
            return below;
    }
    return {};
}

} // namespace

class tst_WorkplaceEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    DemoServiceProcess m_service;

private slots:
    void initTestCase() { QVERIFY(DemoWorkplace::startService(m_service, QStringLiteral("workplace"))); }
    void cleanupTestCase() { m_service.stop(); }

    void signInAndQuit() {
        QString settingsFile;
        const DemoWorkplace::NoiseCatcher catcher;
        {
            Workplace workplace;
            MainWindow& main = workplace.mainWindow();
            // The login window comes without the web engine: no web view is made before sign-in.
            const auto webViews = [] {
                int n = 0;
                for (QWidget* w : QApplication::allWidgets())
                    n += w->inherits("QWebView");
                return n;
            };
            QCOMPARE(webViews(), 0);
            QVERIFY(!main.mainWork()->taskPage() && !main.mainWork()->mailPage());
            QVERIFY(DemoWorkplace::signIn(main, QStringLiteral("lina")));
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QVERIFY(main.mainWork()->taskPage() && main.mainWork()->mailPage());
            QVERIFY(webViews() > 0);
            QVERIFY(main.isFrameMaximized());
            auto* head = qobject_cast<MainHead*>(main.titleStrip()->head());
            QVERIFY(head);
            QCOMPARE(head->shownName(), QStringLiteral("李娜"));
            QTRY_VERIFY(main.msgManager()->isOnline());
            QTRY_VERIFY(head->stateButton()->styleSheet().contains(QStringLiteral("Online12")));
            QVERIFY(main.trayIcon());
            QTRY_COMPARE(main.titleStrip()->promptText(),
                         QStringLiteral("客户第一，团队合作，每天进步一点点。——张伟，总经理"));

            // 王芳 signs in from a second client: lina, with the online notice on, sees it.
            QTRY_VERIFY_WITH_TIMEOUT(Im_UserListManager::instance()->isDataLoaded(), 10000);
            QTest::qWait(300); // the panels take the loaded data on the next turns of the loop
            const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mainwindow");
            QDir().mkpath(dir);
            QVERIFY(main.grab().save(dir + QStringLiteral("/main-window.png")));

            // The task row's selector lists whose tasks lina may view: 王芳, who reports to her,
            // and 刘洋, who authorised her; her own tasks are the row below the list.
            QTRY_VERIFY_WITH_TIMEOUT(!AuthorityManager::instance()->grantedToMe().isEmpty(), 5000);
            OperatePanelWidget* panel = OperatePanelWidget::instance();
            QVERIFY(panel);
            FunctionTreeItem* taskRow = FunctionTreeWidget::findItem(panel->ownList()->root(), CheckTask);
            QVERIFY(taskRow);
            QPushButton* more = taskRow->itemWidget()->subordinatesButton();
            QTRY_VERIFY(more->isVisible());
            QTest::mouseClick(more, Qt::LeftButton);
            auto* popup = qobject_cast<TaskMorePersonList*>(panel->subordinatePopup());
            QVERIFY(popup);
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QStringList listed;
            for (int row = 0; row < popup->listWidget()->count(); ++row)
                listed << popup->listWidget()->item(row)->text();
            QCOMPARE(listed, QStringList({QStringLiteral("王芳"), QStringLiteral("刘洋")}));
            QVERIFY(popup->grab().save(dir + QStringLiteral("/subordinates.png")));
            popup->hide();
            setAttnOnlineNotice(true);
            ZulMsgManager second(QStringLiteral("1.0.7"));
            QSignalSpy secondIn(&second, &ZulMsgManager::sigLogin);
            second.startService();
            second.login(QStringLiteral("wangfang"), QStringLiteral("Demo@2026"), QStringLiteral("u-0003"),
                         ONLINE);
            QTRY_VERIFY_WITH_TIMEOUT(!secondIn.isEmpty(), 5000);
            QCOMPARE(secondIn.first().first().toInt(), 0);
            MessageNoticeWidget* notice = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((notice = onlineNotice()) != nullptr, 5000);
            QCOMPARE(notice->noticeInfo().id, QStringLiteral("u-0003"));
            QCOMPARE(notice->noticeInfo().title, QStringLiteral("王芳"));
            QTRY_VERIFY_WITH_TIMEOUT(notice->windowHandle() && notice->windowHandle()->isExposed(), 5000);
            QVERIFY(notice->grab().save(dir + QStringLiteral("/online-notice.png")));
            second.stop();

            // Gone offline and back online: once the engine reports the own user online again,
            // the organisation is asked for anew and compared with the tree.
            QSignalSpy reloaded(Im_UserListManager::instance(), &Im_UserListManager::sigOrgReloadFinish);
            Qv_PublicSignal::instance()->on_setUserStatus(OFFLINE);
            QTRY_VERIFY_WITH_TIMEOUT(!main.msgManager()->isOnline(), 5000);
            QVERIFY(reloaded.isEmpty());
            Qv_PublicSignal::instance()->on_setUserStatus(ONLINE);
            // A new connection and sign-in of the engine, which may wait for the logout's answer.
            QTRY_VERIFY_WITH_TIMEOUT(main.msgManager()->isOnline(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 20000);

            // A chat opened from the organisation tree puts the colleague first in the recent chats.
            Im_UserListManager* hub = Im_UserListManager::instance();
            Im_UserOrgTreeView* tree = hub->orgTreeView();
            QVERIFY(tree);
            tree->expandAll();
            // The chat window hosts the tree; the demo's unread messages have made it already.
            QWidget* host = tree->window();
            if (host == tree)
                tree->resize(300, 520);
            host->showNormal();
            // The handle is asked for anew each time: the host may replace its native window while
            // it comes up, and a handle taken once would then be freed under the wait.
            QTRY_VERIFY_WITH_TIMEOUT(host->windowHandle() && host->windowHandle()->isExposed(), 5000);
            if (auto* panel = host->findChild<MsgImPlatformWidget*>())
                panel->actBarSwitch(ACTBAR_ORG);
            QTest::qWait(100);
            QVERIFY(host->grab().save(dir + QStringLiteral("/org-tree.png")));
            for (const QString& id : {QStringLiteral("u-0001"), QStringLiteral("u-0003")}) {
                const QModelIndex at = indexOfItem(tree->model(), id);
                QVERIFY2(at.isValid(), qPrintable(id));
                tree->scrollTo(at);
                // What the view does once it has told a double click from a click.
                tree->on_doubleClickedItem(at);
                QTRY_COMPARE_WITH_TIMEOUT(hub->latelyListView()->latelyModel()->nodeAt(0)->chatObjectId(), id,
                                          5000);
            }

            // The open state of a department the user expanded outlives the session.
            Im_DirItem* dept = Im_UserListManager::instance()->findDeptItemById(QStringLiteral("d-0002"));
            QVERIFY(dept);
            dept->setExpanded(true);

            settingsFile = userFilePath(1);
            QElapsedTimer quitting;
            quitting.start();
            main.on_MainQuit();
            QVERIFY(!main.isQuitting()); // waits for the engine's answer
            QTRY_VERIFY_WITH_TIMEOUT(main.isQuitting(), 2000);
            QVERIFY(quitting.elapsed() < 2000);
            QVERIFY(!main.trayIcon());
            QHash<QString, bool> open;
            QVERIFY(DBManager::instance()->orgDb()->getDeptOpenStates(open));
            QCOMPARE(open.value(QStringLiteral("d-0002")), true);
            QVERIFY(open.contains(QStringLiteral("d-0001")));
        }
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat)
                     .value(QStringLiteral("navigationSplitterSizes"))
                     .toList()
                     .size(),
                 2);
        QVERIFY(!QSettings(settingsFile, QSettings::IniFormat)
                     .value(QStringLiteral("OperatePanelItemOrder"))
                     .toString()
                     .isEmpty());
        QCOMPARE(catcher.noise(), QStringList());
    }
};

QTEST_MAIN(tst_WorkplaceEndToEnd)
#include "tst_WorkplaceEndToEnd.moc"
