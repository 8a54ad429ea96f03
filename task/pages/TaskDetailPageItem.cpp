#include "task/pages/TaskDetailPageItem.h"

#include <QJsonArray>
#include <QSet>
#include <QWebFrame>
#include <QWebPage>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "storage/UserStoreSource.h"
#include "task/actions/ActTaskGetChild.h"
#include "task/actions/ActTaskGetChildDirect.h"
#include "task/actions/ActTaskGetCmmt.h"
#include "task/actions/ActTaskGetHistory.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskLongBodies.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskPageTypes.h"
#include "task/store/DBTask.h"
#include "ui/frame/MessageBoxes.h"
#include "web/PageRequestDispatcher.h"

namespace {
// Pages alive: behind the cancels below, a report into a page that is gone is dropped.
QSet<const void*>& livePages() {
    static QSet<const void*> pages;
    return pages;
}
bool alive(void* self) { return self && livePages().contains(self); }

bool typeHasOwnChildren(int t) { return t == 1 || t == 3 || t == 5 || t == 6; }

// Bodies this short in all are cut on the GUI thread: cheap whatever their shape, and the page
// gets them with the rest of their object, in one call.
constexpr int kCutHereUpTo = 1024;

// Comments of a list cut and shown ahead of the others: what the first screen holds of long ones
// (each up to TaskLongBodies::kCommentChars of text).
constexpr int kFirstScreenComments = 3;

// A query is cancelled before it goes, so that nothing reports into the page after this: its
// deferred delete comes after the events already queued and waits out a nested event loop (a
// message box), and the server's answer may arrive in either.
template <class Q> void dropQuery(Q* q) {
    if (!q)
        return;
    q->cancel();
    q->deleteLater();
}
} // namespace

TaskDetailPageItem::TaskDetailPageItem(const WebViewDeps& deps, ContactPersons& people,
                                       UserStoreSource& stores, QWidget* parent)
    : TaskWorkWebview(deps, people, stores, parent) {
    PageRequestDispatcher* js = htmlJs();
    connect(js, &PageRequestDispatcher::sigRefreshTaskTree, this, &TaskDetailPageItem::slotRefreshTaskTree);
    connect(js, &PageRequestDispatcher::sigRefreshTaskHistory, this,
            &TaskDetailPageItem::slotRefreshTaskHistory);
    connect(js, &PageRequestDispatcher::sigGetTaskTree, this, &TaskDetailPageItem::slotGetTaskTree);
    connect(js, &PageRequestDispatcher::sigTaskCommentScrollLoad, this,
            &TaskDetailPageItem::slotTaskCommentScrollLoad);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigRefreshTask, this, &TaskDetailPageItem::slotRefreshTask);
        connect(hub, &Qv_PublicSignal::sigPageHasSetUnSubmitAttachComment, this,
                &TaskDetailPageItem::slotPageHasSetUnSubmitAttachComment);
    }
    setAcceptDrops(true);
    m_longBodies = new TaskLongBodies(page()->mainFrame(), this);
    m_cuts = new TaskBodyCuts(this);
    livePages().insert(this);
}

TaskDetailPageItem::~TaskDetailPageItem() {
    livePages().remove(this);
    dropQueries();
}

int TaskDetailPageItem::pendingQueryCount() const {
    return m_treeQueries.size() + m_commentQueries.size() + (m_historyQuery ? 1 : 0) +
           (m_childQuery ? 1 : 0) + pendingBuilderCount() + m_cuts->pending();
}

void TaskDetailPageItem::dropQueries() {
    for (ActTaskGetChild* q : qAsConst(m_treeQueries))
        dropQuery(q);
    m_treeQueries.clear();
    for (ActTaskGetCmmt* q : qAsConst(m_commentQueries))
        dropQuery(q);
    m_commentQueries.clear();
    dropQuery(m_historyQuery);
    m_historyQuery = nullptr;
    dropQuery(m_childQuery);
    m_childQuery = nullptr;
    m_childTaskId.clear();
}

QJsonObject TaskDetailPageItem::makeTaskTreeJson(const QList<TaskBaseInfo>& tasks) {
    return taskTreeToJson(tasks);
}
QJsonObject TaskDetailPageItem::makeTaskHistoryJson(const QList<TaskHistoryInfo>& logs) {
    return taskHistoryToJson(logs);
}

