/*
 * Converts commands between a list of tagged fields and their datagram form. After the header and
 * the command id, each field takes a two-byte tag, a type byte, a two-byte length and the value,
 * with numbers in big-endian order. In memory the numeric values are little-endian, so write() and
 * read() swap them while the add and get methods work on the stored form. The check is no part of
 * that list when sending: seal() inserts it into bytes that write() has already produced, and
 * intact() examines raw bytes without parsing them.
 */
#include "transfer/udp/ControlPacket.h"

#include "transfer/udp/Crc32c.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

#include <cstring>

using namespace udp;

ControlPacket::ControlPacket() : Packet(PACKET_CONTROL) {}

ControlPacket::ControlPacket(uint32_t command) : Packet(PACKET_CONTROL), commandId(command) {}

int ControlPacket::write(uint8_t* buffer, int capacity) const {
    if (!buffer)
        return 0;
    int len = Packet::write(buffer, capacity);
    if (len < 0 || capacity < len + 4)
        return -1;
    wire::putBe32(buffer + len, commandId);
    len += 4;
    for (const Field& f : m_fields) {
        // Five bytes of field head and the value must both fit; a failure here leaves earlier
        // fields in the buffer, so the caller must discard it on -1.
        if (capacity - len < 5 + f.value.size())
            return -1;
        uint8_t* p = buffer + len;
        wire::putBe16(p, f.tag);
        p[2] = f.fieldType;
        wire::putBe16(p + 3, uint16_t(f.value.size()));
        const auto* v = reinterpret_cast<const uint8_t*>(f.value.constData());
        // The number 0x1234 is held as 34 12 and sent as 12 34. A numeric type with an unexpected
        // size is copied unchanged, which mirrors what read() does with it.
        if (f.fieldType == TLV_SHORT && f.value.size() == 2)
            wire::putBe16(p + 5, uint16_t(v[0] | (v[1] << 8)));
        else if (f.fieldType == TLV_INT && f.value.size() == 4)
            wire::putBe32(p + 5, wire::le32(v));
        else
            std::memcpy(p + 5, v, size_t(f.value.size()));
        len += 5 + f.value.size();
    }
    return len;
}

bool ControlPacket::read(const uint8_t* buffer, int length) {
    if (length < HEADER_SIZE + 4)
        return false;
    commandId = wire::be32(buffer + 8);
    m_fields.clear();
    // The fields begin after the 8 header bytes and the 4 bytes of the command id.
    int pos = 12;
    // A field counts only when a byte follows its head and its value lies inside the datagram.
    while (pos + 5 < length) {
        const uint16_t tag = wire::be16(buffer + pos);
        const uint8_t fieldType = buffer[pos + 2];
        const int valueLength = wire::be16(buffer + pos + 3);
        // A value that runs past the datagram ends the parse, but the fields before it are kept
        // and the read still succeeds.
        if (pos + 5 + valueLength > length)
            break;
        Field f;
        f.tag = tag;
        f.fieldType = fieldType;
        const uint8_t* v = buffer + pos + 5;
        // Numbers are kept in the order they are added in, so read and added fields compare.
        if (fieldType == TLV_SHORT && valueLength == 2) {
            const uint16_t n = wire::be16(v);
            f.value.resize(2);
            wire::putLe16(reinterpret_cast<uint8_t*>(f.value.data()), n);
        } else if (fieldType == TLV_INT && valueLength == 4) {
            const uint32_t n = wire::be32(v);
            f.value.resize(4);
            wire::putLe32(reinterpret_cast<uint8_t*>(f.value.data()), n);
        } else {
            f.value = QByteArray(reinterpret_cast<const char*>(v), valueLength);
        }
        m_fields.push_back(std::move(f));
        pos += 5 + valueLength;
    }
    return true;
}

void ControlPacket::addByte(uint16_t tag, uint8_t value) {
    m_fields.push_back(Field{tag, TLV_BYTE, QByteArray(1, char(value))});
}

void ControlPacket::addShort(uint16_t tag, uint16_t value) {
    QByteArray v(2, 0);
    wire::putLe16(reinterpret_cast<uint8_t*>(v.data()), value);
    m_fields.push_back(Field{tag, TLV_SHORT, v});
}

void ControlPacket::addInt(uint16_t tag, uint32_t value) {
    QByteArray v(4, 0);
    wire::putLe32(reinterpret_cast<uint8_t*>(v.data()), value);
    m_fields.push_back(Field{tag, TLV_INT, v});
}

