#include "web/NoForeignRefererAccess.h"

#include <QUrl>

namespace {
int refererPort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool refererSameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && refererPort(a) == refererPort(b);
}
} // namespace

NoForeignRefererAccess::NoForeignRefererAccess(QObject* parent) : QNetworkAccessManager(parent) {}

QNetworkRequest NoForeignRefererAccess::withoutForeignReferer(const QNetworkRequest& request) {
    static const QByteArray kReferer("Referer");
    if (!request.hasRawHeader(kReferer))
        return request;
    const QUrl from(QString::fromUtf8(request.rawHeader(kReferer)), QUrl::TolerantMode);
    if (from.isValid() && refererSameOrigin(from, request.url()))
        return request;
    QNetworkRequest out(request);
    out.setRawHeader(kReferer, QByteArray()); // an empty value removes the header
    return out;
}

QNetworkReply* NoForeignRefererAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                     QIODevice* outgoingData) {
    return QNetworkAccessManager::createRequest(op, withoutForeignReferer(request), outgoingData);
}
