#include "org/ActOrgMemberChange.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

ActOrgMemberChange::ActOrgMemberChange(const char* name, QString (*url)(), const QString& failText)
    : m_name(name), m_url(url), m_failText(failText) {
    connect(&m_http, &MyHttp::readyRead, this, &ActOrgMemberChange::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &ActOrgMemberChange::httpFinished);
}

bool ActOrgMemberChange::startAsync(const QString& deptId, const QStringList& memberIds,
                                    ActOrgMemberCallback callback, void* userData) {
    if (m_busy || memberIds.isEmpty())
        return false;
    qvLog()->print(3, "[Action] %s startAsync orgId=%s", m_name, deptId.toUtf8().constData());
    m_busy = true;
    m_cancelled = false;
    m_reply.clear();
    m_callback = callback;
    m_userData = userData;
    m_deptId = deptId;
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("dept_id"), deptId});
    for (const QString& id : memberIds)
        params.append({QStringLiteral("user_id"), id});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(m_url(), params);
    return true;
}

void ActOrgMemberChange::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActOrgMemberChange::httpReadyRead() { m_reply += m_http.readAll(); }

void ActOrgMemberChange::httpFinished() {
    m_reply += m_http.readAll();
    if (m_cancelled) {
        m_busy = false;
        return;
    }
    ActOrgMemberRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", m_name, m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp.isSucced = JsonReply().checkResult(JsonValue::replyObject(m_reply), m_failText, rsp.msg);
        qvLog()->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", m_name, rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    m_busy = false;
    if (m_callback)
        m_callback(&rsp, m_userData);
}
