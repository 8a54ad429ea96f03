#pragma once
// The receiving side's list of missing blocks: ranges of sequence numbers, both ends inclusive.

#include "transfer/udp/Packet.h"

#include <utility>
#include <vector>

class NakPacket : public Packet {
public:
    NakPacket();

    int write(uint8_t* buffer, int capacity) const override;
    // A datagram whose length does not match its range count is read as a NAK without ranges.
    bool read(const uint8_t* buffer, int length) override;

    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};
