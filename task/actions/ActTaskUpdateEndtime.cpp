#include "task/actions/ActTaskUpdateEndtime.h"

#include "api/ApiUrls.h"

namespace {
QString endpoint() { return apiUrls().taskChangePlanEndDate; }
} // namespace

ActTaskUpdateEndtime::ActTaskUpdateEndtime()
    : TaskFieldChange("ActTaskUpdateEndtime", "修改计划完成时间失败！！！", &endpoint) {}

bool ActTaskUpdateEndtime::startRequest(const QString& taskId, const QDateTime& planEndDate) {
    m_value = planEndDate;
    return startFor(taskId);
}

ParamList ActTaskUpdateEndtime::formFields() const {
    return {qMakePair(QStringLiteral("plan_end_date"), QString::number(m_value.toMSecsSinceEpoch()))};
}

void ActTaskUpdateEndtime::deliver(bool isSucced, const QString& msg) {
    ActTaskUpdateEndtimeRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    emit sigGetHttpResult(rsp);
}
