#include "login/ActUserGetAllMgr.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

void ActUserGetAllMgr::start(const QString& userId, int mode) {
    qvLog()->print(3, "[Action] ActUserGetAllMgr startAsync userId=%s", userId.toUtf8().constData());
    m_userId = userId;
    m_mode = mode;
    m_cancelled = false;
    if (mode == 0 || mode == 2)
        GetDataFromLocal();
    else
        ActBase::start();
}

void ActUserGetAllMgr::GetDataFromLocal() {
    qvLog()->print(3, "[Action] ActUserGetAllMgr GetDataFromLocal");
    ContactPerson person;
    if (!m_people.findPerson(m_userId, person)) {
        qvLog()->print(3, "[Action] ActUserGetAllMgr GetDataFromLocal fail");
        if (m_mode == 2) {
            ActBase::start();
            return;
        }
        emit sigGetHttpResult(ActUserGetAllMgrRsp());
        return;
    }
    ActUserGetAllMgrRsp rsp;
    rsp.isSucced = true;
    // A ring in the manager relation ends the walk where it closes.
    QSet<QString> visited;
    while (!visited.contains(person.id)) {
        visited.insert(person.id);
        if (person.id != m_userId)
            rsp.managers.insert(person.id, person.name);
        if (person.managerId.isEmpty())
            break;
        ContactPerson next;
        if (!m_people.findPerson(person.managerId, next))
            break;
        person = next;
    }
    qvLog()->print(3, "[Action] ActUserGetAllMgr GetDataFromLocal succeed");
    emit sigGetHttpResult(rsp);
}

bool ActUserGetAllMgr::startAsync() {
    qvLog()->print(3, "[Action] ActUserGetAllMgr GetDataFromServer");
    m_replyData.clear();
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("comp_id"), apiCompanyId()});
    params.append({QStringLiteral("status"), QStringLiteral("0")});
    m_http.getForm(apiUrls().userListManagerByUser + m_userId + QStringLiteral(".json"), params);
    return true;
}

void ActUserGetAllMgr::parseReply(ActUserGetAllMgrRsp& rsp) const {
    const QJsonObject obj = JsonValue::replyObject(m_replyData);
    rsp.isSucced = JsonReply().checkResult(obj, QStringLiteral("获取用户所有上级失败！！！"), rsp.msg);
    if (!rsp.isSucced)
        return;
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray()) {
        const QJsonObject o = v.toObject();
        rsp.managers.insert(JsonValue::text(o.value(QLatin1String("uuid"))),
                            JsonValue::text(o.value(QLatin1String("nick_name"))));
    }
}

void ActUserGetAllMgr::handleResult() {
    if (m_cancelled)
        return;
    ActUserGetAllMgrRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActUserGetAllMgr httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        parseReply(rsp);
        qvLog()->print(3, "[Action] ActUserGetAllMgr httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (rsp.isSucced || m_mode != 3)
        emit sigGetHttpResult(rsp);
    else
        GetDataFromLocal();
}
