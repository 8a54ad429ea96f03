// The data plane apart from the network: the sender's rate and resends, the receiver's ordering,
// bounds and NAKs, and the segments that cut a file into blocks and write it back.

#include "UdpTestHost.h"

#include "transfer/udp/FileSegment.h"
#include "transfer/udp/FolderSegment.h"
#include "transfer/udp/PacketQueue.h"
#include "transfer/udp/RateControl.h"
#include "transfer/udp/SegmentWriter.h"
#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpP2pUpSession.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <time.h>

using namespace udp;

namespace {

QByteArray patterned(int size) {
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + i / 1397) & 0xFF);
    return b;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A receiving session that was offered `blocks` full blocks and accepted them, by a sender
// that announced `features` (none: the plain protocol).
struct Receiving {
    UdpTestHost host;
    QTemporaryDir dir;
    UdpP2pDownSession session{&host, 9};
    UdpAddress peer = UdpAddress::fromText(QStringLiteral("10.0.0.2"), 6000);
    uint32_t features = 0;

    explicit Receiving(uint32_t blocks, uint32_t offered = 0) : features(offered) {
        session.setRequestId(5);
        session.setSessionId(0x55);
        session.setPeerUid("peer");
        session.setPeerPublicAddress(peer);
        ControlPacket create(CMD_CREATE_SESSION);
        create.sessionId = 0x55;
        session.handleCtrl(create, host.relay);
        ControlPacket probe(CMD_WAN_STUN_TEST);
        probe.sessionId = 0x55;
        session.handleCtrl(probe, peer);
        ControlPacket req(CMD_FILE_REQ);
        req.sessionId = 0x55;
        req.addBytes(TAG_FILE_SIZE, QByteArray::number(qulonglong(blocks) * BLOCK_SIZE));
        if (features)
            req.addInt(TAG_FEATURES, features);
        session.handleCtrl(req, peer);
        TransferRequest accept;
        accept.kind = REQ_ACCEPT;
        accept.path = dir.filePath(QStringLiteral("in.temp")).toLocal8Bit();
        session.onCommand(accept);
    }

    std::unique_ptr<DataPacket> block(uint32_t seq, int length = BLOCK_SIZE, uint8_t firstSend = 1) {
        auto p = std::make_unique<DataPacket>();
        p->sessionId = 0x55;
        p->seq = seq;
        p->firstSend = firstSend;
        p->flag = seq == session.blockCount() - 1 ? FLAG_DATA_END : FLAG_DATA;
        const QByteArray data(length, char(seq));
        p->appendItem(ITEM_DATA, reinterpret_cast<const uint8_t*>(data.constData()), length);
        if (features & FEATURE_BLOCK_CHECK)
            p->seal();
        return p;
    }

    void feed(uint32_t seq, uint8_t firstSend = 1) {
        session.handlePacket(block(seq, BLOCK_SIZE, firstSend));
    }

    QString naks() const {
        QStringList out;
        for (const NakPacket& n : session.buildNaks()) {
            QStringList r;
            for (const auto& range : n.ranges)
                r << QStringLiteral("%1-%2").arg(range.first).arg(range.second);
            out << r.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(' '));
    }
};

// Takes a started sending session through creation and the offer to a plain receiver's
// agreement, so that it transfers.
void agreeWithPlainReceiver(UdpP2pUpSession& s, UdpTestHost& host) {
    ControlPacket found(response(CMD_CREATE_SESSION));
    found.sessionId = 0x55;
    found.addShort(TAG_STUN_RESULT, STUN_FOUND);
    s.handleCtrl(found, host.relay);
    ControlPacket lan(response(CMD_LAN_STUN_TEST));
    lan.sessionId = 0x55;
    s.handleCtrl(lan, host.relay);
    ControlPacket agree(CMD_AGREE_TRANSFER);
    agree.sessionId = 0x55;
    s.handleCtrl(agree, host.relay);
}

} // namespace

