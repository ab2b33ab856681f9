/*
 * Writes the chosen channels, cut to a time span, as a complete log file. Write lays out the fixed
 * and optional sections and then goes over the channels twice: BuildRecord settles each channel's
 * array, sample span, rate, scaling and limits and keeps them in its plan, and BuildSamples turns
 * the values into 16-bit words by that plan and record. The records precede the sample data, so
 * each data offset is summed from the sample counts before it and both passes must agree on the
 * counts. When the beacon profile is set, the constructor may change the channel list and widen
 * the span before the plans are sized.
 */
#include "data/ldfile/DataExporterLD.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/AppContext.h"
#include "core/GlobalNames.h"
#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataArrays.h"
#include "data/DataTypeRegistry.h"
#include "data/devices/DeviceUnitTable.h"
#include "core/files/FileHandle.h"
#include "data/IDataType.h"
#include "data/ldfile/LdBeaconStream.h"
#include "data/ldfile/LdFileView.h"
#include "data/ldfile/LdFormat.h"
#include "data/ldfile/LdSampleScaling.h"
#include "data/ldfile/LogFileReader.h"
#include "data/markers/Range.h"
#include "LdSampleWriting.h"

namespace {

using vxlver0::CLogFileReader;
namespace lf = ldformat;

// Ids for channels without a measured record to copy one from. BuildRecord counts upwards from
// here, beginning again with the first record of each file.
constexpr int kFirstOwnChannelId = 20101;

int16_t ClampToInt16(double value)
{
    // The negated comparison also catches NaN, which becomes 0 instead of reaching the cast. Other
    // values saturate, so 40000 gives 32767; the cast cuts fractions off, which is why callers
    // round first.
    if (!(value > -32768.0)) return value != value ? 0 : -32768;
    return value >= 32767.0 ? 32767 : static_cast<int16_t>(value);
}

// Channels whose samples the file does not hold: maths results, aliases and
// the like get a scaling of their own from their values.
bool IsComputed(CChannel* channel)
{
    return !dynamic_cast<CLogFileReader::CMeasuredChannel*>(channel) &&
           !dynamic_cast<CLogFileReader::CMeasuredBitChannel*>(channel) &&
           !dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(channel);
}

// The UTF-8 text cut to at most the number of characters.
std::string FirstCharacters(const tstring& text, size_t count)
{
    // The cut counts wide characters before the conversion, so the result can have more bytes than
    // the count: seven times "é" gives 14 bytes.
    return ToUtf8(text.substr(0, std::min(count, text.size())));
}

// The unit field is read as code page 437.
std::string OemText(const std::string& utf8)
{
    const tstring wide = FromUtf8(utf8);
    if (wide.empty()) return {};
    // The first call only measures and the second fills. The input length is passed explicitly, so
    // the size includes no terminator. Empty text has returned above because Windows treats a
    // length of zero as an error.
    const int size = WideCharToMultiByte(437, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0) WideCharToMultiByte(437, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

// The samples of the array between the times; with the one-percent rule a
// sample within 1 % of a period before the end, or after it, is left out.
void SampleSpan(IFloatDataArray* array, double start, double end, bool onePercentRule, int& first, int& count)
{
    first = std::max(0, array->GetSampleIndexAfter(start));
    int last = array->GetSampleIndex(end);
    // The period is in seconds, the times in microseconds. At 100 Hz one percent of a period is
    // 100 µs: with the end at 1,000,000, a sample at 1,000,000 is dropped and one at 990,000
    // stays, so one second starting at 0 gives 100 samples, not 101.
    if (onePercentRule && last >= 0 && end - array->GetPeriod() * 0.01 * 1000000.0 <= array->GetSampleTime(last)) --last;
    last = std::min(static_cast<int>(array->GetCount()) - 1, last);
    // When no sample lies in the span, last is below first and the count becomes 0 instead of
    // negative; first may then lie beyond the array.
    count = std::max(0, last - first + 1);
}

// The channel id, kind, sample size and scaling of the source's record.
void CopyScaling(const CLdChannelRecord& source, CLdChannelRecord& record)
{
    // The rate, sample count, limits and texts are left to the callers, which set them for the
    // exported span.
    record.SetChannelId(source.GetChannelId());
    record.SetKind(source.GetKind());
    record.SetSampleSize(source.GetSampleSize());
    record.SetOffset(source.GetOffset());
    record.SetMultiplier(source.GetMultiplier());
    record.SetDivisor(source.GetDivisor());
    record.SetExponent(source.GetExponent());
}

// Null when the array is of another class or has no raw view; ScanRawWords then records no raw
// words and BuildSamples goes through the values.
const dataarray::RawSampleView* RawViewOf(IFloatDataArray* array)
{
    auto* floats = dynamic_cast<CFloatDataArray*>(array);
    return floats ? floats->GetRawView() : nullptr;
}

// Calls visit(i, value) for the valid samples first + i of the count: a
// block at a time from integer samples still read in place, else through the
// array's buffer.
template <class Visit>
void ForEachValidValue(IFloatDataArray* array, uint32_t first, uint32_t count, Visit visit)
{
    auto* integers = dynamic_cast<CIntDataArray*>(array);
    if (integers && integers->GetRawView()) {
        int32_t values[2048];
        BYTE flags[2048];
        uint32_t copied = 0;
        for (uint32_t done = 0; done < count; done += copied) {
            // Blocks live on the stack: 5000 samples come as 2048, 2048 and 904. CopyValues may
            // deliver fewer than asked, so the loop advances by what it delivered and stops at 0
            // to avoid running forever.
            copied = integers->CopyValues(first + done, std::min<uint32_t>(count - done, 2048), values, flags);
            if (copied == 0) break;
            for (uint32_t j = 0; j < copied; ++j) {
                if (flags[j]) visit(done + j, static_cast<float>(values[j]));
            }
        }
        return;
    }
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t size = 0;
    array->GetBuffer(&values, &flags, &size);
    // The end is cut to the buffer's size, so a count that reaches past it visits fewer samples.
    // The visitor gets the index relative to first, the same numbering as in the block path.
    const uint32_t end = std::min<uint32_t>(size, first + count);
    for (uint32_t k = first; values && flags && k < end; ++k) {
        if (flags[k]) visit(k - first, values[k]);
    }
    // Closes the GetBuffer call. The 0, in place of kArrayValuesChanged, fits a buffer that was
    // only read.
    array->SetModified(values, 0);
}

}  // namespace

CDataExporterLD::CDataExporterLD(const std::vector<CChannel*>& channels, CRange* range, int options, int profileFlags)
    : CDataExporter(channels, range),
      m_options(options),
      m_profileFlags(profileFlags),
      m_source(range ? range->GetDataSource() : nullptr),
      m_timeScale(m_source ? m_source->GetTimeScale() : 1.0f),
      m_roundTrips(std::make_unique<ldexport::CRawRoundTrips>())
{
    // Also true for NaN. Rates are both multiplied and divided by the time scale, so zero or a
    // negative value must not stay.
    if (!(m_timeScale > 0)) m_timeScale = 1.0f;
    if (m_profileFlags & kProfileBeacons) {
        CChannel* beacon = nullptr;
        for (CChannel* channel : m_channels) {
            if (IsSameName(channel->GetId().GetNameA(), ChannelNames().BeaconInternal.GetNameA())) beacon = channel;
        }
        // The beacon channel need not be among the chosen ones: it is looked up in the source and
        // appended, so the file can have one more channel than the caller passed.
        if (!beacon && m_source) {
            CDataLayer* main = m_source->GetLayer(tstring());
            if (main && main->GetChannelBlock()->FindChannel(ChannelNames().BeaconInternal, &beacon))
                m_channels.push_back(beacon);
        }
        if (beacon) {
            // The beacon record brings its integer companion back when the
            // file is read; written as a record of its own it would be a
            // second beacon record.
            std::erase_if(m_channels, [](CChannel* channel) {
                // This relies on the beacon channel itself not being a CMeasuredChannel with a
                // beacon record, as it would otherwise be erased along with its companion.
                auto* measured = dynamic_cast<CLogFileReader::CMeasuredChannel*>(channel);
                return measured && measured->GetRecord().IsBeacon();
            });
            AdjustToBeaconWords(beacon);
        }
    }
    // Plans and channels are matched by index, so the plans are sized only after the beacon steps
    // have added or removed channels. The list must not change from here on.
    m_plans.resize(m_channels.size());
}

CDataExporterLD::~CDataExporterLD()
{
    // The references taken in BuildRecord are held until here because BuildSamples needs the
    // arrays after all records have been written.
    for (ChannelPlan& plan : m_plans) {
        if (plan.array) plan.array->Release();
    }
}

// Beacons are kept whole: the ends move onto words that carry no tag.
void CDataExporterLD::AdjustToBeaconWords(CChannel* channel)
{
    CRange* all = channel->GetChannelBlock() ? channel->GetChannelBlock()->GetLayerRange() : nullptr;
    if (!all) return;
    const double logStart = all->GetStartTime();
    const double logEnd = all->GetEndTime();
    // The span is first limited to the log's own, for whatever class the beacon channel has.
    // Moving the ends onto words needs the logged samples and so happens only for a measured
    // beacon channel.
    m_startTime = std::max(m_startTime, logStart);
    m_endTime = std::min(m_endTime, logEnd);
    auto* beacon = dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(channel);
    if (!beacon || beacon->GetLoggedRate() <= 0) return;
    const CLdSampleView words = beacon->GetSamples();
    const int count = static_cast<int>(words.GetCount());
    if (count == 0) return;
    const double rate = beacon->GetLoggedRate() / m_timeScale;
    if (m_startTime > logStart) {
        // The start moves back to the word at or before it, then further back over tagged words.
        // At 10 words per second a start of 1.234 s gives word 12; if 12 is tagged and 11 is not,
        // the start becomes 1.1 s. The bound on the double comes before the cast, which could
        // otherwise overflow.
        int i = std::max(0, static_cast<int>(std::min(std::floor(rate * m_startTime / 1000000.0), double(INT_MAX))));
        i = std::min(i, count - 1);
        while (i > 0 && (words.GetWord(i) & kBeaconTagMask)) --i;
        m_startTime = i * 1000000.0 / rate;
    }
    if (m_endTime < logEnd) {
        // The mirror image for the end, rounded up and moved forward: 1.234 s gives word 13, and
        // if 13 is tagged and 14 is not, the end becomes 1.4 s. The walk stops at the last word
        // even if that is tagged.
        int j = static_cast<int>(std::max(0.0, std::min(std::ceil(rate * m_endTime / 1000000.0), double(count - 1))));
        while (j < count - 1 && (words.GetWord(j) & kBeaconTagMask)) ++j;
        m_endTime = j * 1000000.0 / rate;
    }
}

bool CDataExporterLD::Export(const tstring& path)
{
    const bool written = CDataExporter::Export(path);
    // The word reader is made in Write and used only there, so it is dropped whether or not the
    // export worked.
    m_words.reset();
    if (!written) return false;
    // The side file of whatever file had this name before described another
    // log. It goes only now that the new file is in place.
    tpath sideFile(path + L"x");
    // The side file has the log's name with an x added, as run.ldx for run.ld.
    if (sideFile.Exists()) sideFile.Delete();
    return true;
}

int CDataExporterLD::FileRate(CChannel* channel)
{
    if (auto* beacon = dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(channel)) return beacon->GetLoggedRate();
    // Rates in the file count in the file's own time: with a time scale of 2, a channel rate of 50
    // is stored as 100. A beacon's logged rate is already in that form. Only computed channels are
    // snapped; measured ones keep the rate they have.
    const int rate = static_cast<int>(ClampToInt16(RoundToNearest(channel->GetRate() * m_timeScale)));
    return IsComputed(channel) ? SnapRate(rate) : rate;
}

bool CDataExporterLD::Write(const CFileHandle& file)
{
    if (!m_source) return false;
    CLdSection head(lf::kHeadSize);
    CLdSection header(lf::kHeaderSize);
    CLdSection event(lf::kEventSize);
    CLdSection venue(lf::kVenueSize);
    CLdSection vehicle(lf::kVehicleSize);
    CLdSection weather(lf::kWeatherSize);
    CLdSection dragRun(lf::kDragRunSize);
    // The header starts as the source's own; a source without a readable
    // file starts from zeros.
    const CLdFileView view(m_source->GetMappedFile(), m_source->GetMappedSize());
    m_words = std::make_unique<ldexport::CLogWordReader>(m_source->GetPath(), m_source->GetMappedFile(),
                                                         m_source->GetMappedSize());
    uint32_t headerAt = 0;
    if (view.ReadU32(lf::head::kHeaderOffset, headerAt)) view.Read(headerAt, header);

    WriteHeader(header);
    WriteEvent(event);
    WriteVenue(venue);
    const bool hasVehicle = (m_options & kWriteVehicle) && WriteVehicle(vehicle);
    const bool hasWeather = WriteWeather(weather);
    const bool hasDragRun = (m_profileFlags & kProfileDragRun) && (m_options & kAllowDragRun) && WriteDragRun(dragRun);

    head.SetU32(lf::head::kHeaderOffset, lf::kHeaderPosition);
    head.SetU32(lf::head::kEventOffset, lf::kEventPosition);
    event.SetU32(lf::event::kVenueOffset, lf::kVenuePosition);
    // The optional sections follow one another without gaps, each linked only when it is written.
    // Without a vehicle section, for example, the weather section takes the vehicle position.
    uint64_t position = lf::kVehiclePosition;
    if (hasVehicle) {
        venue.SetU32(lf::venue::kVehicleOffset, static_cast<uint32_t>(position));
        position += lf::kVehicleSize;
    }
    if (hasWeather) {
        event.SetU32(lf::event::kWeatherOffset, static_cast<uint32_t>(position));
        position += lf::kWeatherSize;
    }
    if (hasDragRun) {
        event.SetU32(lf::event::kDragRunOffset, static_cast<uint32_t>(position));
        position += lf::kDragRunSize;
    }
    const uint64_t firstRecord = position;
    if (!m_channels.empty()) head.SetU32(lf::head::kFirstRecordOffset, static_cast<uint32_t>(firstRecord));
    position += static_cast<uint64_t>(lf::kChannelRecordSize) * m_channels.size();
    // Offsets in the file are 32 bits wide. The sum is kept in 64 bits so that an overflow shows
    // here instead of wrapping into a wrong offset.
    if (position > UINT32_MAX) return false;
    head.SetU32(lf::head::kSampleDataOffset, static_cast<uint32_t>(position));

    // The sections are written one after another without seeking, so the order of these writes
    // must match the positions set above.
    if (!file.Write(head.GetBytes(), head.GetSize()) || !file.Write(header.GetBytes(), header.GetSize()) ||
        !file.Write(event.GetBytes(), event.GetSize()) || !file.Write(venue.GetBytes(), venue.GetSize()))
        return false;
    if (hasVehicle && !file.Write(vehicle.GetBytes(), vehicle.GetSize())) return false;
    if (hasWeather && !file.Write(weather.GetBytes(), weather.GetSize())) return false;
    if (hasDragRun && !file.Write(dragRun.GetBytes(), dragRun.GetSize())) return false;

    uint64_t data = position;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        CLdChannelRecord& record = m_plans[i].record;
        BuildRecord(i, record);
        const uint64_t at = firstRecord + lf::kChannelRecordSize * i;
        // The records form a chain linked both ways, with 0 at either end; a single record has 0
        // in both fields.
        record.SetPreviousOffset(i == 0 ? 0 : static_cast<uint32_t>(at - lf::kChannelRecordSize));
        record.SetNextOffset(i + 1 == m_channels.size() ? 0 : static_cast<uint32_t>(at + lf::kChannelRecordSize));
        // Each sample takes two bytes. If the sample data starts at 10000 and the first channel
        // has 500 samples, the first record points to 10000 and the second to 11000.
        record.SetDataOffset(static_cast<uint32_t>(data));
        data += 2ull * static_cast<uint32_t>(std::max(record.GetSampleCount(), 0));
        if (data > UINT32_MAX) return false;
        if (!file.Write(record.GetBytes(), record.GetSize())) return false;
    }
    // Little-endian like the rest of the file (as is the machine).
    ldexport::CGatheredWriter out(file);
    dataarray::ArrayStorage<int16_t> buffer;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        std::span<const int16_t> samples;
        // The samples may be a view of the buffer, which the next channel reuses, so they are
        // handed to the writer before the loop goes on. Their number must equal the record's
        // sample count, or all later data offsets would be off.
        if (!BuildSamples(i, m_plans[i].record, buffer, samples)) return false;
        if (!out.Write(samples.data(), samples.size_bytes())) return false;
    }
    // Output may still be gathered in the writer, so success is known only after the flush.
    return out.Flush();
}

