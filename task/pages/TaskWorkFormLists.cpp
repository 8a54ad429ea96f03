// The five lists of the task work page: loads, tab switches, orders, paging, refreshes, read
// marks and unread numbers.
#include "task/pages/TaskWorkForm.h"

#include <QHash>
#include <QJsonObject>
#include <QUuid>

#include "api/FocusScroll.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "storage/UserStoreSource.h"
#include "task/actions/ActTaskRead.h"
#include "task/actions/ActTaskReadAll.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskTabItemGetList.h"
#include "task/store/DBTask.h"

QHash<const void*, TaskWorkForm*>& taskWorkRequestOwners();

void TaskWorkForm::showList(int kind, const QString& type, const QList<ActTaskListItem>& items, int total) {
    m_listPage->callPage(QStringLiteral("getList"),
                         TaskTabItemGetList::makeTaskListJson(kind, type, m_vuid, items, total));
}

void TaskWorkForm::updateUnreadNumbers() {
    if (!ownLists())
        return;
    int n[kKinds] = {};
    if (DBTask* store = m_stores.taskDb())
        for (int kind : TaskListNames::kWalkOrder)
            store->getTaskNumOfCmmtNew(kind, n[kind]);
    m_listPage->callPage(QStringLiteral("updateUnReadNumBatch"),
                         QJsonObject{{QStringLiteral("responsible"), n[TASK_LIST_CHARGE_BY_ME]},
                                     {QStringLiteral("attention"), n[TASK_LIST_FOLLOW_BY_ME]},
                                     {QStringLiteral("notice"), n[TASK_LIST_COPY_TO_ME]},
                                     {QStringLiteral("finish"), n[TASK_LIST_FINISH]},
                                     {QStringLiteral("submit"), n[TASK_LIST_SUBMIT_BY_ME]}});
    int sum = 0;
    for (int v : n)
        sum += v;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigTaskUnreadNumUpdated(sum);
}

void TaskWorkForm::loadList(int kind, int start, int count, int dataType) {
    if (kind < 0 || kind >= kKinds || m_listLoaders[kind])
        return;
    auto* loader = new TaskTabItemGetList(m_stores);
    m_listLoaders[kind] = loader;
    connect(loader, &TaskTabItemGetList::sigSubordinateTaskListEnd, this,
            &TaskWorkForm::slotSubordinateTaskListEnd);
    loader->startAsync(m_vuid, kind, m_sortType, start, count, dataType);
}

void TaskWorkForm::loadAllLists() {
    updateUnreadNumbers();
    for (int kind : TaskListNames::kWalkOrder)
        loadList(kind, 0, kPageSize, DataInit);
}

void TaskWorkForm::refreshAllLists(bool reload) {
    updateUnreadNumbers();
    for (int kind : TaskListNames::kWalkOrder) {
        if (reload)
            loadList(kind, 0, kPageSize, DataReload);
        else
            loadList(kind, 0, qMax(int(m_taskLists[kind].size()), kPageSize), DataRefresh);
    }
}

void TaskWorkForm::slotSubordinateTaskListEnd(QString userId, int type, int loadType,
                                              QList<ActTaskListItem> taskList, int total) {
    QObject* from = sender();
    for (TaskTabItemGetList*& loader : m_listLoaders) {
        if (loader && loader == from) {
            loader->deleteLater();
            loader = nullptr;
        }
    }
    if (userId != m_vuid || type < 0 || type >= kKinds)
        return;
    if (loadType != DataScroll)
        m_taskLists[type].clear();
    m_taskLists[type].append(taskList);
    m_totals[type] = total;
    if (loadType == DataReload)
        m_focusTaskIds[type] = taskList.isEmpty() ? QString() : taskList.first().uuid;
    if (type == m_curListType) {
        const QString f = m_focusTaskIds[type];
        switch (loadType) {
        case DataInit:
            showList(type, QStringLiteral("load"), taskList, total);
            break;
        case DataReload:
            showList(type, QStringLiteral("load"), taskList, total);
            setFocusScroll(f, 0);
            m_detailPage->showTask(f);
            break;
        case DataRefresh:
            showList(type, QStringLiteral("load"), taskList, total);
            setFocusScroll(f, -1);
            break;
        case DataScroll:
            showList(type, QStringLiteral("scroll"), taskList, total);
            setFocusScroll(f, -1);
            break;
        default:
            break;
        }
    }
    if (type == TASK_LIST_CHARGE_BY_ME)
        m_listPage->callPage(QStringLiteral("updateTaskNum"),
                             QJsonObject{{QStringLiteral("responsible"), total}});
}

void TaskWorkForm::slotTaskTabTryToSelect(QString listType) {
    const int k = TaskListNames::kindOfTab(listType);
    if (k < 0)
        return;
    const QList<ActTaskListItem> items = m_taskLists[k];
    const int total = m_totals[k];
    const QString f = m_focusTaskIds[k];
    const int s = m_scrollPos[k];
    if (!showTaskInDetail(f))
        return;
    saveScrollPosition();
    m_curListType = k;
    showList(k, QStringLiteral("load"), items, total);
    setFocusScroll(f, s);
}

void TaskWorkForm::saveScrollPosition() {
    QString focus;
    int scroll = 0;
    parseFocusScroll(m_listPage->evalPage(QStringLiteral("getFocusScroll(0,1)")).toString(), &focus, &scroll);
    m_scrollPos[m_curListType] = scroll;
}

void TaskWorkForm::slotTaskScrollLoadMore(int total) {
    loadList(m_curListType, total, kPageSize, DataScroll);
}

void TaskWorkForm::slotSortTaskList(QString sortType) {
    const int value = TaskListNames::sortTypeOfKey(sortType);
    if (value < 0)
        return;
    m_sortType = value;
    refreshAllLists(false);
}

