#include "task/actions/ActTaskUpdateParent.h"

#include "api/ApiUrls.h"

namespace {
QString endpoint() { return apiUrls().taskChangeParent; }
} // namespace

ActTaskUpdateParent::ActTaskUpdateParent()
    : TaskFieldChange("ActTaskUpdateParent", "修改父任务失败！！！", &endpoint) {}

bool ActTaskUpdateParent::startRequest(const QString& taskId, const QString& parentId) {
    m_value = parentId;
    return startFor(taskId);
}

ParamList ActTaskUpdateParent::formFields() const {
    return {qMakePair(QStringLiteral("parent_uuid"), m_value)};
}

void ActTaskUpdateParent::deliver(bool isSucced, const QString& msg) {
    ActTaskUpdateParentRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    rsp.taskId = m_taskId;
    emit sigGetHttpResult(rsp);
}
