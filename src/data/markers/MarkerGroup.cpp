#include "data/markers/MarkerGroup.h"

#include <algorithm>

#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"

CMarkerGroup::CMarkerGroup(CMarkerBlock* block, const tstring& name) : m_block(block), m_name(name) {}

CMarkerGroup::~CMarkerGroup()
{
    DeleteAllMarkers();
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
    if (sorted) {
        std::stable_sort(m_markers.begin(), m_markers.end(), [](CMarker* a, CMarker* b) {
            double ta = 0, tb = 0;
            a->GetAbsoluteTime(ta);
            b->GetAbsoluteTime(tb);
            return ta < tb;
        });
    }
    NotifyMarkerChanged(marker, 0x100);
}

void CMarkerGroup::DeleteAllMarkers()
{
    std::vector<CMarker*> markers;
    markers.swap(m_markers);
    for (CMarker* marker : markers) delete marker;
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
