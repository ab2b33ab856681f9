#pragma once
// One fixed-size section of a logged-data file held in memory, with
// little-endian field access and the fixed-width text fields. Every access
// is checked against the section's size: a field that does not fit reads as
// zero or empty and is not written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ldfile/LdFormat.h"

class CLdSection {
public:
    explicit CLdSection(uint32_t size) : m_bytes(size, 0) {}

    uint32_t GetSize() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint8_t* GetBytes() { return m_bytes.data(); }
    const uint8_t* GetBytes() const { return m_bytes.data(); }
    void Clear();
    // Copies min(size, section size) bytes; the rest is zero-filled.
    void Assign(const uint8_t* bytes, size_t size);

    uint16_t GetU16(uint32_t offset) const;
    int16_t GetI16(uint32_t offset) const { return static_cast<int16_t>(GetU16(offset)); }
    uint32_t GetU32(uint32_t offset) const;
    int32_t GetI32(uint32_t offset) const { return static_cast<int32_t>(GetU32(offset)); }
    void SetU16(uint32_t offset, uint16_t value);
    void SetI16(uint32_t offset, int16_t value) { SetU16(offset, static_cast<uint16_t>(value)); }
    void SetU32(uint32_t offset, uint32_t value);
    void SetI32(uint32_t offset, int32_t value) { SetU32(offset, static_cast<uint32_t>(value)); }

    // The field's bytes up to its first zero byte, at most width - 1 of them
    // (a written field always ends with a zero byte).
    std::string GetText(const LdTextField& field) const { return GetText(field, field.width - 1); }
    // The same with an explicit limit (the device type, the channel name and
    // unit may fill their whole width).
    std::string GetText(const LdTextField& field, uint32_t maxLength) const;
    // The field's raw bytes, whole width.
    std::string GetFieldBytes(const LdTextField& field) const;
    // Zero-fills the field, then copies at most maxLength bytes of the UTF-8
    // text (never more than width - 1), cut at a character boundary.
    void SetText(const LdTextField& field, const std::string& utf8) { SetText(field, utf8, field.width - 1); }
    void SetText(const LdTextField& field, const std::string& utf8, uint32_t maxLength);
    void ClearField(const LdTextField& field);

private:
    bool Fits(uint32_t offset, uint32_t width) const;

    std::vector<uint8_t> m_bytes;
};

// The longest prefix of the UTF-8 text that has at most maxBytes bytes and
// does not end inside a character.
size_t Utf8PrefixLength(const std::string& utf8, size_t maxBytes);
