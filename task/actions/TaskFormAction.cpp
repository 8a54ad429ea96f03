#include "task/actions/TaskFormAction.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"
#include "task/actions/TaskQueryAction.h"

#include <QJsonDocument>

TaskFormAction::TaskFormAction(const char* className, const char* failText)
    : ActBase(nullptr), m_className(className), m_failText(QString::fromUtf8(failText)) {
    // A server that stops answering must not keep the window's action busy for the session.
    setTimeout(TaskQueryAction::timeoutMs());
}

void TaskFormAction::logStart(const QString& taskId) const {
    const QByteArray line = QByteArray("[Action] ") + m_className + " startAsync taskId=%s";
    qvLog(LogName::Info)->print(3, line.constData(), taskId.toUtf8().constData());
}

void TaskFormAction::addText(ParamList& form, const char* name, const QString& value) {
    if (!value.isEmpty())
        form << qMakePair(QString::fromLatin1(name), value);
}

void TaskFormAction::addDate(ParamList& form, const char* name, const QDateTime& value) {
    if (value.isValid())
        form << qMakePair(QString::fromLatin1(name), QString::number(value.toMSecsSinceEpoch()));
}

void TaskFormAction::addPeople(ParamList& form, const QList<QString>& ids, const char* type) {
    for (const QString& id : ids)
        form << qMakePair(QStringLiteral("user_id"), id)
             << qMakePair(QStringLiteral("user_type"), QString::fromLatin1(type));
}

void TaskFormAction::addTags(ParamList& form, const QList<QString>& names,
                             const QMap<QString, QString>& more) {
    for (const QString& n : names)
        form << qMakePair(QStringLiteral("tag.name"), n);
    for (const QString& n : more)
        form << qMakePair(QStringLiteral("tag.name"), n);
}

void TaskFormAction::addAttachments(ParamList& form, const QList<QString>& ids) {
    for (const QString& id : ids)
        form << qMakePair(QStringLiteral("res_id"), id)
             << qMakePair(QStringLiteral("res_rel_type"), QStringLiteral("attach_file"));
}

bool TaskFormAction::startAsync() {
    ParamList form;
    appendCommonParams(form);
    form << formFields();
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(formUrl(), form);
    return true;
}

void TaskFormAction::handleResult() {
    if (m_cancelled)
        return;
    bool ok = false;
    QString msg;
    if (m_http.errorCode() != 0) {
        msg = networkFailureText();
        const QByteArray line = QByteArray("[Action] ") + m_className + " httpFinished error=%d msg=%s";
        qvLog(LogName::Info)
            ->print(3, line.constData(), m_http.errorCode(), m_http.errorString().toUtf8().constData());
    } else {
        const QJsonObject reply = QJsonDocument::fromJson(m_replyData).object();
        ok = JsonReply().checkResult(reply, m_failText, msg) && acceptReply(reply);
        const QByteArray line = QByteArray("[Action] ") + m_className + " httpFinished isSucced=%d msg=%s";
        qvLog(LogName::Info)->print(3, line.constData(), ok ? 1 : 0, msg.toUtf8().constData());
    }
    deliver(ok, msg);
}
