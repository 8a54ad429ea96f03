#include "task/actions/ActTaskGetDetailCmmt.h"

#include "app/FileLogger.h"

namespace {
void logStep(const char* step, bool ok, const QString& msg) {
    const QByteArray line = QByteArray("[Action] ActTaskGetDetailCmmt ") + step + " isSucced=%d msg=%s";
    qvLog(LogName::Info)->print(3, line.constData(), ok ? 1 : 0, msg.toUtf8().constData());
}
// The kind whose comments are kept on its parent.
constexpr int kCommentsOnParent = 4;
} // namespace

ActTaskGetDetailCmmt::ActTaskGetDetailCmmt(UserStoreSource& stores) : m_detail(stores), m_cmmt(stores) {}

void ActTaskGetDetailCmmt::startAsync(const QString& taskId, int mode, Callback callback, void* userData) {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetDetailCmmt startAsync taskId=%s", taskId.toUtf8().constData());
    m_taskId = taskId;
    m_mode = mode;
    m_callback = callback;
    m_userData = userData;
    m_detail.startAsync(taskId, mode, &ActTaskGetDetailCmmt::ActTaskGetDetailCb, this);
}

void ActTaskGetDetailCmmt::cancel() {
    m_detail.cancel();
    m_cmmt.cancel();
    m_lockInfo.cancel();
}

void ActTaskGetDetailCmmt::ActTaskGetDetailCb(ActTaskGetDetailRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetDetailCmmt*>(me);
    if (!self)
        return;
    logStep("ActTaskGetDetailCb", rsp->isSucced, rsp->msg);
    if (!rsp->isSucced) {
        self->m_rsp.isSucced = false;
        self->m_rsp.msg = rsp->msg;
        self->OnFinished();
        return;
    }
    self->m_rsp.isSucced = true;
    self->m_rsp.task = rsp->detail;
    QString commentsOf = rsp->detail.uuid;
    if (rsp->detail.groupType == kCommentsOnParent) {
        // Without a parent there is nowhere to read its comments: go on to the lock.
        if (rsp->detail.parentUuid.isEmpty()) {
            self->lockInfoStep();
            return;
        }
        commentsOf = rsp->detail.parentUuid;
    }
    self->m_cmmt.startAsync(commentsOf, 0, kFirstPageSize, self->m_mode,
                            &ActTaskGetDetailCmmt::ActTaskGetCmmtCb, self);
}

void ActTaskGetDetailCmmt::ActTaskGetCmmtCb(ActTaskGetCmmtRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetDetailCmmt*>(me);
    if (!self)
        return;
    logStep("ActTaskGetCmmtCb", rsp->isSucced, rsp->msg);
    if (!rsp->isSucced) {
        self->m_rsp.isSucced = false;
        self->m_rsp.msg = rsp->msg;
        self->OnFinished();
        return;
    }
    self->m_rsp.isSucced = true;
    self->m_rsp.page = rsp->page;
    self->lockInfoStep();
}

void ActTaskGetDetailCmmt::lockInfoStep() {
    if (m_rsp.task.lockStatus != 0) {
        m_lockInfo.startAsync(m_taskId, &ActTaskGetDetailCmmt::ActTaskGetLockInfoCb, this);
        return;
    }
    OnFinished();
}

void ActTaskGetDetailCmmt::ActTaskGetLockInfoCb(ActTaskGetLockInfoRsp* rsp, void* me) {
    auto* self = static_cast<ActTaskGetDetailCmmt*>(me);
    if (!self)
        return;
    if (rsp->isSucced) {
        self->m_rsp.isSucced = true;
        self->m_rsp.task.lockerId = rsp->creatorId;
    } else {
        self->m_rsp.isSucced = false;
        self->m_rsp.msg = rsp->msg;
    }
    self->OnFinished();
}

void ActTaskGetDetailCmmt::OnFinished() {
    logStep("OnFinished", m_rsp.isSucced, m_rsp.msg);
    if (m_callback)
        m_callback(&m_rsp, m_userData);
}
