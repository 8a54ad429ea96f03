#include "login/ActAuthority.h"

#include <QJsonArray>
#include <QJsonObject>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {

QString authorityText(const QJsonObject& o, const char* key) {
    return JsonValue::text(o.value(QLatin1String(key)));
}
int authorityNumber(const QJsonObject& o, const char* key) {
    return JsonValue::wholeNumber(o.value(QLatin1String(key)));
}

void get(MyHttp& http, const QString& url, const ParamList& extra = ParamList()) {
    ParamList params;
    appendCommonParams(params);
    params += extra;
    http.getForm(url, params);
}

// The common head: transport failure, or the envelope with the action's own failure text.
// Returns the reply object when the envelope says success, else an empty one.
QJsonObject readHead(MyHttp& http, const QByteArray& body, const QString& failText, ActRspHeader& head,
                     bool cancelled = false) {
    // A cancelled exchange has no reply: it reads as a body that is no JSON object.
    if (http.errorCode() != 0 && !cancelled) {
        head.error = 1;
        head.msg = networkFailureText();
        head.errorNo = http.errorCode();
        head.innerMsg = http.errorString();
        return QJsonObject();
    }
    const QJsonObject obj = cancelled ? QJsonObject() : JsonValue::replyObject(body);
    if (obj.isEmpty()) {
        head.error = 999;
        head.msg = failText;
        head.errorNo = 1;
        return QJsonObject();
    }
    JsonReply().parseHeader(obj, failText, head);
    return head.error == 0 ? obj : QJsonObject();
}

void logHead(const char* name, const ActRspHeader& h) {
    qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s errorNo=%d innerMsg=%s", name, h.error,
                   h.msg.toUtf8().constData(), h.errorNo, h.innerMsg.toUtf8().constData());
}

QStringList uuidsOf(const QJsonArray& list) {
    QStringList ids;
    for (const QJsonValue& v : list)
        ids << authorityText(v.toObject(), "uuid");
    return ids;
}

} // namespace

void ActAuthUserAuth::setUserId(const QString& userId) {
    qvLog()->print(3, "[Action] ActAuthUserAuth startAsync");
    m_userId = userId;
}

bool ActAuthUserAuth::startAsync() {
    get(m_http, apiUrls().authorityListByUser, {{QStringLiteral("user_id"), m_userId}});
    return true;
}

void ActAuthUserAuth::handleResult() {
    if (m_cancelled)
        return;
    ActAuthUserAuthRsp rsp;
    const QJsonObject obj =
        readHead(m_http, m_replyData, QStringLiteral("查看权限列表失败！！！"), rsp.header);
    for (const QJsonValue& v : obj.value(QLatin1String("authorities")).toArray()) {
        const QJsonObject a = v.toObject();
        AuthorityRecord r;
        r.uuid = authorityText(a, "uuid");
        r.name = authorityText(a, "name");
        r.summary = authorityText(a, "summary");
        r.model = authorityText(a, "model");
        r.order_num = authorityNumber(a, "order_num");
        r.code = authorityNumber(a, "code");
        r.checked = JsonValue::flag(a.value(QLatin1String("checked")));
        rsp.list << r;
    }
    logHead("ActAuthUserAuth", rsp.header);
    emit sigGetHttpResult(rsp);
}

void ActAuthUserList::setAuthorityName(const QString& name) {
    qvLog()->print(3, "[Action] ActAuthUserList startAsync");
    m_authorityName = name;
}

bool ActAuthUserList::startAsync() {
    get(m_http, apiUrls().authorityListUser, {{QStringLiteral("authority_name"), m_authorityName}});
    return true;
}

void ActAuthUserList::handleResult() {
    ActAuthUserListRsp rsp;
    const QJsonObject obj = readHead(m_http, m_replyData, QStringLiteral("获取拥有权限的人员列表失败！！！"),
                                     rsp.header, m_cancelled);
    rsp.list = uuidsOf(obj.value(QLatin1String("users")).toArray());
    logHead("ActAuthUserList", rsp.header);
    emit sigGetHttpRes(rsp);
}

bool ActAuthGrantToMe::startAsync() {
    qvLog()->print(3, "[Action] ActAuthGrantToMe startAsync");
    get(m_http, apiUrls().authorityGetAuthorizedMe);
    return true;
}

void ActAuthGrantToMe::handleResult() {
    ActAuthGrantToMeRsp rsp;
    const QJsonObject obj = readHead(m_http, m_replyData, QStringLiteral("查看我有哪些人的授权失败！！！"),
                                     rsp.header, m_cancelled);
    const QString me = apiUserId();
    for (const QString& id : uuidsOf(obj.value(QLatin1String("list")).toArray()))
        if (id != me)
            rsp.list << id;
    logHead("ActAuthGrantToMe", rsp.header);
    emit sigGetHttpResult(rsp);
}

bool ActAuthDocManagerList::startAsync() {
    get(m_http, apiUrls().creditFileManagerList);
    return true;
}

void ActAuthDocManagerList::handleResult() {
    ActAuthDocManagerListRsp rsp;
    const QJsonObject obj =
        readHead(m_http, m_replyData, QStringLiteral("获取拥有文档中心管理人员列表失败！！！"), rsp.header,
                 m_cancelled);
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray())
        rsp.list << JsonValue::text(v);
    logHead("ActAuthDocManagerList", rsp.header);
    emit sigGetHttpResult(rsp);
}

bool ActGetAllAuthorGroup::startAsync() {
    ParamList params;
    appendCommonParams(params);
    qvLog()->print(3, "[Action] ActGetAllAuthorAndGroup startAsync");
    m_http.getForm(apiUrls().authorityList, params);
    return true;
}

void ActGetAllAuthorGroup::handleResult() {
    if (m_cancelled) {
        qvLog()->print(3, "[Action] ActGetAllAuthorAndGroup httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActGetAllAuthorAndGroup httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    ActGetAllAuthorGroupRsp rsp;
    const QJsonObject obj = m_http.errorCode() != 0 ? QJsonObject() : JsonValue::replyObject(m_replyData);
    const QJsonValue result = obj.value(QLatin1String("result"));
    rsp.isSucced = result.isDouble() && JsonValue::wholeNumber(result) == 0;
    rsp.msg = authorityText(obj, "msg");
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray()) {
        const QJsonObject g = v.toObject();
        AuthorityGroup group;
        group.model = authorityText(g, "model");
        group.model_name = authorityText(g, "model_name");
        for (const QJsonValue& iv : g.value(QLatin1String("list")).toArray()) {
            const QJsonObject i = iv.toObject();
            AuthorityGroupItem item;
            item.uuid = authorityText(i, "uuid");
            item.code = authorityNumber(i, "code");
            item.name = authorityText(i, "name");
            item.summary = authorityText(i, "summary");
            item.model = authorityText(i, "model");
            item.checked = authorityNumber(i, "checked");
            item.model_name = authorityText(i, "model_name");
            item.order_num = authorityNumber(i, "order_num");
            group.list << item;
        }
        rsp.list << group;
    }
    emit sigGetHttpResult(rsp);
}
