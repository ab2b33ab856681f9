/*
 * Counts a channel's samples into the histogram's bins for one lap range, and finds the peaks and
 * value limits its scales need. Setting a range drops the old channels and counts; channels are
 * then looked up on first use and watched for changes. Counting fills the bins for the time
 * window, while the scale calculations run over the whole times of the ranges in the group. Change
 * events do no counting themselves: they flag a recount on the control and repaint. The second
 * trace type splits the main channel's bins further by the bands of a colour channel.
 */
#include "histogram/histo/HistoTrace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/window/CustomControl.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/histo/HistoCounting.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr DWORD kDestroyed = 0x4;
// Subscription masks are event bits added together: 0x4004 is kRangeChanged and kDestroyed.
constexpr DWORD kRangeEvents = 0x4004;
constexpr DWORD kRangeChanged = 0x4000;
constexpr DWORD kChannelEvents = 0x1040C;
// Data changes and destruction only. The gate's values are compared with zero as stored, so its
// descriptor has no effect on the counts.
constexpr DWORD kGateEvents = 0x10004;
constexpr DWORD kDescriptorChanged = 0x400;
constexpr DWORD kDataChanged = 0x10000;

// The data array's values, handed back unchanged when the scope ends.
IUnit* StoredUnit(IFloatDataArray* data)
{
    return data ? data->GetUnit() : nullptr;
}

} // namespace

CHistoTrace::CHistoTrace(CHistoControl* control, const CQualifiedName& channelName)
    : m_control(control), m_channelName(channelName)
{
}

CHistoTrace::~CHistoTrace()
{
    if (m_range) m_range->Unsubscribe(this, 0);
    ForgetChannels();
}

// The same channel may be both counted and used as the gate; it is then unsubscribed once.
void CHistoTrace::ForgetChannels()
{
    if (m_channel) m_channel->Unsubscribe(this, 0);
    if (m_gatingChannel && m_gatingChannel != m_channel) m_gatingChannel->Unsubscribe(this, 0);
    m_channel = nullptr;
    m_gatingChannel = nullptr;
}

// Takes over what the trace shows, not its counts: SetRange empties the bins and looks the
// channels up again. It runs last because the time window is worked out from the control copied
// above.
void CHistoTrace::CopyFrom(CHistoTrace* other)
{
    m_control = other->m_control;
    m_channelName = other->m_channelName;
    m_visible = other->m_visible;
    SetRange(other->m_range, other->m_linkZoom);
}

void CHistoTrace::ResetCounts(size_t bins)
{
    m_sampleCount = 0;
    m_duration = 0;
    m_bins.assign(bins, 0);
}

// Channels are found through the range, so they are forgotten together with it. The link flag has
// to be set before the time window is updated. A null range is allowed and leaves the trace with
// no channel and no bins.
void CHistoTrace::SetRange(CRange* range, bool linkZoom)
{
    if (m_range) m_range->Unsubscribe(this, 0);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeEvents);
    ForgetChannels();
    m_linkZoom = linkZoom;
    ResetCounts(0);
    UpdateTimeWindow();
}

void CHistoTrace::UpdateTimeWindow()
{
    plot::TraceWindow(m_control, m_range, m_linkZoom, &m_start, &m_end);
}

// Looks the channel up on first use and keeps it, subscribed, until ForgetChannels. A failed
// lookup is not remembered, so the next call tries again. A qualified name is searched as
// qualifier, colon, name.
CChannel* CHistoTrace::GetChannel()
{
    if (m_channel || !m_range || !m_channelName.IsValid()) return m_channel;
    tstring name;
    m_channelName.GetName(name);
    if (!m_channelName.GetQualifier().empty()) name = FromUtf8(m_channelName.GetQualifier()) + L":" + name;
    m_channel = m_range->FindChannel(name);
    if (m_channel) m_channel->Subscribe(this, kChannelEvents);
    return m_channel;
}

