/*
 * Filters requests at createRequest(), the virtual call through which QNetworkAccessManager issues
 * its get, post and other requests, so callers need no step of their own.
 */
#include "web/NoForeignRefererAccess.h"

#include <QUrl>

#include "web/ServiceAddress.h"

NoForeignRefererAccess::NoForeignRefererAccess(QObject* parent) : QNetworkAccessManager(parent) {}

QNetworkRequest NoForeignRefererAccess::withoutForeignReferer(const QNetworkRequest& request) {
    static const QByteArray kReferer("Referer");
    if (!request.hasRawHeader(kReferer))
        return request;
    const QUrl from(QString::fromUtf8(request.rawHeader(kReferer)), QUrl::TolerantMode);
    if (from.isValid() && ServiceAddress::sameOrigin(from, request.url()))
        return request;
    QNetworkRequest out(request);
    out.setRawHeader(kReferer, QByteArray()); // an empty value removes the header
    return out;
}

QNetworkReply* NoForeignRefererAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                     QIODevice* outgoingData) {
    return QNetworkAccessManager::createRequest(op, withoutForeignReferer(request), outgoingData);
}
