/*
 * Computes CRC-32C with the processor's instruction or with a table, chosen at run time; both give
 * the same value. Each inverts the CRC on entry and on exit, so a finished value can be passed
 * back in: the CRC of A continued over B equals that of A and B joined.
 */
#include "transfer/udp/Crc32c.h"

#include <cstring>

namespace {

struct Crc32cTable {
    uint32_t t[256];
    // Entry i is byte i pushed through eight steps of the bit-reversed polynomial, which lets the
    // loop below take a whole byte at a time.
    Crc32cTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            t[i] = c;
        }
    }
};

uint32_t crc32cTable(const uint8_t* p, size_t n, uint32_t crc) {
    static const Crc32cTable table;
    crc = ~crc;
    while (n--)
        crc = table.t[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t crc32cHardware(const uint8_t* p, size_t n, uint32_t crc) {
    uint64_t c = ~crc;
    while (n >= 8) {
        uint64_t v;
        // Copied because the data may start at any address, where a direct 64-bit load could be
        // misaligned.
        std::memcpy(&v, p, 8);
        c = __builtin_ia32_crc32di(c, v);
        p += 8;
        n -= 8;
    }
    // The instruction leaves its result in the low 32 bits, so narrowing loses nothing.
    uint32_t c32 = uint32_t(c);
    while (n--)
        c32 = __builtin_ia32_crc32qi(c32, *p++);
    return ~c32;
}

bool hasHardwareCrc() {
    // Asked once and remembered; running the instruction on a processor without it would end the
    // process.
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

} // namespace

uint32_t crc32c(const uint8_t* data, size_t length, uint32_t crc) {
#if defined(__x86_64__)
    if (hasHardwareCrc())
        return crc32cHardware(data, length, crc);
#endif
    return crc32cTable(data, length, crc);
}
