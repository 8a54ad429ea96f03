#pragma once
// Reading and writing the protocol's integers from byte buffers, whatever the host's order.

#include <cstdint>

namespace udp::wire {

inline void putBe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void putBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline void putLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The value of an address field: the 32-bit number whose little-endian image is the
// network-order address, so its four octets a.b.c.d travel as d, c, b, a.
inline uint32_t addressFieldValue(uint32_t networkOrderIp) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&networkOrderIp);
    return le32(b);
}
inline uint32_t addressFromField(uint32_t value) {
    uint32_t ip = 0;
    putLe32(reinterpret_cast<uint8_t*>(&ip), value);
    return ip;
}
// The relay's own port encoding: the network-order port read as a 16-bit number, so the
// port's low byte comes first on the wire.
inline uint16_t swappedPortValue(uint16_t networkOrderPort) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&networkOrderPort);
    return le16(b);
}
inline uint16_t portFromSwappedValue(uint16_t value) {
    uint16_t port = 0;
    putLe16(reinterpret_cast<uint8_t*>(&port), value);
    return port;
}

} // namespace udp::wire
