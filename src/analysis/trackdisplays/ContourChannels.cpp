/*
 * Holds one channel of a range as a source of track colours: it finds the channel by name, fetches
 * its data over the range and fits the colour bands to that data. This happens on demand, as
 * GetScaledData goes through GetChannel and keeps its result until ResetScale or ReleaseChannel
 * drops it. Setters and notices from the range, the channel or the band axis drop what has gone
 * stale and then call Changed, which tells the notifier's listeners. A drawing pass calls IsActive
 * or GetScaledData first, then BeginDraw, and EndDraw when done.
 */
#include "analysis/trackdisplays/ContourChannels.h"

#include <algorithm>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/TextConversion.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/RangeExtent.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ChannelColor.h"
#include "display/window/CustomControl.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr DWORD kRangeMask = 0x4004;
// Has to cover kChannelReleaseEvents, 0x10408, since OnNotify acts on those bits and a bit left
// out here is not subscribed to.
constexpr DWORD kChannelMask = 0x1040C;
constexpr DWORD kChannelDataReloaded = 0x10000;
constexpr DWORD kChannelReleaseEvents = 0x8 | 0x400 | kChannelDataReloaded;
constexpr DWORD kBandAxisChanged = 0x100;
constexpr DWORD kAxisMask = 256;
// A lapped track's profile: distances count from the lap's start.
constexpr DWORD kProfileLapDistances = 0x80;
constexpr int kMaxBandCount = 50;

CEvenWidthBandAxis* NewDefaultAxis()
{
    auto* axis = new CEvenWidthBandAxis;
    axis->SetMaxBandCount(kMaxBandCount);
    axis->SetBandMode(1);
    axis->SetBandCount(10);
    axis->SetLessMinBand(true);
    axis->SetGreaterMaxBand(true);
    axis->SetPaletteMode(CManagedBandAxis::kGradient);
    axis->SetGradientMode(CManagedBandAxis::kBandChanColor);
    return axis;
}

// The channel's data over the range. A pending reload notice is not asked
// for while the data is fetched.
IFloatDataArray* GetRangeData(CChannel* channel, CRange* range, IObserver* observer)
{
    // A reload notice arriving during the fetch would make OnNotify release the channel that
    // GetScaledData is working with. The subscription is put back only if it was there before.
    const bool watching = channel->IsSubscribed(observer, kChannelDataReloaded);
    if (watching) channel->Unsubscribe(observer, kChannelDataReloaded);
    IFloatDataArray* data = GetFloatDataArray(channel, range);
    if (watching) channel->Subscribe(observer, kChannelDataReloaded);
    return data;
}

} // namespace

// ---- base ----

CTrackRptContourChanBase::~CTrackRptContourChanBase()
{
    // The subjects are let go first, so that no notice from them can arrive once the listeners
    // have been told of the destruction.
    ReleaseChannel();
    if (m_range) m_range->Unsubscribe(this, kRangeMask);
    m_range = nullptr;
    if (m_notifier) {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
    }
}

INotifier* CTrackRptContourChanBase::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CTrackRptContourChanBase::Changed(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

// Forgets the channel but not its name, so the next GetChannel looks it up again. The data goes
// too, since it was fetched from that channel.
void CTrackRptContourChanBase::ReleaseChannel()
{
    if (m_channel) m_channel->Unsubscribe(this, kChannelMask);
    m_channel = nullptr;
    ResetScale();
}

// Gives up the reference held on the data; the next GetScaledData fetches it afresh and fits the
// bands again.
void CTrackRptContourChanBase::ResetScale()
{
    if (m_data) m_data->Release();
    m_data = nullptr;
    m_scaleDirty = true;
}

void CTrackRptContourChanBase::SetRange(CRange* range)
{
    if (range == m_range) return;
    ReleaseChannel();
    if (m_range) m_range->Unsubscribe(this, kRangeMask);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeMask);
    Changed();
}