class tst_UdpDataPlane : public QObject {
    Q_OBJECT
private slots:
    void outOfOrderBlocksWaitForTheGap() {
        Receiving r(100);
        r.feed(0);
        r.feed(2);
        r.feed(3);
        QCOMPARE(r.session.queuedForWriting(), 1);
        QCOMPARE(r.session.heldOutOfOrder(), 2);
        QCOMPARE(r.naks(), QStringLiteral("1-1"));
        r.feed(1);
        QCOMPARE(r.session.queuedForWriting(), 4);
        QCOMPARE(r.session.heldOutOfOrder(), 0);
        QCOMPARE(r.session.nextSequence(), 4u);
    }

    void duplicatesAreDroppedAndNotCounted() {
        Receiving r(100);
        r.feed(0);
        r.feed(0);
        r.feed(5);
        r.feed(5);
        QCOMPARE(r.session.acceptedCount(), 2u);
    }

    void sixtyGapsMakeTwoNaks() {
        Receiving r(200);
        for (uint32_t s = 0; s <= 120; s += 2)
            r.feed(s);
        const std::vector<NakPacket> naks = r.session.buildNaks();
        QCOMPARE(int(naks.size()), 2);
        QCOMPARE(int(naks[0].ranges.size()), 50);
        QCOMPARE(int(naks[1].ranges.size()), 10);
        QCOMPARE(naks[0].ranges.front(), std::make_pair(1u, 1u));
        QCOMPARE(naks[1].ranges.back(), std::make_pair(119u, 119u));
    }

    void beforeAnythingTheFirstBlockIsAskedFor() {
        Receiving r(100);
        QCOMPARE(r.naks(), QStringLiteral("0-0"));
    }

    void theSendersFinishNamesTheTail() {
        Receiving r(100);
        for (uint32_t s = 0; s <= 97; ++s)
            r.feed(s);
        ControlPacket finish(CMD_FINISH);
        finish.sessionId = 0x55;
        finish.addInt(TAG_LAST_SEQ, 99);
        r.session.handleCtrl(finish, r.peer);
        QCOMPARE(r.naks(), QStringLiteral("98-99"));
        // A finish naming blocks past the file asks only for the file's own.
        finish = ControlPacket(CMD_FINISH);
        finish.sessionId = 0x55;
        finish.addInt(TAG_LAST_SEQ, 5000000);
        r.session.handleCtrl(finish, r.peer);
        QCOMPARE(r.naks(), QStringLiteral("98-99"));
    }

    void resentBlocksDoNotCountInTheStatistics() {
        Receiving r(100);
        r.feed(0);
        r.feed(1, 0);
        r.feed(7, 0);
        QCOMPARE(r.session.dstCount(), 1u);
        QCOMPARE(r.session.maxSeq(), 0u);
        QCOMPARE(r.session.acceptedCount(), 3u);
    }

    void blocksOutsideTheFileOrWindowOrDamagedAreDropped_data() {
        QTest::addColumn<uint32_t>("blocks");
        QTest::addColumn<uint32_t>("seq");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("damage");
        QTest::addColumn<uint32_t>("accepted");
        QTest::addColumn<uint32_t>("features");
        const uint32_t all = OUR_FEATURES;
        QTest::newRow("inside") << 100u << 50u << BLOCK_SIZE << false << 1u << 0u;
        QTest::newRow("past the end") << 100u << 100u << BLOCK_SIZE << false << 0u << 0u;
        QTest::newRow("far past the end") << 100u << 0xFFFFFFF0u << BLOCK_SIZE << false << 0u << 0u;
        QTest::newRow("at the window's edge")
            << 50000u << UdpP2pDownSession::kReorderWindow - 1 << BLOCK_SIZE << false << 1u << 0u;
        QTest::newRow("beyond the window")
            << 50000u << UdpP2pDownSession::kReorderWindow << BLOCK_SIZE << false << 0u << 0u;
        QTest::newRow("short inner block") << 100u << 10u << 1000 << false << 0u << 0u;
        QTest::newRow("checked and intact") << 100u << 10u << BLOCK_SIZE << false << 1u << all;
        QTest::newRow("checked and damaged") << 100u << 10u << BLOCK_SIZE << true << 0u << all;
        // The plain protocol has no check of its own: the block is taken as it came.
        QTest::newRow("plain and damaged") << 100u << 10u << BLOCK_SIZE << true << 1u << 0u;
    }

