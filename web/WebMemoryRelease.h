#pragma once
// The web engine's release of its unused memory (the pages' script heaps and dead resources),
// which the views ask for before the heap trims they request. Made with the signed-in
// workplace, it also bounds the engine's caches to what one page at a time needs.

#include "app/CacheRelease.h"

class WebMemoryRelease : public CacheRelease {
public:
    WebMemoryRelease();
    // A trim still pending no longer asks it.
    ~WebMemoryRelease() override;
    WebMemoryRelease(const WebMemoryRelease&) = delete;
    WebMemoryRelease& operator=(const WebMemoryRelease&) = delete;

    void releaseCaches() override;

    // The bounds set by the constructor: no page kept for going back (no view navigates back),
    // and dead resources kept only up to a page's pictures and sheets.
    static constexpr int kPagesInCache = 0;
    static constexpr int kMaxDeadBytes = 2 << 20;
    static constexpr int kTotalBytes = 8 << 20;
};
