#include "app/ParserArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ParserArena::~ParserArena() {
    for (const Slab& s : m_slabs)
        std::free(s.begin);
    for (const auto& block : m_large)
        std::free(block.first);
}

void* ParserArena::allocate(size_t size) {
    const int index = size > kLargest ? -1 : int((std::max<size_t>(size, 1) + kGrain - 1) / kGrain) - 1;
    const size_t bytes = index < 0 ? size : size_t(index + 1) * kGrain;
    if (m_over && ((m_limit && m_spent + bytes + kBlockCost > m_limit) ||
                   (index < 0 && m_largeLimit && m_largeInUse + size > m_largeLimit) ||
                   (index < 0 && m_heldLimit && held() + size > m_heldLimit)))
        std::longjmp(*m_over, 1);
    m_spent += bytes + kBlockCost;
    if (index < 0) {
        void* block = std::calloc(1, size);
        if (block) {
            m_large.emplace(block, size);
            m_largeInUse += size;
        }
        return block;
    }
    Size& s = m_sizes[index];
    void* block = nullptr;
    if (s.free) {
        block = s.free;
        s.free = s.free->next;
    } else {
        if (m_over && m_heldLimit && held() + bytes > m_heldLimit)
            std::longjmp(*m_over, 1);
        if (size_t(s.end - s.next) < bytes) {
            auto* slab = static_cast<char*>(std::malloc(kSlabBytes));
            if (!slab)
                return nullptr;
            const auto at = std::upper_bound(m_slabs.begin(), m_slabs.end(), slab,
                                             [](const char* p, const Slab& x) { return p < x.begin; });
            m_slabs.insert(at, Slab{slab, index});
            s.next = slab;
            s.end = slab + kSlabBytes;
        }
        block = s.next;
        s.next += bytes;
        m_carved += bytes;
    }
    std::memset(block, 0, bytes);
    return block;
}

const ParserArena::Slab* ParserArena::slabOf(const void* block) const {
    const auto* p = static_cast<const char*>(block);
    auto at = std::upper_bound(m_slabs.begin(), m_slabs.end(), p,
                               [](const char* q, const Slab& x) { return q < x.begin; });
    if (at == m_slabs.begin())
        return nullptr;
    --at;
    return p < at->begin + kSlabBytes ? &*at : nullptr;
}

void ParserArena::release(void* block) {
    if (!block)
        return;
    const Slab* slab = slabOf(block);
    if (!slab) {
        const auto large = m_large.find(block);
        if (large != m_large.end()) {
            m_largeInUse -= large->second;
            m_large.erase(large);
        }
        std::free(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    Size& s = m_sizes[slab->size];
    freed->next = s.free;
    s.free = freed;
}

void* ParserArena::allocateIn(void* arena, size_t size) {
    return static_cast<ParserArena*>(arena)->allocate(size);
}

void ParserArena::releaseIn(void* arena, void* block) { static_cast<ParserArena*>(arena)->release(block); }
