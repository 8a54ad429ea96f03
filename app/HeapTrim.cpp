#include "app/HeapTrim.h"

#include "app/CacheRelease.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>

#include <malloc.h>

namespace {
std::atomic<bool> g_pending{false};
std::atomic<int> g_trims{0};
// The release asked for by the pending trim's burst.
std::atomic<CacheRelease*> g_release{nullptr};
} // namespace

void HeapTrim::soon(CacheRelease* first) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (first)
        g_release = first;
    if (g_pending.exchange(true))
        return;
    // The timer is started on the main thread, whichever thread asked.
    QMetaObject::invokeMethod(
        app,
        [] {
            QTimer::singleShot(kDelayMs, QCoreApplication::instance(), [] {
                g_pending = false;
                if (CacheRelease* release = g_release.exchange(nullptr))
                    release->releaseCaches();
                malloc_trim(0);
                ++g_trims;
            });
        },
        Qt::QueuedConnection);
}

void HeapTrim::now() {
    malloc_trim(0);
    ++g_trims;
}

int HeapTrim::trims() { return g_trims; }

void HeapTrim::forget(CacheRelease* release) { g_release.compare_exchange_strong(release, nullptr); }
