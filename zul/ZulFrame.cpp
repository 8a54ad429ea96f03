#include "zul/ZulFrame.h"

namespace zul {

uint32_t adler32(const char* data, size_t len)
{
    constexpr uint32_t kMod = 65521;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr size_t kRun = 5552;
    uint32_t a = 1;
    uint32_t b = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    while (len > 0) {
        size_t n = len < kRun ? len : kRun;
        len -= n;
        while (n--) {
            a += *p++;
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

void finishFrame(Buffer& buf)
{
    const uint32_t sum = adler32(buf.peek(), buf.readableBytes());
    buf.appendInt32(int32_t(sum));
    buf.prependInt32(int32_t(uint32_t(buf.readableBytes())));
}

namespace {
uint32_t beUint32(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}
} // namespace

ZulFrameReader::ZulFrameReader()
    : m_buffer(1024)
{
}

void ZulFrameReader::consumePending()
{
    if (m_pendingConsume) {
        m_buffer.consume(m_pendingConsume);
        m_pendingConsume = 0;
    }
}

void ZulFrameReader::append(const char* data, size_t len)
{
    consumePending();
    if (m_broken)
        return;
    m_buffer.append(data, len);
}

ZulFrameReader::Status ZulFrameReader::next(FrameView* out)
{
    consumePending();
    if (m_broken)
        return Status::ProtocolError;
    if (m_buffer.readableBytes() <= 4)
        return Status::NeedMore;
    const uint32_t length = uint32_t(m_buffer.peekInt32());
    if (length < kMinFrameLength || length > kMaxFrameLength) {
        m_broken = true;
        m_badLength = length;
        m_buffer.consumeAll();
        return Status::ProtocolError;
    }
    if (m_buffer.readableBytes() - 4 < length)
        return Status::NeedMore;
    const char* frame = m_buffer.peek() + 4;
    const uint32_t stored = beUint32(frame + length - 4);
    const uint32_t computed = adler32(frame, length - 4);
    m_pendingConsume = size_t(length) + 4;
    if (stored != computed)
        return Status::BadChecksum;
    out->command = beUint32(frame);
    out->body = frame + 4;
    out->bodySize = length - 8;
    return Status::Frame;
}

void ZulFrameReader::reset()
{
    m_pendingConsume = 0;
    m_buffer.consumeAll();
    m_broken = false;
    m_badLength = 0;
}

size_t ZulFrameReader::bufferedBytes() const { return m_buffer.readableBytes() - m_pendingConsume; }

} // namespace zul
