// The channels of a logged-data file's records: they keep a copy of their
// record and load their samples from the data source's mapping of the file
// when their data array is first asked for.
#include "data/ldfile/LogFileReader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "DataMessages.h"
#include "core/NumberHelpers.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/DataArrays.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IDataType.h"
#include "data/ldfile/LdBeaconStream.h"
#include "data/ldfile/LdFileView.h"
#include "data/ldfile/LdSampleScaling.h"

namespace vxlver0 {

namespace {

// The channel's samples inside its source's mapping; empty when the mapping
// cannot be had or the samples do not lie inside it.
CLdSampleView MappedSamples(CChannel& channel, uint32_t offset, int32_t count)
{
    // A count of zero or less is refused before the cast below, which would turn a negative count
    // into a huge unsigned one.
    CDataSource* source = channel.GetDataSource();
    if (!source || count <= 0) return {};
    const CLdFileView view(source->GetMappedFile(), source->GetMappedSize());
    return view.GetSamples(offset, static_cast<uint32_t>(count));
}

// Widened at once: rates and sample times are worked out in double, so that
// a 16-bit rate divided by the scale of a fixed-up clock gives 10.24, not
// the single-precision 10.2399998.
double TimeScaleOf(CChannel& channel)
{
    CDataSource* source = channel.GetDataSource();
    // Without a source the scale is 1.0, so the logged rate stands as it is.
    return source ? static_cast<double>(source->GetTimeScale()) : 1.0;
}

// The logged rate divided by the clock's scale: a rate of 100 at a scale of 2.0 becomes 50. A
// scale that is zero, negative or not a number gives 0.0, so there is no division by zero.
double EffectiveRate(const CLdChannelRecord& record, double timeScale)
{
    return timeScale > 0 ? static_cast<double>(record.GetRate()) / timeScale : 0.0;
}

tstring SourcePath(CChannel& channel)
{
    CDataSource* source = channel.GetDataSource();
    return source ? source->GetPath() : tstring();
}

// The description of a measured channel's array; false (with a warning)
// for a rate that cannot place the samples in time.
bool DescribeArray(CChannel& channel, const CLdChannelRecord& record, DataArrayDesc& description)
{
    const double timeScale = TimeScaleOf(channel);
    // The scale's test is written as a negation so that a NaN is refused too.
    if (record.GetRate() <= 0 || !(timeScale > 0)) {
        LogDataMessage(LogLevel::Warning, IDS_INVALID_SAMPLE_RATE, SourcePath(channel).c_str(),
                       static_cast<int>(record.GetRate()), channel.GetTitle(false).c_str());
        return false;
    }
    description.rate = EffectiveRate(record, timeScale);
    description.count = record.GetSampleCount();
    description.decimalPlaces = channel.GetDescriptor()->GetDisplayDPS();
    // Without a layer, start and end keep the values the description was built with, and the
    // record's offset is still added to both.
    if (CDataLayer* layer = channel.GetLayer()) layer->GetTimeRange(description.startTime, description.endTime);
    // Both ends move by the same offset, so the span shifts but keeps its length.
    description.startTime += record.GetTimeOffset();
    description.endTime += record.GetTimeOffset();
    return true;
}

// The data type hands the array back through the out parameter. It stays null when there is no
// type, so callers must test it, and a non-null result is a reference that they release or keep.
IDataArray* CreateArray(CChannel& channel, const DataArrayDesc& description)
{
    IDataType* type = channel.GetDescriptor()->GetDataType();
    IDataArray* array = nullptr;
    if (type) type->CreateArray(&description, &array);
    return array;
}

// A float or integer array that reads the samples where they lie in the
// mapping; null when the data type makes another kind of array. The view
// takes the block's scaling, or for an integer array the one given.
IDataArray* CreateViewingArray(CChannel& channel, DataArrayDesc description, const RawSampleBlock& block,
                               const dataarray::CRawIntScaler* bit = nullptr)
{
    CDataSource* source = channel.GetDataSource();
    if (!source) return nullptr;
    // The array is asked for with no samples of its own, because it is to read the mapping. The
    // description was passed by value, so the caller's copy keeps the full count for a later
    // CreateArray.
    description.count = 0;
    IDataArray* array = CreateArray(channel, description);
    bool viewing = false;
    // A bit scaler rules out the float branch. A float array made for a bit channel then fails the
    // integer cast as well and is released below.
    if (auto* floats = dynamic_cast<CFloatDataArray*>(array); floats && !bit) {
        viewing = floats->ViewRawSamples(block, source->GetMappingOwner());
    } else if (auto* integers = dynamic_cast<CIntDataArray*>(array)) {
        viewing = integers->ViewRawSamples(block.samples, block.count, bit ? *bit : dataarray::CRawIntScaler(block),
                                           source->GetMappingOwner());
    }
    if (viewing) return array;
    // An array that cannot view the samples is given up here, so that null tells the caller to
    // make a decoding array instead.
    if (array) array->Release();
    return nullptr;
}

// Names the array's own type when there is an array, and the descriptor's type otherwise. It reads
// the array, so it has to run before the array is released, and without an array it needs a
// descriptor.
void ReportUnknownType(CChannel& channel, IDataArray* array)
{
    IDataType* type = array ? array->GetDataType() : channel.GetDescriptor()->GetDataType();
    LogDataMessage(LogLevel::Error, IDS_UNKNOWN_DATA_TYPE, SourcePath(channel).c_str(),
                   type && type->GetDisplayName() ? type->GetDisplayName() : L"");
}

// The descriptor's interpolation and decimals, applied on every request so
// that later changes of the descriptor reach the array.
void ApplyDescriptor(CChannel& channel, IDataArray* array)
{
    // The query adds a reference, which is released at the end. An array that is not numeric is
    // left as it is.
    INumericArray* numeric = nullptr;
    if (!array || FAILED(array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))) || !numeric)
        return;
    numeric->SetInterpolation(channel.GetDescriptor()->GetInterpolationMode());
    numeric->SetDecimalPlaces(channel.GetDescriptor()->GetDisplayDPS());
    numeric->Release();
}

