/*
 * Writes a lap to a file as a header, a table of times, a table of distances, a block of raw
 * samples for each chosen logged channel and a chain of channel records. Write gets the lap's
 * length from the logged Lap Distance samples, then walks the lap in whole steps of distance and
 * asks CDistanceTimeLookup for the time at each step. Stretch has to be called before FindTime, so
 * that the range's distances end at the length the logged channel gives. Times are stored in
 * hundredths of a second from the lap's start, distances as tenths of the walked unit. Offsets
 * become known as the parts are written, so the header goes out twice.
 */
#include "data/ldfile/RefLapExporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "res/DataStrings.h"
#include "core/TextConversion.h"
#include "core/tpath.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/IDataArray.h"
#include "data/ldfile/LdSampleView.h"
#include "data/ldfile/LogFileReader.h"
#include "data/markers/DistanceSearch.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"

namespace {

using CMeasuredChannel = vxlver0::CLogFileReader::CMeasuredChannel;

// Written whole at the head of the file, so the time table starts at byte 2048.
constexpr uint32_t kHeaderSize = 2048;
constexpr uint32_t kRecordSize = 32;

// A text at a fixed place in the header, with offset and width in bytes. Write cuts a longer text
// at the width, and one that fills the width has no closing zero.
struct DetailField {
    size_t offset;
    size_t width;
    const wchar_t* name;
};
// The fields must not overlap each other or the numbers Write stores. Session ends at 426, where
// the two-byte place of the range in its group goes, and Short Comment follows at 428.
constexpr DetailField kDetailFields[] = {
    {40, 32, L"Log Date"},  {72, 32, L"Log Time"},     {104, 64, L"Driver"},
    {168, 64, L"Vehicle Id"}, {232, 64, L"Engine Id"}, {296, 64, L"Venue"},
    {362, 64, L"Session"},  {428, 64, L"Short Comment"}, {492, 1024, L"Long Comment"},
};

// Copies bytes because offsets such as 2 and 6 are not aligned for a 32-bit value. The value keeps
// the machine's byte order, and the caller must see that it fits, as nothing is checked here.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A missing source, a missing detail and a detail that is not a string all give an empty text,
// which leaves the field's zeros in the header.
tstring StringDetail(CDataSource* source, const wchar_t* name)
{
    CQualifiedName id;
    id.SetW(name);
    auto* detail = source ? dynamic_cast<CStringDetailChannel*>(source->GetDetailsLayer()->FindChannel(id)) : nullptr;
    return detail ? detail->GetValue() : tstring();
}

// Samples per second of a logged channel, and its sample at a time.
struct Sampling {
    double rate = 0;
    // Times are in microseconds. At a rate of 20, time 120,000 gives 2.4 and so sample 2, the one
    // at or before that time. Rounding down also holds for times before zero.
    int64_t IndexAt(double time) const { return static_cast<int64_t>(std::floor(time * rate / 1e6)); }
    // Divides by the rate, so the rate must not be zero.
    double TimeOf(int64_t index) const { return static_cast<double>(index) * 1e6 / rate; }
};

// The channel's logged rate on the source's clock. A missing source or a scale of zero counts as a
// scale of 1.
Sampling SamplingOf(CMeasuredChannel* channel, CDataSource* source)
{
    const double scale = source && source->GetTimeScale() != 0 ? source->GetTimeScale() : 1.0;
    return Sampling{channel->GetLoggedRate() / scale};
}

// The samples that bracket the span start .. end: first a sample of the
// array, last at most the count (the end of the samples).
void Bracket(int64_t& first, int64_t& last, double start, double end, int64_t count,
             double (*timeOf)(const void*, int64_t), const void* context)
{
    // Each end moves by one sample at most, so the caller has to pass indexes that are already
    // close. With a sample every 50,000 and a span of 120,000 to 230,000, first stays at 2
    // (100,000) and last goes from 4 (200,000) to 5.
    if (timeOf(context, first) > start && first > 0) --first;
    if (timeOf(context, last) < end && last < count) ++last;
    // First is settled before last because it is the lower bound of the second clamp. A count of 0
    // makes both 0.
    first = std::clamp<int64_t>(first, 0, std::max<int64_t>(count - 1, 0));
    last = std::clamp<int64_t>(last, first, count);
}

// Null both when the range has no such channel and when the channel is not a logged one with raw
// samples.
CMeasuredChannel* LapDistanceChannel(CRange* range)
{
    return range ? dynamic_cast<CMeasuredChannel*>(range->FindChannel(L"Lap Distance")) : nullptr;
}

// Owns the file handle and remembers the first failure, so a caller can write part after part and
// test just the result of Close.
class OutFile {
public:
    // This mode empties a file that already exists.
    explicit OutFile(const tstring& path) : m_file(_wfopen(path.c_str(), L"wb")) {}
    ~OutFile()
    {
        // Close sets the handle to null, so the file is not closed twice.
        if (m_file) std::fclose(m_file);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    bool IsOpen() const { return m_file != nullptr; }
    bool Write(const void* data, size_t size)
    {
        // After a failure nothing more is written. An empty table counts as written.
        m_ok = m_ok && (size == 0 || std::fwrite(data, 1, size, m_file) == size);
        return m_ok;
    }
    uint32_t Position() const { return static_cast<uint32_t>(std::ftell(m_file)); }
    bool Rewind() { return m_ok = m_ok && std::fseek(m_file, 0, SEEK_SET) == 0; }
    // False when anything failed, the close included.
    bool Close()
    {
        // Closing flushes what is still buffered, so a full disk may show up just here.
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return m_ok && closed;
    }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

} // namespace

// ---------------------------------------------------------------- lookup

CDistanceTimeLookup::CDistanceTimeLookup(IFloatDataArray* distances)
    : m_array(distances), m_samples(distances), m_count(m_samples.GetCount())
{
}

// Sets a correction that grows evenly from 0 at start to the whole amount at end. With an amount
// of 6 over 60 seconds, a sample 20 seconds in gets 2 added. An empty span is refused, since
// FindTime divides by its length.
void CDistanceTimeLookup::Stretch(float amount, double start, double end)
{
    if (!m_array || m_count == 0 || end <= start) return;
    int64_t first = m_array->GetSampleIndex(start);
    int64_t last = m_array->GetSampleIndex(end);
    // First becomes the first sample at or after start, and last the one past the final sample
    // before end, so samples outside the span keep their own distance.
    if (first >= 0 && start > m_array->GetSampleTime(static_cast<uint32_t>(first))) ++first;
    if (last >= 0 && last < static_cast<int64_t>(m_count) && end > m_array->GetSampleTime(static_cast<uint32_t>(last)))
        ++last;
    m_first = std::max<int64_t>(first, 0);
    m_last = std::min<int64_t>(last, m_count);
    m_amount = amount;
    m_start = start;
    m_end = end;
}

// Both indexes are inclusive, and high may be the sample count or more, as it is cut to the last
// sample. On failure the time stays 0, so the result must be tested before GetTime is used.
bool CDistanceTimeLookup::FindTime(float distance, uint32_t low, uint32_t high)
{
    m_time = 0;
    if (low >= m_count) return false;
    high = std::min(high, m_count - 1);
    if (high < low) return false;
    // The range's own distance-to-time search, over the span, with the
    // stretch worked out for the few samples the search reads.
    auto value = [this, low](int64_t i) {
        // The search counts from 0 at low, while the array and the stretch limits count from the
        // array's start.
        const int64_t k = i + low;
        float v = m_samples.ValueAt(static_cast<uint32_t>(k));
        if (m_amount != 0 && k >= m_first && k < m_last)
            v += static_cast<float>(m_amount * (m_array->GetSampleTime(static_cast<uint32_t>(k)) - m_start) /
                                    (m_end - m_start));
        return v;
    };
    DistancePosition at;
    if (!FindDistancePositionOf(value, high - low + 1, distance, at)) return false;
    const double first = m_array->GetSampleTime(low + at.low);
    // Works out the time between the two samples around the distance: with 1,000,000 and 1,050,000
    // and a fraction of 0.4 it is 1,020,000. A fraction of 0 takes the low sample's time without
    // reading the high one.
    m_time = at.fraction == 0.0 ? first : first + at.fraction * (m_array->GetSampleTime(low + at.high) - first);
    return true;
}

// ---------------------------------------------------------------- exporter

CRefLapExporter::Lack CRefLapExporter::FindLack() const
{
    // The tests run from the most basic need to the last one, so the first thing lacking is the
    // one reported.
    CChannel* lapDistance = m_range ? m_range->FindChannel(L"Lap Distance") : nullptr;
    if (!lapDistance) return Lack::LapDistance;
    if (!dynamic_cast<CMeasuredChannel*>(lapDistance)) return Lack::LoggedLapDistance;
    IFloatDataArray* distances = m_range->GetDistanceArray();
    if (!distances) return Lack::Distance;
    // The array was fetched just to see whether there is one, and the reference that came with it
    // has to be given back.
    distances->Release();
    return Lack::Nothing;
}

// Shows nothing when the export can go ahead; otherwise it shows one message box naming what is
// lacking and returns false.
bool CRefLapExporter::CheckLapDistance(HWND owner) const
{
    UINT text = 0;
    switch (FindLack()) {
    case Lack::Nothing:
        return true;
    case Lack::LapDistance:
        text = IDS_REFLAP_NO_LAP_DISTANCE;
        break;
    case Lack::LoggedLapDistance:
        text = IDS_REFLAP_LAP_DISTANCE_NOT_LOGGED;
        break;
    case Lack::Distance:
        text = IDS_REFLAP_NO_DISTANCE;
        break;
    }
    ::MessageBoxW(owner, LoadResourceString(text).c_str(), LoadResourceString(IDS_REFLAP_FAILED).c_str(),
                  MB_OK | MB_ICONERROR);
    return false;
}

tstring CRefLapExporter::GetDefaultFileName(const tstring& folder) const
{
    CDataSource* source = m_range ? m_range->GetDataSource() : nullptr;
    tstring venue;
    CQualifiedName id("Venue");
    if (auto* detail = source ? dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(id)) : nullptr)
        detail->FormatValue(venue);
    // A name fit for a file: the venue's own text may hold any character.
    for (wchar_t& c : venue)
        if (std::wcschr(L"\\/:*?\"<>|", c) || c < 32) c = L'_';
    if (venue.empty()) venue = L"Reference Lap";
    // The duration is in microseconds and is split into minutes, seconds and milliseconds:
    // 83,456,000 gives 1-23-456. The parts are not padded, so 5 milliseconds show as 5.
    const int64_t d = m_range ? static_cast<int64_t>(m_range->GetDuration()) : 0;
    const tstring name = FormatString(L"%s (%ld-%ld-%ld).%s", venue.c_str(), static_cast<long>(d / 60000000),
                                      static_cast<long>((d / 1000000) % 60), static_cast<long>((d / 1000) % 1000), L"td1");
    return folder.empty() ? name : tpath(folder, name).GetString();
}

float CRefLapExporter::GetRangeLength() const
{
    return m_range ? m_range->GetLength() : 0.0f;
}

// Finds the lap's lowest and highest samples in the raw data, then extends the distance from them
// to the exact start and end of the range. It returns 0 when the channel, its rate or its samples
// are missing.
float CRefLapExporter::GetLapLength() const
{
    CMeasuredChannel* channel = LapDistanceChannel(m_range);
    if (!channel) return 0.0f;
    CDataSource* source = m_range->GetDataSource();
    const Sampling sampling = SamplingOf(channel, source);
    const CLdSampleView samples = channel->GetSamples();
    const int64_t count = samples.GetCount();
    // Tested before Bracket, because TimeOf divides by the rate and the scan reads a sample at
    // once.
    if (sampling.rate <= 0 || count == 0) return 0.0f;
    const double start = m_range->GetStartTime();
    const double end = m_range->GetEndTime();
    int64_t i0 = sampling.IndexAt(start);
    int64_t i1 = sampling.IndexAt(end);
    Bracket(i0, i1, start, end, count,
            [](const void* s, int64_t i) { return static_cast<const Sampling*>(s)->TimeOf(i); }, &sampling);
    // q: the first smallest sample; m: the first largest from q on. One
    // pass: a new smallest sample starts the search for the largest again.
    int64_t q = i0, m = i0;
    // Samples left over from the lap before are passed over. For 900, 950, 3, 400, 800 the value 3
    // restarts the search, so q is 2 and m is 4, although 950 is larger than 800.
    auto scan = [&](auto sample) {
        int16_t low = sample(i0), high = low;
        for (int64_t i = i0 + 1; i < i1; ++i) {
            const int16_t value = sample(i);
            if (value < low) {
                low = high = value;
                q = m = i;
            } else if (value > high) {
                high = value;
                m = i;
            }
        }
    };
    if (const int16_t* words = samples.GetAlignedWords())
        scan([words](int64_t i) { return words[i]; });
    else
        scan([&samples](int64_t i) { return samples[static_cast<uint32_t>(i)]; });
    // The plain value at m is the answer when the array cannot be had or the end cannot be
    // extended.
    float length = static_cast<float>(channel->RawToInteger(samples[static_cast<uint32_t>(m)]));
    IDataArray* array = nullptr;
    IFloatDataArray* floats = nullptr;
    if (channel->GetDataArray(nullptr, &array) == 0 && array &&
        SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
        auto v = [&](int64_t i) {
            float value = 0;
            floats->GetValue(static_cast<uint32_t>(i), value);
            return static_cast<double>(value);
        };
        auto t = [&](int64_t i) { return floats->GetSampleTime(static_cast<uint32_t>(i)); };
        const int64_t n = floats->GetCount();
        double s = 0;
        // The slope after q is carried back to the start: with 5 at 1.1 s, 10 at 1.2 s and a start
        // of 1.0 s, s is 0. Samples with equal times are passed over, as their difference is the
        // divisor.
        if (q + 1 < n && t(q + 1) != t(q)) s = v(q) - (v(q + 1) - v(q)) * (t(q) - start) / (t(q + 1) - t(q));
        if (m > 0 && m < n && t(m) != t(m - 1)) {
            // The slope before m is carried on to the end: 3980 at 59.9 s and 3990 at 60.0 s give
            // 3995 at 60.05 s. The length is that value less the one at the start.
            const double e = v(m) + (v(m) - v(m - 1)) * (end - t(m)) / (t(m) - t(m - 1));
            length = static_cast<float>(e - s);
        }
        floats->Release();
    }
    // Released apart from the float interface, because the array may have been handed out although
    // the query for that interface failed.
    if (array) array->Release();
    return length;
}

// The smallest whole step that keeps the number of steps within kMaxPoints. For a limit of 1000, a
// distance of 2500 would need step 3, since step 2 gives 1250 and step 3 gives 834. Zero or a
// negative distance gives 1.
int CRefLapExporter::FitStep(double metres)
{
    int step = 1;
    while (std::ceil(metres / step) > kMaxPoints) ++step;
    return step;
}

bool CRefLapExporter::Write(const tstring& path) const
{
    if (!m_range || path.empty()) return false;
    CDataSource* source = m_range->GetDataSource();
    std::vector<uint8_t> header(kHeaderSize, 0);
    Put<uint16_t>(header, 0, 1);
    Put<uint32_t>(header, 2, kHeaderSize);
    for (const DetailField& field : kDetailFields) {
        const std::string text = ToUtf8(StringDetail(source, field.name));
        std::memcpy(header.data() + field.offset, text.data(), std::min(text.size(), field.width));
    }
    int place = 0;
    // The place stays 0 in the header when the range has no group or is not found in it.
    if (CRangeGroup* group = m_range->GetRangeGroup(); group && group->GetRangeIndex(m_range, place))
        Put<uint16_t>(header, 426, static_cast<uint16_t>(place));
    // Refused before the file is opened, so a lap that cannot be exported leaves an existing file
    // as it was.
    if (!LapDistanceChannel(m_range)) return false;

    const double start = m_range->GetStartTime();
    const double end = m_range->GetEndTime();
    // Holds a reference until the release after the walk, so a return added in between must
    // release it first.
    IFloatDataArray* distances = m_range->GetDistanceArray();
    if (!distances) return false;
    const int64_t count = distances->GetCount();
    int64_t j0 = distances->GetSampleIndex(start);
    int64_t j1 = distances->GetSampleIndex(end);
    Bracket(j0, j1, start, end, count,
            [](const void* a, int64_t i) {
                return static_cast<IFloatDataArray*>(const_cast<void*>(a))->GetSampleTime(static_cast<uint32_t>(i));
            },
            distances);
    const float lapLength = GetLapLength();
    const float rangeLength = GetRangeLength();
    const double startDistance = m_range->GetStartDistance();
    // Both ends are rounded so that the walk runs on whole distances: a start of 12.3 and a length
    // of 3995.4 give 12 and 4008.
    const int64_t d0 = std::llround(startDistance);
    const int64_t d1 = static_cast<int64_t>(std::nearbyint(startDistance + lapLength));
    const int step = FitStep(static_cast<double>(d1 - d0));

    std::vector<int32_t> times, lengths;
    times.reserve(kMaxPoints + 1);
    lengths.reserve(kMaxPoints + 1);
    int32_t lastTime = 0, lastDistance = 0;
    {
        // The inner block ends the lookup before the distance array it reads is released.
        CDistanceTimeLookup lookup(distances);
        // The difference between the two lengths is spread over the lap, so the last distances of
        // the walk can be found even when the range measured shorter than the logged channel.
        lookup.Stretch(lapLength - rangeLength, start, end);
        for (int64_t d = d0; d <= d1; d += step) {
            // The lap starts at time 0 and distance 0 by definition, so no search is made for it.
            if (d == d0) {
                times.push_back(0);
                lengths.push_back(0);
                continue;
            }
            if (!lookup.FindTime(static_cast<float>(d), static_cast<uint32_t>(j0), static_cast<uint32_t>(j1))) continue;
            const double c = (lookup.GetTime() - start) * 100 / 1e6;
            // A point that is not past the last stored time is dropped with its distance, so the
            // two tables stay equally long and the times of the walk do not run backwards.
            if (c <= lastTime) continue;
            lastTime = static_cast<int32_t>(c);
            lastDistance = static_cast<int32_t>((d - d0) * 10);
            times.push_back(lastTime);
            lengths.push_back(lastDistance);
        }
    }
    distances->Release();
    // The closing point takes the lap's whole duration and lies one step beyond the last point
    // kept.
    lastTime = static_cast<int32_t>((end - start) * 100 / 1e6);
    lastDistance += step * 10;
    if (times.size() < kMaxPoints) {
        times.push_back(lastTime);
        lengths.push_back(lastDistance);
    } else {
        // With the tables full, the closing point replaces the last one, so the number of points
        // does not grow.
        times.back() = lastTime;
        lengths.back() = lastDistance;
    }
    const uint32_t n = static_cast<uint32_t>(times.size());
    Put<uint32_t>(header, 6, n);
    Put<int32_t>(header, 18, lastTime);
    Put<int32_t>(header, 30, lastDistance);

    auto file = std::make_unique<OutFile>(path);
    if (!file->IsOpen()) {
        // A first failure may just mean that the folder does not exist, so it is created and the
        // open is tried once more.
        tpath(path).CreateParentFolder();
        file = std::make_unique<OutFile>(path);
        if (!file->IsOpen()) return false;
    }
    // Holds the place for the header; its offsets are filled in as the parts after it are written.
    file->Write(header.data(), header.size());
    Put<uint32_t>(header, 10, file->Position());
    file->Write(times.data(), times.size() * sizeof(int32_t));
    // The distances follow the times directly: with 500 points they start at 2048 + 2000 = 4048.
    Put<uint32_t>(header, 22, file->Position());
    file->Write(lengths.data(), lengths.size() * sizeof(int32_t));

    // The records are collected here and written after the last block, while the place of each
    // block is noted just before it is written.
    std::vector<std::vector<uint8_t>> records;
    for (CChannel* chosen : m_channels) {
        auto* channel = dynamic_cast<CMeasuredChannel*>(chosen);
        // A chosen channel that is not a logged one has no raw samples and is left out.
        if (!channel) continue;
        std::vector<uint8_t> record(kRecordSize, 0);
        Put<uint32_t>(record, 4, kRecordSize);
        Put<uint32_t>(record, 8, file->Position());
        Put<uint16_t>(record, 12, static_cast<uint16_t>(channel->GetChannelNumber()));
        records.push_back(record);
        // The channel's own source is preferred, as its clock scale may differ from that of the
        // range's source.
        const Sampling sampling = SamplingOf(channel, channel->GetDataSource() ? channel->GetDataSource() : source);
        const CLdSampleView samples = channel->GetSamples();
        // Every block holds a value for each point, as readers lay them out
        // by position: a point past the channel's last sample repeats it.
        const int64_t sampleCount = samples.GetCount();
        std::vector<int16_t> block;
        block.reserve(n);
        for (int32_t c : times) {
            // Turns hundredths of a second back into the source's time: 250 becomes 2,500,000
            // after the start, which at a rate of 20 and a start of 0 is sample 50.
            int64_t k = sampling.rate > 0 ? sampling.IndexAt(c * 1e6 / 100 + start) : 0;
            k = std::clamp<int64_t>(k, 0, std::max<int64_t>(sampleCount - 1, 0));
            // A channel without samples gets zeros, which keeps its block at n values.
            block.push_back(sampleCount > 0 ? samples[static_cast<uint32_t>(k)] : int16_t{0});
        }
        file->Write(block.data(), block.size() * sizeof(int16_t));
    }
    if (!records.empty()) {
        Put<uint32_t>(header, 34, file->Position());
        for (size_t i = 0; i < records.size(); ++i) {
            // Links each record to the one that follows it: with this record at 10,000 the next is
            // at 10,032. The last record keeps 0.
            if (i + 1 < records.size()) Put<uint32_t>(records[i], 0, file->Position() + kRecordSize);
            file->Write(records[i].data(), records[i].size());
        }
    }
    // Goes back to write the header again, now with the offsets of the tables and of the first
    // record.
    file->Rewind();
    file->Write(header.data(), header.size());
    return file->Close();
}
