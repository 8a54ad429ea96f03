/*
 * Shows mails in a window of closable tabs, one page per mail id, and decides what closing the
 * window means. The list m_mailTabs runs parallel to the tab widget: entry i belongs to tab i, so
 * both are appended to and removed from together. Tabs close through their button, through a
 * page's own request or through the window's close event, and all of these end in closeTab.
 * Removing the last tab closes the window, which announces it with lastTabClosed.
 */
#include "mail/client/EMailDetailSubPage.h"

#include <QCloseEvent>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "mail/client/EMailDetailPageItem.h"
#include "ui/frame/MessageBoxes.h"

EMailDetailSubPage::EMailDetailSubPage(const WebViewDeps& deps, UserStoreSource& stores,
                                       DirectoryLookup* directory, QWidget* parent)
    : ComWidget(parent), m_stores(stores), m_directory(directory), m_webViews(deps) {
    centralWidget()->setStyleSheet(QStringLiteral("background: #e5e5e5;"));
    m_layout = new QVBoxLayout(centralWidget());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new QTabWidget(centralWidget());
    m_tabWidget->setObjectName(QStringLiteral("TaskDetailSubPage"));
    m_layout->addWidget(m_tabWidget);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/taskwork.qss")));
    const QSize size = clampToScreen(1000, 700);
    resize(size);
    setWinTitle(QString());
    QTabBar* bar = m_tabWidget->tabBar();
    bar->setObjectName(QStringLiteral("tdsp_tabBar"));
    bar->setElideMode(Qt::ElideRight);
    bar->setUsesScrollButtons(true);
    m_tabWidget->setTabsClosable(true);
    // closeTab is overloaded, so the one-argument form has to be picked by type.
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, qOverload<int>(&EMailDetailSubPage::closeTab));
}

EMailDetailSubPage::~EMailDetailSubPage() {
    // The pages are also children of the tab widget. One destroyed with it takes its pending
    // deferred delete along, so it is not freed twice.
    for (const auto& entry : qAsConst(m_mailTabs))
        entry.second->deleteLater();
    m_mailTabs.clear();
}

EMailDetailPageItem* EMailDetailSubPage::pageOf(const QString& mailId) const {
    for (const auto& entry : m_mailTabs)
        if (entry.first == mailId)
            return entry.second;
    return nullptr;
}

void EMailDetailSubPage::addEmailTab(const QString& mailId, const QString& title) {
    // A mail that is already open is brought to the front, not loaded again.
    for (const auto& entry : qAsConst(m_mailTabs)) {
        if (entry.first == mailId) {
            m_tabWidget->setCurrentWidget(entry.second);
            return;
        }
    }
    auto* page = new EMailDetailPageItem(m_webViews, m_stores, m_directory, m_tabWidget);
    page->setMailId(mailId);
    page->setMailTitle(title);
    connect(page, &BaseWebView::sigCloseWin, this, &EMailDetailSubPage::slotCloseEmail);
    page->loadEmailDetail();
    m_tabWidget->addTab(page, title);
    m_mailTabs.append({mailId, page});
    // A single tab lends the window its mail's title; from the second on a general title is shown.
    setWinTitle(m_mailTabs.size() == 1 ? title : QStringLiteral("阔文邮件详细信息"));
    m_tabWidget->setCurrentIndex(m_tabWidget->count() - 1);
}

// A negative index means the current tab, and an index out of range does nothing. The flag is not
// read.
void EMailDetailSubPage::closeTab(int index, bool) {
    if (index < 0)
        index = m_tabWidget->currentIndex();
    if (index < 0 || index >= m_tabWidget->count())
        return;
    QWidget* page = m_tabWidget->widget(index);
    // removeTab does not delete the page, so the pointer stays valid until deleteLater. The
    // deferred delete matters because slotCloseEmail gets here from a signal of that same page.
    m_tabWidget->removeTab(index);
    if (index < m_mailTabs.size())
        m_mailTabs.removeAt(index);
    // With tabs A and B, closing A leaves B at index 0, and its text becomes the window title
    // again.
    if (m_mailTabs.size() == 1)
        setWinTitle(m_tabWidget->tabText(0));
    page->deleteLater();
    if (m_tabWidget->count() == 0)
        close();
}

void EMailDetailSubPage::slotCloseEmail() {
    // Works only when called through a page's signal; otherwise the sender is null or of another
    // type and nothing happens.
    auto* page = qobject_cast<EMailDetailPageItem*>(sender());
    if (!page)
        return;
    for (int i = 0; i < m_mailTabs.size(); ++i) {
        if (m_mailTabs.at(i).first == page->mailId()) {
            closeTab(i, false);
            return;
        }
    }
}

void EMailDetailSubPage::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void EMailDetailSubPage::closeEvent(QCloseEvent* event) {
    // Also the way out after closeTab removed the last tab: with no tabs left, no question is
    // asked.
    if (m_mailTabs.size() <= 1) {
        emit lastTabClosed();
        ComWidget::closeEvent(event);
        return;
    }
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    // Without stored settings the user is asked. The stored close-all choice counts only when the
    // prompt is turned off.
    const bool noPrompt = settings.value(QStringLiteral("isNotPromptOnCloseTask"), false).toBool();
    const bool closeAll = settings.value(QStringLiteral("isCloseAllOnCloseTask"), true).toBool();
    bool all = closeAll;
    if (!noPrompt) {
        const int flags =
            askCloseTaskBox(QStringLiteral("阔文任务管理软件"), QIcon(), QStringLiteral("关闭所有选项卡"),
                            QStringLiteral("关闭当前选项卡"), QStringLiteral("下次不再提醒"),
                            QStringLiteral("确定"), QStringLiteral("取消"), nullptr, 75);
        // Bit 1 is confirmation and bit 16 the choice to close all tabs: 17 closes the window, 1
        // only the current tab, and a value without bit 1 cancels.
        if (!(flags & 1)) {
            event->ignore();
            return;
        }
        all = flags & 16;
    }
    if (all) {
        emit lastTabClosed();
        ComWidget::closeEvent(event);
        return;
    }
    // At least two tabs are open here, so one remains and closeTab does not call close() from
    // inside this event.
    event->ignore();
    closeTab(m_tabWidget->currentIndex(), true);
}
