// The work area against recording page factories: which page each number builds and loads,
// which reminder flag it clears, what a refresh reaches, and how links are dispatched.
#include "app/CommonTypes.h"
#include "app/Qv_PublicSignal.h"
#include "mainwindow/MainWork.h"
#include "tests/support/FakeMainPagesOps.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Each test builds a MainWork on top of m_ops, a set of fake page factories, and compares what the
// fake recorded with an expected list. Pages are reached in four ways: by number through
// setCurWidget, by flag through slotNavigationItemRefresh, by link through slotChangeTabButton or
// the hub's link_to signal, and by the task slots. MainWork works on the address of m_ops, so a
// test may clear a record halfway and still see what comes after it. The tab index and the
// recorded page kind are two separate numberings.
class tst_MainWork : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so neither old records nor
    // a changed detailShown carries over.
    void init() { m_ops = FakeMainPagesOps(); }
    void choosingAPage_data();
    void choosingAPage();
    void systemPageLoadsOnce();
    void mailPageNotReloaded();
    void refreshReachesOnlyExistingPages();
    void links_data();
    void links();
    void aTaskNotShownIsNotMarkedRead();
    void reportLinkKeepsCurrentPage();
    void taskCommandsReachTaskPage();
    void workPagesMadeOnceWhenAsked();

private:
    FakeMainPagesOps m_ops;
};

namespace {
// Lists the flag of each recorded emission in the order sent; a spy that caught nothing gives an
// empty list.
QList<int> clearedFlags(const QSignalSpy& spy) {
    QList<int> flags;
    for (const QList<QVariant>& args : spy)
        flags << args.at(0).value<CheckType>();
    return flags;
}
} // namespace

// The index is the tab number and the kind is the number the factory records: tab 3 must build
// kind 7. A cleared value of 0 means that no flag signal is expected.
void tst_MainWork::choosingAPage_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cleared");
    QTest::newRow("document centre") << 1 << 6 << 0;
    QTest::newRow("reports") << 2 << 2 << 0;
    QTest::newRow("plan and assessment") << 3 << 7 << int(CheckExaminationManage);
    QTest::newRow("culture wall") << 4 << 0 << int(CheckPostBar);
    QTest::newRow("attendance") << 7 << 4 << int(CheckWorkAttendance);
    QTest::newRow("projects") << 8 << 1 << int(CheckProject);
    QTest::newRow("reimbursement") << 9 << 3 << int(CheckReimburse);
    QTest::newRow("crm") << 10 << 8 << int(CheckCRM);
}

void tst_MainWork::choosingAPage() {
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(int, cleared);
    MainWork work(&m_ops);
    QSignalSpy clears(&work, &MainWork::sig_unreadFlagCleared);
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(0));
    work.setCurWidget(index);
    // The second choice of the same page shows that a page is built once but loaded again.
    work.setCurWidget(index);
    QCOMPARE(m_ops.made, QList<int>{kind});
    // Loaded each time it is chosen.
    QCOMPARE(m_ops.loadedKinds, (QList<int>{kind, kind}));
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(index));
    // The page has to sit inside its own tab; being made and loaded would not prove that.
    QVERIFY(work.tabFor(index)->isAncestorOf(work.appPage(index)));
    // The flag is signalled on each choice, so tab 8 gives CheckProject twice, while a row with 0
    // gives an empty list.
    QCOMPARE(clearedFlags(clears), cleared ? (QList<int>{cleared, cleared}) : QList<int>());
}

void tst_MainWork::systemPageLoadsOnce() {
    MainWork work(&m_ops);
    QSignalSpy clears(&work, &MainWork::sig_unreadFlagCleared);
    work.setCurWidget(6);
    // Going to tab 0 in between makes the second choice of tab 6 a real return, and the page is
    // still loaded only once.
    work.setCurWidget(0);
    work.setCurWidget(6);
    QCOMPARE(m_ops.made, QList<int>{5});
    QCOMPARE(m_ops.loadedKinds, QList<int>{5});
    QVERIFY(clears.isEmpty());
}

void tst_MainWork::mailPageNotReloaded() {
    MainWork work(&m_ops);
    // The mail page is null until this call, so it comes before the check on mailPage().
    work.makeWorkPages();
    QVERIFY(work.mailPage());
    work.setCurWidget(5);
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(5));
    QVERIFY(m_ops.loadedKinds.isEmpty());
    // A refresh of the mail page is recorded as an inbox sync, not as a page load.
    work.slotNavigationItemRefresh(CheckEmailBox);
    QCOMPARE(m_ops.inboxSyncs, 1);
    // Neither 11 nor -1 selects a page, and tab 5 stays current.
    work.setCurWidget(11);
    work.setCurWidget(-1);
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(5));
}

void tst_MainWork::refreshReachesOnlyExistingPages() {
    MainWork work(&m_ops);
    // The CRM page has not been chosen yet, and a refresh must not build it.
    work.slotNavigationItemRefresh(CheckCRM);
    QVERIFY(m_ops.made.isEmpty());
    work.setCurWidget(10);
    // Choosing tab 10 has already loaded kind 8 once; clearing the list leaves only the load
    // caused by the refresh.
    m_ops.loadedKinds.clear();
    work.slotNavigationItemRefresh(CheckCRM);
    work.slotNavigationItemRefresh(CheckContacts);
    QCOMPARE(m_ops.loadedKinds, QList<int>{8});
    work.makeWorkPages();
    work.slotNavigationItemRefresh(CheckTask);
    QCOMPARE(m_ops.taskCommands, QList<int>{4});
}

