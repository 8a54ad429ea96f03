#pragma once
// Takes a task's edit lock, then reads the task's detail (store first). When the detail cannot
// be read the lock is given up again before the failure is reported. One report per accepted
// start.

#include "api/TaskRecords.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetLock.h"
#include "task/actions/ActTaskReleaseLock.h"

class UserStoreSource;

struct ActTaskGetLockDetailRsp {
    QString msg;
    bool isSucced = false;
    TaskDetailInfo task;
    QString lockKey;
};

class ActTaskGetLockDetail : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskGetLockDetailRsp* rsp, void* userData);

    // Its queries read and write the task store of `stores`, which outlive it.
    explicit ActTaskGetLockDetail(UserStoreSource& stores);
    bool startAsync(const QString& taskId, Callback callback, void* userData);

private:
    void OnFinished(ActTaskGetLockDetailRsp* rsp);
    static void ActTaskGetLockCb(ActTaskGetLockRsp* rsp, void* me);
    static void ActTaskGetDetailCb(ActTaskGetDetailRsp* rsp, void* me);
    static void ActTaskReleaseLockCb(ActTaskReleaseLockRsp* rsp, void* me);
    void failWith(const QString& msg);

    QString m_taskId;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    ActTaskGetLock m_lock;
    ActTaskGetDetail m_detail;
    ActTaskReleaseLock m_release;
    QString m_lockKey;
    int m_lockStatus = 0;
    QString m_lockerId;
    QString m_detailMsg;
};
