/*
 * Works out statistics for the 16-bit channels of a log straight from the file and remembers them
 * for the next opening. A caller takes a FileIdentity, asks FindKept for each channel, passes the
 * misses to ReadStatistics together and hands the results to Keep. What is kept is shared through
 * g_kept, a short list of files ordered by last use. ReadStatistics sorts the channels by offset
 * and reads the file in chunks, folding each chunk into the channels it touches.
 */
#include "data/ldfile/LoggedStatistics.h"

#include <algorithm>
#include <list>

#include "core/files/FileHandle.h"
#include "data/ArrayStorage.h"
#include "data/NumericArray.h"
#include "platform/LibrarySingleton.h"

namespace ldstatistics {

namespace {

// File times count 100 ns.
constexpr uint64_t kRacyTime = 2 * 10000000ull;
// Adding a 33rd file drops the one unused for longest.
constexpr size_t kFilesKept = 32;
// Small enough to stay in the cache between the read and the reduction.
constexpr uint32_t kChunkBytes = 1u << 20;
// Values decoded at a time; 2048 floats take 8 KB of stack in Reduce.
constexpr size_t kDecodedBlock = 2048;

uint64_t Ticks(const FILETIME& time)
{
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

struct KeptFile {
    FileIdentity file;
    std::vector<std::pair<ChannelSamples, Statistics>> channels;
};

// Logs are opened on the UI thread, which owns what is kept.
struct KeptStatistics {
    std::list<KeptFile> files;   // the most recently used first

    // The file's entry, made the most recent; null when none is kept.
    KeptFile* Find(const FileIdentity& file)
    {
        // Paths are compared without regard to case. Size and write time must match too, so a
        // rewritten file finds nothing and gets an entry of its own.
        const auto found = std::find_if(files.begin(), files.end(), [&](const KeptFile& kept) {
            return kept.file.size == file.size && kept.file.written == file.written &&
                   CompareStringOrdinal(kept.file.path.c_str(), -1, file.path.c_str(), -1, TRUE) == CSTR_EQUAL;
        });
        if (found == files.end()) return nullptr;
        // Splicing relinks the node without copying it, so no memory is needed and pointers to
        // entries stay valid.
        files.splice(files.begin(), files, found);
        return &files.front();
    }
};

constinit platform::LibrarySingleton<KeptStatistics> g_kept;

// Words straddling chunks are reduced as they come: each channel's reduction
// goes on where the last chunk left it.
struct Pass {
    // Both point into vectors used by ReadStatistics, which must not be resized while passes
    // exist.
    const ChannelSamples* samples;
    Statistics* statistics;
    uint64_t end() const { return samples->offset + 2ull * samples->count; }
};

// Here "first" is the index within the channel of words[0], so positions stay right when a channel
// is spread over several chunks.
void Reduce(const Pass& pass, const int16_t* words, size_t count, int64_t first)
{
    float block[kDecodedBlock];
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kDecodedBlock, count - done);
        dataarray::DecodeRaw(pass.samples->scaler, words + done, n, block, pass.samples->count);
        dataarray::FoldStatistics(*pass.statistics, block, nullptr, n, first + static_cast<int64_t>(done));
        done += n;
    }
}

}  // namespace

FileIdentity FileIdentity::Of(const CFileHandle& file, const std::wstring& path)
{
    FileIdentity identity;
    identity.path = path;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.IsOpen() || !GetFileInformationByHandle(file.Get(), &information)) return identity;
    identity.size = static_cast<uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    identity.written = Ticks(information.ftLastWriteTime);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A file written within the last two seconds isn't kept, since another write could follow
    // without changing its size or time stamp. FindKept and Keep both do nothing for it.
    identity.keepable = identity.written + kRacyTime < Ticks(now);
    return identity;
}

