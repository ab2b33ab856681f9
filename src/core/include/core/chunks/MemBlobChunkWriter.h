#pragma once
// The blob back end's writer: a chunk keeps its values and children in
// memory and writes its record to the stream when it is flushed or
// released. Values are raw little-endian copies of what was written.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chunks/ChunkWriter.h"
#include "core/chunks/MemBlobStream.h"

class CMemBlobChunkWriter : public CChunkWriter {
public:
    CMemBlobChunkWriter(const char* name, CMemBlobStream& stream);

    // Flushes the chunk, children included, then destroys it.
    void Release() override;
    IChunkWriter* CreateChild(const char* name) override;
    IChunkWriter* CreateChildById(int id) override;
    void WriteDouble(const char* key, double value) override;
    void WriteSize(const char* key, const SIZE& value) override;
    void WritePoint(const char* key, const POINT& value) override;
    void WriteFont(const char* key, const LOGFONTW& value) override;
    void WriteFloat(const char* key, float value) override;
    void WriteColor(const char* key, COLORREF value) override;
    void WriteRect(const char* key, const RECT& value) override;
    void WriteBool(const char* key, bool value) override;
    void WriteInt(const char* key, int value) override;
    void WriteNarrowText(const char* key, const std::string& value) override;
    void WriteWideText(const char* key, const tstring& value) override;
    void WriteBlob(const char* key, int count, const void* bytes) override;

    ~CMemBlobChunkWriter() override;
    // Value count, then each key and its data.
    virtual void WriteValues();

    // Writes this chunk's record, children included, at the stream's position.
    void Flush();

private:
    std::string m_name;
    CMemBlobStream& m_stream;   // not owned
    std::vector<std::unique_ptr<CMemBlobChunkWriter>> m_children;
    std::map<std::string, std::vector<uint8_t>> m_values;
};

// A writer named "Vexlo.Storage"; it empties its stream, so a second
// document on the same stream replaces the first.
class CMemBlobChunkWriterRoot : public CMemBlobChunkWriter {
public:
    explicit CMemBlobChunkWriterRoot(CMemBlobStream& stream);
};
