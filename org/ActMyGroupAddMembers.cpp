/*
 * Posts the new member ids to the group's members address. The public startAsync keeps its
 * arguments in the object for the request built later, and complete, which the base calls after
 * the group synchronisation, reports the server's answer to the post.
 */
#include "org/ActMyGroupAddMembers.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"

ActMyGroupAddMembers::ActMyGroupAddMembers(UserStoreSource& stores)
    : ActMyGroupChange("ActMyGroupAddMembers", stores) {}

bool ActMyGroupAddMembers::startAsync(const QString& groupId, const QStringList& memberIds) {
    qvLog()->print(3, "[Action] ActMyGroupAddMembers startAsync groupId=%s", groupId.toUtf8().constData());
    if (groupId.isEmpty() || memberIds.isEmpty())
        return false;
    m_groupId = groupId;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupAddMembers::startAsync() {
    ParamList params;
    appendCommonParams(params);
    // Ids a and b go out as two fields, both named members.
    for (const QString& id : qAsConst(m_memberIds))
        params.append({QStringLiteral("members"), id});
    m_http.postForm(apiUrls().myGroupMembers.arg(pathId(m_groupId)), params);
    return true;
}

void ActMyGroupAddMembers::complete() {
    QString msg;
    const bool ok = ownReply(msg);
    emit sigGetHttpResult(ok, msg);
}
