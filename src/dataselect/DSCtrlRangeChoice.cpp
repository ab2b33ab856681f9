#include "dataselect/DSCtrlRangeChoice.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/RangeRule.h"

namespace {

tstring GroupNameOf(const CRange* range)
{
    const CRangeGroup* group = range ? range->GetRangeGroup() : nullptr;
    return group ? group->GetName() : tstring();
}

} // namespace

CDSCtrlRangeChoice::CDSCtrlRangeChoice(const tstring& path, CRange* range)
    : m_path(path),
      m_range(range),
      m_displayName(range ? range->GetDisplayName() : tstring()),
      m_name(range ? range->GetName() : tstring()),
      m_group(GroupNameOf(range)),
      m_start(range ? range->GetStartTime() : 0.0),
      m_end(range ? range->GetEndTime() : 0.0),
      m_placed(range != nullptr)
{
}

tstring CDSCtrlRangeChoice::GetDisplayName() const
{
    return m_range ? m_range->GetDisplayName() : m_displayName;
}

void CDSCtrlRangeChoice::Release(const CRange* range)
{
    if (!StandsFor(range)) return;
    m_displayName = m_range->GetDisplayName();
    m_range = nullptr;
}

bool CDSCtrlRangeChoice::IsOfGroup(const CRange* range) const
{
    return GroupNameOf(range) == m_group;
}

// Negative when the range lies apart from the stretch: minus the gap.
double CDSCtrlRangeChoice::Overlap(const CRange* range) const
{
    return std::min(range->GetEndTime(), m_end) - std::max(range->GetStartTime(), m_start);
}

CRange* CDSCtrlRangeChoice::FindIn(const std::vector<CRange*>& ranges) const
{
    if (!m_placed) return FindRangeByDisplayName(ranges, m_displayName);
    CRange* same = nullptr;
    for (CRange* range : ranges)
        if (IsOfGroup(range) && range->GetName() == m_name && Overlap(range) > 0 &&
            (!same || Overlap(range) > Overlap(same)))
            same = range;
    return same ? same : FindNearest(ranges);
}

CRange* CDSCtrlRangeChoice::FindNearest(const std::vector<CRange*>& ranges) const
{
    CRange* nearest = nullptr;
    for (CRange* range : ranges)
        if (IsOfGroup(range) && (!nearest || Overlap(range) > Overlap(nearest))) nearest = range;
    return nearest;
}
