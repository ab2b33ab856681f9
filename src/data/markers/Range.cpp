/*
 * Describes a stretch between two markers that it does not own, and answers for its times,
 * distances, channels and overlaps. Positions are asked from the markers at each call, so a moved
 * marker shows at once. The route to data runs from the start marker to its channel block and on
 * to the layer, and without it the channel lookups find nothing. Conversion between time and
 * distance reads the range's distance channel. Overlaps are judged in whole milliseconds and
 * sorted into inside, partial and covering.
 */
#include "data/markers/Range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IDataArray.h"
#include "data/markers/DistanceSearch.h"
#include "data/markers/Marker.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/TimeText.h"

CRange::CRange(CMarker* start, CMarker* end, const tstring& name) : m_start(start), m_end(end), m_name(name)
{
    // Both markers must be trusted, which in turn takes in their parents.
    if (start && end && start->IsTrusted() && end->IsTrusted()) m_flags |= kTrusted;
}

CRange::~CRange()
{
    // Runs after the destructor of a derived class, so observers can rely only on the base part of
    // the range.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CRange::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

CDataLayer* CRange::GetDataLayer() const
{
    // Only the start marker is asked, so a range without one has no layer even if its end has.
    CChannelBlock* block = m_start ? m_start->GetChannelBlock() : nullptr;
    return block ? block->GetLayer() : nullptr;
}

CDataSource* CRange::GetDataSource() const
{
    CDataLayer* layer = GetDataLayer();
    return layer ? layer->GetDataSource() : nullptr;
}

void CRange::SetMarkers(CMarker* start, CMarker* end)
{
    m_start = start;
    m_end = end;
    if (start && end && start->IsTrusted() && end->IsTrusted()) m_flags |= kTrusted;
}

tstring CRange::GetLabelText(bool useName) const
{
    const tstring& text = useName ? m_name : m_label;
    if (m_ownerLabel.empty()) return text;
    return FormatString(L"%s, %s", text.c_str(), m_ownerLabel.c_str());
}

CRange* CRange::GetPreviousRange() const
{
    if (!m_group) return nullptr;
    const std::vector<CRange*>& ranges = m_group->GetRanges();
    // Starts at 1 because the first range has no predecessor.
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i] == this) return ranges[i - 1];
    }
    return nullptr;
}

CRange* CRange::GetNextRange() const
{
    if (!m_group) return nullptr;
    const std::vector<CRange*>& ranges = m_group->GetRanges();
    // Written as i + 1 because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < ranges.size(); ++i) {
        if (ranges[i] == this) return ranges[i + 1];
    }
    return nullptr;
}

tstring CRange::GetDisplayName() const
{
    if (m_ownerName.empty()) return m_name;
    return FormatString(L"%s, %s", m_name.c_str(), m_ownerName.c_str());
}

// An unknown position reads as 0 in these four getters, so 0 alone does not prove that a position
// is known.
double CRange::GetStartTime() const
{
    double time = 0;
    return m_start && m_start->GetAbsoluteTime(time) ? time : 0.0;
}

double CRange::GetEndTime() const
{
    double time = 0;
    return m_end && m_end->GetAbsoluteTime(time) ? time : 0.0;
}

float CRange::GetStartDistance() const
{
    float distance = 0;
    return m_start && m_start->GetAbsoluteDistance(distance) ? distance : 0.0f;
}

float CRange::GetEndDistance() const
{
    float distance = 0;
    return m_end && m_end->GetAbsoluteDistance(distance) ? distance : 0.0f;
}

CChannel* CRange::FindChannel(const tstring& name) const
{
    CDataLayer* layer = GetDataLayer();
    if (!layer) return nullptr;
    CQualifiedName id;
    id.SetW(name);
    return layer->FindChannel(id);
}

CChannel* CRange::GetDistanceChannel()
{
    return FindChannel(m_distanceChannelName);
}

