// Opens a generated 200 MB logged-data file (400 channels at mixed rates and
// a beacon channel) and reads every channel's samples into values, beside
// reading the same file's bytes once with ReadFile in the same run (warm
// cache), then writes the same log through the exporter; prints the times
// and their ratios to the raw read.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LdTestImage.h"
#include "LdTestUnits.h"
#include "core/AppContext.h"
#include "BestTime.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelProfile.h"
#include "data/ldfile/DataExporterLD.h"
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
        for (auto& [id, channel] : block->GetChannelMap()) channels.push_back(channel);
    }
    std::sort(channels.begin(), channels.end(), [](CChannel* a, CChannel* b) { return a->GetIndex() < b->GetIndex(); });
    return channels;
}

// Opens the log and turns every channel's samples into values.
uint64_t OpenAndRead(const std::wstring& path, CChannelProfile& profile)
{
    CDataSource source;
    source.SetProfile(&profile);
    if (!source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr)) return 0;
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

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    GetAppContext()->SetDataTypeRegistry(&registry);
    CChannelProfile profile;
    profile.SetQuantityMgr(LdTestUnits().Release());

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vexlo-ld-benchmark";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\bench.ld";
    const std::wstring copy = folder + L"\\bench-copy.ld";

    uint64_t size = 0;
    if (!GenerateLog(path, size)) {
        std::printf("could not write %ls\n", path.c_str());
        return 1;
    }
    ReadRaw(path);   // warms the cache
    uint64_t rawBytes = 0;
    const double raw = Milliseconds([&] { rawBytes = ReadRaw(path); });
    const double rawWhole = Milliseconds([&] { ReadRaw(path, true); });
    uint64_t samples = 0;
    const double openOnly = Milliseconds([&] {
        CDataSource source;
        source.SetProfile(&profile);
        source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr);
    });
    const double open = Milliseconds([&] { samples = OpenAndRead(path, profile); });
    const double write = Milliseconds(
        [&] {
            CDataSource source;
            source.SetProfile(&profile);
            if (!source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr)) return;
            CRange* all = source.GetLayer(tstring())->GetAllRange();
            CDataExporterLD(AllChannels(source), all, 0, 0).Export(copy);
        },
        1);
    WIN32_FILE_ATTRIBUTE_DATA written{};
    GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &written);

    std::printf("log file: %.1f MB, %d channels and a beacon channel, %llu samples read\n", size / 1048576.0, kChannels,
                static_cast<unsigned long long>(samples));
    std::printf("%-40s %10.1f ms\n", "ReadFile through a 16 MB buffer (raw)", raw);
    std::printf("%-40s %10.1f ms %7.2fx raw\n", "ReadFile into a new buffer of file size", rawWhole, rawWhole / raw);
    std::printf("%-40s %10.1f ms %7.2fx raw\n", "open only", openOnly, openOnly / raw);
    std::printf("%-40s %10.1f ms %7.2fx raw %7.2fx new buffer\n", "open and read every channel", open, open / raw,
                open / rawWhole);
    std::printf("%-40s %10.1f ms %7.2fx raw (%.1f MB written)\n", "export of the whole log", write, write / raw,
                (static_cast<uint64_t>(written.nFileSizeHigh) << 32 | written.nFileSizeLow) / 1048576.0);
    DeleteFileW(path.c_str());
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
    GetAppContext()->SetDataTypeRegistry(nullptr);
    return rawBytes == size ? 0 : 1;
}
