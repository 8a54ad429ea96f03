#pragma once
// What a heap trim asks first of the one that requested it: to let go of caches, so that what
// they held is in the trim.

class CacheRelease {
public:
    virtual ~CacheRelease() = default;

    // Runs on the main thread just before the trim.
    virtual void releaseCaches() = 0;
};