// The caller must release the array, as the methods below do on each path after a successful
// fetch.
IFloatDataArray* CRange::GetDistanceArray()
{
    return GetFloatDataArray(GetDistanceChannel(), this);
}

bool CRange::TimeToDistance(double time, float& distance)
{
    IFloatDataArray* array = GetDistanceArray();
    if (!array) return false;
    bool found = array->GetValueAtTime(time, distance);
    // Outside the data: the nearest valid sample. A log's samples may begin
    // after its start (an exported lap's do): that start is where the
    // distance begins, not where it ends.
    const uint32_t count = array->GetCount();
    // A time before the first sample takes the first valid value: with samples from 5 on, time 2
    // gets the value at the start.
    if (!found && count > 0 && time < array->GetSampleTime(0)) {
        for (uint32_t i = 0; !found && i < count; ++i) found = array->GetValue(i, distance);
    }
    // Beyond the end, or at a gap within the data, the last valid value is used. Counting from i
    // down to 1 keeps the unsigned index from wrapping, also for an empty array.
    for (uint32_t i = count; !found && i > 0; --i) found = array->GetValue(i - 1, distance);
    array->Release();
    return found;
}

bool CRange::DistanceToTime(float distance, double& time)
{
    IFloatDataArray* array = GetDistanceArray();
    if (!array) return false;
    // The reader is a temporary that lives until the search returns, so it is gone before the
    // array is released.
    const bool found = FindDistanceTime(array, CSampleBlockReader<float>(array), distance, time);
    array->Release();
    return found;
}

bool CRange::GetDistanceUnit(tstring& unit)
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (!descriptor) return false;
    unit = FromUtf8(descriptor->GetDisplayUnitName());
    return true;
}

int CRange::GetDistanceDecimals()
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    // Two decimals serve when the channel or its descriptor is missing.
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

IUnit* CRange::GetDistanceUnits()
{
    CChannel* channel = GetDistanceChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetUnit() : nullptr;
}

tstring CRange::FormatDuration() const
{
    return FormatTimeValue(GetDuration(), TF_MMSSHH);
}

tstring CRange::FormatLength() const
{
    return FormatFloatValue(GetLength(), 2, false);
}

// The start belongs to the range but the end does not: from 10 to 20 it holds 10 and not 20, so
// adjoining ranges do not both claim a marker on their border.
bool CRange::ContainsMarker(CMarker* marker) const
{
    double time = 0;
    if (!marker || !marker->GetAbsoluteTime(time)) return false;
    return GetStartTime() <= time && time < GetEndTime();
}

// Needs both markers, because RestorePositions would otherwise move only one end.
bool CRange::HaveSavedPositions() const
{
    return m_start && m_end && m_start->HasSavedPosition() && m_end->HasSavedPosition();
}

// Saves stack up in the markers, so each call needs one RestorePositions or DiscardSavedPositions.
void CRange::SavePositions()
{
    if (m_start) m_start->SavePosition();
    if (m_end) m_end->SavePosition();
}

void CRange::DiscardSavedPositions()
{
    if (m_start) m_start->DiscardSavedPosition();
    if (m_end) m_end->DiscardSavedPosition();
}

void CRange::RestorePositions()
{
    if (m_start) m_start->RestorePosition();
    if (m_end) m_end->RestorePosition();
}

int CRange::FindOverlappingRanges(const std::vector<CRange*>& ranges, int mode, std::vector<CRange*>* all,
                                  std::vector<CRange*>* partial, std::vector<CRange*>* covering) const
{
    return ClassifyOverlaps(GetStartTime(), GetEndTime(), ranges, mode, all, partial, covering);
}

// Rounds to the nearest millisecond with halves upward: 1499 gives 1 and 1500 gives 2. Tiny
// differences at a shared border thus mostly vanish before the comparison.
double OverlapMilliseconds(double microseconds) { return std::floor(microseconds / 1000.0 + 0.5); }

