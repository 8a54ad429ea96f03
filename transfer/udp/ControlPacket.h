#pragma once
// A command or a response: the command id and an ordered list of tagged fields (tag, field type,
// value). Responses carry the command id with the response bit set.

#include "transfer/udp/Packet.h"

#include <QByteArray>
#include <vector>

class ControlPacket : public Packet {
public:
    struct Field {
        uint16_t tag = 0;
        uint8_t fieldType = 0;
        QByteArray value;
    };

    ControlPacket();
    explicit ControlPacket(uint32_t command);

    int write(uint8_t* buffer, int capacity) const override;
    bool read(const uint8_t* buffer, int length) override;

    void addByte(uint16_t tag, uint8_t value);
    void addShort(uint16_t tag, uint16_t value);
    void addInt(uint16_t tag, uint32_t value);
    // Nothing is added for an empty value.
    void addBytes(uint16_t tag, int length, const char* bytes);
    void addBytes(uint16_t tag, const QByteArray& bytes) { addBytes(tag, bytes.size(), bytes.constData()); }

    // 0 with the first field of the tag, -1 when there is none or it is of another type or size.
    int getByte(uint16_t tag, uint8_t& out) const;
    int getShort(uint16_t tag, uint16_t& out) const;
    int getInt(uint16_t tag, uint32_t& out) const;
    // -1 also when the value is longer than `capacity`; `out` is then left as it was.
    int getBytes(uint16_t tag, int capacity, QByteArray& out) const;

    const std::vector<Field>& fields() const { return m_fields; }

    // A written control datagram of `length` bytes (of `capacity`) gets its check as first field;
    // the new length, or -1 when it does not fit.
    static int seal(uint8_t* datagram, int length, int capacity);
    // False for a control datagram whose check does not match; a datagram without one (a peer
    // that sends none) passes.
    static bool intact(const uint8_t* datagram, int length);

    uint32_t commandId = 0;
    // Sent with its check (the receiving peer announced checks, or this is the announcing offer).
    bool checked = false;

private:
    const Field* find(uint16_t tag) const;

    std::vector<Field> m_fields;
};
