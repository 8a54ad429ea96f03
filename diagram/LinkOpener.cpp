#include "diagram/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "diagram/DiagramLog.h"

namespace {
std::function<void(const QUrl&)>& handler() {
    static std::function<void(const QUrl&)> h;
    return h;
}
} // namespace

bool LinkOpener::isOpenable(const QUrl& url) {
    if (!url.isValid())
        return false;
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
    if (handler())
        handler()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void LinkOpener::setHandler(std::function<void(const QUrl&)> h) { handler() = std::move(h); }
