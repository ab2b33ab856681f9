#include "data/markers/RangePlace.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"

namespace {

tstring GroupNameOf(const CRange* range)
{
    const CRangeGroup* group = range ? range->GetRangeGroup() : nullptr;
    return group ? group->GetName() : tstring();
}

} // namespace

RangePlace::RangePlace(const CRange* range)
    : group(GroupNameOf(range)),
      name(range ? range->GetName() : tstring()),
      start(range ? range->GetStartTime() : 0.0),
      end(range ? range->GetEndTime() : 0.0)
{
}

bool RangePlace::IsOfGroup(const CRange* range) const
{
    return GroupNameOf(range) == group;
}

double RangePlace::Overlap(const CRange* range) const
{
    return std::min(range->GetEndTime(), end) - std::max(range->GetStartTime(), start);
}

CRange* RangePlace::FindSameName(const std::vector<CRange*>& ranges) const
{
    CRange* same = nullptr;
    for (CRange* range : ranges)
        if (IsOfGroup(range) && range->GetName() == name && Overlap(range) > 0 && (!same || Overlap(range) > Overlap(same)))
            same = range;
    return same;
}

CRange* RangePlace::FindSameStretch(const std::vector<CRange*>& ranges) const
{
    for (CRange* range : ranges)
        if (IsOfGroup(range) && OverlapMilliseconds(range->GetStartTime()) == OverlapMilliseconds(start) &&
            OverlapMilliseconds(range->GetEndTime()) == OverlapMilliseconds(end))
            return range;
    return nullptr;
}
