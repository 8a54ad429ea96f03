// The start-up filling of the hooks the task folder serves: the pickers (title-strip box), the
// task window and its clone, the task pages and their small
// windows. An empty one would silently do nothing where the program calls it.
#include <QTest>

#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "ui/frame/StandaloneWindowRegistry.h"
#include "workplace/StandaloneWindowMakers.h"

class tst_TaskHookWiring : public QObject {
    Q_OBJECT
private slots:
    void hooksOfTheTaskFolderAreFilled_data() {
        QTest::addColumn<bool>("filled");
        using K = StandaloneWindowKind;
        StandaloneWindowRegistry makers;
        FakeDirectoryLookup names;
        FakePictureDownloads pictures;
        registerStandaloneWindowMakers(makers, WebViewDeps{}, names, pictures.queue, nullptr);
        QTest::newRow("new task") << bool(makers.hasMaker(K::NewTask));
        QTest::newRow("clone") << bool(makers.hasMaker(K::CloneTask));
        QTest::newRow("parent change") << bool(makers.hasMaker(K::ChangeParentTask));
        QTest::newRow("members") << bool(makers.hasMaker(K::TaskMembers));
        QTest::newRow("planned end") << bool(makers.hasMaker(K::ChangePlanEndDate));
        QTest::newRow("hand-over") << bool(makers.hasMaker(K::TaskTransfer));
        QTest::newRow("modify under lock") << bool(makers.hasMaker(K::TaskModify));
        QTest::newRow("creation page") << bool(makers.hasMaker(K::TaskTargets));
        QTest::newRow("diagram page") << bool(makers.hasMaker(K::TaskDiagram));
        QTest::newRow("turnover") << bool(makers.hasMaker(K::SeparationManager));
    }
    void hooksOfTheTaskFolderAreFilled() {
        QFETCH(bool, filled);
        QVERIFY(filled);
    }
};

QTEST_MAIN(tst_TaskHookWiring)
#include "tst_TaskHookWiring.moc"
