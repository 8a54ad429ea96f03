// Datagrams from anyone on the network: random bytes cut into datagrams, each parsed, its fields
// and items read, and then fed to a receiving session that has accepted a file (its control
// dialogue, its ordering and NAKs, its writer) and, as NAKs, to a sending session's resends.
// Nothing may crash, hang, read outside a buffer or grow without bound.
#include "tests/transfer/UdpTestHost.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpP2pUpSession.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

using namespace udp;

namespace {

// Path of the file the sending session reads. LLVMFuzzerInitialize sets it once, before the first
// input, and no input changes it.
QByteArray g_source;

UdpAddress peerAddress() { return UdpAddress::fromText(QStringLiteral("10.0.0.2"), 6000); }

// Asks for every field as every type, whatever it really holds, because a getter must cope with a
// tag of another type or length. The values are never used, so the outputs may stay unset. NAKs
// have no branch here; their ranges are read in the main loop.
void readEverything(const Packet& p) {
    if (p.type == PACKET_CONTROL) {
        const auto& c = static_cast<const ControlPacket&>(p);
        for (const ControlPacket::Field& f : c.fields()) {
            uint8_t b;
            uint16_t s;
            uint32_t i;
            QByteArray bytes;
            c.getByte(f.tag, b);
            c.getShort(f.tag, s);
            c.getInt(f.tag, i);
            c.getBytes(f.tag, 63, bytes);
            c.getBytes(f.tag, 1023, bytes);
        }
        // The buffer has the largest datagram size, and write() is told so; a packet that came
        // from parsing is written back within it.
        uint8_t buf[MAX_DATAGRAM];
        c.write(buf, sizeof buf);
    } else if (p.type == PACKET_DATA) {
        const auto& d = static_cast<const DataPacket&>(p);
        const uint8_t* data = nullptr;
        int length = 0;
        d.findItem(ITEM_DATA, data, length);
        d.findItem(ITEM_NAME, data, length);
        d.verifiedData(data, length);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    udplog::setSink([](int, const char*) {});
    g_source = (QDir::tempPath() + QStringLiteral("/fuzz_udp_source.bin")).toLocal8Bit();
    QFile f(QString::fromLocal8Bit(g_source));
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(10 * BLOCK_SIZE + 100, 'f'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The host is declared before the sessions that hold its address, so it is destroyed after
    // them.
    UdpTestHost host;
    const UdpAddress peer = peerAddress();
    UdpP2pDownSession down(&host, 9);
    down.setRequestId(1);
    down.setSessionId(0x55);
    down.setPeerUid("peer");
    down.setPeerPublicAddress(peer);
    {
        // The order matters: the session is created through the relay, the peer probes, asks to
        // send, and only then is the file accepted. Without these steps the input would meet a
        // session with no transfer under way.
        ControlPacket create(CMD_CREATE_SESSION);
        create.sessionId = 0x55;
        down.handleCtrl(create, host.relay);
        ControlPacket probe(CMD_WAN_STUN_TEST);
        down.handleCtrl(probe, peer);
        ControlPacket req(CMD_FILE_REQ);
        // The size travels as decimal text. Five bytes over 20 blocks give a short 21st block.
        req.addBytes(TAG_FILE_SIZE, QByteArray::number(20 * BLOCK_SIZE + 5));
        down.handleCtrl(req, peer);
        TransferRequest accept;
        accept.kind = REQ_ACCEPT;
        // Written blocks vanish here, so a run leaves no file behind.
        accept.path = "/dev/null";
        down.onCommand(accept);
    }
    UdpP2pUpSession up(&host, 5, "peer");
    up.setFileSize(10 * BLOCK_SIZE + 100);
    up.start(g_source, "f.bin");
    {
        // The sender is brought to its transfer in the same way, with a session id of its own,
        // 0x66 against 0x55.
        ControlPacket found(response(CMD_CREATE_SESSION));
        found.sessionId = 0x66;
        found.addShort(TAG_STUN_RESULT, STUN_FOUND);
        up.handleCtrl(found, host.relay);
        up.handleCtrl(ControlPacket(response(CMD_LAN_STUN_TEST)), host.relay);
        up.handleCtrl(ControlPacket(CMD_AGREE_TRANSFER), host.relay);
    }
    // The first byte says whether data blocks get a right check, so ordering code is reached.
    const bool seal = size > 0 && (data[0] & 1);
    size_t at = size > 0 ? 1 : 0;
    int rounds = 0;
    // At most 64 datagrams are taken, which bounds the time for one input.
    while (at + 2 <= size && rounds++ < 64) {
        // Two bytes, high one first, give the length: 0x07 0xD0 is 2000, and modulo 1600 leaves
        // 400. It is then cut to what remains; the loop condition keeps that subtraction from
        // going below zero.
        const size_t length = qMin<size_t>((size_t(data[at]) << 8 | data[at + 1]) % 1600, size - at - 2);
        const uint8_t* datagram = data + at + 2;
        // Moving on before the parse means a refused datagram is used up too, and even length 0
        // advances by two bytes.
        at += 2 + length;
        std::unique_ptr<Packet> p = Packet::parse(datagram, int(length));
        if (!p)
            continue;
        // Reading comes first, since handlePacket() below takes the packet over.
        readEverything(*p);
        if (p->type == PACKET_CONTROL) {
            const auto& c = static_cast<const ControlPacket&>(*p);
            down.handleCtrl(c, peer);
            up.handleCtrl(c, peer);
        } else if (p->type == PACKET_NAK) {
            for (const auto& r : static_cast<const NakPacket&>(*p).ranges)
                up.resendRange(r.first, r.second);
            up.handlePacket(std::move(p));
        } else if (p->type == PACKET_DATA) {
            auto* d = static_cast<DataPacket*>(p.get());
            if (seal) {
                // The id of the receiving session and the capped length are set before seal(), so
                // the check is made for the packet as it is delivered.
                d->sessionId = 0x55;
                d->payloadLength = qMin(d->payloadLength, 1400);
                d->seal();
            }
            down.handlePacket(std::move(p));
        }
        // Rounds whose datagram did not parse never get here, so a turn can be missed. With at
        // most eight turns the fake clock moves on by 2000 at most.
        if (rounds % 8 == 0) {
            for (const NakPacket& n : down.buildNaks())
                host.sendTo(n, peer);
            down.processData();
            host.fakeClock.advance(250);
        }
    }
    // Blocks that arrived after the last such turn are processed here.
    down.processData();
    return 0;
}
