#pragma once
// Frames of the messaging connection (all integers big-endian):
//   length (4, counts the bytes after it) | command (4) | body | Adler-32 of command and body (4)
// ZulFrameReader is the receive side: a plain class fed with byte chunks that cuts whole frames.

#include <cstddef>
#include <cstdint>

#include "zul/Buffer.h"

namespace zul {

// A length below this cannot hold a command and a checksum.
constexpr uint32_t kMinFrameLength = 8;
// Larger lengths are a protocol error: the reader never buffers without limit.
constexpr uint32_t kMaxFrameLength = 16u * 1024u * 1024u;

uint32_t adler32(const char* data, size_t len);

inline uint32_t readBigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// The checksum's implementations; adler32() uses the fastest this processor runs. Tests compare
// each one available with a byte-wise reference.
enum class AdlerKind { Scalar, Sse2, Avx2 };
bool adlerAvailable(AdlerKind kind);
uint32_t adler32With(AdlerKind kind, const char* data, size_t len); // 0 when not available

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
    Status next(FrameView* out)
    {
        consumePending();
        // The usual case inline: nothing buffered and a whole frame in the caller's bytes.
        if (m_buffer.readableBytes() == 0 && m_extLen > 4) {
            const uint32_t length = readBigEndian32(m_ext);
            if (length >= kMinFrameLength && length <= kMaxFrameLength && m_extLen - 4 >= length)
                return cut(m_ext, length, true, out);
        }
        return nextSlow(out);
    }

    // Forgets buffered bytes and a protocol error (a new connection).
    void reset();

    size_t bufferedBytes() const;
    // The offending length after ProtocolError.
    uint32_t badLength() const { return m_badLength; }

private:
    // Bytes of the frame handed out last are dropped when the reader is next used.
    void consumePending()
    {
        if (!m_pendingConsume)
            return;
        if (m_pendingFromExt) {
            m_ext += m_pendingConsume;
            m_extLen -= m_pendingConsume;
        } else {
            m_buffer.consume(m_pendingConsume);
        }
        m_pendingConsume = 0;
    }
    Status cut(const char* data, uint32_t length, bool fromExt, FrameView* out);

    Status nextSlow(FrameView* out);
    void keepExternal();
    void moveFromExternal(size_t n);

    Buffer m_buffer;
    const char* m_ext = nullptr; // caller's bytes, cut in place
    size_t m_extLen = 0;
    size_t m_pendingConsume = 0;
    bool m_pendingFromExt = false;
    bool m_broken = false;
    uint32_t m_badLength = 0;
};

} // namespace zul
