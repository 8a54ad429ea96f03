#include "task/pages/TaskDetailSubPage.h"

#include <QCloseEvent>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/UserPaths.h"
#include "task/pages/ProgramQuitting.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskWorkInnerSingal.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/QvMessageBox.h"

TaskDetailSubPage::TaskDetailSubPage(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                                     const ProgramQuitting* quitting, QWidget* parent)
    : ComWidget(parent), m_people(people), m_stores(stores), m_quitting(quitting), m_webViews(deps) {
    m_tabWidget = new QTabWidget;
    m_tabWidget->setObjectName(QStringLiteral("TaskDetailSubPage"));
    m_tabWidget->tabBar()->setObjectName(QStringLiteral("tdsp_tabBar"));
    m_tabWidget->setElideMode(Qt::ElideRight);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setUsesScrollButtons(true);
    m_layout = new QVBoxLayout(centralWidget());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_tabWidget);
    centralWidget()->setStyleSheet(QStringLiteral("background: #e5e5e5;"));
    const QString style = readTextFile(QStringLiteral(":/qss/qss/taskwork.qss"));
    resize(clampToScreen(1000, 700));
    setStyleSheet(style);
    setTitle(QString());
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, qOverload<int>(&TaskDetailSubPage::closeTab));
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &TaskDetailSubPage::slotUserInfoUpdate);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &TaskDetailSubPage::slotTabCurrentChanged);
    if (TaskWorkInnerSingal* hub = TaskWorkInnerSingal::instance())
        connect(hub, &TaskWorkInnerSingal::sigPageNeedSetUnSubmitComment, this,
                &TaskDetailSubPage::slotPageNeedSetUnSubmitComment);
}

TaskDetailSubPage::~TaskDetailSubPage() {
    for (const auto& tab : qAsConst(m_tabs))
        tab.second->deleteLater();
    m_tabs.clear();
}

void TaskDetailSubPage::setTitle(const QString& title) {
    m_title = title;
    setWinTitle(title);
}

void TaskDetailSubPage::openTaskTab(const QString& taskId, const QString& title) {
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).first == taskId) {
            m_tabWidget->setCurrentIndex(i);
            return;
        }
    }
    auto* page = new TaskDetailPageItem(m_webViews, m_people, m_stores, m_tabWidget);
    connect(page, &TaskDetailPageItem::sigChangeMultiTaskTitle, this,
            &TaskDetailSubPage::slotChangeMultiTaskTitle);
    connect(page, &TaskWorkWebview::sigRefreshTaskDetail, this, &TaskDetailSubPage::slotReloadTaskPage);
    connect(page, &TaskWorkWebview::sigRefreshForF5, this, &TaskDetailSubPage::slotReloadTaskPage);
    page->loadPage(TaskPageDetail, QString());
    page->showTask(taskId);
    m_tabWidget->addTab(page, title);
    m_tabs.append(qMakePair(taskId, page));
    setTitle(m_tabs.size() < 2 ? title : QStringLiteral("阔文任务详细信息"));
    m_tabWidget->setCurrentIndex(m_tabWidget->count() - 1);
}

void TaskDetailSubPage::closeTab(int index) { closeTab(index, true); }

void TaskDetailSubPage::closeTab(int index, bool needCheck) {
    if (index < 0)
        index = m_tabWidget->currentIndex();
    if (index < 0 || index >= m_tabWidget->count() || index >= m_tabs.size())
        return;
    if (needCheck && !tabCanClose(index))
        return;
    m_tabWidget->removeTab(index);
    TaskDetailPageItem* page = m_tabs.takeAt(index).second;
    page->deleteLater();
    if (m_tabs.size() == 1)
        setTitle(m_tabWidget->tabText(0));
    if (m_tabWidget->count() == 0)
        close();
}

bool TaskDetailSubPage::tabCanClose(int index) {
    if (index < 0 || index >= m_tabs.size())
        return true;
    TaskDetailPageItem* page = m_tabs.at(index).second;
    page->saveUnsubmittedComment();
    if (TaskWorkInnerSingal* hub = TaskWorkInnerSingal::instance())
        emit hub->sigPageNeedSetUnSubmitComment(FromDetailSubPage, m_tabs.at(index).first);
    if (!page->hasEditorText())
        return true;
    m_tabWidget->setCurrentIndex(index);
    return page->confirmCloseWithUnsubmittedComment();
}

