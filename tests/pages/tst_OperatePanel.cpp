// The expanded operate panel: the module order read from the user's settings, visibility by key
// and by the administration authority, the tree frame's height, clicks and selection, the
// synchronisation marks, and the order written when the panel goes (only while the user is
// signed in).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/CollapsePromptWidget.h"
#include "pages/DragDropWidget.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/MainIM.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PushButtonItem.h"
#include "tests/support/TestStores.h"

namespace {
const QString kUser = QStringLiteral("u-panel");

// Reads the items under the root, not the visible rows, so hidden modules are listed too:
// storedOrder finds 系统管理 although no authority has been granted.
QStringList namesOf(FunctionTreeWidget* view) {
    QStringList out;
    for (FunctionTreeItem* c : view->root()->childItems())
        out << c->name();
    return out;
}

// The QSettings object ends with this function and writes its change to the file, so a panel built
// afterwards finds the value there.
void writeSetting(const QString& key, const QVariant& value) {
    QSettings s(userFilePath(1), QSettings::IniFormat);
    s.setValue(key, value);
}

// With admin false the answer is still a successful one, only with an empty list. Tests can thus
// tell "answered without the authority" from "not answered yet". The code that makes 系统管理 appear
// is 100001.
void grantAdministration(AuthorityManager& auth, bool admin) {
    ActAuthUserAuthRsp r;
    r.header.error = 0;
    if (admin) {
        AuthorityRecord a;
        a.code = 100001;
        r.list << a;
    }
    auth.slotGetUserAuthInit(r);
}

// Both forms of the panel for the signed-in test user, built as after login.
struct Panels {
    std::unique_ptr<CollapseOperatePanelWidget> collapsed;
    std::unique_ptr<OperatePanelWidget> panel;
    // The collapsed form is made and filled before the expanded panel, so it is already there when
    // the panel chooses its first module. With init false neither form gets its lists, which
    // orderNotWrittenAfterSignOut uses.
    explicit Panels(bool init = true) {
        collapsed = std::make_unique<CollapseOperatePanelWidget>();
        panel = std::make_unique<OperatePanelWidget>();
        if (init) {
            collapsed->initDragDropWidget();
            panel->initFunctionTree();
        }
    }
    // The expanded panel, which writes the module order as it ends, goes first, while the
    // collapsed form still exists.
    ~Panels() {
        panel.reset();
        collapsed.reset();
    }
    FunctionTreeWidget* own() const { return panel->ownList(); }
    // The found item is used without a test, so the type must have a row in the own list;
    // CheckNewTask, for example, has only a button in the collapsed column.
    IndexWidgetItem* widgetOf(CheckType t) const {
        return FunctionTreeWidget::findItem(own()->root(), t)->itemWidget();
    }
};
} // namespace

class tst_OperatePanel : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // One hub serves the whole run, and the tests send their signals through it. The authority
    // manager is made anew for each test, so that no authority is carried over.
    std::unique_ptr<Qv_PublicSignal> m_hub;
    std::unique_ptr<AuthorityManager> m_auth;

private slots:
    void initTestCase() {
        qRegisterMetaType<CheckType>("CheckType");
        m_hub = std::make_unique<Qv_PublicSignal>();
    }
    // Runs before every test function and every data row. The user ids are set before the settings
    // path is asked for, and the file is removed, so each row begins without stored keys.
    void init() {
        setApiUserId(kUser);
        setUserId(kUser);
        QFile::remove(userFilePath(1));
        m_auth = std::make_unique<AuthorityManager>(m_stores);
    }
    // Ending the manager here keeps two from existing at once: the assignment in init would
    // otherwise build the new one before it destroys the old one.
    void cleanup() { m_auth.reset(); }

    void storedOrder_data();
    void storedOrder();
    void visibilityKeys();
    void administrationAuthority();
    void treeHeight_data();
    void treeHeight();
    void clicksAndSelection();
    void selectModuleIgnores_data();
    void selectModuleIgnores();
    void syncIndicators_data();
    void syncIndicators();
    void orderStoredOnDestruction();
    void orderNotWrittenAfterSignOut();
    void moveFollowsOtherForm();
    void collapsedPrompt();
    void columnsTakeThePanelSheet_data();
    void columnsTakeThePanelSheet();
    void rowPartsTakeTheTreeSheet();
    void collapsedButtonsTakeOneSheet_data();
    void collapsedButtonsTakeOneSheet();
};

