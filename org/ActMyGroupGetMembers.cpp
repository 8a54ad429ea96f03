#include "org/ActMyGroupGetMembers.h"

#include <QJsonArray>
#include <QUrl>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "storage/DBManager.h"

ActMyGroupGetMembers::ActMyGroupGetMembers()
{
    qRegisterMetaType<ActMyGroupGetMembersResp>("ActMyGroupGetMembersResp");
}

bool ActMyGroupGetMembers::startAsync(const QString& groupId)
{
    qvLog()->print(3, "[Action] ActMyGroupGetMembers startAsync groupId=%s", groupId.toUtf8().constData());
    if (groupId.isEmpty())
        return false;
    m_groupId = groupId;
    runInThreadPool([this] { readCache(); });
    return true;
}

void ActMyGroupGetMembers::readCache()
{
    ActMyGroupGetMembersResp rsp;
    DBOrg* db = DBManager::instance()->orgDb();
    if (db && db->getMyGroupMembers(m_groupId, rsp.members)) {
        rsp.isSuccess = true;
        emit sigGetHttpResult(rsp);
        if (m_autoDelete)
            deleteLater();
        return;
    }
    start();
}

bool ActMyGroupGetMembers::startAsync()
{
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().myGroupMembers.arg(QString::fromLatin1(QUrl::toPercentEncoding(m_groupId))), params);
    return true;
}

void ActMyGroupGetMembers::handleResult()
{
    if (m_cancelled)
        return;
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActMyGroupGetMembers httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    ActMyGroupGetMembersResp rsp;
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    rsp.isSuccess = OrgReplies::readMyGroupEnvelope(reply, rsp.msg);
    rsp.count = JsonValue::truncatedNumber(reply.value(QLatin1String("count")));
    for (const QJsonValue& v : reply.value(QLatin1String("list")).toArray())
        rsp.members.append(OrgReplies::readMyGroupMember(v.toObject()));
    if (rsp.isSuccess) {
        if (DBOrg* db = DBManager::instance()->orgDb())
            db->saveMyGroupMembers(m_groupId, rsp.members);
    }
    emit sigGetHttpResult(rsp);
}
