// The work area against recording page factories: which page each number builds and loads,
// which reminder flag it clears, what a refresh reaches, and how links are dispatched.
#include "app/CommonTypes.h"
#include "app/Qv_PublicSignal.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MainWork.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {
struct WorkRecord {
    QList<int> made;        // kinds of the web-application pages made
    QList<int> loadedKinds; // kinds of the pages loaded, in order
    QList<int> clearedFlags;
    QList<int> taskCommands;
    QStringList links;
    int inboxSyncs = 0;
};
WorkRecord g_work;

void installWorkHooks() {
    g_work = WorkRecord();
    MainWindowHooks& h = MainWindowHooks::instance();
    h = MainWindowHooks();
    h.makeTaskPage = [](QWidget* parent) { return new QWidget(parent); };
    h.makeMailPage = [](QWidget* parent) { return new QWidget(parent); };
    h.makeAppPage = [](int kind, QWidget* parent) {
        g_work.made << kind;
        auto* page = new QWidget(parent);
        page->setProperty("kind", kind);
        return page;
    };
    h.loadAppPage = [](QWidget* page) { g_work.loadedKinds << page->property("kind").toInt(); };
    h.setUnreadFlagVisible = [](int checkType, bool visible) {
        if (!visible)
            g_work.clearedFlags << checkType;
    };
    h.taskCommand = [](QWidget*, int command, const QString&) { g_work.taskCommands << command; };
    h.syncInBox = [] { ++g_work.inboxSyncs; };
    h.openTaskDetail = [](const QString& id, const QString&) { g_work.links << "task:" + id; };
    h.openAppDetail = [](int kind, const QString&, const QString& id) {
        g_work.links << QStringLiteral("app%1:%2").arg(kind).arg(id);
    };
}
} // namespace

class tst_MainWork : public QObject {
    Q_OBJECT
private slots:
    void init() { installWorkHooks(); }
    void cleanupTestCase() { MainWindowHooks::instance() = MainWindowHooks(); }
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
};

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
    MainWork work;
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(0));
    work.setCurWidget(index);
    work.setCurWidget(index);
    QCOMPARE(g_work.made, QList<int>{kind});
    // Loaded each time it is chosen.
    QCOMPARE(g_work.loadedKinds, (QList<int>{kind, kind}));
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(index));
    QVERIFY(work.tabFor(index)->isAncestorOf(work.appPage(index)));
    QCOMPARE(g_work.clearedFlags, cleared ? (QList<int>{cleared, cleared}) : QList<int>());
}

void tst_MainWork::systemPageLoadsOnce() {
    MainWork work;
    work.setCurWidget(6);
    work.setCurWidget(0);
    work.setCurWidget(6);
    QCOMPARE(g_work.made, QList<int>{5});
    QCOMPARE(g_work.loadedKinds, QList<int>{5});
    QVERIFY(g_work.clearedFlags.isEmpty());
}

void tst_MainWork::mailPageNotReloaded() {
    MainWork work;
    work.makeWorkPages();
    QVERIFY(work.mailPage());
    work.setCurWidget(5);
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(5));
    QVERIFY(g_work.loadedKinds.isEmpty());
    work.slotNavigationItemRefresh(CheckEmailBox);
    QCOMPARE(g_work.inboxSyncs, 1);
    work.setCurWidget(11);
    work.setCurWidget(-1);
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(5));
}

void tst_MainWork::refreshReachesOnlyExistingPages() {
    MainWork work;
    work.slotNavigationItemRefresh(CheckCRM);
    QVERIFY(g_work.made.isEmpty());
    work.setCurWidget(10);
    g_work.loadedKinds.clear();
    work.slotNavigationItemRefresh(CheckCRM);
    work.slotNavigationItemRefresh(CheckContacts);
    QCOMPARE(g_work.loadedKinds, QList<int>{8});
    work.makeWorkPages();
    work.slotNavigationItemRefresh(CheckTask);
    QCOMPARE(g_work.taskCommands, QList<int>{4});
}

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
    Qv_PublicSignal hub;
    QSignalSpy readed(&hub, &Qv_PublicSignal::sigTaskReaded);
    MainWork work;
    emit hub.link_to(QStringLiteral("标题"), QStringLiteral("T1"), viewType);
    QCOMPARE(g_work.links, expected);
    const bool task = expected.value(0).startsWith("task:");
    QCOMPARE(readed.count(), task ? 1 : 0);
    if (task)
        QCOMPARE(readed.first().at(0).toStringList(), QStringList{"T1"});
}

void tst_MainWork::aTaskNotShownIsNotMarkedRead() {
    MainWindowHooks::instance().openTaskDetail = nullptr; // no detail window to show it in
    Qv_PublicSignal hub;
    QSignalSpy readed(&hub, &Qv_PublicSignal::sigTaskReaded);
    MainWork work;
    emit hub.link_to(QStringLiteral("标题"), QStringLiteral("T1"), QStringLiteral("detail"));
    QCOMPARE(readed.count(), 0);
}

void tst_MainWork::reportLinkKeepsCurrentPage() {
    MainWork work;
    work.setCurWidget(4);
    g_work.loadedKinds.clear();
    work.slotChangeTabButton(QStringLiteral("周报"), QStringLiteral("R9"), QStringLiteral("report_detail"));
    QCOMPARE(g_work.loadedKinds, QList<int>{2});
    QCOMPARE(g_work.links, QStringList{"app2:R9"});
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(4));
}

void tst_MainWork::taskCommandsReachTaskPage() {
    MainWork work;
    work.makeWorkPages();
    work.slotCreateNewTask();
    work.slotSortString(QStringLiteral("deadline"));
    work.slotAllReadTask();
    work.setViewOtherTask(QStringLiteral("u2"));
    work.initTask();
    QCOMPARE(g_work.taskCommands, (QList<int>{0, 1, 2, 3, 5}));
    QSignalSpy size(&work, &MainWork::sig_sizeChange);
    work.resize(500, 300);
    work.show();
    QTRY_VERIFY(!size.isEmpty());
    QCOMPARE(size.last().at(0).toSize(), QSize(500, 300));
}

// The task and mail pages hold web views: the work area is made before the login window, the
// pages only at sign-in, and then once.
void tst_MainWork::workPagesMadeOnceWhenAsked() {
    int made = 0;
    MainWindowHooks::instance().makeTaskPage = [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    };
    MainWindowHooks::instance().makeMailPage = [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    };
    MainWork work;
    QCOMPARE(made, 0);
    QVERIFY(!work.taskPage() && !work.mailPage());
    work.initTask(); // no task page yet: nothing to reach
    QVERIFY(g_work.taskCommands.isEmpty());
    work.setCurWidget(4);
    work.makeWorkPages();
    work.makeWorkPages();
    QCOMPARE(made, 2);
    QVERIFY(work.tabFor(0)->isAncestorOf(work.taskPage()));
    QVERIFY(work.tabFor(5)->isAncestorOf(work.mailPage()));
    QCOMPARE(work.tabs()->currentWidget(), work.tabFor(4)); // the page shown stays shown
    work.initTask();
    QCOMPARE(g_work.taskCommands, QList<int>{5});
    // Chosen before the pages were made, the mail page is made then, and not again.
    MainWork early;
    early.setCurWidget(5);
    QCOMPARE(made, 3);
    early.makeWorkPages();
    QCOMPARE(made, 4);
}

QTEST_MAIN(tst_MainWork)
#include "tst_MainWork.moc"