void tst_OperatePanel::storedOrder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");
    // storedOrder writes no key for an empty string, so this row is the user without a stored
    // order. The next row does have a key, but it names no module, and the result is a different
    // order.
    QTest::newRow("empty: default order")
        << "" << QStringList{"任务", "工作总结", "考核管理",    "人事行政", "财务审批",   "文档中心",
                             "项目", "系统管理", "简邮 [Beta]", "同事圈",   "CRM [Beta]", "联系人"};
    QTest::newRow("blanks only: creation order")
        << "   " << QStringList{"系统管理", "任务",        "工作总结", "考核管理", "人事行政",   "文档中心",
                                "同事圈",   "简邮 [Beta]", "项目",     "财务审批", "CRM [Beta]", "联系人"};
    // The string holds type numbers with a blank after each. Here 2 is 任务, the second 2 is
    // ignored, 13 is 联系人 and does not take its place in the string, and 6 is 工作总结. The modules not
    // named follow in creation order.
    QTest::newRow("repeat skipped, contacts last")
        << "2 2 13 6 "
        << QStringList{"任务",   "工作总结",    "系统管理", "考核管理", "人事行政",   "文档中心",
                       "同事圈", "简邮 [Beta]", "项目",     "财务审批", "CRM [Beta]", "联系人"};
    // Only 10 and 9 remain, 项目 and 简邮, in the order they are written; the other modules follow in
    // creation order.
    QTest::newRow("junk, root type and unknown numbers skipped")
        << "x 10 1 99 -3 9"
        << QStringList{"项目",     "简邮 [Beta]", "系统管理", "任务",     "工作总结",   "考核管理",
                       "人事行政", "文档中心",    "同事圈",   "财务审批", "CRM [Beta]", "联系人"};
    // Each module is named once, so nothing is filled in and the list is the string read from left
    // to right.
    QTest::newRow("stored full order")
        << "12 11 10 9 8 7 6 5 4 3 2 13 "
        << QStringList{"CRM [Beta]", "财务审批", "项目",     "简邮 [Beta]", "考核管理", "同事圈",
                       "工作总结",   "系统管理", "人事行政", "文档中心",    "任务",     "联系人"};
}

void tst_OperatePanel::storedOrder() {
    QFETCH(QString, stored);
    QFETCH(QStringList, names);
    if (!stored.isEmpty())
        writeSetting(QStringLiteral("OperatePanelItemOrder"), stored);
    Panels p;
    QCOMPARE(namesOf(p.own()), names);
    // The subordinates' list has its two rows whatever order is stored for the user's own list.
    QCOMPARE(namesOf(p.panel->subordinateList()), (QStringList{"任务", "联系人"}));
}

void tst_OperatePanel::visibilityKeys() {
    writeSetting(QStringLiteral("CheckTask"), false);
    writeSetting(QStringLiteral("CheckCRM"), false);
    // No key exists for system management and contacts: these never hide them.
    writeSetting(QStringLiteral("CheckContacts"), false);
    // The authority is given before the panels are built. Without it 系统管理 would be hidden anyway,
    // and the false written for its key below could not be seen to have no effect.
    grantAdministration(*m_auth, true);
    writeSetting(QStringLiteral("CheckSystemManage"), false);
    Panels p;
    FunctionTreeWidget* own = p.own();
    QVERIFY(own->isItemHidden(CheckTask));
    QVERIFY(own->isItemHidden(CheckCRM));
    QVERIFY(!own->isItemHidden(CheckContacts));
    QVERIFY(!own->isItemHidden(CheckSystemManage));
    // Creating a task goes with the task key: the panel's create button and the CheckNewTask
    // button of the column hide and return together with 任务.
    QVERIFY(p.panel->createButton()->isHidden());
    DragDropWidget* column = p.collapsed->dragDropWidget();
    QVERIFY(column->button(CheckNewTask)->isHidden());
    QVERIFY(column->button(CheckTask)->isHidden());
    QVERIFY(column->button(CheckCRM)->isHidden());
    QVERIFY(!column->button(CheckWorkSummary)->isHidden());
    // The first visible module was chosen instead of the hidden task item.
    QCOMPARE(own->currentItem()->type(), CheckWorkSummary);

    // The personal-information dialog turns the task item back on.
    QSignalSpy pages(p.panel.get(), &OperatePanelWidget::sigCurTabChanged);
    // The signal carries no values, so the new setting has to be written before it is sent.
    writeSetting(QStringLiteral("CheckTask"), true);
    emit m_hub->sigUpdateMainNavigationManage();
    QVERIFY(!own->isItemHidden(CheckTask));
    QVERIFY(!p.panel->createButton()->isHidden());
    QVERIFY(!column->button(CheckNewTask)->isHidden());
    QCOMPARE(pages.count(), 0); // the current module stays
}

