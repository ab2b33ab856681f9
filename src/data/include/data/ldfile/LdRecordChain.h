#pragma once
// Walks the chain of channel records of a logged-data file. The offsets come
// from the file: the walk ends at a next-record offset of 0, at a record
// that does not lie wholly inside the file, at the first offset seen twice,
// or after kMaxRecords records, and tells which.

#include <cstdint>
#include <unordered_set>

#include "core/files/FileHandle.h"
#include "data/ldfile/LdChannelRecord.h"

class CLdRecordChain {
public:
    enum class Stop { None, End, OutsideFile, Loop, TooMany };
    // The record count field of the header is 16-bit: no device writes more.
    static constexpr int kMaxRecords = 32767;

    CLdRecordChain(const CFileHandle& file, uint64_t fileSize, uint32_t firstOffset);

    // The next record and its offset; false once the chain has ended.
    bool Next(CLdChannelRecord& record, uint32_t& offset);
    Stop GetStop() const { return m_stop; }
    // The offset at which a chain that did not end normally stopped.
    uint32_t GetStopOffset() const { return m_stopOffset; }

private:
    bool Finish(Stop stop, uint32_t offset);

    const CFileHandle& m_file;   // not owned
    uint64_t m_fileSize;
    uint32_t m_next;
    int m_count = 0;
    std::unordered_set<uint32_t> m_visited;
    Stop m_stop = Stop::None;
    uint32_t m_stopOffset = 0;
};
