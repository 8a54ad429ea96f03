/*
 * Parses a link leniently and passes it to the desktop only if its scheme is listed.
 */
#include "diagram/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "diagram/DiagramLog.h"

bool LinkOpener::isOpenable(const QUrl& url) {
    if (!url.isValid())
        return false;
    // A bare host name parses with an empty scheme and is therefore refused.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool LinkOpener::open(const QString& link) {
    const QUrl url(link, QUrl::TolerantMode);
    if (!isOpenable(url)) {
        qCInfo(lcDiagram) << "link not opened, scheme not allowed:" << url.scheme();
        return false;
    }
    QDesktopServices::openUrl(url);
    return true;
}