void tst_OperatePanel::administrationAuthority() {
    // The key alone gives no right to the module: with no authority answer it stays hidden, also
    // after the update signal below.
    writeSetting(QStringLiteral("CheckSystemManage"), true);
    Panels p;
    DragDropWidget* column = p.collapsed->dragDropWidget();
    QVERIFY(p.own()->isItemHidden(CheckSystemManage));
    QVERIFY(column->button(CheckSystemManage)->isHidden());
    emit m_hub->sigUpdateMainNavigationManage();
    QVERIFY(p.own()->isItemHidden(CheckSystemManage));

    // A reply without the code shows nothing; the code arriving later shows both.
    grantAdministration(*m_auth, false);
    QVERIFY(p.own()->isItemHidden(CheckSystemManage));
    grantAdministration(*m_auth, true);
    QVERIFY(!p.own()->isItemHidden(CheckSystemManage));
    QVERIFY(!column->button(CheckSystemManage)->isHidden());
    // All twelve modules are visible now, so the frame is 12 times 26, or 312 pixels high.
    QCOMPARE(p.panel->treeFrame()->height(), 26 * 12);
}

void tst_OperatePanel::treeHeight_data() {
    QTest::addColumn<bool>("hideAll");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("current");
    // The frame is as high as its visible rows. Of the twelve modules 系统管理 is hidden without the
    // authority, which leaves 11 rows and 286 pixels.
    QTest::newRow("default, no authority") << false << false << 26 * 11 << int(CheckTask);
    QTest::newRow("default, authority") << false << true << 26 * 12 << int(CheckTask);
    QTest::newRow("all hidden, no authority") << true << false << 26 << -1;
    // The two modules that no key can hide remain, 系统管理 and 联系人, which makes two rows and 52
    // pixels. 系统管理 is chosen, being the only one of them that can be selected.
    QTest::newRow("all hidden, authority") << true << true << 52 << int(CheckSystemManage);
}

void tst_OperatePanel::treeHeight() {
    QFETCH(bool, hideAll);
    QFETCH(bool, admin);
    QFETCH(int, height);
    QFETCH(int, current);
    // These ten keys cover each module except 系统管理 and 联系人.
    if (hideAll)
        for (const char* key :
             {"CheckTask", "CheckDocuCenter", "CheckWorkAttendance", "CheckWorkSummary", "CheckPostBar",
              "CheckExaminationManage", "CheckEmailBox", "CheckProject", "CheckReimburse", "CheckCRM"})
            writeSetting(QLatin1String(key), false);
    // Given before the panels exist, so the height and the chosen module come from building the
    // panel and not from a later update.
    grantAdministration(*m_auth, admin);
    Panels p;
    QCOMPARE(p.panel->treeFrame()->height(), height);
    // Only 联系人 left: it is chosen, which selects nothing.
    FunctionTreeItem* cur = p.own()->currentItem();
    // With nothing selected currentItem is null, which is compared as -1.
    QCOMPARE(cur ? int(cur->type()) : -1, current);
}

