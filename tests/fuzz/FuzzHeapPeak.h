#pragma once
// The most memory a step of a fuzz target held beyond what was held before it. Under the address
// sanitizer the resident size also counts its quarantine of freed blocks and its shadow, so
// there the heap is counted by the sanitizer's own hooks on every allocation; without it the
// process's resident peak is reset before the step and read after it.

#include <QtGlobal>

#include <atomic>
#include <cstddef>

#include "tests/support/ResidentMemory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_FUZZ_HEAP_HOOKS 1
#endif
#endif

#ifdef QV_FUZZ_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>

namespace fuzzheap {
inline std::atomic<qint64> live{0};
inline std::atomic<qint64> peak{0};

inline void onMalloc(const volatile void*, size_t size) {
    const qint64 now = live.fetch_add(qint64(size)) + qint64(size);
    qint64 top = peak.load();
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
}
inline void onFree(const volatile void* block) {
    live.fetch_sub(qint64(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}
} // namespace fuzzheap
#endif

class FuzzHeapPeak {
public:
    FuzzHeapPeak() {
#ifdef QV_FUZZ_HEAP_HOOKS
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(fuzzheap::onMalloc, fuzzheap::onFree) != 0;
        m_known = installed;
        fuzzheap::peak = fuzzheap::live.load();
        m_startBytes = fuzzheap::live.load();
#else
        m_known = resetResidentPeak();
        m_startBytes = residentKb("VmRSS:") * 1024;
        m_known = m_known && m_startBytes >= 0;
#endif
    }

    // False where neither way is open: the caller then checks nothing.
    bool known() const { return m_known; }

    qint64 grownBytes() const {
#ifdef QV_FUZZ_HEAP_HOOKS
        return fuzzheap::peak.load() - m_startBytes;
#else
        return residentKb("VmHWM:") * 1024 - m_startBytes;
#endif
    }

private:
    bool m_known = false;
    qint64 m_startBytes = 0;
};
