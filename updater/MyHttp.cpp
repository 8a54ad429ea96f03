#include "updater/MyHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace upd {

MyHttp::MyHttp(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, &MyHttp::slotStalled);
}

MyHttp::~MyHttp() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void MyHttp::setRawHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& h : m_headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    m_headers.append(qMakePair(name, value));
}

void MyHttp::clearRawHeaders() { m_headers.clear(); }

void MyHttp::get(const QString& url) {
    abort();
    // Started again from inside finished(): the ending reply is released by its own slot.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply = nullptr;
    }
    m_errorCode = 0;
    m_status = 0;
    m_errorString.clear();
    m_timedOut = false;
    m_replyHeaders.clear();
    QNetworkRequest request{QUrl(url)};
    // A redirect is an error: the address came with the answer, and the content is checked anyway.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& h : qAsConst(m_headers))
        request.setRawHeader(h.first, h.second);
    m_reply = m_manager->get(request);
    if (m_readBufferSize > 0)
        m_reply->setReadBufferSize(m_readBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        takeHead();
        restartStall();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &MyHttp::slotReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        restartStall();
        emit downloadProgress(received, total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &MyHttp::slotFinished);
    restartStall();
}

void MyHttp::restartStall() {
    if (m_stallMs > 0)
        m_stall.start(m_stallMs);
}

void MyHttp::abort() {
    if (m_reply)
        m_reply->abort();
}

QByteArray MyHttp::readAll() { return m_reply && m_reply->isOpen() ? m_reply->readAll() : QByteArray(); }

QByteArray MyHttp::replyHeader(const QByteArray& name) const {
    for (const auto& h : m_replyHeaders)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

void MyHttp::takeHead() {
    if (!m_reply)
        return;
    m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_replyHeaders = m_reply->rawHeaderPairs();
}

void MyHttp::slotReadyRead() {
    restartStall();
    if (m_status == 0)
        takeHead();
    emit readyRead();
}

void MyHttp::slotStalled() {
    if (!m_reply)
        return;
    m_timedOut = true;
    m_reply->abort();
}

void MyHttp::slotFinished() {
    m_stall.stop();
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    if (m_status == 0)
        takeHead();
    if (m_timedOut) {
        m_errorCode = QNetworkReply::TimeoutError;
        m_errorString = QStringLiteral("no progress for %1 ms").arg(m_stallMs);
    } else if (reply->error() != QNetworkReply::NoError) {
        m_errorCode = reply->error();
        m_errorString = reply->errorString();
    } else if (m_status < 200 || m_status > 299) {
        m_errorCode = kHttpStatusCode + m_status;
        m_errorString = QStringLiteral("HTTP status %1").arg(m_status);
    }
    // Last bytes are read by the owner in its finished() slot; the reply goes afterwards.
    emit finished();
    if (m_reply == reply)
        m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
}

} // namespace upd
