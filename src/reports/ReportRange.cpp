/*
 * Wraps ranges for use in a report. The plain wrapper passes names, times and channels through
 * from its range, while the intersecting one cuts the times to an outer range and adds to the name
 * which part is meant. COffsetsOff switches marker offsets off for as long as it lives, and
 * SortByEndTime puts lists of wrappers in order.
 */
#include "reports/ReportRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "reports/RangeFetch.h"
#include "reports/ReportStrings.h"

using namespace reports;

CReportRange::CReportRange(CRange* range, CRangeKeyItem* keyItem) : m_range(range), m_keyItem(keyItem) {}

CReportRange::~CReportRange() = default;

void CReportRange::operator delete(CReportRange* range, std::destroying_delete_t)
{
    // The flag must be read before the destructor ends the object's life. Arena memory isn't given
    // back here, only the object destroyed.
    const bool inArena = range->m_inArena;
    range->~CReportRange();
    if (!inArena) ::operator delete(range);
}

tstring CReportRange::GetFullName() const { return m_range->GetDisplayName(); }
const tstring& CReportRange::GetName() const { return m_range->GetName(); }

double CReportRange::GetStartTime() const { return m_range->GetStartTime(); }
double CReportRange::GetEndTime() const { return m_range->GetEndTime(); }
CDataLayer* CReportRange::GetDataLayer() const { return m_range->GetDataLayer(); }
CRangeGroup* CReportRange::GetRangeGroup() const { return m_range->GetRangeGroup(); }

// The caller must release the returned array. On failure an array that was handed back anyway is
// released here.
IDataArray* CReportRange::GetChannelData(const tstring& name) const
{
    IDataArray* data = nullptr;
    if (m_range->GetChannelData(name, &data) != 0) {
        if (data) data->Release();
        return nullptr;
    }
    return data;
}

CChannelDescriptor* CReportRange::FindChannelDescriptor(const tstring& name) const
{
    return m_range->FindChannelDescriptor(name);
}

CChannel* CReportRange::FindChannel(const tstring& name) const { return m_range->FindChannel(name); }

// Ownership of the children moves here, and the caller's list is left empty.
void CReportRange::AppendChildren(std::vector<std::unique_ptr<CReportRange>>& children)
{
    ReserveMore(m_children, children.size());
    for (auto& child : children) m_children.push_back(std::move(child));
    children.clear();
}

namespace {

// Addresses are worked out as numbers: a missing marker (null) is asked
// for harmlessly, as a prefetch never faults.
void Fetch(const void* object, size_t size)
{
    constexpr size_t kLine = 64;
    const uintptr_t address = reinterpret_cast<uintptr_t>(object);
    // One request per 64 bytes from the object's start: a size of 100 asks at offsets 0 and 64.
    for (size_t offset = 0; offset < size; offset += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(address + offset));
}

} // namespace

void FetchRange(const CRange* range) { Fetch(range, sizeof(CRange)); }

// This reads the range itself, so range can't be null, and it gains most if FetchRange was called
// a little earlier.
void FetchMarkers(const CRange* range)
{
    Fetch(range->GetStartMarker(), sizeof(CMarker));
    Fetch(range->GetEndMarker(), sizeof(CMarker));
    Fetch(range->GetName().data(), 1);
}

COffsetsOff::COffsetsOff(CRange* range)
{
    CMarker* start = range ? range->GetStartMarker() : nullptr;
    m_origin = start ? start->GetOriginMarker() : nullptr;
    // The earlier state is kept so that scopes can nest: an inner one puts back "off", and the
    // outermost one restores the original setting. Without an origin marker nothing is changed.
    if (m_origin) m_previous = m_origin->EnableOffsets(false);
}

COffsetsOff::~COffsetsOff()
{
    if (m_origin) m_origin->EnableOffsets(m_previous);
}

CReportIntersectRange::CReportIntersectRange(CRange* subRange, CRange* outer) : CReportRange(subRange, nullptr), m_outer(outer)
{
    // The label is settled once, at construction, while the start and end times are worked out
    // anew on each call.
    bool runsPastOuterEnd = false;
    {
        COffsetsOff off(subRange);
        double subEnd = 0.0;
        // A range with no end time counts as running on past the outer end.
        if (!subRange->GetEndTimeChecked(subEnd)) {
            runsPastOuterEnd = true;
        } else {
            double outerStart = 0.0, outerEnd = 0.0;
            outer->GetStartTimeChecked(outerStart);
            outer->GetEndTimeChecked(outerEnd);
            // With an outer range from 10 to 20, a sub-range ending at 25 gives true and the start
            // label, as its first part lies inside. One ending at 15 gives false and the end
            // label.
            runsPastOuterEnd = !(outerStart > subEnd) && !(subEnd < outerEnd);
        }
    }
    const tstring label = LoadResourceString(runsPastOuterEnd ? kIdsIntersectStart : kIdsIntersectEnd);
    m_name.FormatResource(kIdsIntersectName, subRange->GetName().c_str(), label.c_str());
    m_fullName.FormatResource(kIdsIntersectName, subRange->GetDisplayName().c_str(), label.c_str());
}

double CReportIntersectRange::GetStartTime() const
{
    const double outerStart = m_outer->GetStartTime();
    double start = 0.0;
    // A missing start falls back to the outer start; otherwise the later of the two counts.
    // GetEndTime mirrors this with the earlier end.
    return GetRange()->GetStartTimeChecked(start) ? std::max(start, outerStart) : outerStart;
}

double CReportIntersectRange::GetEndTime() const
{
    const double outerEnd = m_outer->GetEndTime();
    double end = 0.0;
    return GetRange()->GetEndTimeChecked(end) ? std::min(end, outerEnd) : outerEnd;
}

namespace {

// Ascending end times (none of them no number), so that sorting would leave
// the ranges as they are.
bool InEndTimeOrder(const ReportRanges& ranges, size_t first)
{
    double previous = -HUGE_VAL;
    for (size_t i = first; i < ranges.size(); ++i) {
        const double end = ranges[i]->GetEndTime();
        // Equal end times count as in order, which agrees with the stable sort below.
        if (std::isnan(end) || end < previous) return false;
        previous = end;
    }
    return true;
}

} // namespace

void SortByEndTime(ReportRanges& ranges, size_t first)
{
    // Ranges mostly come in order already (the sections of a lap).
    if (InEndTimeOrder(ranges, first)) return;
    // Each end time worked out once (a marker's time is found through its
    // parents), not once per comparison.
    struct Keyed {
        double end;
        std::unique_ptr<CReportRange> range;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(ranges.size() - first);
    for (size_t i = first; i < ranges.size(); ++i) {
        // The time must be read before the move on the next line empties this entry.
        const double end = ranges[i]->GetEndTime();
        keyed.push_back({end, std::move(ranges[i])});
    }
    // A stable sort keeps ranges with equal ends in the order they were found, which matters as
    // several cut ranges can share the outer range's end.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.end < b.end; });
    for (size_t i = 0; i < keyed.size(); ++i) ranges[first + i] = std::move(keyed[i].range);
}
