/*
 * Writes and reads the missing ranges as a big-endian count at byte 8, followed from byte 12 by 8
 * bytes for each range, first then last sequence.
 */
#include "transfer/udp/NakPacket.h"

#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

#include <QtGlobal>

using namespace udp;

NakPacket::NakPacket() : Packet(PACKET_NAK) {}

int NakPacket::write(uint8_t* buffer, int capacity) const {
    if (!buffer)
        return 0;
    int len = Packet::write(buffer, capacity);
    // Added up in 64 bits so that a long list cannot overflow int and pass the test.
    if (len < 0 || qint64(capacity) < qint64(len) + 4 + 8 * qint64(ranges.size()))
        return -1;
    wire::putBe32(buffer + len, uint32_t(ranges.size()));
    len += 4;
    // The only little-endian numbers of the protocol.
    for (const auto& r : ranges) {
        wire::putLe32(buffer + len, r.first);
        wire::putLe32(buffer + len + 4, r.second);
        len += 8;
    }
    return len;
}

bool NakPacket::read(const uint8_t* buffer, int length) {
    ranges.clear();
    if (length < HEADER_SIZE + 4)
        return false;
    const uint32_t n = wire::be32(buffer + 8);
    // The exact match ties the count to the bytes received, so it bounds both the reserve and the
    // loop: 28 bytes go only with n = 2.
    if (qint64(length) != 12 + 8 * qint64(n))
        return true;
    ranges.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* p = buffer + 12 + 8 * qint64(i);
        ranges.emplace_back(wire::le32(p), wire::le32(p + 4));
    }
    return true;
}
