/*
 * Connects a channel name and a range to samples and to axis limits. The channel is looked up in
 * the range at the first request, and its sample array is fetched from it later; both are kept
 * until the name, the range or a notification makes them stale. A notification that matters drops
 * the kept data and flags the control for a rebuild, and the next request fetches again. Axis
 * limits come from the channel, from manual values or from statistics over the range and its
 * group.
 */
#include "scatter/data/PlotData.h"

#include <cfloat>
#include <cmath>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/RangeList.h"
#include "interfaces/notify/SubjectTypes.h"
#include "tdgraph/control/GraphControl.h"

namespace scatter {

bool IsSameChannelName(const tstring& a, const tstring& b)
{
    return IsSameName(ToUtf8(a), ToUtf8(b));
}

// Gives an empty string for a name that cannot be parsed as a qualified name.
tstring ChannelNamePart(const tstring& name)
{
    CQualifiedName qualified;
    tstring part;
    if (!qualified.SetW(name) || !qualified.GetName(part)) return tstring();
    return part;
}

// Both units must exist. 100 km/h becomes 27.78 m/s and then about 62.1 mph.
float ConvertThroughSI(float value, IUnit* from, IUnit* to)
{
    return to->FromSI(from->ToSI(value));
}

} // namespace scatter

using namespace scatter;

namespace {

IUnit* ArrayUnit(IFloatDataArray* array)
{
    return array ? array->GetUnit() : nullptr;
}

} // namespace

CPlotData::CPlotData(CGraphControl* control, const tstring& name) : m_control(control), m_name(name) {}

// Clearing the range also ends the subscriptions and releases the array, so no subject is left
// notifying a destroyed object.
CPlotData::~CPlotData()
{
    SetRange(nullptr);
}

void CPlotData::ForgetChannel()
{
    // The channel is not owned, so only the subscription is undone; the flags must match those in
    // GetChannel.
    if (m_channel) m_channel->Unsubscribe(this, kChannelGoing | kChannelChanged | kChannelSettingsChanged | kChannelDataChanged);
    m_channel = nullptr;
}

void CPlotData::ForgetData()
{
    if (m_data) m_data->Release();
    m_data = nullptr;
}

void CPlotData::SetChannelName(const tstring& name)
{
    // Going to or from an empty name counts as a change whatever the name comparison says. With an
    // equal name the channel stays and only the samples are dropped.
    if (!IsSameChannelName(name, m_name) || name.empty() != m_name.empty()) {
        m_name = name;
        ForgetChannel();
    }
    ForgetData();
}

void CPlotData::SetRange(CRange* range)
{
    if (m_range) m_range->Unsubscribe(this, kRangeGoing | kRangeChanged);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeGoing | kRangeChanged);
    // The channel was found in the previous range, so it must be looked up again in the new one.
    ForgetChannel();
    ForgetData();
}

CChannel* CPlotData::GetChannel()
{
    // A failed lookup is not remembered: the next call searches again.
    if (m_channel || !m_range || m_name.empty()) return m_channel;
    m_channel = m_range->FindChannel(m_name);
    if (m_channel) m_channel->Subscribe(this, kChannelGoing | kChannelChanged | kChannelSettingsChanged | kChannelDataChanged);
    return m_channel;
}

CChannelDescriptor* CPlotData::GetDescriptor()
{
    CChannel* channel = GetChannel();
    return channel ? channel->GetDescriptor() : nullptr;
}

IUnit* CPlotData::GetUnit()
{
    CChannelDescriptor* descriptor = GetDescriptor();
    return descriptor ? descriptor->GetUnit() : nullptr;
}

IFloatDataArray* CPlotData::GetDataArray()
{
    if (m_data) return m_data;
    CChannel* channel = GetChannel();
    if (!channel) return nullptr;
    // Work the channel does while producing its samples must not come back
    // here as a change.
    channel->Unsubscribe(this, kChannelDataChanged);
    IDataArray* array = nullptr;
    if (channel->GetDataArray(m_range, &array) >= 0 && array) {
        IFloatDataArray* floats = nullptr;
        // m_data keeps the reference that QueryInterface adds; the one from the channel is
        // released below whether or not the array holds floats.
        if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) m_data = floats;
    }
    if (array) array->Release();
    // Subscribes again after a failure too, or later sample changes would go unnoticed.
    channel->Subscribe(this, kChannelDataChanged);
    return m_data;
}

