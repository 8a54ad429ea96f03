#pragma once
// The HTML parser's blocks for one parse, carved out of slabs of one size each. Its tree of a
// body full of small elements is some 140 000 nodes of 128 bytes and as many vectors of one
// entry a megabyte; a malloc each costs every node a header and every vector a chunk four times
// its size, a third more than the tree itself. A block freed goes back to its slab's size, so the
// tokeniser's short-lived buffers are used again; blocks above kLargest come from malloc.

#include <csetjmp>
#include <cstddef>
#include <unordered_map>
#include <vector>

class ParserArena {
public:
    ParserArena() = default;
    ~ParserArena();
    ParserArena(const ParserArena&) = delete;
    ParserArena& operator=(const ParserArena&) = delete;

    // A zeroed block: the parser reads fields it never wrote.
    void* allocate(size_t size);
    void release(void* block);

    // The parser's allocator and deallocator, with the arena as their user data.
    static void* allocateIn(void* arena, size_t size);
    static void releaseIn(void* arena, void* block);

    // Past `bytes` handed out in all, or `largeBytes` of blocks above kLargest in use, the next
    // allocation jumps to `over` instead of returning: the parser cannot be told to stop, and
    // everything it holds is the arena's, freed with it. Every block counts against `bytes`, the
    // small ones of its nodes and vectors as well as its long texts, and a block freed and handed
    // out again counts again, as the parser's work it stands for. Past `heldBytes` held at once
    // (slabs and long blocks, what the parse costs the process) it jumps as well. Zero: no limit.
    void limit(size_t bytes, size_t largeBytes, std::jmp_buf* over, size_t heldBytes = 0) {
        m_limit = bytes;
        m_largeLimit = largeBytes;
        m_heldLimit = heldBytes;
        m_over = over;
    }
    // What the blocks handed out so far count, each rounded up to its slab's size and with
    // kBlockCost for its bookkeeping.
    size_t spent() const { return m_spent; }
    size_t largeInUse() const { return m_largeInUse; }
    // The bytes of slabs handed out at least once and the blocks above kLargest in use.
    size_t held() const { return m_carved + m_largeInUse; }
    static constexpr size_t kBlockCost = 16;

private:
    static constexpr size_t kGrain = 8;
    static constexpr size_t kLargest = 256;
    static constexpr size_t kSlabBytes = 16 * 1024;
    static constexpr int kSizes = int(kLargest / kGrain);

    struct Slab {
        char* begin;
        int size; // index into m_sizes
    };
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Size {
        FreeBlock* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };

    // The slab holding the block, or null when it came from malloc.
    const Slab* slabOf(const void* block) const;

    Size m_sizes[kSizes];
    std::vector<Slab> m_slabs; // by address
    // The blocks above kLargest still given out, with their sizes.
    std::unordered_map<void*, size_t> m_large;
    size_t m_spent = 0;
    size_t m_largeInUse = 0;
    size_t m_carved = 0;
    size_t m_limit = 0;
    size_t m_largeLimit = 0;
    size_t m_heldLimit = 0;
    std::jmp_buf* m_over = nullptr;
};
