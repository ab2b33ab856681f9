#pragma once
// An ordered list of ranges held elsewhere: what a range-list data port
// carries from the component that selects ranges to those that show them.
#include <algorithm>
#include <vector>

class CRange;

class CRangeList : public std::vector<CRange*> {
public:
    using std::vector<CRange*>::vector;
    bool Contains(const CRange* range) const { return std::find(begin(), end(), range) != end(); }
    CRange* GetFirst() const { return empty() ? nullptr : front(); }
    void Remove(const CRange* range) { erase(std::remove(begin(), end(), range), end()); }
};
