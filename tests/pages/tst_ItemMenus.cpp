// The modules' menus: which types have one, the task sort entries' keys, checks and icons as
// they are chosen in turn, the document centre's log entry, and the commands and refreshes the
// other entries send.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "pages/AuthorityManager.h"
#include "pages/ItemMenuWidget.h"
#include "pages/OperatePanelWidget.h"
#include "tests/support/FakePanelOps.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"

namespace {
// Searches depth first, so a submenu's entries are compared before the entries that follow it.
// Separators and the actions that open a submenu are never returned: an action without data reads
// as 0 and would otherwise pass for the entry with number 0.
QAction* entry(QMenu* menu, int data) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* inner = entry(a->menu(), data))
                return inner;
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == data)
            return a;
    }
    return nullptr;
}

// Returns null for an unknown number. sortToggle triggers the result without a test, so its rows
// may only name entries that exist.
QAction* sortEntry(int data) {
    for (QAction* a : ItemMenuWidget::instance()->taskActions())
        if (a->data().toInt() == data)
            return a;
    return nullptr;
}

// Which sort entry is checked, and its icon: "<data>" and "up", "down" or "none".
QString sortState() {
    QStringList out;
    for (QAction* a : ItemMenuWidget::instance()->taskActions()) {
        // Numbers below 3 are not sort entries; in the task menu 0 is read all and 1 is the
        // refresh.
        if (a->data().toInt() < 3)
            continue;
        // Check and icon are reported apart because they can differ: "3 icon3" is checked with an
        // icon, a lone "icon3" is an unchecked entry that keeps its icon. The direction of the
        // icon is not told; the sort keys show that.
        if (a->isChecked())
            out << QString::number(a->data().toInt());
        if (!a->icon().isNull())
            out << QStringLiteral("icon%1").arg(a->data().toInt());
    }
    return out.join(' ');
}
} // namespace

class tst_ItemMenus : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The stores are declared first because the manager is built on them. Members end in reverse
    // order, so the menus go first and the stores last.
    std::unique_ptr<AuthorityManager> m_auth;
    std::unique_ptr<ItemMenuWidget> m_menus;

private slots:
    void initTestCase() {
        // The signal spies store CheckType arguments as QVariant values, which needs the type to
        // be known to the meta-type system.
        qRegisterMetaType<CheckType>("CheckType");
        m_auth = std::make_unique<AuthorityManager>(m_stores);
        m_menus = std::make_unique<ItemMenuWidget>();
        // Reply time, entry 3, is the sort order of a fresh run. sortToggle puts this same state
        // back before each of its rows.
        QCOMPARE(sortState(), QStringLiteral("3 icon3"));
    }
    void menusByType_data();
    void menusByType();
    void sortToggle_data();
    void sortToggle();
    void docLogEntry();
    void refreshAndCommands_data();
    void refreshAndCommands();
    void mailCommands();
    void menusLookLikeTheMainMenu_data();
    void menusLookLikeTheMainMenu();
};

void tst_ItemMenus::menusLookLikeTheMainMenu_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("sortSubmenu");
    QTest::newRow("tasks") << int(CheckTask) << false;
    QTest::newRow("task sort order") << int(CheckTask) << true;
    QTest::newRow("mail") << int(CheckEmailBox) << false;
    QTest::newRow("document centre") << int(CheckDocuCenter) << false;
}

// The sort order's unchecked entries show no empty check boxes; the chosen one its arrow icon.
void tst_ItemMenus::menusLookLikeTheMainMenu() {
    QFETCH(int, type);
    QFETCH(bool, sortSubmenu);
    QMenu* menu = ItemMenuWidget::instance()->getMenu(CheckType(type));
    QVERIFY(menu);
    if (sortSubmenu) {
        QMenu* sort = nullptr;
        // The sort order is a submenu of the task menu, so it is reached through the action that
        // carries a menu.
        for (QAction* a : menu->actions())
            if (a->menu())
                sort = a->menu();
        QVERIFY(sort);
        menu = sort;
    }
    const QStringList problems = lookcheck::menuLookProblems(menu);
    // The joined text puts each problem found into the failure message, not just the fact that
    // there was one.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
}

