#include "web/GuardedWebPage.h"

#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebFrame>

#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UrlOpener.h"
#include "web/ServiceAddress.h"
#include "web/WebOrigin.h"

namespace {
// An empty frame or a script address makes no new document of another origin.
bool makesNoDocument(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("about") || scheme == QLatin1String("javascript");
}

} // namespace

GuardedWebPage::GuardedWebPage(QObject* parent) : QWebPage(parent) {}

bool GuardedWebPage::carriesToken(const QUrl& url) {
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        if (item.first.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0 && !item.second.isEmpty())
            return true;
    const QString token = apiToken();
    return !token.isEmpty() && QUrl::fromPercentEncoding(url.toEncoded()).contains(token);
}

bool GuardedWebPage::mustStayOut(const QUrl& target, const QUrl& referrer, const QUrl& viewDocument,
                                 bool mainFrame) {
    if (makesNoDocument(target) || WebOrigin::isTrusted(target))
        return false;
    // A frame sees its parent's address even when its own request went without a referrer.
    if (carriesToken(referrer) || carriesToken(viewDocument))
        return true;
    if (!WebOrigin::isTrusted(viewDocument))
        return false;
    // One of our documents is left for nothing else in its view; a frame of its own origin could
    // reach it (parent.jsobject), one of another origin cannot.
    return mainFrame || ServiceAddress::sameOrigin(target, viewDocument);
}

void GuardedWebPage::loadAsked(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                               const QByteArray& body) {
    m_programTarget = request.url();
    m_programLoad = true;
    mainFrame()->load(request, operation, body);
    m_programLoad = false;
}

bool GuardedWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                             NavigationType type) {
    QWebFrame* main = mainFrame();
    const bool isMain = !frame || frame == main;
    const QUrl target = request.url();
    if (frame == main && (m_programLoad || (!m_programTarget.isEmpty() && target == m_programTarget))) {
        m_programLoad = false;
        m_programTarget.clear();
        m_viewDocument = target;
        m_mainRefused = false;
        return QWebPage::acceptNavigationRequest(frame, request, type);
    }
    const QUrl referrer(QString::fromUtf8(request.rawHeader("Referer")), QUrl::TolerantMode);
    const QUrl view = m_viewDocument.isEmpty() && main ? main->url() : m_viewDocument;
    if (!mustStayOut(target, referrer, view, isMain)) {
        const bool accepted = QWebPage::acceptNavigationRequest(frame, request, type);
        if (frame == main) {
            m_mainRefused = false;
            if (accepted && !makesNoDocument(target))
                m_viewDocument = target;
        }
        return accepted;
    }
    ++m_refused;
    if (frame == main)
        m_mainRefused = true;
    const QString scheme = target.scheme().toLower();
    // Only a main-frame move to a web address is carried on, in the browser; a form's body
    // and a frame stay here, refused.
    const bool carryOn = isMain && (type == NavigationTypeLinkClicked || type == NavigationTypeOther) &&
                         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    qvLog(LogName::Info)
        ->print(3, "[webview] navigation kept out of the view%s: %s", carryOn ? ", opened outside" : "",
                WebOrigin::redactUrl(target.toString()).toUtf8().constData());
    if (carryOn)
        UrlOpener::openUrl(target);
    return false;
}
