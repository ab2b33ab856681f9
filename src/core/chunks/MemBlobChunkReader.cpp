/*
 * Reads a tree of chunk records from a binary stream and answers lookups from memory. A record is
 * a name, a counted list of keyed values and a counted list of child records, each child laid out
 * the same way. The first access to the root parses the whole tree in one pass, with parents and
 * children taking their parts from the same stream in turn. Damage anywhere empties the root, so
 * callers see a complete tree or none.
 */
#include "core/chunks/MemBlobChunkReader.h"

#include <cstring>

#include "core/chunks/ChunkNameTable.h"

namespace {

// The smallest value record (two lengths) and chunk record (a name length
// and two counts): counts are checked against them before anything is made.
constexpr int kMinValueRecord = 8;
constexpr int kMinChunkRecord = 12;

} // namespace

CMemBlobChunkReader::CMemBlobChunkReader(CMemBlobStream& stream) : CMemBlobChunkReader(stream, 0)
{
}

CMemBlobChunkReader::CMemBlobChunkReader(CMemBlobStream& stream, int depth)
    : m_stream(stream), m_depth(depth), m_name(GetChunkNameTable().GetName(kChunkUnknown))
{
}

CMemBlobChunkReader::~CMemBlobChunkReader() = default;

void CMemBlobChunkReader::Load()
{
    if (m_loaded) return;
    // Set before parsing, so a damaged stream is not parsed again on the next access.
    m_loaded = true;
    m_childIndex = 0;
    if (LoadRecord()) return;
    m_damaged = true;
    m_name = GetChunkNameTable().GetName(kChunkUnknown);
    // Drops whatever was read before the failure, so lookups on a damaged reader find nothing.
    m_values.clear();
    m_children.clear();
}

bool CMemBlobChunkReader::ReadName(std::string& name)
{
    name.clear();
    int32_t length = 0;
    if (!m_stream.ReadInt32(length)) return false;
    if (length <= 0) return true;
    // Checked before the resize, so a damaged length cannot cause a huge allocation.
    if (length > m_stream.GetRemaining()) return false;
    const int kept = length > kMaxNameLength ? kMaxNameLength : length;
    name.resize(static_cast<size_t>(kept));
    // An overlong name is cut to kMaxNameLength, but its remaining bytes are skipped so that the
    // stream stands at the next field.
    return m_stream.ReadBytes(kept, name.data()) && m_stream.Skip(length - kept);
}

bool CMemBlobChunkReader::ReadValues()
{
    int32_t count = 0;
    if (!m_stream.ReadInt32(count)) return false;
    // With 80 bytes left at most 10 values can follow, so a count of 11 is rejected at once.
    // Dividing avoids the overflow that count times the record size could have.
    if (count < 0 || count > m_stream.GetRemaining() / kMinValueRecord) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string key;
        int32_t length = 0;
        if (!ReadName(key) || !m_stream.ReadInt32(length)) return false;
        std::vector<uint8_t>& data = m_values[key];   // a repeated key keeps the last data
        data.clear();
        // The key stays in the map with empty data: text reads find an empty string, while reads
        // of a fixed size fail.
        if (length <= 0) continue;
        if (length > m_stream.GetRemaining()) return false;
        data.resize(static_cast<size_t>(length));
        if (!m_stream.ReadBytes(length, data.data())) return false;
    }
    return true;
}

bool CMemBlobChunkReader::LoadRecord()
{
    // Limits the recursion, so deeply nested input cannot exhaust the stack. The root has depth 0,
    // and depth kMaxDepth itself is still accepted.
    if (m_depth > kMaxDepth) return false;
    if (!ReadName(m_name) || !ReadValues()) return false;
    int32_t count = 0;
    if (!m_stream.ReadInt32(count)) return false;
    if (count < 0 || count > m_stream.GetRemaining() / kMinChunkRecord) return false;
    m_children.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CMemBlobChunkReader> child(new CMemBlobChunkReader(m_stream, m_depth + 1));
        // The child is parsed right here by its parent. Without the mark, its first accessor would
        // call Load and parse again from wherever the stream stands by then.
        child->m_loaded = true;
        // A failed child fails its parent too, and so on up to the root, where Load records the
        // damage.
        if (!child->LoadRecord()) return false;
        m_children.push_back(std::move(child));
    }
    return true;
}

bool CMemBlobChunkReader::IsDamaged()
{
    Load();
    return m_damaged;
}

bool CMemBlobChunkReader::IsValid()
{
    Load();
    return !m_stream.IsEmpty() && !m_damaged;
}

