#include "im/chatview/MsgPageNetworkAccess.h"

#include "app/SafeHtml.h"

#include <QNetworkRequest>

bool MsgPageNetworkAccess::isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return true;
    if (scheme == QLatin1String("file") && url.host().isEmpty())
        return isInUserMediaFolder(url.toLocalFile(), true);
    return false;
}

QNetworkReply* MsgPageNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                   QIODevice* outgoingData)
{
    if ((op == GetOperation || op == HeadOperation) && isAllowed(request.url()))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    emit sigRefused(request.url());
    // An address without a scheme fails at once inside the manager, with no connection made.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl());
    return QNetworkAccessManager::createRequest(GetOperation, refused, nullptr);
}
