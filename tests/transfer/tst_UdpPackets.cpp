// The datagrams byte by byte: each kind written to known bytes and read back from them, and
// the reader's limits (unknown kinds, counts that do not match, fields that run past the end,
// damaged blocks).

#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/Crc32c.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/NakPacket.h"
#include "transfer/udp/NullPacket.h"
#include "transfer/udp/UdpAddress.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

#include <QtTest>

using namespace udp;

namespace {

QByteArray writeOut(const Packet& p) {
    uint8_t buf[MAX_DATAGRAM];
    const int n = p.write(buf, sizeof buf);
    return n > 0 ? QByteArray(reinterpret_cast<const char*>(buf), n) : QByteArray();
}

std::unique_ptr<Packet> readIn(const QByteArray& bytes) {
    return Packet::parse(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
}

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

ControlPacket registerPacket() {
    ControlPacket p(CMD_REGISTER);
    p.addBytes(TAG_UID, QByteArray("u1"));
    p.addInt(TAG_LAN_IP, wire::addressFieldValue(UdpAddress::fromText(QStringLiteral("192.168.1.2"), 0).ip));
    p.addShort(TAG_LAN_PORT, 5000);
    return p;
}

} // namespace

class tst_UdpPackets : public QObject {
    Q_OBJECT
private slots:
    void goldenBytes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("golden");
        // Header, command 1, then uid "u1", the local address 192.168.1.2 as 2.1.168.192, port 5000.
        QTest::newRow("register") << "register"
                                  << hex("01000000 00000000 00000001 0001 09 0002 7531 0003 05 0004 0201a8c0 "
                                         "0005 03 0002 1388");
        // The relay's answer to a creation: role 0, session id, result 1, the receiver's public port
        // 6000 low byte first, its local port 5000 in the usual order.
        QTest::newRow("create answer")
            << "create answer"
            << hex("01000000 0a0b0c0d 10000003 0006 05 0004 00000007 000a 03 0002 0001 0002 05 0004 0200000a "
                   "0004 03 0002 7017 0005 03 0002 1388");
        // Block 7, the end of the file, first sending, from a sending session: "abc" and its check.
        QTest::newRow("data") << "data" << hex("02030101 01020304 00000007 02 0300 616263 03 0400 2bbcdb83");
        // Two ranges, both numbers of each little-endian.
        QTest::newRow("nak") << "nak"
                             << hex("03000000 01020304 00000002 01000000 01000000 05000000 09000000");
        QTest::newRow("null") << "null" << hex("05000000 00000000 00000000");
    }