void CDataExporterLD::BuildRecord(size_t index, CLdChannelRecord& record)
{
    // The numbering restarts with index 0, so records must be built from the first channel
    // upwards.
    if (index == 0) m_nextChannelId = kFirstOwnChannelId;
    record.Clear();
    CChannel* channel = m_channels[index];
    if (dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(channel)) {
        BuildBeaconRecord(index, record);
        return;
    }
    ChannelPlan& plan = m_plans[index];
    plan.array = GetFloatDataArray(channel, m_range);
    const bool computed = IsComputed(channel);
    int rate = 0;
    if (plan.array) {
        rate = ClampToInt16(RoundToNearest(plan.array->GetRate() * m_timeScale));
        SampleSpan(plan.array, m_startTime, m_endTime, true, plan.first, plan.count);
        if (computed) {
            rate = SnapRate(rate);
            // The seconds the samples fill at the snapped rate. If snapping turns 19 Hz into 20,
            // the 190 samples of a 10 s span fill only 9.5 s; the 5 % difference exceeds the 0.1 %
            // allowed, so the array is resampled at 20 Hz. A rate of 0 makes this value
            // meaningless, but the test below checks the rate first.
            const double covered = plan.count / static_cast<double>(rate) * m_timeScale;
            IFloatDataArray* resampled = nullptr;
            if (plan.count > 0 && rate > 0 && std::fabs(1.0 - (m_endTime - m_startTime) / 1000000.0 / covered) > 0.001 &&
                Resample(plan.array, rate / m_timeScale, &resampled)) {
                plan.array->Release();
                plan.array = resampled;
                // The indices belonged to the old array and are worked out again. The one-percent
                // rule is off this time, so a sample right at the end stays.
                SampleSpan(plan.array, m_startTime, m_endTime, false, plan.first, plan.count);
            }
        }
    }
    record.SetRate(static_cast<int16_t>(rate));
    record.SetSampleCount(plan.count);

    float lowest = 0;
    float highest = 0;
    if (plan.array && plan.count > 0) {
        // The order matters: ValidLimits reads the raw word count and extremes that ScanRawWords
        // puts into the plan. Without samples both limits stay 0.
        ScanRawWords(plan);
        ValidLimits(plan, lowest, highest);
    }

    if (auto* measured = dynamic_cast<CLogFileReader::CMeasuredChannel*>(channel)) {
        // With the source's own scaling, raw words can often be written back unchanged, which
        // BuildSamples checks.
        CopyScaling(measured->GetRecord(), record);
    } else if (auto* bits = dynamic_cast<CLogFileReader::CMeasuredBitChannel*>(channel)) {
        record.SetChannelId(static_cast<int16_t>(m_nextChannelId++));
        record.SetKind(lf::kStatusKind);
        record.SetSampleSize(2);
        // For a status record the multiplier field carries the bit mask instead of a factor.
        record.SetMultiplier(static_cast<int16_t>(bits->GetRecord().GetMask()));
        record.SetDivisor(1);
    } else {
        // Scaled so that the largest magnitude fits 16 bits with the display
        // decimals kept as long as possible.
        record.SetChannelId(static_cast<int16_t>(m_nextChannelId++));
        record.SetKind(lf::kComputedKind);
        record.SetSampleSize(2);
        double magnitude = std::max<double>(highest, -static_cast<double>(lowest));
        int exponent = channel->GetDescriptor() ? channel->GetDescriptor()->GetDisplayDPS() : 0;
        if (exponent > 0) magnitude *= IntPower(10.0, exponent);
        int multiplier = 1;
        // A highest value of 1234.5 with two decimals starts at 123450; one step gives 12345,
        // multiplier 10 and exponent 2. The multiplier stops at 10000, the largest power of ten
        // that fits 16 bits, and from then on decimals are given up instead. An infinite magnitude
        // would never shrink, so it skips the loop.
        while (std::isfinite(magnitude) && magnitude >= 32767) {
            magnitude /= 10;
            if (multiplier > 1000) {
                --exponent;
            } else {
                multiplier *= 10;
            }
        }
        record.SetMultiplier(static_cast<int16_t>(multiplier));
        record.SetDivisor(1);
        record.SetExponent(static_cast<int16_t>(std::clamp(exponent, -32768, 32767)));
    }

    const tstring title = channel->GetTitle(false);
    record.SetText(lf::record::kName, FirstCharacters(title, 31), 31);
    record.SetText(lf::record::kShortName, FirstCharacters(title, 7), 7);
    INumericArray* numeric = plan.array;
    if (IUnit* unit = numeric ? numeric->GetUnit() : nullptr) {
        // The symbol is cut to seven characters before the conversion, because code page 437 has
        // one byte per character whereas UTF-8 may need several.
        record.SetText(lf::record::kUnit, OemText(FirstCharacters(FromUtf8(unit->GetSymbol()), 7)), 7);
    }
    // A negative multiplier turns the order of the limits round.
    const int rawHighest = ValueToRaw(record, highest);
    const int rawLowest = ValueToRaw(record, lowest);
    // The limits go through the same scaling as the samples. Numeric samples are clamped into them
    // on reading, so limits that are too narrow would change values.
    record.SetHighestRaw(static_cast<int16_t>(std::max(rawHighest, rawLowest)));
    record.SetLowestRaw(static_cast<int16_t>(std::min(rawHighest, rawLowest)));
    if (plan.array && plan.count > 0) {
        // Microseconds from the start of the export to the first sample: a start at 1.003 s with
        // the first sample at 1.01 s gives 7000.
        const double offset = RoundToNearest(plan.array->GetSampleTime(static_cast<uint32_t>(plan.first)) - m_startTime);
        record.SetTimeOffset(static_cast<int32_t>(std::clamp(offset, double(INT32_MIN), double(INT32_MAX))));
    }
}

