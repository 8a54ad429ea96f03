// The standalone windows the task folder serves (the task window and its clone, the task pages'
// small windows, the creation and diagram pages): each kind's maker, asked through the registry,
// makes that kind's window. A missing maker, or one that makes nothing or the wrong window,
// would silently do nothing where the program opens it.
#include <QTest>

#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "ui/frame/StandaloneWindow.h"
#include "ui/frame/StandaloneWindowRegistry.h"
#include "workplace/StandaloneWindowMakers.h"

Q_DECLARE_METATYPE(StandaloneWindowKind)

class tst_TaskWindowMakers : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void eachTaskKindMakesItsWindow_data() {
        QTest::addColumn<StandaloneWindowKind>("kind");
        QTest::addColumn<QString>("windowClass");
        using K = StandaloneWindowKind;
        QTest::newRow("new task") << K::NewTask << "CreateNewTaskEx";
        QTest::newRow("clone") << K::CloneTask << "CloneNewTask";
        QTest::newRow("parent change") << K::ChangeParentTask << "TaskChangeParentTask";
        QTest::newRow("members") << K::TaskMembers << "TaskModifyTaskMems";
        QTest::newRow("planned end") << K::ChangePlanEndDate << "TaskChangePlanEndDate";
        QTest::newRow("hand-over") << K::TaskTransfer << "TaskTransferManger";
        QTest::newRow("modify under lock") << K::TaskModify << "TaskApplyModify";
        QTest::newRow("creation page") << K::TaskTargets << "QuorTargetWidget";
        QTest::newRow("diagram page") << K::TaskDiagram << "QuorWidget";
        QTest::newRow("turnover") << K::SeparationManager << "SeparationMgrWidget";
    }
    void eachTaskKindMakesItsWindow() {
        QFETCH(StandaloneWindowKind, kind);
        QFETCH(QString, windowClass);
        FakeSessionSyncs syncs; // none signed in
        StandaloneWindowRegistry makers;
        FakeDirectoryLookup names;
        FakePictureDownloads pictures;
        registerStandaloneWindowMakers(makers, WebViewDeps{}, names, pictures.queue, nullptr, syncs,
                                       m_stores);
        // A page that finds no server or template says so in a box; nobody is there to close it.
        ModalBoxAnswerer boxes(QString(), nullptr);
        StandaloneWindowRequest request;
        request.key = StandaloneWindowKey(kind, QStringLiteral("T101"));
        request.secondId = QStringLiteral("T100");
        StandaloneWindow* window = makers.openAnother(request);
        QVERIFY(window);
        QVERIFY(window->windowObject());
        QVERIFY2(window->windowObject()->inherits(windowClass.toLatin1().constData()),
                 window->windowObject()->metaObject()->className());
        QCOMPARE(makers.count(kind), 1);
        delete window->windowObject();
        QCOMPARE(makers.count(kind), 0);
    }
};

QTEST_MAIN(tst_TaskWindowMakers)
#include "tst_TaskWindowMakers.moc"