    void goldenBytes() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, golden);
        std::unique_ptr<Packet> built;
        if (kind == QLatin1String("register")) {
            built = std::make_unique<ControlPacket>(registerPacket());
        } else if (kind == QLatin1String("create answer")) {
            auto p = std::make_unique<ControlPacket>(response(CMD_CREATE_SESSION));
            p->sessionId = 0x0a0b0c0d;
            p->addInt(TAG_REQ_ID, 7);
            p->addShort(TAG_STUN_RESULT, STUN_FOUND);
            const UdpAddress pub = UdpAddress::fromText(QStringLiteral("10.0.0.2"), 6000);
            p->addInt(TAG_WAN_IP, wire::addressFieldValue(pub.ip));
            p->addShort(TAG_WAN_PORT, wire::swappedPortValue(pub.port));
            p->addShort(TAG_LAN_PORT, 5000);
            built = std::move(p);
        } else if (kind == QLatin1String("data")) {
            auto p = std::make_unique<DataPacket>();
            p->flag = FLAG_DATA_END;
            p->role = 1;
            p->firstSend = 1;
            p->sessionId = 0x01020304;
            p->seq = 7;
            p->appendItem(ITEM_DATA, reinterpret_cast<const uint8_t*>("abc"), 3);
            QVERIFY(p->seal());
            built = std::move(p);
        } else if (kind == QLatin1String("nak")) {
            auto p = std::make_unique<NakPacket>();
            p->sessionId = 0x01020304;
            p->ranges = {{1, 1}, {5, 9}};
            built = std::move(p);
        } else {
            built = std::make_unique<NullPacket>();
        }
        QCOMPARE(writeOut(*built).toHex(' '), golden.toHex(' '));
        // And back: the parsed packet writes the same bytes, so every field was read.
        std::unique_ptr<Packet> parsed = readIn(golden);
        QVERIFY(parsed);
        QCOMPARE(int(parsed->type), int(built->type));
        QCOMPARE(writeOut(*parsed).toHex(' '), golden.toHex(' '));
    }

    void fieldsReadBack() {
        std::unique_ptr<Packet> parsed = readIn(writeOut(registerPacket()));
        const auto& p = *static_cast<const ControlPacket*>(parsed.get());
        QByteArray uid;
        uint32_t ip = 0;
        uint16_t port = 0;
        QCOMPARE(p.getBytes(TAG_UID, 63, uid), 0);
        QCOMPARE(uid, QByteArray("u1"));
        QCOMPARE(p.getInt(TAG_LAN_IP, ip), 0);
        UdpAddress a;
        a.ip = wire::addressFromField(ip);
        QCOMPARE(a.ipText(), QByteArray("192.168.1.2"));
        QCOMPARE(p.getShort(TAG_LAN_PORT, port), 0);
        QCOMPARE(int(port), 5000);
        // A number of the wrong width is no number.
        QCOMPARE(p.getShort(TAG_LAN_IP, port), -1);
        QCOMPARE(p.getInt(TAG_UID, ip), -1);
        QCOMPARE(p.getInt(TAG_FILE_SIZE, ip), -1);
        // A value longer than the reader's room is refused and leaves the buffer as it was.
        QByteArray room = "kept";
        QCOMPARE(p.getBytes(TAG_UID, 1, room), -1);
        QCOMPARE(room, QByteArray("kept"));
    }

    void unknownKindsAndShortDatagrams_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("parses");
        QTest::newRow("kind 0") << hex("00000000 00000000 00000001") << false;
        QTest::newRow("kind 4") << hex("04000000 00000000 00000001") << false;
        QTest::newRow("kind 6") << hex("06000000 00000000 00000001") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("half a header") << hex("01000000") << false;
        QTest::newRow("control without command") << hex("01000000 00000000") << false;
        QTest::newRow("data of 11 bytes") << hex("02020000 00000000 000000") << false;
        QTest::newRow("data of 12 bytes") << hex("02020000 00000000 00000000") << true;
        QTest::newRow("null") << hex("05000000 00000000 00000000") << true;
    }

    void unknownKindsAndShortDatagrams() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, parses);
        QCOMPARE(bool(readIn(bytes)), parses);
    }

    void nakCountMustMatchLength_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("ranges");
        QTest::newRow("two announced, one present")
            << hex("03000000 00000001 00000002 01000000 02000000") << 0;
        QTest::newRow("one announced, one present")
            << hex("03000000 00000001 00000001 01000000 02000000") << 1;
        QTest::newRow("huge count") << hex("03000000 00000001 ffffffff 01000000 02000000") << 0;
        QTest::newRow("none") << hex("03000000 00000001 00000000") << 0;
    }

    void nakCountMustMatchLength() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, ranges);
        std::unique_ptr<Packet> p = readIn(bytes);
        QVERIFY(p);
        QCOMPARE(int(static_cast<NakPacket*>(p.get())->ranges.size()), ranges);
    }

    void fieldRunningPastTheEndKeepsEarlierFields() {
        ControlPacket p(CMD_FILE_REQ);
        p.addBytes(TAG_FILE_NAME, QByteArray("a.txt"));
        p.addBytes(TAG_FILE_SIZE, QByteArray("12345"));
        QByteArray bytes = writeOut(p);
        // The last field claims 200 bytes.
        bytes[bytes.size() - 5 - 2] = char(0);
        bytes[bytes.size() - 5 - 1] = char(200);
        std::unique_ptr<Packet> parsed = readIn(bytes);
        const auto* c = static_cast<const ControlPacket*>(parsed.get());
        QCOMPARE(int(c->fields().size()), 1);
        QByteArray name;
        QCOMPARE(c->getBytes(TAG_FILE_NAME, 1023, name), 0);
        QCOMPARE(name, QByteArray("a.txt"));
    }

    void shortControlDatagramHasNoFields() {
        // 17 bytes: a field head and nothing after it.
        std::unique_ptr<Packet> p = readIn(hex("01000000 00000000 00000008 0008 09 0000"));
        QVERIFY(p);
        QCOMPARE(int(static_cast<ControlPacket*>(p.get())->fields().size()), 0);
        std::unique_ptr<Packet> q = readIn(hex("01000000 00000000 00000008 0008 09 0001 31"));
        QCOMPARE(int(static_cast<ControlPacket*>(q.get())->fields().size()), 1);
    }

    void emptyNameAddsNoField() {
        ControlPacket p(CMD_FILE_REQ);
        p.addBytes(TAG_FILE_NAME, QByteArray());
        p.addBytes(TAG_FILE_SIZE, QByteArray("3000"));
        QCOMPARE(int(p.fields().size()), 1);
        QCOMPARE(int(p.fields().front().tag), int(TAG_FILE_SIZE));
    }

    // Every byte of a sealed block flipped in turn: only the two marks outside the check (role and
    // first sending) may change without the block being refused.
    void damagedBlocksAreRefused() {
        DataPacket p;
        p.sessionId = 77;
        p.seq = 12345;
        p.flag = FLAG_DATA;
        QByteArray block(BLOCK_SIZE, 'x');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 7);
        p.appendItem(ITEM_DATA, reinterpret_cast<const uint8_t*>(block.constData()), block.size());
        QVERIFY(p.seal());
        const QByteArray bytes = writeOut(p);
        QCOMPARE(bytes.size(), 12 + 3 + BLOCK_SIZE + 7);
        for (int i = 0; i < bytes.size(); ++i) {
            QByteArray damaged = bytes;
            damaged[i] = char(damaged[i] ^ 0x10);
            std::unique_ptr<Packet> q = readIn(damaged);
            bool intact = false;
            if (q && q->type == PACKET_DATA) {
                const uint8_t* data = nullptr;
                int length = 0;
                intact = static_cast<DataPacket*>(q.get())->verifiedData(data, length);
            }
            QCOMPARE(intact, i == 2 || i == 3);
        }
        // And a block cut short anywhere is refused too.
        for (int cut = 12; cut < bytes.size(); ++cut) {
            std::unique_ptr<Packet> q = readIn(bytes.left(cut));
            const uint8_t* data = nullptr;
            int length = 0;
            QVERIFY(!static_cast<DataPacket*>(q.get())->verifiedData(data, length));
        }
    }

    void checkIsCrc32c() {
        QCOMPARE(crc32c(reinterpret_cast<const uint8_t*>("123456789"), 9, 0), 0xe3069283u);
        // Continuing a check over two pieces gives the check of the whole.
        const uint32_t a = crc32c(reinterpret_cast<const uint8_t*>("12345"), 5, 0);
        QCOMPARE(crc32c(reinterpret_cast<const uint8_t*>("6789"), 4, a), 0xe3069283u);
    }

    // A control datagram with its check: any flipped bit or cut is found, except a flip in the
    // check's own tag, which leaves a datagram without a check whose fields read as sent.
    void sealedControlDatagramsShowDamage() {
        ControlPacket p(CMD_AGREE_TRANSFER);
        p.sessionId = 0x01020304;
        p.addInt(TAG_FEATURES, 3);
        p.addBytes(TAG_FILE_NAME, QByteArray("周报.docx"));
        const QByteArray plain = writeOut(p);
        QByteArray sealed = plain;
        sealed.resize(plain.size() + 9);
        auto* bytes = reinterpret_cast<uint8_t*>(sealed.data());
        QCOMPARE(ControlPacket::seal(bytes, plain.size(), sealed.size()), sealed.size());
        QVERIFY(ControlPacket::intact(bytes, sealed.size()));
        QVERIFY(ControlPacket::intact(reinterpret_cast<const uint8_t*>(plain.constData()), plain.size()));
        // A peer without checks reads the same fields, the check an unknown one before them.
        const auto read = readIn(sealed);
        QVERIFY(read);
        const auto& c = static_cast<const ControlPacket&>(*read);
        QCOMPARE(int(c.fields().size()), 3);
        QCOMPARE(int(c.fields().front().tag), int(TAG_PACKET_CHECK));
        uint32_t features = 0;
        QCOMPARE(c.getInt(TAG_FEATURES, features), 0);
        QCOMPARE(features, 3u);
        for (int bit = 0; bit < sealed.size() * 8; ++bit) {
            QByteArray d = sealed;
            d[bit / 8] = char(d[bit / 8] ^ (1 << (bit % 8)));
            const auto* at = reinterpret_cast<const uint8_t*>(d.constData());
            const auto again = readIn(d);
            // A flipped kind makes it no control datagram at all.
            const bool found =
                !ControlPacket::intact(at, d.size()) || !again || again->type != PACKET_CONTROL;
            if (bit / 8 == 12 || bit / 8 == 13) {
                QVERIFY2(!found, qPrintable(QString::number(bit)));
                uint32_t value = 0;
                QCOMPARE(static_cast<const ControlPacket&>(*again).getInt(TAG_FEATURES, value), 0);
                QCOMPARE(value, 3u);
            } else {
                QVERIFY2(found, qPrintable(QString::number(bit)));
            }
        }
        for (int length = 14; length < sealed.size(); ++length)
            QVERIFY2(!ControlPacket::intact(bytes, length), qPrintable(QString::number(length)));
        // No room for the check: the datagram stays as written.
        QByteArray full = plain;
        QCOMPARE(ControlPacket::seal(reinterpret_cast<uint8_t*>(full.data()), full.size(), full.size() + 8),
                 -1);
        QCOMPARE(full, plain);
    }

    void writeRefusesTooSmallBuffers() {
        uint8_t small[10];
        QCOMPARE(registerPacket().write(small, sizeof small), -1);
        QCOMPARE(registerPacket().write(nullptr, 100), 0);
        ControlPacket big(CMD_FILE_REQ);
        big.addBytes(TAG_FILE_NAME, QByteArray(1600, 'n'));
        uint8_t buf[MAX_DATAGRAM];
        QCOMPARE(big.write(buf, sizeof buf), -1);
    }
};

QTEST_GUILESS_MAIN(tst_UdpPackets)
#include "tst_UdpPackets.moc"
