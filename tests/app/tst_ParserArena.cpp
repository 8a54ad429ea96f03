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

    // Past its limit the arena jumps back instead of handing out a block. Every block counts,
    // small or large, and a block freed and handed out again counts again: a parse that builds
    // and drops small nodes without end is stopped as one that keeps them.
    void limitCountsEveryBlock_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("counted"); // what one block counts
        QTest::newRow("small, kept") << 40 << false << 40 + 16;
        QTest::newRow("small, freed at once") << 40 << true << 40 + 16;
        QTest::newRow("small, rounded up") << 33 << true << 40 + 16;
        QTest::newRow("large, kept") << 32 * 1024 << false << 32 * 1024 + 16;
        QTest::newRow("large, freed at once") << 32 * 1024 << true << 32 * 1024 + 16;
    }
    void limitCountsEveryBlock() {
        QFETCH(int, size);
        QFETCH(bool, released);
        QFETCH(int, counted);
        constexpr size_t kLimit = 1 << 20;
        ParserArena arena;
        std::jmp_buf over;
        // Read after the jump: kept in memory, not in a register the jump restores.
        volatile int handedOut = 0;
        if (setjmp(over) == 0) {
            arena.limit(kLimit, 0, &over);
            for (;;) {
                void* block = arena.allocate(size_t(size));
                if (released)
                    arena.release(block);
                handedOut = handedOut + 1;
                QVERIFY(handedOut <= int(kLimit));
            }
        }
        arena.limit(0, 0, nullptr);
        QCOMPARE(int(handedOut), int(kLimit / size_t(counted)));
        QVERIFY(arena.spent() <= kLimit);
        QVERIFY(arena.allocate(32 * 1024)); // no limit now
    }

    // Blocks above the slabs' sizes have a limit of their own on what they hold at once: what
    // went back no longer counts, and small blocks never do.
    void largeLimitCountsWhatIsHeld() {
        ParserArena arena;
        std::jmp_buf over;
        volatile int handedOut = 0;
        if (setjmp(over) == 0) {
            arena.limit(0, 1 << 20, &over);
            for (int i = 0; i < 64; ++i) // 64 × 32 KB, freed as it goes: never past the limit
                arena.release(arena.allocate(32 * 1024));
            for (int i = 0; i < 100000; ++i)
                arena.allocate(64);
            for (;;) {
                arena.allocate(32 * 1024);
                handedOut = handedOut + 1;
                QVERIFY(handedOut < 64);
            }
        }
        arena.limit(0, 0, nullptr);
        QCOMPARE(int(handedOut), 32);
        QVERIFY(arena.largeInUse() <= (1u << 20));
    }

    // What the blocks hold at once has a limit too, small and large together: a block freed and
    // handed out again holds nothing more, a block kept holds its slab's size.
    void heldLimitCountsWhatIsKept_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("handedOut"); // -1: no jump
        QTest::newRow("small, kept") << 33 << false << (1 << 20) / 40;
        QTest::newRow("small, freed at once") << 33 << true << -1;
        QTest::newRow("large, kept") << 32 * 1024 << false << 32;
        QTest::newRow("large, freed at once") << 32 * 1024 << true << -1;
    }
    void heldLimitCountsWhatIsKept() {
        QFETCH(int, size);
        QFETCH(bool, released);
        QFETCH(int, handedOut);
        ParserArena arena;
        std::jmp_buf over;
        volatile int count = 0;
        volatile bool jumped = true;
        if (setjmp(over) == 0) {
            arena.limit(0, 0, &over, 1 << 20);
            for (int i = 0; i < 200000; ++i) {
                void* block = arena.allocate(size_t(size));
                if (released)
                    arena.release(block);
                count = count + 1;
            }
            jumped = false;
        }
        arena.limit(0, 0, nullptr);
        QCOMPARE(int(jumped ? count : -1), handedOut);
        QVERIFY(arena.held() <= (1u << 20));
    }
};

QTEST_GUILESS_MAIN(tst_ParserArena)
#include "tst_ParserArena.moc"
