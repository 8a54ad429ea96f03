#include "zul/ZulFrame.h"

#include <atomic>

#ifdef QV_ZUL_X86
#include <immintrin.h>
#endif

namespace zul {

namespace {
constexpr uint32_t kMod = 65521;
// 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
constexpr size_t kRun = 5552;

uint32_t adlerScalar(const uint8_t* p, size_t len) {
    uint32_t a = 1;
    uint32_t b = 0;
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

// The vector forms take a block of W bytes per step: b gains W times the running a plus the
// bytes weighted W..1, a gains the bytes. The running a's of a run are summed in `prior` and
// scaled once. The last bytes of a run that do not fill a block are read with the block that
// ends where the run ends, its lanes already summed cleared: the kept bytes sit in the last
// `rest` lanes, so their weights are rest..1. That load starts before the run, so these forms
// need at least one whole block in the input. Wrapping 32-bit arithmetic is exact: the true
// totals of a run stay below 2^32.
#ifdef QV_ZUL_X86
__attribute__((target("sse2"))) uint32_t horizontalSum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(v));
}

// Lane masks by loading a window of this table: 32 bytes from k keep the last k lanes of a
// 32-byte block, 16 bytes from 16 + k the last k of a 16-byte block; the other lanes clear.
alignas(64) constexpr uint8_t kMaskWindow[64] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

__attribute__((target("avx2"), always_inline)) inline __m256i keepLast256(size_t k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMaskWindow + k));
}

__attribute__((target("sse2"), always_inline)) inline __m128i keepLast128(size_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMaskWindow + 16 + k));
}

__attribute__((target("sse2"))) uint32_t adlerSse2(const uint8_t* p, size_t len) {
    if (len < 16)
        return adlerScalar(p, len);
    uint32_t a = 1;
    uint32_t b = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i wLo = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i wHi = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (len > 0) {
        const size_t n = len < kRun ? len : kRun;
        len -= n;
        const size_t steps = n / 16;
        const size_t rest = n % 16;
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
        __m128i tail = zero;
        if (rest) {
            const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rest - 16)),
                                            keepLast128(rest));
            tail = _mm_sad_epu8(v, zero);
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), wLo));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), wHi));
            p += rest;
        }
        const uint32_t runSum = horizontalSum(sum);
        b += uint32_t(n) * a + horizontalSum(_mm_add_epi32(_mm_slli_epi32(prior, 4), weighted)) +
             uint32_t(rest) * runSum;
        a += runSum + horizontalSum(tail);
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

__attribute__((target("avx2"))) uint32_t horizontalSum256(__m256i v) {
    __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, _MM_SHUFFLE(1, 0, 3, 2)));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(x));
}

__attribute__((target("avx2"))) uint64_t horizontalSum256x64(__m256i v) {
    const __m128i x = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return uint64_t(_mm_cvtsi128_si64(_mm_add_epi64(x, _mm_unpackhi_epi64(x, x))));
}