void CDataExporterLD::BuildBeaconRecord(size_t index, CLdChannelRecord& record)
{
    auto* beacon = static_cast<CLogFileReader::CMeasuredBeaconChannel*>(m_channels[index]);
    ChannelPlan& plan = m_plans[index];
    const CLdChannelRecord& source = beacon->GetRecord();
    const CLdSampleView words = beacon->GetSamples();
    const int count = static_cast<int>(words.GetCount());
    const int loggedRate = beacon->GetLoggedRate();
    int first = 0;
    int last = count - 1;
    if (loggedRate > 0) {
        const double rate = loggedRate / m_timeScale;
        const double t0 = source.GetTimeOffset();
        // Word positions count from the source record's time offset. With 10 words per second, no
        // offset and a span from 1.1 s to 1.4 s, words 11 to 14 are taken. An end before the first
        // word gives -1 and so a count of 0. Without a logged rate all words are kept.
        first = static_cast<int>(std::clamp(std::ceil(rate * (m_startTime - t0) / 1000000.0), 0.0, double(INT_MAX)));
        last = static_cast<int>(std::clamp(std::floor(rate * (m_endTime - t0) / 1000000.0), -1.0, double(count - 1)));
    }
    plan.first = first;
    plan.count = std::max(0, last - first + 1);
    record.SetRate(static_cast<int16_t>(loggedRate));
    record.SetSampleCount(plan.count);
    CopyScaling(source, record);
    const tstring title = beacon->GetTitle(true);
    record.SetText(lf::record::kName, FirstCharacters(title, 31), 31);
    record.SetText(lf::record::kShortName, FirstCharacters(title, 7), 7);
    record.SetText(lf::record::kUnit, source.GetText(lf::record::kUnit, 7), 7);
    // Starting values that the first word replaces; without words the highest stays below the
    // lowest.
    int highest = -32767;
    int lowest = 32767;
    for (int i = plan.first; i < plan.first + plan.count; ++i) {
        highest = std::max<int>(highest, words[static_cast<uint32_t>(i)]);
        lowest = std::min<int>(lowest, words[static_cast<uint32_t>(i)]);
    }
    record.SetHighestRaw(static_cast<int16_t>(highest));
    record.SetLowestRaw(static_cast<int16_t>(lowest));
}

