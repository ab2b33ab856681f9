#include "data/markers/MarkerGroup.h"

#include <algorithm>

#include "core/notifier/ObserverEvents.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"

CMarkerGroup::CMarkerGroup(CMarkerBlock* block, const tstring& name) : m_block(block), m_name(name) {}

CMarkerGroup::~CMarkerGroup()
{
    DeleteAllMarkers();
    if (INotifier* notifier = m_block ? m_block->PeekNotifier() : nullptr) notifier->Notify(this, kNotifyDestroyed);
}

INotifier* CMarkerGroup::GetNotifier()
{
    return m_block ? m_block->GetNotifier() : nullptr;
}

void CMarkerGroup::AddMarker(CMarker* marker, bool sorted)
{
    if (!marker) return;
    marker->SetMarkerGroup(this);
    m_markers.push_back(marker);
    if (sorted) SortByTime();
    NotifyMarkerChanged(marker, 0x100);
}

void CMarkerGroup::AddMarkers(const std::vector<CMarker*>& markers, bool sorted)
{
    for (CMarker* marker : markers) {
        if (!marker) continue;
        marker->SetMarkerGroup(this);
        m_markers.push_back(marker);
    }
    if (sorted) SortByTime();
    NotifyMarkerChanged(nullptr, 0x100);
}

void CMarkerGroup::SortByTime()
{
    // Each time is computed once: a conversion through the distance channel
    // is not cheap.
    std::vector<std::pair<double, CMarker*>> keyed;
    keyed.reserve(m_markers.size());
    for (CMarker* marker : m_markers) {
        double t = 0;
        marker->GetAbsoluteTime(t);
        keyed.emplace_back(t, marker);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) m_markers[i] = keyed[i].second;
}

void CMarkerGroup::DeleteAllMarkers()
{
    std::vector<CMarker*> markers;
    markers.swap(m_markers);
    for (CMarker* marker : markers) delete marker;
}

void CMarkerGroup::RemoveMarker(CMarker* marker)
{
    if (!marker) return;
    marker->SetMarkerGroup(nullptr);
    m_markers.erase(std::remove(m_markers.begin(), m_markers.end(), marker), m_markers.end());
    NotifyMarkerChanged(marker, 0x100);
}

void CMarkerGroup::DeleteChildrenOf(CMarker* parent)
{
    std::vector<CMarker*> kept;
    std::vector<CMarker*> gone;
    for (CMarker* marker : m_markers) (marker->GetParent() == parent ? gone : kept).push_back(marker);
    if (gone.empty()) return;
    m_markers.swap(kept);
    for (CMarker* marker : gone) delete marker;
    NotifyMarkerChanged(nullptr, 0x100);
}

CMarker* CMarkerGroup::FindMarker(const tstring& name, const tstring& className) const
{
    for (CMarker* marker : m_markers) {
        if (marker->GetName() == name && marker->GetClassName() == className) return marker;
    }
    return nullptr;
}

CMarker* CMarkerGroup::FindMarker(const tstring& name) const
{
    for (CMarker* marker : m_markers) {
        if (marker->GetName() == name) return marker;
    }
    return nullptr;
}

void CMarkerGroup::NotifyMarkerChanged(CMarker* marker, DWORD events)
{
    if (!m_block) return;
    if (INotifier* notifier = m_block->PeekNotifier()) notifier->Notify(this, events);
    m_block->NotifyMarkerChanged(marker, events);
}

void CMarkerGroup::Accept(IMarkerVisitor& visitor)
{
    visitor.BeginGroup(m_name);
    for (CMarker* marker : m_markers) visitor.VisitItem(marker);
    visitor.EndGroup(m_name);
}
