#pragma once
// A bounds-checked view over the bytes of a logged-data file (the data
// source's read-only mapping). Offsets and lengths come from the file and
// are untrusted: everything is checked in 64 bits against the view's size.

#include <cstdint>

#include "data/ldfile/LdSampleView.h"
#include "data/ldfile/LdSection.h"

class CLdFileView {
public:
    CLdFileView() = default;
    CLdFileView(const uint8_t* bytes, uint64_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}

    bool IsValid() const { return m_bytes != nullptr; }
    uint64_t GetSize() const { return m_size; }
    bool Contains(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    // Null when the range does not lie inside the view.
    const uint8_t* GetBytes(uint64_t offset, uint64_t length) const
    {
        return m_bytes && Contains(offset, length) ? m_bytes + offset : nullptr;
    }
    bool ReadU32(uint64_t offset, uint32_t& value) const;
    // Fills the section from the offset; false (section unchanged) when it
    // does not fit.
    bool Read(uint64_t offset, CLdSection& section) const;
    // An empty view when the samples do not lie inside the file.
    CLdSampleView GetSamples(uint64_t offset, uint32_t count) const
    {
        const uint8_t* bytes = GetBytes(offset, 2 * static_cast<uint64_t>(count));
        return bytes ? CLdSampleView(bytes, count) : CLdSampleView();
    }

private:
    const uint8_t* m_bytes = nullptr;   // not owned
    uint64_t m_size = 0;
};
