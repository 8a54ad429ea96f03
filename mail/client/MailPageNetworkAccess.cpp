#include "mail/client/MailPageNetworkAccess.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebFrame>

#include "app/FileLogger.h"
#include "web/WebOrigin.h"

namespace {

// A refused request as the page sees it: cancelled, so that a frame that tried to navigate keeps
// the mail it shows instead of an error page, and no connection is ever made.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(const QNetworkRequest& request, QObject* parent) : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setError(OperationCanceledError, QStringLiteral("refused"));
        open(QIODevice::ReadOnly);
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(OperationCanceledError);
                emit finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

MailPageNetworkAccess::MailPageNetworkAccess(QObject* parent, Scope scope)
    : QNetworkAccessManager(parent), m_scope(scope) {}

QString MailPageNetworkAccess::mailIdOfFrame(const QString& frameName) {
    return frameName.startsWith(QLatin1String("mail:")) ? frameName.mid(5) : QString();
}

bool MailPageNetworkAccess::isMailPageFile(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return true;
    if (!url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString root =
        QDir::cleanPath(WebOrigin::programDir() + QStringLiteral("tasktemplate/inbox")) + QLatin1Char('/');
    const QString path = QDir::cleanPath(url.toLocalFile());
    return path.startsWith(root);
}

bool MailPageNetworkAccess::isAllowed(Operation op, const QNetworkRequest& request) const {
    if (op != GetOperation)
        return false;
    if (m_scope == Scope::LocalFiles) {
        const QUrl& url = request.url();
        return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0 ||
               url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 ||
               (url.isLocalFile() && url.host().isEmpty());
    }
    auto* frame = qobject_cast<QWebFrame*>(request.originatingObject());
    if (!frame)
        return false;
    if (!frame->parentFrame())
        return isMailPageFile(request.url());
    // A mail frame sits right below our page; anything deeper is a frame the mail brought.
    if (frame->parentFrame()->parentFrame())
        return false;
    const QString mailId = mailIdOfFrame(frame->frameName());
    if (mailId.isEmpty() || !m_picturesAllowed.contains(mailId))
        return false;
    const QString scheme = request.url().scheme().toLower();
    // The document of the frame itself never comes over the network: that would be the frame
    // navigating away from the mail.
    if (request.url() == frame->requestedUrl() || request.url() == frame->url())
        return false;
    // WebKit asks for pictures with an Accept header of "*/*" (or image types); sheets ask for
    // "text/css", frames and documents for "text/html".
    const QByteArray accept = request.rawHeader("Accept").trimmed().toLower();
    if (accept != "*/*" && !accept.startsWith("image/"))
        return false;
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QNetworkReply* MailPageNetworkAccess::refuse(const QNetworkRequest& request) {
    ++m_refused;
    qvLog(LogName::Info)
        ->print(3, "[mail] request refused %s",
                WebOrigin::redactUrl(request.url().toString()).toUtf8().constData());
    emit sigRefused(request.url());
    return new RefusedReply(request, this);
}

void MailPageNetworkAccess::watchPicture(QNetworkReply* reply) {
    // Checked as the answer comes: a picture it must be, and not too large.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 3)
            return;
        if (!type.startsWith(QLatin1String("image/")) || type.contains(QLatin1String("svg")))
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxPictureBytes)
            reply->abort();
    });
}

QNetworkReply* MailPageNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                    QIODevice* outgoingData) {
    if (!isAllowed(op, request))
        return refuse(request);
    auto* frame = qobject_cast<QWebFrame*>(request.originatingObject());
    QNetworkRequest sent(request);
    // A picture of the web gets no address of ours as referrer.
    sent.setRawHeader("Referer", QByteArray());
    if (frame && frame->parentFrame()) {
        sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, sent, outgoingData);
        watchPicture(reply);
        return reply;
    }
    return QNetworkAccessManager::createRequest(op, sent, outgoingData);
}
