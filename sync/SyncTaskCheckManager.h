#pragma once
// Reconciles the task store with the server after a task sync ended well: compares the stored
// task count with the server's for the same version and, when they differ, collects the server's
// task ids in pages of 500, removes the stored tasks the server no longer lists and fetches the
// missing ones one after another. Lives on the GUI thread; start and stop may be called from any
// thread and run there.

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>

#include "im/sync/SyncTypes.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskSyncCheck.h"

class UserStoreSource;

class SyncTaskCheckManager : public QObject {
    Q_OBJECT
public:
    // Checks the task store of `stores`, which outlive it.
    explicit SyncTaskCheckManager(UserStoreSource& stores);
    ~SyncTaskCheckManager() override;

    void start();
    void stop();
    // Tasks that reached the store through the check, for their whole comment lists. Empty: none.
    void setNewTaskReceiver(std::function<void(const QStringList&)> fn) { m_newTasks = std::move(fn); }

signals:
    void sig_syncFinish(ESyncType type, QStringList& taskIds);
    void sig_syncCheckFinish();

public slots:
    void slot_startSyncTaskDetail();

private:
    UserStoreSource& m_stores;
    static void onTotalCheckReply(ActTaskSyncCheckRsp* rsp, void* userData);
    static void onPageCheckReply(ActTaskSyncCheckRsp* rsp, void* userData);
    static void onTaskDetail(ActTaskGetDetailRsp* rsp, void* userData);
    void startHere();
    void stopHere();
    void reset();
    void endCheck();
    void handleTotalReply(const ActTaskSyncCheckRsp& rsp);
    void handlePageReply(const ActTaskSyncCheckRsp& rsp);

    bool m_bStopped = false;
    int m_nCheckVersion = -1;
    int m_nServerTotal = 0;
    int m_nLocalTotal = 0;
    QStringList m_serverTaskIds;
    QStringList m_idsToFetch;
    ActTaskSyncCheck m_actTotalCheck;
    ActTaskSyncCheck m_actPageCheck;
    ActTaskGetDetail m_actTaskDetail;
    std::function<void(const QStringList&)> m_newTasks;
};
