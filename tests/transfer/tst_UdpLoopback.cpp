// Whole transfers between two transports through a relay on 127.0.0.1: direct and relay-only,
// over a clean and a damaged link, through a blackout, continued after a cut, with a forged
// digest and a full disk. The received file must be the sent one, or the transfer must fail on
// both sides.

#include "UdpLoopback.h"

#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpSocket.h"
#include "transfer/udp/WireOrder.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

using namespace udp;

class tst_UdpLoopback : public QObject {
    Q_OBJECT
private slots:
    void wholeFilesArrive_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("relayOnly");
        for (const bool relayOnly : {false, true}) {
            const char* path = relayOnly ? "relayed" : "direct";
            for (const qint64 size : {qint64(1), qint64(1397), qint64(1398), qint64(10 * 1024 * 1024)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 bytes").arg(QLatin1String(path)).arg(size)))
                    << size << relayOnly;
        }
    }

    void wholeFilesArrive() {
        QFETCH(qint64, size);
        QFETCH(bool, relayOnly);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, size, 7));
        // A read-only file can be sent.
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner));
        UdpPair pair;
        QVERIFY(pair.start(relayOnly));
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.bobLog.waitFor(NOTIFY_DONE, bobId, 30000));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_DONE, aliceId, 10000));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_WAITING, aliceId, 0));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_STARTED, aliceId, 0));
        // The relay carried the data exactly when it was asked to.
        if (relayOnly)
            QVERIFY(pair.relay.relayedCount() >= uint64_t((size + 1396) / 1397));
        else
            QCOMPARE(pair.relay.relayedCount(), uint64_t(0));
        const UdpEvent offer = pair.bobLog.events().first();
        QCOMPARE(offer.type, int(NOTIFY_OFFER));
        QCOMPARE(QJsonDocument::fromJson(offer.json).object().value("file_size").toString(),
                 QString::number(size));
        // Both sessions go once they are done.
        QTRY_COMPARE_WITH_TIMEOUT(pair.alice->sessionCount() + pair.bob->sessionCount(), 0, 3000);
    }

    void damagedLinkStillDeliversTheFile_data() {
        QTest::addColumn<bool>("relayOnly");
        QTest::newRow("direct") << false;
        QTest::newRow("relayed") << true;
    }

    void damagedLinkStillDeliversTheFile() {
        QFETCH(bool, relayOnly);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 3 * 1024 * 1024 + 17, 11));
        UdpPair pair;
        QVERIFY(pair.start(relayOnly));
        LinkFaults faults;
        faults.drop = 0.05;
        faults.duplicate = 0.02;
        faults.reorder = 0.02;
        faults.truncate = 0.01;
        faults.flip = 0.01;
        pair.alice->setFaults(faults, 1234);
        pair.bob->setFaults(faults, 4321);
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, target, &aliceId, 20000);
        QVERIFY(bobId > 0);
        // Should it fail, what each side reported says how far the transfer came and why it ended.
        QVERIFY2(pair.bobLog.waitFor(NOTIFY_DONE, bobId, 60000),
                 qPrintable(QStringLiteral("bob: ") + pair.bobLog.story(bobId) + QStringLiteral("\nalice: ") +
                            pair.aliceLog.story(aliceId)));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_DONE, aliceId, 20000));
    }

    void tenSecondBlackoutRecovers() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 6 * 1024 * 1024, 5));
        UdpPair pair;
        QVERIFY(pair.start(false, 2 * 1024 * 1024));
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_STARTED, aliceId, 5000));
        QTest::qWait(800);
        pair.alice->setBlackout(true);
        pair.bob->setBlackout(true);
        QTest::qWait(10000);
        pair.alice->setBlackout(false);
        pair.bob->setBlackout(false);
        QVERIFY2(pair.bobLog.waitFor(NOTIFY_DONE, bobId, 60000),
                 qPrintable(QStringLiteral("bob: ") + pair.bobLog.story(bobId) + QStringLiteral("\nalice: ") +
                            pair.aliceLog.story(aliceId)));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_DONE, aliceId, 10000));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
    }

    // The sender gives up half way; offered again, the receiver continues from its whole blocks.
    void cutReceiveContinues() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        const qint64 size = 4 * 1024 * 1024 + 5;
        QVERIFY(udpWritePattern(source, size, 3));
        UdpPair pair;
        QVERIFY(pair.start(false, 1024 * 1024));
        int aliceId = 0;
        int bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_STARTED, aliceId, 5000));
        // Cut once the receiver has written a part (it writes a megabyte at a time), however slow
        // the host: a fixed wait cut a loaded host's transfer after 14 blocks.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 150 * 1397, 30000);
        pair.alice->postCommand(aliceId, REQ_CANCEL, QByteArray());
        QVERIFY(pair.bobLog.waitFor(NOTIFY_CANCELLED, bobId, 5000));
        QTRY_COMPARE_WITH_TIMEOUT(pair.bob->sessionCount(), 0, 5000);
        const qint64 kept = QFileInfo(target).size();
        QVERIFY2(kept > 100 * 1397 && kept < size, qPrintable(QString::number(kept)));
        const uint64_t sentBefore = pair.alice->dataSent();

        bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.bobLog.waitFor(NOTIFY_DONE, bobId, 30000));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        const uint64_t blocks = uint64_t((size + 1396) / 1397);
        const uint64_t sentAgain = pair.alice->dataSent() - sentBefore;
        QVERIFY2(sentAgain <= blocks - uint64_t(kept / 1397) + 50, qPrintable(QString::number(sentAgain)));
    }

    void forgedDigestFailsBothSidesAndRemovesTheFile() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 300000, 9));
        UdpPair pair;
        QVERIFY(pair.start(false));
        // Someone on the way swaps the digest of the sender's finish.
        pair.alice->setRewrite([](QByteArray& d) {
            if (d.size() > 12 && uint8_t(d[0]) == PACKET_CONTROL &&
                wire::be32(reinterpret_cast<const uint8_t*>(d.constData()) + 8) == CMD_FINISH) {
                d[d.size() - 1] = char(d[d.size() - 1] ^ 0x55);
                // The datagram's check is no secret: the forger makes it again.
                d.remove(12, 9);
                const int length = d.size();
                d.resize(length + 9);
                d.resize(ControlPacket::seal(reinterpret_cast<uint8_t*>(d.data()), length, d.size()));
            }
            return true;
        });
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.bobLog.waitFor(NOTIFY_FAILED, bobId, 20000));
        QCOMPARE(pair.bobLog.outcome(bobId), QStringLiteral("5:9"));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_FAILED, aliceId, 10000));
        QCOMPARE(pair.aliceLog.outcome(aliceId), QStringLiteral("5:9"));
        QVERIFY(!QFileInfo::exists(target));
    }

    void fullDiskFailsBothSides() {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        QVERIFY(udpWritePattern(source, 3 * 1024 * 1024, 9));
        UdpPair pair;
        QVERIFY(pair.start(false));
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, QStringLiteral("/dev/full"), &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.bobLog.waitFor(NOTIFY_FAILED, bobId, 20000));
        QCOMPARE(pair.bobLog.outcome(bobId), QStringLiteral("5:8"));
        QVERIFY(pair.aliceLog.waitFor(NOTIFY_FAILED, aliceId, 10000));
        QCOMPARE(pair.aliceLog.outcome(aliceId), QStringLiteral("5:8"));
    }

    void callsBeforeAndAfterRunning() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        QVERIFY(udpWritePattern(source, 10, 1));
        UdpTransport idle;
        QCOMPARE(idle.sendFile("bob", QByteArray(), "x", 0, 0), -1);
        QCOMPARE(idle.sendFile("bob", dir.filePath("none").toLocal8Bit(), "x", 0, 0), -2);
        QCOMPARE(idle.sendFile("bob", source.toLocal8Bit(), "x", 0, 0), -3);
        UdpPair pair;
        QVERIFY(pair.start(false));
        pair.bob->goOffline();
        QCOMPARE(pair.bob->sendFile("alice", source.toLocal8Bit(), "x", 0, 0), -3);
        // Offers to an offline transport are not heard.
        const int id = pair.alice->sendFile("bob", source.toLocal8Bit(), "x", 0, 0);
        QVERIFY(id > 0);
        QTest::qWait(600);
        QCOMPARE(pair.bobLog.count(NOTIFY_OFFER), 0);
        pair.bob->goOnline();
        QVERIFY(pair.bobLog.waitFor(NOTIFY_OFFER, -1, 5000));
        // A transport without a relay address does not start.
        UdpTransport::Options none;
        UdpEventLog log;
        UdpTransport lonely(none);
        lonely.start("x", &UdpEventLog::callback, &log);
        QVERIFY(!lonely.isRunning());
    }

    void offersFromAnyoneButTheRelayAreIgnored() {
        UdpPair pair;
        QVERIFY(pair.start(false));
        ControlPacket offer(CMD_CREATE_SESSION);
        offer.sessionId = 77;
        offer.addInt(TAG_REQ_ID, 1);
        offer.addBytes(TAG_UID, QByteArray("mallory"));
        offer.addBytes(TAG_RECV_ID, QByteArray("bob"));
        uint8_t buf[MAX_DATAGRAM];
        const int n = offer.write(buf, sizeof buf);
        UdpSocket stranger;
        stranger.open();
        QCOMPARE(stranger.bind(UdpAddress::loopback(0)), 0);
        stranger.sendRaw(buf, n, pair.bob->selfAddress());
        QTest::qWait(300);
        QCOMPARE(pair.bob->sessionCount(), 0);
        QCOMPARE(pair.bobLog.count(NOTIFY_OFFER), 0);
    }

    // Someone who knows a waiting send's id answers its creation in the relay's place: that the
    // receiver is unknown (which would end the send), then that it was found at the stranger's
    // own address (which would take the file there). Neither is heard.
    void creationAnswersFromAnyoneButTheRelayAreIgnored() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 5000, 2));
        UdpPair pair;
        QVERIFY(pair.start(false));
        pair.bob->goOffline(); // the relay answers "not ready" until he is back
        const int id = pair.alice->sendFile("bob", source.toLocal8Bit(), "source.bin", 0, 0);
        QVERIFY(id > 0);
        UdpSocket stranger;
        stranger.open();
        QCOMPARE(stranger.bind(UdpAddress::loopback(0)), 0);
        const UdpAddress here = UdpAddress::loopback(stranger.localAddress().hostPort());
        uint8_t buf[MAX_DATAGRAM];
        for (const int result : {int(STUN_UNKNOWN), int(STUN_FOUND)}) {
            ControlPacket answer(response(CMD_CREATE_SESSION));
            answer.sessionId = 0x4242;
            answer.addInt(TAG_REQ_ID, uint32_t(id));
            answer.addShort(TAG_STUN_RESULT, uint16_t(result));
            answer.addInt(TAG_WAN_IP, wire::addressFieldValue(here.ip));
            answer.addShort(TAG_WAN_PORT, wire::swappedPortValue(here.port));
            answer.addInt(TAG_LAN_IP, wire::addressFieldValue(here.ip));
            answer.addShort(TAG_LAN_PORT, here.hostPort());
            stranger.sendRaw(buf, answer.write(buf, sizeof buf), pair.alice->selfAddress());
        }
        QTest::qWait(600);
        QCOMPARE(pair.aliceLog.outcome(id), QString());
        QCOMPARE(stranger.waitReadable(0), 0);
        // The send still goes to bob once he is back.
        pair.bob->goOnline();
        UdpEvent offer;
        QVERIFY(pair.bobLog.waitFor(NOTIFY_OFFER, -1, 5000, &offer));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        pair.bob->postCommand(offer.fileId, REQ_ACCEPT, target.toLocal8Bit());
        QVERIFY(pair.bobLog.waitFor(NOTIFY_DONE, offer.fileId, 10000));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QCOMPARE(stranger.waitReadable(0), 0);
    }

    // Offers name the address the receiver probes; whoever can send offers in the relay's name
    // must not turn the client into a source of probes at a third party.
    void offersCannotMakeAProbeFlood() {
        UdpSocket relay;
        relay.open();
        QCOMPARE(relay.bind(UdpAddress::loopback(0)), 0);
        UdpSocket victim;
        victim.open();
        QCOMPARE(victim.bind(UdpAddress::loopback(0)), 0);
        const UdpAddress target = UdpAddress::loopback(victim.localAddress().hostPort());
        UdpTransport::Options o;
        o.relayHost = QStringLiteral("127.0.0.1");
        o.relayPort = relay.localAddress().hostPort();
        o.searchFrom = 0;
        o.bindIp = UdpAddress::loopback(0).ip;
        UdpEventLog log; // outlives bob, whose threads report into it
        UdpTransport bob(o);
        bob.start("bob", &UdpEventLog::callback, &log);
        QVERIFY(bob.isRunning());
        uint8_t buf[MAX_DATAGRAM];
        const int offers = 300;
        for (int i = 0; i < offers; ++i) {
            ControlPacket offer(CMD_CREATE_SESSION);
            offer.sessionId = uint32_t(1000 + i);
            offer.addInt(TAG_REQ_ID, uint32_t(i + 1));
            offer.addBytes(TAG_UID, QByteArray("mallory"));
            offer.addBytes(TAG_RECV_ID, QByteArray("bob"));
            offer.addInt(TAG_WAN_IP, wire::addressFieldValue(target.ip));
            offer.addShort(TAG_WAN_PORT, wire::swappedPortValue(target.port));
            relay.sendRaw(buf, offer.write(buf, sizeof buf), bob.selfAddress());
        }
        int probes = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2500) {
            if (victim.waitReadable(50) > 0) {
                UdpAddress from;
                while (victim.receive(buf, sizeof buf, from) > 0)
                    ++probes;
            }
        }
        // Without a bound: one probe per offer at once and one every 400 ms after.
        QVERIFY2(probes <= 80, qPrintable(QString::number(probes)));
        QVERIFY(probes > 0);
    }

    // Signing out in the middle of a transfer: both transports go while their threads still
    // report progress, and nothing they report may reach what is already gone.
    void pairTornDownMidTransfer() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 8 << 20, 5));
        auto pair = std::make_unique<UdpPair>();
        QVERIFY(pair->start(false, 4 << 20));
        const int bobId = pair->offerAndAccept(source, target);
        QVERIFY(bobId > 0);
        QVERIFY(pair->bobLog.waitFor(NOTIFY_PROGRESS, bobId, 10000));
        QVERIFY(QFileInfo(target).size() < (8 << 20));
        pair.reset();
    }

    // A signed-in client that transfers nothing: the writing thread sleeps, before and after a
    // transfer.
    void idleWorkerSleeps() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, 200000, 4));
        UdpPair pair;
        QVERIFY(pair.start(false));
        uint64_t before = pair.bob->workerWakeups();
        QTest::qWait(1000);
        QVERIFY2(pair.bob->workerWakeups() - before <= 1,
                 qPrintable(QString::number(pair.bob->workerWakeups() - before)));
        int aliceId = 0;
        const int bobId = pair.offerAndAccept(source, target, &aliceId);
        QVERIFY(bobId > 0);
        QVERIFY(pair.bobLog.waitFor(NOTIFY_DONE, bobId, 20000));
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QTRY_COMPARE_WITH_TIMEOUT(pair.bob->workerCount(), 0, 3000);
        before = pair.bob->workerWakeups();
        QTest::qWait(1000);
        QVERIFY2(pair.bob->workerWakeups() - before <= 1,
                 qPrintable(QString::number(pair.bob->workerWakeups() - before)));
    }

    // A registration the relay never got goes again after a second instead of at the next
    // keep-alive ten seconds later; until the relay has it, offers to this client are refused.
    void aLostRegistrationGoesAgainSoon() {
        UdpRelay relay{UdpRelay::Options()};
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        UdpEventLog log;
        UdpTransport::Options o;
        o.relayHost = QStringLiteral("127.0.0.1");
        o.relayPort = relay.boundPort();
        o.searchFrom = 0;
        o.bindIp = UdpAddress::loopback(0).ip;
        LinkTransport lost(o);
        std::atomic<int> registrations{0};
        lost.setRewrite([&registrations](QByteArray& d) {
            const bool reg =
                d.size() >= 12 && uint8_t(d.at(0)) == PACKET_CONTROL &&
                qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(d.constData()) + 8) == CMD_REGISTER;
            return !reg || ++registrations > 1;
        });
        QElapsedTimer t;
        t.start();
        lost.start("lost", &UdpEventLog::callback, &log);
        while (!relay.isRegistered("lost") && t.elapsed() < 5000)
            QTest::qWait(10);
        QVERIFY(relay.isRegistered("lost"));
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(registrations.load(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_UdpLoopback)
#include "tst_UdpLoopback.moc"
