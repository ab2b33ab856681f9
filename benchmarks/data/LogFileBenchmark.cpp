// Opens a generated 200 MB logged-data file (400 channels at mixed rates and
// a beacon channel) and works on every channel, beside two plain baselines
// measured in the same run: (a) reading the file's bytes with ReadFile
// through a reused buffer (warm cache) and (b) mapping the file and summing
// every 16-bit word once (the first-touch floor of a new view). Prints the
// times and their ratios to the baselines.
//
// The first open of a log in a process is measured in child processes of
// their own ("ld_benchmark.exe first <path> <map first: 1 or 0>"), which the
// main run starts several times, baseline (b) taken before the open in one
// and after it in the next, and whose median ratio it prints.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchmarkDataContext.h"
#include "LdTestImage.h"
#include "LdTestUnits.h"
#include "core/AppContext.h"
#include "BestTime.h"
#include "PrivateBytes.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelProfile.h"
#include "data/ldfile/DataExporterLD.h"
#include "data/DataArrays.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"

namespace {

constexpr int kChannels = 400;
constexpr int kRates[] = {10, 20, 50, 100, 200, 500, 1000};
constexpr int kSeconds = 930;
constexpr int kBeaconRate = 10;
constexpr int kLapSeconds = 90;
constexpr int kRepeats = 3;
constexpr int kFirstOpens = 6;
constexpr double kHundredths = 100.0;
constexpr uint32_t kHeader = 64;
constexpr uint32_t kRecordSize = 124;

volatile uint64_t g_sink;   // keeps results alive

double Milliseconds(const std::function<void()>& work, int repeats = kRepeats)
{
    return BestMilliseconds(work, repeats);
}

struct Channel {
    int16_t id;
    int rate;
    uint32_t count;
};

bool WriteAll(HANDLE file, const void* bytes, size_t length)
{
    DWORD written = 0;
    return WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

// The head, the header and the records from the format's tables, then every
// channel's samples.
bool GenerateLog(const std::wstring& path, uint64_t& size)
{
    std::vector<Channel> channels;
    for (int i = 0; i < kChannels; ++i) channels.push_back({static_cast<int16_t>(i + 1), kRates[i % std::size(kRates)], 0});
    channels.push_back({110, kBeaconRate, 0});
    for (Channel& c : channels) c.count = static_cast<uint32_t>(c.rate * kSeconds);

    const uint32_t firstRecord = kHeader + 1698;
    LdTestImage image(firstRecord + kRecordSize * channels.size());
    image.U32(0, kHeader);
    image.I32(kHeader + 2, 1000000);
    image.I32(kHeader + 6, 4242);
    image.Text(kHeader + 10, "Kesh");
    image.I16(kHeader + 18, 150);
    image.I16(kHeader + 22, static_cast<int16_t>(channels.size()));
    image.Text(kHeader + 30, "23/07/2006");
    image.Text(kHeader + 62, "14:05:59");
    image.U32(kHeader + 1586, firstRecord);
    uint64_t data = firstRecord + kRecordSize * channels.size();
    for (size_t i = 0; i < channels.size(); ++i) {
        const uint32_t r = static_cast<uint32_t>(firstRecord + kRecordSize * i);
        const Channel& c = channels[i];
        image.U32(r, i == 0 ? 0 : r - kRecordSize);
        image.U32(r + 4, i + 1 == channels.size() ? 0 : r + kRecordSize);
        image.U32(r + 8, static_cast<uint32_t>(data));
        image.I32(r + 12, static_cast<int32_t>(c.count));
        image.I16(r + 16, c.id);
        image.I16(r + 18, 1);
        image.I16(r + 20, 2);
        image.I16(r + 22, static_cast<int16_t>(c.rate));
        image.I16(r + 26, 1);
        image.I16(r + 28, 1);
        image.I16(r + 30, c.id == 110 ? 0 : 1);
        image.Text(r + 32, c.id == 110 ? "Beacon" : "Channel " + std::to_string(c.id));
        image.I32(r + 84, 32767);
        image.I32(r + 88, -32768);
        data += 2ull * c.count;
    }
    size = data;

    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string head = image.Bytes();
    bool ok = WriteAll(file, head.data(), head.size());
    std::vector<int16_t> samples;
    for (const Channel& c : channels) {
        samples.assign(c.count, 0);
        if (c.id == 110) {
            for (uint32_t lap = 1, at = kLapSeconds * kBeaconRate; at + 4 < c.count; ++lap, at += kLapSeconds * kBeaconRate) {
                samples[at] = static_cast<int16_t>(0xC000 | lap);
                samples[at + 1] = static_cast<int16_t>(0x8000);
                samples[at + 2] = static_cast<int16_t>(0x4000 | 250);
                samples[at + 3] = 1;
            }
        } else {
            for (uint32_t i = 0; i < c.count; ++i) samples[i] = static_cast<int16_t>(((i * 37 + c.id * 101) & 0x3FFF) - 8192);
        }
        ok = ok && WriteAll(file, samples.data(), samples.size() * sizeof(int16_t));
    }
    CloseHandle(file);
    return ok;
}

// Reads the file through a buffer of 16 MB, or into a new buffer of the
// whole file's size.
uint64_t ReadRaw(const std::wstring& path, bool whole = false)
{
    static std::vector<char> buffer(16 << 20);
    std::unique_ptr<char[]> all;
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (whole && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) {
        all.reset(new char[attributes.nFileSizeLow + (static_cast<uint64_t>(attributes.nFileSizeHigh) << 32)]);
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    uint64_t total = 0;
    DWORD read = 0;
    for (;;) {
        char* at = all ? all.get() + total : buffer.data();
        if (!ReadFile(file, at, static_cast<DWORD>(buffer.size()), &read, nullptr) || read == 0) break;
        total += read;
        g_sink = g_sink + static_cast<uint8_t>(at[read - 1]);
    }
    CloseHandle(file);
    return total;
}

std::vector<CChannel*> AllChannels(CDataSource& source)
{
    std::vector<CChannel*> channels;
    CDataLayer* main = source.GetLayer(tstring());
    for (CChannelBlock* block : {main->GetLoggedChannelBlock(), main->GetStatusChannelBlock()}) {
        for (auto& [id, channel] : block->GetChannelMap()) channels.push_back(channel.get());
    }
    std::sort(channels.begin(), channels.end(), [](CChannel* a, CChannel* b) { return a->GetIndex() < b->GetIndex(); });
    return channels;
}

// Opens the log and turns every channel's samples into values.
uint64_t OpenAndRead(const std::wstring& path, CChannelProfile& profile)
{
    CDataSource source;
    if (!OpenBenchmarkLog(source, profile, path)) return 0;
    uint64_t samples = 0;
    for (CChannel* channel : AllChannels(source)) {
        IDataArray* array = nullptr;
        if (channel->GetDataArray(nullptr, &array) == 0 && array) {
            samples += array->GetCount();
            array->Release();
        }
    }
    return samples;
}

// Baseline (b): a new read-only view of the file, every 16-bit word summed.
uint64_t MapAndSum(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const auto* view = mapping ? static_cast<const uint16_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    uint64_t sum = 0;
    if (view) {
        const size_t words = static_cast<size_t>(size.QuadPart) / 2;
        for (size_t i = 0; i < words; ++i) sum += view[i];
        UnmapViewOfFile(view);
    }
    if (mapping) CloseHandle(mapping);
    CloseHandle(file);
    g_sink = g_sink + sum;
    return sum;
}

// Writes the number of bytes to a new file through a reused buffer: the
// floor of an export; flushed to the disk as an export is, when asked.
void WriteBytes(const std::wstring& path, uint64_t bytes, bool flush = false)
{
    static std::vector<char> buffer(4 << 20, 1);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    for (uint64_t done = 0; done < bytes;) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(buffer.size(), bytes - done));
        if (!WriteAll(file, buffer.data(), chunk)) break;
        done += chunk;
    }
    if (flush) FlushFileBuffers(file);
    CloseHandle(file);
}

// Calls the work with every channel's array that answers as floats.
void ForEachFloatArray(CDataSource& source, const std::function<void(IFloatDataArray*)>& work)
{
    for (CChannel* channel : AllChannels(source)) {
        IDataArray* array = nullptr;
        if (channel->GetDataArray(nullptr, &array) != 0 || !array) continue;
        IFloatDataArray* floats = nullptr;
        if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
            work(floats);
            floats->Release();
        }
        array->Release();
    }
}

