#pragma once
// One item of the engine's queues: a protocol message (owned) with its command, sequence,
// time-out and response flag. Inside the engine it holds the decoded protobuf message; before an
// item leaves the engine (push and group queues) it is turned into a plain ZulRecord.

#include <cstdint>

#include "zul/ZulRecord.h"

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

class ZulMessage {
public:
    ZulMessage() = default;
    virtual ~ZulMessage();
    ZulMessage(const ZulMessage&) = delete;
    ZulMessage& operator=(const ZulMessage&) = delete;

    int32_t command = 0;
    int32_t sequence = 0;
    int32_t timeout = 0; // ms; 0 or less: no timer
    bool response = false;

    // Engine side. Takes ownership.
    void setMessage(google::protobuf::Message* message);
    google::protobuf::Message* message() const { return m_message; }

    // The content as plain data (from the protobuf message while it is held).
    ZulRecord record() const;
    bool hasContent() const { return m_message || m_record.isValid(); }

    // Replaces the protobuf message by its plain record.
    void makePlain();

private:
    google::protobuf::Message* m_message = nullptr;
    ZulRecord m_record;
};
