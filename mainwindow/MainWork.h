#pragma once
// The work area: a page stack with one page per navigation module. Most pages are built the
// first time their module is chosen; the task and mail pages are built by makeWorkPages at
// sign-in, by the page makers it is given (none: no pages). It forwards the operate panel's task
// commands to the task page and opens the items linked from pages.

#include "app/CommonTypes.h"
#include "mainwindow/MainPagesOps.h"
#include "task/pages/WorkTaskPage.h"

#include <QWidget>

class QTabWidget;
class QLayout;
class WorkAppPage;
class WorkMailPage;

class MainWork : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 11;

    explicit MainWork(MainPagesOps* ops, QWidget* parent = nullptr);
    ~MainWork() override;

    QTabWidget* tabs() const { return m_tabs; }
    MainPagesOps* pagesOps() const { return m_ops; }
    // Builds the task and mail pages, once. Both hold web views: made with the work area, they
    // started the web engine before the login window was shown.
    void makeWorkPages();
    WorkTaskPage* taskPage() const { return m_taskPage; }
    WorkMailPage* mailPage() const { return m_mailPage; }
    // The web-application page of a page number, or null while it was never chosen.
    WorkAppPage* appPage(int index) const;
    // The tab widget's page (not the content) that a page number shows.
    QWidget* tabFor(int index) const;
    // Web-application kind of a page number, -1 for the task and mail pages and bad numbers.
    static int appKindFor(int index);
    // Navigation item whose reminder flag a chosen page clears; 0 for none.
    static int clearedCheckType(int index);
    // The page number a navigation item refreshes; -1 for none.
    static int pageForCheckType(int checkType);
    // The document-centre log page's address.
    static QString docCenterLogUrl();

signals:
    void sig_sizeChange(QSize size);
    // A chosen page clears its navigation item's reminder flag.
    void sig_unreadFlagCleared(CheckType type);

public slots:
    void setCurWidget(int index);
    void slotNavigationItemRefresh(int checkType);
    void slotCreateNewTask();
    void slotSortString(QString str);
    void slotAllReadTask();
    void setViewOtherTask(QString id);
    void slotViewDocCenterLog();
    void initTask();
    void initInbox();
    void on_Linkto(QString title, QString id, QString viewType);
    void on_LinkToPreview(QString id);
    void slotChangeTabButton(QString title, QString taskid, QString viewType);
    void slotCloseTaskDetailWin();
    void closeSubPage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkAppPage* ensureAppPage(int index);
    void openTask(const QString& id, const QString& title);
    void taskCommand(WorkTaskPage::Command command, const QString& arg);

    MainPagesOps* m_ops;
    QTabWidget* m_tabs;
    QWidget* m_tabPages[kPageCount] = {};
    QLayout* m_holders[kPageCount] = {};
    WorkAppPage* m_appPages[kPageCount] = {};
    WorkTaskPage* m_taskPage = nullptr;
    WorkMailPage* m_mailPage = nullptr;
    bool m_detailOpen = false;
};
