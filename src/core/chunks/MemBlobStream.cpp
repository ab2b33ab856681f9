/*
 * Keeps a growable byte buffer with one position that reads and writes share, and carries it to
 * and from global memory blocks. Integers are stored lowest byte first, whatever the machine's own
 * order. A write past the end grows the buffer, while a read past it fails and leaves the position
 * alone. An exported block starts with a four-byte payload length, which the import checks against
 * the block's size.
 */
#include "core/chunks/MemBlobStream.h"

#include <climits>
#include <cstring>

namespace {

// Releases GlobalLock when it goes.
class GlobalLockScope {
public:
    // Bytes is null for a null block or a failed lock, and the destructor then unlocks nothing.
    explicit GlobalLockScope(HGLOBAL block) : m_block(block), m_bytes(block ? GlobalLock(block) : nullptr) {}
    ~GlobalLockScope()
    {
        if (m_bytes) GlobalUnlock(m_block);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
    uint8_t* Bytes() const { return static_cast<uint8_t*>(m_bytes); }

private:
    HGLOBAL m_block;   // not owned
    void* m_bytes;
};

} // namespace

void CMemBlobStream::Clear()
{
    m_data.clear();
    m_position = 0;
}

void CMemBlobStream::WriteInt32(int32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBytes(4, bytes);
}

void CMemBlobStream::WriteBytes(int count, const void* bytes)
{
    // Comparing with INT_MAX - m_position avoids overflowing the sum; a refused write changes
    // nothing and reports nothing.
    if (count <= 0 || !bytes || count > INT_MAX - m_position) return;
    const size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
    // Overwrites first and grows just for the excess: 4 bytes at position 6 of 8 make the size 10.
    if (end > m_data.size()) m_data.resize(end);
    std::memcpy(m_data.data() + m_position, bytes, static_cast<size_t>(count));
    m_position += count;
}

bool CMemBlobStream::ReadInt32(int32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(4, bytes)) return false;
    // The bytes are widened to unsigned before shifting, because a top byte of 0x80 or more would
    // overflow a signed int.
    value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool CMemBlobStream::ReadBytes(int count, void* bytes)
{
    if (count < 0 || count > GetRemaining()) return false;
    if (count > 0) std::memcpy(bytes, m_data.data() + m_position, static_cast<size_t>(count));
    m_position += count;
    return true;
}

bool CMemBlobStream::Skip(int count)
{
    if (count < 0 || count > GetRemaining()) return false;
    m_position += count;
    return true;
}

// Exports the bytes before the position, not the whole buffer. The caller owns the returned block,
// which is unlocked by then.
HGLOBAL CMemBlobStream::ExportToHGlobal() const
{
    const size_t length = static_cast<size_t>(m_position);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 4);
    if (!block) return nullptr;
    GlobalLockScope lock(block);
    if (!lock.Bytes()) {
        // Without a lock the scope's destructor does not touch the freed block.
        GlobalFree(block);
        return nullptr;
    }
    const uint32_t total = static_cast<uint32_t>(length);
    const uint8_t header[4] = {static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8),
                               static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24)};
    std::memcpy(lock.Bytes(), header, 4);
    if (length > 0) std::memcpy(lock.Bytes() + 4, m_data.data(), length);
    return block;
}

bool CMemBlobStream::ImportFromHGlobal(HGLOBAL block)
{
    Clear();
    // Any program can put a block under our format's name: trust nothing in
    // it beyond the block's real size.
    const SIZE_T size = block ? GlobalSize(block) : 0;
    // Also keeps the unsigned size - 4 below from wrapping around.
    if (size < 4) return false;
    GlobalLockScope lock(block);
    if (!lock.Bytes()) return false;
    const uint8_t* bytes = lock.Bytes();
    const int32_t total = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    // GlobalSize may exceed the size asked for, so a surplus is accepted: 10 payload bytes in a
    // 16-byte block pass, as 10 is at most 12.
    if (total < 0 || static_cast<SIZE_T>(total) > size - 4) return false;
    m_data.assign(bytes + 4, bytes + 4 + total);
    // Leaves the position at the end, as after writing, so an export would cover the same bytes.
    m_position = total;
    return true;
}
