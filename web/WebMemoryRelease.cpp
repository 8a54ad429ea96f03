#include "web/WebMemoryRelease.h"

#include <QApplication>
#include <QWebSettings>
#include <QWebView>

namespace {
// Before the heap is trimmed: a collection of the pages' script heaps and the engine's dead
// resources, which it would otherwise keep for pages that never come back. Only once a view
// exists: before that the engine has not been started, and this must not start it.
void releaseUnusedWebMemory() {
    for (QWidget* w : QApplication::allWidgets()) {
        if (qobject_cast<QWebView*>(w)) {
            QWebSettings::clearMemoryCaches();
            return;
        }
    }
}
} // namespace

WebMemoryRelease::WebMemoryRelease() : m_previous(HeapTrim::setBeforeTrim(&releaseUnusedWebMemory)) {}

WebMemoryRelease::~WebMemoryRelease() { HeapTrim::setBeforeTrim(m_previous); }