// Inputs of 16 to 128 bytes (most frames) without a loop, in blocks of W bytes kept in order:
// the first whole blocks, then blocks loaded so that they end at the end, their lanes already
// covered cleared. Each kept byte then sits at its distance to its block's end, so with a = 1
// and b = 0 at the start: a = 1 + sum of S, b = len + sum of Wt + sum of (bytes after the block)
// times S, where S is a block's byte sum and Wt its sum weighted W..1. a stays below the
// modulus for inputs this short.
__attribute__((target("avx2"), always_inline)) inline uint32_t adlerShortAvx2(const uint8_t* p, size_t len) {
    if (len <= 32) {
        const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
        const size_t rest = len - 16;
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rest)), keepLast128(rest));
        // Two weighted pairs of bytes still fit a signed 16-bit lane (4 * 255 * 16 at most).
        const __m128i w = _mm_madd_epi16(
            _mm_add_epi16(_mm_maddubs_epi16(v0, weights), _mm_maddubs_epi16(v1, weights)), _mm_set1_epi16(1));
        const __m128i zero = _mm_setzero_si128();
        const __m128i sums = _mm_or_si128(_mm_sad_epu8(v0, zero), _mm_slli_epi64(_mm_sad_epu8(v1, zero), 32));
        const uint64_t s = uint64_t(_mm_cvtsi128_si64(_mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums))));
        const uint32_t s0 = uint32_t(s);
        const uint32_t a = 1 + s0 + uint32_t(s >> 32);
        const uint32_t b = (uint32_t(len) + horizontalSum(w) + uint32_t(rest) * s0) % kMod;
        return (b << 16) | a;
    }
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                             16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    if (len <= 64) {
        const size_t rest = len - 32;
        const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i v1 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + rest)),
                                            keepLast256(rest));
        // 2 * 255 * (32 + 31) = 32130 still fits a signed 16-bit lane.
        const __m256i w = _mm256_madd_epi16(
            _mm256_add_epi16(_mm256_maddubs_epi16(v0, weights), _mm256_maddubs_epi16(v1, weights)), ones);
        const uint64_t s = horizontalSum256x64(
            _mm256_or_si256(_mm256_sad_epu8(v0, zero), _mm256_slli_epi64(_mm256_sad_epu8(v1, zero), 32)));
        const uint32_t s0 = uint32_t(s);
        const uint32_t a = 1 + s0 + uint32_t(s >> 32);
        const uint32_t b = (uint32_t(len) + horizontalSum256(w) + uint32_t(rest) * s0) % kMod;
        return (b << 16) | a;
    }
    // 65..128 bytes: bytes 0..63 in two whole blocks; v3 ends at the end and keeps what lies
    // beyond byte 63 (all of it from 96 bytes on), v2 ends 32 bytes before the end and keeps what
    // lies beyond byte 63 (nothing up to 96 bytes).
    const size_t over = len - 64; // 1..64
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i v2 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + len - 64)),
                                        keepLast256(over > 32 ? over - 32 : 0));
    const __m256i v3 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + len - 32)),
                                        keepLast256(over < 32 ? over : 32));
    const __m256i w = _mm256_add_epi32(
        _mm256_madd_epi16(
            _mm256_add_epi16(_mm256_maddubs_epi16(v0, weights), _mm256_maddubs_epi16(v1, weights)), ones),
        _mm256_madd_epi16(
            _mm256_add_epi16(_mm256_maddubs_epi16(v2, weights), _mm256_maddubs_epi16(v3, weights)), ones));
    // Four block sums in 16-bit fields of each 64-bit lane: each stays below 32 * 255.
    const __m256i packed = _mm256_or_si256(
        _mm256_or_si256(_mm256_sad_epu8(v0, zero), _mm256_slli_epi64(_mm256_sad_epu8(v1, zero), 16)),
        _mm256_or_si256(_mm256_slli_epi64(_mm256_sad_epu8(v2, zero), 32),
                        _mm256_slli_epi64(_mm256_sad_epu8(v3, zero), 48)));
    const uint64_t s = horizontalSum256x64(packed);
    const uint32_t s0 = uint32_t(s & 0xffff);
    const uint32_t s1 = uint32_t((s >> 16) & 0xffff);
    const uint32_t s2 = uint32_t((s >> 32) & 0xffff);
    const uint32_t s3 = uint32_t(s >> 48);
    const uint32_t n = uint32_t(len);
    const uint32_t a = 1 + s0 + s1 + s2 + s3;
    const uint32_t b = (n + horizontalSum256(w) + (n - 32) * s0 + (n - 64) * s1 + 32 * s2) % kMod;
    return (b << 16) | a;
}

// One run of n bytes (1 <= n <= kRun) with at least 32 bytes ending at its end: the whole
// blocks before its last 1..32 bytes, then the block ending at the end (always taken, so there is
// no branch on the length's remainder).
__attribute__((target("avx2"), always_inline)) inline void runAvx2(const uint8_t* p, size_t n, uint32_t& a,
                                                                   uint32_t& b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                             16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const size_t steps = (n - 1) / 32;
    const size_t rest = n - steps * 32;
    __m256i sum = zero;
    __m256i prior = zero;
    __m256i weighted = zero;
    for (size_t i = 0; i < steps; ++i) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 32));
        prior = _mm256_add_epi32(prior, sum);
        sum = _mm256_add_epi32(sum, _mm256_sad_epu8(v, zero));
        // Byte times weight fits a signed 16-bit pair sum (255 * 63 at most).
        weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
    }
    const __m256i v =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32)), keepLast256(rest));
    const __m256i tail = _mm256_sad_epu8(v, zero);
    weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
    // The byte sums sit in the low halves of the 64-bit lanes: one reduction gives both.
    const uint64_t sums = horizontalSum256x64(_mm256_or_si256(sum, _mm256_slli_epi64(tail, 32)));
    const uint32_t runSum = uint32_t(sums);
    b += uint32_t(n) * a + horizontalSum256(_mm256_add_epi32(_mm256_slli_epi32(prior, 5), weighted)) +
         uint32_t(rest) * runSum;
    a += runSum + uint32_t(sums >> 32);
    a %= kMod;
    b %= kMod;
}

__attribute__((target("avx2"), always_inline)) inline uint32_t adlerAvx2Inline(const uint8_t* p, size_t len) {
    // 16..128 bytes first and straight on: nearly every frame.
    if (__builtin_expect(len - 16 <= 128 - 16, 1))
        return adlerShortAvx2(p, len);
    if (len < 16)
        return adlerScalar(p, len);
    uint32_t a = 1;
    uint32_t b = 0;
    if (len <= kRun) {
        runAvx2(p, len, a, b);
        return (b << 16) | a;
    }
    while (len > 0) {
        const size_t n = len < kRun ? len : kRun;
        runAvx2(p, n, a, b);
        p += n;
        len -= n;
    }
    return (b << 16) | a;
}

__attribute__((target("avx2"))) uint32_t adlerAvx2(const uint8_t* p, size_t len) {
    return adlerAvx2Inline(p, len);
}
#endif