    void blocksOutsideTheFileOrWindowOrDamagedAreDropped() {
        QFETCH(uint32_t, blocks);
        QFETCH(uint32_t, seq);
        QFETCH(int, length);
        QFETCH(bool, damage);
        QFETCH(uint32_t, accepted);
        QFETCH(uint32_t, features);
        Receiving r(blocks, features);
        std::unique_ptr<DataPacket> p = r.block(seq, length);
        if (damage)
            p->payload[100] ^= 1;
        r.session.handlePacket(std::move(p));
        QCOMPARE(r.session.acceptedCount(), accepted);
    }

    void theEndBlockEndsTheNaks() {
        Receiving r(4);
        r.feed(3);
        r.feed(0);
        QCOMPARE(r.naks(), QStringLiteral("1-2"));
        r.feed(1);
        r.feed(2);
        QCOMPARE(r.naks(), QString());
        QCOMPARE(r.session.queuedForWriting(), 4);
    }

    // Without the sender's finish the receiver knows the file's last block from the offer: once
    // the first sending has been quiet for a second it asks for the tail too, the lost end block
    // included; a resent block does not count as the first sending going on.
    void aQuietSenderIsAskedForTheTail() {
        Receiving r(10);
        for (uint32_t seq = 0; seq < 7; ++seq)
            r.feed(seq);
        r.feed(8);
        QCOMPARE(r.naks(), QStringLiteral("7-7"));
        r.host.fakeClock.advance(600);
        r.feed(7, 0);
        r.host.fakeClock.advance(399);
        QCOMPARE(r.naks(), QString());
        r.host.fakeClock.advance(1);
        QCOMPARE(r.naks(), QStringLiteral("9-9"));
        r.feed(9, 0);
        QCOMPARE(r.naks(), QString());
        QCOMPARE(r.session.queuedForWriting(), 10);
    }

    void rateFollowsTheReceiversShare() {
        FakeClock clock;
        RateControl rate(&clock, DEFAULT_MAX_RATE);
        QCOMPARE(rate.byteSpeed(), RateControl::kInitialByteSpeed);
        rate.changeSpeed(0, 100, 0, 0, 1000);
        QCOMPARE(rate.byteSpeed(), RateControl::kInitialByteSpeed);
        rate.changeSpeed(90, 100, 100, 0, 1000);
        QCOMPARE(rate.byteSpeed(), RateControl::kInitialByteSpeed);
        rate.changeSpeed(90, 100, 0, 0, 1000);
        const float r = 0.9f;
        const float f = 1.0f + (r - 0.85f) * 6.66f;
        QCOMPARE(rate.byteSpeed(), uint64_t((long double)90 * 1400 * 1000 / 1000 * (long double)f));
        QVERIFY(rate.byteSpeed() > 167900 && rate.byteSpeed() < 168000);
        rate.changeSpeed(3, 100, 0, 0, 1000);
        QCOMPARE(rate.byteSpeed(), RateControl::kFloorByteSpeed);
        rate.changeSpeed(100, 100, 0, 0, 10);
        QCOMPARE(rate.byteSpeed(), uint64_t(20971520));
        QCOMPARE(rate.packSpeed(), 14.979657f);
    }

    void liftedCeilingLetsTheRateClimb() {
        FakeClock clock;
        RateControl rate(&clock, 200ull * 1024 * 1024);
        rate.changeSpeed(100, 100, 0, 0, 10);
        QCOMPARE(rate.byteSpeed(), uint64_t(28000000));
    }

    void initialRateAllowsAbout374BlocksASecond() {
        FakeClock clock;
        RateControl rate(&clock, DEFAULT_MAX_RATE);
        clock.advance(1000);
        QCOMPARE(rate.allowed(0), 374);
        QCOMPARE(rate.allowed(300), 74);
        QVERIFY(rate.allowed(1000) < 0);
    }