void CDataExporterLD::ScanRawWords(ChannelPlan& plan)
{
    const dataarray::RawSampleView* view = RawViewOf(plan.array);
    const uint32_t first = static_cast<uint32_t>(plan.first);
    // The view can end before the planned span: from sample 100 with 50 planned and 120 words in
    // view, rawCount is 20. Comparing first with the view's count beforehand keeps the unsigned
    // subtraction from wrapping.
    plan.rawCount = view && first < view->count ? std::min<uint32_t>(plan.count, view->count - first) : 0;
    // A lowest above the highest stands for an empty range of words.
    plan.rawLowest = 0;
    plan.rawHighest = -1;
    if (plan.rawCount > 0)
        dataarray::RawMinMax(m_words->Words(view->words + first, plan.rawCount), plan.rawCount, plan.rawLowest,
                             plan.rawHighest);
}

void CDataExporterLD::ValidLimits(const ChannelPlan& plan, float& lowest, float& highest)
{
    // Samples still read in place: every one is valid, and the extremes of
    // the values are those of the words.
    if (plan.rawCount > 0) {
        const dataarray::RawSampleView* view = RawViewOf(plan.array);
        // A scaler with a negative factor swaps the two ends, hence the minimum and maximum below.
        // If either end is not finite, the values are searched one by one instead.
        const float a = view->scaler(plan.rawLowest);
        const float b = view->scaler(plan.rawHighest);
        if (std::isfinite(a) && std::isfinite(b)) {
            lowest = std::min(a, b);
            highest = std::max(a, b);
            return;
        }
    }
    // The first finite value replaces both limits, so the caller's zeros do not count as samples;
    // without any finite value they stay as they are.
    bool any = false;
    ForEachValidValue(plan.array, static_cast<uint32_t>(plan.first), static_cast<uint32_t>(plan.count),
                      [&](uint32_t, float value) {
                          if (!std::isfinite(value)) return;
                          lowest = any ? std::min(lowest, value) : value;
                          highest = any ? std::max(highest, value) : value;
                          any = true;
                      });
}

