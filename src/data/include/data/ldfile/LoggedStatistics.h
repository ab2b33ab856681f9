#pragma once
// The statistics of logged float channels over all their samples, worked
// out while a log is opened: one sequential pass over the file through a
// reused buffer reduces every channel's words on the way, and the results
// are kept for the process, so that opening the same, unchanged file again
// works out nothing.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/RawSampleView.h"
#include "data/SampleReductions.h"

class CFileHandle;

namespace ldstatistics {

using Statistics = dataarray::RunStatistics<float>;

// What names a file's content: its path, size and last write. A file
// written within two seconds of being read may be written again without its
// time moving, so its results are not kept.
struct FileIdentity {
    std::wstring path;
    uint64_t size = 0;
    uint64_t written = 0;
    bool keepable = false;

    static FileIdentity Of(const CFileHandle& file, const std::wstring& path);
};

// One channel's samples: 16-bit words at an even file offset.
struct ChannelSamples {
    ChannelSamples(uint64_t at, uint32_t samples, const dataarray::CRawScaler& scaling)
        : offset(at), count(samples), scaler(scaling)
    {
    }
    bool operator==(const ChannelSamples& other) const = default;

    uint64_t offset;
    uint32_t count;
    dataarray::CRawScaler scaler;
};

// Results kept for the files opened last; thread-safe.
bool FindKept(const FileIdentity& file, const ChannelSamples& samples, Statistics& statistics);
void Keep(const FileIdentity& file, const ChannelSamples& samples, const Statistics& statistics);

// The statistics of each channel (in order), from one pass over the file;
// false when the file could not be read (nothing is then known).
bool ReadStatistics(const CFileHandle& file, const std::vector<ChannelSamples>& channels,
                    std::vector<Statistics>& statistics);

}  // namespace ldstatistics
