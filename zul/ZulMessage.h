#pragma once
// One item of the engine's queues: a protocol message (owned) with its command, sequence,
// time-out and response flag. Inside the engine it holds the decoded protobuf message; before an
// item leaves the engine (push and group queues) it is turned into a plain ZulRecord.

#include <cstddef>
#include <cstdint>
#include <new>

#include "zul/ZulRecord.h"

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

class ZulMessage final {
public:
    ZulMessage() = default;
    ~ZulMessage()
    {
        if (m_message)
            releaseMessage();
    }
    ZulMessage(const ZulMessage&) = delete;
    ZulMessage& operator=(const ZulMessage&) = delete;

    int32_t command = 0;
    int32_t sequence = 0;
    int32_t timeout = 0; // ms; 0 or less: no timer
    bool response = false;

    // Engine side. Takes ownership.
    void setMessage(google::protobuf::Message* message);

    // Decoder side: an envelope with `size` bytes of room behind it in the same allocation, so a
    // received frame costs one allocation on top of its message's own fields. A message built in
    // `*room` is handed over with adoptInline() and destroyed in place; `delete` frees both.
    static ZulMessage* withRoom(size_t size, void** room);
    void adoptInline(google::protobuf::Message* message)
    {
        if (m_message)
            releaseMessage();
        m_message = message;
        m_inline = message != nullptr;
        if (m_record.isValid())
            m_record = ZulRecord();
    }
    // Every envelope comes from the global allocator, with or without room.
    static void operator delete(void* p) { ::operator delete(p); }
    google::protobuf::Message* message() const { return m_message; }

    // The content as plain data (from the protobuf message while it is held).
    ZulRecord record() const;
    bool hasContent() const { return m_message || m_record.isValid(); }

    // Replaces the protobuf message by its plain record.
    void makePlain();

private:
    void releaseMessage();

    google::protobuf::Message* m_message = nullptr;
    bool m_inline = false;
    ZulRecord m_record;
};

inline ZulMessage* ZulMessage::withRoom(size_t size, void** room)
{
    constexpr size_t head = (sizeof(ZulMessage) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    void* mem = ::operator new(head + size);
    *room = static_cast<char*>(mem) + head;
    return new (mem) ZulMessage;
}