bool CDataExporterLD::BuildSamples(size_t index, const CLdChannelRecord& record, dataarray::ArrayStorage<int16_t>& buffer,
                                   std::span<const int16_t>& samples)
{
    const ChannelPlan& plan = m_plans[index];
    const size_t count = static_cast<size_t>(plan.count);
    if (auto* beacon = dynamic_cast<CLogFileReader::CMeasuredBeaconChannel*>(m_channels[index])) {
        const CLdSampleView words = beacon->GetSamples();
        buffer.resize(count);
        // Beacon words are copied bit for bit, without scaling, so that their tags survive.
        for (size_t i = 0; i < count; ++i) buffer[i] = words[static_cast<uint32_t>(plan.first + i)];
        samples = std::span<const int16_t>(buffer.data(), count);
        return true;
    }
    // A status sample that is not valid gets a raw value outside the
    // record's limits where there is one, so that it reads back as not valid
    // (numeric samples are clamped into the limits when read).
    int16_t invalid = 0;
    // With limits 0 and 1 the invalid value is INT16_MIN. Only limits that span all of the 16-bit
    // range leave it at 0.
    if (record.IsStatus() && record.GetLowestRaw() > INT16_MIN) invalid = INT16_MIN;
    else if (record.IsStatus() && record.GetHighestRaw() < INT16_MAX) invalid = INT16_MAX;
    // The whole buffer is filled beforehand, as the steps below write only samples that are in
    // view or valid; the rest keep this value.
    buffer.assign(count, plan.array ? invalid : 0);
    samples = std::span<const int16_t>(buffer.data(), count);
    if (!plan.array || count == 0) return true;
    // Samples still read in place are encoded straight from the words, and
    // written as they are when encoding gives every word in their range back.
    if (const dataarray::RawSampleView* view = RawViewOf(plan.array)) {
        const uint32_t viewed = plan.rawCount;
        const int16_t* words = viewed > 0 ? m_words->Words(view->words + plan.first, viewed) : nullptr;
        ldexport::CRawRoundTrip& toRaw = m_roundTrips->For(view->scaler, record);
        // Testing the range between the extremes covers all the words at once. If the whole span
        // is in view, the words are passed on without a copy; otherwise the part in view is copied
        // and the remainder keeps the fill. With no words in view neither branch writes anything.
        if (toRaw.KeepsEvery(plan.rawLowest, plan.rawHighest)) {
            if (viewed == count) {
                samples = std::span<const int16_t>(words, count);
                return true;
            }
            std::copy(words, words + viewed, buffer.begin());
        } else {
            for (uint32_t i = 0; i < viewed; ++i) buffer[i] = static_cast<int16_t>(toRaw(words[i]));
        }
        return true;
    }
    const CValueToRaw toRaw(record);
    // The index is relative to the first planned sample, like the buffer, so invalid samples leave
    // their places filled and later ones do not move up.
    ForEachValidValue(plan.array, static_cast<uint32_t>(plan.first), static_cast<uint32_t>(plan.count),
                      [&](uint32_t i, float value) { buffer[i] = static_cast<int16_t>(toRaw(value)); });
    return true;
}

