#include "app/HeapTrim.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>

#include <malloc.h>

namespace {
std::atomic<bool> g_pending{false};
std::atomic<int> g_trims{0};
std::atomic<void (*)()> g_beforeTrim{nullptr};
} // namespace

void HeapTrim::soon() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_pending.exchange(true))
        return;
    // The timer is started on the main thread, whichever thread asked.
    QMetaObject::invokeMethod(
        app,
        [] {
            QTimer::singleShot(kDelayMs, QCoreApplication::instance(), [] {
                g_pending = false;
                if (void (*release)() = g_beforeTrim.load())
                    release();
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

HeapTrim::BeforeTrim HeapTrim::setBeforeTrim(BeforeTrim release) { return g_beforeTrim.exchange(release); }