CChannel* CHistoTrace::GetGatingChannel(const CQualifiedName& gating)
{
    // A channel already found is returned whatever name is passed, so another gating name takes
    // effect only after ForgetChannels, which SetRange calls.
    if (m_gatingChannel) return m_gatingChannel;
    if (!gating.IsValid() || !m_range) return nullptr;
    tstring name;
    gating.GetName(name);
    if (!gating.GetQualifier().empty()) name = FromUtf8(gating.GetQualifier()) + L":" + name;
    m_gatingChannel = m_range->FindChannel(name);
    if (m_gatingChannel) m_gatingChannel->Subscribe(this, kGateEvents);
    return m_gatingChannel;
}

// On success the caller owns a reference to the returned array. The range is a parameter because
// the scale calculations read this trace's channel for other laps too.
bool CHistoTrace::GetChannelData(CRange* range, CChannel* channel, IFloatDataArray** data)
{
    *data = nullptr;
    if (!range || !channel) return false;
    // Data computed on demand must not come back to us as a change.
    const bool observed = channel->IsSubscribed(this, kDataChanged);
    if (observed) channel->Unsubscribe(this, kDataChanged);
    IDataArray* array = nullptr;
    if (channel->GetDataArray(range, &array) == 0 && array)
        array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(data));
    // QueryInterface took its own reference, so the one from GetDataArray is given back whether or
    // not the query succeeded.
    if (array) array->Release();
    if (observed) channel->Subscribe(this, kDataChanged);
    return *data != nullptr;
}

bool CHistoTrace::GetDataArray(IFloatDataArray** data)
{
    return GetChannelData(m_range, GetChannel(), data);
}

bool CHistoTrace::GetGatingData(const CQualifiedName& gating, IFloatDataArray** data)
{
    return GetChannelData(m_range, GetGatingChannel(gating), data);
}

// The unit values are displayed in, from the descriptor. It can differ from the unit of the data
// array, which is why counting works with both.
IUnit* CHistoTrace::GetUnit()
{
    CChannel* channel = GetChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetUnit() : nullptr;
}

tstring CHistoTrace::GetTitle()
{
    if (CChannel* channel = GetChannel()) return channel->GetTitle(true);
    tstring name;
    m_channelName.GetName(name);
    return name;
}

