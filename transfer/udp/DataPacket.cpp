/*
 * Carries a sequence number and a payload built from items, each a kind byte, a little-endian
 * 16-bit length and the bytes. A sender sets the sequence, flag and session id, appends the data
 * item and then calls seal(), which adds a check over all of them. A receiver gets the same fields
 * back through Packet::parse() and read(), and verifiedData() recomputes the check before handing
 * out the bytes.
 */
#include "transfer/udp/DataPacket.h"

#include "transfer/udp/Crc32c.h"
#include "transfer/udp/WireOrder.h"

#include <QtGlobal>
#include <cstring>

using namespace udp;

DataPacket::DataPacket() : Packet(PACKET_DATA) { std::memset(payload, 0, sizeof payload); }

int DataPacket::write(uint8_t* buffer, int capacity) const {
    if (!buffer)
        return 0;
    const int len = Packet::write(buffer, capacity);
    if (len < 0 || capacity < len + 4 + payloadLength || payloadLength < 0)
        return -1;
    wire::putBe32(buffer + len, seq);
    std::memcpy(buffer + len + 4, payload, size_t(payloadLength));
    return len + 4 + payloadLength;
}

bool DataPacket::read(const uint8_t* buffer, int length) {
    if (length < HEADER_SIZE + 4)
        return false;
    seq = wire::be32(buffer + 8);
    // Bytes beyond the payload's capacity are dropped, so payloadLength never exceeds the array.
    payloadLength = qMin(length - 12, int(sizeof payload));
    std::memcpy(payload, buffer + 12, size_t(payloadLength));
    return true;
}

bool DataPacket::findItem(uint8_t kind, const uint8_t*& data, int& length) const {
    int pos = 0;
    while (pos + ITEM_HEAD <= payloadLength) {
        const uint8_t k = payload[pos];
        const int n = wire::le16(payload + pos + 1);
        // Once a length overruns the payload, no later item can be located, so the search ends
        // there. An item found earlier has already been returned.
        if (pos + ITEM_HEAD + n > payloadLength)
            return false;
        if (k == kind) {
            // Points into this packet's own payload, so it lasts no longer than the packet and its
            // content.
            data = payload + pos + ITEM_HEAD;
            length = n;
            return true;
        }
        pos += ITEM_HEAD + n;
    }
    return false;
}

bool DataPacket::appendItem(uint8_t kind, const uint8_t* data, int length) {
    // On failure the payload is left as it was, so a packet that has no room for an item stays
    // usable.
    if (length < 0 || length > 0xFFFF || payloadLength + ITEM_HEAD + length > int(sizeof payload))
        return false;
    uint8_t* p = payload + payloadLength;
    p[0] = kind;
    wire::putLe16(p + 1, uint16_t(length));
    if (length > 0)
        std::memcpy(p + ITEM_HEAD, data, size_t(length));
    payloadLength += ITEM_HEAD + length;
    return true;
}

uint32_t DataPacket::checkValue(const uint8_t* data, int length) const {
    // Mixing in the header values ties the bytes to their place: the same data under another
    // sequence or session gives another check. They must therefore be set before seal().
    uint8_t head[9];
    wire::putBe32(head, sessionId);
    wire::putBe32(head + 4, seq);
    head[8] = flag;
    return crc32c(data, size_t(length), crc32c(head, sizeof head, 0));
}

bool DataPacket::seal() {
    const uint8_t* data = nullptr;
    int length = 0;
    if (!findItem(ITEM_DATA, data, length))
        return false;
    uint8_t check[4];
    wire::putBe32(check, checkValue(data, length));
    return appendItem(ITEM_CHECK, check, 4);
}

bool DataPacket::verifiedData(const uint8_t*& data, int& length) const {
    const uint8_t* check = nullptr;
    int checkLength = 0;
    // The outputs may already be set when this returns false, so callers must go by the result
    // alone.
    if (!findItem(ITEM_DATA, data, length) || !findItem(ITEM_CHECK, check, checkLength) || checkLength != 4)
        return false;
    return wire::be32(check) == checkValue(data, length);
}