void TaskDetailPageItem::showTask(const QString& taskId) {
    if (taskId != m_taskId) {
        clearDetailBuilders();
        dropQueries();
        m_longBodies->forget(QString());
    }
    // The page is loaded again: a cut still on its way belongs to what it showed.
    ++m_descTicket;
    ++m_commentsTicket;
    m_taskId = taskId;
    m_taskType = kUnknownType;
    m_relatedTaskId.clear();
    if (taskId.isEmpty()) {
        showNoDataInfo();
        return;
    }
    reloadPage();
    setLoadingShown(true);
    restoreUnsubmittedComment(taskId);
    loadTaskDetail(taskId, true, 0);
}

bool TaskDetailPageItem::hasEditorText() { return callPage(QStringLiteral("editorText")).toBool(); }
void TaskDetailPageItem::showNoDataInfo() { callPage(QStringLiteral("showNoDataInfo")); }
void TaskDetailPageItem::reloadPage() { callPage(QStringLiteral("reloadPage")); }

bool TaskDetailPageItem::pageShows(const char* statusFunction) {
    return callPage(QLatin1String(statusFunction)).toInt() != 0;
}

void TaskDetailPageItem::refreshPart(int kind) {
    if (m_taskId.isEmpty())
        return;
    switch (kind) {
    case RefreshAll:
        setLoadingShown(true);
        loadTaskDetail(m_taskId, true, 0);
        break;
    case RefreshInfo:
        setLoadingShown(true);
        loadTaskDetail(m_taskId, true, 1);
        break;
    case RefreshComments:
        setLoadingShown(true);
        loadTaskDetail(m_taskId, false, 2);
        break;
    case RefreshChildren:
        loadChildrenOfType(QStringLiteral("refresh"));
        break;
    case RefreshTree:
        if (pageShows("getTaskTreeStatus"))
            loadTaskTree(m_taskId);
        break;
    case RefreshHistory:
        if (pageShows("getTaskHistoryStatus"))
            loadTaskHistory();
        break;
    default:
        break;
    }
}

void TaskDetailPageItem::loadChildrenOfType(const QString& tag) {
    if (typeHasOwnChildren(m_taskType))
        loadChildTasks(m_taskId, tag);
    else if (m_taskType == 4 && !m_relatedTaskId.isEmpty())
        loadChildTasks(m_relatedTaskId, tag);
}

void TaskDetailPageItem::loadTaskDetail(const QString& taskId, bool withParent, int requestType) {
    auto* b = new TaskMakeDetailInfoJson(taskId, people(), stores(), &TaskDetailPageItem::detailResult, this);
    if (requestType == 0)
        connect(b, &TaskMakeDetailInfoJson::sigReturnTaskInfo, this, &TaskDetailPageItem::slotReturnTaskInfo);
    addDetailBuilder(b);
    b->requestTaskInfo(withParent, requestType, QString());
}

void TaskDetailPageItem::detailResult(TaskDetailInfoResult* result, void* self) {
    if (result && alive(self))
        static_cast<TaskDetailPageItem*>(self)->onTaskDetailResult(*result);
}

void TaskDetailPageItem::onTaskDetailResult(const TaskDetailInfoResult& r) {
    if (r.isSucced) {
        m_relatedTaskId = r.parentTaskId;
        const bool info = r.type == 0 || r.type == 1;
        const bool comments = r.type == 0 || r.type == 2;
        if (info && !r.json.isEmpty())
            showInfo(r.json, r.detail);
        if (comments)
            showComments(r.commentTotal, r.commentStart, r.comments, QStringLiteral("change"), QString(),
                         true);
        if (r.type == 0) {
            loadChildrenOfType(QStringLiteral("load"));
            if (pageShows("getTaskTreeStatus"))
                loadTaskTree(m_taskId);
            if (pageShows("getTaskHistoryStatus"))
                loadTaskHistory();
        }
    } else if (r.type == 0) {
        callPage(QStringLiteral("showPage"),
                 QJsonObject{{QStringLiteral("result"), true},
                             {QStringLiteral("msg"), r.msg + QStringLiteral("此 任务 数据库中未找到")}});
    }
    removeDetailBuilder(r.requestId);
    setLoadingShown(false);
}

void TaskDetailPageItem::slotReturnTaskInfo(QString title, int ttype) {
    m_taskType = ttype;
    if (typeHasOwnChildren(ttype))
        emit sigChangeMultiTaskTitle(m_taskId, title);
}

