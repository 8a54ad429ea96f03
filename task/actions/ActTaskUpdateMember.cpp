#include "task/actions/ActTaskUpdateMember.h"

#include "api/ApiUrls.h"

namespace {
QString endpoint() { return apiUrls().taskUpdateMember; }
} // namespace

ActTaskUpdateMember::ActTaskUpdateMember()
    : TaskFieldChange("ActTaskUpdateMember", "修改参与人失败！！！", &endpoint) {}

bool ActTaskUpdateMember::startRequest(const QString& taskId, const QList<QString>& memberIds) {
    m_value = memberIds;
    return startFor(taskId);
}

ParamList ActTaskUpdateMember::formFields() const {
    ParamList form;
    for (const QString& id : m_value)
        form << qMakePair(QStringLiteral("member_uuid"), id);
    return form;
}

void ActTaskUpdateMember::deliver(bool isSucced, const QString& msg) {
    ActTaskUpdateMemberRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    emit sigGetHttpResult(rsp);
}
