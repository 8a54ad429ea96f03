#include "im/actions/ActIMGetUnreadNum.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

#include <QJsonArray>

namespace {
// The read-state calls know private chats and the two group kinds only.
QString readStateType(int sessionType) {
    return sessionType == GROUP_CHAT_WIDGET || sessionType == DEPT_CHAT_WIDGET ? QString::number(sessionType)
                                                                               : QStringLiteral("10001");
}
} // namespace

void ActIMGetUnreadNum::setParam(const QString& chatObjectId, int sessionType) {
    m_chatObjectId = chatObjectId;
    m_sessionType = sessionType;
}

bool ActIMGetUnreadNum::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActIMGetUnreadNum startAsync chatObjId = %s",
                m_chatObjectId.toUtf8().constData());
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), getUserId()});
    form.append({QStringLiteral("chat_obj_uuid"), m_chatObjectId});
    form.append({QStringLiteral("sstp"), readStateType(m_sessionType)});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().readGetNum, form);
    return true;
}

void ActIMGetUnreadNum::parseReply(ActIMGetUnreadNumRsp& rsp) const {
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    rsp.success = JsonImResult().parseSuccess(reply, QStringLiteral("获取消息未读人数失败！！！"), rsp.msg);
    if (!rsp.success)
        return;
    for (const QJsonValue& v : reply.value(QLatin1String("result")).toArray()) {
        const QJsonObject o = v.toObject();
        IMUnreadNumInfo info;
        info.from = JsonValue::longFromText(o.value(QLatin1String("from")));
        info.to = JsonValue::longFromText(o.value(QLatin1String("to")));
        info.num = JsonValue::wholeNumber(o.value(QLatin1String("num")));
        rsp.listUnreadNum.append(info);
    }
}

void ActIMGetUnreadNum::handleResult() {
    if (m_cancelled)
        return;
    ActIMGetUnreadNumRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMGetUnreadNum httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        parseReply(rsp);
        if (rsp.success && !rsp.listUnreadNum.isEmpty()) {
            if (DBChatRecord* store = m_stores.chatRecordDb())
                store->updateUnreadNums(m_chatObjectId, rsp.listUnreadNum);
        }
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMGetUnreadNum httpFinished isSucced=%d msg=%s", rsp.success ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
