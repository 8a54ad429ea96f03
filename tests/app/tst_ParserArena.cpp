// The parser's blocks: every one comes zeroed, a freed one too when it is handed out again, and
// no two live blocks overlap, across sizes and slabs and beside blocks from malloc.
#include <QTest>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "app/ParserArena.h"

namespace {

bool allZero(const void* block, size_t size) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

} // namespace

class tst_ParserArena : public QObject {
    Q_OBJECT
private slots:
    void blocksComeZeroedAndApart() {
        // Sizes at and beside the grain and the largest slab size, and one from malloc.
        const std::vector<size_t> sizes{0, 1, 7, 8, 9, 24, 128, 255, 256, 257, 5000};
        ParserArena arena;
        struct Live {
            unsigned char* block;
            size_t size;
            unsigned char mark;
        };
        std::vector<Live> live;
        // Enough of each to fill several slabs; every other block freed and taken again.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 600; ++i) {
                for (const size_t size : sizes) {
                    auto* block = static_cast<unsigned char*>(arena.allocate(size));
                    QVERIFY(block);
                    QVERIFY2(allZero(block, size), qPrintable(QStringLiteral("size %1").arg(size)));
                    const auto mark = static_cast<unsigned char>(live.size() % 251 + 1);
                    std::memset(block, mark, size);
                    live.push_back({block, size, mark});
                }
            }
            if (round == 0) {
                std::vector<Live> kept;
                for (size_t k = 0; k < live.size(); ++k) {
                    if (k % 2)
                        arena.release(live[k].block);
                    else
                        kept.push_back(live[k]);
                }
                live.swap(kept);
            }
        }
        for (const Live& l : live)
            for (size_t i = 0; i < l.size; ++i)
                QCOMPARE(l.block[i], l.mark);
        for (const Live& l : live)
            arena.release(l.block);
        arena.release(nullptr);
    }

    // Past its limit the arena jumps back instead of handing out a block, counting what large
    // blocks still hold and not what went back; large blocks the parser never freed go with it.
    void limitJumpsBackPastItsBytes() {
        ParserArena arena;
        std::jmp_buf over;
        // Read after the jump: kept in memory, not in a register the jump restores.
        volatile int handedOut = 0;
        if (setjmp(over) == 0) {
            arena.limit(1 << 20, &over);
            for (int i = 0; i < 64; ++i) { // 64 × 32 KB, freed as it goes: never past the limit
                void* block = arena.allocate(32 * 1024);
                arena.release(block);
            }
            for (;;) {
                arena.allocate(32 * 1024);
                handedOut = handedOut + 1;
                QVERIFY(handedOut < 64);
            }
        }
        arena.limit(0, nullptr);
        const int count = handedOut;
        QVERIFY2(count >= 28 && count <= 32, qPrintable(QString::number(count)));
        QVERIFY(arena.inUse() <= (1u << 20));
        QVERIFY(arena.allocate(32 * 1024)); // no limit now
    }
};

QTEST_GUILESS_MAIN(tst_ParserArena)
#include "tst_ParserArena.moc"
