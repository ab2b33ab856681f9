/*
 * Finds the lowest and highest sample of a channel within a range, or across all ranges of its
 * group, in the unit the channel displays. The group version calls the single one per member and
 * merges the results. Both return false and leave the caller's limits alone when no samples
 * contribute.
 */
#include "data/RangeExtent.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"

// Both pointers must be set, since they are used unchecked.
bool GetRangeExtent(CRange* range, CChannel* channel, float& min, float& max)
{
    IFloatDataArray* floats = GetFloatDataArray(channel, range);
    if (!floats) return false;
    // Read block by block where the samples lie: logged words are decoded on
    // the way, never into a whole copy.
    const int first = std::max(0, floats->GetSampleIndex(range->GetStartTime()));
    const int last = floats->GetSampleIndex(range->GetEndTime());
    float lo = FLT_MAX, hi = -FLT_MAX;
    const bool any =
        last > first && ReadSampleExtremes(floats, static_cast<uint32_t>(first), static_cast<uint32_t>(last), lo, hi);
    IUnit* arrayUnit = floats->GetUnit();
    // The array reference is given back before the early return, so both outcomes release it.
    floats->Release();
    if (!any) return false;
    IUnit* shown = channel->GetDescriptor() ? channel->GetDescriptor()->GetUnit() : nullptr;
    if (arrayUnit && shown && arrayUnit != shown) {
        lo = shown->FromSI(arrayUnit->ToSI(lo));
        hi = shown->FromSI(arrayUnit->ToSI(hi));
        // A conversion can reverse the order: under a reciprocal unit, 2 and 4 become 0.5 and
        // 0.25.
        if (lo > hi) std::swap(lo, hi);
    }
    min = lo;
    max = hi;
    return true;
}

bool GetRangeGroupExtent(CRange* range, CChannel* channel, float& min, float& max, bool trustedOnly)
{
    if (!range || !channel) return false;
    CRangeGroup* group = range->GetRangeGroup();
    // A range without a group is measured whatever trustedOnly says.
    if (!group) return GetRangeExtent(range, channel, min, max);
    const std::vector<CRange*>& ranges = group->GetRanges();
    // Work on scratch limits: a group where nothing contributes leaves the
    // caller's limits as they were.
    float lo = FLT_MAX, hi = -FLT_MAX;
    bool any = false;
    for (CRange* member : ranges) {
        // An untrusted range still counts when it is the only one in its group.
        if (trustedOnly && !member->IsTrusted() && ranges.size() != 1) continue;
        float a = 0, b = 0;
        if (!GetRangeExtent(member, channel, a, b)) continue;
        // Members spanning 1 to 5 and 3 to 9 merge into 1 to 9.
        lo = std::min(lo, a);
        hi = std::max(hi, b);
        any = true;
    }
    if (!any) return false;
    min = lo;
    max = hi;
    return true;
}