void TaskDetailSubPage::slotTabCurrentChanged(int index) { Q_UNUSED(index) }

void TaskDetailSubPage::slotChangeMultiTaskTitle(QString taskid, QString title) {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs.at(i).first == taskid)
            m_tabWidget->setTabText(i, title);
}

void TaskDetailSubPage::slotReloadTaskPage() {
    auto* from = qobject_cast<TaskDetailPageItem*>(sender());
    if (!from)
        return;
    const QString id = from->taskId();
    for (const auto& tab : qAsConst(m_tabs))
        if (tab.first == id)
            tab.second->refreshPart(RefreshAll);
}

void TaskDetailSubPage::slotUserInfoUpdate(QString uid) {
    for (const auto& tab : qAsConst(m_tabs))
        if (tab.second->evalPage(QStringLiteral("isMembers('%1');").arg(jsEscape(uid))).toBool())
            tab.second->refreshPart(RefreshComments);
}

void TaskDetailSubPage::slotPageNeedSetUnSubmitComment(UnCommitOperFrom operFrom, QString taskid) {
    if (operFrom == FromDetailSubPage)
        return;
    for (const auto& tab : qAsConst(m_tabs)) {
        if (tab.first == taskid) {
            tab.second->restoreUnsubmittedComment(taskid);
            return;
        }
    }
}

bool TaskDetailSubPage::event(QEvent* event) {
    const int current = m_tabWidget ? m_tabWidget->currentIndex() : -1;
    if (current >= 0 && current < m_tabs.size()) {
        const QString id = m_tabs.at(current).first;
        TaskWorkInnerSingal* hub = TaskWorkInnerSingal::instance();
        if (event->type() == QEvent::WindowActivate && hub) {
            emit hub->sigPageNeedSaveUnSubmitComment(id);
        } else if (event->type() == QEvent::WindowDeactivate) {
            for (const auto& tab : qAsConst(m_tabs))
                tab.second->saveUnsubmittedComment();
            if (hub)
                emit hub->sigPageNeedSetUnSubmitComment(FromDetailSubPage, id);
        }
    }
    return QWidget::event(event);
}

void TaskDetailSubPage::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

bool TaskDetailSubPage::closeAllChecked() {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (!tabCanClose(i))
            return false;
    return true;
}

void TaskDetailSubPage::closeEvent(QCloseEvent* event) {
    if ((m_quitting && m_quitting->isQuitting()) || m_tabs.isEmpty()) {
        emit lastTabClosed();
        ComWidget::closeEvent(event);
        return;
    }
    if (m_tabs.size() == 1) {
        if (!tabCanClose(0)) {
            event->ignore();
            return;
        }
        emit lastTabClosed();
        ComWidget::closeEvent(event);
        return;
    }
    QSettings ini(userFilePath(1), QSettings::IniFormat);
    const bool noPrompt = ini.value(QStringLiteral("isNotPromptOnCloseTask"), false).toBool();
    bool closeAll = ini.value(QStringLiteral("isCloseAllOnCloseTask"), true).toBool();
    if (!noPrompt) {
        const int r =
            askCloseTaskBox(QStringLiteral("阔文任务管理软件"), QIcon(), QStringLiteral("关闭所有选项卡"),
                            QStringLiteral("关闭当前选项卡"), QStringLiteral("下次不再提醒"),
                            QStringLiteral("确定"), QStringLiteral("取消"), nullptr, 75);
        if (!(r & QvMessageBox::FirstButton)) {
            event->ignore();
            return;
        }
        closeAll = r & QvMessageBox::FirstRadio;
    }
    if (!closeAll) {
        event->ignore();
        closeTab(m_tabWidget->currentIndex(), true);
        return;
    }
    if (!closeAllChecked()) {
        event->ignore();
        return;
    }
    emit lastTabClosed();
    ComWidget::closeEvent(event);
}
