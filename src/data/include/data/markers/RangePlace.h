#pragma once
// Where a range lay in its log: its group, its name and the stretch of the
// log it covered. The rules make a log's ranges anew whenever they divide
// it, so what must outlive a division (a selection, a flag set by hand)
// finds its range again by these, not by the range object.

#include <vector>

#include "core/tstring.h"

class CRange;

struct RangePlace {
    RangePlace() = default;
    explicit RangePlace(const CRange* range);

    bool IsOfGroup(const CRange* range) const;
    // How long the range and the stretch share (microseconds); negative when
    // they lie apart: minus the gap.
    double Overlap(const CRange* range) const;
    // The range of the group and name that overlaps the stretch most; null
    // when none overlaps it.
    CRange* FindSameName(const std::vector<CRange*>& ranges) const;
    // The range of the group over the same stretch, to the millisecond
    // (renamed, say, when a range before it went); null when none.
    CRange* FindSameStretch(const std::vector<CRange*>& ranges) const;

    tstring group;   // the name of the range's group
    tstring name;
    double start = 0, end = 0;   // absolute times, microseconds
};