bool CDataExporterLD::Resample(IFloatDataArray* array, double rate, IFloatDataArray** resampled)
{
    IDataTypeRegistry* registry = GetAppContext() ? GetAppContext()->GetDataTypeRegistry() : nullptr;
    IDataType* type = nullptr;
    // On failure the output pointer is not touched and BuildRecord goes on with the array it has.
    // On success the caller takes over one reference.
    if (!registry || !registry->FindType(kFloatTypeName, &type)) return false;
    DataArrayDesc description;
    description.rate = rate;
    description.startTime = array->GetStartTime();
    description.endTime = array->GetEndTime();
    // Rounded to whole samples: 20 per second over 9.98 s is 199.6 and gives 200.
    description.count = static_cast<int32_t>(RoundToNearest(rate * (description.endTime - description.startTime) / 1000000.0));
    description.unit = array->GetUnit();
    IDataArray* created = nullptr;
    type->CreateArray(&description, &created);
    type->Release();
    IFloatDataArray* target = nullptr;
    if (!created || FAILED(created->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&target)))) {
        if (created) created->Release();
        return false;
    }
    // The query has given the target a reference of its own, so the one from the creation can go.
    created->Release();
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    target->GetBuffer(&values, &flags, &count);
    for (uint32_t i = 0; i < count && values && flags; ++i) {
        float value = 0;
        // Each new sample takes what the old array answers for its time. Where there is no answer,
        // it is flagged invalid and set to 0, so that no undefined number is stored.
        flags[i] = array->GetValueAtTime(target->GetSampleTime(i), value) ? 1 : 0;
        values[i] = flags[i] ? value : 0.0f;
    }
    target->SetModified(values, kArrayValuesChanged);
    *resampled = target;
    return true;
}