void TaskDetailPageItem::slotRefreshTaskTree() { loadTaskTree(m_taskId); }
void TaskDetailPageItem::slotGetTaskTree(QString taskid) { loadTaskTree(taskid); }
void TaskDetailPageItem::slotRefreshTaskHistory() { loadTaskHistory(); }

void TaskDetailPageItem::loadTaskTree(const QString& taskId) {
    if (taskId.isEmpty())
        return;
    for (ActTaskGetChild* q : qAsConst(m_treeQueries))
        if (q->taskId() == taskId)
            return;
    auto* q = new ActTaskGetChild();
    m_treeQueries.append(q);
    if (!q->startAsync(taskId, &TaskDetailPageItem::treeResult, this)) {
        m_treeQueries.removeOne(q);
        q->deleteLater();
    }
}

void TaskDetailPageItem::treeResult(ActTaskGetChildRsp* rsp, void* self) {
    if (rsp && alive(self))
        static_cast<TaskDetailPageItem*>(self)->onTreeResult(*rsp);
}

void TaskDetailPageItem::onTreeResult(const ActTaskGetChildRsp& rsp) {
    // Released first: a box below runs a nested event loop.
    for (int i = 0; i < m_treeQueries.size(); ++i) {
        if (m_treeQueries.at(i)->taskId() == rsp.taskId) {
            m_treeQueries.takeAt(i)->deleteLater();
            break;
        }
    }
    if (rsp.isSucced) {
        QJsonObject json = makeTaskTreeJson(rsp.list);
        if (rsp.taskId == m_taskId) {
            callPage(QStringLiteral("updateTaskTree"), json);
        } else {
            json.insert(QStringLiteral("taskid"), rsp.taskId);
            callPage(QStringLiteral("getTaskChild"), json);
        }
    } else {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("获取任务树失败: ") + rsp.msg, 1);
    }
}

void TaskDetailPageItem::loadTaskHistory() {
    if (m_historyQuery || m_taskId.isEmpty())
        return;
    m_historyQuery = new ActTaskGetHistory();
    if (!m_historyQuery->startAsync(m_taskId, &TaskDetailPageItem::historyResult, this, -1, 0)) {
        m_historyQuery->deleteLater();
        m_historyQuery = nullptr;
    }
}

void TaskDetailPageItem::historyResult(ActTaskGetHistoryRsp* rsp, void* self) {
    if (rsp && alive(self))
        static_cast<TaskDetailPageItem*>(self)->onHistoryResult(*rsp);
}

void TaskDetailPageItem::onHistoryResult(const ActTaskGetHistoryRsp& rsp) {
    if (m_historyQuery) {
        m_historyQuery->deleteLater();
        m_historyQuery = nullptr;
    }
    if (rsp.isSucced)
        callPage(QStringLiteral("updateHistoryList"), makeTaskHistoryJson(rsp.logs));
    else
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("获取任务历史失败!") + rsp.msg, 1);
}

void TaskDetailPageItem::loadChildTasks(const QString& taskId, const QString& tag) {
    if (m_childQuery)
        return;
    m_childTaskId = taskId;
    m_childQuery = new ActTaskGetChildDirect(stores());
    const int mode = getViewedUserId() == getUserId() ? 2 : 1;
    m_childQuery->startAsync(taskId, tag, mode, &TaskDetailPageItem::childResult, this);
}

void TaskDetailPageItem::childResult(ActTaskGetChildDirectRsp* rsp, void* self) {
    if (rsp && alive(self))
        static_cast<TaskDetailPageItem*>(self)->onChildResult(*rsp);
}

void TaskDetailPageItem::onChildResult(const ActTaskGetChildDirectRsp& rsp) {
    // Only the answer of the query that runs for the task shown: another task's list must not
    // reach this task's pane, nor release the query that still runs for it.
    if (!m_childQuery || rsp.taskId != m_childTaskId)
        return;
    m_childQuery->deleteLater();
    m_childQuery = nullptr;
    m_childTaskId.clear();
    if (!rsp.isSucced) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("获取子任务失败:") + rsp.msg, 1);
        return;
    }
    const QJsonObject json = childTaskListToJson(rsp.list, rsp.loadType);
    if (m_taskType == 1 || m_taskType == 6)
        callPage(QStringLiteral("updateRecycle"), json);
    else if (m_taskType == 3 || m_taskType == 4 || m_taskType == 5)
        callPage(QStringLiteral("updateMultiTask"), json);
}

