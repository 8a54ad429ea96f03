#include "zul/ZulFrame.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zul {

#ifdef __SSE2__
namespace {
uint32_t horizontalSum(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(v));
}
} // namespace
#endif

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
#ifdef __SSE2__
        // Sixteen bytes per step in vector lanes: per step b gains 16 times the running a plus
        // the bytes weighted 16..1. The running a's are summed in `prior` and scaled once per run.
        if (n >= 16) {
            const size_t steps = n / 16;
            const __m128i zero = _mm_setzero_si128();
            const __m128i wLo = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i wHi = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i sum = zero;   // bytes of the run so far
            __m128i prior = zero; // sum of `sum` before each step
            __m128i weighted = zero;
            for (size_t i = 0; i < steps; ++i) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                prior = _mm_add_epi32(prior, sum);
                sum = _mm_add_epi32(sum, _mm_sad_epu8(v, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), wLo));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), wHi));
                p += 16;
            }
            b += uint32_t(steps * 16) * a + 16 * horizontalSum(prior) + horizontalSum(weighted);
            a += horizontalSum(sum);
            n -= steps * 16;
        }
#else
        while (n >= 16) {
            uint32_t s = 0;
            uint32_t w = 0;
            for (int i = 0; i < 16; ++i) {
                s += p[i];
                w += uint32_t(16 - i) * p[i];
            }
            b += 16 * a + w;
            a += s;
            p += 16;
            n -= 16;
        }
#endif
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

void ZulFrameReader::moveFromExternal(size_t n)
{
    n = n < m_extLen ? n : m_extLen;
    m_buffer.append(m_ext, n);
    m_ext += n;
    m_extLen -= n;
}

void ZulFrameReader::keepExternal()
{
    if (m_ext) {
        moveFromExternal(m_extLen);
        m_ext = nullptr;
    }
}

void ZulFrameReader::append(const char* data, size_t len)
{
    consumePending();
    if (m_broken)
        return;
    keepExternal();
    // Bytes are copied only to complete a frame begun in an earlier chunk; whole frames after
    // it are cut from the caller's bytes.
    m_ext = data;
    m_extLen = len;
}

ZulFrameReader::Status ZulFrameReader::next(FrameView* out)
{
    consumePending();
    if (m_broken)
        return Status::ProtocolError;
    if (m_buffer.readableBytes() > 0 && m_ext) {
        if (m_buffer.readableBytes() < 4)
            moveFromExternal(4 - m_buffer.readableBytes());
        if (m_buffer.readableBytes() >= 4) {
            const uint32_t length = uint32_t(m_buffer.peekInt32());
            if (length >= kMinFrameLength && length <= kMaxFrameLength && m_buffer.readableBytes() < size_t(length) + 4)
                moveFromExternal(size_t(length) + 4 - m_buffer.readableBytes());
        }
    }
    const bool fromExt = m_buffer.readableBytes() == 0 && m_ext;
    const char* data = fromExt ? m_ext : m_buffer.peek();
    const size_t readable = fromExt ? m_extLen : m_buffer.readableBytes();
    if (readable <= 4) {
        keepExternal();
        return Status::NeedMore;
    }
    const uint32_t length = beUint32(data);
    if (length < kMinFrameLength || length > kMaxFrameLength) {
        m_broken = true;
        m_badLength = length;
        m_ext = nullptr;
        m_extLen = 0;
        m_buffer.consumeAll();
        return Status::ProtocolError;
    }
    if (readable - 4 < length) {
        keepExternal();
        return Status::NeedMore;
    }
    const char* frame = data + 4;
    const uint32_t stored = beUint32(frame + length - 4);
    const uint32_t computed = adler32(frame, length - 4);
    m_pendingConsume = size_t(length) + 4;
    m_pendingFromExt = fromExt;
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
    m_ext = nullptr;
    m_extLen = 0;
    m_buffer.consumeAll();
    m_broken = false;
    m_badLength = 0;
}

size_t ZulFrameReader::bufferedBytes() const
{
    return m_buffer.readableBytes() + (m_ext ? m_extLen : 0) - m_pendingConsume;
}

} // namespace zul
