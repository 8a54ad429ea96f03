#include "task/actions/ActTaskUpdateManager.h"

#include "api/ApiUrls.h"

namespace {
QString endpoint() { return apiUrls().taskChangeManager; }
} // namespace

ActTaskUpdateManager::ActTaskUpdateManager()
    : TaskFieldChange("ActTaskUpdateManager", "修改负责人失败！！！", &endpoint) {}

bool ActTaskUpdateManager::startRequest(const QString& taskId, const QString& managerId) {
    m_value = managerId;
    return startFor(taskId);
}

ParamList ActTaskUpdateManager::formFields() const {
    return {qMakePair(QStringLiteral("manager_uuid"), m_value)};
}

void ActTaskUpdateManager::deliver(bool isSucced, const QString& msg) {
    ActTaskUpdateManagerRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    emit sigGetHttpResult(rsp);
}
