#include "data/markers/RangeGroup.h"

#include <algorithm>

#include "core/OwnedList.h"
#include "core/notifier/ObserverEvents.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"

namespace {

constexpr DWORD kContentsChanged = 0x100;

}  // namespace

CRangeGroup::CRangeGroup(const tstring& name) : m_name(name) {}

CRangeGroup::~CRangeGroup()
{
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    CRangeGroup::RemoveAllRanges();
    ReleaseNotifier(m_notifier);
}

INotifier* CRangeGroup::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CRangeGroup::RemoveAllRanges()
{
    // The group lists none of them while they go, and none of them reads
    // through its markers any more: the observers told that one went at once
    // may look at the others, whose markers' parents may be gone already.
    m_ranges.clear();
    std::vector<std::unique_ptr<CRange>> owned;
    owned.swap(m_owned);
    for (const std::unique_ptr<CRange>& range : owned) {
        range->SetRangeGroup(nullptr);
        range->ReleaseMarkers();
    }
}

void CRangeGroup::Append(std::unique_ptr<CRange> range)
{
    range->SetRangeGroup(this);
    m_ranges.push_back(range.get());
    m_owned.push_back(std::move(range));
}

CRange* CRangeGroup::AddRange(std::unique_ptr<CRange> range)
{
    if (!range) return nullptr;
    CRange* added = range.get();
    Append(std::move(range));
    NotifyRangeChanged(added, kContentsChanged);
    return added;
}

void CRangeGroup::AddRanges(std::vector<std::unique_ptr<CRange>> ranges)
{
    for (std::unique_ptr<CRange>& range : ranges) {
        if (range) Append(std::move(range));
    }
    NotifyRangeChanged(nullptr, kContentsChanged);
}

std::unique_ptr<CRange> CRangeGroup::RemoveRange(CRange* range)
{
    std::unique_ptr<CRange> removed = TakeOwned(m_owned, range);
    if (!removed) return nullptr;
    range->SetRangeGroup(nullptr);
    m_ranges.erase(std::find(m_ranges.begin(), m_ranges.end(), range));
    NotifyRangeChanged(range, kContentsChanged);
    return removed;
}

CRange* CRangeGroup::FindRange(const tstring& name)
{
    for (CRange* range : m_ranges) {
        if (range->GetName() == name) return range;
    }
    return nullptr;
}

bool CRangeGroup::GetRangeIndex(CRange* range, int& index)
{
    auto it = std::find(m_ranges.begin(), m_ranges.end(), range);
    index = static_cast<int>(it - m_ranges.begin());
    return it != m_ranges.end();
}

const std::vector<CRange*>& CRangeGroup::GetRanges()
{
    return m_ranges;
}

void CRangeGroup::Accept(CRangeAction& action)
{
    action.BeginGroup(m_name);
    for (CRange* range : m_ranges) action.VisitItem(range);
    action.EndGroup(m_name);
}

void CRangeGroup::NotifyRangeChanged(CRange* range, DWORD)
{
    if (m_notifier) m_notifier->Notify(this, kContentsChanged);
    if (m_owner) m_owner->NotifyRangeChanged(range, kContentsChanged);
}

void CRangeGroup::SetOffset(float offset)
{
    m_offset = offset;
    for (CRange* range : GetRanges()) range->NotifyOffsetChanged();
    NotifyRangeChanged(nullptr, kContentsChanged);
}

CRangeGroupComposite::~CRangeGroupComposite()
{
    RemoveAllGroups();
}

void CRangeGroupComposite::AddGroup(CRangeGroup* group)
{
    if (!group || group == this || std::find(m_members.begin(), m_members.end(), group) != m_members.end()) return;
    m_members.push_back(group);
    group->Subscribe(this, kNotifyDestroyed);
    m_dirty = true;
}

void CRangeGroupComposite::RemoveGroup(CRangeGroup* group)
{
    auto it = std::find(m_members.begin(), m_members.end(), group);
    if (it == m_members.end()) return;
    group->Unsubscribe(this, kNotifyDestroyed);
    m_members.erase(it);
    m_dirty = true;
}

CRange* CRangeGroupComposite::AddRange(std::unique_ptr<CRange>)
{
    return nullptr;
}

std::unique_ptr<CRange> CRangeGroupComposite::RemoveRange(CRange*)
{
    return nullptr;
}

void CRangeGroupComposite::RemoveAllGroups()
{
    for (CRangeGroup* group : m_members) group->Unsubscribe(this, kNotifyDestroyed);
    m_members.clear();
    m_merged.clear();
    m_dirty = true;
}

void CRangeGroupComposite::RemoveAllRanges()
{
    for (CRangeGroup* group : m_members) group->RemoveAllRanges();
    CRangeGroup::RemoveAllRanges();
    m_merged.clear();
    m_dirty = true;
}

CRange* CRangeGroupComposite::FindRange(const tstring& name)
{
    for (CRangeGroup* group : m_members) {
        if (CRange* range = group->FindRange(name)) return range;
    }
    return CRangeGroup::FindRange(name);
}

const std::vector<CRange*>& CRangeGroupComposite::GetRanges()
{
    if (!m_dirty) return m_merged;
    m_merged.clear();
    for (CRangeGroup* group : m_members) {
        const std::vector<CRange*>& ranges = group->GetRanges();
        if (m_merged.empty()) {
            m_merged = ranges;
            continue;
        }
        for (CRange* range : ranges) {
            if (std::find(m_merged.begin(), m_merged.end(), range) == m_merged.end()) m_merged.push_back(range);
        }
    }
    m_dirty = false;
    return m_merged;
}

void CRangeGroupComposite::Accept(CRangeAction& action)
{
    CRangeGroup::Accept(action);
    for (CRangeGroup* group : m_members) group->Accept(action);
}

void CRangeGroupComposite::OnNotify(ISubject* subject, DWORD events)
{
    if (!(events & kNotifyDestroyed)) return;
    auto it = std::find(m_members.begin(), m_members.end(), static_cast<CRangeGroup*>(subject));
    if (it == m_members.end()) return;
    m_members.erase(it);
    m_merged.clear();
    m_dirty = true;
}