#ifdef QV_ZUL_X86
bool cpuHas(AdlerKind kind) {
    __builtin_cpu_init();
    switch (kind) {
    case AdlerKind::Scalar:
        return true;
    case AdlerKind::Sse2:
        return __builtin_cpu_supports("sse2");
    case AdlerKind::Avx2:
        return __builtin_cpu_supports("avx2");
    }
    return false;
}
#else
bool cpuHas(AdlerKind kind) { return kind == AdlerKind::Scalar; }
#endif

using AdlerFn = uint32_t (*)(const uint8_t*, size_t);

AdlerFn adlerFn(AdlerKind kind) {
    switch (kind) {
#ifdef QV_ZUL_X86
    case AdlerKind::Avx2:
        return &adlerAvx2;
    case AdlerKind::Sse2:
        return &adlerSse2;
#endif
    default:
        return &adlerScalar;
    }
}

AdlerKind bestKind() {
    for (AdlerKind k : {AdlerKind::Avx2, AdlerKind::Sse2}) {
        if (cpuHas(k))
            return k;
    }
    return AdlerKind::Scalar;
}

// Chosen for this processor on the first call; later calls are one indirect jump, and the
// frame check calls the AVX2 form directly once it is known to run.
uint32_t adlerFirstCall(const uint8_t* p, size_t len);
std::atomic<AdlerFn> g_adler{&adlerFirstCall};

uint32_t adlerFirstCall(const uint8_t* p, size_t len) {
    const AdlerKind kind = bestKind();
    const AdlerFn best = adlerFn(kind);
    g_adler.store(best, std::memory_order_relaxed);
    detail::g_checkAvx2.store(kind == AdlerKind::Avx2 ? 1 : 0, std::memory_order_relaxed);
    return best(p, len);
}
} // namespace

namespace detail {
std::atomic<int> g_checkAvx2{0};

#ifdef QV_ZUL_X86
// The reader's check with the checksum inlined. Per-frame code: kept with the hot code, on a
// cache line of its own, so its speed does not hang on where the linker puts it.
__attribute__((target("avx2"), hot, aligned(64))) bool checkAvx2(const char* data, size_t len) {
    return adlerAvx2Inline(reinterpret_cast<const uint8_t*>(data), len) == readBigEndian32(data + len);
}
#endif

bool checkChosen(const char* data, size_t len) { return adler32(data, len) == readBigEndian32(data + len); }
} // namespace detail

bool adlerAvailable(AdlerKind kind) { return cpuHas(kind); }

uint32_t adler32With(AdlerKind kind, const char* data, size_t len) {
    if (!cpuHas(kind))
        return 0;
    return adlerFn(kind)(reinterpret_cast<const uint8_t*>(data), len);
}

uint32_t adler32(const char* data, size_t len) {
    return g_adler.load(std::memory_order_relaxed)(reinterpret_cast<const uint8_t*>(data), len);
}

void finishFrame(Buffer& buf) {
    const uint32_t sum = adler32(buf.peek(), buf.readableBytes());
    buf.appendInt32(int32_t(sum));
    buf.prependInt32(int32_t(uint32_t(buf.readableBytes())));
}

ZulFrameReader::ZulFrameReader() : m_buffer(1024) {}

void ZulFrameReader::moveFromExternal(size_t n) {
    n = n < m_extLen ? n : m_extLen;
    m_buffer.append(m_ext, n);
    m_ext += n;
    m_extLen -= n;
}

void ZulFrameReader::keepExternal() {
    if (m_ext) {
        moveFromExternal(m_extLen);
        m_ext = nullptr;
    }
}

void ZulFrameReader::append(const char* data, size_t len) {
    if (m_broken)
        return;
    keepExternal();
    // Bytes are copied only to complete a frame begun in an earlier chunk; whole frames after
    // it are cut from the caller's bytes.
    m_ext = data;
    m_extLen = len;
}

// Frames begun in an earlier chunk, incomplete frames and impossible lengths.
__attribute__((noinline)) ZulFrameReader::Status ZulFrameReader::nextSlow(FrameView* out) {
    if (m_broken)
        return Status::ProtocolError;
    if (m_buffer.readableBytes() > 0 && m_ext) {
        if (m_buffer.readableBytes() < 4)
            moveFromExternal(4 - m_buffer.readableBytes());
        if (m_buffer.readableBytes() >= 4) {
            const uint32_t length = uint32_t(m_buffer.peekInt32());
            if (length >= kMinFrameLength && length <= kMaxFrameLength &&
                m_buffer.readableBytes() < size_t(length) + 4)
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
    const uint32_t length = readBigEndian32(data);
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
    if (fromExt) {
        m_ext += size_t(length) + 4;
        m_extLen -= size_t(length) + 4;
    } else {
        // Only indices move: the frame's bytes stay in place until the buffer is next written.
        m_buffer.consume(size_t(length) + 4);
    }
    return deliver(data + 4, length, out);
}

void ZulFrameReader::reset() {
    m_ext = nullptr;
    m_extLen = 0;
    m_buffer.consumeAll();
    m_broken = false;
    m_badLength = 0;
}

size_t ZulFrameReader::bufferedBytes() const { return m_buffer.readableBytes() + (m_ext ? m_extLen : 0); }

} // namespace zul
