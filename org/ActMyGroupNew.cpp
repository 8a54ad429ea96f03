#include "org/ActMyGroupNew.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/OrgReplies.h"

ActMyGroupNew::ActMyGroupNew()
    : ActMyGroupChange("ActMyGroupNew")
{
}

bool ActMyGroupNew::startAsync(const QString& name, const QStringList& memberIds)
{
    qvLog()->print(3, "[Action] ActMyGroupNew startAsync name = %s", name.toUtf8().constData());
    m_groupName = name;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupNew::startAsync()
{
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("name"), m_groupName});
    for (const QString& id : qAsConst(m_memberIds))
        params.append({QStringLiteral("members"), id});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().myGroupNew, params);
    return true;
}

void ActMyGroupNew::settleReply()
{
    m_rsp = ActMyGroupNewResp();
    if (m_exchangeFailed) {
        m_rsp.msg = networkFailureText();
        return;
    }
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    m_rsp.isSuccess = OrgReplies::readMyGroupEnvelope(reply, m_rsp.msg);
    m_rsp.group = OrgReplies::readMyGroup(reply.value(QLatin1String("group")).toObject());
}

void ActMyGroupNew::complete(const ActMyGroupSyncResp& sync)
{
    if (!sync.isSuccess) {
        m_rsp.isSuccess = false;
        m_rsp.msg = sync.msg;
    }
    emit sigGetHttpResult(m_rsp);
}