// Looks the channel up once and then keeps it. A name the range does not know leaves m_channel
// null, so each later call tries again, and OnChannelResolved runs after such a failed lookup too.
CChannel* CTrackRptContourChanBase::GetChannel()
{
    if (!m_channel && m_range && !GetChannelName().empty()) {
        m_channel = m_range->FindChannel(FromUtf8(GetChannelName()));
        if (m_channel) m_channel->Subscribe(this, kChannelMask);
        OnChannelResolved();
    }
    return m_channel;
}

CChannelDescriptor* CTrackRptContourChanBase::GetDescriptor()
{
    if (CChannel* channel = GetChannel()) return channel->GetDescriptor();
    return m_range ? m_range->FindChannelDescriptor(FromUtf8(GetChannelName())) : nullptr;
}

// The returned array stays owned by this object and is valid until ResetScale; a caller that keeps
// it longer needs its own reference, as BeginDraw takes.
IFloatDataArray* CTrackRptContourChanBase::GetScaledData()
{
    CChannel* channel = GetChannel();
    if (!m_data && m_range && channel) {
        m_data = GetRangeData(channel, m_range, this);
        m_scaleDirty = true;
    }
    if (m_scaleDirty && m_data && m_range) {
        CManagedBandAxis* axis = GetBandAxis();
        auto* even = dynamic_cast<CEvenWidthBandAxis*>(axis);
        // Only evenly spaced bands in scale mode 0 are stretched to the data. Otherwise the axis
        // keeps its own limits, and the minimum and maximum are read back from it. With no range
        // to be had, both limits become 0.
        if (even && GetScaleMode() == 0) {
            float min = 0.0f, max = 0.0f;
            int flags = 0;
            if (!GetDataRange(min, max, flags)) min = max = 0.0f;
            m_dataMin = min;
            m_dataMax = max;
            even->SetDataRange(min, max);
        } else if (axis) {
            m_dataMin = axis->GetBandsMin();
            m_dataMax = axis->GetBandsMax();
        }
        m_scaleDirty = false;
    }
    return m_data;
}

CManagedBandAxis* CTrackRptContourChanBase::GetScaledBandAxis()
{
    GetScaledData();
    return GetBandAxis();
}

bool CTrackRptContourChanBase::IsActive()
{
    return IsEnabled() && m_range && GetScaledData() != nullptr;
}

// The channel's own display range wins. Failing that, the group's extent fills the limits not held
// by flags 4 (minimum) and 8 (maximum), and bits 1 and 2 record which were filled. With flags 4, a
// minimum of 10 and a group extent of 3 to 90, the result is 10 to 90 with flags 6.
bool CTrackRptContourChanBase::GetDataRange(float& min, float& max, int& flags)
{
    min = max = 0.0f;
    if (GetChannelDisplayRange(GetChannel(), &min, &max, &flags)) return true;
    CTrackPosGraph* owner = GetOwner();
    const bool trustedOnly = owner && owner->GetAutoScaleOptions().second != 0;
    float lo = 0.0f, hi = 0.0f;
    if (!GetGroupDataRange(trustedOnly, lo, hi)) return false;
    if (!(flags & 4)) {
        min = lo;
        flags |= 1;
    }
    if (!(flags & 8)) {
        max = hi;
        flags |= 2;
    }
    return true;
}

bool CTrackRptContourChanBase::GetGroupDataRange(bool trustedOnly, float& min, float& max)
{
    min = max = 0.0f;
    CChannel* channel = GetChannel();
    if (!m_range || !channel) return false;
    float lo = 0.0f, hi = 0.0f;
    if (!GetRangeGroupExtent(m_range, channel, lo, hi, trustedOnly)) return false;
    min = lo;
    max = hi;
    return true;
}

// Pins the data for the drawing pass: the extra reference keeps the array alive if a notice makes
// ResetScale drop m_data meanwhile. It takes m_data as it stands and fetches nothing.
void CTrackRptContourChanBase::BeginDraw()
{
    if (m_drawData) m_drawData->Release();
    m_drawData = m_data;
    if (!m_drawData) return;
    m_drawData->AddRef();
    double start = 0.0, end = 0.0;
    m_firstSample = m_range && m_range->GetStartTimeChecked(start) ? m_drawData->GetSampleIndex(start) : 0;
    // An unknown end gives -1, so a loop from the first to the last sample does not run.
    m_lastSample = m_range && m_range->GetEndTimeChecked(end) ? m_drawData->GetSampleIndex(end) : -1;
}

