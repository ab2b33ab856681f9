/*
 * Answers whether a raw model pointer still belongs to the watched blocks by searching their
 * current lists for the address, so a deleted object can be asked about without being touched. The
 * two block pointers are the only state: they are set at construction, subscribed for the destroy
 * event, and nulled by OnNotify. Once a block is gone, lookups that need it return false.
 */
#include "markers/automation/LayerWatch.h"

#include <algorithm>

#include "core/notifier/ObserverEvents.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"

CLayerWatch::CLayerWatch(CMarkerBlock* markers, CRangeBlock* ranges) : m_markers(markers), m_ranges(ranges)
{
    if (m_markers) m_markers->Subscribe(this, kNotifyDestroyed);
    if (m_ranges) m_ranges->Subscribe(this, kNotifyDestroyed);
}

CLayerWatch::~CLayerWatch()
{
    // A block that was destroyed has been nulled by OnNotify, so only a living one is called here.
    if (m_markers) m_markers->Unsubscribe(this, kNotifyDestroyed);
    if (m_ranges) m_ranges->Unsubscribe(this, kNotifyDestroyed);
}

void CLayerWatch::OnNotify(ISubject* subject, DWORD events)
{
    if (!(events & kNotifyDestroyed)) return;
    // The cast turns the block pointer into its ISubject address, the form in which the sender
    // arrives. The two tests are independent, and the other block stays watched.
    if (subject == static_cast<ISubject*>(m_markers)) m_markers = nullptr;
    if (subject == static_cast<ISubject*>(m_ranges)) m_ranges = nullptr;
}

bool CLayerWatch::HasMarkerGroup(CMarkerGroup* group) const
{
    if (!m_markers || !group) return false;
    for (const auto& [name, listed] : m_markers->GetGroups()) {
        if (listed.get() == group) return true;
    }
    return false;
}

bool CLayerWatch::HasRangeGroup(CRangeGroup* group) const
{
    if (!m_ranges || !group) return false;
    for (const auto& [name, listed] : m_ranges->GetRangeGroups()) {
        if (listed.get() == group) return true;
    }
    return false;
}

bool CLayerWatch::HasRange(CRange* range) const
{
    if (!m_ranges || !range) return false;
    for (const auto& [name, group] : m_ranges->GetRangeGroups()) {
        const std::vector<CRange*>& ranges = group->GetRanges();
        if (std::find(ranges.begin(), ranges.end(), range) != ranges.end()) return true;
    }
    return false;
}

bool CLayerWatch::HasMarker(CMarker* marker, uint64_t serial) const
{
    // Only a marker found alive is asked for its serial.
    const auto same = [marker, serial](CMarker* listed) { return listed == marker && listed->GetSerial() == serial; };
    // Ruling out a null marker here also protects the lambda: a missing origin or range end is
    // null, never equals marker, and so is not asked for its serial.
    if (!m_markers || !marker) return false;
    if (same(m_markers->GetOriginMarker())) return true;
    for (const auto& [name, group] : m_markers->GetGroups()) {
        if (std::ranges::any_of(group->GetMarkers(), same)) return true;
    }
    // Without a range block the search ends after the origin and the groups. A lost marker block,
    // by contrast, makes every marker count as gone, even one that a living range still uses.
    if (!m_ranges) return false;
    for (const auto& [name, group] : m_ranges->GetRangeGroups()) {
        for (CRange* range : group->GetRanges()) {
            if (same(range->GetStartMarker()) || same(range->GetEndMarker())) return true;
        }
    }
    return false;
}
