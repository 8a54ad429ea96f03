#pragma once
// One file block on the wire: the block's sequence number and a payload of segment items (a data
// item and the check item that follows it).

#include "transfer/udp/Packet.h"
#include "transfer/udp/UdpProtocol.h"

class DataPacket : public Packet {
public:
    DataPacket();

    int write(uint8_t* buffer, int capacity) const override;
    bool read(const uint8_t* buffer, int length) override;

    // Finds the item of `kind` among the payload's items, each checked to lie inside the payload;
    // false when there is none or an item runs past the end.
    bool findItem(uint8_t kind, const uint8_t*& data, int& length) const;
    // Appends an item; false when it does not fit.
    bool appendItem(uint8_t kind, const uint8_t* data, int length);
    // The check of a data item: CRC-32C of the session id, the sequence, the flag and the bytes.
    uint32_t checkValue(const uint8_t* data, int length) const;
    // Adds the check item for the data item already in the payload.
    bool seal();
    // The data item's bytes when its check item matches; false for a damaged or unchecked packet.
    bool verifiedData(const uint8_t*& data, int& length) const;

    uint32_t seq = 0;
    int payloadLength = 0;
    uint8_t payload[udp::DATA_PAYLOAD_CAPACITY];
};
