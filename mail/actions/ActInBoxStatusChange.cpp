#include "mail/actions/ActInBoxStatusChange.h"

#include "mail/actions/MailActionSupport.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

ActInBoxStatusChange::ActInBoxStatusChange(const char* type, const char* logName)
    : m_type(type), m_logName(logName) {}

void ActInBoxStatusChange::setReq(const QString& mailId, Callback callback, void* context) {
    m_mailId = mailId;
    m_callback = callback;
    m_context = context;
}

void ActInBoxStatusChange::setReq(const QString& mailId, std::function<void(bool, const QString&)> done) {
    m_mailId = mailId;
    m_done = std::move(done);
}

bool ActInBoxStatusChange::startAsync() {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("type"), QString::fromLatin1(m_type)});
    params.append({QStringLiteral("mail_id"), mailIdArray({m_mailId})});
    m_http.setContentType(kMailFormContentType);
    m_http.postForm(apiUrls().inboxChangeStatus, params);
    return true;
}

void ActInBoxStatusChange::parseReply(const QByteArray& reply, bool& ok, QString& msg) {
    const QJsonObject o = JsonValue::replyObject(reply);
    ok = JsonReply::resultCode(o) == 0;
    msg = JsonValue::text(JsonValue::at(o, "msg"));
}

void ActInBoxStatusChange::handleResult() {
    if (!mailRequestEnded(m_logName, m_cancelled, m_http))
        return;
    parseReply(m_replyData, m_ok, m_msg);
    if (m_callback)
        m_callback(m_msg, m_ok, m_context);
    if (m_done)
        m_done(m_ok, m_msg);
}
