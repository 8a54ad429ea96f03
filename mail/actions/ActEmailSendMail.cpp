#include "mail/actions/ActEmailSendMail.h"

#include "mail/actions/HttpPostBuffer.h"
#include "mail/actions/MailActionSupport.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

#include <QUuid>

ActEmailSendMail::ActEmailSendMail() : m_uuid(QUuid::createUuid().toString()) { setTimeout(mailTimeoutMs()); }

ActEmailSendMail::~ActEmailSendMail() {
    // Later: the exchange that reads it goes only after this destructor.
    if (m_body)
        m_body->deleteLater();
}

int ActEmailSendMail::startSend(const ActEMailSendMailReq& req) {
    qvLog(LogName::Info)->print(3, "[Action] ActEmailSendMail startAsync");
    if (m_body)
        m_body->deleteLater();
    m_body = new HttpPostBuffer(req);
    m_http.setContentType(m_body->contentType());
    if (m_body->errorCode() != HttpPostBuffer::NoError)
        return m_body->errorCode();
    // Unbuffered: the exchange reads exactly what it sends, and a rewind for a resend starts
    // the body again from its first byte.
    m_body->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_http.setContentLength(m_body->size());
    start();
    return 0;
}

bool ActEmailSendMail::startAsync() {
    m_http.postStream(apiUrls().inboxSendService + appendCommonQuery(), m_body);
    return true;
}

void ActEmailSendMail::parseReply(const QByteArray& reply, ActEMailSendMailRsp& rsp) {
    const QJsonObject o = JsonValue::replyObject(reply);
    rsp.isSucced = JsonReply::resultCode(o) == 0;
    rsp.msg = JsonValue::text(JsonValue::at(o, "msg"));
}

void ActEmailSendMail::handleResult() {
    if (m_cancelled)
        return;
    ActEMailSendMailRsp rsp;
    rsp.uuid = m_uuid;
    rsp.bufferError = m_body ? m_body->errorCode() : 0;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActEmailSendMail httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        parseReply(m_replyData, rsp);
        // A body cut short is no mail sent, whatever the server made of it.
        if (rsp.bufferError != HttpPostBuffer::NoError)
            rsp.isSucced = false;
        qvLog(LogName::Info)
            ->print(3, "[Action] ActEmailSendMail httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
