/*
 * Computes CRC-32 checksums one byte at a time, using a 256-entry table built at compile time.
 */
#include "core/Crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

// Neither sets the starting value nor inverts the result, so data can come in pieces: start with
// 0xFFFFFFFF, pass each result on and invert the last.
uint32_t Crc32Update(uint32_t running, const void* bytes, size_t count)
{
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) running = kCrcTable[(running ^ data[i]) & 0xFF] ^ (running >> 8);
    return running;
}

uint32_t Crc32(const void* bytes, size_t count)
{
    return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}