// Adds up in 64 bits and caps the result at INT_MAX, so many full bins cannot overflow it.
int CHistoTrace::GetBinTotal() const
{
    long long total = 0;
    for (int count : m_bins) total += count;
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// Sizes the bins to the axis and starts them at zero, so an axis without bands gives an empty
// vector. The window is passed in, which lets AccumulateBins count the zoomed window and
// CalcRangePeak a whole lap.
void CHistoTrace::CountSamples(IFloatDataArray* data, IFloatDataArray* gate, double start, double end,
                               const CEvenWidthBandAxis& axis, std::vector<int>& bins)
{
    bins.assign(static_cast<size_t>(std::max(0, axis.GetBandCount())), 0);
    if (bins.empty()) return;
    const CUnitConversion display(GetUnit());
    const CUnitConversion stored(StoredUnit(data));
    // A missing unit is passed as a null pointer, not as a conversion around nothing.
    const CBandIndexer indexer(axis, display.GetUnit() ? &display : nullptr, stored.GetUnit() ? &stored : nullptr);
    CountSamplesIntoBins(data, SpanOfWindow(data, start, end), indexer, gate, bins);
}

void CHistoTrace::AccumulateBins(const CEvenWidthBandAxis& axis, const CQualifiedName& gating)
{
    platform::ComPtr<IFloatDataArray> data;
    if (!GetDataArray(&data)) {
        // Without data the bins still match the axis, all zero, with no samples and no duration.
        ResetCounts(static_cast<size_t>(std::max(0, axis.GetBandCount())));
        return;
    }
    platform::ComPtr<IFloatDataArray> gate;
    if (gating.IsValid()) GetGatingData(gating, &gate);
    const SampleSpan span = SpanOfWindow(data.Get(), m_start, m_end);
    // The sample count is taken from the window before gating, so percentages are shares of the
    // whole window. Times are in microseconds and the duration in seconds.
    SetWindowCounts(span.Count(), (m_end - m_start) / 1e6);
    CountSamples(data.Get(), gate.Get(), m_start, m_end, axis, m_bins);
}

// Without a group the trace's own range is used alone. The filter applies only if some range
// passes IsTrusted: with one such range of three only that one is returned, with none all three
// are, so the scale is not left without laps.
std::vector<CRange*> CHistoTrace::ScaleRanges(bool trustedOnly) const
{
    std::vector<CRange*> ranges;
    CRangeGroup* group = m_range ? m_range->GetRangeGroup() : nullptr;
    if (!group) {
        if (m_range) ranges.push_back(m_range);
        return ranges;
    }
    const std::vector<CRange*>& all = group->GetRanges();
    const bool anyTrusted = std::any_of(all.begin(), all.end(), [](CRange* r) { return r && r->IsTrusted(); });
    for (CRange* range : all) {
        if (range && (!trustedOnly || !anyTrusted || range->IsTrusted())) ranges.push_back(range);
    }
    return ranges;
}

// Raises the three maxima where this range exceeds them, so they may come from different laps. A
// peak of 50 in 200 samples over 80 seconds gives 25 percent and 20 seconds.
void CHistoTrace::CalcRangePeak(CRange* range, CChannel* gateChannel, const CEvenWidthBandAxis& axis, double* count,
                                double* percent, double* time)
{
    platform::ComPtr<IFloatDataArray> data;
    if (!GetChannelData(range, GetChannel(), &data)) return;
    platform::ComPtr<IFloatDataArray> gate;
    if (gateChannel) GetChannelData(range, gateChannel, &gate);
    const double start = range->GetStartTime(), end = range->GetEndTime();
    const int samples = SpanOfWindow(data.Get(), start, end).Count();
    const double seconds = (end - start) / 1e6;
    std::vector<int> bins;
    CountSamples(data.Get(), gate.Get(), start, end, axis, bins);
    // max_element must not be dereferenced for an empty vector, which an axis without bands
    // produces.
    const double peak = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
    const double share = samples < 1 ? 0.0 : peak * 100 / samples;
    *count = std::max(*count, peak);
    *percent = std::max(*percent, share);
    *time = std::max(*time, share * seconds / 100);
}

void CHistoTrace::CalcPeakValues(const CEvenWidthBandAxis& axis, double* count, double* percent, double* time,
                                 bool trustedOnly, const CQualifiedName& gating)
{
    *count = *percent = *time = 0;
    if (!m_range || !GetChannel()) return;
    CChannel* gate = gating.IsValid() ? GetGatingChannel(gating) : nullptr;
    // The maxima start at zero and collect over all the chosen laps, so the results stay 0 if no
    // lap has data.
    for (CRange* range : ScaleRanges(trustedOnly)) CalcRangePeak(range, gate, axis, count, percent, time);
}

// Widens min and max by the finite, gated-in values of one range. False means no data could be
// read; true with both left unchanged means no value qualified.
bool CHistoTrace::ScanRangeData(CRange* range, double* min, double* max, CChannel* gateChannel)
{
    platform::ComPtr<IFloatDataArray> data;
    if (!GetChannelData(range, GetChannel(), &data)) return false;
    platform::ComPtr<IFloatDataArray> gate;
    if (gateChannel) GetChannelData(range, gateChannel, &gate);
    // Times stay in double: a multi-hour log's microseconds do not fit a float.
    const SampleSpan span = SpanOfWindow(data.Get(), range->GetStartTime(), range->GetEndTime());
    double lo = DBL_MAX, hi = -DBL_MAX;
    {
        CSampleBlockReader<float> reader(data.Get());
        ForEachValidSample(reader, span, [&](uint32_t i, float value) {
            if (!std::isfinite(value)) return;
            if (gate) {
                float open = 0;
                // A sample counts only where the gate has a value above zero at the same time; no
                // value there means closed.
                if (!gate->GetValueAtTime(data->GetSampleTime(i), open) || open <= 0) return;
            }
            lo = std::min(lo, static_cast<double>(value));
            hi = std::max(hi, static_cast<double>(value));
        });
    }
    // The start values are still in place, so nothing was seen, and they must not go through the
    // unit conversion.
    if (lo > hi) return true;
    IUnit* stored = StoredUnit(data.Get());
    IUnit* display = GetUnit();
    // Only the two limits are converted, by way of SI, and not each sample. Units that are the
    // same object need no conversion.
    if (stored && display && stored != display) {
        lo = display->FromSI(stored->ToSI(static_cast<float>(lo)));
        hi = display->FromSI(stored->ToSI(static_cast<float>(hi)));
    }
    *min = std::min(*min, lo);
    *max = std::max(*max, hi);
    return true;
}

// True does not promise data: if no sample qualified, min stays at DBL_MAX and max at -DBL_MAX.
// CalcValueRange therefore also checks that min does not exceed max.
bool CHistoTrace::CalcDataRange(double* min, double* max, bool trustedOnly, const CQualifiedName& gating)
{
    *min = *max = 0;
    if (!m_range || !GetChannel()) return false;
    *min = DBL_MAX;
    *max = -DBL_MAX;
    CChannel* gate = gating.IsValid() ? GetGatingChannel(gating) : nullptr;
    for (CRange* range : ScaleRanges(trustedOnly)) ScanRangeData(range, min, max, gate);
    return true;
}

// Prefers the channel's own display range if asked to, and needs no scan when both ends are given.
// If neither source gives limits, both results are 0 and it returns false.
bool CHistoTrace::CalcValueRange(double* min, double* max, bool channelScale, bool trustedOnly,
                                 const CQualifiedName& gating)
{
    double dataMin = 0, dataMax = 0;
    if (channelScale) {
        float lo = 0, hi = 0;
        int flags = 0;
        const bool both = GetChannelDisplayRange(GetChannel(), &lo, &hi, &flags);
        if (both) {
            *min = lo;
            *max = hi;
            return true;
        }
        // A single given end is combined with the data: flag 4 takes the low end, flag 8 the high
        // one. With flag 4, a low of 0 and data from 12 to 95, the result is 0 to 95.
        if (CalcDataRange(&dataMin, &dataMax, trustedOnly, gating) && dataMin <= dataMax) {
            *min = (flags & 4) ? lo : dataMin;
            *max = (flags & 8) ? hi : dataMax;
            return true;
        }
    } else if (CalcDataRange(&dataMin, &dataMax, trustedOnly, gating) && dataMin <= dataMax) {
        *min = dataMin;
        *max = dataMax;
        return true;
    }
    *min = *max = 0;
    return false;
}

COLORREF CHistoTrace::GetColor(int output)
{
    return plot::MainTraceColor(m_control, GetChannel(), output);
}

// Event bits are read according to the kind of subject that sent them. The counts stay as they are
// until the control carries out the recount flagged at the end.
void CHistoTrace::OnNotify(ISubject* subject, DWORD events)
{
    bool changed = false;
    if (subject->GetTypeId() == kChannelSubjectType) {
        if (events & kDestroyed) {
            // Which of the two goes is not told: forget both.
            m_channel = nullptr;
            m_gatingChannel = nullptr;
            changed = true;
        }
        changed = changed || (events & (kDescriptorChanged | kDataChanged)) != 0;
    } else if (subject->GetTypeId() == kRangeSubjectType) {
        if (events & kDestroyed) {
            // Runs before the range pointer is cleared, so the channels found through it stop
            // reporting to this trace.
            ForgetChannels();
            m_range = nullptr;
            changed = true;
        }
        changed = changed || (events & kRangeChanged) != 0;
    }
    if (changed && m_control) {
        m_control->AddUpdateFlags(kHistoRecount);
        m_control->Invalidate();
    }
}

// Takes the main trace's channel name; the range to look it up in comes later through SetRange.
CHistoOverlayTrace::CHistoOverlayTrace(CHistoControl* control, CHistoTrace* main)
    : CHistoTrace(control, main->GetChannelName()), m_main(main)
{
}

COLORREF CHistoOverlayTrace::GetColor(int output)
{
    return plot::OverlayTraceColor(GetControl(), plot::RangePort::Overlay, GetRange(), output);
}

COLORREF CHistoRefTrace::GetColor(int output)
{
    return plot::OverlayTraceColor(GetControl(), plot::RangePort::Reference, GetRange(), output);
}

// The base class gets the colour channel's name, so GetChannel, GetUnit and GetDataArray mean the
// colour channel here. The channel being binned is reached through m_main.
CHistoSecondTrace::CHistoSecondTrace(CHistoControl* control, const CQualifiedName& colorChannel, CHistoTrace* main)
    : CHistoTrace(control, colorChannel), m_main(main)
{
}

// Places each sample of the main channel in a bin, then in the colour band found at the sample's
// time. A sample in bin 3 and band 1 raises both counts[3] and m_colorBins[3][1].
void CHistoSecondTrace::AccumulateColorBins(const CEvenWidthBandAxis& binAxis, const CEvenWidthBandAxis& colorAxis,
                                            const CQualifiedName& gating)
{
    const size_t n = static_cast<size_t>(std::max(0, binAxis.GetBandCount()));
    const size_t m = static_cast<size_t>(std::max(0, colorAxis.GetBandCount()));
    // Emptied before the early returns, so a missing channel or missing data leaves zeros and not
    // the previous counts.
    ResetCounts(n);
    m_colorBins.assign(n, std::vector<int>(m, 0));
    if (n == 0 || !GetChannel()) return;
    platform::ComPtr<IFloatDataArray> data, colors, gate;
    if (!m_main->GetDataArray(&data) || !GetDataArray(&colors)) return;
    if (gating.IsValid()) GetGatingData(gating, &gate);
    const CUnitConversion mainDisplay(m_main->GetUnit()), mainStored(StoredUnit(data.Get()));
    const CUnitConversion colorDisplay(GetUnit()), colorStored(StoredUnit(colors.Get()));
    auto unit = [](const CUnitConversion& u) -> const IUnitConversion* { return u.GetUnit() ? &u : nullptr; };
    const CBandIndexer bins(binAxis, unit(mainDisplay), unit(mainStored));
    const CBandIndexer bands(colorAxis, unit(colorDisplay), unit(colorStored));
    const SampleSpan span = SpanOfWindow(data.Get(), GetWindowStart(), GetWindowEnd());
    SetWindowCounts(span.Count(), (GetWindowEnd() - GetWindowStart()) / 1e6);
    std::vector<int>& counts = Bins();
    CSampleBlockReader<float> reader(data.Get());
    ForEachValidSample(reader, span, [&](uint32_t i, float value) {
        // The colour and gate values are fetched by time, not by index, so those channels need not
        // share the main channel's sampling.
        const double time = data->GetSampleTime(i);
        if (gate) {
            float open = 0;
            if (!gate->GetValueAtTime(time, open) || open <= 0) return;
        }
        const int b = bins.GetBandIndex(value);
        if (b < 0 || b >= static_cast<int>(n)) return;
        // Counted before the colour is looked up: a sample with no colour value, or one outside
        // the bands, is still in its bin. The colour counts of a bin can thus add up to less than
        // the bin.
        ++counts[b];
        float color = 0;
        if (m == 0 || !colors->GetValueAtTime(time, color)) return;
        const int c = bands.GetBandIndex(color);
        if (c >= 0 && c < static_cast<int>(m)) ++m_colorBins[b][c];
    });
}
