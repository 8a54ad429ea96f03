/*
 * Sends the header and four zero bytes, and accepts any body when read, so Packet::parse() needs
 * nothing more than a full header of this kind.
 */
#include "transfer/udp/NullPacket.h"

#include "transfer/udp/UdpProtocol.h"

#include <cstring>

NullPacket::NullPacket() : Packet(udp::PACKET_NULL) {}

int NullPacket::write(uint8_t* buffer, int capacity) const {
    if (!buffer)
        return 0;
    const int len = Packet::write(buffer, capacity);
    if (len < 0 || capacity < len + 4)
        return -1;
    std::memset(buffer + len, 0, 4);
    return len + 4;
}

bool NullPacket::read(const uint8_t*, int) { return true; }