// Gives the lowest and highest sample in the descriptor's unit, over the whole group if the range
// has one. Ranges holding 3 to 8 and -1 to 5 give -1 to 8. On false the outputs are untouched.
bool CPlotData::GetDataRange(float& minimum, float& maximum)
{
    const bool trustedOnly = m_control && m_control->GetAutoScaleOptions().second != 0;
    if (!m_range) return false;
    IFloatDataArray* array = GetDataArray();
    double low = FLT_MAX;
    double high = -FLT_MAX;
    auto widen = [&](CRange* range) {
        FloatArrayStatistics statistics;
        // One array serves the whole group; each range takes the statistics of its own time span.
        // A range with a non-finite extreme is left out entirely.
        if (!array || !array->GetStatistics(range->GetStartTime(), range->GetEndTime(), &statistics)) return;
        if (!std::isfinite(statistics.minimum) || !std::isfinite(statistics.maximum)) return;
        low = std::min(low, static_cast<double>(statistics.minimum));
        high = std::max(high, static_cast<double>(statistics.maximum));
    };
    if (CRangeGroup* group = m_range->GetRangeGroup()) {
        const std::vector<CRange*>& ranges = group->GetRanges();
        // With trusted ranges only, a group without any trusted range counts
        // all of them, as the histogram's scales do.
        bool anyTrusted = false;
        for (CRange* range : ranges) anyTrusted = anyTrusted || (range && range->IsTrusted());
        for (CRange* range : ranges) {
            if (range && (!trustedOnly || !anyTrusted || range->IsTrusted())) widen(range);
        }
    } else {
        widen(m_range);
    }
    // The starting values are still in place when no range contributed.
    if (!(low < FLT_MAX) || !(high > -FLT_MAX)) return false;
    IUnit* from = ArrayUnit(array);
    IUnit* to = GetUnit();
    minimum = ConvertUnit(static_cast<float>(low), from, to);
    maximum = ConvertUnit(static_cast<float>(high), from, to);
    return true;
}

void CPlotData::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject) return;
    bool rebuild = false;
    // The pointer comparison ignores subjects this object no longer holds.
    if (subject->GetTypeId() == kChannelSubjectType && subject == static_cast<ISubject*>(m_channel)) {
        if (events & kChannelGoing) {
            // The channel is going away, so the pointer is cleared without unsubscribing. Adding
            // the data bit sends the event through the branch below as well.
            m_channel = nullptr;
            ForgetData();
            events |= kChannelDataChanged;
        }
        if (events & (kChannelDataChanged | kChannelSettingsChanged)) {
            ForgetData();
            rebuild = true;
        }
    } else if (subject->GetTypeId() == kRangeSubjectType && subject == static_cast<ISubject*>(m_range)) {
        if (events & kRangeGoing) {
            m_range = nullptr;
            ForgetChannel();
            ForgetData();
            events |= kRangeChanged;
        }
        if (events & kRangeChanged) rebuild = true;
    }
    if (!rebuild || !m_control) return;
    m_control->AddUpdateFlags(tdgraph::kUpdateMainData);
    m_control->Invalidate();
}

// Returns false when the mode's limits cannot be found.
bool CPlotAxis::UpdateScale(int mode, float minimum, float maximum)
{
    switch (mode) {
    case kScaleChannel: {
        float low = 0, high = 0;
        int found = 0;
        GetChannelDisplayRange(GetChannel(), &low, &high, &found);
        // Bit 4 marks a minimum and bit 8 a maximum supplied by the channel; the data fills in
        // what is missing. With found = 4, a low of 0 and data from 2 to 90, the axis runs from 0
        // to 90.
        if (found & 4) m_minimum = low;
        if (found & 8) m_maximum = high;
        if ((found & 12) == 12) return true;
        float dataLow = 0, dataHigh = 0;
        if (!GetDataRange(dataLow, dataHigh)) return false;
        if (!(found & 4)) m_minimum = dataLow;
        if (!(found & 8)) m_maximum = dataHigh;
        return true;
    }
    case kScaleManual:
        m_minimum = minimum;
        m_maximum = maximum;
        return true;
    case kScaleData: {
        float low = 0, high = 0;
        if (!GetDataRange(low, high)) return false;
        m_minimum = low;
        m_maximum = high;
        return true;
    }
    default:
        return false;
    }
}

// Fails when the main range has no data, even if a comparison range has some. Main at 10 to 50 and
// an overlay at 5 to 40 give 5 to 50.
bool ComputeChannelDataRange(CGraphControl* control, const tstring& name, float& minimum, float& maximum)
{
    if (!control) return false;
    float low = FLT_MAX;
    float high = -FLT_MAX;
    // A temporary axis does the lookup and drops its subscriptions on leaving the scope. The
    // control is passed along because GetDataRange reads the trusted-only option from it.
    CPlotAxis main(control, name);
    main.SetRange(control->GetMainRange());
    if (!main.GetDataRange(low, high)) return false;
    if (control->GetAutoScaleOptions().first != 0) {
        std::vector<CRange*> compared;
        if (CRange* reference = control->GetReferenceRange()) compared.push_back(reference);
        if (CRangeList* overlays = control->GetOverlayRanges()) compared.insert(compared.end(), overlays->begin(), overlays->end());
        for (CRange* range : compared) {
            if (!range) continue;
            CPlotAxis other(control, name);
            other.SetRange(range);
            float a = 0, b = 0;
            // A comparison range without usable data is passed over and does not fail the whole.
            if (!other.GetDataRange(a, b)) continue;
            low = std::min(low, a);
            high = std::max(high, b);
        }
    }
    minimum = low;
    maximum = high;
    return true;
}
