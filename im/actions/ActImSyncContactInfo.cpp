#include "im/actions/ActImSyncContactInfo.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace JsonValue;

ActImSyncContactInfo::ActImSyncContactInfo() { setTimeout(300000); }

ActImSyncContactInfo::~ActImSyncContactInfo() = default;

void ActImSyncContactInfo::setParam(const ActIMSyncContactReq& req) { m_req = req; }

QString ActImSyncContactInfo::buildUsersData() const {
    QJsonArray users;
    for (const IMSyncContactUser& u : m_req.users) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), u.id);
        o.insert(QStringLiteral("sstp"), u.sessionType);
        users.append(o);
    }
    QJsonObject data;
    data.insert(QStringLiteral("users"), users);
    return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
}

bool ActImSyncContactInfo::startAsync() {
    ParamList form;
    appendCommonParams(form);
    form.append({QStringLiteral("uuid"), m_req.uuid});
    form.append({QStringLiteral("version"), QString::number(m_req.version)});
    form.append({QStringLiteral("data"), buildUsersData()});
    form.append({QStringLiteral("sstp"), QStringLiteral("0")});
    form.append({QStringLiteral("devtp"), QStringLiteral("1")});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().commContact, form);
    return true;
}

ActContactInfo ActImSyncContactInfo::parseContact(const QJsonObject& item) {
    ActContactInfo c;
    c.id = text(at(item, "contact_id"));
    c.msgNum = qMax(0, wholeNumber(at(item, "un_readed_number")));
    c.version = longFromText(at(item, "version"));
    c.time = longFromText(at(item, "create_time"));
    c.groupType = wholeNumber(at(item, "session_type"));
    return c;
}

ActRecordInfo ActImSyncContactInfo::parseRecord(const QJsonObject& item, qint64& prevVersion) {
    ActRecordInfo r;
    r.id = text(at(item, "message_id"));
    prevVersion = longFromText(at(item, "prev_version"));
    r.devType = wholeNumber(at(item, "device_type"));
    r.recordTime = longFromText(at(item, "create_time"));
    r.body = text(at(item, "message_content"));
    r.version = longFromText(at(item, "message_version"));
    r.tempId = text(at(item, "message_old_uuid"));
    r.senderId = text(at(item, "sender_id"));
    r.isReaded = wholeNumber(at(item, "message_readed")) != 0;
    r.recordType = wholeNumber(at(item, "message_type"));
    r.chatObjectId = text(at(item, "contact_id"));
    r.isSendSucc = true;
    r.isSerial = true;
    return r;
}

ActIMSyncContactRsp ActImSyncContactInfo::parseReply() const {
    ActIMSyncContactRsp rsp;
    const int nul = m_replyData.indexOf('\0');
    const QJsonObject reply = replyObject(nul < 0 ? m_replyData : m_replyData.left(nul));
    rsp.success = boolean(at(reply, "success"));
    for (const QJsonValue& v : at(reply, "result").toArray()) {
        const QJsonObject item = v.toObject();
        IMSyncContactInfo info;
        info.lastRecord = parseRecord(item, info.prevVersion);
        static_cast<ActContactInfo&>(info) = parseContact(item);
        info.lastRecord.sessionType = info.groupType;
        rsp.listContactInfo.append(info);
    }
    for (const QJsonValue& v : at(reply, "readed").toArray()) {
        const QJsonObject item = v.toObject();
        IMSyncReadedInfo r;
        r.contactId = text(at(item, "contact_id"));
        r.unreadNum = qMax(0, wholeNumber(at(item, "un_readed_number")));
        r.readedVersion = text(at(item, "readed_version"));
        r.sessionType = wholeNumber(at(item, "session_type"));
        rsp.listReadedInfo.append(r);
    }
    return rsp;
}

void ActImSyncContactInfo::handleResult() {
    if (m_cancelled)
        return;
    ActIMSyncContactRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActImSyncContactInfo httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        rsp = parseReply();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActImSyncContactInfo httpFinished isSucced=%d msg=%s", rsp.success ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
