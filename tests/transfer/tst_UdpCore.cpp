// The socket core: the port search, the timer table on a fake clock, the receive loop's timers
// and waits on the real clock, the texts of start-up failures, and the batched sends (partial
// sends, segmented runs, what arrives).

#include "platform/Clock.h"
#include "transfer/udp/TimerStore.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpCore.h"
#include "transfer/udp/UdpSocket.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A plain socket holding a UDP port on every address.
struct PortHolder {
    int fd = -1;
    // Returns true when the bind succeeds. No address is set, so the zeroed sin_addr stands for
    // every local address. The socket stays open either way, and the destructor closes it, which
    // frees the port for the next holder.
    bool take(uint16_t port) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~PortHolder() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A core that notes the kind of each timer it fires. The core's loop calls onTimer while the test
// body goes on running, so both sides take the lock before they touch the list.
class TimerRecordingCore : public UdpCore {
public:
    // Stops the loop while this class is still whole. Left to the base destructor, the stop would
    // come after lock and fired are gone, and a late timer could no longer reach the override.
    ~TimerRecordingCore() override { stop(); }
    QMutex lock;
    QList<int> fired;

protected:
    void onTimer(int kind, uint64_t, int) override {
        QMutexLocker l(&lock);
        fired << kind;
    }
};

} // namespace

class tst_UdpCore : public QObject {
    Q_OBJECT
private slots:
    // Three free ports in a row above 20000; the first two are taken and the search binds the third.
    void portSearchSkipsTakenPorts() {
        // Steps of 7 keep one try's three ports clear of the next one's. The bound keeps base + 2
        // well inside 16 bits.
        for (uint16_t base = 20000; base < 60000; base += 7) {
            // The holders live for one pass, so every continue gives their ports back. The probe
            // only shows that the third port is free and must let go of it before the core starts.
            PortHolder a, b, probe;
            if (!a.take(base) || !b.take(uint16_t(base + 1)) || !probe.take(uint16_t(base + 2)))
                continue;
            ::close(probe.fd);
            // Marks the probe as closed already. Otherwise its destructor would close the same
            // number again, which might belong to another descriptor by then.
            probe.fd = -1;
            UdpCore core;
            // Port 0 with a second argument asks for a search upwards from base: with 20000 and
            // 20001 held, the core should end on 20002.
            core.start(0, base);
            if (core.boundPort() != base + 2)
                continue; // someone else took it meanwhile
            QCOMPARE(core.selfAddress().ipText(), QByteArray("127.0.0.1"));
            return;
        }
        QFAIL("no three free ports in a row");
    }

    void takenGivenPortFails() {
        PortHolder held;
        uint16_t port = 30000;
        while (!held.take(port))
            ++port;
        UdpCore core;
        try {
            // Given a port of its own, start does not search on but throws when that port is
            // taken.
            core.start(port);
            QFAIL("bound a taken port");
        } catch (const UTException& e) {
            // The code is category 1 times 1000 plus detail 3. A taken port is thus reported with
            // the socket option text, not with that of detail 2, the bind failure.
            QCOMPARE(e.code(), 1003);
            QCOMPARE(QByteArray(e.what()), QByteArray("Create Socket failure: unable set UDP SockOpt"));
        }
    }

