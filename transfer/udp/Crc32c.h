#pragma once
// CRC-32C (Castagnoli), the check of every data block: the processor's instruction where there is
// one, a table otherwise.

#include <cstddef>
#include <cstdint>

// Continues `crc` (0 to begin) over the bytes.
uint32_t crc32c(const uint8_t* data, size_t length, uint32_t crc);
