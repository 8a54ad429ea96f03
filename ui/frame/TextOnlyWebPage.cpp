/*
 * Two gates hold the page to its own text: the network access installed by the constructor decides
 * what may be loaded, and acceptNavigationRequest() decides where a frame may go. Each gate keeps
 * its own count of refusals.
 */
#include "ui/frame/TextOnlyWebPage.h"

#include "ui/frame/ResourceOnlyNetworkAccess.h"

#include <QNetworkRequest>
#include <QWebSettings>

TextOnlyWebPage::TextOnlyWebPage(QObject* parent)
    : QWebPage(parent), m_access(new ResourceOnlyNetworkAccess(this)) {
    // The access object is a child of the page, so it lives as long as the page that uses it.
    setNetworkAccessManager(m_access);
    setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    // These settings belong to this page alone; other web pages keep theirs.
    QWebSettings* s = settings();
    s->setAttribute(QWebSettings::JavascriptEnabled, false);
    s->setAttribute(QWebSettings::JavaEnabled, false);
    s->setAttribute(QWebSettings::PluginsEnabled, false);
    s->setAttribute(QWebSettings::WebGLEnabled, false);
    s->setAttribute(QWebSettings::MediaEnabled, false);
    s->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, false);
    s->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, false);
    s->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
}

bool TextOnlyWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                              NavigationType type) {
    // Tested first, so a click is reported whatever its address, and is neither followed nor
    // counted as refused.
    if (type == NavigationTypeLinkClicked) {
        emit linkClicked(request.url());
        return false;
    }
    // Only the text set on the page itself (setHtml loads it as about:blank) is shown.
    const QUrl url = request.url();
    // The frame test matters: an about:blank request from an inner frame is refused as well.
    if (frame == mainFrame() && (url.isEmpty() || url.toString() == QLatin1String("about:blank")))
        return true;
    ++m_refused;
    return false;
}
