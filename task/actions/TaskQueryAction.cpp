#include "task/actions/TaskQueryAction.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

#include <QUrl>

namespace {
int g_timeoutMs = TaskQueryAction::kDefaultTimeoutMs;
} // namespace

void TaskQueryAction::setTimeoutForTests(int ms) { g_timeoutMs = ms; }

TaskQueryAction::TaskQueryAction(const char* className, bool hasStoreFallback, QObject* parent)
    : QObject(parent), m_className(className), m_storeFallback(hasStoreFallback) {
    connect(&m_http, &MyHttp::readyRead, this, &TaskQueryAction::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &TaskQueryAction::httpFinished);
}

void TaskQueryAction::logLine(const char* format, const QByteArray& arg) const {
    const QByteArray line = QByteArray("[Action] ") + m_className + ' ' + format;
    qvLog(LogName::Info)->print(3, line.constData(), arg.constData());
}

QString TaskQueryAction::segment(const QString& input) {
    return QString::fromLatin1(QUrl::toPercentEncoding(input)) + QStringLiteral(".json");
}

void TaskQueryAction::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void TaskQueryAction::run(int mode) {
    m_cancelled = false;
    m_mode = mode;
    if ((mode & ~2) != 0)
        fromServer();
    else
        fromStore();
}

void TaskQueryAction::fromServer() {
    logLine("GetDataFromServer%s");
    m_reply.clear();
    ParamList params;
    appendCommonParams(params);
    params << ownParams();
    m_http.setTimeout(g_timeoutMs);
    m_http.getForm(requestUrl(), params);
}

void TaskQueryAction::fromStore() {
    logLine("GetDataFromLocal%s");
    resetRecord();
    if (readStore()) {
        logLine("GetDataFromLocal succeed%s");
        report();
        return;
    }
    logLine("GetDataFromLocal fail%s");
    if (m_mode == SourceLocalFirst) {
        fromServer();
        return;
    }
    report();
}

void TaskQueryAction::httpReadyRead() { m_reply += m_http.readAll(); }

void TaskQueryAction::httpFinished() {
    if (m_cancelled)
        return;
    m_reply += m_http.readAll();
    resetRecord();
    bool ok = false;
    if (m_http.errorCode() != 0) {
        setTransportFailure(networkFailureText());
        const QByteArray line = QByteArray("[Action] ") + m_className + " httpFinished error=%d msg=%s";
        qvLog(LogName::Info)
            ->print(3, line.constData(), m_http.errorCode(), m_http.errorString().toUtf8().constData());
    } else {
        ok = parseReply(m_reply);
        const QByteArray line =
            QByteArray("[Action] ") + parsedLogName() + " httpFinished isSucced=%d msg=%s";
        qvLog(LogName::Info)->print(3, line.constData(), ok ? 1 : 0, recordMsg().toUtf8().constData());
    }
    if (!ok && m_mode == SourceServerFirst && m_storeFallback) {
        fromStore();
        return;
    }
    report();
}
