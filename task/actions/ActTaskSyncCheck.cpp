#include "task/actions/ActTaskSyncCheck.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"
#include "task/actions/TaskQueryAction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ActTaskSyncCheck::ActTaskSyncCheck() {
    connect(this, qOverload<int, int, int>(&ActTaskSyncCheck::sigStartAsync), this,
            qOverload<int, int, int>(&ActTaskSyncCheck::on_startAsync));
    connect(&m_http, &MyHttp::readyRead, this, &ActTaskSyncCheck::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &ActTaskSyncCheck::httpFinished);
    m_http.setTimeout(TaskQueryAction::timeoutMs());
}

ActTaskSyncCheck::~ActTaskSyncCheck() = default;

void ActTaskSyncCheck::setCallback(Callback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

bool ActTaskSyncCheck::requestPage(int version, int start, int count) {
    emit sigStartAsync(version, start, count);
    return true;
}

void ActTaskSyncCheck::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActTaskSyncCheck::on_startAsync(int version, int start, int count) { startAsync(version, start, count); }

bool ActTaskSyncCheck::startAsync(int version, int start, int count) {
    qvLog(LogName::Info)->print(3, "[Action] ActTaskSyncCheck startAsync version = %d", version);
    if (m_busy)
        return false;
    m_busy = true;
    m_cancelled = false;
    m_reply.clear();
    ParamList params;
    appendCommonParams(params);
    params << qMakePair(QStringLiteral("client_version"), QString::number(version))
           << qMakePair(QStringLiteral("start"), QString::number(start))
           << qMakePair(QStringLiteral("limit"), QString::number(count));
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.getForm(apiUrls().taskSyncCheck, params);
    return true;
}

void ActTaskSyncCheck::httpReadyRead() { m_reply += m_http.readAll(); }

void ActTaskSyncCheck::parseReply(const QByteArray& body, ActTaskSyncCheckRsp& rsp) {
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    rsp.isSucced = JsonReply().checkResult(reply, QStringLiteral("任务对账失败！！！"), rsp.msg);
    if (!rsp.isSucced)
        return;
    rsp.total = reply.value(QStringLiteral("total")).toInt();
    for (const QJsonValue& t : reply.value(QStringLiteral("task")).toArray())
        rsp.taskIds << t.toObject().value(QStringLiteral("uuid")).toString();
}

void ActTaskSyncCheck::httpFinished() {
    if (m_cancelled) {
        qvLog(LogName::Info)->print(3, "[Action] AcTaskSyncCheck httpFinished canceled");
        m_busy = false;
        return;
    }
    m_reply += m_http.readAll();
    ActTaskSyncCheckRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog(LogName::Info)
            ->print(3, "[Action] ActTaskSyncCheck httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    } else {
        parseReply(m_reply, rsp);
        qvLog(LogName::Info)
            ->print(3, "[Action] ActTaskSyncCheck httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                    rsp.msg.toUtf8().constData());
    }
    // Cleared first, so the owner may ask for the next page from its callback.
    m_busy = false;
    if (m_callback)
        m_callback(&rsp, m_userData);
}
