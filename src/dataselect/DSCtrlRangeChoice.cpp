/*
 * Keeps a chosen range findable after its object is gone. While the range lives, its own display
 * name answers; Release copies that name before dropping the pointer, so it must be called while
 * the range still exists. FindIn then looks among new ranges.
 */
#include "dataselect/DSCtrlRangeChoice.h"

#include "data/markers/Range.h"
#include "markers/rules/RangeRule.h"

CDSCtrlRangeChoice::CDSCtrlRangeChoice(const tstring& path, CRange* range)
    : m_path(path),
      m_range(range),
      m_displayName(range ? range->GetDisplayName() : tstring()),
      m_place(range),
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

CRange* CDSCtrlRangeChoice::FindIn(const std::vector<CRange*>& ranges) const
{
    if (!m_placed) return FindRangeByDisplayName(ranges, m_displayName);
    // A choice made without a range has only its name; a placed one prefers the same name over
    // overlap.
    CRange* same = m_place.FindSameName(ranges);
    return same ? same : FindNearest(ranges);
}

CRange* CDSCtrlRangeChoice::FindNearest(const std::vector<CRange*>& ranges) const
{
    CRange* nearest = nullptr;
    for (CRange* range : ranges)
        if (m_place.IsOfGroup(range) && (!nearest || m_place.Overlap(range) > m_place.Overlap(nearest))) nearest = range;
    return nearest;
}