void tst_OperatePanel::clicksAndSelection() {
    Panels p;
    FunctionTreeWidget* own = p.own();
    QSignalSpy pages(p.panel.get(), &OperatePanelWidget::sigCurTabChanged);
    // The slot takes a model index, as a click in the list would give it, so the row is looked up
    // by type and not by a fixed number.
    p.panel->slotCheck(own->indexOfType(CheckEmailBox));
    QCOMPARE(pages.count(), 1);
    // The signal carries a page number, which is not the type number: 简邮 is type 9 but page 5, and
    // 项目, further down, is type 10 but page 8.
    QCOMPARE(pages.at(0).at(0).toInt(), 5);
    QCOMPARE(own->currentItem()->type(), CheckEmailBox);
    // The selected row's name has the colour #378be1, the others #647092. The row that loses the
    // selection is checked as well, because its colour has to be set back.
    QVERIFY(p.widgetOf(CheckEmailBox)->nameLabel()->styleSheet().contains(QStringLiteral("#378be1")));
    QVERIFY(p.widgetOf(CheckTask)->nameLabel()->styleSheet().contains(QStringLiteral("#647092")));
    // The hidden collapsed form follows.
    QCOMPARE(p.collapsed->dragDropWidget()->selectedItem()->type(), CheckEmailBox);

    // 联系人 names no page and takes no selection.
    p.panel->slotCheck(own->indexOfType(CheckContacts));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(own->currentItem()->type(), CheckEmailBox);
    QVERIFY(p.widgetOf(CheckContacts)->nameLabel()->styleSheet().contains(QStringLiteral("#647092")));
    QCOMPARE(p.collapsed->dragDropWidget()->selectedItem()->type(), CheckEmailBox);

    // The selection requested through the hub.
    emit m_hub->sigSetOperPanelItemSelected(CheckProject);
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.at(1).at(0).toInt(), 8);
}

void tst_OperatePanel::selectModuleIgnores_data() {
    QTest::addColumn<int>("type");
    // Selecting the module that is already current sends no page change, so the page is not opened
    // again.
    QTest::newRow("current") << int(CheckTask);
    // No authority is granted in this test, so the row exists but is hidden, and a hidden row
    // cannot be selected.
    QTest::newRow("hidden system management") << int(CheckSystemManage);
    QTest::newRow("new task") << int(CheckNewTask);
    QTest::newRow("zero") << 0;
    QTest::newRow("none") << int(CheckNone);
}

void tst_OperatePanel::selectModuleIgnores() {
    QFETCH(int, type);
    Panels p;
    QCOMPARE(p.own()->currentItem()->type(), CheckTask);
    // Created after the panels, so the selection made while building them is not counted.
    QSignalSpy pages(p.panel.get(), &OperatePanelWidget::sigCurTabChanged);
    p.panel->selectModule(CheckType(type));
    QCOMPARE(pages.count(), 0);
    QCOMPARE(p.own()->currentItem()->type(), CheckTask);
}

void tst_OperatePanel::syncIndicators_data() {
    QTest::addColumn<QString>("steps"); // digits: statuses; 's' subordinate list active, 'o' own list
    QTest::addColumn<bool>("taskMark");
    QTest::addColumn<bool>("mailMark");
    QTest::newRow("task starts") << "0" << true << false;
    QTest::newRow("task starts and ends") << "01" << false << false;
    // Starts are not counted: one end removes the mark, however many starts came before it.
    QTest::newRow("two starts, one end") << "001" << false << false;
    QTest::newRow("mail starts") << "2" << false << true;
    QTest::newRow("mail ends without start") << "3" << false << false;
    QTest::newRow("unknown status") << "7" << false << false;
    QTest::newRow("start while viewing another user is dropped") << "s0" << false << false;
    // The mark set before the switch stays, because the end that arrives while another user is
    // viewed is not taken into account.
    QTest::newRow("end while viewing another user is dropped") << "0s1" << true << false;
    // The first end is lost during the switch, so the mark is still there on return; only the
    // second end removes it.
    QTest::newRow("end after switching back") << "0s1o1" << false << false;
}

void tst_OperatePanel::syncIndicators() {
    QFETCH(QString, steps);
    QFETCH(bool, taskMark);
    QFETCH(bool, mailMark);
    Panels p;
    for (QChar c : steps) {
        // The digit itself becomes the status: 0 and 1 start and end the tasks' synchronisation, 2
        // and 3 that of the mail. An empty name with the user's own id leads back to the own list.
        if (c == QLatin1Char('s'))
            p.panel->slotSelectSubordinateSelect(QStringLiteral("王芳"), QStringLiteral("u-other"));
        else if (c == QLatin1Char('o'))
            p.panel->slotSelectSubordinateSelect(QString(), kUser);
        else
            emit m_hub->sigSyncStatusChange(SyncStatus(c.digitValue()));
    }
    // The mark is shown by the loading icon's existence: no icon object means no mark.
    QCOMPARE(p.widgetOf(CheckTask)->loadingIcon() != nullptr, taskMark);
    QCOMPARE(p.widgetOf(CheckEmailBox)->loadingIcon() != nullptr, mailMark);
}