void ControlPacket::addBytes(uint16_t tag, int length, const char* bytes) {
    if (length <= 0 || !bytes)
        return;
    // The length travels in 16 bits, so a longer value is cut to 65535 bytes; otherwise the length
    // written would wrap and the following fields would be misread.
    m_fields.push_back(Field{tag, TLV_BYTES, QByteArray(bytes, qMin(length, 0xFFFF))});
}

// The first field with the tag wins, so a later duplicate is never seen by the getters. The
// pointer leads into m_fields and must not be kept across an add or a read(), which may move or
// drop the fields.
const ControlPacket::Field* ControlPacket::find(uint16_t tag) const {
    for (const Field& f : m_fields)
        if (f.tag == tag)
            return &f;
    return nullptr;
}

int ControlPacket::getByte(uint16_t tag, uint8_t& out) const {
    const Field* f = find(tag);
    if (!f || f->fieldType != TLV_BYTE || f->value.size() != 1)
        return -1;
    out = uint8_t(f->value.at(0));
    return 0;
}

int ControlPacket::getShort(uint16_t tag, uint16_t& out) const {
    const Field* f = find(tag);
    // The size test matters as much as the type: read() keeps a TLV_SHORT field of any length, and
    // decoding needs exactly two bytes.
    if (!f || f->fieldType != TLV_SHORT || f->value.size() != 2)
        return -1;
    out = wire::le16(reinterpret_cast<const uint8_t*>(f->value.constData()));
    return 0;
}

int ControlPacket::getInt(uint16_t tag, uint32_t& out) const {
    const Field* f = find(tag);
    if (!f || f->fieldType != TLV_INT || f->value.size() != 4)
        return -1;
    out = wire::le32(reinterpret_cast<const uint8_t*>(f->value.constData()));
    return 0;
}

int ControlPacket::getBytes(uint16_t tag, int capacity, QByteArray& out) const {
    const Field* f = find(tag);
    if (!f || f->fieldType != TLV_BYTES || f->value.size() > capacity)
        return -1;
    out = f->value;
    return 0;
}

namespace {
// The check field: tag, type TLV_INT, length 4, value; right after the command id.
constexpr int kCheckAt = 12;
constexpr int kCheckSize = 9;

// Runs the CRC over the datagram as if the check field were absent: bytes 0 to 11, then byte 21 to
// the end, with the first result carried into the second call. A 40-byte datagram is thus covered
// by 12 + 19 bytes. The length must be at least 21, or the subtraction goes negative.
uint32_t checkOf(const uint8_t* datagram, int length) {
    const uint32_t head = crc32c(datagram, kCheckAt, 0);
    return crc32c(datagram + kCheckAt + kCheckSize, size_t(length - kCheckAt - kCheckSize), head);
}
} // namespace

int ControlPacket::seal(uint8_t* datagram, int length, int capacity) {
    // The datagram must be final apart from the check, because a later change to the header, the
    // command id or a field makes intact() fail. Sealing twice would insert a second check field.
    if (!datagram || length < kCheckAt || datagram[0] != PACKET_CONTROL || length + kCheckSize > capacity)
        return -1;
    // Opens a 9-byte gap after the command id. Source and target overlap once more than 9 bytes
    // follow it, hence memmove.
    std::memmove(datagram + kCheckAt + kCheckSize, datagram + kCheckAt, size_t(length - kCheckAt));
    uint8_t* f = datagram + kCheckAt;
    wire::putBe16(f, TAG_PACKET_CHECK);
    f[2] = TLV_INT;
    wire::putBe16(f + 3, 4);
    // The length has to include the check before checkOf() runs, since that function subtracts
    // those 9 bytes again.
    length += kCheckSize;
    wire::putBe32(f + 5, checkOf(datagram, length));
    return length;
}

bool ControlPacket::intact(const uint8_t* datagram, int length) {
    // Two bytes past the command id are needed to look at the tag. Other kinds of datagram also
    // give true, so the result does not tell whether a check was present.
    if (!datagram || length < kCheckAt + 2 || datagram[0] != PACKET_CONTROL ||
        wire::be16(datagram + kCheckAt) != TAG_PACKET_CHECK)
        return true;
    // The check's own head damaged, or the datagram cut inside it: as damaged as a wrong value.
    return length >= kCheckAt + kCheckSize && datagram[kCheckAt + 2] == TLV_INT &&
           wire::be16(datagram + kCheckAt + 3) == 4 &&
           wire::be32(datagram + kCheckAt + 5) == checkOf(datagram, length);
}
