#include "web/GuardedWebPage.h"

#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebFrame>

#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UrlOpener.h"
#include "web/WebOrigin.h"

GuardedWebPage::GuardedWebPage(QObject* parent) : QWebPage(parent) {}

bool GuardedWebPage::carriesToken(const QUrl& url) {
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        if (item.first.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0 && !item.second.isEmpty())
            return true;
    const QString token = apiToken();
    return !token.isEmpty() && url.toString(QUrl::FullyDecoded).contains(token);
}

bool GuardedWebPage::mustStayOut(const QUrl& target, const QUrl& referrer, const QUrl& mainDocument,
                                 bool mainFrame) {
    const QString scheme = target.scheme().toLower();
    // An empty frame or a script address makes no new document of another origin.
    if (scheme == QLatin1String("about") || scheme == QLatin1String("javascript") ||
        WebOrigin::isTrusted(target))
        return false;
    if (carriesToken(referrer))
        return true;
    // A frame sees its parent's address even when its own request went without a referrer.
    return !mainFrame && carriesToken(mainDocument);
}

bool GuardedWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                             NavigationType type) {
    const QUrl referrer(QString::fromUtf8(request.rawHeader("Referer")), QUrl::TolerantMode);
    const QWebFrame* main = mainFrame();
    const bool isMain = !frame || frame == main;
    if (!mustStayOut(request.url(), referrer, main ? main->url() : QUrl(), isMain))
        return QWebPage::acceptNavigationRequest(frame, request, type);
    ++m_refused;
    const QString scheme = request.url().scheme().toLower();
    // Only a main-frame move to a web address is carried on, in the browser; a form's body
    // and a frame stay here, refused.
    const bool carryOn = isMain && (type == NavigationTypeLinkClicked || type == NavigationTypeOther) &&
                         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    qvLog(LogName::Info)
        ->print(3, "[webview] navigation kept out of the view%s: %s", carryOn ? ", opened outside" : "",
                WebOrigin::redactUrl(request.url().toString()).toUtf8().constData());
    if (carryOn)
        UrlOpener::openUrl(request.url());
    return false;
}
