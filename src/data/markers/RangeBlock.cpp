#include "data/markers/RangeBlock.h"

#include "core/notifier/ObserverEvents.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"

namespace {

constexpr DWORD kContentsChanged = 0x100;

}  // namespace

CRangeBlock::CRangeBlock(CDataLayer* layer, CMarkerBlock* markers) : m_layer(layer), m_markers(markers) {}

CRangeBlock::~CRangeBlock()
{
    // The block lists no group while they go, in reverse name order: a
    // rule's child groups (named after it) first, since their ranges hang
    // from the markers of its ranges.
    GroupMap groups;
    groups.swap(m_groups);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) it->second.reset();
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CRangeBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

std::unique_ptr<CRange> CRangeBlock::CreateRange(const tstring& name, CMarker* start, CMarker* end)
{
    return std::make_unique<CRange>(start, end, name);
}

CRangeGroup* CRangeBlock::AddRangeGroup(std::unique_ptr<CRangeGroup> added)
{
    if (!added || m_groups.count(added->GetName())) return nullptr;
    CRangeGroup* group = added.get();
    group->SetOwner(this);
    m_groups[group->GetName()] = std::move(added);
    if (m_notifier) m_notifier->Notify(this, kContentsChanged);
    return group;
}

std::unique_ptr<CRangeGroup> CRangeBlock::RemoveRangeGroup(CRangeGroup* group)
{
    if (!group || group->GetOwner() != this) return nullptr;
    group->SetOwner(nullptr);
    std::unique_ptr<CRangeGroup> removed;
    auto it = m_groups.find(group->GetName());
    if (it != m_groups.end() && it->second.get() == group) {
        removed = std::move(it->second);
        m_groups.erase(it);
    }
    if (m_notifier) m_notifier->Notify(this, kContentsChanged);
    return removed;
}

CRangeGroup* CRangeBlock::GetOrCreateRangeGroup(const tstring& name)
{
    if (CRangeGroup* group = FindRangeGroup(name)) return group;
    return AddRangeGroup(std::make_unique<CRangeGroup>(name));
}

CRangeGroup* CRangeBlock::FindRangeGroup(const tstring& name) const
{
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

CRange* CRangeBlock::AddRange(const tstring& groupName, std::unique_ptr<CRange> range)
{
    return range ? GetOrCreateRangeGroup(groupName)->AddRange(std::move(range)) : nullptr;
}

std::unique_ptr<CRange> CRangeBlock::RemoveRange(const tstring& groupName, CRange* range)
{
    return range ? GetOrCreateRangeGroup(groupName)->RemoveRange(range) : nullptr;
}

CRange* CRangeBlock::FindRange(const tstring& groupName, const tstring& rangeName)
{
    return GetOrCreateRangeGroup(groupName)->FindRange(rangeName);
}

void CRangeBlock::NotifyRangeChanged(CRange*, DWORD)
{
    if (m_notifier) m_notifier->Notify(this, kContentsChanged);
}

bool CRangeBlock::HasGroupOffset() const
{
    for (const auto& [name, group] : m_groups) {
        if (group->GetOffset() != 0.0f) return true;
    }
    return false;
}

void CRangeBlock::Accept(CRangeAction& action)
{
    for (auto& [name, group] : m_groups) group->Accept(action);
}