// Expected entries name the receiver and the id: "task:" for the task page, or "app" with the page
// kind, so a kpi link goes to kind 7, the kind behind tab 3. An empty list means that the link is
// dropped.
void tst_MainWork::links_data() {
    QTest::addColumn<QString>("viewType");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("list") << "list" << QStringList{"task:T1"};
    QTest::newRow("detail") << "detail" << QStringList{"task:T1"};
    QTest::newRow("report") << "report_detail" << QStringList{"app2:T1"};
    QTest::newRow("culture wall") << "culturalwall_detail" << QStringList{"app0:T1"};
    QTest::newRow("kpi") << "kpi_detail" << QStringList{"app7:T1"};
    QTest::newRow("letter case differs") << "List" << QStringList{};
    QTest::newRow("unknown") << "other" << QStringList{};
}

void tst_MainWork::links() {
    QFETCH(QString, viewType);
    QFETCH(QStringList, expected);
    // MainWork is not handed the hub yet receives its signal. Declared first, the hub exists
    // before the work area and outlives it.
    Qv_PublicSignal hub;
    QSignalSpy readed(&hub, &Qv_PublicSignal::sigTaskReaded);
    MainWork work(&m_ops);
    emit hub.link_to(QStringLiteral("标题"), QStringLiteral("T1"), viewType);
    QCOMPARE(m_ops.links, expected);
    // value(0) gives an empty string for an empty list, so the rows without a receiver count as
    // not a task.
    const bool task = expected.value(0).startsWith("task:");
    QCOMPARE(readed.count(), task ? 1 : 0);
    if (task)
        QCOMPARE(readed.first().at(0).toStringList(), QStringList{"T1"});
}

void tst_MainWork::aTaskNotShownIsNotMarkedRead() {
    m_ops.detailShown = false; // no detail window to show it in
    Qv_PublicSignal hub;
    QSignalSpy readed(&hub, &Qv_PublicSignal::sigTaskReaded);
    MainWork work(&m_ops);
    emit hub.link_to(QStringLiteral("标题"), QStringLiteral("T1"), QStringLiteral("detail"));
    QCOMPARE(readed.count(), 0);
}

void tst_MainWork::reportLinkKeepsCurrentPage() {
    MainWork work(&m_ops);
    work.setCurWidget(4);
    // Drops the load of page 4, so that only the load caused by the link is compared.
    m_ops.loadedKinds.clear();
    work.slotChangeTabButton(QStringLiteral("周报"), QStringLiteral("R9"), QStringLiteral("report_detail"));
    QCOMPARE(m_ops.loadedKinds, QList<int>{2});
    QCOMPARE(m_ops.links, QStringList{"app2:R9"});
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(4));
}

void tst_MainWork::taskCommandsReachTaskPage() {
    MainWork work(&m_ops);
    // Without the task page the commands would reach nothing, as the test of the work pages shows
    // for initTask.
    work.makeWorkPages();
    work.slotCreateNewTask();
    work.slotSortString(QStringLiteral("deadline"));
    work.slotAllReadTask();
    work.setViewOtherTask(QStringLiteral("u2"));
    work.initTask();
    // The five calls are recorded in call order. Number 4 is absent because it belongs to the
    // CheckTask refresh.
    QCOMPARE(m_ops.taskCommands, (QList<int>{0, 1, 2, 3, 5}));
    QSignalSpy size(&work, &MainWork::sig_sizeChange);
    // Qt holds back the resize event of a hidden widget until it is shown, hence the wait for the
    // signal after show().
    work.resize(500, 300);
    work.show();
    QTRY_VERIFY(!size.isEmpty());
    QCOMPARE(size.last().at(0).toSize(), QSize(500, 300));
}

// The task and mail pages hold web views: the work area is made before the login window, the
// pages only at sign-in, and then once.
void tst_MainWork::workPagesMadeOnceWhenAsked() {
    // A reference, so each comparison below reads the current count.
    const int& made = m_ops.pagesMade;
    MainWork work(&m_ops);
    QCOMPARE(made, 0);
    QVERIFY(!work.taskPage() && !work.mailPage());
    work.initTask(); // no task page yet: nothing to reach
    QVERIFY(m_ops.taskCommands.isEmpty());
    work.setCurWidget(4);
    work.makeWorkPages();
    // The second call must add nothing: the count stays at one task page and one mail page.
    work.makeWorkPages();
    QCOMPARE(made, 2);
    QVERIFY(work.tabFor(0)->isAncestorOf(work.taskPage()));
    QVERIFY(work.tabFor(5)->isAncestorOf(work.mailPage()));
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(4)); // the page shown stays shown
    work.initTask();
    QCOMPARE(m_ops.taskCommands, QList<int>{5});
    // Chosen before the pages were made, the mail page is made then, and not again.
    MainWork early(&m_ops);
    early.setCurWidget(5);
    // The count runs on from the first work area: 2 plus the mail page is 3, and makeWorkPages
    // then adds only the task page, giving 4.
    QCOMPARE(made, 3);
    early.makeWorkPages();
    QCOMPARE(made, 4);
}

QTEST_MAIN(tst_MainWork)
#include "tst_MainWork.moc"
