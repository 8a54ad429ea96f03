/*
 * Builds one context menu per module in the constructor and keeps them in a map by module type,
 * from which getMenu hands them out. Each entry carries a number as its action data; a menu's
 * triggered signal leads to that module's slot, which turns the number into a signal or a page
 * call. The constructor wires those signals to the operate panel if one exists at that moment, so
 * the panel, like the authority manager, has to be created first. The first widget built becomes
 * the shared instance.
 */
#include "pages/ItemMenuWidget.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/OperatePanelWidget.h"

namespace {
ItemMenuWidget* g_itemMenuWidget = nullptr;

// The checked key is not the same direction for each entry: checked gives UpdateTimeDesc for 3 but
// PlandateInc for 4. It is simply the direction that the first click on an inactive entry selects.
struct SortKey {
    int data;
    const char* checked;
    const char* unchecked;
};
const SortKey kSortKeys[] = {
    {3, "UpdateTimeDesc", "UpdateTimeInc"}, {4, "PlandateInc", "PlandateDesc"},
    {5, "StartDateDesc", "StartDateInc"},   {6, "CreaterInc", "CreaterDesc"},
    {7, "ManagerInc", "ManagerDesc"},       {8, "ScheduleInc", "ScheduleDesc"},
    {9, "PriorityDesc", "PriorityInc"},     {10, "ShowIdDesc", "ShowIdInc"},
};

// Gives an empty string for a number that is not in the table.
QString sortKey(int data, bool checked) {
    for (const SortKey& k : kSortKeys)
        if (k.data == data)
            return QLatin1String(checked ? k.checked : k.unchecked);
    return QString();
}
} // namespace

ItemMenuWidget* ItemMenuWidget::instance() { return g_itemMenuWidget; }