void tst_ItemMenus::menusByType_data() {
    QTest::addColumn<int>("type");
    // The count is that of the menu's own actions: separators count, and a submenu counts as one
    // entry however many it holds. So the task menu has 4 although the sort entries are more than
    // that.
    QTest::addColumn<int>("entries"); // -1: no menu
    QTest::newRow("new task") << 1 << -1;
    QTest::newRow("contacts") << 13 << -1;
    QTest::newRow("none") << 14 << -1;
    QTest::newRow("tasks") << 2 << 4; // read all, refresh, the sort menu, the diagram
    QTest::newRow("mail box") << 9 << 8;
    QTest::newRow("CRM") << 12 << 1;
}

void tst_ItemMenus::menusByType() {
    QFETCH(int, type);
    QFETCH(int, entries);
    QMenu* menu = ItemMenuWidget::instance()->getMenu(CheckType(type));
    QCOMPARE(menu ? menu->actions().size() : -1, entries);
    // The texts begin with four blanks. Separators are let through because they carry no text.
    if (menu)
        for (QAction* a : menu->actions())
            QVERIFY(a->isSeparator() || a->text().startsWith(QStringLiteral("    ")));
}

void tst_ItemMenus::sortToggle_data() {
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("state");
    // Entry 3 is checked at the start, so the first click takes its check away and sends
    // UpdateTimeInc, while the icon stays. A second click checks it again and sends
    // UpdateTimeDesc.
    QTest::newRow("reply time first unchecks it") << QList<int>{3} << QStringList{"UpdateTimeInc"} << "icon3";
    QTest::newRow("reply time twice")
        << QList<int>{3, 3} << QStringList{"UpdateTimeInc", "UpdateTimeDesc"} << "3 icon3";
    // Priority starts unchecked, so its first click checks it and sends the descending key, the
    // second unchecks it and sends the ascending one. Choosing 4 then leaves neither check nor
    // icon on 9 or 3.
    QTest::newRow("priority twice then end date")
        << QList<int>{9, 9, 4} << QStringList{"PriorityDesc", "PriorityInc", "PlandateInc"} << "4 icon4";
    // A first choice does not always sort the same way: start date and number begin descending,
    // creator, manager and schedule ascending. Check and icon move along, so only entry 10 has
    // them at the end.
    QTest::newRow("each first choice checks")
        << QList<int>{5, 6, 7, 8, 10}
        << QStringList{"StartDateDesc", "CreaterInc", "ManagerInc", "ScheduleInc", "ShowIdDesc"}
        << "10 icon10";
}

void tst_ItemMenus::sortToggle() {
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, keys);
    QFETCH(QString, state);
    ItemMenuWidget* menus = ItemMenuWidget::instance();
    // Every row starts from the state of a fresh run.
    for (QAction* a : menus->taskActions())
        if (a->data().toInt() >= 3) {
            // setChecked emits toggled but not triggered, so putting the state back does not count
            // as a choice. The spy is created only after this loop.
            a->setChecked(a->data().toInt() == 3);
            a->setIcon(a->data().toInt() == 3 ? QIcon(QStringLiteral(":/public/menuDown.png")) : QIcon());
        }
    QSignalSpy spy(menus, &ItemMenuWidget::sigTaskSortString);
    for (int d : choices)
        sortEntry(d)->trigger(); // as a click: toggles the check, then the task menu's slot runs
    QStringList got;
    for (const auto& args : spy)
        got << args.at(0).toString();
    QCOMPARE(got, keys);
    QCOMPARE(sortState(), state);
}

