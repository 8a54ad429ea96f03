#include "im/actions/ActIMGetUnreadUser.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

#include <QJsonArray>
#include <QJsonDocument>

void ActIMGetUnreadUser::setParam(const QStringList& messageIds, int sessionType) {
    m_messageIds = messageIds;
    m_sessionType = sessionType;
}

bool ActIMGetUnreadUser::startAsync() {
    qvLog(LogName::Info)->print(3, "[Action] ActIMGetUnreadUser startAsync");
    QJsonObject data;
    data.insert(QStringLiteral("message_ids"), QJsonArray::fromStringList(m_messageIds));
    const QString sstp = m_sessionType == GROUP_CHAT_WIDGET || m_sessionType == DEPT_CHAT_WIDGET
                             ? QString::number(m_sessionType)
                             : QStringLiteral("10001");
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), getUserId()});
    form.append({QStringLiteral("sstp"), sstp});
    form.append(
        {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().readGetUser, form);
    return true;
}

void ActIMGetUnreadUser::parseReply(ActIMGetUnreadUserRsp& rsp) const {
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    rsp.success = JsonImResult().parseSuccess(reply, QStringLiteral("获取消息未读人员失败！！！"), rsp.msg);
    if (!rsp.success)
        return;
    for (const QJsonValue& v : reply.value(QLatin1String("result")).toArray()) {
        const QJsonObject o = v.toObject();
        IMUnreadUserInfo info;
        info.messageId = JsonValue::text(o.value(QLatin1String("message_id")));
        for (const QJsonValue& u : o.value(QLatin1String("read")).toArray())
            info.readUsers << JsonValue::text(u);
        for (const QJsonValue& u : o.value(QLatin1String("unread")).toArray())
            info.unreadUsers << JsonValue::text(u);
        rsp.listUnreadUser.append(info);
    }
}

void ActIMGetUnreadUser::handleResult() {
    if (m_cancelled)
        return;
    ActIMGetUnreadUserRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMGetUnreadUser httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        parseReply(rsp);
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMGetUnreadUser httpFinished isSucced=%d msg=%s", rsp.success ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
