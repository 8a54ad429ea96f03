/*
 * Handles the header shared by all kinds and picks the class for a received datagram from its
 * first byte. The write() overrides call Packet::write() first and append their body at the length
 * it returns.
 */
#include "transfer/udp/Packet.h"

#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/NakPacket.h"
#include "transfer/udp/NullPacket.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

int Packet::write(uint8_t* buffer, int capacity) const {
    // The 0 passes the len < 0 tests of the overrides, which is why each of them checks for null
    // itself before calling this.
    if (!buffer)
        return 0;
    if (capacity < udp::HEADER_SIZE)
        return -1;
    buffer[0] = type;
    buffer[1] = flag;
    buffer[2] = role;
    buffer[3] = firstSend;
    udp::wire::putBe32(buffer + 4, sessionId);
    return udp::HEADER_SIZE;
}

std::unique_ptr<Packet> Packet::parse(const uint8_t* buffer, int length) {
    if (!buffer || length < 1)
        return nullptr;
    std::unique_ptr<Packet> p;
    switch (buffer[0]) {
    case udp::PACKET_CONTROL:
        p = std::make_unique<ControlPacket>();
        break;
    case udp::PACKET_DATA:
        p = std::make_unique<DataPacket>();
        break;
    case udp::PACKET_NAK:
        p = std::make_unique<NakPacket>();
        break;
    case udp::PACKET_NULL:
        p = std::make_unique<NullPacket>();
        break;
    default:
        return nullptr;
    }
    // Must come before the reads below, which reach up to byte 7.
    if (length < udp::HEADER_SIZE)
        return nullptr;
    // Filled in here because the read() overrides take only the body; the type is already set by
    // the constructor.
    p->flag = buffer[1];
    p->role = buffer[2];
    p->firstSend = buffer[3];
    p->sessionId = udp::wire::be32(buffer + 4);
    if (!p->read(buffer, length))
        return nullptr;
    return p;
}
