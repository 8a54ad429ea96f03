// Files between the client and a peer that speaks only the plain protocol, through a relay on
// 127.0.0.1, on a clean link and with 5 % of the datagrams lost each way: both directions must
// deliver the file byte for byte, and the client must send that peer nothing it does not know
// beyond the one announcement in its offer.

#include "UdpLoopback.h"

#include "tests/support/udppeer/PlainUdpPeer.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpP2pUpSession.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace udp;

namespace {

struct PlainSetup {
    UdpRelay relay{UdpRelay::Options()};
    UdpEventLog log; // the transport's callback context: made first, goes last
    std::unique_ptr<LinkTransport> ours;
    std::unique_ptr<PlainUdpPeer> plain;

    bool start(double loss, unsigned seed, PlainUdpPeer::Faults faults = {}) {
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        UdpTransport::Options o;
        o.relayHost = QStringLiteral("127.0.0.1");
        o.relayPort = relay.boundPort();
        o.searchFrom = 0;
        o.bindIp = UdpAddress::loopback(0).ip;
        ours = std::make_unique<LinkTransport>(o);
        ours->start("ours", &UdpEventLog::callback, &log);
        // The plain peer loses its share of what it sends and of what it receives.
        plain = std::make_unique<PlainUdpPeer>("plain", relay.boundPort(), loss, seed, faults);
        if (!plain->start())
            return false;
        QElapsedTimer t;
        t.start();
        while (!(relay.isRegistered("ours") && relay.isRegistered("plain")) && t.elapsed() < 5000)
            QTest::qWait(5);
        return ours->isRunning() && relay.isRegistered("ours") && relay.isRegistered("plain");
    }
};

} // namespace

class tst_UdpPlainPeer : public QObject {
    Q_OBJECT
private slots:
    void lossLevels_data() {
        QTest::addColumn<double>("loss");
        QTest::addColumn<qint64>("size");
        QTest::newRow("clean, one block") << 0.0 << qint64(1397);
        QTest::newRow("clean") << 0.0 << qint64(2 * 1024 * 1024 + 5);
        QTest::newRow("5 % lost") << 0.05 << qint64(2 * 1024 * 1024 + 5);
    }

    void plainSenderReachesOurReceiver_data() { lossLevels_data(); }
    void plainSenderReachesOurReceiver() {
        QFETCH(double, loss);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        QVERIFY(udpWritePattern(source, size, 3));
        // A file left from an earlier cut receive: a plain sender sends everything again.
        QVERIFY(udpWritePattern(target, 5000, 99));
        PlainSetup s;
        QVERIFY(s.start(loss, 17));
        s.plain->sendFile("ours", source);
        UdpEvent offer;
        QVERIFY(s.log.waitFor(NOTIFY_OFFER, -1, 15000, &offer));
        s.ours->postCommand(offer.fileId, REQ_ACCEPT, target.toLocal8Bit());
        QVERIFY(s.log.waitFor(NOTIFY_DONE, offer.fileId, 60000));
        QCOMPARE(s.plain->waitDone(15000), PlainUdpPeer::Done);
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        // Our side answered in the plain protocol: an agreement without fields, the plain
        // heartbeat figures, and no finish fields from the receiving side.
        QCOMPARE(s.plain->oddities(), QStringList());
        QCOMPARE(s.plain->tagsOf(CMD_AGREE_TRANSFER), QList<int>());
        QCOMPARE(s.plain->tagsOf(CMD_FINISH), QList<int>());
        QCOMPARE(s.plain->tagsOf(CMD_HEART_BEAT), (QList<int>{12, 13, 15, 16, 17}));
    }

    void ourSenderReachesPlainReceiver_data() { lossLevels_data(); }
    void ourSenderReachesPlainReceiver() {
        QFETCH(double, loss);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        QVERIFY(udpWritePattern(source, size, 5));
        PlainSetup s;
        QVERIFY(s.start(loss, 29));
        s.plain->acceptInto(target);
        const int id = s.ours->sendFile("plain", source.toLocal8Bit(), "source.bin", 0, 0);
        QVERIFY(id > 0);
        QVERIFY(s.log.waitFor(NOTIFY_DONE, id, 60000));
        QCOMPARE(s.plain->waitDone(5000), PlainUdpPeer::Done);
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        // One data item per packet, no datagram beyond 1412 bytes, and the only unknown tags are
        // the offer's datagram check (its first field) and announcement (its last), which the
        // plain receiver walked over; nothing after the offer carries either.
        QCOMPARE(s.plain->oddities(), (QStringList{QStringLiteral("8:22"), QStringLiteral("8:21")}));
        QCOMPARE(s.plain->tagsOf(CMD_FILE_REQ), (QList<int>{22, 7, 8, 21}));
        // The sender's finish, when it went before the receiver's ended the transfer, names the
        // last block only.
        const QList<int> finish = s.plain->tagsOf(CMD_FINISH);
        QVERIFY2(finish.isEmpty() || finish == QList<int>{14}, qPrintable(QString::number(finish.size())));
        if (loss > 0)
            QVERIFY(s.ours->dataSent() > uint64_t((size + 1396) / 1397));
    }

    // The answer to the offer is lost, and the agreement comes first: our sender still runs its
    // heartbeat, which sends the finish naming the last block every second, so a plain receiver
    // that lost the end block and the first finishes still asks for it and the transfer
    // completes.
    void ourSenderFinishesWithoutTheOffersAnswer() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        const qint64 size = 300 * 1397 + 11;
        QVERIFY(udpWritePattern(source, size, 7));
        PlainUdpPeer::Faults faults;
        faults.offerAnswer = true;
        faults.endBlock = true;
        faults.finishes = 5;
        PlainSetup s;
        QVERIFY(s.start(0, 31, faults));
        s.plain->acceptInto(target);
        const int id = s.ours->sendFile("plain", source.toLocal8Bit(), "source.bin", 0, 0);
        QVERIFY(id > 0);
        QVERIFY(s.log.waitFor(NOTIFY_DONE, id, 20000));
        QCOMPARE(s.plain->waitDone(5000), PlainUdpPeer::Done);
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QCOMPARE(s.plain->tagsOf(CMD_FINISH), QList<int>{14});
    }

    // A plain sender whose offer went unanswered never runs its heartbeat, so it never sends its
    // finish; with the end block lost as well, our receiver asks for the tail the offered size
    // gives once the sending went quiet, and the transfer completes.
    void ourReceiverAsksForTheTailWithoutAFinish() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.temp"));
        const qint64 size = 300 * 1397 + 11;
        QVERIFY(udpWritePattern(source, size, 9));
        PlainUdpPeer::Faults faults;
        faults.offerAnswer = true;
        faults.endBlock = true;
        PlainSetup s;
        QVERIFY(s.start(0, 37, faults));
        s.plain->sendFile("ours", source);
        UdpEvent offer;
        QVERIFY(s.log.waitFor(NOTIFY_OFFER, -1, 15000, &offer));
        s.ours->postCommand(offer.fileId, REQ_ACCEPT, target.toLocal8Bit());
        QVERIFY(s.log.waitFor(NOTIFY_DONE, offer.fileId, 20000));
        QCOMPARE(s.plain->waitDone(5000), PlainUdpPeer::Done);
        QCOMPARE(udpFileDigest(target), udpFileDigest(source));
        QVERIFY(s.plain->resent() >= 1);
    }
};

QTEST_GUILESS_MAIN(tst_UdpPlainPeer)
#include "tst_UdpPlainPeer.moc"
