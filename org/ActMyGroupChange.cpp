/*
 * Carries the shared course of a change to a self-built group. When the exchange ends,
 * handleResult runs settleReply, then a group synchronisation, also after a failed exchange, and
 * once that reports it calls complete and emits sigGroupsSynced. The other methods help to build
 * the request and read the reply.
 */
#include "org/ActMyGroupChange.h"

#include <QUrl>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/OrgReplies.h"

ActMyGroupChange::ActMyGroupChange(const char* name, UserStoreSource& stores)
    : m_name(name), m_stores(stores) {}

// An id a/b?c becomes a%2Fb%3Fc and so stays one path segment.
QString ActMyGroupChange::pathId(const QString& groupId) {
    // An id is a server's value: it must not reach another path or a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(groupId));
}

bool ActMyGroupChange::ownReply(QString& msg) const {
    return OrgReplies::readMyGroupEnvelope(JsonValue::replyObject(m_replyData), msg);
}

void ActMyGroupChange::handleResult() {
    if (m_cancelled)
        return;
    m_exchangeFailed = m_http.errorCode() != 0;
    if (m_exchangeFailed)
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", m_name, m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    settleReply();
    // Automatic deletion is held back, since this object must live until the synchronisation
    // reports; the handler below then does it. If the object goes earlier, Qt drops the connection
    // and complete is not called.
    const bool deleteWhenDone = m_autoDelete;
    m_autoDelete = false;
    auto* sync = new ActMyGroupSync(m_stores);
    sync->setAutoDelete(true);
    connect(
        sync, &ActMyGroupSync::sigGetHttpResult, this,
        [this, deleteWhenDone](const ActMyGroupSyncResp& rsp) {
            complete();
            emit sigGroupsSynced(rsp.isSuccess, rsp.msg);
            if (deleteWhenDone)
                deleteLater();
        },
        Qt::DirectConnection);
    sync->startSync();
}

void ActMyGroupChange::postNameAndMembers(const QString& url, const QString& name,
                                          const QStringList& memberIds) {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("name"), name});
    for (const QString& id : memberIds)
        params.append({QStringLiteral("members"), id});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(url, params);
}

void ActMyGroupChange::readGroupReply(bool& isSuccess, QString& msg, MyGroupInfo& group) const {
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    isSuccess = OrgReplies::readMyGroupEnvelope(reply, msg);
    // Read whatever isSuccess says: without a group object in the reply, the reader gets an empty
    // one.
    group = OrgReplies::readMyGroup(reply.value(QLatin1String("group")).toObject());
}
