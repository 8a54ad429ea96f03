#pragma once
// The web engine's release of its unused memory (the pages' script heaps and dead resources),
// which the views ask for before the heap trims they request.

#include "app/CacheRelease.h"

class WebMemoryRelease : public CacheRelease {
public:
    WebMemoryRelease() = default;
    // A trim still pending no longer asks it.
    ~WebMemoryRelease() override;
    WebMemoryRelease(const WebMemoryRelease&) = delete;
    WebMemoryRelease& operator=(const WebMemoryRelease&) = delete;

    void releaseCaches() override;
};
