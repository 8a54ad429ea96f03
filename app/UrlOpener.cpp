#include "app/UrlOpener.h"

#include <QDesktopServices>

UrlOpener& UrlOpener::instance() {
    static UrlOpener opener = [] {
        UrlOpener o;
        o.restoreDefaults();
        return o;
    }();
    return opener;
}

void UrlOpener::restoreDefaults() {
    open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool UrlOpener::openUrl(const QUrl& url) {
    const UrlOpener& o = instance();
    return o.open ? o.open(url) : false;
}
