#pragma once
// The task module's page in the work area: the list page (five list tabs of the viewed user)
// beside the detail pane of one task. The viewed user is the signed-in user or a subordinate
// picked in the person picker; the signed-in user's lists come from the task store, another
// user's from the server. Main thread only; list loads finish on a pool thread and reach the
// page queued, guarded against a page or loader that is gone.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "api/TaskRecords.h"
#include "app/CommonTypes.h"
#include "task/dialogs/QuorTargetType.h"
#include "task/pages/TaskPageTypes.h"
#include "task/pages/WorkTaskPage.h"
#include "web/WebViewDeps.h"

class ActTaskGetDetail;
class ActTaskGetDetailByShowId;
class ActTaskRead;
class ActTaskReadAll;
class AddEmployeeWidget;
class ContactPersons;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class SessionSyncs;
class TaskDetailPageItem;
class TaskTabItemGetList;
class TaskWorkInnerSingal;
class TaskWorkWebview;
class UserStoreSource;
class customSplitter;
struct ActTaskGetDetailByShowIdRsp;
struct ActTaskGetDetailRsp;
struct ActTaskReadAllRsp;
struct ActTaskReadRsp;

class TaskWorkForm : public WorkTaskPage {
    Q_OBJECT
public:
    static constexpr int kKinds = 5;
    static constexpr int kPageSize = 50;

    // Its pages' views are given `deps`; their superiors' walks read `people`, which outlives the
    // page. It reads and writes the task store of `stores`, which outlive it. Its start and refresh
    // start the task sync `syncs` answers at the time (null: none); it outlives the page.
    TaskWorkForm(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                 const SessionSyncs* syncs, QWidget* parent = nullptr);
    ~TaskWorkForm() override;

    // WorkTaskPage.
    void runCommand(Command command, const QString& arg) override;
    bool previewTask(const QString& id) override;

    void initTaskPage();
    void focusTaskInList(const QString& id);
    bool showTaskInDetail(const QString& id);

    // What tests and the tab window look at.
    TaskWorkWebview* listPage() const { return m_listPage; }
    TaskDetailPageItem* detailPage() const { return m_detailPage; }
    customSplitter* splitter() const { return m_splitter; }
    QString viewedUserId() const { return m_vuid; }
    int sortType() const { return m_sortType; }
    int currentListType() const { return m_curListType; }
    QString focusTaskId(int kind) const { return m_focusTaskIds[kind]; }
    int scrollPos(int kind) const { return m_scrollPos[kind]; }
    int total(int kind) const { return m_totals[kind]; }
    QList<ActTaskListItem> taskList(int kind) const { return m_taskLists[kind]; }
    bool isLoading(int kind) const { return m_listLoaders[kind] != nullptr; }
    int pendingRequestCount() const;
    AddEmployeeWidget* addEmployeeWidget() const;
    QPushButton* templateButton() const { return m_templateBtn; }
    // Whether the signed-in user holds the administration authority, as its owner reads it from
    // the authorities (again when they change): only then is the add-employee prompt shown.
    void setAdministrator(bool administrator);

signals:
    // The windows its owner opens: the full task window of a template kind (0: a plain task),
    // and the planning window of the others.
    void newTaskAsked(int templateType);
    void taskTargetsAsked(int type);

public slots:
    void slotAddTask();
    // A kind chosen in the template window: the full task window for the plain kinds, the
    // diagram-based creation page for the diagram templates.
    void slotTemplateSelected(QUOR_TARGET_TYPE type);
    void slotShowTemplateWindow();
    // Tasks removed from the store: the detail pane lets go of the one it shows.
    void slotTasksRemoved(QStringList taskIds);
    void slotReloadTaskDetail();
    void slotReloadTaskPage();
    void slotViewTaskById(QString id);
    void slotViewTaskByShowid(QString showid);
    void slotSyncTaskAfterLoginFinished();
    void slotUserInfoUpdate(QString uid);

    void slotTaskTabTryToSelect(QString listType);
    void slotViewOtherTask(QString vuid);
    void slotSortTaskList(QString sortType);
    void slotReadAllBtnClick();
    void slotRefreshTaskListForSync();
    void slotRefreshTaskListForOther();
    void slotTaskScrollLoadMore(int total);
    void slotTaskReaded(QStringList taskids);
    void slotTaskListReaded(ETaskListType listType);
    void slotTaskReadedPush(QStringList taskids);
    void slotTaskListReadedPush(QString listType);
    void slotSubordinateTaskListEnd(QString userId, int type, int loadType, QList<ActTaskListItem> taskList,
                                    int total);

    void slotPageNeedSaveUnSubmitComment(QString taskid);
    void slotPageNeedSetUnSubmitComment(UnCommitOperFrom operFrom, QString taskid);
    void slotPageNeedSetUnSubmitAttachComment(QString taskid);
    void slotShowAddEmployeeWidget();
    void slotAddEmpWidgetCloseBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UserStoreSource& m_stores;
    const SessionSyncs* m_syncs = nullptr;
    bool ownLists() const;
    void loadAllLists();
    void refreshAllLists(bool reload);
    void loadList(int kind, int start, int count, int dataType);
    void updateUnreadNumbers();
    void saveScrollPosition();
    bool isTaskInCurrentList(const QString& id) const;
    void clearNewFlagInLists(const QString& id);
    void applyReadChanges(const QStringList& changed);
    void setFocusScroll(const QString& focus, int scroll);
    void showList(int kind, const QString& type, const QList<ActTaskListItem>& items, int total);

    static void taskDetailCallback(ActTaskGetDetailRsp* rsp, void* self);
    static void taskDetailByShowIdCallback(ActTaskGetDetailByShowIdRsp* rsp, void* self);
    static void taskReadCallback(ActTaskReadRsp* rsp, void* self);
    static void taskListReadCallback(ActTaskReadAllRsp* rsp, void* self);
    void onTaskDetailResult(const QString& requestedId, const ActTaskGetDetailRsp& rsp);
    void onTaskDetailByShowIdResult(const ActTaskGetDetailByShowIdRsp& rsp, const QString& key);
    void onTaskReadResult(const ActTaskReadRsp& rsp);
    void onTaskListReadResult(const ActTaskReadAllRsp& rsp);
    void openTaskFromDetail(const QString& name, const QString& id, bool ok, const QString& msg,
                            const QString& key);

    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;
    TaskTabItemGetList* m_listLoaders[kKinds] = {};
    QString m_vuid;
    int m_sortType = 1;
    int m_curListType = TASK_LIST_CHARGE_BY_ME;
    QString m_focusTaskIds[kKinds];
    int m_scrollPos[kKinds] = {};
    int m_totals[kKinds] = {};
    QList<ActTaskListItem> m_taskLists[kKinds];
    TaskWorkWebview* m_listPage = nullptr;
    TaskDetailPageItem* m_detailPage = nullptr;
    customSplitter* m_splitter = nullptr;
    QMap<QString, ActTaskGetDetailByShowId*> m_showIdRequests;
    QMap<QString, ActTaskGetDetail*> m_idRequests;
    QMap<int, ActTaskReadAll*> m_readAllRequests;
    QMap<QString, ActTaskRead*> m_readRequests;
    QPointer<AddEmployeeWidget> m_addEmployeeWidget;
    bool m_administrator = false;
    QPushButton* m_templateBtn = nullptr;
    TaskWorkInnerSingal* m_innerSignal = nullptr;
};