void CTrackRptContourChanBase::EndDraw()
{
    if (m_drawData) m_drawData->Release();
    m_drawData = nullptr;
}

void CTrackRptContourChanBase::UpdateColorKey(CTrackMap* map, const std::string& contour)
{
    CTMColorAxisKey* key = map->GetColorAxisKey(contour + "." + GetChannelName());
    if (!key) return;
    key->SetBandGroup(GetScaledBandAxis());
    if (CChannel* channel = GetChannel()) {
        key->SetTitle(channel->GetTitle(true));
        if (CChannelDescriptor* descriptor = channel->GetDescriptor()) key->SetPrecision(descriptor->GetDisplayDPS());
    }
}

void CTrackRptContourChanBase::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject) return;
    const int type = subject->GetTypeId();
    if (type == kRangeSubjectType && subject == m_range) {
        if (events & kNotifyDestroyed) {
            // Cleared before ReleaseChannel and Changed, so that nothing they set off reaches for
            // the range that is going away.
            m_range = nullptr;
            ReleaseChannel();
            Changed();
        } else if (events & 0x4000) {
            Changed();
        }
    } else if (type == kChannelSubjectType && m_channel && subject == static_cast<ISubject*>(m_channel)) {
        if (events & kNotifyDestroyed) {
            // Gone: nothing to unsubscribe from.
            m_channel = nullptr;
            ResetScale();
            Changed();
        } else if (events & kChannelReleaseEvents) {
            ReleaseChannel();
            Changed();
        }
    } else if (type == kColorBandGroupTypeId && (events & kBandAxisChanged)) {
        Changed(kContourChanged | 1);
    }
}

// ---- main channel ----

CTrackRptMainChan::CTrackRptMainChan(CTrackPosGraph* owner) : m_owner(owner), m_axis(NewDefaultAxis())
{
    m_axis->Subscribe(this, kAxisMask);
}

CTrackRptMainChan::~CTrackRptMainChan()
{
    if (m_axis) m_axis->Unsubscribe(this, kAxisMask);
    delete m_axis;
    m_axis = nullptr;
}

void CTrackRptMainChan::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Changed();
}

void CTrackRptMainChan::SetChannelName(const std::string& name)
{
    if (IsSameName(name, m_channelName) && name.size() == m_channelName.size()) return;
    ReleaseChannel();
    m_channelName = name;
    Changed();
}

void CTrackRptMainChan::SetScaleMode(int mode)
{
    if (mode == m_scaleMode) return;
    m_scaleMode = mode;
    ResetScale();
    Changed();
}

void CTrackRptMainChan::SetUnits(const std::string& units)
{
    if (units == m_units) return;
    m_units = units;
    ResetScale();
    Changed();
}

void CTrackRptMainChan::SetUnitsMode(int mode)
{
    if (mode == m_unitsMode) return;
    m_unitsMode = mode;
    ResetScale();
    Changed();
}

// Takes ownership of the axis and deletes the one before it. Null is accepted and leaves the
// channel without bands. Passing the present axis returns early, since it would otherwise be
// deleted and then used.
void CTrackRptMainChan::SetBandAxis(CManagedBandAxis* axis)
{
    if (axis == m_axis) return;
    if (m_axis) m_axis->Unsubscribe(this, kAxisMask);
    delete m_axis;
    ResetScale();
    m_axis = axis;
    if (m_axis) m_axis->Subscribe(this, kAxisMask);
    Changed();
}

