#pragma once
// The standalone window in which task detail pages open as tabs, one per task. It keeps its
// tabs in step with their task ids, hands unsubmitted comments over to the task work page when
// the focus moves between windows, and asks before tabs with an unsubmitted comment close.

#include <QList>
#include <QPair>
#include <QString>

#include "task/pages/TaskPageTypes.h"
#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class ContactPersons;
class ProgramQuitting;
class QTabWidget;
class QVBoxLayout;
class UserStoreSource;
class TaskDetailPageItem;

class TaskDetailSubPage : public ComWidget {
    Q_OBJECT
public:
    // Its pages' views are given `deps`; their superiors' walks read `people`, and a close asks
    // `quitting` (null: never quitting) first, and they read the task store of `stores`; all outlive
    // the window.
    TaskDetailSubPage(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                      const ProgramQuitting* quitting, QWidget* parent = nullptr);
    ~TaskDetailSubPage() override;

    void openTaskTab(const QString& taskId, const QString& title);
    bool tabCanClose(int index);
    int tabCount() const { return m_tabs.size(); }
    QString taskIdAt(int index) const { return m_tabs.value(index).first; }
    TaskDetailPageItem* pageAt(int index) const { return m_tabs.value(index).second; }
    QTabWidget* tabWidget() const { return m_tabWidget; }
    QString windowTitleText() const { return m_title; }

signals:
    void lastTabClosed();

public slots:
    void closeTab(int index, bool needCheck);
    void closeTab(int index);
    void slotTabCurrentChanged(int index);
    void slotChangeMultiTaskTitle(QString taskid, QString title);
    void slotReloadTaskPage();
    void slotUserInfoUpdate(QString uid);
    void slotPageNeedSetUnSubmitComment(UnCommitOperFrom operFrom, QString taskid);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setTitle(const QString& title);
    bool closeAllChecked();

    ContactPersons& m_people;
    UserStoreSource& m_stores;
    const ProgramQuitting* m_quitting = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<QPair<QString, TaskDetailPageItem*>> m_tabs;
    QString m_title;
    // What the web views it makes are given.
    WebViewDeps m_webViews;
};
