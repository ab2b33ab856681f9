/*
 * Owns an ordered list of markers for a block and reports changes to it. Markers come in and leave
 * as unique pointers, while callers work with raw ones that the group keeps valid. Deleted markers
 * go to the block's Discard, which looks after children in other groups, and the list is brought
 * in order before that call or a notice goes out.
 */
#include "data/markers/MarkerGroup.h"

#include <algorithm>

#include "core/OwnedList.h"
#include "core/notifier/ObserverEvents.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"

CMarkerGroup::CMarkerGroup(CMarkerBlock* block, const tstring& name) : m_block(block), m_name(name) {}

CMarkerGroup::~CMarkerGroup()
{
    // No re-homing here: the block is going too. The list is empty before
    // the first marker goes.
    std::vector<std::unique_ptr<CMarker>> markers;
    markers.swap(m_markers);
    markers.clear();
    // Peeks, so that no notifier is created just to announce the end.
    if (INotifier* notifier = m_block ? m_block->PeekNotifier() : nullptr) notifier->Notify(this, kNotifyDestroyed);
}

INotifier* CMarkerGroup::GetNotifier()
{
    return m_block ? m_block->GetNotifier() : nullptr;
}

// The group link and the sorting come before the notice, so observers find the list finished. The
// returned pointer remains owned by the group.
CMarker* CMarkerGroup::AddMarker(std::unique_ptr<CMarker> added, bool sorted)
{
    if (!added) return nullptr;
    CMarker* marker = added.get();
    marker->SetMarkerGroup(this);
    m_markers.push_back(std::move(added));
    if (sorted) SortByTime();
    NotifyMarkerChanged(marker, 0x100);
    return marker;
}

// Sends a single notice without a marker for the whole batch; null entries are dropped.
void CMarkerGroup::AddMarkers(std::vector<std::unique_ptr<CMarker>> markers, bool sorted)
{
    for (std::unique_ptr<CMarker>& marker : markers) {
        if (!marker) continue;
        marker->SetMarkerGroup(this);
        m_markers.push_back(std::move(marker));
    }
    if (sorted) SortByTime();
    NotifyMarkerChanged(nullptr, 0x100);
}

void CMarkerGroup::SortByTime()
{
    // Each time is computed once: a conversion through the distance channel
    // is not cheap.
    std::vector<std::pair<double, std::unique_ptr<CMarker>>> keyed;
    keyed.reserve(m_markers.size());
    for (std::unique_ptr<CMarker>& marker : m_markers) {
        // A marker without a position keeps the key 0.
        double t = 0;
        marker->GetAbsoluteTime(t);
        keyed.emplace_back(t, std::move(marker));
    }
    // Stable, so markers with equal times keep their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) m_markers[i] = std::move(keyed[i].second);
}

void CMarkerGroup::DeleteAllMarkers()
{
    // The list is empty before the first marker goes.
    std::vector<std::unique_ptr<CMarker>> markers;
    markers.swap(m_markers);
    // Without a block the markers are destroyed with the local vector.
    if (m_block) m_block->Discard(std::move(markers));
}

// Hands ownership to the caller, or returns null if the marker is not in this group. The marker is
// still alive during the notice because the local pointer holds it.
std::unique_ptr<CMarker> CMarkerGroup::RemoveMarker(CMarker* marker)
{
    std::unique_ptr<CMarker> removed = TakeOwned(m_markers, marker);
    if (!removed) return nullptr;
    marker->SetMarkerGroup(nullptr);
    NotifyMarkerChanged(marker, 0x100);
    return removed;
}

void CMarkerGroup::DeleteChildrenOf(CMarker* parent)
{
    std::vector<std::unique_ptr<CMarker>> kept;
    std::vector<std::unique_ptr<CMarker>> gone;
    for (std::unique_ptr<CMarker>& marker : m_markers) {
        (marker->GetParent() == parent ? gone : kept).push_back(std::move(marker));
    }
    // The loop left empty slots behind, so the list must be replaced before Discard, which walks
    // the markers of all groups.
    m_markers.swap(kept);
    if (gone.empty()) return;
    if (m_block) m_block->Discard(std::move(gone));
    gone.clear();
    NotifyMarkerChanged(nullptr, 0x100);
}

CMarker* CMarkerGroup::FindMarker(const tstring& name, const tstring& className) const
{
    for (CMarker* marker : GetMarkers()) {
        if (marker->GetName() == name && marker->GetClassName() == className) return marker;
    }
    return nullptr;
}

CMarker* CMarkerGroup::FindMarker(const tstring& name) const
{
    for (CMarker* marker : GetMarkers()) {
        if (marker->GetName() == name) return marker;
    }
    return nullptr;
}

// Both notices use the block's notifier: first with the group as sender, then with the block. If
// nobody has asked for the notifier, nothing is sent.
void CMarkerGroup::NotifyMarkerChanged(CMarker* marker, DWORD events)
{
    if (!m_block) return;
    if (INotifier* notifier = m_block->PeekNotifier()) notifier->Notify(this, events);
    m_block->NotifyMarkerChanged(marker, events);
}

void CMarkerGroup::Accept(IMarkerVisitor& visitor)
{
    visitor.BeginGroup(m_name);
    for (CMarker* marker : GetMarkers()) visitor.VisitItem(marker);
    visitor.EndGroup(m_name);
}