// Returns bits filtered by mode: 1 for inside, 2 for partial, 4 for covering. With mode 7 and a
// span of 10 to 20, 12 to 15 gives 1, 5 to 15 gives 2, and 5 to 25 gives 4. Exactly 10 to 20 is
// both inside and covering and gives 5; 10 to 25 gives 6.
int OverlapKind(double spanStart, double spanEnd, double s, double e, int mode)
{
    // Ranges that merely touch pass this test but match nothing below: 20 to 25 neither starts
    // inside 10 to 20, nor ends inside, nor covers it.
    if (s > spanEnd || e < spanStart) return 0;
    const bool startInside = spanStart <= s && s < spanEnd;
    const bool endInside = spanStart < e && e <= spanEnd;
    int kind = 0;
    if (startInside && endInside) {
        kind = mode & 1;
    } else if (startInside || endInside) {
        kind = mode & 2;
    }
    if (s <= spanStart && e >= spanEnd) kind |= mode & 4;
    return kind;
}

int ClassifyOverlaps(double start, double end, const std::vector<CRange*>& ranges, int mode,
                     std::vector<CRange*>* all, std::vector<CRange*>* partial, std::vector<CRange*>* covering)
{
    // Each list is optional, and old content is dropped even if nothing overlaps.
    for (std::vector<CRange*>* list : {all, partial, covering}) {
        if (list) list->clear();
    }
    const double spanStart = OverlapMilliseconds(start);
    const double spanEnd = OverlapMilliseconds(end);
    int count = 0;
    for (CRange* range : ranges) {
        double s = 0;
        double e = 0;
        // A range with an unknown end is left out instead of being treated as lying at 0.
        if (!range->GetStartTimeChecked(s) || !range->GetEndTimeChecked(e)) continue;
        const int kind = OverlapKind(spanStart, spanEnd, OverlapMilliseconds(s), OverlapMilliseconds(e), mode);
        if (kind == 0) continue;
        ++count;
        if (all) all->push_back(range);
        // A range can enter both lists, but is counted once.
        if (partial && (kind & 2)) partial->push_back(range);
        if (covering && (kind & 4)) covering->push_back(range);
    }
    return count;
}

CChannelDescriptor* CRange::FindChannelDescriptor(const tstring& name) const
{
    CDataLayer* layer = GetDataLayer();
    if (!layer) return nullptr;
    CQualifiedName id;
    id.SetW(name);
    // If the layer has a profile its answer is final, even null; the descriptor block is searched
    // directly only without one.
    if (CChannelProfile* profile = layer->GetProfile()) return profile->FindDescriptor(id, layer->GetDescriptorBlock());
    CChannelDescriptor* descriptor = nullptr;
    return layer->GetDescriptorBlock()->FindDescriptor(id, &descriptor) ? descriptor : nullptr;
}

// Returns -1 if the channel is missing, otherwise the channel's own result code.
int CRange::GetChannelData(const tstring& name, IDataArray** data)
{
    CChannel* channel = FindChannel(name);
    if (!channel) return -1;
    return channel->GetDataArray(this, data);
}

bool CRange::GetDistanceArrayUnit(IUnit** unit)
{
    if (!unit) return false;
    *unit = nullptr;
    // The output is already null here, so a failure leaves no stale unit with the caller.
    IFloatDataArray* array = GetDistanceArray();
    if (!array) return false;
    *unit = array->GetUnit();
    array->Release();
    return *unit != nullptr;
}

int CRange::FindOverlappingRangesInGroup(const tstring& groupName, int mode, std::vector<CRange*>* all) const
{
    CDataLayer* layer = GetDataLayer();
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    CRangeGroup* group = block ? block->FindRangeGroup(groupName) : nullptr;
    if (!group) return 0;
    // Covering ranges are included whatever the mode: 1 becomes 5. A result of 0 may also mean
    // that the group was not found.
    return FindOverlappingRanges(group->GetRanges(), mode | 4, all, nullptr, nullptr);
}
