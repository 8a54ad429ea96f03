#include "task/actions/ActTaskGetLockDetail.h"

#include "app/FileLogger.h"

namespace {
void logLockStep(const char* step, bool ok, const QString& msg) {
    const QByteArray line = QByteArray("[Action] ActTaskGetLockDetail ") + step + " isSucced=%d msg=%s";
    qvLog(LogName::Info)->print(3, line.constData(), ok ? 1 : 0, msg.toUtf8().constData());
}
} // namespace

ActTaskGetLockDetail::ActTaskGetLockDetail(UserStoreSource& stores) : m_lock(stores), m_detail(stores) {}

bool ActTaskGetLockDetail::startAsync(const QString& taskId, Callback callback, void* userData) {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetLockDetail startAsync taskId=%s", taskId.toUtf8().constData());
    m_taskId = taskId;
    m_callback = callback;
    m_userData = userData;
    return m_lock.startAsync(taskId, &ActTaskGetLockDetail::ActTaskGetLockCb, this);
}

void ActTaskGetLockDetail::failWith(const QString& msg) {
    ActTaskGetLockDetailRsp rsp;
    rsp.msg = msg;
    OnFinished(&rsp);
}

void ActTaskGetLockDetail::ActTaskGetLockCb(ActTaskGetLockRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetLockDetail*>(me);
    if (!self)
        return;
    logLockStep("ActTaskGetLockCb", rsp->isSucced, rsp->msg);
    if (!rsp->isSucced) {
        self->failWith(rsp->msg);
        return;
    }
    self->m_lockKey = rsp->lockKey;
    self->m_lockStatus = rsp->task.lockStatus;
    self->m_lockerId = rsp->task.lockerId;
    self->m_detail.startAsync(self->m_taskId, SourceLocalFirst, &ActTaskGetLockDetail::ActTaskGetDetailCb,
                              self);
}

void ActTaskGetLockDetail::ActTaskGetDetailCb(ActTaskGetDetailRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetLockDetail*>(me);
    if (!self)
        return;
    logLockStep("ActTaskGetDetailCb", rsp->isSucced, rsp->msg);
    if (rsp->isSucced) {
        ActTaskGetLockDetailRsp out;
        out.isSucced = true;
        out.task = rsp->detail;
        out.task.lockStatus = self->m_lockStatus;
        out.task.lockerId = self->m_lockerId;
        out.lockKey = self->m_lockKey;
        self->OnFinished(&out);
        return;
    }
    self->m_detailMsg = rsp->msg;
    if (!self->m_release.startAsync(self->m_taskId, self->m_lockKey,
                                    &ActTaskGetLockDetail::ActTaskReleaseLockCb, self))
        self->failWith(self->m_detailMsg);
}

void ActTaskGetLockDetail::ActTaskReleaseLockCb(ActTaskReleaseLockRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetLockDetail*>(me);
    if (!self)
        return;
    logLockStep("ActTaskReleaseLockCb", rsp->isSucced, rsp->msg);
    self->failWith(self->m_detailMsg);
}

void ActTaskGetLockDetail::OnFinished(ActTaskGetLockDetailRsp* rsp) {
    logLockStep("OnFinished", rsp->isSucced, rsp->msg);
    if (m_callback)
        m_callback(rsp, m_userData);
}
