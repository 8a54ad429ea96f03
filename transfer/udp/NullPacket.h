#pragma once
// The datagram a core sends to its own socket to end a wait; a received one is dropped.

#include "transfer/udp/Packet.h"

class NullPacket : public Packet {
public:
    NullPacket();

    int write(uint8_t* buffer, int capacity) const override;
    bool read(const uint8_t* buffer, int length) override;
};