void TaskWorkForm::slotViewOtherTask(QString vuid) {
    if (m_detailPage->hasEditorText()) {
        m_detailPage->saveUnsubmittedComment();
        if (!m_detailPage->confirmSwitchWithUnsubmittedComment())
            return;
    }
    m_vuid = vuid;
    setViewedUserId(vuid);
    m_curListType = TASK_LIST_CHARGE_BY_ME;
    for (int kind = 0; kind < kKinds; ++kind) {
        m_focusTaskIds[kind].clear();
        m_scrollPos[kind] = 0;
        m_totals[kind] = 0;
        m_taskLists[kind].clear();
    }
    m_listPage->callPage(QStringLiteral("updateUnReadNumBatch"),
                         QJsonObject{{QStringLiteral("responsible"), 0},
                                     {QStringLiteral("attention"), 0},
                                     {QStringLiteral("notice"), 0},
                                     {QStringLiteral("finish"), 0},
                                     {QStringLiteral("submit"), 0}});
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigTaskUnreadNumUpdated(0);
    refreshAllLists(true);
}

void TaskWorkForm::slotReadAllBtnClick() {
    if (!ownLists())
        return;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigTaskListReaded(ETaskListType(m_curListType));
}

void TaskWorkForm::slotRefreshTaskListForSync() {
    if (ownLists())
        refreshAllLists(false);
}

void TaskWorkForm::slotRefreshTaskListForOther() {
    if (!ownLists())
        refreshAllLists(false);
}

void TaskWorkForm::slotTaskReaded(QStringList taskids) {
    if (!ownLists())
        return;
    for (const QString& id : qAsConst(taskids)) {
        if (id.isEmpty())
            continue;
        const QString key = QUuid::createUuid().toString();
        auto* a = new ActTaskRead();
        a->setRequestKey(key);
        m_readRequests.insert(key, a);
        taskWorkRequestOwners().insert(a, this);
        if (!a->startAsync(id, &TaskWorkForm::taskReadCallback, a)) {
            m_readRequests.remove(key);
            taskWorkRequestOwners().remove(a);
            a->deleteLater();
        }
    }
}

void TaskWorkForm::taskReadCallback(ActTaskReadRsp* rsp, void* action) {
    if (TaskWorkForm* page = taskWorkRequestOwners().value(action); page && rsp)
        page->onTaskReadResult(*rsp);
}

void TaskWorkForm::onTaskReadResult(const ActTaskReadRsp& rsp) {
    if (ActTaskRead* a = m_readRequests.take(rsp.requestKey)) {
        taskWorkRequestOwners().remove(a);
        a->deleteLater();
    }
    if (!rsp.isSucced)
        return;
    QStringList ids{rsp.taskId};
    ids << rsp.readIds;
    QStringList changed;
    if (DBTask* store = m_stores.taskDb())
        store->setTaskReaded(ids, changed);
    applyReadChanges(changed);
}

void TaskWorkForm::applyReadChanges(const QStringList& changed) {
    if (!ownLists() || changed.isEmpty())
        return;
    for (const QString& id : changed) {
        clearNewFlagInLists(id);
        if (isTaskInCurrentList(id))
            m_listPage->callPage(QStringLiteral("setTaskRead"), id);
    }
    updateUnreadNumbers();
}

void TaskWorkForm::slotTaskReadedPush(QStringList taskids) {
    QStringList changed;
    if (DBTask* store = m_stores.taskDb())
        store->setTaskReaded(taskids, changed);
    applyReadChanges(changed);
}

void TaskWorkForm::clearNewFlagInLists(const QString& id) {
    if (!ownLists())
        return;
    for (QList<ActTaskListItem>& list : m_taskLists) {
        for (ActTaskListItem& item : list) {
            if (item.uuid == id) {
                item.newStatus = false;
                break;
            }
        }
    }
}

bool TaskWorkForm::isTaskInCurrentList(const QString& id) const {
    for (const ActTaskListItem& item : m_taskLists[m_curListType])
        if (item.uuid == id)
            return true;
    return false;
}

void TaskWorkForm::slotTaskListReaded(ETaskListType listType) {
    const int kind = int(listType);
    if (m_readAllRequests.contains(kind))
        return;
    auto* a = new ActTaskReadAll();
    m_readAllRequests.insert(kind, a);
    taskWorkRequestOwners().insert(a, this);
    if (!a->startAsync(kind, &TaskWorkForm::taskListReadCallback, a)) {
        m_readAllRequests.remove(kind);
        taskWorkRequestOwners().remove(a);
        a->deleteLater();
    }
}

void TaskWorkForm::taskListReadCallback(ActTaskReadAllRsp* rsp, void* action) {
    if (TaskWorkForm* page = taskWorkRequestOwners().value(action); page && rsp)
        page->onTaskListReadResult(*rsp);
}

void TaskWorkForm::onTaskListReadResult(const ActTaskReadAllRsp& rsp) {
    if (ActTaskReadAll* a = m_readAllRequests.take(rsp.listKind)) {
        taskWorkRequestOwners().remove(a);
        a->deleteLater();
    }
    if (!rsp.isSucced)
        return;
    if (DBTask* store = m_stores.taskDb())
        store->setAllTaskReaded(rsp.listKind);
    if (ownLists())
        refreshAllLists(false);
}

void TaskWorkForm::slotTaskListReadedPush(QString listType) {
    const int kind = TaskListNames::kindOfWireName(listType);
    if (kind < 0)
        return;
    if (DBTask* store = m_stores.taskDb())
        store->setAllTaskReaded(kind);
    if (ownLists())
        refreshAllLists(false);
}
