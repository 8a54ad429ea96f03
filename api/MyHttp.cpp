#include "api/MyHttp.h"

#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

// Every access manager runs a thread of its own and keeps its own connections. The exchanges of
// a thread share one, alive while any of them holds it (the last one takes it down, as each
// took its own down before). A transfer (a streamed upload, a download read at the reader's
// pace) may hold its connection for minutes, and a manager opens at most six to a host: it gets
// a manager of its own, so the short requests queued for that host never wait behind it. A small
// download is over in a moment: a manager of its own would cost a thread and new connections for
// every few kilobytes.
namespace {
struct SharedManagers {
    QMutex mutex;
    QHash<QThread*, QNetworkAccessManager*> byThread;
    QHash<QNetworkAccessManager*, int> holders;
};

SharedManagers& shared() {
    static SharedManagers s;
    return s;
}

QNetworkAccessManager* newManager(QThread* home) {
    auto* manager = new QNetworkAccessManager;
    if (home != manager->thread())
        manager->moveToThread(home);
    return manager;
}

QNetworkAccessManager* holdShared(QThread* home) {
    SharedManagers& s = shared();
    QMutexLocker lock(&s.mutex);
    QNetworkAccessManager*& manager = s.byThread[home];
    if (!manager)
        manager = newManager(home);
    ++s.holders[manager];
    return manager;
}

// Deletes a manager of its own (at once, or once control is back in its event loop: a reply of
// it may be the one whose signal is running), a shared one with its last holder.
void release(QNetworkAccessManager* manager, bool later = false) {
    if (!manager)
        return;
    SharedManagers& s = shared();
    {
        QMutexLocker lock(&s.mutex);
        auto held = s.holders.find(manager);
        if (held != s.holders.end()) {
            if (--held.value() > 0)
                return;
            s.holders.erase(held);
            for (auto it = s.byThread.begin(); it != s.byThread.end(); ++it) {
                if (it.value() == manager) {
                    s.byThread.erase(it);
                    break;
                }
            }
        }
    }
    if (later)
        manager->deleteLater();
    else
        delete manager;
}

bool isShared(QNetworkAccessManager* manager) {
    SharedManagers& s = shared();
    QMutexLocker lock(&s.mutex);
    return s.holders.contains(manager);
}
} // namespace

MyHttp::MyHttp(QObject* parent) : QObject(parent), m_timer(this) {
    m_timer.setSingleShot(true);
    QThread* mainThread = *mainThreadHolder();
    if (mainThread && !parent)
        moveToThread(mainThread);
    m_manager = holdShared(mainThread ? mainThread : QThread::currentThread());
    connect(&m_timer, &QTimer::timeout, this, &MyHttp::slotTimeout);
}

MyHttp::~MyHttp() {
    if (m_reply) {
        m_reply->disconnect(this);
        delete m_reply;
        m_reply = nullptr;
    }
    release(m_manager);
}

void MyHttp::setRawHeader(const QByteArray& name, const QByteArray& value) {
    m_request.setRawHeader(name, value);
}

bool MyHttp::hasRawHeader(const QByteArray& name) const { return m_request.hasRawHeader(name); }

void MyHttp::setContentType(const QString& type) {
    m_request.setHeader(QNetworkRequest::ContentTypeHeader, type);
}

void MyHttp::setContentLength(qint64 length) {
    m_request.setHeader(QNetworkRequest::ContentLengthHeader, length);
}

void MyHttp::setTimeout(int ms) { m_timeoutMs = ms > 0 ? ms : 0; }

void MyHttp::get(const QString& url) { startRequest(Get, url, QByteArray(), nullptr, false); }

void MyHttp::post(const QString& url, const QByteArray& body) {
    startRequest(Post, url, body, nullptr, false);
}

void MyHttp::postStream(const QString& url, QIODevice* body) {
    startRequest(PostStream, url, QByteArray(), body, false);
}

void MyHttp::getForm(const QString& url, const ParamList& params) { get(buildQueryUrl(url, params)); }

void MyHttp::postForm(const QString& url, const ParamList& params) { post(url, buildFormBody(params)); }

void MyHttp::deleteForm(const QString& url, const ParamList& params) {
    startRequest(Delete, buildQueryUrl(url, params), QByteArray(), nullptr, false);
}

QString MyHttp::buildQueryUrl(const QString& url, const ParamList& params) {
    QString out = url;
    if (!out.contains(QLatin1Char('?')))
        out += QLatin1Char('?');
    for (const auto& p : params) {
        out += QLatin1Char('&');
        out += p.first;
        out += QLatin1Char('=');
        out += QString::fromLatin1(QUrl::toPercentEncoding(p.second));
    }
    return out;
}

QByteArray MyHttp::buildFormBody(const ParamList& params) {
    QByteArray body;
    for (const auto& p : params) {
        body += '&';
        body += p.first.toUtf8();
        body += '=';
        body += QUrl::toPercentEncoding(p.second);
    }
    return body;
}