void TaskDetailPageItem::slotTaskCommentScrollLoad(QString taskid, int startIndex) {
    Q_UNUSED(taskid)
    if (m_taskType == 4) {
        if (!m_relatedTaskId.isEmpty())
            loadComments(m_relatedTaskId, startIndex);
        return;
    }
    loadComments(m_taskId, startIndex);
}

void TaskDetailPageItem::loadComments(const QString& id, int start) {
    if (id.isEmpty())
        return;
    for (ActTaskGetCmmt* q : qAsConst(m_commentQueries))
        if (q->taskId() == id)
            return;
    auto* q = new ActTaskGetCmmt(stores());
    m_commentQueries.append(q);
    q->setQueryFlag(0);
    q->startAsync(id, start, 50, 2, &TaskDetailPageItem::commentResult, this);
}

void TaskDetailPageItem::commentResult(ActTaskGetCmmtRsp* rsp, void* self) {
    if (rsp && alive(self))
        static_cast<TaskDetailPageItem*>(self)->onCommentResult(*rsp);
}

void TaskDetailPageItem::onCommentResult(const ActTaskGetCmmtRsp& rsp) {
    for (int i = 0; i < m_commentQueries.size(); ++i) {
        if (m_commentQueries.at(i)->taskId() == rsp.taskId) {
            m_commentQueries.takeAt(i)->deleteLater();
            break;
        }
    }
    if (!rsp.isSucced) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("获取评论列表失败:") + rsp.msg, 1);
        return;
    }
    showComments(rsp.page.total, rsp.page.start, rsp.page.comments, QStringLiteral("scroll"), rsp.taskId,
                 false);
}

bool TaskDetailPageItem::cutBodies(const QVector<TaskBodyCuts::Body>& bodies, const quint64* ticket,
                                   const TaskBodyCuts::Done& done) {
    qint64 chars = 0;
    for (const TaskBodyCuts::Body& b : bodies)
        chars += b.html.size();
    if (chars <= kCutHereUpTo && m_cuts->pending() == 0) {
        QVector<TaskBodyCuts::Cut> cuts;
        cuts.reserve(bodies.size());
        for (const TaskBodyCuts::Body& b : bodies)
            cuts.append(TaskBodyCuts::cutNow(b));
        done(cuts);
        return true;
    }
    const quint64 asked = *ticket;
    m_cuts->start(bodies, [ticket, asked, done](const QVector<TaskBodyCuts::Cut>& cuts) {
        if (*ticket == asked)
            done(cuts);
    });
    return false;
}

void TaskDetailPageItem::putInfo(QJsonObject info, const QString& first, const LongBody::Rest& rest) {
    // With the description's first part only: the whole of a long one would cross into the page's
    // script as Base64 and be decoded there.
    QJsonObject task = info.value(QStringLiteral("task")).toObject();
    m_longBodies->putDescription(task, first, rest);
    info.insert(QStringLiteral("task"), task);
    callPage(QStringLiteral("updateTaskInfo"), info);
}

void TaskDetailPageItem::showInfo(const QJsonObject& info, const QString& detail) {
    ++m_descTicket;
    const bool cut = cutBodies({{detail, TaskLongBodies::kDescriptionChars}}, &m_descTicket,
                               [this, info](const QVector<TaskBodyCuts::Cut>& cuts) {
                                   putInfo(info, cuts.value(0).first, cuts.value(0).rest);
                               });
    if (!cut)
        putInfo(info, QString(), {});
    callPage(QStringLiteral("updateTimeLine"), info);
}

