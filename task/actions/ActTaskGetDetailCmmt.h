#pragma once
// A task's detail, then the first page of its comments, then the lock holder when the task is
// locked: one report, the first failure or the whole result.

#include "api/TaskRecords.h"
#include "task/actions/ActTaskGetCmmt.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetLockInfo.h"

class UserStoreSource;

struct ActTaskGetDetailCmmtRsp {
    bool isSucced = false;
    QString msg;
    TaskDetailInfo task;
    CommentPage page;
};

class ActTaskGetDetailCmmt : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskGetDetailCmmtRsp* rsp, void* userData);
    static constexpr int kFirstPageSize = 50;

    // Its queries read and write the task store of `stores`, which outlive it.
    explicit ActTaskGetDetailCmmt(UserStoreSource& stores);
    void startAsync(const QString& taskId, int mode, Callback callback, void* userData);
    void cancel();

private:
    void OnFinished();
    static void ActTaskGetDetailCb(ActTaskGetDetailRsp* rsp, void* me);
    static void ActTaskGetCmmtCb(ActTaskGetCmmtRsp* rsp, void* me);
    void lockInfoStep();
    static void ActTaskGetLockInfoCb(ActTaskGetLockInfoRsp* rsp, void* me);

    QString m_taskId;
    int m_mode = SourceLocal;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    ActTaskGetDetail m_detail;
    ActTaskGetCmmt m_cmmt;
    ActTaskGetLockInfo m_lockInfo;
    ActTaskGetDetailCmmtRsp m_rsp;
};
