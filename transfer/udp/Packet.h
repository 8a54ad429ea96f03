#pragma once
// A datagram of the transfer protocol: the 8-byte header every kind shares (kind, flag, role,
// first-send mark, session id) and the kind's body, written and read byte by byte.

#include <cstdint>
#include <memory>

class Packet {
public:
    explicit Packet(uint8_t packetType) : type(packetType) {}
    virtual ~Packet() = default;

    // Writes the datagram from offset 0 and returns its length; -1 when it does not fit into
    // `capacity` (nothing usable is written then). A null buffer writes nothing and gives 0.
    virtual int write(uint8_t* buffer, int capacity) const;
    // Reads the body of the whole datagram (header included); false when it is unusable.
    virtual bool read(const uint8_t* buffer, int length) = 0;

    // The packet of the datagram's kind, or null for an unknown kind or an unusable datagram.
    static std::unique_ptr<Packet> parse(const uint8_t* buffer, int length);

    uint8_t type;
    uint8_t flag = 0;
    uint8_t role = 0;
    uint8_t firstSend = 0;
    uint32_t sessionId = 0;

protected:
    Packet(const Packet&) = default;
    Packet& operator=(const Packet&) = default;
};
