#include "im/actions/ActImSyncOAAllMsg.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

#include <QJsonArray>

ActImSyncOAAllMsg::ActImSyncOAAllMsg()
{
    setTimeout(300000);
}

void ActImSyncOAAllMsg::setCallback(const Callback& callback)
{
    m_callback = callback;
}

bool ActImSyncOAAllMsg::startAsync()
{
    qint64 version = 0;
    if (DBChatRecord* store = DBManager::instance()->chatRecordDb())
        store->getMaxVersion(3, version);
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), getUserId()});
    form.append({QStringLiteral("version"), QString::number(version)});
    form.append({QStringLiteral("sstp"), QStringLiteral("30001")});
    form.append({QStringLiteral("devtp"), QStringLiteral("1")});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().commSyncAll, form);
    return true;
}

ActImSyncOAAllMsgRsp ActImSyncOAAllMsg::parseReply() const
{
    ActImSyncOAAllMsgRsp rsp;
    const int nul = m_replyData.indexOf('\0');
    const QJsonObject reply = JsonValue::replyObject(nul < 0 ? m_replyData : m_replyData.left(nul));
    rsp.success = JsonValue::boolean(reply.value(QLatin1String("success")));
    const JsonImMessage parser;
    for (const QJsonValue& item : reply.value(QLatin1String("result")).toArray()) {
        ActRecordInfo r;
        parser.parseOAMessage(item.toObject(), r);
        if (!isClientOnlyMsgType(r.recordType))
            rsp.records.append(r);
    }
    return rsp;
}

void ActImSyncOAAllMsg::handleResult()
{
    if (m_cancelled)
        return;
    ActImSyncOAAllMsgRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)->print(3, "[Action] ActImSyncOAAllMsg httpFinished error=%d msg=%s", m_http.errorCode(),
                                    m_http.errorString().toUtf8().constData());
    } else {
        rsp = parseReply();
        qvLog(LogName::Info)->print(3, "[Action] ActImSyncOAAllMsg httpFinished isSucced=%d msg=%s", rsp.success ? 1 : 0,
                                    rsp.msg.toUtf8().constData());
    }
    if (m_callback)
        m_callback(rsp);
}