// The channel keeps its own reference and the caller gets another, which it must release. With no
// place to put the array, just the status is returned; with a place but no array the result is -1.
int HandOut(CChannel& channel, IDataArray* array, IDataArray** out)
{
    if (!out) return channel.GetStatus();
    *out = array;
    if (array) array->AddRef();
    return array ? channel.GetStatus() : -1;
}

// Tells an array that already reads the mapping from one that still has to be filled with
// SetRawSamples. Null counts as not viewing.
bool IsViewing(IDataArray* array)
{
    auto* floats = dynamic_cast<CFloatDataArray*>(array);
    auto* integers = dynamic_cast<CIntDataArray*>(array);
    return (floats && floats->GetRawView()) || (integers && integers->GetRawView());
}

}  // namespace

// CMeasuredChannel

CLogFileReader::CMeasuredChannel::CMeasuredChannel(CChannelDescriptor* descriptor, const CLdChannelRecord& record,
                                                   const std::string& unitText)
    : CChannel(descriptor), m_record(record), m_unitText(unitText)
{
    // Without a descriptor or samples the channel starts out invalid, and GetDataArray refuses it
    // before touching the mapping.
    m_status = descriptor && record.GetSampleCount() > 0 ? kChannelValid : kChannelInvalid;
}

CLogFileReader::CMeasuredChannel::~CMeasuredChannel()
{
    // Drops the channel's own reference. Callers that were handed the array hold references of
    // their own, so it can outlive the channel.
    if (m_array) m_array->Release();
}

CLdSampleView CLogFileReader::CMeasuredChannel::GetSamples()
{
    return MappedSamples(*this, m_record.GetDataOffset(), m_record.GetSampleCount());
}

int CLogFileReader::CMeasuredChannel::RawToInteger(int16_t raw) const
{
    int32_t value = 0;
    // A raw value that cannot be converted comes back as 0, which the caller cannot tell from a
    // real zero.
    return ::RawToInteger(m_record, raw, value) ? value : 0;
}

// The block just points at the words and carries the record's limits and scaling with them. The
// words must therefore stay in place for as long as anything reads through the block.
RawSampleBlock CLogFileReader::CMeasuredChannel::GetRawBlock(const int16_t* words, uint32_t count) const
{
    RawSampleBlock block;
    block.samples = words;
    block.minimum = static_cast<int16_t>(m_record.GetLowestRaw());
    block.maximum = static_cast<int16_t>(m_record.GetHighestRaw());
    block.count = count;
    block.decimalExponent = m_record.GetExponent();
    block.multiplier = m_record.GetMultiplier();
    block.divisor = m_record.GetDivisor();
    block.offset = m_record.GetOffset();
    return block;
}

