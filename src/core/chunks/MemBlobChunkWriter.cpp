/*
 * Gathers a tree of named values in memory and writes it to a shared byte stream in one pass. The
 * typed writers pass the raw bytes of their value to WriteBlob, which keeps them by key. Nothing
 * reaches the stream until Flush, which emits a writer's name, its values and then its children,
 * depth first. Children get their parent's stream, so flushing the top writer covers the whole
 * tree.
 */
#include "core/chunks/MemBlobChunkWriter.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/chunks/ChunkNameTable.h"

CMemBlobChunkWriter::CMemBlobChunkWriter(const char* name, CMemBlobStream& stream)
    : m_name(name ? name : ""), m_stream(stream)
{
}

CMemBlobChunkWriter::~CMemBlobChunkWriter() = default;

// Flush has to come first, since the deletion destroys the children with their values. Meant for a
// writer made with new that no parent holds in m_children.
void CMemBlobChunkWriter::Release()
{
    Flush();
    delete this;
}

IChunkWriter* CMemBlobChunkWriter::CreateChild(const char* name)
{
    if (!name) return nullptr;
    // Growing the vector moves the unique_ptrs, not the writers, so child pointers handed out
    // earlier stay valid. A repeated name adds a second child.
    m_children.push_back(std::make_unique<CMemBlobChunkWriter>(name, m_stream));
    return m_children.back().get();
}

IChunkWriter* CMemBlobChunkWriter::CreateChildById(int id)
{
    return CreateChild(GetChunkNameTable().GetName(id));
}

void CMemBlobChunkWriter::WriteBlob(const char* key, int count, const void* bytes)
{
    if (!key) return;
    std::vector<uint8_t>& value = m_values[key];
    // The key stays with an empty value, so WriteValues still counts it and writes a length of 0.
    if (count <= 0 || !bytes) {
        value.clear();
        return;
    }
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Replaces what an earlier write left under the same key.
    value.assign(first, first + count);
}

void CMemBlobChunkWriter::WriteDouble(const char* key, double value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteSize(const char* key, const SIZE& value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WritePoint(const char* key, const POINT& value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteFont(const char* key, const LOGFONTW& value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteFloat(const char* key, float value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteColor(const char* key, COLORREF value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteRect(const char* key, const RECT& value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteBool(const char* key, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    WriteBlob(key, 1, &byte);
}

void CMemBlobChunkWriter::WriteInt(const char* key, int value)
{
    WriteBlob(key, sizeof(value), &value);
}

void CMemBlobChunkWriter::WriteNarrowText(const char* key, const std::string& value)
{
    WriteBlob(key, static_cast<int>(value.size()), value.data());
}

void CMemBlobChunkWriter::WriteWideText(const char* key, const tstring& value)
{
    // The length is in bytes, without a terminator: "AB" gives 4 with the two-byte wchar_t of
    // Windows.
    WriteBlob(key, static_cast<int>(value.size() * sizeof(wchar_t)), value.data());
}

// Lengths go before their bytes. A key "Id" holding the int 5 becomes 2, the two letters, 4, then
// the bytes 05 00 00 00.
void CMemBlobChunkWriter::WriteValues()
{
    m_stream.WriteInt32(static_cast<int32_t>(m_values.size()));
    for (const auto& [key, data] : m_values) {
        m_stream.WriteInt32(static_cast<int32_t>(key.size()));
        m_stream.WriteBytes(static_cast<int>(key.size()), key.data());
        m_stream.WriteInt32(static_cast<int32_t>(data.size()));
        m_stream.WriteBytes(static_cast<int>(data.size()), data.data());
    }
}

void CMemBlobChunkWriter::Flush()
{
    m_stream.WriteInt32(static_cast<int32_t>(m_name.size()));
    m_stream.WriteBytes(static_cast<int>(m_name.size()), m_name.data());
    WriteValues();
    m_stream.WriteInt32(static_cast<int32_t>(m_children.size()));
    for (const auto& child : m_children) child->Flush();
}

CMemBlobChunkWriterRoot::CMemBlobChunkWriterRoot(CMemBlobStream& stream)
    : CMemBlobChunkWriter(GetChunkNameTable().GetName(kChunkStorage), stream)
{
    stream.Clear();
}
