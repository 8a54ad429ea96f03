/*
 * Drives one query from start to report: run picks the first source, fromServer or fromStore gets
 * the subclass to fill its record, and finish reports it. A server exchange gathers its bytes in
 * m_reply and ends in httpFinished, while a store lookup completes inside the call that began it.
 * Depending on m_mode and the traits, either side can hand over to the other once before the
 * report.
 */
#include "task/actions/TaskQueryAction.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"

#include <QUrl>

namespace {
int g_timeoutMs = TaskQueryAction::kDefaultTimeoutMs;
} // namespace

void TaskQueryAction::setTimeoutForTests(int ms) { g_timeoutMs = ms; }
int TaskQueryAction::timeoutMs() { return g_timeoutMs; }

TaskQueryAction::TaskQueryAction(const char* className, unsigned traits, QObject* parent)
    : QObject(parent), m_className(className), m_traits(traits) {
    connect(&m_http, &MyHttp::readyRead, this, &TaskQueryAction::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &TaskQueryAction::httpFinished);
}

// The class name becomes part of the printf format, so it must not contain a percent sign.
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

bool TaskQueryAction::run(int mode) {
    if (!canStart())
        return false;
    m_busy = true;
    m_keepBusy = false;
    m_cancelled = false;
    m_mode = (m_traits & ServerOnly) ? int(SourceServer) : mode;
    // Masking out the 2 leaves 0 for SourceLocal (0) and SourceLocalFirst (2), which begin at the
    // store, and 1 for SourceServer (1) and SourceServerFirst (3), which begin at the server.
    if ((m_mode & ~2) != 0)
        fromServer();
    else
        fromStore();
    return true;
}

void TaskQueryAction::finish() {
    report();
    // A report that has set m_keepBusy is still to come, so busy stays up until endBusy() is
    // called.
    if (!m_keepBusy)
        m_busy = false;
}

void TaskQueryAction::fromServer() {
    if (!(m_traits & ServerOnly))
        logLine("GetDataFromServer%s");
    m_reply.clear();
    ParamList params;
    appendCommonParams(params);
    params << ownParams();
    m_http.setTimeout(g_timeoutMs);
    if (m_traits & (PostForm | FormContentType))
        m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    if (m_traits & PostForm)
        m_http.postForm(requestUrl(), params);
    else
        m_http.getForm(requestUrl(), params);
}

void TaskQueryAction::fromStore() {
    logLine("GetDataFromLocal%s");
    resetRecord();
    if (readStore()) {
        logLine("GetDataFromLocal succeed%s");
        finish();
        return;
    }
    logLine("GetDataFromLocal fail%s");
    // Only mode 2 goes on to the server. A fallback from httpFinished arrives with mode 3, so a
    // store miss there ends the query instead of asking the server again.
    if (m_mode == SourceLocalFirst) {
        fromServer();
        return;
    }
    finish();
}

void TaskQueryAction::httpReadyRead() { m_reply += m_http.readAll(); }

void TaskQueryAction::httpFinished() {
    // A cancelled query frees the busy flag here but skips finish, which is why its callback never
    // runs.
    if (m_cancelled) {
        m_busy = false;
        return;
    }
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
    // fromStore resets the record first, so the server's failure text is dropped and the report
    // carries the store's outcome.
    if (!ok && m_mode == SourceServerFirst && (m_traits & StoreFallback)) {
        fromStore();
        return;
    }
    finish();
}
