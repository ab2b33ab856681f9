/*
 * Keeps the flags of ranges by place instead of by pointer, so they can be put on the matching
 * ranges of a block given later.
 */
#include "data/markers/HandSetRangeFlags.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"

namespace {

constexpr DWORD kContentsChanged = 0x100;

}  // namespace

CRange* CHandSetRangeFlags::RangeOf(const Entry& entry, const std::vector<CRange*>& ranges)
{
    // The name decides only when no range has the same stretch.
    CRange* same = entry.place.FindSameStretch(ranges);
    return same ? same : entry.place.FindSameName(ranges);
}

void CHandSetRangeFlags::Keep(CRange* range)
{
    CRangeGroup* group = range ? range->GetRangeGroup() : nullptr;
    if (!group) return;
    const std::vector<CRange*>& ranges = group->GetRanges();
    // Entries that resolve to this range go first, so keeping it twice leaves one entry with the
    // latest flags.
    std::erase_if(m_entries, [&](const Entry& entry) { return RangeOf(entry, ranges) == range; });
    m_entries.push_back({RangePlace(range), range->GetFlags()});
}

void CHandSetRangeFlags::ApplyTo(CRangeBlock* block) const
{
    if (!block) return;
    for (const Entry& entry : m_entries) {
        CRangeGroup* group = block->FindRangeGroup(entry.place.group);
        CRange* range = group ? RangeOf(entry, group->GetRanges()) : nullptr;
        // Equal flags send no notice.
        if (!range || range->GetFlags() == entry.flags) continue;
        range->SetFlagWord(entry.flags);
        group->NotifyRangeChanged(range, kContentsChanged);
    }
}
