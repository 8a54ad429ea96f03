#include "mail/actions/ActInBoxDelById.h"

#include "mail/actions/MailActionSupport.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

#include <QJsonArray>

void ActInBoxDelById::setReq(const QStringList& mailIds, bool complete, Callback callback) {
    m_mailIds = mailIds;
    m_complete = complete;
    m_callback = std::move(callback);
}

bool ActInBoxDelById::startAsync() {
    ParamList params;
    appendCommonParams(params);
    params.append(
        {QStringLiteral("type"), m_complete ? QStringLiteral("completeDelMail") : QStringLiteral("delMail")});
    params.append({QStringLiteral("mail_id"), mailIdArray(m_mailIds)});
    qvLog(LogName::Info)
        ->print(3, "[Action] ActInboxDel inboxid = %s",
                m_mailIds.join(QLatin1Char(',')).toUtf8().constData());
    m_http.setContentType(kMailFormContentType);
    m_http.postForm(apiUrls().inboxChangeStatus, params);
    return true;
}

ActInBoxDelById::Result ActInBoxDelById::parseReply(const QByteArray& reply) {
    using namespace JsonValue;
    const QJsonObject o = replyObject(reply);
    Result r;
    for (const QJsonValue& v : at(o, "update_error_mail").toArray())
        r.failedIds << text(v);
    r.ok = JsonReply::resultCode(o) == 0;
    r.msg = text(at(o, "msg"));
    return r;
}

void ActInBoxDelById::handleResult() {
    if (!mailRequestEnded("ActInboxDel", m_cancelled, m_http))
        return;
    const Result r = parseReply(m_replyData);
    if (m_callback)
        m_callback(r.ok, r.msg, r.failedIds);
}