// Minimum, maximum and statistics over the whole span of every channel.
uint64_t Summarise(CDataSource& source)
{
    uint64_t found = 0;
    ForEachFloatArray(source, [&](IFloatDataArray* floats) {
        float low = 0, high = 0;
        found += floats->GetMinMax(low, high) ? 1 : 0;
        FloatArrayStatistics statistics;
        found += floats->GetStatistics(floats->GetStartTime(), floats->GetEndTime(), &statistics) ? 1 : 0;
    });
    return found;
}

// Adds the values in eight independent sums, so that the adding does not
// hide the cost of getting the values.
double AddUp(const float* values, uint32_t count)
{
    float sums[8] = {};
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) sums[j] += values[i + j];
    }
    for (; i < count; ++i) sums[0] += values[i];
    double sum = 0;
    for (float part : sums) sum += part;
    return sum;
}

// Every value of every channel through the arrays' buffers.
double SumEveryValue(CDataSource& source)
{
    double sum = 0;
    ForEachFloatArray(source, [&](IFloatDataArray* floats) {
        float* values = nullptr;
        uint32_t count = 0;
        floats->GetBuffer(&values, nullptr, &count);
        if (values) sum += AddUp(values, count);
        floats->SetModified(values, 0);
    });
    g_sink = g_sink + static_cast<uint64_t>(sum);
    return sum;
}

