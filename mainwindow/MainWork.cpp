/*
 * Shows the work area as eleven pages in a tab widget whose bar is hidden, so pages change only
 * through code. The task and mail pages come from makeWorkPages (mail also on first choice), while
 * the web-application pages are made by ensureAppPage when first needed. Making pages and opening
 * detail windows is delegated to m_ops. Link signals from the public hub and calls to setCurWidget
 * drive it, and a page that does not exist yet simply misses refreshes and commands.
 */
#include "mainwindow/MainWork.h"

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/client/WorkMailPage.h"
#include "ui/frame/MessageBoxes.h"
#include "web/WorkAppPage.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A page's fixed data. The page number is the row's position and differs from appKind, which is
// what the page factory is given: page 6 has kind 5, page 4 has kind 0.
struct PageRow {
    const char* tab;
    const char* text;
    const char* holder;
    int appKind; // -1: not a web-application page
};
// Indexed by page number.
const PageRow kPages[MainWork::kPageCount] = {
    {"taskwidget", "任务", "taskview", -1},
    {"docudenterwidget", "文档中心", "docucenterView", 6},
    {"reportwidget", "报告", "reportview", 2},
    {"kpiwidget", "计划与考核", "kpiView", 7},
    {"culturewallwidget", "文化墙", "culturewallView", 0},
    {"emailboxwidget", "邮箱", "emailboxView", -1},
    {"bgmngrwidget", "后台管理", "bgmngrview", 5},
    {"workattendance_tab", "考勤", "verticalLayout_workattendance", 4},
    {"project_tab", "项目", "project_layout", 1},
    {"reimburse_tab", "财务报销", "reimburse_Layout", 3},
    {"crm_tab", "CRM", "crm_layout", 8},
};
// Page numbers in the order their tabs are added. Page 6 lands at tab position 0 and page 0 at
// position 1, so a page must be selected through m_tabPages, never by tab position. Every page
// number has to appear once, or its tab and holder are not set up.
const int kTabOrder[MainWork::kPageCount] = {6, 0, 2, 4, 1, 5, 7, 3, 8, 9, 10};
const int kReports = 2;
const int kSystem = 6;
const int kMail = 5;

bool validIndex(int index) { return index >= 0 && index < MainWork::kPageCount; }
} // namespace

MainWork::MainWork(MainPagesOps* ops, QWidget* parent) : QWidget(parent), m_ops(ops) {
    setObjectName(QStringLiteral("MainWork"));
    resize(762, 385);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    outer->addLayout(grid);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("mw_tabWidget"));
    QFont f = m_tabs->font();
    f.setStyleStrategy(QFont::PreferAntialias);
    m_tabs->setFont(f);
    grid->addWidget(m_tabs);
    for (int index : kTabOrder) {
        const PageRow& row = kPages[index];
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(row.tab));
        auto* holder = new QVBoxLayout;
        holder->setObjectName(QLatin1String(row.holder));
        // Pages 0 to 6 nest the holder in a row layout; all but page 3 keep a one-pixel margin at
        // left, right and bottom.
        if (index <= 6 && index != 3) {
            auto* h = new QHBoxLayout(page);
            h->setContentsMargins(1, 0, 1, 1);
            h->addLayout(holder);
        } else if (index == 3) {
            auto* h = new QHBoxLayout(page);
            h->setSpacing(0);
            h->setContentsMargins(0, 0, 0, 0);
            h->addLayout(holder);
        } else {
            // From page 7 on the holder is itself the page's layout.
            page->setLayout(holder);
            holder->setContentsMargins(0, 0, 0, 0);
        }
        m_tabPages[index] = page;
        m_holders[index] = holder;
        m_tabs->addTab(page, QString::fromUtf8(row.text));
    }
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    // The first tab added, page 6, became current by itself, so the task page has to be selected
    // explicitly.
    m_tabs->setCurrentWidget(m_tabPages[0]);
    m_tabs->tabBar()->hide();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::link_to, this, &MainWork::on_Linkto);
        connect(hub, &Qv_PublicSignal::link_to_preview, this, &MainWork::on_LinkToPreview);
    }
    m_tabs->setElideMode(Qt::ElideRight);
}

// An open task detail is closed through m_ops, which must therefore still be alive at this point.
MainWork::~MainWork() {
    closeSubPage();
    for (WorkAppPage*& page : m_appPages) {
        if (page)
            page->deleteLater();
        page = nullptr;
    }
}

