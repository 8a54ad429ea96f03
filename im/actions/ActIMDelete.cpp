#include "im/actions/ActIMDelete.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

void ActIMDelete::setParam(const ActIMDeleteAllReq& req) { m_req = req; }

bool ActIMDelete::startAsync() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActIMDelete startAsync msgid=%s", m_req.messageId.toUtf8().constData());
    const ApiUrls& urls = apiUrls();
    const bool one = !m_req.messageId.isEmpty();
    QString url;
    QString field;
    switch (m_req.sessionType) {
    case USER_CHAT_WIDGET:
        url = one ? urls.privateDelOne : urls.privateDelAll;
        field = QStringLiteral("chat_obj_uuid");
        break;
    case GROUP_CHAT_WIDGET:
    case DEPT_CHAT_WIDGET:
        url = one ? urls.groupDelOne : urls.groupDelAll;
        field = QStringLiteral("group_id");
        break;
    case APP_CHAT_WIDGET:
        url = one ? urls.commDelOne : urls.commDelAll;
        field = QStringLiteral("contact_id");
        break;
    default:
        break;
    }
    // The token and the other common parameters, like every other message call: a deletion
    // must be as authenticated as the reads it undoes.
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), m_req.uuid});
    form.append({QStringLiteral("devtp"), QString::number(m_req.devType)});
    if (!field.isEmpty())
        form.append({field, m_req.chatObjectId});
    if (m_req.sessionType == APP_CHAT_WIDGET)
        form.append({QStringLiteral("sstp"), QStringLiteral("30001")});
    if (one)
        form.append({QStringLiteral("message_id"), m_req.messageId});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(url, form);
    return true;
}

void ActIMDelete::parseReply(ActIMDeleteAllRsp& rsp) const {
    const QJsonObject reply = JsonValue::replyObject(m_replyData);
    rsp.success = JsonImResult().parseSuccess(reply, QStringLiteral("删除聊天记录失败！！！"), rsp.msg);
}

void ActIMDelete::handleResult() {
    if (m_cancelled)
        return;
    ActIMDeleteAllRsp rsp;
    rsp.chatObjectId = m_req.chatObjectId;
    rsp.messageId = m_req.messageId;
    rsp.sessionType = m_req.sessionType;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMDeleteAll httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        parseReply(rsp);
        qvLog(LogName::Info)
            ->print(3, "[Action] ActIMDeleteAll httpFinished isSucced=%d msg=%s", rsp.success ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
