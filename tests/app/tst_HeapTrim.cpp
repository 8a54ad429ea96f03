// What a burst of work frees below a block still in use stays resident until the heap is
// trimmed; the trim comes once per burst, from any thread's request, and only when asked; the
// caches' release a request gives runs just before it.
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/CacheRelease.h"
#include "app/HeapTrim.h"
#include "tests/support/FakeCacheRelease.h"
#include "tests/support/ResidentMemory.h"

class tst_HeapTrim : public QObject {
    Q_OBJECT
private slots:
    void memoryFreedBelowALiveBlockIsGivenBack_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("soon, on the main thread") << false;
        QTest::newRow("at once, from another thread") << true;
    }
    void memoryFreedBelowALiveBlockIsGivenBack() {
        QFETCH(bool, atOnce);
        // 2 KiB blocks come from the heap itself, never from mappings of their own; the last
        // one stays, so the heap's top cannot shrink by itself.
        constexpr int kBlocks = 40000;
        constexpr size_t kBlock = 2048;
        std::vector<char*> blocks(kBlocks);
        for (char*& b : blocks) {
            b = static_cast<char*>(std::malloc(kBlock));
            QVERIFY(b);
            std::memset(b, 0x5a, kBlock);
        }
        char* kept = static_cast<char*>(std::malloc(kBlock));
        std::memset(kept, 0x5a, kBlock);
        for (char* b : blocks)
            std::free(b);
        const qint64 before = residentKb("RssAnon:");
        QVERIFY(before > 0);
        const int trims = HeapTrim::trims();
        if (atOnce) {
            QThread* worker = QThread::create([] { HeapTrim::now(); });
            worker->start();
            QVERIFY(worker->wait(5000));
            delete worker;
            QCOMPARE(HeapTrim::trims(), trims + 1);
        } else {
            HeapTrim::soon();
            QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trims + 1, HeapTrim::kDelayMs + 3000);
        }
        const qint64 after = residentKb("RssAnon:");
        std::free(kept);
        // 78 MiB were freed; at least most of it must have left.
        QVERIFY2(before - after > 60 * 1024,
                 qPrintable(QStringLiteral("%1 kB before, %2 kB after").arg(before).arg(after)));
    }

    void aBurstOfRequestsTrimsOnce() {
        QTest::qWait(HeapTrim::kDelayMs + 200); // nothing left pending from before
        const int trims = HeapTrim::trims();
        for (int k = 0; k < 50; ++k)
            HeapTrim::soon();
        QThread* worker = QThread::create([] {
            for (int k = 0; k < 50; ++k)
                HeapTrim::soon();
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trims + 1, HeapTrim::kDelayMs + 3000);
        QTest::qWait(HeapTrim::kDelayMs + 500);
        QCOMPARE(HeapTrim::trims(), trims + 1);
        // A request after the trim starts the next one.
        HeapTrim::soon();
        QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trims + 2, HeapTrim::kDelayMs + 3000);
    }

    // The caches go first, so what they held is in the same trim; a release is asked by the burst
    // it was given to, not by a later one, and not once its owner has gone.
    void theReleaseRunsJustBeforeItsBurstsTrim_data() {
        QTest::addColumn<bool>("forgotten");
        QTest::addColumn<int>("calls");
        QTest::newRow("given by one request") << false << 1;
        QTest::newRow("owner gone before the trim") << true << 0;
    }
    void theReleaseRunsJustBeforeItsBurstsTrim() {
        QFETCH(bool, forgotten);
        QFETCH(int, calls);
        FakeCacheRelease release;
        QTest::qWait(HeapTrim::kDelayMs + 200);
        const int trims = HeapTrim::trims();
        HeapTrim::soon();
        HeapTrim::soon(&release);
        HeapTrim::soon();
        if (forgotten)
            HeapTrim::forget(&release);
        QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trims + 1, HeapTrim::kDelayMs + 3000);
        QCOMPARE(release.calls, calls);
        if (calls)
            QCOMPARE(release.trimsAtCall, trims);
        HeapTrim::soon();
        QTRY_COMPARE_WITH_TIMEOUT(HeapTrim::trims(), trims + 2, HeapTrim::kDelayMs + 3000);
        QCOMPARE(release.calls, calls);
    }
};

QTEST_GUILESS_MAIN(tst_HeapTrim)
#include "tst_HeapTrim.moc"
