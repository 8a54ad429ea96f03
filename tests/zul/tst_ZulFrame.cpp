/*
 * Cuts byte streams into frames with zul::ZulFrameReader and compares the outcome with frames made
 * by zul::buildFrame. The builders heartbeat() and chat() supply the bytes, feed() appends them to
 * a fresh reader chunk by chunk, and drain() empties the reader after each append into a Cut.
 * Tests that look at the reader between two steps hold their own reader instead of calling feed().
 * The layout checked is a 4-byte big-endian length, a 4-byte command, the body and a 4-byte
 * Adler-32 over command and body; the length counts everything after itself.
 */
#include <QtTest>

#include <utility>
#include <vector>

#include "zul/ZulCodec.h"
#include "zul/ZulCommands.h"
#include "zul/ZulFrame.h"

namespace {

// What came out of a reader. commands and bodies grow together, so entry i of both belongs to the
// same frame. A frame with a bad checksum adds only to badChecksums.
struct Cut {
    QList<quint32> commands;
    QList<QByteArray> bodies;
    int badChecksums = 0;
    bool protocolError = false;
};

// Calls next() until the reader wants more bytes or reports a protocol error. BadChecksum goes
// round again, which ends only because the reader has already moved past the damaged frame.
void drain(zul::ZulFrameReader& r, Cut& out) {
    for (;;) {
        zul::FrameView f;
        const auto st = r.next(&f);
        if (st == zul::ZulFrameReader::Status::NeedMore)
            return;
        if (st == zul::ZulFrameReader::Status::BadChecksum) {
            ++out.badChecksums;
            continue;
        }
        if (st == zul::ZulFrameReader::Status::ProtocolError) {
            out.protocolError = true;
            return;
        }
        out.commands << f.command;
        // A deep copy: f.body is a bare pointer with no claim on the bytes, while the Cut has to
        // outlive both the reader and the chunk.
        out.bodies << QByteArray(f.body, int(f.bodySize));
    }
}

Cut feed(const QList<QByteArray>& chunks) {
    zul::ZulFrameReader r;
    Cut out;
    // Draining before the next append takes each frame while its chunk is still alive in the
    // caller's list.
    for (const QByteArray& c : chunks) {
        r.append(c.constData(), size_t(c.size()));
        drain(r, out);
    }
    return out;
}

// For an id from 1 to 127 the body is two bytes, tag 08 and the id, which makes a frame of 4 + 4 +
// 2 + 4 = 14 bytes.
QByteArray heartbeat(uint id) {
    return zul::buildFrame(ZulCmd::EHeartBeatReq, {QStringLiteral("HeartBeatReq"), {{"id", id}}});
}

// Equal arguments give equal bytes. Tests rely on this when they build the same frame again to
// work out the expected body.
QByteArray chat(uint id, const QByteArray& content) {
    return zul::buildFrame(ZulCmd::EChatPriReq, {QStringLiteral("ChatPriReq"),
                                                 {{"id", id},
                                                  {"device_type", 1},
                                                  {"user_uuid", "u1"},
                                                  {"chat_obj_uuid", "u2"},
                                                  {"msg_type", 1},
                                                  {"msg_content", content},
                                                  {"msg_uuid", "m1"}}});
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads it with QFETCH.
class tst_ZulFrame : public QObject {
    Q_OBJECT
private slots:
    void heartbeatFrameHasExactBytes() {
        // length 10, command 4, body "08 01", Adler-32 of "00000004 0801".
        const QByteArray f = heartbeat(1);
        QCOMPARE(f.toHex(), QByteArray("0000000a0000000408010023000e"));
        // The size must be given, since the text starts with zero bytes. By hand: a goes 1, 1, 1,
        // 5, 13, 14 and b goes 1, 2, 3, 8, 21, 35, so b is 0x23 and a is 0x0e.
        QCOMPARE(zul::adler32("\x00\x00\x00\x04\x08\x01", 6), 0x0023000eu);
    }

    void adlerMatchesKnownValues() {
        // No bytes leaves the starting sums a = 1 and b = 0.
        QCOMPARE(zul::adler32("", 0), 1u);
        QCOMPARE(zul::adler32("Wikipedia", 9), 0x11E60398u);
        // Long input: the sums must be reduced before they overflow.
        const QByteArray big(100000, char(0xff));
        // Reference sums, reduced after each byte. Left unreduced, b would reach about 1.3 * 10^12
        // here, far more than 32 bits hold.
        uint32_t a = 1, b = 0;
        for (char ch : big) {
            a = (a + uint8_t(ch)) % 65521;
            b = (b + a) % 65521;
        }
        QCOMPARE(zul::adler32(big.constData(), size_t(big.size())), (b << 16) | a);
    }

    void adlerMatchesBytewiseSums_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("allOnes");
        // Every implementation this processor runs, around the 16- and 32-byte blocks and the
        // 5552-byte runs, at odd addresses, with the largest bytes (the sums grow fastest) and
        // with mixed bytes.
        const std::pair<zul::AdlerKind, const char*> kinds[] = {{zul::AdlerKind::Scalar, "scalar"},
                                                                {zul::AdlerKind::Sse2, "sse2"},
                                                                {zul::AdlerKind::Avx2, "avx2"}};
        for (const auto& k : kinds) {
            // Kinds this processor lacks get no rows, so the number of rows differs between
            // machines.
            if (!zul::adlerAvailable(k.first))
                continue;
            // 5552 is the longest run of 0xff bytes that cannot overflow a 32-bit b before it is
            // reduced: 255 * 5552 * 5553 / 2 + 5553 * 65520 = 4294690200, just under 2^32. One
            // byte more passes it. 11121 is two such runs and 17 bytes.
            for (int length :
                 {1,  8,  15, 16,  17,  24,  31,  32,  33,   47,   48,   63,   64,    65,    80,
                  95, 96, 97, 100, 127, 128, 129, 160, 5551, 5552, 5553, 5584, 11104, 11121, 70000}) {
                for (int offset : {0, 1, 7}) {
                    for (bool ones : {true, false}) {
                        QTest::addRow("%s, %d bytes at +%d, %s", k.second, length, offset,
                                      ones ? "ff" : "mixed")
                            << int(k.first) << length << offset << ones;
                    }
                }
            }
        }
    }
    void adlerMatchesBytewiseSums() {
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(int, offset);
        QFETCH(bool, allOnes);
        QByteArray bytes(length + offset, char(0xff));
        uint32_t x = 12345;
        // A fixed start value makes the mixed bytes the same in every run. Bits 23 to 30 are used
        // because the low bits of such a generator repeat after short periods.
        for (char& ch : bytes) {
            x = x * 1103515245u + 12345u;
            if (!allOnes)
                ch = char(x >> 23);
        }
        uint32_t a = 1, b = 0;
        for (int i = offset; i < bytes.size(); ++i) {
            a = (a + uint8_t(bytes[i])) % 65521;
            b = (b + a) % 65521;
        }
        // Only the given bytes may be read: a copy of exactly that size lets a sanitiser see it.
        const std::vector<char> exact(bytes.constData() + offset, bytes.constData() + bytes.size());
        QCOMPARE(zul::adler32With(zul::AdlerKind(kind), exact.data(), exact.size()), (b << 16) | a);
        // The call without a kind must agree too, here on the bytes where they lie at the row's
        // offset.
        QCOMPARE(zul::adler32(bytes.constData() + offset, size_t(length)), (b << 16) | a);
    }

    void twoFramesInOneRead() {
        const Cut c = feed({heartbeat(1) + heartbeat(2)});
        QCOMPARE(c.commands, (QList<quint32>{ZulCmd::EHeartBeatReq, ZulCmd::EHeartBeatReq}));
        QCOMPARE(c.bodies.at(1), QByteArray::fromHex("0802"));
    }

    void oneFrameOverThreeReads() {
        const QByteArray f = chat(9, "hello");
        zul::ZulFrameReader r;
        Cut c;
        // Three bytes end inside the length field; ten more end inside the body, five bytes past
        // the 8-byte header. Neither may yield a frame.
        r.append(f.constData(), 3);
        drain(r, c);
        r.append(f.constData() + 3, 10);
        drain(r, c);
        QCOMPARE(c.commands.size(), 0);
        r.append(f.constData() + 13, size_t(f.size() - 13));
        drain(r, c);
        QCOMPARE(c.commands, QList<quint32>{ZulCmd::EChatPriReq});
    }

    void everyCutPositionDelivers_data() {
        QTest::addColumn<int>("cut");
        const QByteArray f = chat(7, "x") + heartbeat(8);
        // Starts at 1 and stops before the size, so neither chunk is empty. The cut exactly
        // between the two frames is among the rows.
        for (int i = 1; i < f.size(); ++i)
            QTest::addRow("%d", i) << i;
    }
    void everyCutPositionDelivers() {
        QFETCH(int, cut);
        const QByteArray f = chat(7, "x") + heartbeat(8);
        const Cut c = feed({f.left(cut), f.mid(cut)});
        QCOMPARE(c.commands, (QList<quint32>{ZulCmd::EChatPriReq, ZulCmd::EHeartBeatReq}));
        QCOMPARE(c.badChecksums, 0);
    }

    void bufferedBytesCountOnlyWhatFollowsAHandedOutFrame_data() {
        QTest::addColumn<int>("firstChunk"); // bytes of the first frame fed before the rest
        QTest::newRow("cut in place") << 0;
        QTest::newRow("completed in the buffer") << 3;
    }
    void bufferedBytesCountOnlyWhatFollowsAHandedOutFrame() {
        QFETCH(int, firstChunk);
        // Six bytes of the second frame: its length and half of its command.
        const QByteArray stream = chat(1, "first") + heartbeat(2).left(6);
        zul::ZulFrameReader r;
        // The first row skips this append, so the whole stream arrives in one call.
        if (firstChunk)
            r.append(stream.constData(), size_t(firstChunk));
        r.append(stream.constData() + firstChunk, size_t(stream.size() - firstChunk));
        zul::FrameView f;
        QCOMPARE(r.next(&f), zul::ZulFrameReader::Status::Frame);
        // The body is the frame without 8 bytes of header and 4 of checksum, hence size - 12.
        QCOMPARE(QByteArray(f.body, int(f.bodySize)), chat(1, "first").mid(8, chat(1, "first").size() - 12));
        QCOMPARE(r.bufferedBytes(), size_t(6));
        QCOMPARE(r.next(&f), zul::ZulFrameReader::Status::NeedMore);
        // NeedMore must not consume anything; the 8 bytes appended next complete the same frame.
        QCOMPARE(r.bufferedBytes(), size_t(6));
        const QByteArray rest = heartbeat(2).mid(6);
        r.append(rest.constData(), size_t(rest.size()));
        QCOMPARE(r.next(&f), zul::ZulFrameReader::Status::Frame);
        QCOMPARE(f.command, quint32(ZulCmd::EHeartBeatReq));
        QCOMPARE(r.bufferedBytes(), size_t(0));
    }

    void badChecksumIsSkippedWithoutStallingTheNext() {
        QByteArray bad = heartbeat(1);
        // Flips the lowest checksum bit, 0e to 0f. The length stays right, so the reader can still
        // find where the next frame begins.
        bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 1);
        const Cut c = feed({bad + heartbeat(2)});
        QCOMPARE(c.badChecksums, 1);
        QCOMPARE(c.bodies, QList<QByteArray>{QByteArray::fromHex("0802")});
    }

    void impossibleLengthsAreProtocolErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("error");
        // A length below 8 has no room for the command and the checksum.
        QTest::newRow("zero") << QByteArray::fromHex("0000000000") << true;
        QTest::newRow("seven") << QByteArray::fromHex("000000070000000400") << true;
        // Empty bytes mark the row whose frame the test builds itself, as it needs a computed
        // checksum.
        QTest::newRow("eight, empty body") << QByteArray() << false;
        QTest::newRow("16 MiB + 1") << QByteArray::fromHex("0100000100") << true;
        QTest::newRow("all ones") << QByteArray::fromHex("ffffffff00") << true;
    }
    void impossibleLengthsAreProtocolErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, error);
        if (bytes.isEmpty()) {
            // The smallest valid frame: a command and no body.
            bytes = QByteArray::fromHex("0000000800000004");
            // Covers the four command bytes only, giving 0x00080005, which is then appended
            // highest byte first.
            const uint32_t sum = zul::adler32(bytes.constData() + 4, 4);
            bytes += char(sum >> 24);
            bytes += char(sum >> 16);
            bytes += char(sum >> 8);
            bytes += char(sum);
        }
        zul::ZulFrameReader r;
        Cut c;
        r.append(bytes.constData(), size_t(bytes.size()));
        drain(r, c);
        QCOMPARE(c.protocolError, error);
        QCOMPARE(c.commands.size(), error ? 0 : 1);
        if (error) {
            // Nothing more is buffered or cut until the reader is reset for a new connection.
            const QByteArray next = heartbeat(3);
            r.append(next.constData(), size_t(next.size()));
            QCOMPARE(r.bufferedBytes(), size_t(0));
            r.reset();
            r.append(next.constData(), size_t(next.size()));
            Cut after;
            drain(r, after);
            QCOMPARE(after.commands.size(), 1);
        }
    }

    void randomChunkingGivesTheSameFrames() {
        // Frames are cut in place from the caller's chunk or completed from several; either
        // way the same frames come out, whatever the chunk sizes.
        QList<QByteArray> expected;
        QByteArray stream;
        for (int i = 0; i < 60; ++i) {
            // Chat contents run from 13 bytes (i = 49) to 851 (i = 23), so their length prefix
            // takes one byte in some frames and two in others.
            const QByteArray content(i * 37 % 900, char('a' + i % 26));
            const QByteArray f = i % 3 ? chat(uint(i), content) : heartbeat(uint(i));
            stream += f;
            // Taken from the built frame, not from a reader, so the comparison stays independent
            // of the code under test.
            expected << f.mid(8, f.size() - 12);
        }
        for (uint seed = 1; seed <= 20; ++seed) {
            std::srand(seed);
            QList<QByteArray> chunks;
            for (int pos = 0; pos < stream.size();) {
                // 1 to 700 bytes: a chunk can hold many 14-byte heartbeats or only part of a chat
                // frame. mid() shortens the last one.
                const int n = 1 + std::rand() % 700;
                chunks << stream.mid(pos, n);
                pos += n;
            }
            const Cut c = feed(chunks);
            QCOMPARE(c.bodies, expected);
        }
    }

    void largeFrameWithinBoundIsBuffered() {
        const QByteArray body(3 * 1024 * 1024, 'z');
        const QByteArray f = chat(5, body);
        QList<QByteArray> chunks;
        for (int i = 0; i < f.size(); i += 65536)
            chunks << f.mid(i, 65536);
        const Cut c = feed(chunks);
        QCOMPARE(c.commands.size(), 1);
        // The body also holds the other chat fields, so it must be larger than the content alone.
        QVERIFY(c.bodies.at(0).size() > body.size());
    }
};

// Creates no application object; the tests use no event loop.
QTEST_APPLESS_MAIN(tst_ZulFrame)
#include "tst_ZulFrame.moc"
