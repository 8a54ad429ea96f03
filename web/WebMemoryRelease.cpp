#include "web/WebMemoryRelease.h"

#include "app/HeapTrim.h"

#include <QApplication>
#include <QWebSettings>
#include <QWebView>

// Static settings of the engine: setting them starts no page.
WebMemoryRelease::WebMemoryRelease() {
    QWebSettings::setMaximumPagesInCache(kPagesInCache);
    QWebSettings::setObjectCacheCapacities(0, kMaxDeadBytes, kTotalBytes);
}

WebMemoryRelease::~WebMemoryRelease() { HeapTrim::forget(this); }

// A collection of the pages' script heaps and the engine's dead resources, which it would
// otherwise keep for pages that never come back. Only once a view exists: before that the engine
// has not been started, and this must not start it.
void WebMemoryRelease::releaseCaches() {
    for (QWidget* w : QApplication::allWidgets()) {
        if (qobject_cast<QWebView*>(w)) {
            QWebSettings::clearMemoryCaches();
            return;
        }
    }
}