void tst_ItemMenus::docLogEntry() {
    ItemMenuWidget* menus = ItemMenuWidget::instance();
    QMenu* doc = menus->getMenu(CheckDocuCenter);
    QCOMPARE(doc->actions().size(), 1);
    ActAuthDocManagerListRsp none;
    none.header.error = 0;
    // A successful answer with an empty list gives no authority, so the menu keeps its single
    // entry.
    m_auth->slotGetDocManagerListOfAuthInit(none);
    QCOMPARE(doc->actions().size(), 1);
    menus->slotHaveDocManagerAuth(true);
    // Being told twice must not add the entry twice: the menu grows from 1 to 2 and stays there. A
    // later false does not take the entry away again.
    menus->slotHaveDocManagerAuth(true);
    QCOMPARE(doc->actions().size(), 2);
    QCOMPARE(doc->actions().at(1)->text(), QStringLiteral("    查看日志记录"));
    menus->slotHaveDocManagerAuth(false);
    QCOMPARE(doc->actions().size(), 2);
    QSignalSpy log(menus, &ItemMenuWidget::sigViewDocCenterLog);
    doc->actions().at(1)->trigger();
    QCOMPARE(log.count(), 1);
}

void tst_ItemMenus::refreshAndCommands_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("refreshed"); // the type refreshed, 0 for none
    // The task menu is the odd one: its refresh has number 1 and 0 is read all. In the other menus
    // tested here 0 is the refresh.
    QTest::newRow("tasks refresh") << 2 << 1 << 2;
    QTest::newRow("tasks read all") << 2 << 0 << 0;
    QTest::newRow("documents refresh") << 3 << 0 << 3;
    QTest::newRow("attendance") << 4 << 0 << 4;
    QTest::newRow("system management") << 5 << 0 << 5;
    QTest::newRow("summary") << 6 << 0 << 6;
    QTest::newRow("post bar") << 7 << 0 << 7;
    QTest::newRow("objectives") << 8 << 0 << 8;
    QTest::newRow("mail refresh") << 9 << 0 << 9;
    QTest::newRow("mail clear is no refresh") << 9 << 2 << 0;
    QTest::newRow("projects") << 10 << 0 << 10;
    QTest::newRow("reimbursement") << 11 << 0 << 11;
    QTest::newRow("CRM") << 12 << 0 << 12;
}

void tst_ItemMenus::refreshAndCommands() {
    QFETCH(int, type);
    QFETCH(int, data);
    QFETCH(int, refreshed);
    ItemMenuWidget* menus = ItemMenuWidget::instance();
    QSignalSpy refresh(menus, &ItemMenuWidget::sigNavigationItemRefresh);
    QSignalSpy read(menus, &ItemMenuWidget::sigSetTaskRead);
    QAction* a = entry(menus->getMenu(CheckType(type)), data);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(refresh.count(), refreshed ? 1 : 0);
    if (refreshed)
        QCOMPARE(refresh.at(0).at(0).value<CheckType>(), CheckType(refreshed));
    // Checked for each row, so the refresh entries are also shown not to mark tasks as read.
    QCOMPARE(read.count(), type == 2 && data == 0 ? 1 : 0);
}

// The mail menu's entries reach the mail controller the panel was given, each once; the refresh
// entry is no command.
void tst_ItemMenus::mailCommands() {
    // Declared outside the block because the panel is given its address and the recorded commands
    // are read again after that panel has gone.
    FakePanelOps ops;
    {
        OperatePanelWidget panel(&ops);
        // The menus join the panel that is there when they are made.
        const ItemMenuWidget menus;
        QMenu* mail = menus.getMenu(CheckEmailBox);
        // Seven entries are triggered, 0 to 6, but only 1 to 6 arrive, in the order of the clicks;
        // 0 is the refresh.
        for (int d = 0; d <= 6; ++d)
            entry(mail, d)->trigger();
        QCOMPARE(ops.mailCommands, (QList<int>{1, 2, 3, 4, 5, 6}));
    }
    OperatePanelWidget bare;
    const ItemMenuWidget menus;
    entry(menus.getMenu(CheckEmailBox), 3)->trigger(); // without a controller: nothing, and no crash
    // Still the six from before: the second set of menus does not reach the controller of the
    // panel that has ended.
    QCOMPARE(ops.mailCommands.size(), 6);
}

QTEST_MAIN(tst_ItemMenus)
#include "tst_ItemMenus.moc"