// Every value of every channel, block by block into reused storage.
double SumEveryValueInBlocks(CDataSource& source)
{
    static std::vector<float> block(16384);
    double sum = 0;
    ForEachFloatArray(source, [&](IFloatDataArray* array) {
        auto* floats = dynamic_cast<CFloatDataArray*>(array);
        uint32_t copied = 0;
        for (uint32_t first = 0;
             floats && (copied = floats->CopyValues(first, static_cast<uint32_t>(block.size()), block.data(), nullptr)) > 0;
             first += copied) {
            sum += AddUp(block.data(), copied);
        }
    });
    g_sink = g_sink + static_cast<uint64_t>(sum);
    return sum;
}

// The first open of the log in this process: open, then the minimum,
// maximum and statistics of every channel, beside baseline (b) in the same
// process, before or after it. Exits with the ratio in hundredths, or 0
// when the log did not open.
int FirstOpen(const std::wstring& path, bool mapFirst, CChannelProfile& profile)
{
    // Both sides from a warm cache: on a busy machine the log's pages may
    // have gone since the parent wrote them, and a cold first read would
    // time the disk instead.
    ReadRaw(path);
    const auto map = [&] { return BestMilliseconds([&] { MapAndSum(path); }, 1); };
    double mapped = mapFirst ? map() : 0;
    const uint64_t before = PrivateBytes();
    CDataSource source;
    source.SetProfile(&profile);
    bool opened = false;
    const double first = BestMilliseconds(
        [&] {
            opened = source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr);
            if (opened) Summarise(source);
        },
        1);
    const uint64_t after = PrivateBytes();
    if (!mapFirst) mapped = map();
    std::printf("%-44s %10.1f ms %7.2fx (b) of %.1f ms, taken %s; +%.1f MB private\n",
                "first open, min/max and statistics", first, first / mapped, mapped, mapFirst ? "before" : "after",
                (after - before) / 1048576.0);
    return opened ? static_cast<int>(std::lround(first / mapped * kHundredths)) : 0;
}

