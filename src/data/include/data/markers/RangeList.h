#pragma once
// An ordered list of ranges owned elsewhere: the main, reference and overlay
// range lists a range-list data port carries from the component that selects
// ranges to those that show them.
#include <algorithm>
#include <vector>

class CRange;

class CRangeList : public std::vector<CRange*> {
public:
    using std::vector<CRange*>::vector;

    // A range is listed at most once.
    void Add(CRange* range)
    {
        if (range && !Contains(range)) push_back(range);
    }
    void Remove(const CRange* range) { erase(std::remove(begin(), end(), range), end()); }
    void Clear() { clear(); }
    bool Contains(const CRange* range) const { return std::find(begin(), end(), range) != end(); }
    // Null when the list is empty.
    CRange* GetFirst() const { return empty() ? nullptr : front(); }
    int GetCount() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
};
