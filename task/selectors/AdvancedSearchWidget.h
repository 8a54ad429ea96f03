#pragma once
// The result popup of the title-strip search: for the typed text the matching people ("联系人"),
// chat groups ("群组") and local tasks ("任务"), each section under a head with its count. A
// picked row opens the chat or the task; the task section shows 50 rows at first and 50 more
// per "显示更多"; resting on a task row previews the task beside the popup. The popup deletes
// itself when closed.

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "task/actions/ActTaskSearchByKey.h"
#include "task/selectors/AdvancedSearchBody.h"
#include "task/selectors/TaskSearchRelay.h"
#include "web/WebViewDeps.h"

class AdvancedSearchHead;
class DBTask;
class QPushButton;
class QVBoxLayout;
class TaskDetailPreViewWidget;
namespace Ui {
class AdvancedSearchWidget;
}

class UserStoreSource;

class AdvancedSearchWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTaskPage = 50;

    // Its task search and previews read the task store of `stores`, which outlive it.
    AdvancedSearchWidget(const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent = nullptr);
    ~AdvancedSearchWidget() override;

    // The size of the window the search box sits in, which the list and the task preview are
    // sized by; until it is given, the primary screen's available size.
    void setHostSize(const QSize& size) { m_hostSize = size; }
    QSize hostSize() const;
    void setSearchText(const QString& text);
    void showBelow(QWidget* anchor);
    void closeUnlessHovered();
    void openFullSearch();

    QString searchText() const { return m_searchText; }
    int taskTotal() const { return m_taskTotal; }
    int sectionLimit(const QString& section) const { return m_limits.value(section); }
    bool isSectionOpen(const QString& section) const { return m_states.value(section); }
    const QList<SearchResultRow>& contactRows() const { return m_contactRows; }
    const QList<SearchResultRow>& groupRows() const { return m_groupRows; }
    const QList<SearchResultRow>& taskRows() const { return m_taskRows; }
    int listHeight() const { return m_listHeight; }
    QList<AdvancedSearchHead*> heads() const;
    QList<AdvancedSearchBody*> bodies() const;
    QPushButton* moreTasksButton() const { return m_moreButton; }
    AdvancedSearchHead* stickyHead() const { return m_sticky; }
    QWidget* resultContainer() const;
    const QMap<QString, TaskDetailPreViewWidget*>& previews() const { return m_previews; }
    QMap<QString, QString> leaderChain(const QString& userId) const;
    QJsonObject previewTaskJson(const TaskPreviewRecords& records) const;

    // Pool thread: the records of a preview from the task store; false when the task is not there.
    static bool loadPreviewData(DBTask* store, const QString& taskId, TaskPreviewRecords& out);
    static void taskSearchCallback(ActTaskSearchByKeyRsp* rsp, void* userData);

public slots:
    void slotGetSearchText(QString strSearchText);
    void slotMoreBtnClicked(QString objName);
    void slotResBtnClicked(QString strHeadName, QString strId);
    void slotTaskMoreBtnClicked();
    void slotUserScroll(int value);
    void slotHeadSizeChanged(QSize changedSize, QString strHeadName);
    void slotHeadClicked(QString strHeadName);
    void slotResponseTaskPreViewShow(QString taskId);
    void slotResponseTaskPreViewShowDismiss(QString taskId);
    void slotGetDataFromThread(QString taskId, TaskPreviewRecords records);

private:
    void searchTasks();
    void onTaskSearchResult(const ActTaskSearchByKeyRsp& rsp);
    void rebuildResults();
    void addSectionByName(const QString& section);
    void addSection(const QList<SearchResultRow>& rows, const QString& section);
    void addTaskSection();
    AdvancedSearchHead* makeHead(const QString& section, const QString& countText);
    void addBody(const SearchResultRow& row, bool task);
    QString elided(const QString& text, int width) const;

    Ui::AdvancedSearchWidget* ui;
    QList<SearchResultRow> m_taskRows;
    QList<SearchResultRow> m_contactRows;
    QList<SearchResultRow> m_groupRows;
    QString m_searchText;
    int m_taskTotal = 0;
    int m_listHeight = 0;
    QSize m_hostSize;
    QMap<QString, int> m_limits;
    QMap<QString, bool> m_states;
    QMap<QString, TaskDetailPreViewWidget*> m_previews;
    UserStoreSource& m_stores;
    ActTaskSearchByKey m_taskSearch;
    QPushButton* m_moreButton = nullptr;
    AdvancedSearchHead* m_sticky = nullptr;
    // Lives as long as the popup; preview jobs hold it weakly to learn that the popup went.
    std::shared_ptr<int> m_liveToken = std::make_shared<int>(0);
    // What the web views it makes are given.
    WebViewDeps m_webViews;
};
