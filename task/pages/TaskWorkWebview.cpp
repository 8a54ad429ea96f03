#include "task/pages/TaskWorkWebview.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QUrl>

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "storage/UserStoreSource.h"
#include "task/pages/TaskLongBodies.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskMakeModifyInfoJson.h"
#include "task/pages/TaskPageNetworkAccess.h"
#include "task/pages/TaskPageTypes.h"
#include "task/pages/TaskTabItemGetList.h"
#include "task/store/DBTask.h"
#include "ui/frame/MessageBoxes.h"
#include "web/PageRequestDispatcher.h"
#include "web/PageRequests.h"
#include "web/PageScript.h"
#include "web/WebOrigin.h"

TaskWorkWebview::TaskWorkWebview(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                                 QWidget* parent)
    : WorkWebView(deps, parent), m_people(people), m_stores(stores) {
    // Descriptions and comments name pictures anywhere: only the service's hosts are asked.
    page()->setNetworkAccessManager(new TaskPageNetworkAccess(this));
    setPasteEnabled(true);
    PageRequestDispatcher* js = htmlJs();
    connect(js, &PageRequestDispatcher::sigHttpAgentFinished, this, &TaskWorkWebview::slotHttpAgentFinished);
    connect(js, &PageRequestDispatcher::sigGetTaskOperation, this, &TaskWorkWebview::slotGetTaskOperation);
    connect(js, &PageRequestDispatcher::sigTaskScrollLoadMore, this, &TaskWorkWebview::sigTaskScrollLoadMore);
    connect(js, &PageRequestDispatcher::sigRefreshTaskPage, this, &TaskWorkWebview::sigRefreshTaskDetail);
    connect(js, &PageRequestDispatcher::sigViewTaskModifyDetail, this,
            &TaskWorkWebview::slotViewTaskModifyDetail);
    connect(js, &PageRequestDispatcher::sigGetTaskChildren, this, &TaskWorkWebview::slotGetTaskChildren);
    connect(js, &PageRequestDispatcher::sigCreateNewTask, this, &TaskWorkWebview::sigCreateNewTask);
    connect(js, &PageRequestDispatcher::sigSetTaskRead, this, &TaskWorkWebview::sigSetTaskRead);
    connect(js, &PageRequestDispatcher::sigSortTaskList, this, &TaskWorkWebview::sigSortTaskList);
    connect(js, &PageRequestDispatcher::sigSwitchTaskList, this, &TaskWorkWebview::sigSwitchTaskList);
    installEventFilter(this);
}

TaskWorkWebview::~TaskWorkWebview() {
    clearDetailBuilders();
    for (TaskMakeModifyInfoJson* b : qAsConst(m_modifyBuilders)) {
        b->cancel();
        b->deleteLater();
    }
    m_modifyBuilders.clear();
}

QString TaskWorkWebview::templateDir() {
    return QDir(WebOrigin::programDir()).filePath(QStringLiteral("tasktemplate")) + QLatin1Char('/');
}

QString TaskWorkWebview::pageUrl(int pageType, const QString& query) {
    QString file;
    switch (pageType) {
    case TaskPageList:
        file = QStringLiteral("list.html");
        break;
    case TaskPageDetail:
        file = QStringLiteral("tasks.html");
        break;
    case TaskPageSearch:
        file = QStringLiteral("search.html");
        break;
    default:
        break;
    }
    return QUrl::fromLocalFile(templateDir() + file).toString(QUrl::FullyEncoded) + query;
}

void TaskWorkWebview::loadPage(int pageType, const QString& query) {
    m_pageType = pageType;
    // Published as the page loads: made now, before it.
    if (pageType == TaskPageDetail)
        bodyRests();
    loadUrl(pageUrl(pageType, query));
}

