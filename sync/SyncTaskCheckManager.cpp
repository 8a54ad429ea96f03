#include "sync/SyncTaskCheckManager.h"

#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

namespace {
constexpr int kIdPage = 500;
} // namespace

SyncTaskCheckManager::SyncTaskCheckManager(UserStoreSource& stores)
    : m_stores(stores), m_actTaskDetail(stores) {
    m_actTotalCheck.setCallback(&SyncTaskCheckManager::onTotalCheckReply, this);
    m_actPageCheck.setCallback(&SyncTaskCheckManager::onPageCheckReply, this);
}

SyncTaskCheckManager::~SyncTaskCheckManager() { stopHere(); }

void SyncTaskCheckManager::start() {
    QMetaObject::invokeMethod(
        this, [this] { startHere(); }, Qt::AutoConnection);
}

void SyncTaskCheckManager::stop() {
    QMetaObject::invokeMethod(
        this, [this] { stopHere(); }, Qt::AutoConnection);
}

void SyncTaskCheckManager::reset() {
    m_nCheckVersion = -1;
    m_serverTaskIds.clear();
    m_idsToFetch.clear();
    m_nServerTotal = 0;
    m_nLocalTotal = 0;
}

void SyncTaskCheckManager::startHere() {
    reset();
    m_bStopped = false;
    DBTask* store = m_stores.taskDb();
    m_nCheckVersion = store ? store->getTaskVersion() : -1;
    m_nLocalTotal = store ? store->getTaskTotalNum() : -1;
    m_actTotalCheck.requestPage(m_nCheckVersion, 0, 0);
}

void SyncTaskCheckManager::stopHere() {
    m_bStopped = true;
    m_actTotalCheck.cancel();
    m_actPageCheck.cancel();
    m_actTaskDetail.cancel();
    reset();
}

void SyncTaskCheckManager::endCheck() {
    reset();
    emit sig_syncCheckFinish();
}

void SyncTaskCheckManager::onTotalCheckReply(ActTaskSyncCheckRsp* rsp, void* userData) {
    auto* me = static_cast<SyncTaskCheckManager*>(userData);
    if (me && rsp && !me->m_bStopped)
        me->handleTotalReply(*rsp);
}

void SyncTaskCheckManager::onPageCheckReply(ActTaskSyncCheckRsp* rsp, void* userData) {
    auto* me = static_cast<SyncTaskCheckManager*>(userData);
    if (me && rsp && !me->m_bStopped)
        me->handlePageReply(*rsp);
}

void SyncTaskCheckManager::handleTotalReply(const ActTaskSyncCheckRsp& rsp) {
    if (rsp.isSucced) {
        m_nServerTotal = rsp.total;
        qvLog()->print(3, "[Sync] syncRspHandle ESyncType_TaskCheckTotal localTotal=%d serverTotal=%d",
                       m_nLocalTotal, m_nServerTotal);
        if (m_nServerTotal != m_nLocalTotal) {
            m_actPageCheck.requestPage(m_nCheckVersion, 0, kIdPage);
            return;
        }
    }
    endCheck();
}

void SyncTaskCheckManager::handlePageReply(const ActTaskSyncCheckRsp& rsp) {
    if (!rsp.isSucced) {
        endCheck();
        return;
    }
    m_serverTaskIds.append(rsp.taskIds);
    if (rsp.taskIds.size() >= kIdPage) {
        m_actPageCheck.requestPage(m_nCheckVersion, int(m_serverTaskIds.size()), kIdPage);
        return;
    }
    if (m_nServerTotal != m_serverTaskIds.size()) {
        qvLog()->print(3, "[Sync] syncRspHandle ESyncType_TaskCheck serverTotal %d != getToCheck %d",
                       m_nServerTotal, int(m_serverTaskIds.size()));
        endCheck();
        return;
    }
    QStringList removed;
    QStringList missing;
    DBTask* store = m_stores.taskDb();
    if (!store || !store->syncTaskCheck(m_serverTaskIds, m_nCheckVersion, &removed, &missing)) {
        endCheck();
        return;
    }
    if (!removed.isEmpty())
        emit sig_syncFinish(ESyncType_TaskDel, removed);
    m_idsToFetch = missing;
    if (m_idsToFetch.isEmpty()) {
        endCheck();
        return;
    }
    if (m_newTasks)
        m_newTasks(m_idsToFetch);
    slot_startSyncTaskDetail();
}

void SyncTaskCheckManager::slot_startSyncTaskDetail() {
    if (m_idsToFetch.isEmpty()) {
        endCheck();
        return;
    }
    m_actTaskDetail.startAsync(m_idsToFetch.takeFirst(), 1, &SyncTaskCheckManager::onTaskDetail, this);
}

void SyncTaskCheckManager::onTaskDetail(ActTaskGetDetailRsp* rsp, void* userData) {
    auto* me = static_cast<SyncTaskCheckManager*>(userData);
    if (!me || !rsp || me->m_bStopped)
        return;
    if (rsp->isSucced) {
        if (DBTask* store = me->m_stores.taskDb())
            store->addOrUpdateTask(rsp->detail);
        QStringList one{rsp->detail.uuid.isEmpty() ? rsp->taskId : rsp->detail.uuid};
        emit me->sig_syncFinish(ESyncType_Task, one);
    }
    if (me->m_idsToFetch.isEmpty())
        me->endCheck();
    else
        QMetaObject::invokeMethod(me, &SyncTaskCheckManager::slot_startSyncTaskDetail, Qt::QueuedConnection);
}
