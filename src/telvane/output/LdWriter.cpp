#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cfloat>
#include <vector>

#include "platform/LibrarySingleton.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/log/DebugLogger.h"
#include "telvane/output/LogWriters.h"
#include "telvane/output/WriteError.h"

int lastWriteError = 0;

namespace {

constexpr uint32_t kHeaderSize = 2000;
constexpr uint32_t kChannelRecordSize = 116;
constexpr uint32_t kSamplesStart = 11999;
constexpr uint32_t kLapBlockBase = 12024;

constinit platform::LibrarySingleton<std::string> g_pluginVersion;

class ByteImage {
public:
    explicit ByteImage(size_t size) : m_bytes(size, 0) {}
    void U16(size_t at, uint32_t value)
    {
        m_bytes[at] = static_cast<uint8_t>(value);
        m_bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    void U32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // The text cut to the field, padded with spaces; never terminated.
    void Text(size_t at, const std::string& text, size_t width)
    {
        for (size_t i = 0; i < width; ++i) m_bytes[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
    }
    void Raw(size_t at, const void* data, size_t size) { std::memcpy(&m_bytes[at], data, size); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// trunc(value + 0.5) through a 64-bit integer, low 32 bits kept.
uint32_t RoundLow32(double value)
{
    const double shifted = value + 0.5;
    if (!(std::fabs(shifted) < 9.2e18)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(shifted));
}

constexpr int kRawMax = 32767;
constexpr int kRawMin = -32768;

// The stored word of a value: v x 10^exponent rounded to the nearest
// integer. A value the exponent cannot hold (only a value that is not a
// finite number) is clamped into the word, and counted.
int RawWord(double value, int exponent, int& clamped)
{
    const double scaled = std::round(value * std::pow(10.0, exponent));
    if (std::isnan(scaled)) {
        ++clamped;
        return 0;
    }
    if (scaled > kRawMax || scaled < kRawMin) {
        ++clamped;
        return scaled > 0 ? kRawMax : kRawMin;
    }
    return static_cast<int>(scaled);
}

// The decimal exponent of a row: a row that scales itself keeps as many
// decimal places as its largest magnitude leaves room for in 16 bits; a
// magnitude beyond 16 bits is stored in tens, hundreds... (a negative
// exponent), never wrapped.
int16_t ChooseExponent(bool autoScale, double magnitude)
{
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
    int exponent = autoScale && magnitude <= kRawMax ? static_cast<int>(std::log10(kRawMax / magnitude)) : 0;
    while (exponent > -45 && std::round(magnitude * std::pow(10.0, exponent)) > kRawMax) --exponent;
    return static_cast<int16_t>(exponent);
}

bool IsWrittenRate(int rate)
{
    for (int r : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
        if (r == rate) return true;
    }
    return false;
}

// Ranges over every record and the exponent that fits them in 16 bits.
// Values that are not finite numbers take no part. The ranges start afresh
// for each file.
void ComputeChannelRanges(const Stint& stint)
{
    ChannelInfo* table = ChannelTable();
    const size_t n = stint.resampled.size();
    for (size_t c = 0; c < kChannelCount; ++c) {
        ChannelInfo& row = table[c];
        row.minimum = FLT_MAX;
        row.maximum = -FLT_MAX;
        row.decimals = 0;
        if (!row.enabled) continue;
        for (size_t j = 0; j < n; ++j) {
            const float v = ChannelValue(row, stint, j);
            if (!std::isfinite(v)) continue;
            if (v < row.minimum) row.minimum = v;
            if (v > row.maximum) row.maximum = v;
        }
        if (row.minimum > row.maximum) row.minimum = row.maximum = 0;
        const double m = std::max(std::fabs(static_cast<double>(row.minimum)), std::fabs(static_cast<double>(row.maximum)));
        row.decimals = ChooseExponent(row.autoScale, m);
    }
}

struct FileCloser {
    FILE* file;
    ~FileCloser()
    {
        if (file) std::fclose(file);
    }
};

}  // namespace

void SetPluginProductVersion(const std::string& version)
{
    g_pluginVersion.Get() = version;
}

const std::string& PluginProductVersion()
{
    return g_pluginVersion.Get();
}

void DestroyPluginProductVersion()
{
    g_pluginVersion.Destroy();
}

FastestLap FindFastestLap(const std::vector<float>& beaconTimes)
{
    FastestLap fastest;
    for (size_t i = 1; i < beaconTimes.size(); ++i) {
        const float d = beaconTimes[i] - beaconTimes[i - 1];
        if (fastest.index < 0 || d < fastest.time) {
            fastest.time = d;
            fastest.index = static_cast<int>(i - 1);
        }
    }
    return fastest;
}

bool WriteLdFile(const std::string& path, const Stint& stint)
{
    SetCurrentStint(&stint);
    const size_t n = stint.resampled.size();
    const float interval = stint.sampleInterval;
    if (n <= 1) {
        lastWriteError = kWriteNoData;
        return false;
    }
    if (interval <= 0) {
        lastWriteError = kWriteBadInterval;
        return false;
    }
    FileCloser file{std::fopen(path.c_str(), "wb")};
    if (!file.file) {
        lastWriteError = kWriteOpenFailed;
        return false;
    }

    ComputeChannelRanges(stint);
    const FastestLap fastest = FindFastestLap(stint.beaconTimes);

    std::vector<const ChannelInfo*> written;
    for (size_t c = 0; c < kChannelCount; ++c) {
        const ChannelInfo& row = ChannelTable()[c];
        if (row.enabled && row.id >= 0) written.push_back(&row);
    }
    const uint32_t channels = static_cast<uint32_t>(written.size());
    const int rate = static_cast<int>(1.0 / (1.024 * interval) + 0.5);
    const double realRate = 1.0 / interval;
    const uint32_t lapBlock = kLapBlockBase + 2 * channels * static_cast<uint32_t>(n);
    if (channels == 0) {
        lastWriteError = kWriteNoData;
        return false;
    }
    if (!IsWrittenRate(rate)) {
        lastWriteError = kWriteBadRate;
        return false;
    }

    ByteImage head(kSamplesStart);
    head.U32(0, 64);
    head.U32(8, kHeaderSize);
    head.U32(12, 12000);
    head.U32(20, ~lapBlock);
    head.U32(66, 1024000);
    head.U32(70, 12007);
    head.Text(74, "Kesh", 8);
    head.U16(82, 420);
    head.U16(84, 128);
    head.U16(86, channels + 1);
    head.U16(88, channels + 1);
    head.U16(90, static_cast<uint32_t>(rate));
    head.U16(92, static_cast<uint32_t>(rate));
    head.Text(94, stint.startDate, 32);
    head.Text(126, stint.startClockTime, 32);
    head.Text(158, stint.driverName, 64);
    head.Text(222, stint.vehicleName, 64);
    head.Text(350, stint.trackName, 64);
    const uint8_t marker[4] = {0x22, 0x08, 0xD2, 0x00};
    head.Raw(1502, marker, sizeof marker);
    std::string comment = "(Exported from Telvane v" + PluginProductVersion() + ")";
    if (comment.size() > 63) comment.resize(63);
    head.Text(1572, comment, 64);
    head.U32(1650, kHeaderSize);

    for (uint32_t k = 0; k < channels; ++k) {
        const ChannelInfo& row = *written[k];
        const size_t at = kHeaderSize + kChannelRecordSize * k;
        head.U32(at + 4, k + 1 < channels ? kHeaderSize + kChannelRecordSize * (k + 1) : 0);
        head.U32(at + 8, kSamplesStart + 2 * static_cast<uint32_t>(n) * k);
        head.U32(at + 12, static_cast<uint32_t>(n));
        head.U16(at + 16, static_cast<uint16_t>(row.id));
        head.U16(at + 18, 3);
        head.U16(at + 20, 2);
        head.U16(at + 22, static_cast<uint32_t>(rate));
        head.U16(at + 26, 1);
        head.U16(at + 28, 1);
        head.U16(at + 30, static_cast<uint16_t>(row.decimals));
        head.Text(at + 32, GetChannelName(row), 32);
        head.Text(at + 64, row.longName.substr(0, 8), 8);
        head.Text(at + 72, row.unit, 8);
        int unused = 0;
        head.U32(at + 84, static_cast<uint32_t>(RawWord(row.maximum, row.decimals, unused)));
        head.U32(at + 88, static_cast<uint32_t>(RawWord(row.minimum, row.decimals, unused)));
    }
    if (std::fwrite(head.Bytes().data(), 1, head.Bytes().size(), file.file) != head.Bytes().size()) {
        lastWriteError = kWriteFailed;
        return false;
    }

    // Each channel's records 0 to N-1 at their own places: record j lies at
    // j sample periods from the start. The bytes up to the lap block stay 0.
    std::vector<uint8_t> samples;
    samples.reserve(2 * n * channels + 25);
    for (const ChannelInfo* row : written) {
        int clamped = 0;
        for (size_t j = 0; j < n; ++j) {
            const int value = RawWord(ChannelValue(*row, stint, j), row->decimals, clamped);
            samples.push_back(static_cast<uint8_t>(value));
            samples.push_back(static_cast<uint8_t>(value >> 8));
        }
        if (clamped)
            DebugLog().Log("WARNING: " + GetChannelName(*row) + ": " + std::to_string(clamped) +
                           " values that are not numbers were stored as the nearest the file holds.");
    }
    samples.insert(samples.end(), kLapBlockBase - kSamplesStart, 0);

    // The lap block. The count and the fastest lap's number are written as
    // the log reader takes them: the count of beacons (the reader adds one
    // for the lap before the first), and the number of the fastest lap
    // counted from 1, as in the side file (0 when there is none).
    const std::vector<float>& beacons = stint.beaconTimes;
    const uint32_t k = static_cast<uint32_t>(beacons.size());
    const uint32_t listed = k == 0 ? 1 : k;
    ByteImage laps(51);
    laps.U32(5, lapBlock + 51);
    laps.U32(9, lapBlock + 55 + 4 * listed);
    laps.U16(13, k);
    laps.U16(15, static_cast<uint32_t>(fastest.index + 1));
    laps.U32(17, RoundLow32(static_cast<double>(fastest.time) * 1000.0));
    std::vector<uint8_t> lapBytes = laps.Bytes();
    auto u32 = [&lapBytes](uint32_t value) {
        for (int i = 0; i < 4; ++i) lapBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    if (k == 0) {
        lapBytes.insert(lapBytes.end(), 12, 0);
    } else {
        for (uint32_t i = 0; i < k; ++i) {
            const float previous = i == 0 ? 0.0f : beacons[i - 1];
            u32(RoundLow32((static_cast<double>(beacons[i]) - previous) * 1000.0));
        }
        if (beacons[k - 1] > 0) u32(~RoundLow32(static_cast<double>(beacons[k - 1]) * 1000.0));
        for (uint32_t i = 0; i < k; ++i) u32(RoundLow32(beacons[i] * realRate * 2 * 10 / rate));
    }
    u32(0);
    samples.insert(samples.end(), lapBytes.begin(), lapBytes.end());
    if (std::fwrite(samples.data(), 1, samples.size(), file.file) != samples.size()) {
        lastWriteError = kWriteFailed;
        return false;
    }
    if (std::fclose(file.file) != 0) {
        file.file = nullptr;
        lastWriteError = kWriteFailed;
        return false;
    }
    file.file = nullptr;
    return true;
}
