#pragma once
// Takes a task's edit lock: the server answers with the current task and the lock key, and the
// task is written to the task store. A lock granted with a task that cannot be accepted (not
// readable, or of another company) is given up again before the failure is reported.

#include "api/TaskRecords.h"
#include "task/actions/ActTaskReleaseLock.h"
#include "task/actions/TaskQueryAction.h"

class UserStoreSource;

struct ActTaskGetLockRsp {
    bool isSucced = false;
    QString msg;
    TaskDetailInfo task;
    QString lockKey;
};

class ActTaskGetLock : public TaskQuery<ActTaskGetLockRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetLock(UserStoreSource& stores);
    // False while a request runs.
    bool startAsync(const QString& taskId, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override;
    void report() override;

private:
    UserStoreSource& m_stores;
    static void released(ActTaskReleaseLockRsp* rsp, void* me);

    QString m_refusedKey; // the key of a granted lock whose task was refused
    ActTaskReleaseLock m_release;
};
