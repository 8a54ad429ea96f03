/*
 * Sorts the requests of a page by their URL: allowed ones go on to the base class, the others are
 * announced by sigRefused and get a failing reply.
 */
#include "task/pages/TaskPageNetworkAccess.h"

#include "transfer/ActFileDownload.h"

#include <QNetworkRequest>

bool TaskPageNetworkAccess::isAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return ActFileDownload::isServiceUrl(url.toString());
    return scheme == QLatin1String("file") || scheme == QLatin1String("qrc") ||
           scheme == QLatin1String("data");
}

QNetworkReply* TaskPageNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                    QIODevice* outgoingData) {
    if (isAllowed(request.url()))
        return NoForeignRefererAccess::createRequest(op, request, outgoingData);
    emit sigRefused(request.url());
    // An address without a scheme fails at once inside the manager, with no connection made.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl());
    // The caller still receives a reply to wait on. Get with a null body keeps a refused upload's
    // data out of it.
    return QNetworkAccessManager::createRequest(GetOperation, refused, nullptr);
}
