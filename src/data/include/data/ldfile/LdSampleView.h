#pragma once
// Read access to a run of little-endian 16-bit samples inside a file image.
// The samples of a record may start at an odd offset, so every word is read
// byte by byte.

#include <cstdint>
#include <cstring>

class CLdSampleView {
public:
    CLdSampleView() = default;
    CLdSampleView(const uint8_t* bytes, uint32_t count) : m_bytes(bytes), m_count(bytes ? count : 0) {}

    uint32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int16_t operator[](uint32_t index) const { return static_cast<int16_t>(GetWord(index)); }
    uint16_t GetWord(uint32_t index) const
    {
        if (index >= m_count) return 0;
        const uint8_t* p = m_bytes + 2 * static_cast<uint64_t>(index);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }

    // The words in place when they start on an even address (the file and
    // the machine are both little-endian); null otherwise.
    const int16_t* GetAlignedWords() const
    {
        return reinterpret_cast<uintptr_t>(m_bytes) % alignof(int16_t) == 0 ? reinterpret_cast<const int16_t*>(m_bytes)
                                                                             : nullptr;
    }
    // Copies all words to an aligned buffer of GetCount() words.
    void CopyTo(int16_t* words) const
    {
        if (m_count > 0) std::memcpy(words, m_bytes, 2 * static_cast<size_t>(m_count));
    }

private:
    const uint8_t* m_bytes = nullptr;   // not owned
    uint32_t m_count = 0;
};
