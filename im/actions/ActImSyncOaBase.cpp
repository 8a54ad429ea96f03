#include "im/actions/ActImSyncOaBase.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

#include <QJsonArray>

ActImSyncOaBase::ActImSyncOaBase(const char* className) : m_className(className) {}

void ActImSyncOaBase::postOaForm(const QString& url, const ParamList& own) {
    ParamList form;
    appendCommonParams(form);
    form += own;
    form.append({QStringLiteral("sstp"), QStringLiteral("30001")});
    form.append({QStringLiteral("devtp"), QStringLiteral("1")});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(url, form);
}

void ActImSyncOaBase::readOaReply(bool& success, QString& msg, QList<ActRecordInfo>& records,
                                  qint64* nextVersion) const {
    if (m_http.errorCode() != 0) {
        msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] %s httpFinished error=%d msg=%s", m_className, m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
        return;
    }
    const int nul = m_replyData.indexOf('\0');
    const QJsonObject reply = JsonValue::replyObject(nul < 0 ? m_replyData : m_replyData.left(nul));
    success = JsonValue::boolean(reply.value(QLatin1String("success")));
    if (nextVersion)
        *nextVersion = JsonValue::longFromText(reply.value(QLatin1String("next_version")));
    const JsonImMessage parser;
    for (const QJsonValue& item : reply.value(QLatin1String("result")).toArray()) {
        ActRecordInfo r;
        parser.parseOAMessage(item.toObject(), r);
        if (!isClientOnlyMsgType(r.recordType))
            records.append(r);
    }
    qvLog(LogName::Info)
        ->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", m_className, success ? 1 : 0,
                msg.toUtf8().constData());
}