double CLogFileReader::CMeasuredChannel::GetRate()
{
    return EffectiveRate(m_record, TimeScaleOf(*this));
}

// The array is built on the first request and kept. Each failure while building sets the status to
// invalid, so the next request ends with -1 and neither builds nor logs again while that status
// stands. The range argument is not used.
int CLogFileReader::CMeasuredChannel::GetDataArray(CRange*, IDataArray** array)
{
    // Cleared first, so that each early return leaves the caller with null and not with a stale
    // pointer.
    if (array) *array = nullptr;
    if (!m_descriptor || m_record.GetSampleCount() <= 0) {
        SetStatus(kChannelInvalid);
        return -1;
    }
    if (!m_array && GetStatus() == kChannelValid) {
        DataArrayDesc description;
        if (!DescribeArray(*this, m_record, description)) {
            SetStatus(kChannelInvalid);
            return -1;
        }
        // A descriptor without a quantity leaves the description's unit as it was built.
        if (IQuantity* quantity = m_descriptor->GetQuantity()) description.unit = quantity->FindUnit(m_unitText);
        // The divisor is checked before the samples are fetched, so a record with unusable scaling
        // gets its own message and not the one about missing data.
        if (m_record.GetDivisor() == 0) {
            LogDataMessage(LogLevel::Warning, IDS_INVALID_SCALING, SourcePath(*this).c_str(), GetTitle(false).c_str());
            SetStatus(kChannelInvalid);
            return -1;
        }
        const CLdSampleView samples = GetSamples();
        if (samples.IsEmpty()) {
            LogDataMessage(LogLevel::Warning, L"%1!s!: Missing data (truncated file ?) for log entry id=%2!s!.",
                           SourcePath(*this).c_str(), GetTitle(false).c_str());
            SetStatus(kChannelInvalid);
            return -1;
        }
        // The samples are converted straight from the mapping unless they
        // start at an odd offset of the file.
        std::vector<int16_t> aligned;
        const int16_t* words = samples.GetAlignedWords();
        if (!words) {
            // This copy dies when the method returns, so no array may keep a pointer into it. That
            // is why a viewing array is tried below just when the copy is empty.
            aligned.resize(samples.GetCount());
            samples.CopyTo(aligned.data());
            words = aligned.data();
        }
        const RawSampleBlock block = GetRawBlock(words, samples.GetCount());
        // Aligned words are read in place; a copy is decoded at once.
        m_array = aligned.empty() ? CreateViewingArray(*this, description, block) : nullptr;
        // At this point the array can only be a viewing one or null, so the statistics are given
        // to a float view and not to an array decoded from a copy.
        if (auto* floats = dynamic_cast<CFloatDataArray*>(m_array); floats && m_statistics)
            floats->SetWholeStatistics(*m_statistics);
        // Reached for copied samples and for data types whose arrays cannot view. The description
        // still has the full count here.
        if (!m_array) m_array = CreateArray(*this, description);
        // A viewing array has its samples already; just the others are filled from the block, and
        // a refusal counts as an unknown type.
        if (!m_array || (!IsViewing(m_array) && !m_array->SetRawSamples(block))) {
            ReportUnknownType(*this, m_array);
            if (m_array) m_array->Release();
            m_array = nullptr;
            SetStatus(kChannelInvalid);
            return -1;
        }
    }
    // Still null when the status was not valid on entry, for instance after an earlier failed
    // attempt.
    if (!m_array) return -1;
    ApplyDescriptor(*this, m_array);
    return HandOut(*this, m_array, array);
}

// CMeasuredBitChannel

CLogFileReader::CMeasuredBitChannel::CMeasuredBitChannel(CChannelDescriptor* descriptor, const CLdChannelRecord& record,
                                                         bool everySampleValid)
    : CBitChannel(descriptor), m_record(record), m_everySampleValid(everySampleValid)
{
    m_status = descriptor && record.GetSampleCount() > 0 ? kChannelValid : kChannelInvalid;
}

CLogFileReader::CMeasuredBitChannel::~CMeasuredBitChannel()
{
    if (m_array) m_array->Release();
}