// Leaves the statistics untouched when it returns false. Looking a file up also makes it the most
// recent.
bool FindKept(const FileIdentity& file, const ChannelSamples& samples, Statistics& statistics)
{
    if (!file.keepable) return false;
    KeptStatistics& kept = g_kept.Get();
    const KeptFile* entry = kept.Find(file);
    if (!entry) return false;
    for (const auto& [channel, found] : entry->channels) {
        if (channel == samples) {
            statistics = found;
            return true;
        }
    }
    return false;
}

void Keep(const FileIdentity& file, const ChannelSamples& samples, const Statistics& statistics)
{
    if (!file.keepable) return;
    KeptStatistics& kept = g_kept.Get();
    try {
        KeptFile* entry = kept.Find(file);
        if (!entry) {
            kept.files.push_front(KeptFile{file, {}});
            if (kept.files.size() > kFilesKept) kept.files.pop_back();
            entry = &kept.files.front();
        }
        for (const auto& [channel, found] : entry->channels) {
            // The first result kept for a channel stands, so repeated calls don't pile up
            // duplicates.
            if (channel == samples) return;
        }
        entry->channels.emplace_back(samples, statistics);
    } catch (const std::bad_alloc&) {
        // Not kept: worked out again next time.
    }
}

bool ReadStatistics(const CFileHandle& file, const std::vector<ChannelSamples>& channels,
                    std::vector<Statistics>& statistics)
{
    // Starts from an inverted range, so the first value folded in sets both ends. Channels with no
    // samples or an odd offset keep this start value.
    statistics.assign(channels.size(), Statistics(NumericLimits<float>::kHighest, NumericLimits<float>::kLowest, 0));
    std::vector<Pass> passes;
    for (size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].count > 0 && channels[i].offset % 2 == 0) passes.push_back({&channels[i], &statistics[i]});
    }
    // The loops below stop at the first pass that starts beyond the chunk, which is right only in
    // offset order.
    std::sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) { return a.samples->offset < b.samples->offset; });
    if (passes.empty()) return true;
    void* storage = nullptr;
    try {
        storage = dataarray::TakeStorage(kChunkBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto* words = static_cast<const int16_t*>(storage);
    bool good = true;
    size_t next = 0;   // the first pass not yet finished
    uint64_t position = passes.front().samples->offset;
    while (good && next < passes.size()) {
        // Gaps between channels are skipped, not read.
        position = std::max(position, passes[next].samples->offset);
        uint64_t end = 0;
        // Finds the furthest end among the channels starting inside this chunk. With position 1000
        // and a furthest end of 5000, 4000 bytes are read. Offsets and chunk size are even, so no
        // word is cut in two.
        for (size_t i = next; i < passes.size() && passes[i].samples->offset < position + kChunkBytes; ++i)
            end = std::max(end, passes[i].end());
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(kChunkBytes, end - position));
        if (!file.ReadAt(position, storage, length)) {
            good = false;
            break;
        }
        const uint64_t chunkEnd = position + length;
        for (size_t i = next; i < passes.size() && passes[i].samples->offset < chunkEnd; ++i) {
            const Pass& pass = passes[i];
            const uint64_t from = std::max(position, pass.samples->offset);
            const uint64_t to = std::min(chunkEnd, pass.end());
            // A short channel lying inside a longer one may be finished while the longer one still
            // holds "next" back.
            if (from >= to) continue;
            // For a channel at 1000 in a chunk at 3000, reduction begins at the chunk's first
            // word, which is the channel's sample 1000.
            Reduce(pass, words + (from - position) / 2, static_cast<size_t>((to - from) / 2),
                   static_cast<int64_t>((from - pass.samples->offset) / 2));
        }
        position = chunkEnd;
        while (next < passes.size() && passes[next].end() <= position) ++next;
    }
    // Reached after a failed read too, so the storage goes back either way. The statistics may
    // then be partly folded and must not be used.
    dataarray::GiveBackStorage(storage, kChunkBytes);
    return good;
}

}  // namespace ldstatistics

namespace data_detail {
// Defined here because g_kept is visible in this source file alone.
void FreeLoggedStatistics()
{
    ldstatistics::g_kept.Destroy();
}
}  // namespace data_detail