    void exceptionTexts_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("system");
        QTest::addColumn<QByteArray>("text");
        // Category 0 reads as success whatever the system code: the 5 here adds nothing to the
        // text.
        QTest::newRow("success") << 0 << 0 << 5 << QByteArray("Success");
        QTest::newRow("bind, no system code")
            << 1 << 2 << 0 << QByteArray("Create Socket failure: Bind failure");
        QTest::newRow("addr") << 1 << 1 << 0 << QByteArray("Create Socket failure: Addr is Null");
        // A system code of -1 adds no system text, just as 0 adds none in the rows above.
        QTest::newRow("sockopt, -1") << 1 << 3 << -1
                                     << QByteArray("Create Socket failure: unable set UDP SockOpt");
        // Detail 5 has no words of its own, so the text stops after the category's part, without a
        // colon.
        QTest::newRow("thread") << 1 << 5 << -1 << QByteArray("Create Socket failure");
        // A real errno value is appended in the system's words. The expected text is built with
        // strerror, so it holds whatever the C library's wording.
        QTest::newRow("close, system text")
            << 1 << 4 << int(EBADF)
            << (QByteArray("Create Socket failure: close socket error: ") + QByteArray(strerror(EBADF)));
        QTest::newRow("other category") << 7 << 1 << 0 << QByteArray("Unknown error");
    }

    void exceptionTexts() {
        QFETCH(int, category);
        QFETCH(int, detail);
        QFETCH(int, system);
        QFETCH(QByteArray, text);
        const UTException e(category, detail, system);
        QCOMPARE(QByteArray(e.what()), text);
        QCOMPARE(e.code(), category * 1000 + detail);
        UTException copy(e);
        QCOMPARE(QByteArray(copy.what()), text);
        // reset() takes the copy back to the success state, code and text together.
        copy.reset();
        QCOMPARE(copy.code(), 0);
        QCOMPARE(QByteArray(copy.what()), QByteArray("Success"));
    }

    void timerStoreOnFakeClock() {
        FakeClock clock;
        TimerStore store(&clock);
        // -1 means that no timer is set, which keeps it apart from 0, a timer that is due now.
        QCOMPARE(store.nextWait(clock.nowMs()), int64_t(-1));
        const int a = store.add(1, 100, 11);
        const int b = store.add(2, 100, 22);
        const int c = store.add(3, 50, 33);
        QVERIFY(a < b && b < c);
        QCOMPARE(store.nextWait(clock.nowMs()), int64_t(50));
        TimerStore::Due due;
        QVERIFY(!store.popDue(clock.nowMs(), due));
        // At 60 ms only the timer of 50 ms is due. The pop takes it out of the store, so the
        // second pop finds nothing, and the two timers of 100 ms remain.
        clock.advance(60);
        QVERIFY(store.popDue(clock.nowMs(), due));
        QCOMPARE(due.kind, 3);
        QCOMPARE(due.value, uint64_t(33));
        QVERIFY(!store.popDue(clock.nowMs(), due));
        // Removing an unknown id changes nothing; removing one of two equal deadlines keeps the other.
        store.remove(999999);
        QCOMPARE(store.size(), 2);
        store.remove(a);
        clock.advance(100);
        // The clock stands at 160, past the deadline of 100. The wait is held at 0 and not given
        // as -60, since a negative value would read as no timer.
        QCOMPARE(store.nextWait(clock.nowMs()), int64_t(0));
        QVERIFY(store.popDue(clock.nowMs(), due));
        QCOMPARE(due.id, b);
        QCOMPARE(store.size(), 0);
    }

    void timersWithOneDeadlineBothFire() {
        FakeClock clock;
        TimerStore store(&clock);
        store.add(1, 10, 0);
        store.add(2, 10, 0);
        // Exactly 10 ms: a timer is due once its deadline is reached, not only after it. The kinds
        // go into a set because the order of equal deadlines is left open.
        clock.advance(10);
        QSet<int> kinds;
        TimerStore::Due due;
        while (store.popDue(clock.nowMs(), due))
            kinds << due.kind;
        QCOMPARE(kinds, (QSet<int>{1, 2}));
    }

    void loopFiresTimersAndWaitsIdle() {
        TimerRecordingCore core;
        core.start(0);
        QElapsedTimer t;
        t.start();
        core.setTimer(42, 0, 0);
        // The lambda runs anew at each poll and holds the lock only for that one look, so the loop
        // can record a timer in between.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QMutexLocker l(&core.lock);
                                     return core.fired.contains(42);
                                 }()),
                                 2000);
        QVERIFY(t.elapsed() < 1000);
        // 43 is set before 44 with the same delay. Once 44 has fired, 43 would have been due as
        // well, so its absence shows that killTimer worked and not that the test looked too early.
        const int id = core.setTimer(43, 150, 0);
        core.killTimer(id);
        core.setTimer(44, 150, 0);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QMutexLocker l(&core.lock);
                                     return core.fired.contains(44);
                                 }()),
                                 2000);
        {
            QMutexLocker l(&core.lock);
            QVERIFY(!core.fired.contains(43));
        }
        // Nothing left to wait for: the loop sleeps until something wakes it, longer than any
        // poll interval an idle client could afford (it once woke every 5 s).
        QTRY_COMPARE_WITH_TIMEOUT(core.currentWaitMs(), UdpCore::kIdleWaitMs, 2000);
        const uint64_t passes = core.loopPasses();
        // Longer than 5 s, so a loop that woke at that interval would raise the pass count at
        // least once.
        QTest::qWait(5500);
        QCOMPARE(core.loopPasses(), passes);
        // A timer set then still ends the wait at once.
        t.restart();
        core.setTimer(45, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QMutexLocker l(&core.lock);
                                     return core.fired.contains(45);
                                 }()),
                                 2000);
        QVERIFY(t.elapsed() < 1000);
    }

    // A batch the system takes in parts: every datagram is tried once, in order; a refused one
    // is dropped and the ones after it still go; an interrupted call is simply repeated.
    void batchSentInParts_data() {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<int>("expectedSent");
        QTest::addColumn<QList<int>>("expectedDelivered");
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("all at once") << "all" << 10 << all;
        QTest::newRow("three per call") << "three" << 10 << all;
        QTest::newRow("fifth refused") << "refuse4" << 9 << QList<int>{0, 1, 2, 3, 5, 6, 7, 8, 9};
        QTest::newRow("interrupted once") << "eintr" << 10 << all;
        QTest::newRow("nothing taken") << "never" << 0 << QList<int>{};
    }
    void batchSentInParts() {
        QFETCH(QString, behaviour);
        QFETCH(int, expectedSent);
        QFETCH(QList<int>, expectedDelivered);
        QList<int> delivered;
        int calls = 0;
        bool interrupted = false, refused = false;
        // The callback plays the system call: it gets the index of the first unsent datagram and
        // how many are left, and returns how many it took, or -1 with errno set. For "refuse4" the
        // calls are (0, 10) taking 4, (4, 6) refused, then (5, 5) taking 5, which makes 9 sent.
        const int sent = UdpSocket::sendInParts(10, [&](int first, int left) {
            ++calls;
            int n = left;
            if (behaviour == "three")
                n = qMin(left, 3);
            // Datagram 4 is refused once only. If it were tried again it would be taken and show
            // up in delivered, so the expected list also proves that there is no second try.
            if (behaviour == "never" || (behaviour == "refuse4" && first == 4 && !refused)) {
                refused = true;
                errno = EAGAIN;
                return -1;
            }
            // Ends the first call just before datagram 4, so that the refused one comes first in
            // the next call.
            if (behaviour == "refuse4" && first < 4)
                n = qMin(left, 4 - first);
            if (behaviour == "eintr" && first == 2 && !interrupted) {
                interrupted = true;
                errno = EINTR;
                return -1;
            }
            if (behaviour == "eintr" && first < 2)
                n = qMin(left, 2 - first);
            for (int i = first; i < first + n; ++i)
                delivered << i;
            return n;
        });
        QCOMPARE(sent, expectedSent);
        QCOMPARE(delivered, expectedDelivered);
        // One call for each of the ten datagrams and one repeat after an interruption are the most
        // that could be needed; "never" uses ten.
        QVERIFY(calls <= 11);
    }

    // Runs of equal datagrams (and one shorter at their end) go as one segmented send, within
    // the size of one UDP payload.
    void segmentRuns_data() {
        QTest::addColumn<QVector<int>>("lengths");
        QTest::addColumn<int>("run");
        // 45 blocks of 1419 make 63855 bytes. A 46th would bring the run to 65274, which is over
        // the limit.
        QTest::newRow("full blocks") << QVector<int>(50, 1419) << 45;
        // The 200 still joins as the last of the run, giving 3; the full block after it has to
        // start a new one.
        QTest::newRow("short one ends the run") << QVector<int>{1419, 1419, 200, 1419} << 3;
        QTest::newRow("a longer one is not joined") << QVector<int>{1419, 1500} << 1;
        QTest::newRow("different sizes") << QVector<int>{200, 300, 200} << 1;
        QTest::newRow("single") << QVector<int>{1419} << 1;
        // 64 times 100 is only 6400 bytes, so here the count ends the run and not the size.
        QTest::newRow("small ones, at most 64") << QVector<int>(100, 100) << 64;
        QTest::newRow("an empty one is not joined") << QVector<int>{1419, 0} << 1;
    }
    void segmentRuns() {
        QFETCH(QVector<int>, lengths);
        QFETCH(int, run);
        const std::vector<int> v(lengths.begin(), lengths.end());
        QCOMPARE(UdpSocket::segmentRun(v.data(), int(v.size())), run);
    }

    // Whatever the mix of lengths, each datagram of a batch arrives whole and on its own, in
    // order, segmented or not.
    void batchArrivesDatagramByDatagram_data() {
        QTest::addColumn<bool>("segmented");
        QTest::newRow("segmented runs") << true;
        QTest::newRow("one by one") << false;
    }
    void batchArrivesDatagramByDatagram() {
        QFETCH(bool, segmented);
        UdpSocket sender, receiver;
        sender.open();
        receiver.open();
        // Port 0 lets the system choose a free port; localAddress() then tells the other side
        // which one it was.
        QCOMPARE(sender.bind(UdpAddress::loopback(0)), 0);
        QCOMPARE(receiver.bind(UdpAddress::loopback(0)), 0);
        sender.setSegmentation(segmented);
        // Full blocks, a short and a tiny one, two more blocks, a shorter one ending them, more blocks.
        std::vector<int> lengths(50, 1419);
        for (int n : {300, 12, 1419, 1419, 1000})
            lengths.push_back(n);
        lengths.insert(lengths.end(), 70, 1419);
        const int count = int(lengths.size());
        // Wider than the longest datagram, so there are gaps between the blocks: a segmented send
        // has to pick each one from its own slot.
        constexpr int stride = 1504;
        std::vector<uint8_t> data(size_t(count) * stride);
        // Byte k of datagram i is i * 7 + k, cut to 8 bits. Neighbours differ at every position,
        // so swapped or merged datagrams are noticed.
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < lengths[size_t(i)]; ++k)
                data[size_t(i) * stride + size_t(k)] = uint8_t(i * 7 + k);
        // All 125 datagrams, 174430 bytes, are sent before the first read, so the receiver's
        // socket buffer has to hold them.
        QCOMPARE(sender.sendBatch(data.data(), stride, lengths.data(), count, receiver.localAddress()),
                 count);

        std::vector<uint8_t> in(size_t(64) * 1500);
        int inLengths[64];
        UdpAddress sources[64];
        int at = 0;
        QElapsedTimer clock;
        clock.start();
        // One receive returns at most 64 datagrams, so this takes several rounds. The time limit
        // ends the loop if one is lost, and the count check below then fails.
        while (at < count && clock.elapsed() < 3000) {
            if (receiver.waitReadable(100) <= 0)
                continue;
            const int got = receiver.receiveBatch(in.data(), 1500, 1500, inLengths, sources, 64);
            // i counts within this receive and at runs on over the whole batch, which is how the
            // order across receives is checked.
            for (int i = 0; i < got && at < count; ++i, ++at) {
                QCOMPARE(inLengths[i], lengths[size_t(at)]);
                QVERIFY(std::equal(in.begin() + i * 1500, in.begin() + i * 1500 + inLengths[i],
                                   data.begin() + at * stride));
                QCOMPARE(sources[i].hostPort(), sender.localAddress().hostPort());
            }
        }
        QCOMPARE(at, count);
        // The setting must outlast the sends: had the sender given up segmentation on the way, the
        // first row would have tested single sends only.
        QCOMPARE(sender.segmentation(), segmented);
    }
};

QTEST_GUILESS_MAIN(tst_UdpCore)
#include "tst_UdpCore.moc"