int CMemBlobChunkReader::GetId()
{
    Load();
    // Gives -1 for a name that is not in the table.
    return GetChunkNameTable().FindId(m_name.c_str());
}

bool CMemBlobChunkReader::IsNamed(const char* name)
{
    Load();
    return name && _stricmp(m_name.c_str(), name) == 0;
}

IChunkReader* CMemBlobChunkReader::GetCurrentChild()
{
    Load();
    if (m_childIndex < 0 || m_childIndex >= static_cast<int>(m_children.size())) return nullptr;
    // The child remains owned by m_children, so the pointer is valid no longer than this reader.
    return m_children[static_cast<size_t>(m_childIndex)].get();
}

IChunkReader* CMemBlobChunkReader::GetFirstChild()
{
    Load();
    m_childIndex = 0;
    return GetCurrentChild();
}

IChunkReader* CMemBlobChunkReader::GetNextChild()
{
    Load();
    // The index stops one past the last child, so further calls keep returning null until
    // GetFirstChild starts over.
    if (m_childIndex < static_cast<int>(m_children.size())) ++m_childIndex;
    return GetCurrentChild();
}

const std::vector<uint8_t>* CMemBlobChunkReader::FindValue(const char* key)
{
    Load();
    if (!key) return nullptr;
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

bool CMemBlobChunkReader::ReadBlob(const char* key, int count, void* buffer)
{
    const std::vector<uint8_t>* data = FindValue(key);
    // The stored size must match exactly: an 8-byte value read as a 4-byte int fails and leaves
    // the buffer untouched, rather than giving half a value.
    if (!data || count < 0 || data->size() != static_cast<size_t>(count)) return false;
    if (count > 0) std::memcpy(buffer, data->data(), data->size());
    return true;
}

template <typename T>
bool CMemBlobChunkReader::ReadFixed(const char* key, T& value)
{
    // Read into a local first, so value keeps the caller's default when the key is absent or has
    // another size. The bytes are copied as they are, so T must be trivially copyable and laid out
    // as it was when written.
    T read;
    if (!ReadBlob(key, sizeof(T), &read)) return false;
    value = read;
    return true;
}

bool CMemBlobChunkReader::ReadDouble(const char* key, double& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadSize(const char* key, SIZE& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadPoint(const char* key, POINT& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadFont(const char* key, LOGFONTW& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadFloat(const char* key, float& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadColor(const char* key, COLORREF& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadRect(const char* key, RECT& value) { return ReadFixed(key, value); }
bool CMemBlobChunkReader::ReadInt(const char* key, int& value) { return ReadFixed(key, value); }

bool CMemBlobChunkReader::ReadBool(const char* key, bool& value)
{
    // Read as a byte and then compared, because copying a byte other than 0 or 1 straight into a
    // bool is undefined.
    uint8_t byte = 0;
    if (!ReadBlob(key, 1, &byte)) return false;
    value = byte != 0;
    return true;
}

bool CMemBlobChunkReader::ReadNarrowText(const char* key, std::string& value, bool failIfEmpty)
{
    const std::vector<uint8_t>* data = FindValue(key);
    if (!data) return false;
    std::string read;
    if (!data->empty()) {
        const auto* text = reinterpret_cast<const char*>(data->data());
        // The data need not end in a zero; the length is bounded by the stored size.
        read.assign(text, strnlen(text, data->size()));
    }
    // Fails before value is assigned, so the caller's text is kept.
    if (failIfEmpty && read.empty()) return false;
    value = std::move(read);
    return true;
}

bool CMemBlobChunkReader::ReadWideText(const char* key, tstring& value, bool failIfEmpty)
{
    const std::vector<uint8_t>* data = FindValue(key);
    if (!data) return false;
    // UTF-16 code units up to the first zero; an odd last byte is dropped.
    tstring read;
    for (size_t i = 0; i + 1 < data->size(); i += 2) {
        // The low byte comes first: 0x41 followed by 0x01 gives 0x0141.
        const wchar_t unit = static_cast<wchar_t>((*data)[i] | (*data)[i + 1] << 8);
        if (unit == L'\0') break;
        read.push_back(unit);
    }
    if (failIfEmpty && read.empty()) return false;
    value = std::move(read);
    return true;
}

CMemBlobChunkReaderRoot::CMemBlobChunkReaderRoot(CMemBlobStream& stream) : CMemBlobChunkReader(stream)
{
    // Parsing waits for the first access and then starts wherever the stream stands, so nothing
    // else should move the stream before that. The stream must also outlive that first access.
    stream.Rewind();
}
