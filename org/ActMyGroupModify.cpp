#include "org/ActMyGroupModify.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/OrgReplies.h"

ActMyGroupModify::ActMyGroupModify()
    : ActMyGroupChange("ActMyGroupModify")
{
}

bool ActMyGroupModify::startAsync(const QString& groupId, const QString& name, const QStringList& memberIds)
{
    qvLog()->print(3, "[Action] ActMyGroupModify startAsync name = %s, uuid = %s", name.toUtf8().constData(),
                   groupId.toUtf8().constData());
    if (groupId.isEmpty() || name.isEmpty())
        return false;
    m_groupId = groupId;
    m_groupName = name;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupModify::startAsync()
{
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("name"), m_groupName});
    for (const QString& id : qAsConst(m_memberIds))
        params.append({QStringLiteral("members"), id});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().myGroupItem.arg(pathId(m_groupId)), params);
    return true;
}

void ActMyGroupModify::settleReply()
{
    m_rsp = ActMyGroupModeifyResp();
    if (m_exchangeFailed) {
        m_rsp.msg = networkFailureText();
        return;
    }
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    m_rsp.isSuccess = OrgReplies::readMyGroupEnvelope(reply, m_rsp.msg);
    m_rsp.group = OrgReplies::readMyGroup(reply.value(QLatin1String("group")).toObject());
}

void ActMyGroupModify::complete(const ActMyGroupSyncResp& sync)
{
    if (!sync.isSuccess) {
        m_rsp.isSuccess = false;
        m_rsp.msg = sync.msg;
    }
    emit sigGetHttpResult(m_rsp);
}