void tst_OperatePanel::orderStoredOnDestruction() {
    {
        Panels p;
        // Moves 项目 directly below 任务; the hidden CRM is there to show that visibility does not
        // affect what is stored.
        p.own()->moveItem(CheckProject, CheckTask);
        p.own()->hideItem(CheckCRM);
    }
    // Read only after the block has ended, because the order is written while the panel is
    // destroyed.
    const QString stored = QSettings(userFilePath(1), QSettings::IniFormat)
                               .value(QStringLiteral("OperatePanelItemOrder"))
                               .toString();
    // The default order is 2 6 8 4 11 3 10 5 9 7 12 13. With 10 moved behind 2 it becomes this
    // string; the hidden 12 is kept, and each number has a blank after it, the last one too.
    QCOMPARE(stored, QStringLiteral("2 10 6 8 4 11 3 5 9 7 12 13 "));
    // The next run reads it in both forms.
    Panels next;
    QCOMPARE(namesOf(next.own()).mid(0, 3), (QStringList{"任务", "项目", "工作总结"}));
    // The column begins with CheckNewTask, which has no row in the tree and no number in the
    // stored order, so its modules are one place further on.
    QList<CheckType> column = next.collapsed->dragDropWidget()->order();
    QCOMPARE(column.mid(0, 4), (QList<CheckType>{CheckNewTask, CheckTask, CheckProject, CheckWorkSummary}));
}

void tst_OperatePanel::orderNotWrittenAfterSignOut() {
    // Path and folder are taken while the user is signed in, so the later checks look at that
    // user's folder.
    const QString file = userFilePath(1);
    const QString folder = QFileInfo(file).absolutePath();
    {
        Panels p;
        // Gives the panel a changed order that it could store, so the missing file is not just the
        // result of nothing having changed.
        p.own()->moveItem(CheckProject, CheckTask);
        // The user departs: the folder is removed and nobody is signed in any more.
        QVERIFY(QDir(folder).removeRecursively());
        // The user is signed out while the panels still exist; their destructors run at the end of
        // this block and find no user.
        setUserId(QString());
    }
    // Writing the settings would create the folder again, so its absence shows that nothing was
    // written.
    QVERIFY(!QFileInfo::exists(folder));
    // Signed in again, so that in the next check the unbuilt lists are the only reason for not
    // writing.
    setUserId(kUser);

    // A panel that never built its lists writes nothing either.
    { Panels unbuilt(false); }
    QVERIFY(!QFileInfo::exists(file) ||
            !QSettings(file, QSettings::IniFormat).contains(QStringLiteral("OperatePanelItemOrder")));
}

void tst_OperatePanel::moveFollowsOtherForm() {
    Panels p;
    // The expanded panel is not shown: a drop in the collapsed column moves the own list.
    p.collapsed->show();
    // The signal is sent by hand, so the column does not move its own button; only what is
    // connected to the signal acts. The tree puts 简邮 below 任务, and 工作总结 slides to third place.
    emit p.collapsed->dragDropWidget()->sigItemPositionChange(CheckEmailBox, CheckTask);
    QCOMPARE(namesOf(p.own()).mid(0, 3), (QStringList{"任务", "简邮 [Beta]", "工作总结"}));
    // With the collapsed form visible it is not moved again by its own announcement.
    QCOMPARE(p.collapsed->dragDropWidget()->order().mid(0, 3),
             (QList<CheckType>{CheckNewTask, CheckTask, CheckProject}));
    // The roles change here: which form follows depends on which one is visible, so the column is
    // hidden before the panel is shown.
    p.collapsed->hide();
    p.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.panel.get()));
    emit p.own()->sigItemPositionChange(CheckCRM, CheckTask);
    QCOMPARE(p.collapsed->dragDropWidget()->order().mid(0, 3),
             (QList<CheckType>{CheckNewTask, CheckTask, CheckCRM}));
}

