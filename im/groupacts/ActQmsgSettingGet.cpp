#include "im/groupacts/ActQmsgSettingGet.h"

#include <QJsonArray>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "im/store/DbMsgSetting.h"
#include "storage/UserStoreSource.h"

namespace {

SessionSettingItem itemFrom(const QJsonObject& o) {
    SessionSettingItem item;
    item.common = JsonValue::text(o.value(QLatin1String("common")));
    item.contactId = JsonValue::text(o.value(QLatin1String("contact_id")));
    item.createTime = JsonValue::longFromText(o.value(QLatin1String("create_time")));
    item.lastUpTime = JsonValue::longFromText(o.value(QLatin1String("last_up_time")));
    item.userId = JsonValue::text(o.value(QLatin1String("user_id")));
    item.contactType = JsonValue::wholeNumber(o.value(QLatin1String("session_type")));
    item.version = JsonValue::counterText(o.value(QLatin1String("version")));
    const QByteArray pc = JsonValue::text(o.value(QLatin1String("pc"))).toUtf8();
    const QJsonObject pcObject = JsonValue::replyObject(pc);
    item.isNoDisturb = JsonValue::boolean(pcObject.value(QLatin1String("no_disturb")));
    return item;
}

} // namespace

bool ActQmsgSettingGet::startAsync() {
    int version = -1;
    if (DbMsgSetting* store = m_stores.settingDb())
        version = store->getSettingVersion();
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), apiUserId()});
    form.append({QStringLiteral("version"), QString::number(version)});
    form.append({QStringLiteral("devtp"), QStringLiteral("1")});
    m_http.getForm(apiUrls().ssettingGet, form);
    return true;
}

ActQmsgSettingGetRsp ActQmsgSettingGet::parseReply(const QByteArray& body) {
    ActQmsgSettingGetRsp rsp;
    const int zero = body.indexOf('\0');
    const QByteArray text = zero >= 0 ? body.left(zero) : body;
    const QJsonObject reply = JsonValue::replyObject(text);
    if (reply.isEmpty()) {
        rsp.msg = QStringLiteral("网络数据格式不匹配");
        return rsp;
    }
    rsp.success = reply.value(QLatin1String("success")).toBool();
    if (!rsp.success) {
        rsp.msg = JsonValue::text(reply.value(QLatin1String("result")));
        return rsp;
    }
    for (const QJsonValue& v : reply.value(QLatin1String("result")).toArray())
        rsp.list.append(itemFrom(v.toObject()));
    return rsp;
}

void ActQmsgSettingGet::handleResult() {
    if (m_cancelled)
        return;
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActQmsgSettingGet httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    const ActQmsgSettingGetRsp rsp = parseReply(m_replyData);
    if (rsp.success && !rsp.list.isEmpty()) {
        if (DbMsgSetting* store = m_stores.settingDb())
            store->update(rsp.list);
    }
    emit sigGetHttpResult(rsp);
}
