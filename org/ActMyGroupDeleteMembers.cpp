#include "org/ActMyGroupDeleteMembers.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"

ActMyGroupDeleteMembers::ActMyGroupDeleteMembers(UserStoreSource& stores)
    : ActMyGroupChange("ActMyGroupDeleteMembers", stores) {}

bool ActMyGroupDeleteMembers::startAsync(const QString& groupId, const QStringList& memberIds) {
    qvLog()->print(3, "[Action] ActMyGroupDeleteMembers startAsync groupId=%s", groupId.toUtf8().constData());
    if (groupId.isEmpty() || memberIds.isEmpty())
        return false;
    m_groupId = groupId;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupDeleteMembers::startAsync() {
    ParamList params;
    appendCommonParams(params);
    for (const QString& id : qAsConst(m_memberIds))
        params.append({QStringLiteral("members"), id});
    m_http.deleteForm(apiUrls().myGroupMembers.arg(pathId(m_groupId)), params);
    return true;
}

void ActMyGroupDeleteMembers::complete() {
    QString msg;
    const bool ok = ownReply(msg);
    emit sigGetHttpResult(ok, msg);
}
