#include "org/ActMyGroupSync.h"

#include <QJsonArray>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "storage/UserStoreSource.h"

void ActMyGroupSync::startSync() {
    QMap<QString, int> versions;
    DBOrg* db = m_stores.orgDb();
    if (db)
        db->getTableVersions(versions);
    m_rsp.version = versions.value(QStringLiteral("MY_GROUP_LIST"), 0);
    qvLog()->print(3, "[Action] ActMyGroupSync startAsync version=%d", m_rsp.version);
    start();
}

bool ActMyGroupSync::startAsync() {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("version"), QString::number(m_rsp.version)});
    params.append({QStringLiteral("limit"), QStringLiteral("100")});
    m_http.getForm(apiUrls().myGroupSync, params);
    return true;
}

void ActMyGroupSync::handleResult() {
    if (m_cancelled)
        return;
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActMyGroupSync httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    m_rsp.isSuccess = OrgReplies::readMyGroupEnvelope(reply, m_rsp.msg);
    for (const QJsonValue& v : reply.value(QLatin1String("list")).toArray())
        m_rsp.groups.append(OrgReplies::readMyGroup(v.toObject()));

    if (m_rsp.isSuccess && JsonValue::truncatedNumber(reply.value(QLatin1String("continue"))) == 1) {
        for (const MyGroupInfo& g : qAsConst(m_rsp.groups))
            m_rsp.version = qMax(m_rsp.version, g.version);
        // The base deletes an auto-deleting action after each reply; hold that back until the
        // last page has been reported.
        m_deleteWhenDone = m_deleteWhenDone || m_autoDelete;
        m_autoDelete = false;
        start();
        return;
    }
    if (DBOrg* db = m_stores.orgDb())
        db->saveMyGroups(m_rsp.groups);
    m_autoDelete = m_autoDelete || m_deleteWhenDone;
    emit sigGetHttpResult(m_rsp);
}
