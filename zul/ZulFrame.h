#pragma once
// Frames of the messaging connection (all integers big-endian):
//   length (4, counts the bytes after it) | command (4) | body | Adler-32 of command and body (4)
// ZulFrameReader is the receive side: a plain class fed with byte chunks that cuts whole frames.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "zul/Buffer.h"

namespace zul {

// A length below this cannot hold a command and a checksum.
constexpr uint32_t kMinFrameLength = 8;
// Larger lengths are a protocol error: the reader never buffers without limit.
constexpr uint32_t kMaxFrameLength = 16u * 1024u * 1024u;

uint32_t adler32(const char* data, size_t len);

inline uint32_t readBigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// The checksum's implementations; adler32() uses the fastest this processor runs. Tests compare
// each one available with a byte-wise reference.
enum class AdlerKind { Scalar, Sse2, Avx2 };
bool adlerAvailable(AdlerKind kind);
uint32_t adler32With(AdlerKind kind, const char* data, size_t len); // 0 when not available

#if defined(__x86_64__) || defined(__i386__)
#define QV_ZUL_X86 1 // vector forms of the checksum, chosen at run time
#endif

namespace detail {
// 1 once the processor is known to run the AVX2 form of the frame check.
extern std::atomic<int> g_checkAvx2;
#ifdef QV_ZUL_X86
__attribute__((target("avx2"))) bool checkAvx2(const char* data, size_t len);
#endif
// The best form for this processor, chosen on the first call.
bool checkChosen(const char* data, size_t len);
} // namespace detail

// Whether the 4 bytes after `len` bytes of `data` are their checksum. The AVX2 form is called
// directly: an indirect call per frame costs measurably more.
inline bool checksumFollows(const char* data, size_t len) {
#ifdef QV_ZUL_X86
    if (detail::g_checkAvx2.load(std::memory_order_relaxed) > 0)
        return detail::checkAvx2(data, len);
#endif
    return detail::checkChosen(data, len);
}

// Completes a frame in `buf`, whose readable bytes are the command and the body: appends the
// checksum and puts the length in front (the buffer's free area takes it without a move).
void finishFrame(Buffer& buf);

struct FrameView {
    uint32_t command = 0;
    const char* body = nullptr; // valid until the reader is fed or asked again
    size_t bodySize = 0;
};

class ZulFrameReader {
public:
    enum class Status {
        NeedMore,      // no whole frame buffered
        Frame,         // `out` holds the next frame
        BadChecksum,   // one frame skipped; ask again for the ones behind it
        ProtocolError, // impossible length: the stream cannot be resynchronised
    };

    ZulFrameReader();

    // While nothing is buffered, the bytes are cut in place without a copy: they must stay
    // valid until next() has returned NeedMore (the remainder is then copied).
    void append(const char* data, size_t len);
    Status next(FrameView* out) {
        // The usual case inline: nothing buffered and a whole frame in the caller's bytes. A
        // frame is consumed as it is handed out; its bytes stay where they are until the reader
        // is fed or asked again.
        if (__builtin_expect(m_buffer.readableBytes() == 0 && m_extLen > 4, 1)) {
            const uint32_t length = readBigEndian32(m_ext);
            if (__builtin_expect(
                    length >= kMinFrameLength && length <= kMaxFrameLength && m_extLen - 4 >= length, 1)) {
                const char* frame = m_ext + 4;
                m_ext = frame + length;
                m_extLen -= size_t(length) + 4;
                return deliver(frame, length, out);
            }
        }
        return nextSlow(out);
    }

    // Forgets buffered bytes and a protocol error (a new connection).
    void reset();

    size_t bufferedBytes() const;
    // The offending length after ProtocolError.
    uint32_t badLength() const { return m_badLength; }

private:
    // `frame` is the command, the body and the checksum; `length` counts them.
    static Status deliver(const char* frame, uint32_t length, FrameView* out) {
        out->command = readBigEndian32(frame);
        out->body = frame + 4;
        out->bodySize = length - 8;
        return checksumFollows(frame, length - 4) ? Status::Frame : Status::BadChecksum;
    }

    Status nextSlow(FrameView* out);
    void keepExternal();
    void moveFromExternal(size_t n);

    Buffer m_buffer;
    const char* m_ext = nullptr; // caller's bytes, cut in place
    size_t m_extLen = 0;
    bool m_broken = false;
    uint32_t m_badLength = 0;
};

} // namespace zul
