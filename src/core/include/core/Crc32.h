#pragma once
// The standard reflected CRC-32 (ISO-HDLC, IEEE 802.3, zlib).

#include <cstddef>
#include <cstdint>

// CRC-32 of the bytes: 0xCBF43926 for the ASCII digits 1 to 9.
uint32_t Crc32(const void* bytes, size_t count);

// Advances a running value over the bytes, without the initial value and
// without the final complement: Crc32 is ~Crc32Update(0xFFFFFFFF, ...).
uint32_t Crc32Update(uint32_t running, const void* bytes, size_t count);
