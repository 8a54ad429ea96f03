#pragma once
// The web view of every task page (the list, the detail pages, the search window): loads the
// local page of its type, answers the page's native requests (server replies of the page agent,
// task operations, children, modification details), and passes the list requests on as signals.
// Page functions go through callPage(), which a test can point at a fake page.
// It owns its pending detail builders and modification builders and cancels them when it goes.
// The rest of a long changed description is kept by the view's TaskLongBodies for the page's
// control: the detail page's own where it has one, else one the view makes for the detail page.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

#include "api/ActWebviewHttpAgent.h"
#include "web/WorkWebView.h"

class ContactPersons;
class TaskLongBodies;
class TaskMakeDetailInfoJson;
class TaskMakeModifyInfoJson;
class UserStoreSource;
struct TaskDetailInfoResult;
struct TaskModifyInfoResult;

class TaskWorkWebview : public WorkWebView {
    Q_OBJECT
public:
    // (function, argument) for a page function, ("eval", script) for a script.
    using FakePage = std::function<QVariant(const QString& function, const QString& argument)>;

    // The detail builders' superiors' walks read `people`, and the view and its builders the task
    // store of `stores`; both outlive the view.
    TaskWorkWebview(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                    QWidget* parent = nullptr);
    ~TaskWorkWebview() override;

    // The page of the type from the program's "tasktemplate" folder; `query` ("?k=v") is added
    // as given, already encoded.
    void loadPage(int pageType, const QString& query);
    int pageType() const { return m_pageType; }
    ContactPersons& people() const { return m_people; }
    UserStoreSource& stores() const { return m_stores; }
    static QString templateDir();
    static QString pageUrl(int pageType, const QString& query);

    void requestTaskJson(const QString& taskId, int mode, int requestType, const QString& extra);
    // Keeps a builder the caller made; it is released by removeDetailBuilder or the view.
    void addDetailBuilder(TaskMakeDetailInfoJson* builder);
    void removeDetailBuilder(const QString& requestId);
    void clearDetailBuilders();
    int pendingBuilderCount() const { return m_detailBuilders.size() + m_modifyBuilders.size(); }

    QVariant callPage(const QString& function, const QJsonObject& object);
    QVariant callPage(const QString& function, const QString& text = QString());
    QVariant evalPage(const QString& script);
    void setLoadingShown(bool on);
    void setFakePage(FakePage page) { m_fakePage = std::move(page); }
    // The rests of the long bodies this view's page shows in parts (made at the first need).
    TaskLongBodies* bodyRests();

public slots:
    void slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp);
    void slotGetTaskOperation(QString taskid, QString page, QString redpoint);
    void slotViewTaskModifyDetail(QString taskid, QString version, QString pId, QString page);
    void slotGetTaskChildren(QString taskId);

signals:
    void sigTaskScrollLoadMore(int total);
    void sigRefreshTaskDetail();
    void sigCreateNewTask();
    void sigSetTaskRead();
    void sigSortTaskList(QString sortType);
    void sigSwitchTaskList(QString listType);
    void sigRefreshForF5();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void taskJsonReady(TaskDetailInfoResult* result, void* self);
    static void modifyDetailReady(TaskModifyInfoResult* result, void* self);
    void onTaskJsonReady(const TaskDetailInfoResult& result);
    void onModifyDetailReady(const TaskModifyInfoResult& result);
    void removeModifyBuilder(const QString& taskId);

    ContactPersons& m_people;
    UserStoreSource& m_stores;
    int m_pageType = 0;
    QList<TaskMakeDetailInfoJson*> m_detailBuilders;
    QMap<QString, TaskMakeModifyInfoJson*> m_modifyBuilders;
    FakePage m_fakePage;
};