void tst_OperatePanel::collapsedPrompt() {
    Panels p;
    p.collapsed->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.collapsed.get()));
    DragDropWidget* column = p.collapsed->dragDropWidget();
    PushButtonItem* mail = column->button(CheckEmailBox);
    // The event is sent to the button directly, so the test does not depend on where the mouse
    // pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(mail, &enter);
    QCOMPARE(p.collapsed->promptWidget(), nullptr); // nothing before the delay
    // Fires the timer's signal by name instead of waiting, so the test does not depend on the
    // length of the delay.
    QVERIFY(QMetaObject::invokeMethod(column->promptTimer(), "timeout"));
    CollapsePromptWidget* prompt = p.collapsed->promptWidget();
    QVERIFY(prompt);
    QVERIFY(prompt->isVisible());
    QCOMPARE(prompt->label()->text(), QStringLiteral("简邮 [Beta]"));
    const QPoint buttonTop = mail->mapToGlobal(QPoint(0, 0));
    // The prompt is level with the button's top and overlaps its right edge by 5 pixels: for a
    // button 40 pixels wide at x 100 it would stand at 135. Global positions are used because the
    // prompt is compared with screen coordinates.
    QCOMPARE(prompt->pos(), QPoint(buttonTop.x() + mail->width() - 5, buttonTop.y()));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(mail, &leave);
    // Leaving hides the prompt but does not delete it, so the same pointer can still be asked.
    QVERIFY(!prompt->isVisible());
}

void tst_OperatePanel::columnsTakeThePanelSheet_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("subordinates");
    QTest::newRow("nothing selected") << 0 << false;
    QTest::newRow("a module selected") << int(CheckEmailBox) << false;
    QTest::newRow("the subordinates' tree shown") << 0 << true;
}

// The module trees and the contacts column carry no copy of the panel's sheet (each copy was
// parsed and kept once more): they look exactly as if they did, the rows' selected colours with them.
void tst_OperatePanel::columnsTakeThePanelSheet() {
    QFETCH(int, selected);
    QFETCH(bool, subordinates);
    Panels p;
    if (selected != 0)
        p.panel->slotCheck(p.own()->indexOfType(CheckType(selected)));
    // Only one of the two trees is shown at a time, and the one shown is the one compared below.
    p.own()->setVisible(!subordinates);
    p.panel->subordinateList()->setVisible(subordinates);
    // The fixed size keeps the layout the same for each picture, so a difference can only come
    // from the styling.
    p.panel->setFixedSize(240, 640);
    p.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.panel.get()));
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/desktop.qss"));
    // With an empty sheet the comparison below would change nothing and pass without testing
    // anything.
    QVERIFY(!sheet.isEmpty());
    for (QWidget* column : std::initializer_list<QWidget*>{
             subordinates ? p.panel->subordinateList() : static_cast<QWidget*>(p.own()), p.panel->mainIM()}) {
        // The column's own rules come after the panel's sheet in the joined text, so at equal
        // weight they still win, as they do without the copy.
        const QString own = column->styleSheet();
        const QImage before = p.panel->grab().toImage();
        const QImage alone = column->grab().toImage();
        column->setStyleSheet(sheet + own);
        // Lets pending style and layout events run, so the second picture shows the finished
        // state.
        QApplication::processEvents();
        QCOMPARE(p.panel->grab().toImage(), before);
        QCOMPARE(column->grab().toImage(), alone);
        // Put back before the next column is tried, so each comparison differs from the start by
        // one column only.
        column->setStyleSheet(own);
    }
}