void TaskDetailPageItem::showComments(int total, int start, const QList<TaskCmmtInfo>& comments,
                                      const QString& type, const QString& taskId, bool replace) {
    if (replace)
        ++m_commentsTicket;
    QList<TaskCmmtInfo> bare = comments;
    QVector<TaskBodyCuts::Body> bodies;
    bodies.reserve(bare.size());
    for (TaskCmmtInfo& c : bare) {
        bodies.append({c.content, TaskLongBodies::kCommentChars});
        c.content.clear();
    }
    QJsonObject list = commentListToJson(total, start, bare, type);
    if (!taskId.isEmpty())
        list.insert(QStringLiteral("taskid"), taskId);
    const QJsonArray logs = list.value(QStringLiteral("logs")).toArray();
    // A long list's first screen is cut and shown on its own, the others after it: the reader
    // does not wait for the cuts of comments far below.
    const int first = TaskBodyCuts::isShort(bodies) ? int(bodies.size()) : kFirstScreenComments;
    const auto showFrom = [this, list, logs, replace](int from, int count, bool restFollows) {
        return [this, list, logs, replace, from, count, restFollows](const QVector<TaskBodyCuts::Cut>& cuts) {
            if (replace && from == 0)
                m_longBodies->forget(QStringLiteral("c:"));
            QJsonObject shown = list;
            QJsonArray part;
            for (int i = 0; i < count && from + i < logs.size(); ++i) {
                QJsonObject c = logs.at(from + i).toObject();
                const TaskBodyCuts::Cut cut = cuts.value(i);
                m_longBodies->putComment(c, cut.first, cut.rest);
                part.append(c);
            }
            shown.insert(QStringLiteral("logs"), part);
            // The comments after the first screen are added to it, not put in its place.
            if (from > 0)
                shown.insert(QStringLiteral("type"), QStringLiteral("scroll"));
            // Meanwhile the page offers no "more" of its own: it would ask for these again.
            if (restFollows)
                shown.insert(QStringLiteral("restFollows"), true);
            callPage(QStringLiteral("updateCommentList"), shown);
        };
    };
    if (first >= bodies.size()) {
        cutBodies(bodies, &m_commentsTicket, showFrom(0, int(bodies.size()), false));
        return;
    }
    cutBodies(bodies.mid(0, first), &m_commentsTicket, showFrom(0, first, true));
    cutBodies(bodies.mid(first), &m_commentsTicket, showFrom(first, int(bodies.size()) - first, false));
}

void TaskDetailPageItem::slotRefreshTask(TaskUpdateType type, QStringList taskids) {
    if (m_taskId.isEmpty() || taskids.isEmpty())
        return;
    DBTask* store = stores().taskDb();
    QString parentId;
    QStringList childIds, siblingIds;
    if (store) {
        TaskDetailInfo self;
        if (store->getTaskDetailByTaskId(m_taskId, self))
            parentId = self.parentUuid;
        QList<ActTaskListItem> children;
        store->getTaskChildList(m_taskId, children);
        for (const ActTaskListItem& c : qAsConst(children))
            childIds << c.uuid;
        if (!parentId.isEmpty()) {
            QList<ActTaskListItem> siblings;
            store->getTaskChildList(parentId, siblings);
            for (const ActTaskListItem& c : qAsConst(siblings))
                siblingIds << c.uuid;
        }
    }
    for (const QString& id : qAsConst(taskids)) {
        if (id.isEmpty())
            continue;
        if (id == m_taskId) {
            if (type == TASK_UPDATE_DATA) {
                refreshPart(RefreshInfo);
                refreshPart(RefreshTree);
                refreshPart(RefreshHistory);
                if (m_taskType == 4)
                    refreshPart(RefreshChildren);
            } else if (type == TASK_UPDATE_COMMENT) {
                refreshPart(RefreshComments);
            }
            return;
        }
        if (!parentId.isEmpty() && id == parentId) {
            if (type == TASK_UPDATE_DATA) {
                refreshPart(RefreshInfo);
                refreshPart(RefreshTree);
            } else if (type == TASK_UPDATE_COMMENT && m_taskType == 4) {
                refreshPart(RefreshComments);
            }
            return;
        }
        if (childIds.contains(id)) {
            if (type == TASK_UPDATE_DATA) {
                refreshPart(RefreshTree);
                if (typeHasOwnChildren(m_taskType))
                    refreshPart(RefreshChildren);
            }
            return;
        }
        if (siblingIds.contains(id)) {
            if (type == TASK_UPDATE_DATA && m_taskType == 4)
                refreshPart(RefreshChildren);
            return;
        }
    }
}

void TaskDetailPageItem::slotPageHasSetUnSubmitAttachComment(QString taskid) {
    if (isCommentAttachMode() && attachUploadWidget() && taskid == m_taskId) {
        attachUploadWidget()->deleteLater();
        setAttachUploadWidget(nullptr);
    }
}
