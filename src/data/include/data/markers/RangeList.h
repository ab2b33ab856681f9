#pragma once
// An ordered list of ranges owned elsewhere, as the main, reference and
// overlay range lists that components offer one another.

#include <algorithm>
#include <vector>

class CRange;

class CRangeList {
public:
    using const_iterator = std::vector<CRange*>::const_iterator;

    CRangeList() = default;
    CRangeList(std::initializer_list<CRange*> ranges) : m_ranges(ranges) {}

    // A range is listed at most once.
    void Add(CRange* range)
    {
        if (range && !Contains(range)) m_ranges.push_back(range);
    }
    void Remove(CRange* range) { m_ranges.erase(std::remove(m_ranges.begin(), m_ranges.end(), range), m_ranges.end()); }
    void Clear() { m_ranges.clear(); }
    bool Contains(const CRange* range) const { return std::find(m_ranges.begin(), m_ranges.end(), range) != m_ranges.end(); }
    // Null when the list is empty.
    CRange* GetFirst() const { return m_ranges.empty() ? nullptr : m_ranges.front(); }
    int GetCount() const { return static_cast<int>(m_ranges.size()); }
    bool IsEmpty() const { return m_ranges.empty(); }
    const_iterator begin() const { return m_ranges.begin(); }
    const_iterator end() const { return m_ranges.end(); }

private:
    std::vector<CRange*> m_ranges;   // not owned
};
