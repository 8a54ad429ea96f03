#pragma once
// A cache holder for tests: counts the times it was asked to let its caches go and notes the
// number of heap trims done at the last one. It takes itself off the trim's list when it goes.

#include "app/CacheRelease.h"
#include "app/HeapTrim.h"

class FakeCacheRelease : public CacheRelease {
public:
    ~FakeCacheRelease() override { HeapTrim::forget(this); }
    void releaseCaches() override {
        ++calls;
        trimsAtCall = HeapTrim::trims();
    }

    int calls = 0;
    int trimsAtCall = -1;
};
