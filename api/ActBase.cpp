/*
 * Runs one server call at a time: start() hands over to the object's own thread by signal,
 * on_startAsync() resets the state and lets the subclass send, and httpFinished() collects the
 * reply, frees the busy flag and calls handleResult(). A start while busy is dropped.
 */
#include "api/ActBase.h"

#include <QThread>

#include "app/CommonUtils.h"
#include "app/FileLogger.h"

ActBase::ActBase(QObject* parent) : QObject(parent), m_http(nullptr) {
    connect(this, &ActBase::sigStartAsync, this, &ActBase::on_startAsync);
    connect(&m_http, &MyHttp::finished, this, &ActBase::httpFinished);
    QThread* mainThread = *mainThreadHolder();
    // Qt refuses to move an object that has a parent, so only a parentless one changes thread.
    if (mainThread && !parent)
        moveToThread(mainThread);
}

ActBase::~ActBase() = default;

bool ActBase::start() {
    emit sigStartAsync();
    return true;
}

bool ActBase::restart() { return start(); }

void ActBase::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActBase::setTimeout(int ms) { m_http.setTimeout(ms); }

void ActBase::on_startAsync() {
    if (m_busy)
        return;
    m_busy = true;
    m_cancelled = false;
    m_replyData.clear();
    startAsync();
}

void ActBase::httpFinished() {
    // Let go (RunningRequest): whoever would hear of the result, and the stores it would write,
    // may be gone already.
    if (signalsBlocked()) {
        m_busy = false;
        return;
    }
    m_replyData += m_http.readAll();
    if (!m_cancelled && m_http.errorCode() != 0) {
        m_replyData =
            QStringLiteral("{result:%1;msg:%2}").arg(m_http.errorCode()).arg(m_http.errorString()).toUtf8();
    }
    // Cleared before handleResult(), so a result handler may call start() again without being
    // dropped as busy.
    m_busy = false;
    qvLog()->print(3, "[Action] httpFinished %s", metaObject()->className());
    handleResult();
    if (m_autoDelete)
        deleteLater();
}