    void sameRangeWithinASecondIsResentOnce() {
        UdpTestHost host;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.bin"));
        QVERIFY(writeFile(path, patterned(3000)));
        UdpP2pUpSession s(&host, 5, "peer");
        s.setFileSize(3000);
        s.start(path.toLocal8Bit(), "f.bin");
        agreeWithPlainReceiver(s, host);
        QCOMPARE(s.state(), int(UdpP2pUpSession::S_TRANSFER));
        auto nak = [&](uint32_t first, uint32_t last) {
            auto p = std::make_unique<NakPacket>();
            p->sessionId = 0x55;
            p->ranges = {{first, last}};
            s.handlePacket(std::move(p));
        };
        nak(0, 0);
        // Resends take their share of the rate, which allows nothing at the very start: the
        // range waits.
        QCOMPARE(s.resendNext(), 0);
        QCOMPARE(s.pendingNakText(), QStringLiteral("0-0"));
        host.fakeClock.advance(1000);
        QCOMPARE(s.resendNext(), 1);
        QCOMPARE(s.resendNext(), -1);
        // Asked for again a second after it was first asked for: taken.
        nak(0, 0);
        QCOMPARE(s.resendNext(), 1);
        nak(0, 0);
        host.fakeClock.advance(999);
        nak(0, 0);
        QCOMPARE(s.resendNext(), -1);
        host.fakeClock.advance(1);
        nak(0, 0);
        QCOMPARE(s.resendNext(), 1);
        // Ranges are clamped to the file and never run backwards.
        nak(1, 100000);
        QCOMPARE(s.resendNext(), 2);
        nak(2, 1);
        nak(7, 9);
        QCOMPARE(s.resendNext(), -1);
        QCOMPARE(host.dataSent, 5);
    }

    void segmentCutsBlocks_data() {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("startBlock");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("lengths");
        QTest::addColumn<int>("endFlags");
        QTest::newRow("two full blocks") << 2794 << 0 << 0 << 10 << 2 << "1397 1397" << 1;
        QTest::newRow("the tail of 3000 bytes") << 3000 << 0 << 2 << 5 << 1 << "206" << 1;
        QTest::newRow("at the end") << 3000 << 0 << 3 << 5 << 0 << "" << 0;
        QTest::newRow("inner blocks only") << 5000 << 0 << 1 << 2 << 2 << "1397 1397" << 0;
        QTest::newRow("one byte") << 1 << 0 << 0 << 1 << 1 << "1" << 1;
        QTest::newRow("after a start offset") << 3000 << 2 << 0 << 5 << 1 << "206" << 1;
        QTest::newRow("bad count") << 3000 << 0 << 0 << 0 << -1 << "" << 0;
    }

