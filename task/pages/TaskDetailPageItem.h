#pragma once
// The detail page of one task ("tasks.html"): which data of the task to fetch, from where, when
// to fetch it again, and which page function gets which object. Queries are owned by the page,
// entered in its lists before they start (a store hit reports inside its start) and released,
// cancelled first, when their result has been handled, when another task is shown, or when the
// page goes; a late answer never reaches a page that is gone.

#include <QList>
#include <QString>
#include <QStringList>

#include "api/TaskRecords.h"
#include "app/CommonTypes.h"
#include "task/pages/TaskBodyCuts.h"
#include "task/pages/TaskWorkWebview.h"

class ActTaskGetChild;
class TaskLongBodies;
class ActTaskGetChildDirect;
class ActTaskGetCmmt;
class ActTaskGetHistory;
struct ActTaskGetChildRsp;
struct ActTaskGetChildDirectRsp;
struct ActTaskGetCmmtRsp;
struct ActTaskGetHistoryRsp;

class TaskDetailPageItem : public TaskWorkWebview {
    Q_OBJECT
public:
    static constexpr int kUnknownType = 65535;

    // Reads and writes the task store of `stores`, which outlive it.
    TaskDetailPageItem(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                       QWidget* parent = nullptr);
    ~TaskDetailPageItem() override;

    void showTask(const QString& taskId);
    void refreshPart(int kind);
    QString taskId() const { return m_taskId; }
    QString relatedTaskId() const { return m_relatedTaskId; }
    int taskType() const { return m_taskType; }
    bool hasEditorText();
    void showNoDataInfo();
    void reloadPage();
    // For tests: the queries waiting for their answer and the bodies waiting for their cut.
    int pendingQueryCount() const;
    // The rests of the long description and comments shown in parts.
    TaskLongBodies* longBodies() const { return m_longBodies; }

    static QJsonObject makeTaskTreeJson(const QList<TaskBaseInfo>& tasks);
    static QJsonObject makeTaskHistoryJson(const QList<TaskHistoryInfo>& logs);

signals:
    void sigChangeMultiTaskTitle(QString taskid, QString title);

public slots:
    void slotRefreshTaskTree();
    void slotRefreshTaskHistory();
    void slotGetTaskTree(QString taskid);
    void slotReturnTaskInfo(QString title, int ttype);
    void slotTaskCommentScrollLoad(QString taskid, int startIndex);
    void slotRefreshTask(TaskUpdateType type, QStringList taskids);
    void slotPageHasSetUnSubmitAttachComment(QString taskid);

private:
    void loadTaskDetail(const QString& taskId, bool withParent, int requestType);
    void loadTaskTree(const QString& taskId);
    void loadTaskHistory();
    void loadChildTasks(const QString& taskId, const QString& tag);
    void loadComments(const QString& id, int start);
    void loadChildrenOfType(const QString& tag);
    void dropQueries();
    bool pageShows(const char* statusFunction);
    // The detail object with its description, and a comment list, go to the page with their bodies
    // as first parts (with "detailMore" or "more" where a rest is kept), cut on the worker: the
    // object's other fields at once, the description and the list once cut. `replace`: the list
    // replaces the shown comments. A cut that arrives after another task was shown, or after a
    // newer description or list was asked, is dropped.
    void showInfo(const QJsonObject& info, const QString& detail);
    void showComments(int total, int start, const QList<TaskCmmtInfo>& comments, const QString& type,
                      const QString& taskId, bool replace);
    void putInfo(QJsonObject info, const QString& first, const LongBody::Rest& rest);
    // Cuts the bodies here when they are short in all and no cut of this page is queued (so they
    // keep their order; true then, `done` has run), else on the worker: `done` gets the cuts unless
    // `ticket` has moved meanwhile.
    bool cutBodies(const QVector<TaskBodyCuts::Body>& bodies, const quint64* ticket,
                   const TaskBodyCuts::Done& done);

    static void detailResult(struct TaskDetailInfoResult* result, void* self);
    static void treeResult(ActTaskGetChildRsp* rsp, void* self);
    static void historyResult(ActTaskGetHistoryRsp* rsp, void* self);
    static void childResult(ActTaskGetChildDirectRsp* rsp, void* self);
    static void commentResult(ActTaskGetCmmtRsp* rsp, void* self);
    void onTaskDetailResult(const TaskDetailInfoResult& result);
    void onTreeResult(const ActTaskGetChildRsp& rsp);
    void onHistoryResult(const ActTaskGetHistoryRsp& rsp);
    void onChildResult(const ActTaskGetChildDirectRsp& rsp);
    void onCommentResult(const ActTaskGetCmmtRsp& rsp);

    QString m_taskId;
    QString m_relatedTaskId;
    int m_taskType = kUnknownType;
    QList<ActTaskGetChild*> m_treeQueries;
    QList<ActTaskGetCmmt*> m_commentQueries;
    ActTaskGetHistory* m_historyQuery = nullptr;
    ActTaskGetChildDirect* m_childQuery = nullptr;
    QString m_childTaskId; // the task whose children m_childQuery asks for
    TaskLongBodies* m_longBodies = nullptr;
    TaskBodyCuts* m_cuts = nullptr;
    quint64 m_descTicket = 0;     // moves at every description asked and task shown
    quint64 m_commentsTicket = 0; // moves at every list that replaces the comments and task shown
};
