/*
 * Owns the markers of a layer in named groups, together with the range that spans the two limit
 * markers. Markers enter through a group, and removed ones pass through Discard, which first moves
 * their surviving children to a parent that stays. While a CRebuild exists, removed markers are
 * held back, so pointers to them stay valid until the outermost one ends. The block and its groups
 * share one notifier, made on first request.
 */
#include "data/markers/MarkerBlock.h"

#include <unordered_set>

#include "data/markers/Marker.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"

CMarkerBlock::CMarkerBlock(CDataLayer* layer, COriginMarker* origin) : m_layer(layer), m_origin(origin)
{
    if (m_origin) m_origin->SetMarkerBlock(this);
}

CMarkerBlock::~CMarkerBlock()
{
    // Observers are told while the groups and markers still exist.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    // Another block may have taken over the origin by now, and its link must stay.
    if (m_origin && m_origin->GetMarkerBlock() == this) m_origin->SetMarkerBlock(nullptr);
    // The range reads the markers: it goes first.
    m_all.reset();
    m_groups.clear();
    m_discarded.clear();
    // Released last, because the destructors of the groups still send their own notices through
    // it.
    ReleaseNotifier(m_notifier);
}

// Scopes may nest; the counter lets only the last one to end free the markers held back.
CMarkerBlock::CRebuild::CRebuild(CMarkerBlock* block) : m_block(block)
{
    if (m_block) ++m_block->m_rebuilds;
}

CMarkerBlock::CRebuild::~CRebuild()
{
    if (m_block && --m_block->m_rebuilds == 0) m_block->m_discarded.clear();
}

void CMarkerBlock::Discard(std::vector<std::unique_ptr<CMarker>> markers)
{
    // A marker of another group may hang on one of these (a side file can
    // say so); it must never read a deleted parent.
    if (!markers.empty()) KeepChildrenOf(markers);
    if (m_rebuilds == 0) return;   // the markers go with the vector
    for (std::unique_ptr<CMarker>& marker : markers) m_discarded.push_back(std::move(marker));
}

INotifier* CMarkerBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

// The raw pointers are taken before ownership moves to the unnamed group, which then keeps the
// markers that the range reads.
void CMarkerBlock::SetLimits(std::unique_ptr<CMarker> start, std::unique_ptr<CMarker> end)
{
    m_start = start.get();
    m_end = end.get();
    m_all = std::make_unique<CRange>(m_start, m_end, L"All");
    AddMarker(tstring(), std::move(start));
    AddMarker(tstring(), std::move(end));
}

CMarkerGroup* CMarkerBlock::GetOrCreateGroup(const tstring& name)
{
    // The lookup itself inserts an empty slot for an unknown name, which is filled at once. A new
    // group is announced only if somebody has asked for the notifier.
    auto& group = m_groups[name];
    if (!group) {
        group = std::make_unique<CMarkerGroup>(this, name);
        if (m_notifier) m_notifier->Notify(this, 0x100);
    }
    return group.get();
}

CMarkerGroup* CMarkerBlock::FindGroup(const tstring& name) const
{
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

CMarker* CMarkerBlock::AddMarker(const tstring& groupName, std::unique_ptr<CMarker> marker)
{
    return marker ? GetOrCreateGroup(groupName)->AddMarker(std::move(marker), false) : nullptr;
}

// "G:C[1]" looks in group G for the qualified name "C[1]" first and then for a marker plainly
// named so. A group that does not exist yet is created by the search.
CMarker* CMarkerBlock::FindMarkerByPath(const tstring& path)
{
    const size_t colon = path.find(L':');
    const tstring groupName = colon == tstring::npos ? path : tstring(path.substr(0, colon));
    const tstring markerName = colon == tstring::npos ? tstring() : tstring(path.substr(colon + 1));
    CMarkerGroup* group = GetOrCreateGroup(groupName);
    for (CMarker* marker : group->GetMarkers()) {
        if (marker->GetQualifiedName() == markerName) return marker;
    }
    return group->FindMarker(markerName);
}

void CMarkerBlock::KeepChildrenOf(const std::vector<std::unique_ptr<CMarker>>& going)
{
    std::unordered_set<const CMarker*> gone;
    for (const std::unique_ptr<CMarker>& marker : going) gone.insert(marker.get());
    auto goes = [&](const CMarker* marker) { return marker && gone.count(marker) != 0; };
    for (const auto& [name, group] : m_groups) {
        for (CMarker* marker : group->GetMarkers()) {
            // Only direct children need a new parent; deeper ones follow theirs.
            if (!goes(marker->GetParent())) continue;
            double time = 0;
            float distance = 0;
            // The absolute position is read while the old parent is still linked. A child at 5
            // under a removed marker at 20 stands at 25, and is stored as 25 under an origin at 0.
            const bool hasTime = marker->HasTime() && marker->GetAbsoluteTime(time);
            const bool hasDistance = marker->HasDistance() && marker->GetAbsoluteDistance(distance);
            CMarker* parent = marker->GetParent();
            while (goes(parent)) parent = parent->GetParent();
            double parentTime = 0;
            float parentDistance = 0;
            // An unknown parent position counts as 0, as it does when absolute values are summed.
            if (parent && !parent->GetAbsoluteTime(parentTime)) parentTime = 0;
            if (parent && !parent->GetAbsoluteDistance(parentDistance)) parentDistance = 0;
            marker->SetParent(parent);
            // The same kinds are stored again as before, so a marker placed by distance does not
            // turn into one placed by time.
            if (hasTime && hasDistance) marker->SetTimeAndDistance(time - parentTime, distance - parentDistance);
            else if (hasTime) marker->SetTime(time - parentTime);
            else if (hasDistance) marker->SetDistance(distance - parentDistance);
        }
    }
}

// Observers of the block get the events but not the marker concerned.
void CMarkerBlock::NotifyMarkerChanged(CMarker*, DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

bool CMarkerBlock::IsModified() const
{
    for (const auto& [name, group] : m_groups) {
        if (group->IsModified()) return true;
    }
    return false;
}

void CMarkerBlock::Accept(IMarkerVisitor& visitor)
{
    for (auto& [name, group] : m_groups) group->Accept(visitor);
}