// The parts of a row that never change their look (the unread dot, the drop line, the
// subordinates' button, the viewed person's name) are styled by one sheet on the tree: the rows
// look exactly as when each part carried a sheet of its own.
void tst_OperatePanel::rowPartsTakeTheTreeSheet() {
    Panels p;
    // Selects a row, so the comparison covers the selected look as well as the plain one.
    p.panel->slotCheck(p.own()->indexOfType(CheckEmailBox));
    p.panel->setFixedSize(240, 640);
    p.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.panel.get()));
    QList<IndexWidgetItem*> rows;
    for (FunctionTreeItem* c : p.own()->root()->childItems())
        if (IndexWidgetItem* row = c->itemWidget()) {
            // The dot, the line, the button and the viewed person's name are switched on in each
            // row, since hidden parts would look equal under any sheet.
            row->setUnreadFlagVisible(true);
            row->setLineVisible(true);
            row->setSubordinatesButtonVisible(true);
            row->viewedUserLabel()->setText(QStringLiteral("王五"));
            row->viewedUserLabel()->show();
            rows << row;
        }
    // Makes sure that there were rows with widgets; with an empty list both pictures would be
    // equal without any part being styled.
    QVERIFY(rows.size() > 3);
    QApplication::processEvents();
    const QImage shared = p.panel->grab().toImage();
    for (IndexWidgetItem* row : rows) {
        row->viewedUserLabel()->setStyleSheet(
            QStringLiteral("font: 13px \"Microsoft YaHei\";color: #647092;"));
        // The button is found by its object name, the same name that the sheet's selector uses.
        row->findChild<QPushButton*>(QStringLiteral("SubordinatespushButton"))
            ->setStyleSheet(QStringLiteral(
                "QPushButton#SubordinatespushButton{border:none;image:url(:/public/switchicon.png);}"));
        row->dropLine()->setStyleSheet(QStringLiteral("QLabel#line{border: none; background: #0aa8e3}"));
        row->unreadLabel()->setStyleSheet(
            QStringLiteral("QLabel{background-color: rgba(247,90,80,90%);border-radius:5px;}"));
    }
    QApplication::processEvents();
    QCOMPARE(p.panel->grab().toImage(), shared);
    // Shown at all: the dot and the line are painted in their colours.
    const QColor dot = rows.first()->unreadLabel()->grab().toImage().pixelColor(5, 5);
    // The dot is rgba(247,90,80,90%), so the background shows through by a tenth. Between black
    // and white behind it, red lies at about 222 to 248 and green at 81 to 107, which these limits
    // allow for.
    QVERIFY2(dot.red() > 200 && dot.green() < 120, qPrintable(dot.name()));
    // The line's colour is opaque, so unlike the dot it can be compared exactly.
    QCOMPARE(rows.first()->dropLine()->grab().toImage().pixelColor(0, 0), QColor(0x0a, 0xa8, 0xe3));
}

void tst_OperatePanel::collapsedButtonsTakeOneSheet_data() {
    QTest::addColumn<QList<int>>("highlights");
    QTest::newRow("none") << QList<int>{};
    QTest::newRow("a module") << QList<int>{CheckEmailBox};
    // Two selections in a row: the first button has to lose its highlight when the second gets it,
    // or the pictures would differ.
    QTest::newRow("moved on") << QList<int>{CheckEmailBox, CheckTask};
}

// The collapsed column's buttons, their highlight and drop line are styled by one sheet on the
// column: they look exactly as when every button and line carried a sheet of its own.
void tst_OperatePanel::collapsedButtonsTakeOneSheet() {
    QFETCH(QList<int>, highlights);
    Panels p;
    DragDropWidget* column = p.collapsed->dragDropWidget();
    for (int type : highlights)
        column->setSelectItem(CheckType(type));
    // The drop line is placed and shown by hand, without a drag, so that it is in both pictures:
    // 40 pixels wide, 2 high, 20 below the button's top.
    column->button(CheckProject)->line()->setGeometry(0, 20, 40, 2);
    column->button(CheckProject)->line()->show();
    p.collapsed->setFixedSize(60, 520);
    p.collapsed->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.collapsed.get()));
    const QImage shared = p.collapsed->grab().toImage();
    const QString sheet = column->styleSheet();
    // The shared sheet is taken away completely, so the look in the second picture comes from the
    // single sheets set in the loop.
    column->setStyleSheet(QString());
    for (PushButtonItem* b : column->findChildren<PushButtonItem*>()) {
        // The highlighted button is asked from the column at this moment, so the loop follows
        // whatever selection building the panels and the row's own steps have left.
        b->setStyleSheet(b == column->selectedItem()
                             ? QStringLiteral("QLabel{ border: none; background: #f3f7fa}")
                             : QStringLiteral("QLabel{ border: none; background: transparent}"));
        b->line()->setStyleSheet(QStringLiteral("QLabel#line{border: none; background: #0aa8e3}"));
    }
    QApplication::processEvents();
    QCOMPARE(p.collapsed->grab().toImage(), shared);
    // Confirms that the column did carry a sheet; otherwise the first picture would not have shown
    // the shared styling.
    QVERIFY(!sheet.isEmpty());
}

QTEST_MAIN(tst_OperatePanel)
#include "tst_OperatePanel.moc"