// The first open's ratio to baseline (b) in hundredths from a new process;
// 0 when there is none.
int RunFirstOpenProcess(const std::wstring& path, bool mapFirst)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" first \"" + path + L"\" " + (mapFirst ? L"1" : L"0");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BenchmarkDataContext context;
    CChannelProfile& profile = context.profile;

    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 4 && std::wstring(argv[1]) == L"first") {
        return FirstOpen(argv[2], std::wstring(argv[3]) == L"1", profile);
    }

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vexlo-ld-benchmark";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\bench.ld";
    const std::wstring copy = folder + L"\\bench-copy.ld";
    const std::wstring plain = folder + L"\\bench-plain.bin";

    uint64_t size = 0;
    if (!GenerateLog(path, size)) {
        std::printf("could not write %ls\n", path.c_str());
        return 1;
    }
    std::printf("log file: %.1f MB, %d channels and a beacon channel\n", size / 1048576.0, kChannels);
    std::fflush(stdout);
    std::vector<int> firstOpens;
    for (int i = 0; i < kFirstOpens; ++i) {
        if (const int ratio = RunFirstOpenProcess(path, i % 2 == 0)) firstOpens.push_back(ratio);
    }
    std::sort(firstOpens.begin(), firstOpens.end());
    if (!firstOpens.empty()) {
        std::printf("%-44s %21.2fx (b), median of %zu\n", "first open, min/max and statistics",
                    firstOpens[firstOpens.size() / 2] / kHundredths, firstOpens.size());
    }
    std::fflush(stdout);

    uint64_t rawBytes = 0;
    const double raw = Milliseconds([&] { rawBytes = ReadRaw(path); });
    const double mapped = Milliseconds([&] { MapAndSum(path); });
    uint64_t samples = 0;
    const double openOnly = Milliseconds([&] {
        CDataSource source;
        OpenBenchmarkLog(source, profile, path);
    });
    const double open = Milliseconds([&] { samples = OpenAndRead(path, profile); });
    const double reopen = Milliseconds([&] {
        CDataSource source;
        if (OpenBenchmarkLog(source, profile, path)) Summarise(source);
    });
    double everyValue = 0;
    double everyValueInBlocks = 0;
    uint64_t privateAfterMinMax = 0;
    {
        CDataSource source;
        source.SetProfile(&profile);
        const uint64_t before = PrivateBytes();
        if (source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr)) Summarise(source);
        privateAfterMinMax = PrivateBytes() - before;
        SumEveryValueInBlocks(source);
        everyValueInBlocks = Milliseconds([&] { SumEveryValueInBlocks(source); });
        SumEveryValue(source);   // warms whatever the values need
        everyValue = Milliseconds([&] { SumEveryValue(source); });
    }
    CDataSource exported;
    OpenBenchmarkLog(exported, profile, path);
    const double write = Milliseconds(
        [&] {
            CRange* all = exported.GetLayer(tstring())->GetAllRange();
            CDataExporterLD(AllChannels(exported), all, 0, 0).Export(copy);
        },
        kRepeats);
    WIN32_FILE_ATTRIBUTE_DATA written{};
    GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &written);
    const uint64_t writtenBytes = static_cast<uint64_t>(written.nFileSizeHigh) << 32 | written.nFileSizeLow;
    const double plainWrite = Milliseconds([&] { WriteBytes(plain, writtenBytes); });
    const double flushedWrite = Milliseconds([&] { WriteBytes(plain, writtenBytes, true); });

    std::printf("%llu samples read\n", static_cast<unsigned long long>(samples));
    std::printf("%-44s %10.1f ms\n", "(a) ReadFile through a 16 MB buffer", raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "(b) map the log and sum every word", mapped, mapped / raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "open only", openOnly, openOnly / raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "open and get every channel's array", open, open / raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "open again, min/max and statistics", reopen, reopen / raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "every value, block by block (warm)", everyValueInBlocks,
                everyValueInBlocks / raw);
    std::printf("%-44s %10.1f ms %7.2fx (a)\n", "every value through whole buffers (warm)", everyValue, everyValue / raw);
    std::printf("%-44s %10.1f ms\n", "plain write of the export's bytes", plainWrite);
    std::printf("%-44s %10.1f ms\n", "the same, flushed to the disk", flushedWrite);
    std::printf("%-44s %10.1f ms %7.2fx plain write %7.2fx flushed (%.1f MB)\n", "export of the whole log (flushed)",
                write, write / plainWrite, write / flushedWrite, writtenBytes / 1048576.0);
    std::printf("%-44s %10.1f MB\n", "private memory after open and min/max", privateAfterMinMax / 1048576.0);
    DeleteFileW(path.c_str());
    DeleteFileW(copy.c_str());
    DeleteFileW(plain.c_str());
    RemoveDirectoryW(folder.c_str());
    return rawBytes == size ? 0 : 1;
}
