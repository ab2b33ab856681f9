#pragma once
// The blob back end's reader. The first operation on a reader reads its
// whole tree from the stream. A record whose lengths or counts do not fit
// the data is rejected whole: the reader is then invalid and empty.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/MemBlobStream.h"

class CMemBlobChunkReader : public CChunkReader {
public:
    explicit CMemBlobChunkReader(CMemBlobStream& stream);

    // The stream holds a well-formed record.
    bool IsValid() override;
    int GetId() override;
    bool IsNamed(const char* name) override;
    IChunkReader* GetFirstChild() override;
    IChunkReader* GetNextChild() override;
    IChunkReader* GetCurrentChild() override;
    bool ReadDouble(const char* key, double& value) override;
    bool ReadSize(const char* key, SIZE& value) override;
    bool ReadPoint(const char* key, POINT& value) override;
    bool ReadFont(const char* key, LOGFONTW& value) override;
    bool ReadFloat(const char* key, float& value) override;
    bool ReadColor(const char* key, COLORREF& value) override;
    bool ReadRect(const char* key, RECT& value) override;
    bool ReadBool(const char* key, bool& value) override;
    bool ReadInt(const char* key, int& value) override;
    bool ReadNarrowText(const char* key, std::string& value, bool failIfEmpty) override;
    bool ReadWideText(const char* key, tstring& value, bool failIfEmpty) override;
    bool ReadBlob(const char* key, int count, void* buffer) override;

    ~CMemBlobChunkReader() override;
    // Value count, then each key and its data; false when they run past the
    // data.
    virtual bool ReadValues();

    // The record was malformed (too short for its own lengths and counts,
    // or nested beyond reason).
    bool IsDamaged();

    // Names and keys longer than this are cut; the stream still skips them.
    static constexpr int kMaxNameLength = 255;
    static constexpr int kMaxDepth = 256;

private:
    CMemBlobChunkReader(CMemBlobStream& stream, int depth);
    void Load();
    bool LoadRecord();
    bool ReadName(std::string& name);
    const std::vector<uint8_t>* FindValue(const char* key);
    template <typename T>
    bool ReadFixed(const char* key, T& value);

    CMemBlobStream& m_stream;   // not owned
    int m_depth;
    std::string m_name;
    std::vector<std::unique_ptr<CMemBlobChunkReader>> m_children;
    int m_childIndex = 0;
    std::map<std::string, std::vector<uint8_t>> m_values;
    bool m_loaded = false;
    bool m_damaged = false;
};

// A reader of the stream from its start.
class CMemBlobChunkReaderRoot : public CMemBlobChunkReader {
public:
    explicit CMemBlobChunkReaderRoot(CMemBlobStream& stream);
};