CLdSampleView CLogFileReader::CMeasuredBitChannel::GetSamples()
{
    return MappedSamples(*this, m_record.GetDataOffset(), m_record.GetSampleCount());
}

double CLogFileReader::CMeasuredBitChannel::GetRate()
{
    return EffectiveRate(m_record, TimeScaleOf(*this));
}

// The answer is worked out once and remembered. The flag is cleared before the scan, so samples
// that cannot be had give false for good. A highest raw value of 0 answers false without reading.
// With mask 4, the words 1 and 6 give 0 and 4, and the scan stops at the second.
bool CLogFileReader::CMeasuredBitChannel::IsActive()
{
    if (m_notScanned) {
        m_notScanned = false;
        if (m_record.GetHighestRaw() != 0) {
            const CLdSampleView samples = GetSamples();
            const uint16_t mask = m_record.GetMask();
            for (uint32_t i = 0; i < samples.GetCount() && !m_active; ++i) m_active = (samples.GetWord(i) & mask) != 0;
        }
    }
    return m_active;
}

// Works like the measured channel's method, but a bit scaler takes the place of the record's
// scaling, so the divisor plays no part and is not checked.
int CLogFileReader::CMeasuredBitChannel::GetDataArray(CRange*, IDataArray** array)
{
    if (array) *array = nullptr;
    if (!m_descriptor || m_record.GetSampleCount() <= 0) {
        SetStatus(kChannelInvalid);
        return -1;
    }
    if (!m_array && GetStatus() == kChannelValid) {
        DataArrayDesc description;
        if (!DescribeArray(*this, m_record, description)) {
            SetStatus(kChannelInvalid);
            return -1;
        }
        if (IQuantity* quantity = m_descriptor->GetQuantity()) description.unit = quantity->FindUnit("");
        const CLdSampleView samples = GetSamples();
        // When every sample counts as valid, the limits are the whole 16-bit range, which no word
        // can leave. Otherwise the record's lowest and highest raw values are the limits.
        const auto bit = m_everySampleValid
                             ? dataarray::CRawIntScaler::Bit(m_record.GetMask(), INT16_MIN, INT16_MAX)
                             : dataarray::CRawIntScaler::Bit(m_record.GetMask(), m_record.GetLowestRaw(),
                                                             m_record.GetHighestRaw());
        // Aligned words are read in place: the bit and the validity come
        // from each word on request.
        if (const int16_t* words = samples.IsEmpty() ? nullptr : samples.GetAlignedWords()) {
            // Just the words and their count are set, since the view takes its scaling from the
            // bit scaler and not from the block.
            RawSampleBlock block;
            block.samples = words;
            block.count = samples.GetCount();
            m_array = CreateViewingArray(*this, description, block, &bit);
        }
        // Used for words at an odd offset and for arrays that cannot view. Empty samples also end
        // here and give null, which makes the channel invalid.
        if (!m_array) m_array = DecodeBits(samples, description, bit);
        if (!m_array) {
            SetStatus(kChannelInvalid);
            return -1;
        }
    }
    // An invalid channel arrives here with no array: ApplyDescriptor then does nothing, and
    // HandOut returns -1 if the caller gave a place for the array.
    ApplyDescriptor(*this, m_array);
    return HandOut(*this, m_array, array);
}

// Returns an array filled from a copy of the samples, as a reference the caller owns, or null when
// there are no samples or the array is not an integer one.
IDataArray* CLogFileReader::CMeasuredBitChannel::DecodeBits(const CLdSampleView& samples,
                                                            const DataArrayDesc& description,
                                                            const dataarray::CRawIntScaler& bit)
{
    IDataArray* created = samples.IsEmpty() ? nullptr : CreateArray(*this, description);
    IIntDataArray* integers = nullptr;
    if (!created || FAILED(created->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&integers)))) {
        if (created) created->Release();
        return nullptr;
    }
    int32_t* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    integers->GetBuffer(&values, &flags, &count);
    std::vector<int16_t> aligned(samples.GetCount());
    samples.CopyTo(aligned.data());
    // The smaller of the two counts is decoded, so neither the array's buffer nor the copy is
    // overrun.
    if (values && flags) bit.Decode(aligned.data(), std::min<size_t>(count, aligned.size()), values, flags);
    // The values were written straight into the buffer, so the array has to be told that they
    // changed.
    integers->SetModified(values, kArrayValuesChanged);
    // Ends the queried reference; the one from CreateArray passes to the caller.
    integers->Release();
    return created;
}

