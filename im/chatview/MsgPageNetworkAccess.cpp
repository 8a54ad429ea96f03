/*
 * Filters every request the transcript page makes: an allowed read passes to the base manager
 * unchanged, and the rest are announced by a signal and replaced by a request that fails.
 */
#include "im/chatview/MsgPageNetworkAccess.h"

#include "app/SafeHtml.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QNetworkRequest>

namespace {
// Head pictures the client downloaded or drew itself.
bool isHeadPicture(const QString& path) {
    // Resolves ".." before the prefix test. The slash added to the folder keeps "head2" from
    // matching "head".
    const QString clean = QDir::cleanPath(path);
    for (const QString& folder : {userHeadIcoDir(), userWordIcoDir()}) {
        const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
        // An empty folder would give the base "/", which every absolute Unix path starts with.
        if (!folder.isEmpty() && clean.startsWith(base) && !clean.contains(QLatin1String("/../")))
            return true;
    }
    return false;
}
} // namespace

bool MsgPageNetworkAccess::isAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return true;
    // A file address with a host names a network share, so it is refused.
    if (scheme == QLatin1String("file") && url.host().isEmpty())
        return isInUserMediaFolder(url.toLocalFile(), true) || isHeadPicture(url.toLocalFile());
    return false;
}

QNetworkReply* MsgPageNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                   QIODevice* outgoingData) {
    if ((op == GetOperation || op == HeadOperation) && isAllowed(request.url()))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    emit sigRefused(request.url());
    // An address without a scheme fails at once inside the manager, with no connection made.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl());
    return QNetworkAccessManager::createRequest(GetOperation, refused, nullptr);
}