TaskLongBodies* TaskWorkWebview::bodyRests() {
    // A detail page item makes its own for its description and comments: one object per page.
    if (auto* own = findChild<TaskLongBodies*>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new TaskLongBodies(page()->mainFrame(), this);
}

QVariant TaskWorkWebview::callPage(const QString& function, const QJsonObject& object) {
    return callPage(function, PageScript::compactJson(object));
}

QVariant TaskWorkWebview::callPage(const QString& function, const QString& text) {
    if (m_fakePage)
        return m_fakePage(function, text);
    return callJsFunction(function, text);
}

QVariant TaskWorkWebview::evalPage(const QString& script) {
    if (m_fakePage)
        return m_fakePage(QStringLiteral("eval"), script);
    // Every script evaluated here asks for a value: queued for the load, its answer would be lost.
    if (!isLoaded())
        return QVariant();
    return evaluateJs(script);
}

void TaskWorkWebview::setLoadingShown(bool on) {
    callPage(QStringLiteral("getLoading"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void TaskWorkWebview::requestTaskJson(const QString& taskId, int mode, int requestType,
                                      const QString& extra) {
    Q_UNUSED(mode)
    auto* b = new TaskMakeDetailInfoJson(taskId, m_people, m_stores, &TaskWorkWebview::taskJsonReady, this);
    addDetailBuilder(b);
    b->requestTaskInfo(true, requestType, extra);
}

void TaskWorkWebview::addDetailBuilder(TaskMakeDetailInfoJson* builder) { m_detailBuilders.append(builder); }

void TaskWorkWebview::removeDetailBuilder(const QString& requestId) {
    for (int i = 0; i < m_detailBuilders.size(); ++i) {
        if (m_detailBuilders.at(i)->requestId() == requestId) {
            TaskMakeDetailInfoJson* b = m_detailBuilders.takeAt(i);
            b->cancelAll();
            b->deleteLater();
            return;
        }
    }
}

void TaskWorkWebview::clearDetailBuilders() {
    const QList<TaskMakeDetailInfoJson*> builders = m_detailBuilders;
    m_detailBuilders.clear();
    for (TaskMakeDetailInfoJson* b : builders) {
        b->cancelAll();
        b->deleteLater();
    }
}

void TaskWorkWebview::taskJsonReady(TaskDetailInfoResult* result, void* self) {
    if (result && self)
        static_cast<TaskWorkWebview*>(self)->onTaskJsonReady(*result);
}

void TaskWorkWebview::slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp) {
    qvLog(LogName::Info)
        ->print(3, "taskwork submit:taskid = %s, action = %s, pagetype = %s, isSuccess = %d(非0成功)",
                rsp.taskId.toUtf8().constData(), rsp.action.toUtf8().constData(),
                rsp.pageType.toUtf8().constData(), rsp.isSucced ? 1 : 0);
    const QJsonObject o{{QStringLiteral("action"), rsp.action},
                        {QStringLiteral("url"), rsp.url},
                        {QStringLiteral("taskid"), rsp.taskId},
                        {QStringLiteral("page"), rsp.pageType},
                        {QStringLiteral("replydata"), PageRequests::agentReply(rsp)}};
    callPage(QStringLiteral("getResult"), o);
    if (rsp.isSucced && (rsp.pageType == QLatin1String("detail") || rsp.pageType == QLatin1String("list")) &&
        rsp.action == QLatin1String("COMMENT")) {
        qvLog(LogName::Info)
            ->print(3, "enter delUnSubmitComment: taskid = %s\n", rsp.taskId.toUtf8().constData());
        deleteSavedComment(rsp.taskId);
        clearSubmittedComment(rsp.taskId);
    }
}

void TaskWorkWebview::slotGetTaskOperation(QString taskid, QString page, QString redpoint) {
    requestTaskJson(taskid, 1, 6, page + QLatin1Char('|') + redpoint);
}

void TaskWorkWebview::onTaskJsonReady(const TaskDetailInfoResult& result) {
    if (result.type == 6) {
        QJsonObject o = result.json;
        const QStringList parts = result.param.split(QLatin1Char('|'));
        o.insert(QStringLiteral("page"), parts.value(0));
        o.insert(QStringLiteral("redPoint"), parts.value(1));
        o.insert(QStringLiteral("box"), parts.size() > 2 ? parts.at(2) : QString());
        QJsonObject last;
        if (parts.value(1) == QLatin1String("visible") && result.hasLastHistory) {
            last.insert(QStringLiteral("content"), result.lastHistory.content);
            if (Im_UserListManager* hub = Im_UserListManager::instance())
                if (const Im_UserItemData* u = hub->getUserItem(result.lastHistory.creatorId))
                    last.insert(QStringLiteral("contentName"), u->name());
            last.insert(QStringLiteral("createDate"),
                        result.lastHistory.createDate.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        }
        o.insert(QStringLiteral("lastOperate"), last);
        callPage(QStringLiteral("getOperate"), o);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigTaskReaded(QStringList{result.taskId.isEmpty() ? QString() : result.taskId});
    }
    removeDetailBuilder(result.requestId);
}

void TaskWorkWebview::slotGetTaskChildren(QString taskId) {
    QList<ActTaskListItem> children;
    if (DBTask* store = m_stores.taskDb())
        store->getTaskChildList(taskId, children);
    QJsonArray list;
    for (const ActTaskListItem& c : qAsConst(children))
        if (c.groupType == 4)
            list.append(TaskTabItemGetList::makeTaskItemJson(c));
    callPage(QStringLiteral("insertTaskChildren"),
             QJsonObject{{QStringLiteral("taskId"), taskId}, {QStringLiteral("list"), list}});
}

void TaskWorkWebview::slotViewTaskModifyDetail(QString taskid, QString version, QString pId, QString page) {
    if (m_modifyBuilders.contains(taskid))
        return;
    auto* b = new TaskMakeModifyInfoJson(taskid, version, pId, page, m_stores);
    m_modifyBuilders.insert(taskid, b);
    b->viewTaskModifyDetail(&TaskWorkWebview::modifyDetailReady, this);
}

void TaskWorkWebview::modifyDetailReady(TaskModifyInfoResult* result, void* self) {
    if (result && self)
        static_cast<TaskWorkWebview*>(self)->onModifyDetailReady(*result);
}

void TaskWorkWebview::onModifyDetailReady(const TaskModifyInfoResult& result) {
    if (result.isSucced) {
        // Under the name the page's control asks for it by.
        bodyRests()->keep(QStringLiteral("modify"), result.detailRest);
        const QVariant shown = callPage(QStringLiteral("showModifyDetail"), result.json);
        if (shown.type() == QVariant::Bool && !shown.toBool())
            bodyRests()->keep(QStringLiteral("modify"), LongBody::Rest());
    } else {
        execCloseBox(this, QStringLiteral("获取修改信息"), QStringLiteral("获取修改信息失败：") + result.msg,
                     1);
    }
    removeModifyBuilder(result.taskid);
}

void TaskWorkWebview::removeModifyBuilder(const QString& taskId) {
    if (TaskMakeModifyInfoJson* b = m_modifyBuilders.take(taskId))
        b->deleteLater();
}

bool TaskWorkWebview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5 &&
        m_pageType != TaskPageSearch) {
        emit sigRefreshForF5();
        return true;
    }
    return WorkWebView::eventFilter(watched, event);
}
