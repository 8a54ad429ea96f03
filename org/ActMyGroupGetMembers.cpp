#include "org/ActMyGroupGetMembers.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QUrl>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "storage/UserStoreSource.h"

ActMyGroupGetMembers::ActMyGroupGetMembers(UserStoreSource& stores) : m_stores(stores) {
    qRegisterMetaType<ActMyGroupGetMembersResp>("ActMyGroupGetMembersResp");
}

bool ActMyGroupGetMembers::startAsync(const QString& groupId) {
    qvLog()->print(3, "[Action] ActMyGroupGetMembers startAsync groupId=%s", groupId.toUtf8().constData());
    if (groupId.isEmpty())
        return false;
    m_groupId = groupId;
    // The job keeps what it reads to itself and hands it back on the action's thread, where the
    // action may be gone by then: it can be deleted while the store is being read.
    const QPointer<ActMyGroupGetMembers> self(this);
    runInThreadPool([self, stores = &m_stores, groupId] {
        QList<MyGroupMemberInfo> members;
        DBOrg* db = stores->orgDb();
        const bool cached = db && db->getMyGroupMembers(groupId, members);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cached, members] {
                if (self)
                    self->cacheRead(cached, members);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ActMyGroupGetMembers::cacheRead(bool cached, const QList<MyGroupMemberInfo>& members) {
    if (!cached) {
        start();
        return;
    }
    ActMyGroupGetMembersResp rsp;
    rsp.members = members;
    rsp.isSuccess = true;
    emit sigGetHttpResult(rsp);
    if (m_autoDelete)
        deleteLater();
}

bool ActMyGroupGetMembers::startAsync() {
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().myGroupMembers.arg(QString::fromLatin1(QUrl::toPercentEncoding(m_groupId))),
                   params);
    return true;
}

void ActMyGroupGetMembers::handleResult() {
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
        if (DBOrg* db = m_stores.orgDb())
            db->saveMyGroupMembers(m_groupId, rsp.members);
    }
    emit sigGetHttpResult(rsp);
}
