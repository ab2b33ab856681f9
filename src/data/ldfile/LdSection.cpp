/*
 * Holds one fixed-size block of a file in memory and reads or writes little-endian integers and
 * fixed-width text fields in it. The field accessors ask Fits first, so an offset outside the
 * block reads as zero or empty text, and a write there changes nothing.
 */
#include "data/ldfile/LdSection.h"

#include <algorithm>
#include <cstring>

void CLdSection::Clear()
{
    std::fill(m_bytes.begin(), m_bytes.end(), uint8_t{0});
}

void CLdSection::Assign(const uint8_t* bytes, size_t size)
{
    // Cleared first, so that a source shorter than the block leaves zeros behind it instead of old
    // bytes. A longer one is cut, and null only clears.
    Clear();
    if (bytes) std::memcpy(m_bytes.data(), bytes, std::min(size, m_bytes.size()));
}

bool CLdSection::Fits(uint32_t offset, uint32_t width) const
{
    // Added in 64 bits: offset 0xFFFFFFFF plus width 2 would wrap to 1 in 32 bits and pass.
    return static_cast<uint64_t>(offset) + width <= m_bytes.size();
}

uint16_t CLdSection::GetU16(uint32_t offset) const
{
    if (!Fits(offset, 2)) return 0;
    return static_cast<uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

uint32_t CLdSection::GetU32(uint32_t offset) const
{
    if (!Fits(offset, 4)) return 0;
    return static_cast<uint32_t>(m_bytes[offset]) | (static_cast<uint32_t>(m_bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(m_bytes[offset + 2]) << 16) | (static_cast<uint32_t>(m_bytes[offset + 3]) << 24);
}

void CLdSection::SetU16(uint32_t offset, uint16_t value)
{
    if (!Fits(offset, 2)) return;
    m_bytes[offset] = static_cast<uint8_t>(value);
    m_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void CLdSection::SetU32(uint32_t offset, uint32_t value)
{
    if (!Fits(offset, 4)) return;
    for (int i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string CLdSection::GetText(const LdTextField& field, uint32_t maxLength) const
{
    if (!Fits(field.offset, field.width)) return {};
    const char* begin = reinterpret_cast<const char*>(m_bytes.data() + field.offset);
    const uint32_t limit = std::min(maxLength, field.width);
    // Text may fill its field without a closing zero, so the search stops at the limit.
    const char* end = static_cast<const char*>(std::memchr(begin, 0, limit));
    return std::string(begin, end ? end : begin + limit);
}

std::string CLdSection::GetFieldBytes(const LdTextField& field) const
{
    if (!Fits(field.offset, field.width)) return {};
    return std::string(reinterpret_cast<const char*>(m_bytes.data() + field.offset), field.width);
}

void CLdSection::SetText(const LdTextField& field, const std::string& utf8, uint32_t maxLength)
{
    if (!Fits(field.offset, field.width) || field.width == 0) return;
    ClearField(field);
    // Leaves one byte for the closing zero that ClearField has already put there; a width of 0
    // would wrap here.
    const size_t length = Utf8PrefixLength(utf8, std::min(maxLength, field.width - 1));
    std::memcpy(m_bytes.data() + field.offset, utf8.data(), length);
}

void CLdSection::ClearField(const LdTextField& field)
{
    if (!Fits(field.offset, field.width)) return;
    std::fill_n(m_bytes.begin() + field.offset, field.width, uint8_t{0});
}

size_t Utf8PrefixLength(const std::string& utf8, size_t maxBytes)
{
    if (utf8.size() <= maxBytes) return utf8.size();
    // "aé" is the bytes 61 C3 A9. With maxBytes 2, A9 is a continuation byte and C3 is not, so the
    // length becomes 1.
    size_t length = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (length > 0 && (static_cast<uint8_t>(utf8[length]) & 0xC0) == 0x80) --length;
    return length;
}
