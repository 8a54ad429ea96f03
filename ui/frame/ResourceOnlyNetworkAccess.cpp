/*
 * Sorts requests by operation and scheme: a GET for a qrc: address goes to Qt unchanged, while
 * anything else is counted and swapped for a request bound to fail, so the caller still gets a
 * reply object.
 */
#include "ui/frame/ResourceOnlyNetworkAccess.h"

#include <QNetworkRequest>
#include <QUrl>

ResourceOnlyNetworkAccess::ResourceOnlyNetworkAccess(QObject* parent) : QNetworkAccessManager(parent) {}

QNetworkReply* ResourceOnlyNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                        QIODevice* data) {
    const QUrl url = request.url();
    if (op == GetOperation && url.scheme() == QLatin1String("qrc"))
        return QNetworkAccessManager::createRequest(op, request, data);
    // A POST to a qrc: address lands here too, since both conditions must hold.
    ++m_refused;
    // A scheme no backend knows: the reply fails with ProtocolUnknownError and sends nothing.
    return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("refused:"))),
                                                nullptr);
}
