#pragma once
// What a selection remembers of one range it chose, so that the range is
// found again once the rules have divided its log anew and the range object
// is another: the range of the same group and name over the same stretch
// of the log. Where that is gone (a beacon removed, say), the selection
// moves to the range of the group nearest that stretch. A choice read from
// a saved session knows only the range's display name until it finds it.
// Each choice knows its log by path.
#include <vector>

#include "core/tstring.h"
#include "data/markers/RangePlace.h"

class CRange;

class CDSCtrlRangeChoice {
public:
    // The range as it is now; the choice stands for it until it goes.
    CDSCtrlRangeChoice(const tstring& path, CRange* range);
    // A range saved by its display name.
    CDSCtrlRangeChoice(const tstring& path, const tstring& displayName) : m_path(path), m_displayName(displayName) {}

    const tstring& GetPath() const { return m_path; }
    // The range's display name, as it is now while the range lives.
    tstring GetDisplayName() const;
    bool StandsFor(const CRange* range) const { return range && range == m_range; }
    // The range went: the choice keeps what it knew of it.
    void Release(const CRange* range);
    // Of the ranges (one log's), the one this choice stands for now; none
    // when the log holds no range of its group.
    CRange* FindIn(const std::vector<CRange*>& ranges) const;

private:
    // The range of the group nearest the stretch: the one overlapping it
    // most, else the one with the smallest gap to it.
    CRange* FindNearest(const std::vector<CRange*>& ranges) const;

    tstring m_path;              // the log file's
    CRange* m_range = nullptr;   // not owned; the range while it lives
    tstring m_displayName;
    RangePlace m_place;
    bool m_placed = false;       // the place is known
};
