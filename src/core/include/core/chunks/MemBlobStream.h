#pragma once
// A growable byte buffer with a read/write position, the medium of the blob
// chunk storage and of clipboard copies.

#include <windows.h>

#include <cstdint>
#include <vector>

class CMemBlobStream {
public:
    CMemBlobStream() = default;

    void Rewind() { m_position = 0; }
    void Clear();
    bool IsEmpty() const { return m_data.empty(); }
    int GetPosition() const { return m_position; }
    int GetSize() const { return static_cast<int>(m_data.size()); }
    // Bytes between the position and the end of the data.
    int GetRemaining() const { return GetSize() - m_position; }
    const std::vector<uint8_t>& GetData() const { return m_data; }

    // Write at the position, growing the data as needed, and advance.
    void WriteInt32(int32_t value);
    void WriteBytes(int count, const void* bytes);

    // Read at the position and advance; false (nothing read, position kept)
    // when fewer bytes remain than asked for.
    bool ReadInt32(int32_t& value);
    bool ReadBytes(int count, void* bytes);
    bool Skip(int count);

    // A movable global block holding a 4-byte little-endian length and the
    // bytes before the position; null when it cannot be allocated.
    HGLOBAL ExportToHGlobal() const;
    // Takes the bytes of such a block; the position is left at their end.
    // The length is checked against the block's real size: false, and the
    // stream left empty, when the block is not of this form.
    bool ImportFromHGlobal(HGLOBAL block);

private:
    std::vector<uint8_t> m_data;
    int m_position = 0;
};