// A repeated call makes only what is still missing, and a factory that returned null is asked
// again. The tab that was current beforehand is restored at the end.
void MainWork::makeWorkPages() {
    if (!m_ops)
        return;
    QWidget* shown = m_tabs->currentWidget();
    // The mail page is laid out on its own tab, as when it is chosen.
    m_tabs->setCurrentWidget(m_tabPages[kMail]);
    if (!m_mailPage && (m_mailPage = m_ops->makeMailPage(this)))
        m_holders[kMail]->addWidget(m_mailPage);
    if (!m_taskPage && (m_taskPage = m_ops->makeTaskPage(this)))
        m_holders[0]->addWidget(m_taskPage);
    m_tabs->setCurrentWidget(shown);
}

WorkAppPage* MainWork::appPage(int index) const { return validIndex(index) ? m_appPages[index] : nullptr; }
QWidget* MainWork::tabFor(int index) const { return validIndex(index) ? m_tabPages[index] : nullptr; }
int MainWork::appKindFor(int index) { return validIndex(index) ? kPages[index].appKind : -1; }

// Tells which unread flag opening a page clears; 0 means none, as for pages 1 and 2, and
// setCurWidget then emits nothing.
int MainWork::clearedCheckType(int index) {
    switch (index) {
    case 3:
        return CheckExaminationManage;
    case 4:
        return CheckPostBar;
    case 7:
        return CheckWorkAttendance;
    case 8:
        return CheckProject;
    case 9:
        return CheckReimburse;
    case 10:
        return CheckCRM;
    default:
        return 0;
    }
}

// Covers all eleven pages; an unknown type gives -1, which callers must test before indexing.
int MainWork::pageForCheckType(int checkType) {
    switch (checkType) {
    case CheckTask:
        return 0;
    case CheckDocuCenter:
        return 1;
    case CheckWorkAttendance:
        return 7;
    case CheckSystemManage:
        return 6;
    case CheckWorkSummary:
        return 2;
    case CheckPostBar:
        return 4;
    case CheckExaminationManage:
        return 3;
    case CheckEmailBox:
        return 5;
    case CheckProject:
        return 8;
    case CheckReimburse:
        return 9;
    case CheckCRM:
        return 10;
    default:
        return -1;
    }
}

// The user id is joined with "&", so the common query must already have begun the query string.
QString MainWork::docCenterLogUrl() {
    return getApiBaseUrl(0) + QStringLiteral("qtask/html/quorvaneQT/document_center/logs.html") +
           appendCommonQuery() + QStringLiteral("&user_id=") + getUserId();
}

// The index is not checked here, so callers pass a valid web-application page. A failed creation
// is not remembered, and the next call tries again.
WorkAppPage* MainWork::ensureAppPage(int index) {
    if (m_appPages[index])
        return m_appPages[index];
    if (!m_ops)
        return nullptr;
    // The later pages are made without a parent; the holder layout adopts them.
    WorkAppPage* page = m_ops->makeAppPage(appKindFor(index), index <= 6 ? this : nullptr);
    if (!page)
        return nullptr;
    m_holders[index]->addWidget(page);
    m_appPages[index] = page;
    return page;
}

void MainWork::setCurWidget(int index) {
    if (index == 0) {
        m_tabs->setCurrentWidget(m_tabPages[0]);
        return;
    }
    if (index == kMail) {
        if (!m_mailPage && m_ops && (m_mailPage = m_ops->makeMailPage(this)))
            m_holders[kMail]->addWidget(m_mailPage);
        m_tabs->setCurrentWidget(m_tabPages[kMail]);
        return;
    }
    if (!validIndex(index))
        return;
    // Must be read before ensureAppPage, which fills the entry; afterwards a first visit could not
    // be told from a later one.
    const bool existed = m_appPages[index] != nullptr;
    WorkAppPage* page = ensureAppPage(index);
    if (index == kSystem) {
        // System management is loaded once in the work area's life, before it is shown.
        if (page && !existed)
            page->loadAppPage();
        m_tabs->setCurrentWidget(m_tabPages[index]);
        return;
    }
    // These pages are reloaded at every visit, after their tab is shown.
    m_tabs->setCurrentWidget(m_tabPages[index]);
    if (page)
        page->loadAppPage();
    if (const int cleared = clearedCheckType(index))
        emit sig_unreadFlagCleared(CheckType(cleared));
}