// CMeasuredBeaconChannel

CLogFileReader::CMeasuredBeaconChannel::CMeasuredBeaconChannel(CChannelDescriptor* descriptor,
                                                               const CLdChannelRecord& record)
    : CChannel(descriptor),
      m_record(record),
      m_dataOffset(record.GetDataOffset()),
      m_rate(record.GetRate()),
      m_count(record.GetSampleCount() > 0 ? static_cast<uint32_t>(record.GetSampleCount()) : 0)
{
    m_status = descriptor && record.GetSampleCount() > 0 ? kChannelValid : kChannelInvalid;
    m_enabled = false;
}

CLogFileReader::CMeasuredBeaconChannel::~CMeasuredBeaconChannel()
{
    if (m_array) m_array->Release();
}

CLdSampleView CLogFileReader::CMeasuredBeaconChannel::GetSamples()
{
    return MappedSamples(*this, m_dataOffset, static_cast<int32_t>(m_count));
}

// Replaces the rate when the stream's duration differs from the log's, both in microseconds, so
// that count + 1 periods fill the log. With 100 samples at rate 10 the stream lasts 10,000,000;
// for a log of 20,000,000 the rate becomes 101 / 20 = 5.05, rounded to 5. It has to run before the
// first GetDataArray, which reads the rate while decoding; an array already built does not change.
void CLogFileReader::CMeasuredBeaconChannel::FixRate(double logDuration)
{
    if (!(logDuration > 0)) return;
    // A rate that is not positive gives -1, which cannot match a positive duration, so such a rate
    // is replaced.
    const double own = m_rate > 0 ? m_count * 1000000.0 / m_rate : -1.0;
    if (std::fabs(own - logDuration) < 1e-6) return;
    const double rate = RoundToNearest((m_count + 1.0) * 1000000.0 / logDuration);
    // The cap is applied before the cast, so a very short log cannot push the value beyond what an
    // int32_t holds. Just the member changes; the record keeps the rate it was read with.
    m_rate = rate > 32767 ? 32767 : static_cast<int32_t>(rate);
    LogDataMessage(LogLevel::Warning, IDS_LOG_RATE_FIXUP, SourcePath(*this).c_str(), GetTitle(true).c_str());
}

int CLogFileReader::CMeasuredBeaconChannel::GetDataArray(CRange*, IDataArray** array)
{
    if (array) *array = nullptr;
    if (!m_descriptor || m_count == 0) {
        SetStatus(kChannelInvalid);
        return -1;
    }
    if (!m_array && GetStatus() == kChannelValid) {
        // The stream is decoded before an array exists, so a failure here has nothing to release.
        std::vector<LdBeacon> decoded;
        if (!DecodeBeaconStream(GetSamples(), m_rate, TimeScaleOf(*this), decoded)) {
            LogDataMessage(LogLevel::Warning, IDS_INVALID_SAMPLE_RATE, SourcePath(*this).c_str(),
                           static_cast<int>(m_rate), GetTitle(false).c_str());
            SetStatus(kChannelInvalid);
            return -1;
        }
        // No rate or count is set, as each beacon is placed by its own time.
        DataArrayDesc description;
        if (CDataLayer* layer = GetLayer()) layer->GetTimeRange(description.startTime, description.endTime);
        description.startTime += m_record.GetTimeOffset();
        description.endTime += m_record.GetTimeOffset();
        IDataArray* created = CreateArray(*this, description);
        IBeaconDataArray* beacons = nullptr;
        if (!created || FAILED(created->QueryInterface(__uuidof(IBeaconDataArray), reinterpret_cast<void**>(&beacons)))) {
            // The report reads the type of the created array, so it comes before the release.
            ReportUnknownType(*this, created);
            if (created) created->Release();
            SetStatus(kChannelInvalid);
            return -1;
        }
        for (const LdBeacon& beacon : decoded) beacons->SetValueAtTime(beacon.time, BeaconPair{beacon.count, beacon.id});
        beacons->Release();
        // The reference from CreateArray becomes the channel's own, which the destructor releases.
        m_array = created;
    }
    return HandOut(*this, m_array, array);
}

}  // namespace vxlver0
