#pragma once
// A byte image for building logged-data files in tests, written field by
// field at absolute offsets straight from the format's tables (little-endian,
// fixed-width texts), independently of the library's own writer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class LdTestImage {
public:
    explicit LdTestImage(size_t size = 0) : m_bytes(size, 0) {}

    void U16(size_t offset, uint16_t value) { Put(offset, value, 2); }
    void I16(size_t offset, int16_t value) { Put(offset, static_cast<uint16_t>(value), 2); }
    void U32(size_t offset, uint32_t value) { Put(offset, value, 4); }
    void I32(size_t offset, int32_t value) { Put(offset, static_cast<uint32_t>(value), 4); }
    void Text(size_t offset, const std::string& text)
    {
        Grow(offset + text.size());
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
    }
    void Resize(size_t size) { m_bytes.resize(size, 0); }
    size_t Size() const { return m_bytes.size(); }
    std::string Bytes() const { return std::string(m_bytes.begin(), m_bytes.end()); }

private:
    void Grow(size_t end)
    {
        if (m_bytes.size() < end) m_bytes.resize(end, 0);
    }
    void Put(size_t offset, uint32_t value, int width)
    {
        Grow(offset + width);
        for (int i = 0; i < width; ++i) m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    std::vector<uint8_t> m_bytes;
};
