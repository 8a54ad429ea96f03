// The allocator's entry points, counting what they hand out. glibc lets a program replace them
// and calls them itself for its own allocations; each hands on to glibc's own allocator, so
// malloc_usable_size(), malloc_trim() and the rest keep working on every block.
#include "tests/support/HeapCount.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<qint64> g_live{0};
std::atomic<qint64> g_peak{0};

void* counted(void* block) {
    if (!block)
        return nullptr;
    const qint64 size = qint64(malloc_usable_size(block));
    const qint64 now = g_live.fetch_add(size, std::memory_order_relaxed) + size;
    qint64 top = g_peak.load(std::memory_order_relaxed);
    while (now > top && !g_peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
    return block;
}

void uncount(void* block) {
    if (block)
        g_live.fetch_sub(qint64(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void* malloc(size_t size) { return counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* block, size_t size) {
    const qint64 old = block ? qint64(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    // Failed, the block stays as it was; asked for no bytes, it is freed.
    if (moved || (block && size == 0)) {
        g_live.fetch_sub(old, std::memory_order_relaxed);
        counted(moved);
    }
    return moved;
}

void* reallocarray(void* block, size_t count, size_t size) {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) { return counted(__libc_valloc(size)); }

void* pvalloc(size_t size) { return counted(__libc_pvalloc(size)); }

void free(void* block) {
    uncount(block);
    __libc_free(block);
}

} // extern "C"

namespace HeapCount {

qint64 liveBytes() { return g_live.load(std::memory_order_relaxed); }

qint64 peakBytes() { return g_peak.load(std::memory_order_relaxed); }

void resetPeak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

bool counting() {
    const qint64 before = liveBytes();
    // Through a volatile pointer, so that the pair is not taken out as unused.
    void* (*volatile allocate)(size_t) = &malloc;
    void* block = allocate(4096);
    const bool seen = liveBytes() - before >= 4096;
    free(block);
    return seen;
}

} // namespace HeapCount