// Refreshes only pages that already exist; an unopened one loads when it is first chosen.
void MainWork::slotNavigationItemRefresh(int checkType) {
    if (checkType == CheckTask) {
        taskCommand(WorkTaskPage::Command::Reload, QString());
    } else if (checkType == CheckEmailBox) {
        // m_ops needs no test, because a mail page can only have come from it.
        if (m_mailPage)
            m_ops->syncInBox();
    } else {
        const int index = pageForCheckType(checkType);
        // For example, CheckReimburse gives 9 and reloads that page if it was made; -1 for an
        // unknown type stops here.
        if (index > 0 && m_appPages[index])
            m_appPages[index]->loadAppPage();
    }
}

// Commands are dropped, not queued, while there is no task page, so makeWorkPages has to run
// before initTask.
void MainWork::taskCommand(WorkTaskPage::Command command, const QString& arg) {
    if (m_taskPage)
        m_taskPage->runCommand(command, arg);
}

void MainWork::slotCreateNewTask() { taskCommand(WorkTaskPage::Command::NewTask, QString()); }
void MainWork::slotSortString(QString str) { taskCommand(WorkTaskPage::Command::Sort, str); }
void MainWork::slotAllReadTask() { taskCommand(WorkTaskPage::Command::ReadAll, QString()); }
void MainWork::setViewOtherTask(QString id) { taskCommand(WorkTaskPage::Command::ViewOther, id); }
void MainWork::initTask() { taskCommand(WorkTaskPage::Command::FirstLoad, QString()); }

void MainWork::initInbox() {
    if (m_mailPage)
        m_mailPage->initInbox();
}

void MainWork::slotViewDocCenterLog() {
    if (m_ops)
        m_ops->openAppWindow(6, docCenterLogUrl(), QStringLiteral("文档中心操作日志"));
}

void MainWork::openTask(const QString& id, const QString& title) {
    if (id.isEmpty()) {
        execCloseBox(nullptr, QStringLiteral("提示"), QStringLiteral("任务打开失败：任务ID为空！"), 1);
        return;
    }
    if (!m_ops || !m_ops->openTaskDetail(id, title))
        return; // nothing shown, so nothing read
    // Set only once a detail has really opened; slotCloseTaskDetailWin relies on it.
    m_detailOpen = true;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigTaskReaded(QStringList{id});
}

void MainWork::on_Linkto(QString title, QString id, QString viewType) {
    if (viewType == QLatin1String("list") || viewType == QLatin1String("detail")) {
        openTask(id, title);
        return;
    }
    // These are application kinds, not page numbers: "kpi_detail" gives 7, although that page is
    // number 3. Any other view type leaves -1 and is ignored.
    int kind = -1;
    if (viewType == QLatin1String("report_detail"))
        kind = 2;
    else if (viewType == QLatin1String("culturalwall_detail"))
        kind = 0;
    else if (viewType == QLatin1String("kpi_detail"))
        kind = 7;
    if (kind >= 0 && m_ops)
        m_ops->openAppDetail(kind, title, id);
}

void MainWork::on_LinkToPreview(QString id) {
    // Focus follows only when the task page reports that it previewed the task.
    if (m_taskPage && m_taskPage->previewTask(id))
        taskCommand(WorkTaskPage::Command::FocusPreviewed, id);
}

// Loads the reports page in the background whatever the view type, without switching tabs, then
// follows the link.
void MainWork::slotChangeTabButton(QString title, QString taskid, QString viewType) {
    if (WorkAppPage* page = ensureAppPage(kReports))
        page->loadAppPage();
    on_Linkto(title, taskid, viewType);
}

void MainWork::slotCloseTaskDetailWin() {
    if (!m_detailOpen)
        return;
    // The flag is dropped before the call, so a nested close returns at once. m_ops is set
    // whenever the flag was.
    m_detailOpen = false;
    m_ops->closeTaskDetail();
}

void MainWork::closeSubPage() { slotCloseTaskDetailWin(); }

void MainWork::mousePressEvent(QMouseEvent* event) {
    // Taking the focus on a click that reaches the work area itself removes it from whichever
    // input field held it.
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

void MainWork::resizeEvent(QResizeEvent* event) {
    // Qt has already applied the new geometry here, so size() is the new size.
    emit sig_sizeChange(size());
    QWidget::resizeEvent(event);
}