ItemMenuWidget::ItemMenuWidget(QWidget* parent) : QWidget(parent) {
    if (!g_itemMenuWidget)
        g_itemMenuWidget = this;
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    const QString refresh = QStringLiteral("    刷新");

    QMenu* task = makeMenu(CheckTask, &ItemMenuWidget::slotTaskSelectSortWay);
    // The task list holds entries 0 and 1 first and then the sort entries 3 to 10, so index 2 is
    // data 3 and index 9 is data 10. The diagram entry is left out of it.
    m_taskActions << addEntry(task, QStringLiteral("    全部已读"), 0) << addEntry(task, refresh, 1);
    addEntry(task, QStringLiteral("    任务图"), kDiagramEntry);
    // A child of the task menu, so its choices also reach the task menu's slot when triggered from code.
    auto* sort = new QMenu(QStringLiteral("    排序"), task);
    task->addMenu(sort);
    // Listed in display order. Each number from 3 to 10 must occur here, since a gap would put a
    // null action into m_taskActions, which the sort slot dereferences.
    const QList<QPair<QString, int>> sorts = {
        {QStringLiteral("    回复时间"), 3}, {QStringLiteral("    结束时间"), 4},
        {QStringLiteral("    开始时间"), 5}, {QStringLiteral("    任务进度"), 8},
        {QStringLiteral("    优先级"), 9},   {QStringLiteral("    任务编号"), 10},
        {QStringLiteral("    提交人"), 6},   {QStringLiteral("    负责人"), 7},
    };
    QMap<int, QAction*> byData;
    for (const auto& s : sorts) {
        QAction* a = addEntry(sort, s.first, s.second);
        a->setCheckable(true);
        byData.insert(s.second, a);
    }
    // The task actions keep the order of the sort keys' data, not of the submenu.
    for (int d = 3; d <= 10; ++d)
        m_taskActions << byData.value(d);
    // Matches sortKey(3, true), UpdateTimeDesc, hence the down arrow. Setting the check from code
    // does not trigger the action, so no sort signal goes out here.
    byData.value(3)->setChecked(true);
    byData.value(3)->setIcon(QIcon(QStringLiteral(":/public/menuDown.png")));

    QMenu* doc = makeMenu(CheckDocuCenter, &ItemMenuWidget::slotDocSelet);
    m_docActions << addEntry(doc, refresh, 0);
    AuthorityManager* auth = AuthorityManager::instance();
    // If the right is not there yet, slotHaveDocManagerAuth adds the same entry when it is
    // reported later.
    if (auth && auth->hasDocManagerAuth())
        m_docActions << addEntry(doc, QStringLiteral("    查看日志记录"), 1);

    addEntry(makeMenu(CheckWorkAttendance, &ItemMenuWidget::slotWorkAttendance), refresh, 0);
    addEntry(makeMenu(CheckSystemManage, &ItemMenuWidget::slotBackManager), refresh, 0);
    addEntry(makeMenu(CheckWorkSummary, &ItemMenuWidget::slotSummarybaSelet), refresh, 0);
    addEntry(makeMenu(CheckPostBar, &ItemMenuWidget::slotTiebaSelet), refresh, 0);
    addEntry(makeMenu(CheckExaminationManage, &ItemMenuWidget::slotKpibaSelet), refresh, 0);

    QMenu* mail = makeMenu(CheckEmailBox, &ItemMenuWidget::slotMailSelet);
    addEntry(mail, refresh, 0);
    // Entries 1 to 6 are passed on unchanged as the command number for the panel's runMailCommand,
    // so renumbering them here changes what is run there.
    addEntry(mail, QStringLiteral("    全部标为已读"), 1);
    mail->addSeparator();
    addEntry(mail, QStringLiteral("    清空收件箱"), 2);
    addEntry(mail, QStringLiteral("    清空已发送"), 3);
    addEntry(mail, QStringLiteral("    清空草稿箱"), 4);
    addEntry(mail, QStringLiteral("    清空垃圾箱"), 5);
    addEntry(mail, QStringLiteral("    清空已删除"), 6);

    addEntry(makeMenu(CheckProject, &ItemMenuWidget::slotProject), refresh, 0);
    addEntry(makeMenu(CheckReimburse, &ItemMenuWidget::slotReimburse), refresh, 0);
    addEntry(makeMenu(CheckCRM, &ItemMenuWidget::slotCrm), refresh, 0);

    if (OperatePanelWidget* panel = OperatePanelWidget::instance()) {
        connect(this, &ItemMenuWidget::sigTaskSortString, panel, &OperatePanelWidget::sigSortString);
        connect(this, &ItemMenuWidget::sigSetTaskRead, panel, &OperatePanelWidget::sigSetTaskRead);
        connect(this, &ItemMenuWidget::sigViewDocCenterLog, panel, &OperatePanelWidget::sigViewDocCenterLog);
        connect(this, &ItemMenuWidget::sigNavigationItemRefresh, panel,
                &OperatePanelWidget::sigNavigationItemRefresh);
        connect(this, &ItemMenuWidget::sigMailCommand, panel, &OperatePanelWidget::runMailCommand);
    }
    if (auth)
        connect(auth, &AuthorityManager::sigHaveDocManagerAuth, this,
                &ItemMenuWidget::slotHaveDocManagerAuth);
}

ItemMenuWidget::~ItemMenuWidget() {
    // A further instance never took over the shared pointer, so destroying it must not clear the
    // pointer either.
    if (g_itemMenuWidget == this)
        g_itemMenuWidget = nullptr;
}

// The menu is a child of this widget and is deleted with it. A second menu for the same type would
// replace the first in the map.
QMenu* ItemMenuWidget::makeMenu(CheckType type, void (ItemMenuWidget::*chosen)(QAction*)) {
    auto* menu = new QMenu(this);
    connect(menu, &QMenu::triggered, this, chosen);
    m_menus.insert(int(type), menu);
    return menu;
}

// The slots decide by this number and not by the text, so labels can change freely while numbers
// have to agree with the slots.
QAction* ItemMenuWidget::addEntry(QMenu* menu, const QString& text, int data) {
    QAction* a = menu->addAction(text);
    a->setData(data);
    return a;
}

