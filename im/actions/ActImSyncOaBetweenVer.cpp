#include "im/actions/ActImSyncOaBetweenVer.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

#include <QJsonArray>

void ActImSyncOaBetweenVer::setParam(const ActIMSyncBetweenVerReq& req, const Callback& callback)
{
    m_uuid = req.uuid;
    m_chatObjectId = req.chatObjectId;
    m_leftVersion = req.leftVersion;
    m_rightVersion = req.rightVersion;
    m_limit = req.limit;
    m_callback = callback;
}

bool ActImSyncOaBetweenVer::startAsync()
{
    qvLog(LogName::Info)->print(3, "[Action] ActImSyncOaBetweenVer startAsync version %lld -> %lld",
                                static_cast<long long>(m_leftVersion), static_cast<long long>(m_rightVersion));
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), m_uuid});
    form.append({QStringLiteral("contact_id"), m_chatObjectId});
    form.append({QStringLiteral("left_version"), QString::number(m_leftVersion)});
    form.append({QStringLiteral("right_version"), QString::number(m_rightVersion)});
    form.append({QStringLiteral("limit"), QString::number(m_limit)});
    form.append({QStringLiteral("sstp"), QStringLiteral("30001")});
    form.append({QStringLiteral("devtp"), QStringLiteral("1")});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().commGetLowerVerMsg, form);
    return true;
}

ActIMSyncOABetweenVerRsp ActImSyncOaBetweenVer::parseReply() const
{
    ActIMSyncOABetweenVerRsp rsp;
    const int nul = m_replyData.indexOf('\0');
    const QJsonObject reply = JsonValue::replyObject(nul < 0 ? m_replyData : m_replyData.left(nul));
    rsp.success = JsonValue::boolean(reply.value(QLatin1String("success")));
    rsp.nextVersion = JsonValue::longFromText(reply.value(QLatin1String("next_version")));
    const JsonImMessage parser;
    for (const QJsonValue& item : reply.value(QLatin1String("result")).toArray()) {
        ActRecordInfo r;
        parser.parseOAMessage(item.toObject(), r);
        if (!isClientOnlyMsgType(r.recordType))
            rsp.records.append(r);
    }
    return rsp;
}

void ActImSyncOaBetweenVer::handleResult()
{
    if (m_cancelled)
        return;
    ActIMSyncOABetweenVerRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)->print(3, "[Action] ActImSyncOaBetweenVer httpFinished error=%d msg=%s",
                                    m_http.errorCode(), m_http.errorString().toUtf8().constData());
    } else {
        rsp = parseReply();
        rsp.chatObjectId = m_chatObjectId;
        rsp.rightVersion = m_rightVersion;
        qvLog(LogName::Info)->print(3, "[Action] ActImSyncOaBetweenVer httpFinished isSucced=%d msg=%s",
                                    rsp.success ? 1 : 0, rsp.msg.toUtf8().constData());
    }
    if (m_callback)
        m_callback(rsp);
}