void MyHttp::startRequest(RequestKind kind, const QString& url, const QByteArray& body, QIODevice* device,
                          bool isRedirect) {
    if (!isRedirect)
        m_redirects = 0;
    m_requestKind = kind;
    m_url = url;
    m_postBody = body;
    m_postDevice = device;
    m_timer.stop();
    m_aborted = false;
    m_timedOut = false;
    if (m_reply) {
        // The old reply may be the one whose finished() we are inside of (a redirect).
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_errorCode = 0;

    const bool ownManager = kind == PostStream || (m_readBufferSize > 0 && !m_smallDownload);
    if (ownManager != !isShared(m_manager)) {
        QThread* home = m_manager->thread();
        release(m_manager, true);
        m_manager = ownManager ? newManager(home) : holdShared(home);
    }
    m_request.setUrl(QUrl(url, QUrl::TolerantMode));
    // Redirects are checked and followed by us, never by the access manager.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    switch (kind) {
    case Get:
        m_reply = m_manager->get(m_request);
        break;
    case Post:
        m_reply = m_manager->post(m_request, body);
        break;
    case PostStream:
        m_reply = m_manager->post(m_request, device);
        break;
    case Delete:
        m_reply = m_manager->deleteResource(m_request);
        break;
    }
    if (m_readBufferSize > 0)
        m_reply->setReadBufferSize(m_readBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &MyHttp::slotReadyRead);
    if (kind == Get)
        connect(m_reply, &QNetworkReply::downloadProgress, this, &MyHttp::slotDownloadProgress);
    if (kind == Post || kind == PostStream)
        connect(m_reply, &QNetworkReply::uploadProgress, this, &MyHttp::slotUploadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &MyHttp::slotFinished);
    if (m_timeoutMs > 0)
        m_timer.start(m_timeoutMs);
}

void MyHttp::restartTimer() {
    // Inactivity time-out: any sign of life starts the full interval again, so a server that
    // stalls after its first bytes still times out.
    if (m_timeoutMs > 0 && m_reply && m_reply->isRunning())
        m_timer.start(m_timeoutMs);
}

bool MyHttp::isRedirectReply() const {
    if (!m_reply)
        return false;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400 && !m_reply->rawHeader("Location").isEmpty();
}

void MyHttp::slotTimeout() {
    m_timedOut = true;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void MyHttp::slotReadyRead() {
    if (!m_reply || sender() != m_reply)
        return;
    restartTimer();
    if (isRedirectReply()) {
        m_reply->readAll();
        return;
    }
    emit readyRead();
}

void MyHttp::slotUploadProgress(qlonglong uploaded, qlonglong total) {
    if (!m_reply || sender() != m_reply || !m_reply->isRunning())
        return;
    restartTimer();
    emit uploadProgress(uploaded, total);
}

void MyHttp::slotDownloadProgress(qlonglong downloaded, qlonglong total) {
    if (!m_reply || sender() != m_reply || !m_reply->isRunning())
        return;
    restartTimer();
    emit downloadProgress(downloaded, total);
}

void MyHttp::finishWith(int code, const QString& text) {
    m_errorCode = code;
    m_errorString = text;
    emit finished();
}

void MyHttp::slotFinished() {
    if (!m_reply || sender() != m_reply)
        return;
    m_timer.stop();
    if (m_aborted) {
        finishWith(0, QString());
        return;
    }
    if (m_timedOut) {
        finishWith(kTimeoutCode, QStringLiteral("timeout"));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        finishWith(int(m_reply->error()), m_reply->errorString());
        return;
    }
    if (isRedirectReply()) {
        followRedirect(QString::fromUtf8(m_reply->rawHeader("Location")));
        return;
    }
    finishWith(0, QStringLiteral("success"));
}

void MyHttp::followRedirect(const QString& location) {
    if (++m_redirects > kMaxRedirects) {
        finishWith(int(QNetworkReply::TooManyRedirectsError), QStringLiteral("too many redirects"));
        return;
    }
    const QUrl to = checkedRedirect(m_reply->url(), location);
    if (!to.isValid()) {
        finishWith(int(QNetworkReply::InsecureRedirectError), QStringLiteral("redirect refused"));
        return;
    }
    if (m_requestKind == PostStream) {
        // The body was read once already; only a seekable device can be sent again.
        if (!m_postDevice || m_postDevice->isSequential() || !m_postDevice->reset()) {
            finishWith(int(QNetworkReply::ContentReSendError),
                       QStringLiteral("upload body cannot be resent"));
            return;
        }
    }
    startRequest(m_requestKind, to.toString(QUrl::FullyEncoded), m_postBody, m_postDevice, true);
}

QUrl MyHttp::checkedRedirect(const QUrl& from, const QString& location) {
    const QUrl to = from.resolved(QUrl(location, QUrl::TolerantMode));
    // Within the first address's origin only: another port of the same host is another service,
    // which got a POST body sent again and handed pictures to open, and a scheme of its own
    // would be another port too.
    const auto portOf = [](const QUrl& url) {
        return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    const QString scheme = to.scheme().toLower();
    const bool web = scheme == QLatin1String("https") || scheme == QLatin1String("http");
    if (!to.isValid() || !web || scheme != from.scheme().toLower() || to.host().isEmpty() ||
        to.host().compare(from.host(), Qt::CaseInsensitive) != 0 || portOf(to) != portOf(from))
        return QUrl();
    return to;
}

bool MyHttp::onSharedManager() const { return isShared(m_manager); }

qint64 MyHttp::replyContentLength() const {
    if (!m_reply)
        return -1;
    const QVariant v = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return v.isValid() ? v.toLongLong() : -1;
}

QByteArray MyHttp::readAll() { return m_reply && m_reply->isOpen() ? m_reply->readAll() : QByteArray(); }

void MyHttp::abort() {
    m_aborted = true;
    m_timer.stop();
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}