// Null for a module that has no menu; the caller has to check.
QMenu* ItemMenuWidget::getMenu(CheckType type) const { return m_menus.value(int(type), nullptr); }

void ItemMenuWidget::slotTaskSelectSortWay(QAction* action) {
    // A missing action becomes -1, which matches no entry and ends at the range check below.
    const int d = action ? action->data().toInt() : -1;
    if (d == 0) {
        emit sigSetTaskRead();
        return;
    }
    if (d == 1) {
        emit sigNavigationItemRefresh(CheckTask);
        return;
    }
    if (d == kDiagramEntry) {
        if (AlonePageManager* pages = AlonePageManager::instance())
            pages->showQuorWidget();
        return;
    }
    if (d < 3 || d > 10)
        return;
    QString chosenKey;
    for (QAction* a : m_taskActions) {
        const int ad = a->data().toInt();
        if (ad < 3)
            continue;
        if (a == action) {
            // The action has already toggled when triggered arrives, so isChecked is the new
            // state. Choosing 4 for the first time checks it and gives PlandateInc with the up
            // arrow; choosing it again unchecks it and gives PlandateDesc with the down arrow. The
            // arrow, not the check, therefore marks the active sort.
            chosenKey = sortKey(d, a->isChecked());
            a->setIcon(QIcon(chosenKey.endsWith(QLatin1String("Desc"))
                                 ? QStringLiteral(":/public/menuDown.png")
                                 : QStringLiteral(":/public/menuUp.png")));
        } else {
            // Resetting the others makes their next click start from the checked key again. It
            // does not come back into this slot, as setChecked does not trigger an action.
            a->setChecked(false);
            a->setIcon(QIcon());
        }
    }
    emit sigTaskSortString(chosenKey);
}

void ItemMenuWidget::slotDocSelet(QAction* action) {
    const int d = action ? action->data().toInt() : -1;
    if (d == 0)
        emit sigNavigationItemRefresh(CheckDocuCenter);
    else if (d == 1)
        emit sigViewDocCenterLog();
}

void ItemMenuWidget::slotMailSelet(QAction* action) {
    const int d = action ? action->data().toInt() : -1;
    if (d == 0) {
        emit sigNavigationItemRefresh(CheckEmailBox);
        return;
    }
    if (d < 1 || d > 6)
        return;
    emit sigMailCommand(d);
}

void ItemMenuWidget::slotTiebaSelet(QAction* action) {
    if (action && action->data().toInt() == 0)
        emit sigNavigationItemRefresh(CheckPostBar);
}

// This slot and those below serve menus whose single entry is refresh, so they ignore the action.
// A second entry in such a menu would also refresh until its slot looks at the data.
void ItemMenuWidget::slotKpibaSelet(QAction*) { emit sigNavigationItemRefresh(CheckExaminationManage); }
void ItemMenuWidget::slotSummarybaSelet(QAction*) { emit sigNavigationItemRefresh(CheckWorkSummary); }
void ItemMenuWidget::slotWorkAttendance(QAction*) { emit sigNavigationItemRefresh(CheckWorkAttendance); }
void ItemMenuWidget::slotBackManager(QAction*) { emit sigNavigationItemRefresh(CheckSystemManage); }
void ItemMenuWidget::slotProject(QAction*) { emit sigNavigationItemRefresh(CheckProject); }
void ItemMenuWidget::slotReimburse(QAction*) { emit sigNavigationItemRefresh(CheckReimburse); }
void ItemMenuWidget::slotCrm(QAction*) { emit sigNavigationItemRefresh(CheckCRM); }

void ItemMenuWidget::slotHaveDocManagerAuth(bool isHave) {
    if (!isHave)
        return;
    // The right may be reported more than once or already have been present at construction; the
    // search for data 1 keeps the log entry from appearing twice.
    for (QAction* a : m_docActions)
        if (a->data().toInt() == 1)
            return;
    // The document menu is certain to be in the map, because the constructor creates it before
    // connecting this slot.
    m_docActions << addEntry(m_menus.value(int(CheckDocuCenter)), QStringLiteral("    查看日志记录"), 1);
}
