#pragma once
// One item of the engine's queues: a protocol message (owned) with its command, sequence,
// time-out and response flag. Inside the engine it holds the decoded protobuf message; before an
// item leaves the engine (push and group queues) it is turned into a plain ZulRecord.

#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "zul/ZulRecord.h"

class ZulMessage final {
public:
    ZulMessage() = default;
    ~ZulMessage() { releaseMessage(); }
    ZulMessage(const ZulMessage&) = delete;
    ZulMessage& operator=(const ZulMessage&) = delete;

    int32_t command = 0;
    int32_t sequence = 0;
    int32_t timeout = 0; // ms; 0 or less: no timer
    bool response = false;

    // Engine side. Takes ownership.
    void setMessage(google::protobuf::Message* message);

    // Decoder side: a new T built in the same allocation as its envelope, so a received frame
    // costs one allocation on top of its message's own fields. `delete` frees both.
    template <class T> static ZulMessage* withInline(int32_t command, bool response, T** message);
    // Every envelope comes from the global allocator, with or without room.
    static void operator delete(void* p) { ::operator delete(p); }
    google::protobuf::Message* message() const { return m_message; }

    // The content as plain data (from the protobuf message while it is held).
    ZulRecord record() const;
    bool hasContent() const { return m_message || m_plain; }

    // Replaces the protobuf message by its plain record.
    void makePlain();

private:
    ZulMessage(int32_t command_, bool response_, google::protobuf::Message* inlineMessage)
        : command(command_), response(response_), m_message(inlineMessage), m_inline(true) {}

    void releaseMessage() {
        if (m_inline)
            m_message->~Message();
        else
            delete m_message;
        m_message = nullptr;
        m_inline = false;
    }

    google::protobuf::Message* m_message = nullptr;
    bool m_inline = false;
    // Deletes out of line, so dropping an envelope inlines no record destructor.
    struct PlainDeleter {
        void operator()(ZulRecord* record) const;
    };
    // Only after makePlain(): most envelopes never carry one.
    std::unique_ptr<ZulRecord, PlainDeleter> m_plain;
};

template <class T> ZulMessage* ZulMessage::withInline(int32_t command, bool response, T** message) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "the message sits at a max-aligned offset");
    constexpr size_t head =
        (sizeof(ZulMessage) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    void* mem = ::operator new(head + sizeof(T));
    T* m = new (static_cast<char*>(mem) + head) T();
    *message = m;
    return new (mem) ZulMessage(command, response, m);
}
