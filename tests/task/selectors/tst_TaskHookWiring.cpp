// The start-up filling of the hooks the task folder serves: the pickers (forward selector, chat
// search field, title-strip box), the task window and its clone, the task pages and their small
// windows. An empty one would silently do nothing where the program calls it.
#include <QTest>

#include "im/chatview/ChatMenuHooks.h"
#include "im/chatwin/ChatWinHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "workplace/NeighbourHooks.h"
#include "pages/PagesFactory.h"
#include "ui/frame/FrameHooks.h"

class tst_TaskHookWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installNeighbourHooks(); }

    void hooksOfTheTaskFolderAreFilled_data()
    {
        QTest::addColumn<bool>("filled");
        const ChatMenuHooks& menu = ChatMenuHooks::instance();
        const PagesFactory& f = PagesFactory::instance();
        const MainWindowHooks& main = MainWindowHooks::instance();
        QTest::newRow("forward selector") << bool(menu.openForwardSelector);
        QTest::newRow("chat search field") << bool(ChatWinHooks::instance().makeSearchWidget);
        QTest::newRow("title-strip search box") << bool(FrameHooks::instance().makeSearchBox);
        QTest::newRow("new task") << bool(f.createNewTask);
        QTest::newRow("clone") << bool(f.cloneTask);
        QTest::newRow("task from a message") << bool(menu.showCreateTaskFromText);
        QTest::newRow("task page") << bool(main.makeTaskPage);
        QTest::newRow("task commands") << bool(main.taskCommand);
        QTest::newRow("preview") << bool(main.previewTask);
        QTest::newRow("open detail") << bool(main.openTaskDetail);
        QTest::newRow("close detail") << bool(main.closeTaskDetail);
        QTest::newRow("parent change") << bool(f.changeParentTask);
        QTest::newRow("members") << bool(f.modifyTaskMembers);
        QTest::newRow("planned end") << bool(f.changePlanEndDate);
        QTest::newRow("hand-over") << bool(f.taskTransfer);
        QTest::newRow("modify under lock") << bool(f.taskModify);
        QTest::newRow("creation page") << bool(f.quorTarget);
        QTest::newRow("diagram page") << bool(f.quorDiagram);
        QTest::newRow("attachment opening") << bool(f.taskAttachmentOperation);
        QTest::newRow("turnover") << bool(f.separationMgr);
    }
    void hooksOfTheTaskFolderAreFilled()
    {
        QFETCH(bool, filled);
        QVERIFY(filled);
    }
};

QTEST_MAIN(tst_TaskHookWiring)
#include "tst_TaskHookWiring.moc"