    void segmentCutsBlocks() {
        QFETCH(int, fileSize);
        QFETCH(int, startBlock);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, result);
        QFETCH(QString, lengths);
        QFETCH(int, endFlags);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.bin"));
        const QByteArray data = patterned(fileSize);
        QVERIFY(writeFile(path, data));
        for (const bool checked : {false, true}) {
            FileSegment seg(path.toLocal8Bit());
            QCOMPARE(seg.open(uint64_t(startBlock) * BLOCK_SIZE), 0);
            seg.setBlockCheck(checked);
            PacketQueue q;
            QCOMPARE(seg.readPackets(first, count, q), result);
            QStringList got;
            int ends = 0;
            int index = 0;
            while (std::unique_ptr<DataPacket> p = q.takeFirst()) {
                const uint8_t* bytes = nullptr;
                int n = 0;
                if (checked) {
                    QVERIFY(p->verifiedData(bytes, n));
                } else {
                    // One data item and nothing after it.
                    QVERIFY(p->findItem(ITEM_DATA, bytes, n));
                    QCOMPARE(p->payloadLength, ITEM_HEAD + n);
                }
                got << QString::number(n);
                QCOMPARE(int(p->seq), first + index);
                const int offset = (startBlock + first + index) * BLOCK_SIZE;
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes), n), data.mid(offset, n));
                ends += p->flag == FLAG_DATA_END ? 1 : 0;
                ++index;
            }
            QCOMPARE(got.join(QLatin1Char(' ')), lengths);
            QCOMPARE(ends, endFlags);
        }
    }

    // A receiver can ask for anything: the sender keeps the asked ranges merged, inside the
    // file and few, however many arrive.
    void resendQueueIsMergedClampedAndBounded() {
        UdpTestHost host;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.bin"));
        const int blocks = 3000;
        QVERIFY(writeFile(path, patterned(blocks * BLOCK_SIZE)));
        UdpP2pUpSession s(&host, 5, "peer");
        s.setFileSize(uint64_t(blocks) * BLOCK_SIZE);
        s.start(path.toLocal8Bit(), "f.bin");
        agreeWithPlainReceiver(s, host);
        auto nak = [&](const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
            auto p = std::make_unique<NakPacket>();
            p->sessionId = 0x55;
            p->ranges = ranges;
            s.handlePacket(std::move(p));
        };
        nak({{5, 10}, {8, 20}, {21, 30}, {2990, 0xFFFFFFF0u}, {50, 40}, {2, 3}});
        QCOMPARE(s.pendingNakText(), QStringLiteral("2-3,5-30,2990-2999"));
        nak({{4, 4}, {0xFFFFFFF0u, 0xFFFFFFFFu}});
        QCOMPARE(s.pendingNakText(), QStringLiteral("2-30,2990-2999"));
        // A flood of distinct single blocks: the queue stops growing at its bound.
        for (uint32_t at = 100; at < 2900; at += 100) {
            std::vector<std::pair<uint32_t, uint32_t>> ranges;
            for (uint32_t k = 0; k < 50; ++k)
                ranges.emplace_back(at + 2 * k, at + 2 * k);
            for (int again = 0; again < 20; ++again)
                nak(ranges);
        }
        QCOMPARE(s.pendingNakRanges(), 1024);
    }

    // A hostile receiver floods the sender with NAKs of distinct first blocks, most of them past
    // the file's end: each costs a bounded step (no sweep of all that was asked for before), and
    // ranges outside the file take no room from the ones inside it.
    void nakFloodCostsBoundedWork() {
        UdpTestHost host;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.bin"));
        const qint64 size = 32ll * 1024 * 1024;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
        }
        UdpP2pUpSession s(&host, 5, "peer");
        s.setFileSize(uint64_t(size));
        s.start(path.toLocal8Bit(), "f.bin");
        agreeWithPlainReceiver(s, host);
        QCOMPARE(s.state(), int(UdpP2pUpSession::S_TRANSFER));
        const uint32_t blocks = s.blockCount();
        timespec before{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        // 2 000 NAKs of 50 single blocks within half a second: 100 000 distinct first blocks,
        // the ones past the end far more than the sender may remember.
        uint32_t inside = 0;
        uint32_t outside = blocks;
        for (int n = 0; n < 2000; ++n) {
            auto p = std::make_unique<NakPacket>();
            p->sessionId = 0x55;
            for (int k = 0; k < 50; ++k) {
                const uint32_t first = k % 10 == 0 ? 2 * (inside++ % (blocks / 2)) : outside++;
                p->ranges.emplace_back(first, first);
            }
            s.handlePacket(std::move(p));
            if (n % 4 == 0)
                host.fakeClock.advance(1);
        }
        timespec after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        const double cpu =
            double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        QVERIFY2(cpu < 1.0, qPrintable(QStringLiteral("%1 s of CPU").arg(cpu)));
        // What lies inside the file was still taken, up to the queue's bound, and a block never
        // asked for is taken still: it joins the ranges either side of it.
        QCOMPARE(s.pendingNakRanges(), UdpP2pUpSession::kMaxNakRanges);
        auto late = std::make_unique<NakPacket>();
        late->sessionId = 0x55;
        late->ranges = {{7, 7}};
        s.handlePacket(std::move(late));
        QCOMPARE(s.pendingNakRanges(), UdpP2pUpSession::kMaxNakRanges - 1);
        QVERIFY(s.pendingNakText().startsWith(QStringLiteral("0-0,2-2,4-4,6-8,10-10,")));
    }

    // Resent blocks are paced at the sending rate, at most 200 ms of it at once, beside the
    // new blocks' own allowance.
    void resendsArePacedAtTheRate() {
        FakeClock clock;
        RateControl rate(&clock, DEFAULT_MAX_RATE, 40);
        QCOMPARE(rate.resendAllowance(), 0);
        clock.advance(100);
        QCOMPARE(rate.resendAllowance(), 37);
        clock.advance(10000);
        QCOMPARE(rate.resendAllowance(), 74);
        rate.spendResends(70);
        QCOMPARE(rate.resendAllowance(), 4);
        QCOMPARE(rate.allowed(40), 3782);
    }

    // Blocks waiting for the disk and blocks waiting for a gap share one window, so a slow disk
    // holds back what is taken instead of letting memory grow.
    void writeBacklogNarrowsTheWindow() {
        const uint32_t window = UdpP2pDownSession::kReorderWindow;
        Receiving r(window + 100);
        for (uint32_t s = 0; s < window - 10; ++s)
            r.feed(s);
        QCOMPARE(r.session.queuedForWriting(), int(window - 10));
        const uint32_t next = window - 10;
        r.feed(next + 9);
        r.feed(next + 10);
        QCOMPARE(r.session.heldOutOfOrder(), 1);
        QCOMPARE(r.session.acceptedCount(), window - 10 + 1);
        // Once written, the window opens again.
        r.session.processData();
        QCOMPARE(r.session.queuedForWriting(), 0);
        r.feed(next + 10);
        QCOMPARE(r.session.heldOutOfOrder(), 2);
    }

    // Against a plain sender this side finishes first, once every block is written; with the
    // digest agreed it waits for the sender's finish and its digest.
    void receiverFinishesOnceWritten_data() {
        QTest::addColumn<uint32_t>("features");
        QTest::addColumn<QString>("beforeSendersFinish");
        QTest::newRow("plain") << 0u << "FINISH>10.0.0.2:6000";
        QTest::newRow("digest agreed") << uint32_t(OUR_FEATURES) << "";
    }

    void receiverFinishesOnceWritten() {
        QFETCH(uint32_t, features);
        QFETCH(QString, beforeSendersFinish);
        Receiving r(3, features);
        // A left-over file: a plain receive writes from the start.
        if (features == 0)
            QVERIFY(writeFile(QString::fromLocal8Bit(r.session.savePath()), QByteArray(5000, 'z')));
        r.host.clearRecords();
        r.feed(0);
        r.feed(1);
        r.feed(2);
        r.session.processData();
        const int written = r.host.pendingTimer(TIMER_WRITTEN);
        QVERIFY(written != 0);
        r.host.takeTimer(written);
        r.session.onTimer(TIMER_WRITTEN, 9, written);
        QStringList sent = r.host.sent.filter(QStringLiteral("FINISH"));
        QCOMPARE(sent.join(QLatin1Char(' ')), beforeSendersFinish);
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(r.session.savePath())).size(), qint64(3 * BLOCK_SIZE));
        if (features == 0) {
            QCOMPARE(r.session.state(), int(UdpP2pDownSession::R_FINISH));
            QCOMPARE(r.host.notes, QStringList{QStringLiteral("3")});
            QVERIFY(r.host.controls.last().fields().empty());
            // Five finishes in all, then the session goes.
            for (int i = 0; i < 5; ++i) {
                const int t = r.host.pendingTimer(TIMER_FINISH);
                QVERIFY(t != 0);
                r.host.takeTimer(t);
                r.session.onTimer(TIMER_FINISH, 9, t);
            }
            QCOMPARE(r.host.sent.filter(QStringLiteral("FINISH")).size(), 5);
            QCOMPARE(r.session.state(), int(UdpP2pDownSession::R_REMOVE));
        } else {
            QCOMPARE(r.session.state(), int(UdpP2pDownSession::R_RECEIVING));
            QVERIFY(r.host.notes.isEmpty());
        }
    }

    void readOnlyFilesCanBeSent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.bin"));
        QVERIFY(writeFile(path, patterned(10)));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        FileSegment seg(path.toLocal8Bit());
        QCOMPARE(seg.open(0), 0);
        // Root may write a file without write permission, but no one may write a running program.
        FileSegment running(QFile::encodeName(QCoreApplication::applicationFilePath()));
        QCOMPARE(running.open(0), 0);
        FileSegment missing(dir.filePath(QStringLiteral("none")).toLocal8Bit());
        QCOMPARE(missing.open(0), -1);
        PacketQueue q;
        QCOMPARE(missing.readPackets(0, 1, q), -4);
    }

    void writerCreatesOrTruncatesOnTheFirstData() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        QVERIFY(writeFile(path, QByteArray(5000, 'z')));
        SegmentWriter w(path.toLocal8Bit());
        DataPacket p;
        p.appendItem(ITEM_DATA, reinterpret_cast<const uint8_t*>("hello"), 5);
        QCOMPARE(w.write(p.payload, p.payloadLength), 0);
        QCOMPARE(w.close(), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("hello"));
        // An unknown item kind and an item running past the payload are refused.
        SegmentWriter w2(dir.filePath(QStringLiteral("b")).toLocal8Bit());
        const uint8_t odd[] = {9, 1, 0, 'x'};
        QCOMPARE(w2.write(odd, sizeof odd), -1);
        const uint8_t cut[] = {ITEM_DATA, 10, 0, 'x'};
        QCOMPARE(w2.write(cut, sizeof cut), -1);
    }

    void writerKeepsTheWholeBlocksOfACutReceive() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.temp"));
        const QByteArray data = patterned(5 * BLOCK_SIZE);
        QVERIFY(writeFile(path, data.left(2 * BLOCK_SIZE + 500)));
        SegmentWriter w(path.toLocal8Bit());
        Sha256 digest;
        QCOMPARE(w.openForResume(5, &digest), int64_t(2));
        QCOMPARE(QFileInfo(path).size(), qint64(2 * BLOCK_SIZE));
        DataPacket p;
        p.appendItem(ITEM_DATA, reinterpret_cast<const uint8_t*>(data.constData()) + 2 * BLOCK_SIZE,
                     BLOCK_SIZE);
        QCOMPARE(w.write(p.payload, p.payloadLength, &digest), 0);
        QCOMPARE(w.close(), 0);
        QCOMPARE(digest.finish(),
                 QCryptographicHash::hash(data.left(3 * BLOCK_SIZE), QCryptographicHash::Sha256));
        // A complete file still leaves one block to be sent.
        QVERIFY(writeFile(path, data));
        SegmentWriter again(path.toLocal8Bit());
        QCOMPARE(again.openForResume(5, nullptr), int64_t(4));
        QCOMPARE(again.close(), 0);
    }

    void folderEntryWithLongNameStartsDataInTheNextBlock() {
        QTemporaryDir dir;
        // Longer than a file name may be here, so the entry is named apart from its file.
        const QByteArray name = QByteArray(1395 - 4, 'n') + ".txt";
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        const QByteArray data = patterned(3000);
        QVERIFY(writeFile(path, data));
        FolderSegment seg(path.toLocal8Bit(), name);
        QCOMPARE(seg.open(0), 0);
        QCOMPARE(seg.mixedBlock(), int64_t(1));
        PacketQueue q;
        QVERIFY(seg.readPackets(0, 10, q) > 2);
        std::unique_ptr<DataPacket> first = q.takeFirst();
        const uint8_t* bytes = nullptr;
        int n = 0;
        QVERIFY(first->findItem(ITEM_NAME, bytes, n));
        QCOMPARE(n, 1395);
        QVERIFY(!first->findItem(ITEM_DATA, bytes, n));
        // The writer skips the name and writes the data where it was told.
        const QString out = dir.filePath(QStringLiteral("out"));
        SegmentWriter w(out.toLocal8Bit());
        QCOMPARE(w.write(first->payload, first->payloadLength), 0);
        while (std::unique_ptr<DataPacket> p = q.takeFirst())
            QCOMPARE(w.write(p->payload, p->payloadLength), 0);
        QCOMPARE(w.close(), 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), data);
    }

    void folderEntryWithShortNameSharesTheFirstBlock() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("short.bin"));
        const QByteArray data = patterned(4000);
        QVERIFY(writeFile(path, data));
        FolderSegment seg(path.toLocal8Bit());
        QCOMPARE(seg.open(0), 0);
        QCOMPARE(seg.mixedBlock(), int64_t(0));
        PacketQueue q;
        const int made = seg.readPackets(0, 10, q);
        const QString out = dir.filePath(QStringLiteral("out"));
        SegmentWriter w(out.toLocal8Bit());
        int count = 0;
        while (std::unique_ptr<DataPacket> p = q.takeFirst()) {
            QCOMPARE(w.write(p->payload, p->payloadLength), 0);
            ++count;
        }
        QCOMPARE(count, made);
        QCOMPARE(w.close(), 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), data);
    }
};

QTEST_GUILESS_MAIN(tst_UdpDataPlane)
#include "tst_UdpDataPlane.moc"