void CTrackRptMainChan::CopyFrom(CTrackRptMainChan& other)
{
    CopyRangeFrom(other);
    SetEnabled(other.IsEnabled());
    SetChannelName(other.GetChannelName());
    SetScaleMode(other.GetScaleMode());
    SetUnitsMode(other.GetUnitsMode());
    SetUnits(other.GetUnits());
    // Each channel deletes its own axis, so the bands are copied into a new one instead of sharing
    // the pointer. An axis of neither kind leaves the present one in place.
    if (auto* even = dynamic_cast<CEvenWidthBandAxis*>(other.GetBandAxis())) {
        auto* copy = new CEvenWidthBandAxis;
        copy->SetMaxBandCount(even->GetMaxBandCount());
        copy->CopyFrom(*even);
        SetBandAxis(copy);
    } else if (auto* arbitrary = dynamic_cast<CArbitraryWidthBandAxis*>(other.GetBandAxis())) {
        auto* copy = new CArbitraryWidthBandAxis;
        copy->CopyFrom(*arbitrary);
        SetBandAxis(copy);
    }
}

void CTrackRptMainChan::ResetBands()
{
    if (auto* even = dynamic_cast<CEvenWidthBandAxis*>(m_axis)) {
        const int count = even->GetRegularBandCount();
        even->SetBandMode(1);
        even->SetBandCount(count);
        return;
    }
    auto* arbitrary = dynamic_cast<CArbitraryWidthBandAxis*>(m_axis);
    if (!arbitrary) return;
    const size_t n = arbitrary->GetBorders().size();
    // Fewer than two borders leave no spacing to spread: they stay.
    if (n < 2) return;
    float min = 0.0f, max = 0.0f;
    int flags = 0;
    // Without a range to spread over, the user's borders stay.
    if (!GetDataRange(min, max, flags)) return;
    // The borders are spread evenly with the first at min and the last at max: five borders over 0
    // to 200 land at 0, 50, 100, 150 and 200.
    std::vector<float> borders(n);
    for (size_t i = 0; i < n; ++i)
        borders[i] = min + static_cast<float>(i) * (max - min) / static_cast<float>(n - 1);
    arbitrary->SetBorders(borders);
}

// An entry missing from the chunk leaves the present value untouched. Values go through the
// setters, so listeners hear of each change.
bool CTrackRptMainChan::Load(IChunkReader* reader)
{
    tstring id;
    if (reader->ReadTString("ID", id)) SetChannelName(ToUtf8(id));
    bool enabled = m_enabled;
    if (reader->ReadBool("Enabled", enabled)) SetEnabled(enabled);
    int mode = 0;
    if (reader->ReadInt("ScaleMode", mode)) SetScaleMode(mode == 1 ? 1 : 0);
    int unitsMode = m_unitsMode;
    if (reader->ReadInt("UnitsMode", unitsMode)) SetUnitsMode(unitsMode);
    std::string units;
    if (reader->ReadString("Units", units)) SetUnits(units);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        CManagedBandAxis* axis = nullptr;
        if (child->GetId() == kChunkEvenWidthBandAxis) {
            auto* even = new CEvenWidthBandAxis;
            even->SetMaxBandCount(kMaxBandCount);
            axis = even;
        } else if (child->GetId() == kChunkArbitraryBandAxis) {
            axis = new CArbitraryWidthBandAxis;
        } else {
            continue;
        }
        // Loaded before SetBandAxis subscribes to it, so reading the bands raises no notices here.
        // The first axis chunk found is the one used.
        axis->LoadChunk(child);
        SetBandAxis(axis);
        break;
    }
    return true;
}

void CTrackRptMainChan::Save(IChunkWriter* ownerChunk)
{
    IChunkWriter* chunk = ownerChunk->CreateChild("ContourChannel");
    if (!chunk) return;
    chunk->WriteTString("ID", FromUtf8(m_channelName));
    chunk->WriteBool("Enabled", m_enabled);
    chunk->WriteInt("ScaleMode", m_scaleMode);
    chunk->WriteInt("UnitsMode", m_unitsMode);
    // Left out in other modes, in which case Load keeps the units it has.
    if (m_unitsMode == 1) chunk->WriteString("Units", m_units);
    if (m_axis) m_axis->SaveChunk(chunk);
}

CTrackRptRefChan::~CTrackRptRefChan() = default;
